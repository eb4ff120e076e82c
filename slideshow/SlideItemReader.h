#pragma once
// Reads a slide show file item by item: comma-separated fields, a field in double quotes may
// hold commas, a field ends at a comma or at the end of its line. Lines end in CRLF, LF or CR.
//
// The file is streamed, never read whole, and every line is cut to MaxLineBytes, so a huge or
// binary file costs no more memory than a well-formed show of the same number of items.
// Each line is decoded as UTF-8 when it is valid UTF-8, else as Windows-1252.
#include <QByteArray>
#include <QString>
#include <memory>

class QFile;

class SlideItemReader {
public:
    // Longer lines are cut here: no path on any supported system is that long.
    static constexpr qsizetype MaxLineBytes = 4096;

    SlideItemReader();
    ~SlideItemReader();
    SlideItemReader(const SlideItemReader&) = delete;
    SlideItemReader& operator=(const SlideItemReader&) = delete;

    // Opens a drive path for reading; throws platform::Error with the path and the system's
    // reason when it cannot. Only a regular file is opened: a folder (PathFileAccess), device, pipe
    // or socket (NotAFile) is refused first, without blocking.
    void open(const QString& path);
    void close();

    // True when no item is left (blank lines at the very end do not count as items).
    bool atEnd();
    // The next item as text; throws Error(InputPastEnd) at the end, Error(DeviceIO) on a read failure.
    QString readText();
    // The next item as a 16-bit integer: empty gives 0, text that is not a number throws
    // Error(TypeMismatch), a number outside -32768..32767 Error(Overflow).
    qint16 readInt16();

private:
    bool fetchLine();          // loads the next line into line_; false at the end of the file
    bool readRawLine(QByteArray* out);

    std::unique_ptr<QFile> file_;
    qint64 left_ = 0;          // bytes the file held when opened; reading stops there
    QString line_;
    qsizetype pos_ = 0;
    bool haveLine_ = false;    // line_ holds a line whose fields are not all taken
    int pendingBlank_ = 0;     // blank lines seen ahead of a non-blank one
    QByteArray lookahead_;     // the non-blank line found after blank ones
    bool haveLookahead_ = false;
    bool firstLine_ = true;
};

// Decodes one line: UTF-8 when valid, else Windows-1252.
QString decodeSlideLine(const QByteArray& bytes);

// The one reading of a show entry, for every command that acts on the file an entry names
// (the player, the package, Delete Slide Show): "\" and "/" both separate; an entry without a
// drive is relative to the show's folder, one that starts with a separator to that drive's
// root, "D:name" to D:'s current folder; "." and ".." fold by spelling, as the drive layer
// resolves every path (so a link on the way is never climbed out of), and never past the
// drive's root. The result is an absolute drive path with "\" only, each name as its folder
// spells it (an entry is a name from outside, written in any letter case), or "" for an entry
// that names nothing on a drive (empty, a network path).
QString SlideEntryPath(const QString& entry, const QString& showFolder);
// The same reading taken exactly as written, with no look-up: for an entry that has passed
// SlideEntryPath once and is kept since (the editor's rows), so that a slide whose file went
// is missing, never found again in another case.
QString SlideEntryFullPath(const QString& entry, const QString& showFolder);

// Where a slide's picture is read from (the player, the package's size): the file the entry
// names (SlideEntryPath), or when no file has that name (a show moved from its pictures), the
// entry's bare name in the show's folder, read as an entry is. A kept entry (the editor's row)
// is taken exactly, its bare name too. found: the entry's own file exists; bareName: the name
// looked for in the show's folder, when not found.
struct SlidePicture {
    QString path;
    bool found = false;
    QString bareName;
};
SlidePicture SlidePictureFile(const QString& entry, const QString& showFolder, bool kept = false);
