// Reading and writing the slide show file.
#include "slideshow/SlideShowFile.h"

#include <QCoreApplication>
#include <optional>
#include <utility>
#include <vector>

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "filetools/WaitCopyFrm.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/SlideEditorLink.h"
#include "slideshow/SlideItemReader.h"
#include "slideshow/SlideShowUi.h"

using platform::Error;

namespace {

SlideEditorLink* g_editor = nullptr;

enum : int { StyleCritical = 16, StyleExclamation = 48, StyleInformation = 64, SystemModal = 4096 };

QString failureText(const Error& e) { return e.description(); }

// Writing the message line of a window that is not loaded loads it.
void setProgress(const QString& text) { WaitCopyFrm::instance().lblMsg->setCaption(text); }

} // namespace

void setSlideEditorLink(SlideEditorLink* editor) { g_editor = editor; }
SlideEditorLink* slideEditorLink() { return g_editor; }

void ClearSlideList()
{
    for (auto& s : gSlideFile)
        s.clear();
    for (auto& s : gSlideDescription)
        s.clear();
}

QString SlideShowKindWord()
{
    return gScreenSaverMode ? QStringLiteral("Screen Saver") : QStringLiteral("Slide Show");
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

ShowRead ReadSlideShow(const QString& path, const ShowReadWords& w, QString* failure)
{
    if (failure)
        failure->clear();
    if (!w.clearLate)
        ClearSlideList();
    const QString& kind = w.kind;

    SlideItemReader in;
    try {
        in.open(path);
    } catch (const Error& e) {
        SlideMsg(w.openFailure + gCrLfCrLf + path + gCrLfCrLf + failureText(e) + "...", StyleCritical + SystemModal);
        if (failure)
            *failure = failureText(e);
        return ShowRead::OpenFailed;
    }

    bool readingSlides = false;
    ShowRead result = ShowRead::Whole;
    try {
        const QString header = in.readText();
        if (header != SlideShowHeader) {
            in.close();
            return ShowRead::BadHeader;
        }
        const QString version = in.readText();
        // The earlier format has neither the last three settings nor descriptions.
        const bool earlierFormat = version == SlideShowVersion1X;
        if (!earlierFormat && version != SlideShowVersion15) {
            in.close();
            SlideMsg("The selected " + kind + " file was created with a different release (" + version
                         + ") of Corvala." + gCrLfCrLf + "You are currently running:" + "\t" + "Version: "
                         + ProgramVersionText() + gCrLfCrLf + "Unable to open this " + kind + "...",
                     StyleExclamation + SystemModal);
            return ShowRead::OtherRelease;
        }
        if (earlierFormat && !gScreenSaverMode) {
            SlideMsg("This " + kind + " file was created with an earlier version of Corvala." + gCrLfCrLf + "NOTE:"
                         + gCrLfCrLf + w.earlierNote,
                     StyleInformation);
            result = ShowRead::Converted;
        }
        gSoundMode = in.readInt16();
        // Written by hand or elsewhere, the sound file's name may differ in letter case.
        gSoundFile = platform::spelledAsOnDisk(in.readText());
        gCDTrack = in.readInt16();
        gSoundLoop = in.readInt16();
        gSlideInterval = in.readInt16();
        gRandomSlides = in.readInt16();
        gShowFilenames = in.readInt16();
        if (earlierFormat) {
            gShowDescription = platform::False;
            gLoopSlideShow = platform::True;
        } else {
            gShowDescription = in.readInt16();
            gLoopSlideShow = in.readInt16();
            gAnimateGIF89 = in.readInt16();
        }
        if (w.clearLate)
            ClearSlideList();
        readingSlides = true;
        int n = 0;
        while (!in.atEnd()) {
            gSlideFile[n] = in.readText();
            if (!earlierFormat)
                gSlideDescription[n] = platform::Left(in.readText(), MaxDescriptionLength);
            ++n;
            if (n == MaxSlidesLoaded) {
                // Told only when entries really remain: a show of exactly the limit is whole.
                if (!in.atEnd()) {
                    SlideMsg("The maximum of " + platform::Format(MaxSlidesLoaded, QStringLiteral("###,###"))
                                 + " slides has been loaded. Any remaining images in the " + kind
                                 + " file will be ignored...",
                             StyleExclamation + SystemModal);
                    result = ShowRead::Cut;
                }
                break;
            }
        }
    } catch (const Error& e) {
        if (readingSlides)
            SlideMsg(w.slideFailure + gCrLfCrLf + failureText(e) + "...", StyleCritical + SystemModal);
        else
            SlideMsg("An error occurred while reading the " + kind + " file header." + gCrLfCrLf + failureText(e)
                         + "...",
                     StyleCritical + SystemModal);
        in.close();
        if (failure)
            *failure = failureText(e);
        return readingSlides ? ShowRead::SlideFailed : ShowRead::HeaderFailed;
    }
    in.close();
    return result;
}

ShowReadWords LoadShowWords()
{
    const QString kind = SlideShowKindWord();
    ShowReadWords words;
    words.kind = kind;
    words.openFailure = "Unable to open " + kind + " file.";
    words.slideFailure = "An error occurred while reading " + kind + " data.";
    words.earlierNote = QStringLiteral("When the file is saved, it will be stored in the new format...");
    return words;
}

bool LoadSlideShowFile(const QString& path)
{
    const QString kind = SlideShowKindWord();
    gReturnText = kind;
    const ShowRead read = ReadSlideShow(path, LoadShowWords());
    switch (read) {
    case ShowRead::BadHeader:
        RemoveRecentShowIfMissing(path);
        SlideMsg(BadShowHeaderText(kind), StyleExclamation + SystemModal);
        return false;
    case ShowRead::OtherRelease:
    case ShowRead::OpenFailed:
    case ShowRead::HeaderFailed:
    case ShowRead::SlideFailed:
        RemoveRecentShowIfMissing(path);
        return false;
    case ShowRead::Whole:
    case ShowRead::Converted:
    case ShowRead::Cut:
        break;
    }
    gLastSlideShow = path;
    QString added = path;
    AddRecentShow(added);
    gSlideShowChanged = read == ShowRead::Converted ? platform::True : platform::False;
    return true;
}

QString BadShowHeaderText(const QString& kind)
{
    return "The selected file is not a valid Corvala " + kind + " file..." + gCrLfCrLf
           + "Filenames with .CVQ in the last 4 positions are normally associated with Corvala files.";
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

namespace {

QString quoted(const QString& text) { return '"' + text + '"'; }

} // namespace

// The file-name part of a path taken from a show entry: after the last "\" or "/". Names that
// would not name a file in the folder ("", ".", "..") are refused.
QString plainFileName(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    QString name = path.mid(cut + 1);
    // A drive-relative name such as "D:pic.jpg" keeps only the name after the colon.
    const qsizetype colon = name.lastIndexOf(u':');
    if (colon >= 0)
        name = name.mid(colon + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        throw Error(platform::err::BadFileName, path);
    return name;
}

namespace {

bool sameContent(const QString& a, const QString& b)
{
    if (platform::FileLen(a) != platform::FileLen(b))
        return false;
    return platform::readFileBytes(a) == platform::readFileBytes(b);
}

// Copies source into the show's folder under a plain name and returns the name written to the
// show. A file of that name already there is kept: when it holds the same bytes it is used as
// it is, otherwise the copy takes the next free name "name (2).ext", "name (3).ext", ... The
// names are looked up in the copier's one reading of the folder, not by listing it again.
QString copyIntoShowFolder(const QString& source, platform::FolderCopies& into, const QString& folder)
{
    const QString name = plainFileName(source);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    QString candidate = name;
    for (int k = 2;; ++k) {
        if (!into.taken(candidate)) {
            into.copy(source, candidate);
            return candidate;
        }
        // Taken: a folder of that name never matches; a file does when its bytes are the same.
        const QString target = folder + candidate;
        if (!into.folderAt(candidate) && platform::fileExists(target) && sameContent(source, target))
            return candidate;
        if (k > 9999)
            throw Error(platform::err::FileAlreadyExists, target);
        candidate = stem + " (" + QString::number(k) + ")" + ext;
    }
}

// The checks of creating the file, made before anything is written: the folder exists and
// may be written, an existing show there may be replaced. A show that is already there needs
// no new entry in its folder: the writer rewrites it in place where the folder takes none.
void checkCanCreate(const QString& folder, const QString& target)
{
    if (!platform::folderExists(folder))
        throw Error(platform::err::PathNotFound, folder);
    if (!platform::fileExists(target) && (platform::GetAttr(folder) & platform::ReadOnly))
        throw Error(platform::err::PermissionDenied, folder);
    if (platform::folderExists(target))
        throw Error(platform::err::PathFileAccess, target);
    if (platform::fileExists(target) && (platform::GetAttr(target) & platform::ReadOnly))
        throw Error(platform::err::PermissionDenied, target);
}

// One slide as the save found it when it began.
struct SavedSlide {
    QString item;        // the list's own text (the editor's entry, or the slide list's)
    QString path;        // the picture it names, as stored or copied
    QString description;
};

} // namespace

void SaveSlideShowFile(const QString& folder, const QString& name)
{
    SlideEditorLink* editor = g_editor;
    const bool fromArray = gSaveFromArray != 0;
    const QString target = folder + name;
    const int count = gSlideCount;

    // The slides are taken once, before any event can run: the save writes the show as it was
    // when it began, whatever the user does meanwhile, and never reads the live list by index.
    std::vector<SavedSlide> slides;
    slides.reserve(std::max(count, 0));
    std::optional<Error> listShort; // gSlideCount names a slide the list does not hold
    for (int i = 0; i < count; ++i) {
        if (i > SlideListLast || (!fromArray && (!editor || i >= editor->listCount()))) {
            listShort = Error(platform::err::SubscriptOutOfRange);
            break;
        }
        if (fromArray)
            slides.push_back({gSlideFile[i], gSlideFile[i], gSlideDescription[i]});
        else
            slides.push_back({editor->listItem(i), editor->entryPath(i), gSlideDescription[i]});
    }

    WaitCopyFrm::instance();
    setProgress(QStringLiteral("Corvala") + " is saving the slide show file, please wait...");
    WaitCopyFrm::instance().Show();
    SlideDoEvents();

    auto failureEnd = [&](const QString& text) {
        SlideMsg(text, StyleCritical);
        WaitCopyFrm::close();
    };
    // The file that could not be written, then the system's reason.
    auto failedWith = [&](const QString& text, const Error& e) {
        const QString file = e.detail().isEmpty() ? QString() : e.detail() + gCrLfCrLf;
        failureEnd(text + gCrLfCrLf + file + failureText(e) + "...");
    };
    auto cancelEnd = [&] {
        WaitCopyFrm::close();
        SlideMsg("Save was canceled before it could complete, the slide show file was left as it was...",
                 StyleExclamation);
    };

    // A double quote or a line break cannot be stored in the file: refuse before anything
    // is copied or written.
    {
        QString bad;
        if (SlideTextUnwritable(gSoundFile))
            bad = gSoundFile;
        for (const SavedSlide& s : slides) {
            if (!bad.isEmpty())
                break;
            if (SlideTextUnwritable(s.path))
                bad = s.path;
            else if (SlideTextUnwritable(s.description))
                bad = s.description;
        }
        if (!bad.isEmpty()) {
            bad.replace(u'\r', u' ').replace(u'\n', u' ');
            failureEnd("Unable to save slide show." + gCrLfCrLf
                       + "A slide show file cannot hold a double quote (\") or a line break, and this text holds one:"
                       + gCrLfCrLf + bad + gCrLfCrLf + "Remove the character and save again...");
            return;
        }
    }

    // A path inside the show's folder is written relative to it. The paths are kept names, as
    // their folders spell them: a folder spelled otherwise (C:\Tf\PICS beside C:\Tf\Pics) is
    // another folder, and its picture written bare would play the show folder's own.
    auto relativeName = [&](const QString& p) -> std::optional<QString> {
        if (p.startsWith(folder))
            return p.mid(folder.size());
        return std::nullopt;
    };
    // One copier for the whole save, as Copy Image(s) has: the folder is read once, the names
    // taken are kept in memory, and one sync at the end makes every copy durable.
    platform::FolderCopies into(folder);
    // Any other file is copied in; the progress line names it whenever it is painted.
    auto copyIn = [&](const QString& p) {
        setProgress(QStringLiteral("Corvala") + " is copying the file:" + gCrLfCrLf + p);
        return copyIntoShowFolder(p, into, folder);
    };

    // Sound file: made relative, or copied into the show's folder.
    QString soundWritten = gSoundFile;
    if (!gSoundFile.isEmpty() && gSoundMode == 1 && gSaveSlides) {
        if (const auto relative = relativeName(gSoundFile)) {
            soundWritten = *relative;
        } else {
            try {
                soundWritten = copyIn(gSoundFile);
                SlideDoEvents();
            } catch (const Error& e) {
                // The show keeps pointing at the original sound file.
                SlideMsg("Unable to copy the sound file to the slide show directory..." + gCrLfCrLf + failureText(e)
                             + "...",
                         StyleCritical);
            }
        }
    }

    setProgress(QStringLiteral("Corvala") + " is creating the file:" + gCrLfCrLf + target);
    SlideDoEvents();
    try {
        checkCanCreate(folder, target);
    } catch (const Error& e) {
        failedWith("Unable to save slide show.", e);
        return;
    }

    SlideDoEvents();
    if (gCopyCancelled) {
        cancelEnd();
        return;
    }

    QStringList lines = SlideShowHeaderLines(soundWritten);
    lines.reserve(12 + 2 * int(slides.size()));
    QStringList written; // each slide as the file names it
    written.reserve(int(slides.size()));
    for (const SavedSlide& s : slides) {
        // Events run when a frame is due, not once per slide: Cancel and the progress line stay
        // live without a repaint per file.
        SlideDoEventsWhenDue();
        if (gCopyCancelled) {
            cancelEnd();
            return;
        }
        QString entry;
        if (const auto relative = relativeName(s.path)) {
            entry = *relative;
        } else if (gSaveSlides && s.path.contains(u'\\')) {
            try {
                entry = copyIn(s.path);
            } catch (const Error& e) {
                failedWith("Unable to copy all images to slide show directory...", e);
                return;
            }
        } else {
            entry = s.path;
        }
        lines << quoted(entry) << quoted(s.description);
        written << entry;
    }
    if (listShort) {
        failedWith("An error occurred while saving slide show data.", *listShort);
        return;
    }

    try {
        // The copies are on disk before the show that names them.
        into.finish();
    } catch (const Error& e) {
        failedWith("Unable to copy all images to slide show directory...", e);
        return;
    }
    try {
        platform::writeTextLines(target, lines);
    } catch (const Error& e) {
        failedWith("An error occurred while saving slide show data.", e);
        return;
    }

    // The file is in place: now the editor and the sound setting follow it. The editor's list
    // takes the names the file holds only while it is still the list that was saved; a list
    // changed meanwhile keeps its changes and counts as changed.
    gSoundFile = soundWritten;
    bool listIsSaved = true;
    if (!fromArray && editor) {
        const int n = int(slides.size());
        listIsSaved = editor->listCount() == n;
        for (int i = 0; listIsSaved && i < n; ++i)
            listIsSaved = editor->listItem(i) == slides[i].item && gSlideDescription[i] == slides[i].description;
        if (listIsSaved)
            for (int i = 0; i < n; ++i)
                if (written[i] != slides[i].item)
                    editor->replaceListItem(i, written[i]);
    }
    setProgress(QStringLiteral("Corvala") + " has finished copying files...");
    SlideDoEvents();
    if (!fromArray && editor)
        editor->setFilenameCaption(target);
    gLastSlideShow = target;
    platform::ignoreErrors([&] { AddRecentShow(gLastSlideShow); });
    gSlideShowChanged = listIsSaved ? platform::False : platform::True;
    WaitCopyFrm::close();
}

bool SlideTextUnwritable(const QString& text)
{
    return text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
}

QStringList SlideShowHeaderLines(const QString& soundFile)
{
    QStringList lines;
    lines << quoted(SlideShowHeader) << quoted(SlideShowVersion15) << QString::number(gSoundMode) << quoted(soundFile)
          << QString::number(gCDTrack) << QString::number(gSoundLoop) << QString::number(gSlideInterval)
          << QString::number(gRandomSlides) << QString::number(gShowFilenames) << QString::number(gShowDescription)
          << QString::number(gLoopSlideShow) << QString::number(gAnimateGIF89);
    return lines;
}

QStringList SlideListLines()
{
    QStringList lines;
    for (int i = 0; i <= SlideListLast && !gSlideFile[i].isEmpty(); ++i)
        lines << quoted(gSlideFile[i]) << quoted(gSlideDescription[i]);
    return lines;
}

QString ProgramVersionText()
{
    // The build's version as "major.minor.revision"; a missing part counts as 0.
    QStringList parts = QCoreApplication::applicationVersion().split(u'.', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        parts = {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("0")};
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    return parts[0] + "." + parts[1] + "." + parts[2];
}
