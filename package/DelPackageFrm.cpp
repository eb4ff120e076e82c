// Delete Slide Show Package.
#include "package/DelPackageFrm.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "editor/ShowFiles.h"
#include "filetools/FileChecks.h"
#include "filetools/DialogParts.h"
#include "package/PackageFiles.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;
using platform::UCase;

namespace {

const QString kTitle = QStringLiteral("Corvala - [Delete Package]");

bool isPicture(const QString& path)
{
    static const char* const four[] = {".BMP", ".DIB", ".GIF", ".JPG", ".JIF", ".JPE", ".WMF", ".EMF", ".ICO", ".RLE", ".CUR"};
    const QString upper = UCase(path);
    if (platform::Right(upper, 5) == QLatin1String(".JPEG"))
        return true;
    for (const char* e : four)
        if (platform::Right(upper, 4) == QLatin1String(e))
            return true;
    return false;
}

// Clears a file's attributes; a link is left as it is, so its target is never touched.
void clearAttributes(const QString& path)
{
    if (!platform::isLink(path))
        platform::SetAttr(path, platform::Normal);
}

// Deletes a program file of the package: only a file or a link carries a program file's
// name here; a folder of that name is the user's and stays, with everything in it.
void deleteProgramFile(const QString& path)
{
    if (!platform::isLink(path) && platform::folderExists(path))
        throw platform::Error(platform::err::PathFileAccess, path);
    clearAttributes(path);
    ShellDeleteFile(path, platform::False);
}

// Removes an empty folder of the package. A write-protected disk or read-only folder refuses
// it as it refuses a file: the delete routine's check comes first, and its error is the one box.
void removeFolder(const QString& folder)
{
    platform::checkDeletable(folder);
    platform::RmDir(folder);
}

// The package's setup file, in any letter case, in the folder of exactly that name.
bool hasSetupFile(const QString& P)
{
    QString found;
    ignoreErrors([&] { found = platform::Dir(P + QStringLiteral("SETUP.INI"), platform::Normal); });
    return !found.isEmpty();
}

// Where a program file lies in the package P. The two settings files are written through the
// settings-file engine, which takes a file of that name in any letter case for the same file;
// they are found the same way, within P as written.
QString entryOf(const QString& P, const package::ProgramFile& f)
{
    const QString name = package::packageEntryName(f);
    return f.origin == package::Origin::Written ? platform::spelledAsOnDisk(P, name) : P + name;
}

} // namespace

DelPackageFrm::DelPackageFrm()
    : ui::Form(QStringLiteral("DelPackageFrm")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("DelPackageFrm")))
{
    setCaption(QStringLiteral("Delete Slide Show Package"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    lblMsg = new ui::Label(this, QStringLiteral("Unable to verify package location..."));
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->Move(240, 120, 4095, 255);
    lblMsg->setUseMnemonic(false);
    Label2 = new ui::Label(this, QStringLiteral("Select Drive:"));
    Label2->Move(240, 450, 3855, 255);
    Label3 = new ui::Label(this, QStringLiteral("Select Directory:"));
    Label3->Move(240, 1110, 3855, 255);
    layoutPane(1, 240, 735, 3855, 2500);
    Dir1->Move(240, 1380, 3855, 2500);
    Drive1->setToolTipText(QStringLiteral("Click to select drive."));
    // The hidden file list looks for the main program of the open folder.
    File1->setVisible(false);
    ignoreErrors([&] { File1->setPattern(QStringLiteral("corvmain.exe;") + platform::ourExecutableFor(QStringLiteral("CORVMAIN.EXE"))); });

    Image1 = filetools::addPicture(this, QStyle::SP_TrashIcon, 4560, 120, QStringLiteral("Deleted files will NOT be stored in recycle bin!"));
    CmdDelete = new ui::CommandButton(this, QStringLiteral("&Delete"));
    CmdDelete->setObjectName(QStringLiteral("CmdDelete"));
    CmdDelete->setToolTipText(QStringLiteral("Delete the package in the selected directory."));
    CmdDelete->Move(4320, 1140, 1335, 495);
    CmdDelete->Click = [this] { CmdDelete_Click(); };
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setToolTipText(QStringLiteral("Don't delete package."));
    CmdCancel->setCancel(true);
    CmdCancel->Move(4320, 1740, 1335, 495);
    CmdCancel->Click = [this] { CmdCancel_Click(); };

    setClientArea(5895, 4140);
}

void DelPackageFrm::Form_Load()
{
    ignoreErrors([] { platform::Drives::setCurrentDrive(gAppPath.at(0)); });
    ignoreErrors([&] { Drive1->setDrive(platform::Left(gAppPath, 2)); });
    ignoreErrors([] { platform::Drives::setCurrentDir(gAppPath); });
    ignoreErrors([&] { Dir1->setPath(gAppPath); });
    ignoreErrors([] { platform::Drives::setCurrentDir(gAppPath + QStringLiteral("SLIDES\\")); });
    ignoreErrors([&] { Dir1->setPath(gAppPath + QStringLiteral("SLIDES\\")); });
    if (!gLastSlideShow.isEmpty()) {
        ignoreErrors([&] { Drive1->setDrive(platform::Left(gLastSlideShow, 2)); });
        ignoreErrors([&] { Dir1->setPath(gLastSlideShow.left(gLastSlideShow.lastIndexOf(QLatin1Char('\\')) + 1)); });
    } else {
        ignoreErrors([&] { Drive1->setDrive(platform::Left(gAppPath, 2)); });
        ignoreErrors([&] { Dir1->setPath(gAppPath); });
    }
    Dir1_Change();
    ui::Screen::setMousePointer(ui::kDefault);
}

void DelPackageFrm::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void DelPackageFrm::CmdCancel_Click() { Unload(); }

void DelPackageFrm::Dir1_Change()
{
    ignoreErrors([&] {
        mPackageFolder = platform::withBackslash(Dir1->Path());
        File1->setPath(mPackageFolder);
    });
    bool candidate = false;
    ignoreErrors([&] {
        candidate = File1->ListCount() > 0 && platform::programPresent(mPackageFolder, QStringLiteral("CORVMAIN.EXE")) &&
                    !filetools::sameFolder(gAppPath, mPackageFolder) && !filetools::sameFolder(gAppPath, GetShortPath(mPackageFolder));
    });
    const auto status = [&](bool located, const QString& text) {
        CmdDelete->setEnabled(located);
        lblMsg->setCaption(text);
        lblMsg->setFontBold(located);
    };
    if (!candidate) {
        status(false, QStringLiteral("Select location of the package to delete..."));
        return;
    }
    bool show = false;
    ignoreErrors([&] { show = !platform::Dir(mPackageFolder + QStringLiteral("SLIDES\\*.CVQ"), platform::Normal).isEmpty(); });
    if (!show)
        status(false, QStringLiteral("Unable to locate slide show file in selected package directory..."));
    else
        status(true, QStringLiteral("Package directory located!"));
}

void DelPackageFrm::CmdDelete_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    const auto stop = [] { ui::Screen::setMousePointer(ui::kDefault); };

    // 2. Never from the Windows or the System folder.
    const QString W = GetWindowsDir();
    const QString S = GetSystemDir();
    if (const OwnFolder own = OwnFolderOf(mPackageFolder); own == OwnFolder::Windows || own == OwnFolder::System) {
        ui::MsgBox(QStringLiteral("You may not delete any packages from:") + gCrLfCrLf + UCase(W) + gCrLf + QStringLiteral("or") + gCrLf +
                       UCase(S) + gCrLfCrLf + QStringLiteral("Unable to continue..."),
                   ui::kExclamation, QStringLiteral("Corvala"));
        return stop();
    }
    // 3, 4. The setup file names the package.
    const QString P = mPackageFolder;
    const auto noSetupFile = [] {
        ui::MsgBox(QStringLiteral("The selected folder is not a complete package directory, SETUP.INI could not be found.") + gCrLfCrLf +
                       QStringLiteral("Unable to delete selected package..."),
                   ui::kInformation, kTitle);
    };
    if (!hasSetupFile(P)) {
        noSetupFile();
        return stop();
    }
    QString name;
    ignoreErrors([&] {
        name = platform::Trim(platform::GetPrivateProfileString(QStringLiteral("Corvala Setup"), QStringLiteral("SlideShowName"),
                                                                QString(), P + QStringLiteral("setup.ini"), 128));
    });
    gApiResult = qint32(name.size());
    if (name.isEmpty()) {
        ui::MsgBox(QStringLiteral("The selected folder is not a complete package directory, the package name could not be found.") +
                       gCrLfCrLf + QStringLiteral("Unable to delete selected package..."),
                   ui::kInformation, kTitle);
        return stop();
    }
    // 5.
    const QString slides = P + QStringLiteral("SLIDES\\");
    gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("You are about to remove the slide show package \"") + name +
                                       QStringLiteral("\" from the directory:") + gCrLfCrLf + P + gCrLfCrLf + QStringLiteral("WARNING:") +
                                       gCrLf + QStringLiteral("ALL files will be deleted from:") + gCrLfCrLf + slides + gCrLfCrLf +
                                       QStringLiteral("Are you sure?"),
                                   ui::kQuestion + ui::kYesNo, kTitle));
    if (gMsgAnswer != ui::kYes)
        return stop();
    // The folder asked about may have gone while the question was up (renamed or removed
    // outside the program): it is no package now, and a folder spelled otherwise beside it is
    // another one.
    if (!hasSetupFile(P)) {
        Dir1_Change();
        noSetupFile();
        return stop();
    }
    // 6, 7.
    Hide();
    ui::DoEvents();
    const QString slidesEntry = P + QStringLiteral("SLIDES");
    // A SLIDES that is a link is never followed: the link goes, the folder it names stays.
    const bool slidesIsLink = platform::isLink(slidesEntry);
    QStringList entries;
    if (!slidesIsLink) {
        ignoreErrors([&] {
            File1->setPattern(QStringLiteral("*.*"));
            File1->setPath(slides);
            for (int i = 0; i < File1->ListCount(); ++i)
                entries << File1->List(i);
        });
    }

    // 8. The slides.
    for (const QString& entry : entries) {
        QString path = slides + entry;
        try {
            clearAttributes(path);
            const bool show = UCase(platform::Right(path, 4)) == QLatin1String(".CVQ");
            // Asked first: once the file is gone its path may find a twin.
            std::optional<showfiles::ShowFollowers> followers;
            if (show)
                followers.emplace(path);
            ShellDeleteFile(path, platform::False);
            if (show && followers->gone())
                followers->forget();
            else if (show)
                RemoveRecentShowIfMissing(path);
            if (isPicture(path))
                RemoveRecentIfMissing(path);
        } catch (const platform::Error& e) {
            gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("Unable to delete this file:") + gCrLfCrLf + path + gCrLfCrLf + e.description() +
                                               QStringLiteral("..."),
                                           ui::kExclamation + ui::kOKCancel, kTitle));
            if (gMsgAnswer == ui::kCancel) {
                Unload();
                return;
            }
        }
    }

    // 9. The SLIDES folder.
    try {
        if (slidesIsLink) {
            ShellDeleteFile(slidesEntry, platform::False);
        } else {
            Dir1->setPath(slides);
            if (Dir1->ListCount() > 0)
                ui::MsgBox(QStringLiteral("There are other folders in ") + slides +
                               QStringLiteral(" that could not be removed by this command, you may want to delete these later..."),
                           ui::kInformation, kTitle);
            else
                removeFolder(slides);
        }
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to remove the folder ") + slides + gCrLfCrLf + e.description() + QStringLiteral("..."),
                   ui::kExclamation, kTitle);
    }

    // 10. The program files. Files without a counterpart here are neither deleted nor
    // reported; the setup program's files go when they are there.
    for (const package::ProgramFile& f : package::programFiles()) {
        if (f.origin == package::Origin::NotHere)
            continue;
        const QString path = entryOf(P, f);
        if (f.optional && !platform::entryExists(path))
            continue;
        try {
            if (!platform::entryExists(path))
                throw platform::notFoundError(path);
            deleteProgramFile(path);
        } catch (const platform::Error& e) {
            gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("Unable to delete program file:") + gCrLfCrLf + P + QString::fromLatin1(f.name) +
                                               gCrLfCrLf + e.description() + QStringLiteral("..."),
                                           ui::kExclamation + ui::kOKCancel, kTitle));
            if (gMsgAnswer == ui::kCancel) {
                Unload();
                return;
            }
        }
    }
    for (const char* extra : {"SETUPTMP.EXE", "CORVMAIN.GID"}) {
        ignoreErrors([&] {
            deleteProgramFile(P + QString::fromLatin1(extra));
        });
    }

    // 11. The package folder itself, when nothing else is left in it.
    try {
        Dir1->setPath(P);
        if (Dir1->ListCount() > 0) {
            ui::MsgBox(QStringLiteral("There are other folders in ") + P +
                           QStringLiteral(" that could not be removed by this command, you may want to delete these later..."),
                       ui::kInformation, kTitle);
        } else {
            File1->setPattern(QStringLiteral("*.*"));
            File1->setPath(P);
            if (File1->ListCount() > 0)
                ui::MsgBox(QStringLiteral("There are other files in ") + P +
                               QStringLiteral(" that could not be removed by this command, you may want to delete these later..."),
                           ui::kInformation, kTitle);
            else
                removeFolder(P);
        }
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to remove the folder ") + P + gCrLfCrLf + e.description() + QStringLiteral("..."),
                   ui::kExclamation, kTitle);
    }

    // 12, 13.
    ui::MsgBox(QStringLiteral("The slide show package \"") + name + QStringLiteral("\" has been deleted..."), ui::kInformation, kTitle);
    Unload();
}
