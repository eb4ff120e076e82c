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

void unloadProgress()
{
    if (WaitCopyFrm::isLoaded())
        WaitCopyFrm::instance().Unload();
}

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

ShowRead ReadSlideShow(const QString& path, const ShowReadWords& w)
{
    if (!w.clearLate)
        ClearSlideList();
    const QString& kind = w.kind;

    SlideItemReader in;
    try {
        in.open(path);
    } catch (const Error& e) {
        SlideMsg(w.openFailure + gCrLfCrLf + path + gCrLfCrLf + failureText(e) + "...", StyleCritical + SystemModal);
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
        gSoundFile = in.readText();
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

static bool sameContent(const QString& a, const QString& b)
{
    if (platform::FileLen(a) != platform::FileLen(b))
        return false;
    return platform::readFileBytes(a) == platform::readFileBytes(b);
}

// Copies source into folder under a plain name and returns the name written to the show.
// A file of that name already in the folder is kept: when it holds the same bytes it is used
// as it is, otherwise the copy takes the next free name "name (2).ext", "name (3).ext", ...
QString copyIntoShowFolder(const QString& source, const QString& folder)
{
    const QString name = plainFileName(source);
    platform::FileLen(source); // a missing source fails here, before any name is chosen
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    QString candidate = name;
    for (int k = 2;; ++k) {
        const QString target = folder + candidate;
        if (platform::folderExists(target)) {
            // a folder of that name: try the next name
        } else if (!platform::fileExists(target)) {
            platform::FileCopy(source, target);
            return candidate;
        } else if (sameContent(source, target)) {
            return candidate;
        }
        if (k > 9999)
            throw Error(platform::err::FileAlreadyExists, target);
        candidate = stem + " (" + QString::number(k) + ")" + ext;
    }
}

namespace {

// The checks of creating the file, made before anything is written: the folder exists and
// may be written, an existing show there may be replaced.
void checkCanCreate(const QString& folder, const QString& target)
{
    if (!platform::folderExists(folder))
        throw Error(platform::err::PathNotFound, folder);
    if (platform::GetAttr(folder) & platform::ReadOnly)
        throw Error(platform::err::PermissionDenied, folder);
    if (platform::folderExists(target))
        throw Error(platform::err::PathFileAccess, target);
    if (platform::fileExists(target) && (platform::GetAttr(target) & platform::ReadOnly))
        throw Error(platform::err::PermissionDenied, target);
}

} // namespace

void SaveSlideShowFile(const QString& folder, const QString& name)
{
    SlideEditorLink* editor = g_editor;
    const bool fromArray = gSaveFromArray != 0;
    const QString target = folder + name;

    WaitCopyFrm::instance();
    setProgress(QStringLiteral("Corvala") + " is saving the slide show file, please wait...");
    WaitCopyFrm::instance().Show();
    SlideDoEvents();

    auto failureEnd = [&](const QString& text) {
        SlideMsg(text, StyleCritical);
        unloadProgress();
    };
    // The file that could not be written, then the system's reason.
    auto failedWith = [&](const QString& text, const Error& e) {
        const QString file = e.detail().isEmpty() ? QString() : e.detail() + gCrLfCrLf;
        failureEnd(text + gCrLfCrLf + file + failureText(e) + "...");
    };
    auto cancelEnd = [&] {
        SlideDoEvents();
        unloadProgress();
        SlideMsg("Save was canceled before it could complete, the slide show file was left as it was...",
                 StyleExclamation);
    };

    const int count = gSlideCount;
    auto slidePath = [&](int i) -> QString {
        if (i < 0 || i > SlideListLast)
            throw Error(platform::err::SubscriptOutOfRange);
        if (fromArray)
            return gSlideFile[i];
        if (!editor || i >= editor->listCount())
            throw Error(platform::err::SubscriptOutOfRange);
        return editor->listItem(i);
    };

    // A double quote or a line break cannot be stored in the file: refuse before anything
    // is copied or written.
    {
        QString bad;
        if (SlideTextUnwritable(gSoundFile))
            bad = gSoundFile;
        for (int i = 0; bad.isEmpty() && i < count && i <= SlideListLast; ++i) {
            QString p;
            platform::ignoreErrors([&] { p = slidePath(i); });
            if (SlideTextUnwritable(p))
                bad = p;
            else if (SlideTextUnwritable(gSlideDescription[i]))
                bad = gSlideDescription[i];
        }
        if (!bad.isEmpty()) {
            bad.replace(u'\r', u' ').replace(u'\n', u' ');
            failureEnd("Unable to save slide show." + gCrLfCrLf
                       + "A slide show file cannot hold a double quote (\") or a line break, and this text holds one:"
                       + gCrLfCrLf + bad + gCrLfCrLf + "Remove the character and save again...");
            return;
        }
    }

    const QString upperFolder = platform::UCase(folder);
    const int folderLength = upperFolder.size();
    // A path inside the show's folder is written relative to it.
    auto relativeName = [&](const QString& p) -> std::optional<QString> {
        if (platform::UCase(platform::Left(p, folderLength)) == upperFolder)
            return platform::Mid(p, folderLength + 1);
        return std::nullopt;
    };
    // Any other file is copied in, under the progress line; returns the name written.
    auto copyIn = [&](const QString& p) {
        setProgress(QStringLiteral("Corvala") + " is copying the file:" + gCrLfCrLf + p);
        SlideDoEvents();
        return copyIntoShowFolder(p, folder);
    };

    // Sound file: made relative, or copied into the show's folder.
    QString soundWritten = gSoundFile;
    if (!gSoundFile.isEmpty() && gSoundMode == 1 && gSaveSlides) {
        if (const auto relative = relativeName(gSoundFile)) {
            soundWritten = *relative;
        } else {
            try {
                soundWritten = copyIn(gSoundFile);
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
    lines.reserve(12 + 2 * std::max(count, 0));

    // Editor items that become relative or plain names; applied only once the file is in place.
    std::vector<std::pair<int, QString>> itemRewrites;
    for (int i = 0; i < count; ++i) {
        SlideDoEvents();
        if (gCopyCancelled) {
            cancelEnd();
            return;
        }
        QString written;
        try {
            const QString p = slidePath(i);
            if (const auto relative = relativeName(p)) {
                written = *relative;
                if (!fromArray)
                    itemRewrites.emplace_back(i, written);
            } else if (gSaveSlides && p.contains(u'\\')) {
                try {
                    written = copyIn(p);
                } catch (const Error& e) {
                    failedWith("Unable to copy all images to slide show directory...", e);
                    return;
                }
                if (!fromArray)
                    itemRewrites.emplace_back(i, written);
            } else {
                written = p;
            }
            lines << quoted(written) << quoted(gSlideDescription[i]);
        } catch (const Error& e) {
            failedWith("An error occurred while saving slide show data.", e);
            return;
        }
    }

    try {
        platform::writeTextLines(target, lines);
    } catch (const Error& e) {
        failedWith("An error occurred while saving slide show data.", e);
        return;
    }

    // The file is in place: now the editor and the sound setting follow it.
    gSoundFile = soundWritten;
    if (!fromArray && editor) {
        for (const auto& [index, text] : itemRewrites)
            if (index < editor->listCount())
                editor->replaceListItem(index, text);
    }
    setProgress(QStringLiteral("Corvala") + " has finished copying files...");
    SlideDoEvents();
    if (!fromArray && editor)
        editor->setFilenameCaption(target);
    gLastSlideShow = target;
    platform::ignoreErrors([&] { AddRecentShow(gLastSlideShow); });
    gSlideShowChanged = platform::False;
    SlideDoEvents();
    unloadProgress();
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
