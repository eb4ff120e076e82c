#pragma once
// The slide show file (".CVQ") and the slide list: reading a show into gSlideFile,
// gSlideDescription and the slide settings, and writing the show in the editor (or the slide
// list) back to a file.
#include <QString>
#include <QStringList>

// Header and version lines of the file.
inline const QString SlideShowHeader = QStringLiteral("Corvala Slide Show");
inline const QString SlideShowVersion15 = QStringLiteral("Version 1.5");
inline const QString SlideShowVersion1X = QStringLiteral("Version 1.X");
// The readers store at most this many slides, so gSlideFile(30000) stays empty.
constexpr int MaxSlidesLoaded = 30000;
// Descriptions read from a file are cut to this length.
constexpr int MaxDescriptionLength = 200;

// Empties gSlideFile and gSlideDescription.
void ClearSlideList();

// "Screen Saver" in screen saver mode, else "Slide Show".
QString SlideShowKindWord();

// Reads a show into the slide list and the slide settings. Every failure is told to the user;
// see the implementation for what each one leaves behind. Returns true when the whole file
// was read (a show cut at the slide limit counts as read), false after any failure.
bool LoadSlideShowFile(const QString& path);

// How a read of a show ended.
enum class ShowRead { Whole, Converted, Cut, BadHeader, OtherRelease, OpenFailed, HeaderFailed, SlideFailed };
// The words a reader's messages use.
struct ShowReadWords {
    QString kind;          // "Slide Show" or "Screen Saver"
    QString openFailure;   // first sentence when the file cannot be opened
    QString slideFailure;  // first sentence when a slide cannot be read
    QString earlierNote;   // last sentence of the note on an earlier version
    bool clearLate = false; // empty the slide list only once the settings are read
};
// The reading both readers share: header, version, settings and slides into the slide list.
// It tells every failure but a bad header (its caller's words, BadShowHeaderText) and keeps
// no books of recent shows or names. failure, when given, gets the system's reason of a failed
// open or read ("Permission denied"), else stays empty.
ShowRead ReadSlideShow(const QString& path, const ShowReadWords& words, QString* failure = nullptr);
QString BadShowHeaderText(const QString& kind);
// The words LoadSlideShowFile reads with.
ShowReadWords LoadShowWords();

// Writes the show to folder & name (folder ends in "\"). Inputs: gSlideCount, gSaveFromArray,
// the slide list or the editor's list, gSlideDescription, the slide settings and gSaveSlides.
// The file is written under a temporary name and renamed into place only when everything
// succeeded, so a cancel or a failure leaves the old file as it was.
void SaveSlideShowFile(const QString& folder, const QString& name);

// The file-name part of a path taken from a show entry: after the last "\" or "/" (and a
// drive colon). Throws platform::Error(BadFileName) for "", "." and "..".
QString plainFileName(const QString& path);
// Whether a text cannot be stored in a show file (a double quote or a line break).
bool SlideTextUnwritable(const QString& text);
// The twelve header and settings lines of a version 1.5 file, from the slide settings.
QStringList SlideShowHeaderLines(const QString& soundFile);
// The slide list (up to its first empty entry) as file lines, entries unchanged.
QStringList SlideListLines();

// The running program's version as "major.minor.revision".
QString ProgramVersionText();
