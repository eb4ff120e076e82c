// Delete Slide Show.
#include "editor/DeleteSlideFrm.h"

#include <QFileInfo>
#include <QSet>
#include <QStyle>
#include <memory>
#include <optional>

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "editor/EditorUi.h"
#include "editor/ShowFiles.h"
#include "editor/SlideFileDialogs.h"
#include "editor/SlideList.h"
#include "filetools/DialogParts.h"
#include "filetools/FileChecks.h"
#include "folderpicker/FolderCommands.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "slideshow/SlideItemReader.h"
#include "slideshow/SlideShowFile.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"

using editorui::msg;
using platform::ignoreErrors;

namespace {

// The program's slide state, kept while the doomed show is read and put back afterwards, so
// that a show open in the editor keeps its slides, settings and books.
struct SlideState {
    std::array<QString, SlideListLast + 1> files = gSlideFile, descriptions = gSlideDescription;
    qint16 soundMode = gSoundMode, cdTrack = gCDTrack, soundLoop = gSoundLoop, interval = gSlideInterval, random = gRandomSlides,
           filenames = gShowFilenames, showDescription = gShowDescription, loop = gLoopSlideShow, animate = gAnimateGIF89,
           changed = gSlideShowChanged;
    QString soundFile = gSoundFile, lastShow = gLastSlideShow, returnText = gReturnText;

    void restore() const
    {
        gSlideFile = files;
        gSlideDescription = descriptions;
        gSoundMode = soundMode;
        gSoundFile = soundFile;
        gCDTrack = cdTrack;
        gSoundLoop = soundLoop;
        gSlideInterval = interval;
        gRandomSlides = random;
        gShowFilenames = filenames;
        gShowDescription = showDescription;
        gLoopSlideShow = loop;
        gAnimateGIF89 = animate;
        gSlideShowChanged = changed;
        gLastSlideShow = lastShow;
        gReturnText = returnText;
    }
};

// Reads the show's picture entries and sound settings without keeping any books of it.
QStringList readDoomedShow(const QString& path)
{
    const ShowRead read = ReadSlideShow(path, LoadShowWords());
    if (read == ShowRead::BadHeader)
        msg(BadShowHeaderText(SlideShowKindWord()), ui::kExclamation);
    if (read == ShowRead::BadHeader || read == ShowRead::OtherRelease || read == ShowRead::OpenFailed || read == ShowRead::HeaderFailed) {
        gSoundMode = 0;
        gSoundFile.clear();
        return {};
    }
    QStringList entries;
    for (const QString& s : gSlideFile) {
        if (s.isEmpty())
            break;
        entries.append(s);
    }
    return entries;
}

// Deletes one file without the shell's question (a link goes as the link) and without the
// shell's own failure box: the caller's box is the one box of a failure. False, with the
// system's reason, when it is still there.
bool deleteEntry(const QString& path, QString* error)
{
    // A file that went while a question was open (its folder removed outside, say) was not
    // deleted here: the shell's not-found reason says which part of its path is missing.
    int flags = int(platform::FOF_NOCONFIRMATION) | platform::kReportNotFound;
    if (gUseRecycleBin != 0)
        flags |= platform::FOF_ALLOWUNDO;
    QString reason;
    const auto before = platform::entryId(path, false);
    gApiResult = platform::SHFileOperationDelete(path, flags, &reason);
    // Gone by identity: with Photo.bmp deleted the path finds photo.bmp, which is another file.
    const auto after = platform::entryId(path, false);
    if (before && (!after || !(*after == *before)))
        return true;
    *error = reason.isEmpty() ? platform::errorText(platform::err::PermissionDenied) : reason;
    return false;
}

bool isSoundFileName(const QString& path)
{
    const QString upper = path.toUpper();
    return upper.endsWith(QLatin1String(".WAV")) || upper.endsWith(QLatin1String(".MID"));
}

// A file that a deleted show takes along.
struct DoomedFile {
    QString entry;        // as the show stores it
    QString path;         // where it really lies: listed in the question, checked and deleted
    bool outside = false; // it does not lie in the show's folder or below it
};

// The host folder a folder path really is (links on the way resolved); "" when there is none.
QString realHostFolder(const QString& folder)
{
    try {
        return QFileInfo(platform::toHost(folder)).canonicalFilePath();
    } catch (const platform::Error&) {
        return QString();
    }
}

// Which files a deleted show may take along: the file an entry names (read as the player reads
// it), found where it really lies, once by identity. Never the show itself, a folder, a file in
// one of the program's own folders however it is reached, nor one whose real place no drive
// reaches. The path handed back is the one every later step uses.
class DoomedFiles {
public:
    DoomedFiles(const QString& showFolder, const QString& showPath)
        : folder_(platform::withBackslash(showFolder)), realFolder_(realHostFolder(showFolder))
    {
        if (const auto self = platform::entryId(showPath, false))
            seen_.insert(*self);
    }

    std::optional<DoomedFile> take(const QString& entry, bool (*wanted)(const QString&))
    {
        const QString named = SlideEntryPath(entry, folder_);
        const QString name = platform::fileNamePart(named);
        if (name.isEmpty() || !wanted(name))
            return std::nullopt;
        const QString hostFolder = realHostFolder(platform::parentFolder(named));
        const QString winFolder = hostFolder.isEmpty() ? QString() : platform::toWindows(hostFolder);
        if (winFolder.isEmpty() || OwnFolderOf(winFolder) != OwnFolder::None)
            return std::nullopt;
        // The entry's name is spelled as it lies on disk, so the question says which file goes.
        const QString path = platform::withBackslash(winFolder) + name;
        // From here on only path is looked at: what is checked is what goes.
        const auto id = platform::entryId(path, false);
        if (!id || seen_.contains(*id))
            return std::nullopt;
        const auto target = platform::entryId(path, true);
        const bool isLink = !target || !(*target == *id);
        if (!isLink && !platform::fileExists(path))
            return std::nullopt;
        seen_.insert(*id);
        const bool inside = !realFolder_.isEmpty()
                            && (hostFolder == realFolder_ || hostFolder.startsWith(realFolder_ + QLatin1Char('/')) || realFolder_ == QLatin1String("/"));
        return DoomedFile{entry, path, !inside};
    }

private:
    QString folder_, realFolder_;
    QSet<platform::EntryId> seen_;
};

bool isPictureName(const QString& name) { return showfiles::isEditorPictureName(name); }

} // namespace

DeleteSlideFrm::DeleteSlideFrm()
    : ui::Form(QStringLiteral("DeleteSlideFrm")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("DeleteSlideFrm")))
{
    setCaption(QStringLiteral("Delete Slide Show"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setHelpContextID(850);
    filetools::layoutFilePane(this, QStringLiteral("Select File to delete:"));
    Drive1->setToolTipText(QStringLiteral("Click to select drive."));
    CmdFF->setToolTipText(QStringLiteral("Change directory to your Favorite Folder."));
    filetools::addCommandColumn(this, CmdDelete, QStringLiteral("&Delete"), QStringLiteral("Delete the selected slide show file."),
                                &DeleteSlideFrm::CmdDelete_Click, QStringLiteral("Don't delete any files."), 405);
    CmdDelete->setObjectName(QStringLiteral("CmdDelete"));
    CmdDelete->setFontBold(true);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    Image1 = filetools::addPicture(this, QStyle::SP_MessageBoxWarning, 4740, 2400, QStringLiteral("Deleted files will NOT be stored in recycle bin!"));
    File1->DblClick = [this] { CmdDelete_Click(); };
    File1->KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == ui::kKeyDelete)
            CmdDelete_Click();
    };
    setClientArea(5895, 5625);
}

void DeleteSlideFrm::Form_Load()
{
    // Without a last show, the program folder itself (the SLIDES folder on the way).
    slideload::startIn(*this, gLastSlideShow);
    if (gLastSlideShow.isEmpty()) {
        ignoreErrors([this] { Drive1->setDrive(platform::Left(gAppPath, 2)); });
        ignoreErrors([this] { Dir1->setPath(gAppPath); });
        ignoreErrors([this] {
            if (File1->ListCount() > 0)
                File1->setListIndex(0);
        });
    }
    ui::Screen::setMousePointer(ui::kDefault);
}

void DeleteSlideFrm::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void DeleteSlideFrm::CmdCancel_Click() { Unload(); }

void DeleteSlideFrm::CmdHelp_Click() { ignoreErrors([] { folderpicker::showHelpTopic(850); }); }

void DeleteSlideFrm::CmdDelete_Click()
{
    if (File1->ListCount() == 0) {
        msg(QStringLiteral("There are no files in the selected directory to delete..."));
        return;
    }
    if (File1->ListIndex() < 0) {
        msg(QStringLiteral("Select a file to delete and then try again..."));
        return;
    }
    const QString showPath = platform::withBackslash(Dir1->Path()) + File1->List(File1->ListIndex());
    QString question = QStringLiteral("Delete the selected slide show file?") + gCrLfCrLf + showPath;
    if (!gUseRecycleBin)
        question += gCrLfCrLf + QStringLiteral("(Deleted file(s) will NOT be stored in the recycle bin!)");
    if (msg(question, ui::kYesNo + ui::kQuestion) != ui::kYes)
        return;
    // A row whose file has gone (its folder renamed or removed outside the program) names
    // nothing: said, the list shows what is there, and nothing else is touched.
    if (!platform::entryExists(showPath)) {
        msg(QStringLiteral("The slide show file (.CVQ) could not be deleted:") + gCrLfCrLf + showPath + gCrLfCrLf
                + platform::notFoundError(showPath).description() + QStringLiteral("..."),
            ui::kExclamation);
        ignoreErrors([this] { File1->Refresh(); });
        return;
    }
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    Hide();
    ui::DoEvents();
    const auto kept = std::make_unique<const SlideState>();
    std::optional<showfiles::ShowFollowers> gone;
    try {
        gone = deleteShow(showPath, kept->lastShow);
    } catch (...) {
        kept->restore();
        throw;
    }
    kept->restore();
    // A deleted show is no longer the last one: the next file dialog would start in its folder,
    // which may have gone with it. Only a text that named that very file: with saver.cvq gone,
    // a last show SAVER.CVQ beside it stays.
    if (gone && gone->names(gLastSlideShow))
        gLastSlideShow.clear();
    Unload();
}

std::optional<showfiles::ShowFollowers> DeleteSlideFrm::deleteShow(const QString& showPath, const QString& lastShow)
{
    const QString folder = platform::withBackslash(Dir1->Path());
    // The show as it is now, before any question: if it goes while one is open, the recent
    // shows still lose it.
    std::optional<showfiles::ShowFollowers> gone;
    gone.emplace(showPath, QStringList{lastShow});
    const QStringList entries = readDoomedShow(showPath);
    const qint16 soundMode = gSoundMode;
    const QString soundFile = gSoundFile;
    ignoreErrors([&] {
        platform::Drives::setCurrentDrive(folder.at(0));
        platform::Drives::setCurrentDir(folder);
    });
    bool failed = false;

    // The pictures: only files of a picture type that the show names, each once, listed in the
    // question by where they really lie; never the current picture, and never a file of the
    // program's own folders, whatever a show from elsewhere names.
    DoomedFiles along(folder, showPath);
    QList<DoomedFile> doomed, current;
    for (const QString& entry : entries)
        if (const auto p = along.take(entry, isPictureName))
            (filetools::isCurrentPicture(p->path) ? current : doomed).append(*p);
    if (!doomed.isEmpty()) {
        QString list;
        for (const DoomedFile& p : doomed)
            list += gCrLf + p.path + (p.outside ? QStringLiteral("   (outside the slide show folder)") : QString());
        const QString question = QStringLiteral("Delete ALL of the images referenced in this slide show file?") + gCrLfCrLf
                                 + QStringLiteral("(You may want to open the slide show to check the images that it contains first.)")
                                 + gCrLfCrLf + QStringLiteral("Files to be deleted: ") + platform::Format(double(doomed.size()), QStringLiteral("###,##0"))
                                 + list;
        if (msg(question, ui::kYesNo + ui::kQuestion + ui::kDefaultButton2) == ui::kYes) {
            for (const DoomedFile& p : current)
                msg(QStringLiteral("Unable to delete file:") + gCrLfCrLf + p.entry + gCrLfCrLf + QStringLiteral("Image is currently open..."));
            int deleted = 0;
            for (const DoomedFile& p : doomed) {
                QString error;
                if (deleteEntry(p.path, &error)) {
                    ++deleted;
                    ignoreErrors([&] { RemoveRecentIfMissing(p.path); });
                    ignoreErrors([&] { RemoveRecentIfMissing(SlideEntryPath(p.entry, folder)); });
                    continue;
                }
                failed = true;
                if (msg(QStringLiteral("The following image could not be deleted:") + gCrLfCrLf + p.path + gCrLfCrLf + error
                            + QStringLiteral("...") + gCrLfCrLf + QStringLiteral("Attempt to delete the remaining images?"),
                        ui::kYesNo + ui::kQuestion)
                    != ui::kYes)
                    break;
            }
            msg(QStringLiteral("A total of ") + platform::Format(double(deleted), QStringLiteral("###,##0")) + QStringLiteral(" images were deleted..."));
        }
    }

    // The sound file: only an existing sound file, by the same rules, named in its question.
    if (soundMode == 1 && !soundFile.isEmpty()) {
        if (const auto sound = along.take(soundFile, isSoundFileName);
            sound && msg(QStringLiteral("Delete the slide show sound file also?") + gCrLfCrLf + sound->path, ui::kYesNo + ui::kQuestion) == ui::kYes) {
            QString error;
            if (!deleteEntry(sound->path, &error)) {
                failed = true;
                msg(QStringLiteral("The slide show sound file could not be deleted:") + gCrLfCrLf + sound->path + gCrLfCrLf + error
                        + QStringLiteral("..."),
                    ui::kExclamation);
            }
        }
    }

    // The show itself; the recent shows lose what named it (asked before the questions: once it
    // is gone, its path may find a twin whose name differs only in letter case), also when it
    // went outside the program meanwhile.
    QString error;
    bool showStays = false;
    if (!deleteEntry(showPath, &error)) {
        failed = true;
        msg(QStringLiteral("The slide show file (.CVQ) could not be deleted:") + gCrLfCrLf + showPath + gCrLfCrLf + error + QStringLiteral("..."),
            ui::kExclamation);
        if (!gone->gone()) {
            showStays = true;
            gone.reset();
        }
    }
    if (gone)
        ignoreErrors([&] { gone->forget(); });

    // The folder, when nothing is left in it that the lists show (and it is still there).
    ignoreErrors([&] {
        File1->setPattern(QStringLiteral("*"));
        if (File1->ListCount() == 0 && platform::folderExists(folder) && platform::listFolders(folder).isEmpty()
            && msg(QStringLiteral("This slide show folder is now empty:") + gCrLfCrLf + folder + gCrLfCrLf + QStringLiteral("Remove this directory?"),
                   ui::kYesNo + ui::kQuestion)
                   == ui::kYes) {
            try {
                platform::RmDir(folder);
            } catch (const platform::Error& e) {
                msg(QStringLiteral("Unable to delete the slide show directory.") + gCrLfCrLf + e.description() + QStringLiteral("..."), ui::kCritical);
            }
        }
    });
    ui::DoEvents();
    // The end says what became of the show itself: one still on disk was not deleted.
    if (showStays)
        msg(QStringLiteral("The selected slide show has not been deleted...") + gCrLfCrLf + QStringLiteral("(Some files were not removed due to error(s).)"),
            ui::kExclamation);
    else if (failed)
        msg(QStringLiteral("The selected slide show has been deleted...") + gCrLfCrLf + QStringLiteral("(Some files were not removed due to error(s).)"),
            ui::kExclamation);
    else
        msg(QStringLiteral("The selected slide show has been deleted..."));
    return gone;
}
