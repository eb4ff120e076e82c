// File > Explore and the floppy commands of File > System: each starts a program of the
// desktop (the file manager, the disk utility) with an argument vector and does not wait.
#include <QDir>

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "folderpicker/frmFavFolder.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

namespace {

const QString kTitle = QStringLiteral("Corvala");

// Any pointer but the default counts as a command still running, so a menu click that arrives
// meanwhile is dropped without a message.
bool busy()
{
    return ui::Screen::MousePointer() != ui::kDefault;
}

// The file manager on a folder (a drive path); without one, on the user's home folder, the
// nearest thing to a list of drives. Throws Error when the folder's drive is not ready or
// no file manager can be started.
void startExplorer(const QString& folder)
{
    const QString host = folder.isEmpty() ? QDir::homePath() : platform::toHost(folder);
    // A result of zero or less becomes an Error here, so a refused start and a drive that toHost
    // rejects both reach the caller's one catch.
    if (platform::startHostProgram(platform::HostProgram::FileExplorer, {host}) <= 0)
        throw platform::Error(platform::err::FileNotFound, QStringLiteral("file manager"));
}

// A start failure, critical icon, inside the topmost bracket.
void reportStartFailure(MainViewFrm& f, const QString& text, const platform::Error& e)
{
    // Without this bracket the box could open behind a topmost main window. Both calls do nothing
    // when gTopMostWindow is false.
    launch::LeaveTopmost(f);
    ui::MsgBox(text + gCrLfCrLf + e.description() + QStringLiteral("..."), ui::kCritical, kTitle);
    launch::TakeTopmost(f);
}

// The common shape of Drive(s), Floppy Disk, Current Image Folder and Windows Folder.
void exploreFolder(MainViewFrm& f, const QString& folder, const QString& failureText)
{
    try {
        startExplorer(folder);
        // A topmost window would stay in front of the file manager. Minimising comes after the
        // start, so a failed start leaves the window on the screen.
        if (gTopMostWindow)
            f.setWindowState(ui::kMinimized);
    } catch (const platform::Error& e) {
        reportStartFailure(f, failureText, e);
    }
}

// gCurrentImageName = the text after the last backslash of gCurrentImage.
void takeCurrentImageName()
{
    platform::ignoreErrors([] {
        gCurrentImageName = gCurrentImage;
        // Each pass drops the text up to and including the first backslash: C:\Pics\a.bmp becomes
        // Pics\a.bmp, then a.bmp. A path without a backslash is kept whole.
        while (gCurrentImageName.contains(QLatin1Char('\\')))
            gCurrentImageName = gCurrentImageName.mid(gCurrentImageName.indexOf(QLatin1Char('\\')) + 1);
    });
}

QString windowsFolderFailure(const QString& folder)
{
    return QStringLiteral("Unable to start Windows Explorer to show the ") + folder + QStringLiteral(" folder.");
}

} // namespace

void MainViewFrm::mnuExplorer_Click()
{
    if (busy())
        return;
    exploreFolder(*this, QString(), QStringLiteral("Error, unable to start Windows Explorer."));
}

void MainViewFrm::mnuExploreFloppy_Click()
{
    if (busy())
        return;
    exploreFolder(*this, gDefaultFloppy, QStringLiteral("Error, unable to start Windows Explorer."));
}

void MainViewFrm::mnuExploreFolder_Click()
{
    if (busy())
        return;
    takeCurrentImageName();
    // Cutting the name off the end leaves the folder with its trailing backslash: the name takes 5
    // of the 13 characters of C:\Pics\a.bmp, so the first 8, C:\Pics\, remain. The name must be
    // refreshed first, as a stale one would cut at the wrong place. With no picture the folder is
    // empty and the home folder opens.
    const QString folder = platform::Left(gCurrentImage, int(gCurrentImage.size() - gCurrentImageName.size()));
    exploreFolder(*this, folder,
                  QStringLiteral("Unable to start Windows Explorer to show the current image folder."));
}

void MainViewFrm::mnuWinFolder_Click()
{
    if (busy())
        return;
    takeCurrentImageName();
    QString folder;
    // If the lookup fails, folder stays empty and startExplorer falls back to the home folder.
    platform::ignoreErrors([&] { folder = GetWindowsDir(); });
    exploreFolder(*this, folder, windowsFolderFailure(folder));
}

void MainViewFrm::mnuExploreMyDocuments_Click()
{
    if (busy())
        return;
    QString folder;
    if (platform::ignoreErrors([&] { folder = platform::Left(GetWindowsDir(), 3) + QStringLiteral("My Documents"); }) != 0)
        return;

    if (!platform::folderExists(folder)) {
        gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("The following directory does not exist:") + gCrLfCrLf +
                                                        folder + gCrLfCrLf +
                                                        QStringLiteral("Would you like to create it now?"),
                                                    ui::kQuestion + ui::kYesNo, kTitle));
        if (gMsgAnswer == ui::kNo)
            return;
        try {
            platform::MkDir(folder);
        } catch (const platform::Error& e) {
            ui::MsgBox(QStringLiteral("Unable to create ") + QLatin1Char('"') + QStringLiteral("My Documents") +
                           QLatin1Char('"') + QStringLiteral(" folder.") + gCrLfCrLf + e.description() +
                           QStringLiteral("..."),
                       ui::kExclamation, kTitle);
            return;
        }
    }

    try {
        startExplorer(folder);
    } catch (const platform::Error& e) {
        reportStartFailure(*this, windowsFolderFailure(folder), e);
        return;
    }
    // Kept outside the try above, so trouble while minimising is not reported as a failed start.
    platform::ignoreErrors([this] {
        if (gTopMostWindow)
            setWindowState(ui::kMinimized);
    });
}

void MainViewFrm::mnuExploreFavFolder_Click()
{
    if (busy())
        return;
    // The hourglass makes busy() true, so guarded commands clicked while DoEvents handles events
    // return at once. Each way out from here has to set the default pointer again, or those
    // commands would stay blocked.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();

    if (!platform::folderExists(gFavoriteFolder)) {
        gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("The Favorite Folder that was selected does not exist:") +
                                                        gCrLfCrLf + gFavoriteFolder + gCrLfCrLf +
                                                        QStringLiteral("Would you like to specify another location now?"),
                                                    ui::kQuestion + ui::kYesNo, kTitle));
        if (gMsgAnswer == ui::kNo) {
            ui::Screen::setMousePointer(ui::kDefault);
            return;
        }
        // The folder is not tested again after the dialog: startExplorer gets whatever
        // gFavoriteFolder then holds, and an empty value means the home folder.
        platform::ignoreErrors([this] {
            launch::LeaveTopmost(*this);
            frmFavFolder::instance().Show(ui::kModal);
            launch::TakeTopmost(*this);
        });
    }

    try {
        startExplorer(gFavoriteFolder);
        if (gTopMostWindow)
            setWindowState(ui::kMinimized);
    } catch (const platform::Error& e) {
        reportStartFailure(
            *this, QStringLiteral("Error, unable to start Windows Explorer to show the contents of your Favorite Folder."),
            e);
    }
    ui::Screen::setMousePointer(ui::kDefault);
}

void MainViewFrm::mnuShellDiskcopy_Click()
{
    // The host's disk utility copies whole disks of any drive; it takes no drive number.
    gApiResult = 0;
    // gApiResult is zeroed beforehand because a throw skips this assignment; a positive value left
    // by an earlier call would then pass for success.
    platform::ignoreErrors(
        [] { gApiResult = static_cast<qint32>(platform::startHostProgram(platform::HostProgram::DiskCopy)); });
    if (gApiResult <= 0)
        ui::MsgBox(QStringLiteral("An error occurred while trying to open the diskcopy dialog..."), ui::kInformation, kTitle);
}

void MainViewFrm::mnuFormatFloppy_Click()
{
    // Zero stands for failure until the start returns a positive result, so a thrown error and a
    // refused start give the same message.
    gApiResult = 0;
    platform::ignoreErrors(
        [] { gApiResult = static_cast<qint32>(platform::startHostProgram(platform::HostProgram::FloppyFormat)); });
    if (gApiResult <= 0)
        ui::MsgBox(QStringLiteral("An error occurred while trying to open the format floppy dialog..."), ui::kInformation,
                   kTitle);
}
