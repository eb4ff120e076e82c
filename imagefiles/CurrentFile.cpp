// Rename, move, delete and save a copy of the current picture's file.
#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "editing/EditFrame.h"
#include "editor/SlideFileDialogs.h"
#include "filetools/FileChecks.h"
#include "filetools/SaveCopyFrm.h"
#include "filetools/frmMoveCurrentImg.h"
#include "imagefiles/Favorites.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");
const QString kRenameTitle = kTitle + QStringLiteral(" - [Rename Current Image]");
const QString kMoveTitle = kTitle + QStringLiteral(" - [Move Current Image]");

QString folderOf(const QString& path) { return platform::Left(path, path.lastIndexOf(QLatin1Char('\\')) + 1); }
QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1); }

// The extension with its dot, upper-cased ("" when the name has none).
QString extensionOf(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// The bookkeeping after a rename or move: caption, recent list, favorites, current picture.
// followers were asked before the file changed.
void pathChanged(MainViewFrm& f, const filetools::PathFollowers& followers, const QString& newPath)
{
    ignoreErrors([] { RemoveRecentIfMissing(QString(gCurrentImage)); });
    gCurrentImage = newPath;
    ignoreErrors([&] { f.setCaption(QStringLiteral("Corvala - [") + gCurrentImage + QStringLiteral("]")); });
    ignoreErrors([&] { followers.follow(gCurrentImage); });
    QString copy = gCurrentImage;
    ignoreErrors([&] { AddRecentFile(copy); });
    ui::Screen::setMousePointer(ui::kDefault);
}

void informAndStop(const QString& text, const QString& title)
{
    ignoreErrors([&] { ui::MsgBox(text, ui::kOKOnly + ui::kInformation, title); });
    ui::Screen::setMousePointer(ui::kDefault);
}

} // namespace

void MainViewFrm::mnuRenameCurrentImg_Click()
{
    editing::hourglass();
    const QString n0 = nameOf(gCurrentImage);
    const QString folder = folderOf(gCurrentImage);
    const QString ext = extensionOf(n0);
    QString a;
    ignoreErrors([&] {
        a = ui::InputBox(QStringLiteral("Enter a new name for the file:") + gCrLfCrLf + gCurrentImage, kRenameTitle, n0);
    });
    if (a.isEmpty()) {
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    // The old extension, with its dot, unless the new name already ends in it.
    if (!a.toUpper().endsWith(ext))
        a += ext;
    const QString target = folder + a;
    // Every unusable name is refused as a path here.
    const QString refusal = filetools::renameRefusal(folder, n0, a, filetools::BadNameText::AsPath);
    if (!refusal.isEmpty()) {
        informAndStop(refusal, kRenameTitle);
        return;
    }
    try {
        const filetools::PathFollowers followers(gCurrentImage);
        platform::Name(gCurrentImage, target);
        pathChanged(*this, followers, target);
    } catch (const platform::Error& e) {
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to rename current file to: ") + a + gCrLfCrLf + e.description() +
                           QStringLiteral("..."),
                       ui::kOKOnly + ui::kCritical, kRenameTitle);
        });
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

void MainViewFrm::mnuMoveCurrentImg_Click()
{
    editing::hourglass();
    const QString n0 = nameOf(gCurrentImage);
    const QString folder = folderOf(gCurrentImage);
    slideload::drivePrime();
    gReturnText.clear();
    ignoreErrors([] { frmMoveCurrentImg::instance().Show(ui::kModal); });
    if (gReturnText.isEmpty()) {
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    const QString d = gReturnText;
    // By identity: another spelling or a link to the same folder is the same location, while
    // "Pics" and "PICS" side by side are two.
    if (filetools::sameFolder(d, folder)) {
        informAndStop(QStringLiteral("The new file location is the same as the current one, unable to move file..."),
                      kMoveTitle);
        return;
    }
    const QString target = d + n0;
    // b.GIF there is in the way of b.gif as much as b.gif would be.
    if (filetools::destinationTaken(d, n0)) {
        informAndStop(QStringLiteral("The path and filename that was specified already exists, unable to move file..."),
                      kMoveTitle);
        return;
    }
    try {
        // One step on one file system, else a whole copy and then the source goes.
        const filetools::PathFollowers followers(gCurrentImage);
        platform::FileMove(gCurrentImage, target);
        pathChanged(*this, followers, target);
    } catch (const platform::Error& e) {
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to move current file to:") + gCrLfCrLf + target + gCrLfCrLf + e.description() +
                           QStringLiteral("..."),
                       ui::kOKOnly + ui::kCritical, kMoveTitle);
        });
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

void MainViewFrm::mnuDeleteCurrentImage_Click()
{
    if (gCurrentImage.isEmpty()) {
        ignoreErrors([] {
            ui::MsgBox(QStringLiteral("A file has not been opened, nothing to delete..."), ui::kOKOnly + ui::kInformation,
                       kTitle);
        });
        return;
    }
    try {
        ShellDeleteFileExact(gCurrentImage, platform::True);
        ui::DoEvents();
        // Declined, or the shell kept it; a file that was not there was not deleted either: the
        // shell said so, and the picture stays as it is.
        if (gApiResult == platform::SHELL_DELETE_NOT_FOUND || platform::entryExists(gCurrentImage))
            return;
        editing::hourglass();
        picFrame->setVisible(false);
        MainImage->setPicture(ImageDefault->Picture());
        setCaption(kTitle);
        DisableImageCommands();
        Form_Resize();
        hsbPict->setValue(0);
        vsbPict->setValue(0);
        picFrame->setVisible(true);
        ui::DoEvents();
        RemoveRecentIfMissing(QString(gCurrentImage));
    } catch (const platform::Error& e) {
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to delete image file.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                       ui::kOKOnly + ui::kCritical, kTitle);
        });
        // A file that is still there is still the picture shown.
        if (platform::entryExists(gCurrentImage)) {
            ui::Screen::setMousePointer(ui::kDefault);
            ignoreErrors([this] { picFrame->setVisible(true); });
            return;
        }
    }
    gCurrentImage.clear();
    ui::Screen::setMousePointer(ui::kDefault);
}

void MainViewFrm::mnuSaveCopy_Click()
{
    if (editing::busy())
        return;
    launch::LeaveTopmost(*this);
    if (gCurrentImage.isEmpty()) {
        ignoreErrors([] {
            ui::MsgBox(QStringLiteral("An image has not been opened yet, nothing to copy..."), ui::kOKOnly + ui::kInformation,
                       kTitle);
        });
        launch::TakeTopmost(*this);
        return;
    }
    editing::hourglass();
    slideload::drivePrime();
    try {
        SaveCopyFrm::instance().Show(ui::kModal);
    } catch (const platform::Error&) {
        ignoreErrors([] {
            if (!gAppPath.isEmpty())
                platform::Drives::setCurrentDrive(gAppPath.at(0));
        });
    }
    launch::TakeTopmost(*this);
}
