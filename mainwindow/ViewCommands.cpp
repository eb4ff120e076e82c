// Options menu: Full Screen View, View Animated GIF, Image Information and Topmost Window.
#include "app/MainModule.h"
#include "mainwindow/ImageInfo.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"


using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");

// The mouse pointer doubles as the busy flag: any shape but the default means a command is still
// running.
bool busy() { return ui::Screen::MousePointer() != ui::kDefault; }

// Nothing is put between folder and file name, so gAppPath has to end with a separator.
QString helpFile() { return gAppPath + QStringLiteral("CORVMAIN.HLP"); }

// A notice inside the topmost bracket.
void bracketedNotice(MainViewFrm& f, const QString& text, int buttons = ui::kInformation, int context = 0)
{
    // Each step has its own ignoreErrors, so a message box that fails still lets TakeTopmost run
    // and close the bracket.
    ignoreErrors([&] { launch::LeaveTopmost(f); });
    ignoreErrors([&] {
        if (context)
            ui::MsgBox(text, buttons, kTitle, helpFile(), context);
        else
            ui::MsgBox(text, buttons, kTitle);
    });
    ignoreErrors([&] { launch::TakeTopmost(f); });
}

// Sets the pointer before letting events run, so a menu click handled inside DoEvents already
// finds busy() true and returns.
void hourglass()
{
    ignoreErrors([] {
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
    });
}

// The current picture in the full-screen view: the selection outline is erased first, and the
// window leaves its topmost place while the view is up.
void viewCurrentPicture(MainViewFrm& f)
{
    ignoreErrors([&f] {
        if (f.mSelectionDrawn) {
            // The outline is drawn by inversion, so drawing the same rectangle a second time
            // removes it. Clearing the flag afterwards keeps a later call from drawing it again.
            f.DrawLine(f.mSelStartX, f.mSelStartY, f.mSelEndX, f.mSelEndY);
            f.mSelectionDrawn = false;
        }
    });
    // These globals tell the full-screen view what to show, so they must be set before Show.
    gFullViewImage = gCurrentImage;
    gFullViewIsShow = platform::False;
    ignoreErrors([&f] { launch::LeaveTopmost(f); });
    // The main window's own view, whatever window's event brought it here: a chooser that
    // opened the picture (the thumbnail browser stands alone) is closing.
    ignoreErrors([&f] { FullViewFrm::instance().Show(ui::kModal, &f); });
    // Show is modal and returns once the view has closed, so the topmost place is taken back only
    // then.
    ignoreErrors([&f] { launch::TakeTopmost(f); });
}

} // namespace

void MainViewFrm::mnuFullScreen_Click()
{
    if (busy())
        return;
    if (gCurrentImage.isEmpty()) {
        bracketedNotice(*this, QStringLiteral("An image has not been opened yet, unable to view full screen..."));
        return;
    }
    hourglass();
    viewCurrentPicture(*this);
}

void MainViewFrm::mnuAnimatedGIF_Click()
{
    if (busy())
        return;
    if (gCurrentImage.isEmpty()) {
        bracketedNotice(*this, QStringLiteral("An image has not been opened yet, unable to view animated gif..."));
        return;
    }
    // Only the name's last four characters count here, in either case; the file's content is
    // checked further down.
    if (platform::UCase(platform::Right(gCurrentImage, 4)) != QLatin1String(".GIF")) {
        bracketedNotice(*this, QStringLiteral("The current image is not a .GIF file, unable to animate..."));
        return;
    }
    hourglass();
    try {
        const QString header = ReadGifHeader(gCurrentImage);
        // The signature must match too: a file that starts with GIF87a is refused although its
        // name ends in .GIF.
        if (platform::UCase(header) != QLatin1String("GIF89A")) {
            // The command ends here, so the hourglass must go first; left in place, it would make
            // busy() turn away the commands that follow.
            ui::Screen::setMousePointer(ui::kDefault);
            bracketedNotice(*this, QStringLiteral("The current file is not in the GIF89a format, unable to animate..."),
                            ui::kInformation + ui::kOKOnly + ui::kMsgBoxHelpButton, 1330);
            return;
        }
    } catch (const platform::Error& e) {
        // An unreadable header does not end the command: after this message, control goes on to
        // the view below.
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to determine format of this GIF file, will attempt to animate anyway.") + gCrLfCrLf +
                           e.description() + QStringLiteral("..."),
                       ui::kInformation, kTitle);
        });
    }
    // The flag is raised just for this call and lowered once the view has closed, because
    // mnuFullScreen_Click uses the same function without setting it.
    gFullViewIsGif = platform::True;
    viewCurrentPicture(*this);
    gFullViewIsGif = platform::False;
}

void MainViewFrm::mnuImageSize_Click()
{
    if (busy())
        return;
    ignoreErrors([this] { launch::LeaveTopmost(*this); });
    if (gCurrentImage.isEmpty()) {
        ignoreErrors([] {
            ui::MsgBox(QStringLiteral("An image has not been opened yet, unable to view image information..."), ui::kInformation,
                       kTitle);
        });
        ignoreErrors([this] { launch::TakeTopmost(*this); });
        return;
    }
    hourglass();
    // Both stay 0 if the conversion fails or the twips per pixel are not positive. Otherwise a
    // picture 9,600 twips wide at 15 per pixel gives 640.
    qint32 width = 0, height = 0;
    ignoreErrors([&] {
        const qint32 px = platform::CLng(ui::Screen::TwipsPerPixelX());
        const qint32 py = platform::CLng(ui::Screen::TwipsPerPixelY());
        if (px > 0 && py > 0) {
            width = platform::CLng(MainImage->Width()) / px;
            height = platform::CLng(MainImage->Height()) / py;
        }
    });
    const QString text = ImageInformationText(gCurrentImage, width, height);
    ignoreErrors([&] {
        ui::MsgBox(text, ui::kInformation + ui::kOKOnly + ui::kMsgBoxHelpButton,
                   kTitle + QStringLiteral(" - [Image Information]"), helpFile(), 280);
    });
    ignoreErrors([this] { launch::TakeTopmost(*this); });
    // Undoes hourglass() as the last step, so busy() holds off other commands until the box is
    // closed and the topmost place is restored.
    ui::Screen::setMousePointer(ui::kDefault);
}

// No busy guard: the window's standing among other windows can change at any time.
void MainViewFrm::mnuTopmost_Click()
{
    // The menu's check mark is the state being toggled; the global and the window itself then
    // follow the new value.
    const bool on = !mnuTopmost->Checked();
    mnuTopmost->setChecked(on);
    gTopMostWindow = platform::CBoolInt(on);
    launch::SetMainTopmost(*this, on);
}
