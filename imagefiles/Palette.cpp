// The hidden Color Palette and Get Desktop Pattern commands of the File > Import menu.
#include "imagefiles/OpenPaletteFrm.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "editing/EditFrame.h"
#include "editor/SlideFileDialogs.h"
#include "filetools/DialogParts.h"
#include "filetools/FileChecks.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

#include <QFrame>

using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");

void inform(const QString& text) { ui::MsgBox(text, ui::kOKOnly + ui::kInformation, kTitle); }

void patternFailed(MainViewFrm& f, const QString& sentence, const platform::Error& e)
{
    // The pointer goes back to normal before the box waits for an answer. Clearing gCurrentImage
    // and calling mnuClear_Click follow even if the box itself fails, and the name is already
    // empty when that command runs.
    ui::Screen::setMousePointer(ui::kDefault);
    ignoreErrors([&] {
        ui::MsgBox(sentence + gCrLfCrLf + e.description() + QStringLiteral("..."), ui::kOKOnly + ui::kCritical, kTitle);
    });
    gCurrentImage.clear();
    ignoreErrors([&] { f.mnuClear_Click(); });
}

} // namespace

void MainViewFrm::mnuImportPalette_Click()
{
    if (editing::busy())
        return;
    if (!UnsavedImageCheck())
        return;
    // Nothing here takes the hourglass off again; the dialog's Form_Activate does that once it
    // comes up.
    editing::hourglass();
    launch::LeaveTopmost(*this);
    slideload::drivePrime();
    // The dialog is modal, so TakeTopmost runs after it has closed. Errors are swallowed so that
    // the topmost bracket is still closed when the dialog fails to show.
    ignoreErrors([] { OpenPaletteFrm::instance().Show(ui::kModal); });
    launch::TakeTopmost(*this);
}

void MainViewFrm::mnuGetDesktopPattern_Click()
{
    if (!UnsavedImageCheck())
        return;
    // Tested before the frame is hidden, so this way out has nothing to restore.
    if (GetDesktopPattern().isEmpty()) {
        ignoreErrors([] { inform(QStringLiteral("Nothing to display, desktop pattern is currently not in use...")); });
        return;
    }
    // Two try blocks, so that the message can tell a failure to read from a failure to write. Both
    // end in patternFailed, which drops the current picture.
    try {
        picFrame->setVisible(false);
        inform(QStringLiteral("Sorry, this command has not been finished yet -- check ") + ProductWebAddress() +
               QStringLiteral(" for a newer version of this software..."));
        ui::DoEvents();
        Form_Resize();
        hsbPict->setValue(0);
        vsbPict->setValue(0);
        picFrame->setVisible(true);
        ui::DoEvents();
        // Naming comes before the write in the second block; keep that order.
        editing::nameTemporaryPicture(*this);
    } catch (const platform::Error& e) {
        patternFailed(*this, QStringLiteral("Unable to read current desktop pattern."), e);
        return;
    }
    try {
        editing::writeTemporaryPicture(*this);
    } catch (const platform::Error& e) {
        patternFailed(*this, QStringLiteral("Unable to write pattern image to a temporary file."), e);
        return;
    }
    // Reached when both blocks went through, so the image commands are not enabled here after a
    // failure.
    ignoreErrors([] { EnableImageCommands(); });
    ui::Screen::setMousePointer(ui::kDefault);
}

// ---- Import Color Palette ---------------------------------------------------------------------

OpenPaletteFrm::OpenPaletteFrm()
    : ui::Form(QStringLiteral("OpenPaletteFrm")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("OpenPaletteFrm")))
{
    setCaption(QStringLiteral("Import Color Palette"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Label1 = filetools::addSunkenPanel(this, 120, 60, 4095, 5400);
    filetools::layoutFilePane(this, QStringLiteral("Select File:"));
    Drive1->setToolTipText(QStringLiteral("Click to select drive."));
    CmdFF->setToolTipText(QStringLiteral("Change directory to your Favorite Folder."));

    CmdOpen = new ui::CommandButton(this, QStringLiteral("&Import"));
    CmdOpen->setToolTipText(QStringLiteral("Click here to import the selected palette."));
    CmdOpen->setDefault(true);
    // Left edge 4440 plus width 1335 ends at 5775, inside the form width of 6000 set below. Cancel
    // shares that column: 405 + 495 leaves a gap of 105 before its top at 1005.
    CmdOpen->Move(4440, 405, 1335, 495);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setToolTipText(QStringLiteral("Don't import palette."));
    CmdCancel->setCancel(true);
    CmdCancel->Move(4440, 1005, 1335, 495);
    Image1 = filetools::addPicture(this, QStyle::SP_DialogOpenButton, 4860, 4800, QStringLiteral("Select a palette to import."));

    // The controls call back into this form through lambdas that hold this. File1_KeyUp takes the
    // key code by reference, so its lambda has to as well.
    CmdOpen->Click = [this] { CmdOpen_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    File1->DblClick = [this] { File1_DblClick(); };
    File1->KeyUp = [this](int& k, int s) { File1_KeyUp(k, s); };

    setWidth(6000);
    setHeight(6060);
}

// A failed preselection is ignored, and the dialog opens without it.
void OpenPaletteFrm::Form_Load() { ignoreErrors([this] { CurrentImagePreselection(); }); }

// Ends the hourglass that mnuImportPalette_Click switched on.
void OpenPaletteFrm::Form_Activate() { ui::Screen::setMousePointer(ui::kDefault); }

// Makes the drive and folder browsed to the current ones, whether the dialog ends by Import or by
// Cancel, as both call Unload. Drive() may carry more than the letter, so its first character is
// taken. Cancel is not touched, so closing is not refused here.
void OpenPaletteFrm::Form_Unload(int& /*Cancel*/)
{
    ignoreErrors([this] { platform::Drives::setCurrentDrive(Drive1->Drive().at(0)); });
    ignoreErrors([this] { platform::Drives::setCurrentDir(Dir1->Path()); });
}

// Goes through the button's handler, so a double click passes the same checks.
void OpenPaletteFrm::File1_DblClick() { CmdOpen_Click(); }

void OpenPaletteFrm::CmdOpen_Click()
{
    // An empty list is tested first: it has no selection either, and would otherwise get the
    // advice to select a file.
    if (File1->ListCount() == 0) {
        inform(QStringLiteral("There are no files in the selected directory to get a color palette from..."));
        return;
    }
    if (File1->ListIndex() < 0) {
        inform(QStringLiteral("Select the file to get color palette from..."));
        return;
    }
    MainViewFrm& f = MainViewFrm::instance();
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    ignoreErrors([&] { f.picFrame->setVisible(false); });
    ignoreErrors([this] { Hide(); });
    ui::DoEvents();
    ignoreErrors([] { inform(QStringLiteral("Feature has not been finished...")); });
    ui::Screen::setMousePointer(ui::kDefault);
    ignoreErrors([&] { f.picFrame->setVisible(true); });
    // Hide above just takes the dialog off the screen; Unload closes it and leads to Form_Unload.
    // It comes last because the code before it still runs on this form.
    Unload();
}

void OpenPaletteFrm::CmdCancel_Click() { Unload(); }

void OpenPaletteFrm::File1_KeyUp(int& KeyCode, int /*Shift*/)
{
    if (KeyCode != ui::kKeyDelete)
        return;
    try {
        // Delete can be pressed in an empty list or with nothing selected; without this test
        // FileName() would be joined to the folder with no file behind it.
        if (File1->ListCount() == 0 || File1->ListIndex() < 0) {
            inform(QStringLiteral("Unable to delete file by pressing the delete key, nothing is selected in the file list..."));
            return;
        }
        QString path = File1->Path();
        // A root such as "C:\" already ends in a backslash, while "C:\Pal" does not. Adding one
        // where needed gives "C:\x.pal" and "C:\Pal\x.pal".
        if (!path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('\\');
        path += File1->FileName();
        // The file behind the open picture is refused before the delete call is reached.
        if (filetools::isCurrentPicture(path)) {
            inform(QStringLiteral("Unable to delete this file, image is currently open..."));
            ui::Screen::setMousePointer(ui::kDefault);
            return;
        }
        ShellDeleteFileExact(path, platform::True);
        // The recent list is checked after the delete, so that it sees the result on disk. This
        // and the next two steps are guarded separately: a failure in them must not be reported as
        // a failed deletion.
        ignoreErrors([&] { RemoveRecentIfMissing(path); });
        ignoreErrors([this] { File1->Refresh(); });
        ignoreErrors([this] {
            // The first file is selected after the refresh, so pressing Delete again acts on that
            // one. An empty list has no index 0 to select.
            if (File1->ListCount() > 0)
                File1->setListIndex(0);
        });
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to delete the selected file.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                   ui::kOKOnly + ui::kExclamation, kTitle);
    }
}
