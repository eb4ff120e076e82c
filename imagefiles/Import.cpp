// Import PCX and Import TGA: the chosen file through the image library into the main window,
// committed at once as the temporary picture.
#include "imagefiles/frmImportImage.h"

#include "app/MainModule.h"
#include "editing/EditFrame.h"
#include "editing/ImageLibrary.h"
#include "filetools/DialogParts.h"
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

// Both stages of an import end here on failure. The pointer is reset before the box opens so that
// the user doesn't answer it under an hourglass.
void importFailed(MainViewFrm& f, const QString& sentence, const platform::Error& e)
{
    ui::Screen::setMousePointer(ui::kDefault);
    // Errors from the box are dropped so that the clean-up below still runs.
    ignoreErrors([&] {
        ui::MsgBox(sentence + gCrLfCrLf + e.description() + QStringLiteral("..."), ui::kOKOnly + ui::kCritical, kTitle);
    });
    // The name is cleared before the clear command runs, so no picture is named as current even if
    // that command fails.
    gCurrentImage.clear();
    ignoreErrors([&] { f.mnuClear_Click(); });
}

// The dialog just picks a file and leaves its path in gImportFile; reading, showing and storing
// the picture happen here after it has closed.
void importCommand(MainViewFrm& f, const QString& caption, const QString& pattern, int helpContext)
{
    // A false answer stops the import before the open picture is touched.
    if (!UnsavedImageCheck())
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // A path left from an earlier import would otherwise pass for a new choice after Cancel.
    gImportFile.clear();
    ignoreErrors([&] {
        frmImportImage& d = frmImportImage::instance();
        // Loading comes before the settings and Show after them, so the file list is already
        // filtered when Form_Activate selects its first row.
        d.Load();
        d.setHelpContextID(helpContext);
        d.File1->setPattern(pattern);
        d.setCaption(caption);
        d.Show(ui::kModal);
    });
    // An empty path covers both Cancel and a dialog that failed to open; the picture in the window
    // is unchanged.
    if (gImportFile.isEmpty()) {
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    try {
        // The frame is hidden while the old picture is dropped and the new one is read and laid
        // out, so no half-finished state is visible.
        f.picFrame->setVisible(false);
        f.MainImage->setPicture(QImage());
        ui::DoEvents();
        // A file the library cannot read is reported here, before anything is committed.
        ImportImageFile(*f.MainImage, gImportFile, 1);
        ui::DoEvents();
        // The layout is redone for the new picture's size and the scroll bars go back to 0 before
        // the frame reappears, so the picture shows from its top left corner.
        f.Form_Resize();
        f.hsbPict->setValue(0);
        f.vsbPict->setValue(0);
        f.picFrame->setVisible(true);
        ui::DoEvents();
        // The temporary name is given after the file has been read, so a failed read never gets
        // that far.
        editing::nameTemporaryPicture(f);
    } catch (const platform::Error& e) {
        importFailed(f, QStringLiteral("Unable to import selected file."), e);
        return;
    }
    // The second stage has its own try so that a full disk, say, is reported as a failed temporary
    // file and not as an unreadable import.
    try {
        editing::writeTemporaryPicture(f);
    } catch (const platform::Error& e) {
        importFailed(f, QStringLiteral("Unable to write imported image to a temporary file."), e);
        return;
    }
    ignoreErrors([] { EnableImageCommands(); });
    ui::Screen::setMousePointer(ui::kDefault);
}

} // namespace

void MainViewFrm::mnuImportPCX_Click()
{
    importCommand(*this, QStringLiteral("Import PCX Image File"), QStringLiteral("*.pcx"), 1140);
}

void MainViewFrm::mnuImportTGA_Click()
{
    importCommand(*this, QStringLiteral("Import TGA Image File"), QStringLiteral("*.tga"), 1130);
}

// ---- The dialog ------------------------------------------------------------------------------

frmImportImage::frmImportImage()
    : ui::Form(QStringLiteral("frmImportImage")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("frmImportImage")))
{
    setCaption(QStringLiteral("Import Image File"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    lblBack = filetools::addSunkenPanel(this, 120, 60, 4095, 5400, QStringLiteral("lblBack"));
    filetools::layoutFilePane(this, QStringLiteral("Select file to import:"));
    Drive1->setToolTipText(QStringLiteral("Click to select drive."));
    CmdFF->setToolTipText(QStringLiteral("Change directory to your Favorite Folder."));

    CmdImport = new ui::CommandButton(this, QStringLiteral("&Import"));
    CmdImport->setToolTipText(QStringLiteral("Click here to import the selected file."));
    CmdImport->setDefault(true);
    CmdImport->Move(4440, 405, 1335, 495);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setToolTipText(QStringLiteral("Don't import file."));
    CmdCancel->setCancel(true);
    CmdCancel->Move(4440, 1005, 1335, 495);
    Image1 = filetools::addPicture(this, QStyle::SP_DialogOpenButton, 4860, 4800, QStringLiteral("Select file to import."));

    CmdImport->Click = [this] { CmdImport_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    File1->PathChange = [this] { File1_PathChange(); };
    File1->DblClick = [this] { File1_DblClick(); };

    setWidth(6000);
    setHeight(6060);
}

// This keeps a file selected whenever the folder has one, so Enter can import at once. An empty
// folder is left without a selection, which CmdImport_Click reports.
void frmImportImage::selectFirst()
{
    ignoreErrors([this] {
        if (File1->ListCount() > 0)
            File1->setListIndex(0);
    });
}

void frmImportImage::Form_Load() { ui::Screen::setMousePointer(ui::kDefault); }
// The first row is selected on activation and not in Form_Load, because importCommand sets the
// pattern after loading.
void frmImportImage::Form_Activate() { selectFirst(); }
void frmImportImage::File1_PathChange() { selectFirst(); }
void frmImportImage::File1_DblClick() { CmdImport_Click(); }

void frmImportImage::Form_Unload(int& /*Cancel*/)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void frmImportImage::CmdImport_Click()
{
    ignoreErrors([this] {
        if (File1->ListCount() == 0) {
            // mid(1) drops the asterisk: "*.pcx" gives ".PCX" in the message.
            ui::MsgBox(QStringLiteral("There are no ") + platform::UCase(File1->Pattern().mid(1)) +
                           QStringLiteral(" image files in the selected directory..."),
                       ui::kOKOnly + ui::kInformation, kTitle);
            return;
        }
        if (File1->ListIndex() < 0) {
            ui::MsgBox(QStringLiteral("Select a file to import and then try again..."), ui::kOKOnly + ui::kInformation, kTitle);
            return;
        }
        QString folder = Dir1->Path();
        if (!folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('\\');
        // Setting gImportFile is what tells importCommand that a file was chosen, so the checks
        // above return before reaching it.
        gImportFile = folder + File1->List(File1->ListIndex());
        // The drive and folder are made current with their errors ignored separately, so that
        // neither failure keeps the dialog from closing.
        ignoreErrors([this] { platform::Drives::setCurrentDrive(Dir1->Path().at(0)); });
        ignoreErrors([this] { platform::Drives::setCurrentDir(Dir1->Path()); });
        Unload();
    });
}

// Nothing is stored, so gImportFile stays empty and importCommand stops.
void frmImportImage::CmdCancel_Click() { Unload(); }
