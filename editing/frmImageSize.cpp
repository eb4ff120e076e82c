// The Resize Image dialog and the command that opens it.
#include "editing/frmImageSize.h"

#include "app/MainModule.h"
#include "editing/DialogParts.h"
#include "editing/EditFrame.h"
#include "editing/Resize.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

#include <QStyle>

using platform::ignoreErrors;
using namespace editing;

namespace {
const QString kTitle = QStringLiteral("Corvala");
} // namespace

// Every position is in twips. The event handlers are attached at the very end, when all the
// controls they touch exist, so nothing set up here can run one of them early.
frmImageSize::frmImageSize() : ui::Form(QStringLiteral("frmImageSize"))
{
    setCaption(QStringLiteral("Resize Image"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setHelpContextID(1240);

    // Created first because Qt stacks later children above earlier ones; it covers the whole
    // client area of 6015 x 3255 and must stay beneath the other controls.
    lblBack = new ui::Label(this);
    lblBack->setBackColor(0xC0C0C0);
    lblBack->setBackStyle(1);
    lblBack->Move(0, 0, 6015, 3255);

    Frame1 = new ui::Frame(this, QStringLiteral("Current Size:"));
    Frame1->Move(240, 240, 2415, 1935);
    lblWidthMsg = boldLabel(*this, Frame1, QStringLiteral("Width:"));
    lblWidthMsg->Move(0, 525, 975, 255);
    // The three "Error..." captions are what the user sees when Form_Load cannot read a value: its
    // failures are swallowed, and the caption then stays as it is here.
    lblCurrentWidth = new ui::Label(Frame1, QStringLiteral("Error..."));
    lblCurrentWidth->Move(1080, 525, 1215, 255);
    lblHeightMsg = boldLabel(*this, Frame1, QStringLiteral("Height:"));
    lblHeightMsg->Move(0, 840, 975, 255);
    lblCurrentHeight = new ui::Label(Frame1, QStringLiteral("Error..."));
    lblCurrentHeight->Move(1080, 840, 1215, 255);
    lblFileSizeMsg = boldLabel(*this, Frame1, QStringLiteral("File Size:"));
    lblFileSizeMsg->Move(0, 1320, 975, 255);
    lblFileSize = new ui::Label(Frame1, QStringLiteral("Error..."));
    lblFileSize->Move(1080, 1320, 1215, 255);
    lblBytes = new ui::Label(Frame1, QStringLiteral("(Bytes)"));
    lblBytes->setAlignment(ui::kRightJustify);
    lblBytes->Move(0, 1560, 975, 255);

    Frame2 = new ui::Frame(this, QStringLiteral("New Image Size:"));
    Frame2->Move(2880, 240, 2895, 1935);
    Label2 = boldLabel(*this, Frame2, QStringLiteral("&Width:"));
    Label2->Move(-120, 525, 1095, 255);
    txtWidth = new ui::TextBox(Frame2);
    // Five characters are needed for the upper limit of 10000. They also let in numbers such as
    // 40000, which a qint16 cannot hold, so CmdSize_Click still has to test the conversion.
    txtWidth->setMaxLength(5);
    txtWidth->setToolTipText(QStringLiteral("Enter width in pixels."));
    txtWidth->Move(1110, 480, 975, 285);
    Label1 = new ui::Label(Frame2, QStringLiteral("pixels"));
    Label1->setToolTipText(QStringLiteral("Size needs to be entered in pixels."));
    Label1->Move(2220, 525, 1215, 255);
    Label3 = boldLabel(*this, Frame2, QStringLiteral("&Height:"));
    Label3->Move(-120, 885, 1095, 255);
    txtHeight = new ui::TextBox(Frame2);
    txtHeight->setMaxLength(5);
    txtHeight->setToolTipText(QStringLiteral("Enter height in pixels."));
    txtHeight->Move(1110, 840, 975, 285);
    Label4 = new ui::Label(Frame2, QStringLiteral("pixels"));
    Label4->setToolTipText(QStringLiteral("Size needs to be entered in pixels."));
    Label4->Move(2220, 885, 1215, 255);
    CheckAspect = new ui::CheckBox(Frame2, QStringLiteral("&Preserve aspect ratio."));
    CheckAspect->Move(360, 1440, 2415, 255);

    Image1 = new ui::Image(this);
    Image1->setPicture(dialogIcon(QStyle::SP_FileDialogDetailedView));
    Image1->Move(360, 2400, 480, 480);
    CmdHelp = new ui::CommandButton(this, QStringLiteral("Help"));
    CmdHelp->Move(1800, 2520, 1095, 495);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Don't change image size."));
    CmdCancel->Move(3000, 2520, 1335, 495);
    CmdSize = new ui::CommandButton(this, QStringLiteral("&Resize"));
    CmdSize->setDefault(true);
    CmdSize->setFontBold(true);
    CmdSize->setToolTipText(QStringLiteral("Change current image size."));
    CmdSize->Move(4440, 2520, 1335, 495);

    setTabOrder({txtWidth, txtHeight, CheckAspect, CmdHelp, CmdCancel, CmdSize});
    setClientSize(*this, 6015, 3255);

    CmdSize->Click = [this] { CmdSize_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };
    CheckAspect->Click = [this] { CheckAspect_Click(); };
    CheckAspect->KeyUp = [this](int& k, int s) { CheckAspect_KeyUp(k, s); };
    txtWidth->Change = [this] { txtWidth_Change(); };
    txtWidth->GotFocus = [this] { txtWidth_GotFocus(); };
    txtWidth->KeyPress = [this](int& k) { txtWidth_KeyPress(k); };
    txtHeight->Change = [this] { txtHeight_Change(); };
    txtHeight->GotFocus = [this] { txtHeight_GotFocus(); };
    txtHeight->KeyPress = [this](int& k) { txtHeight_KeyPress(k); };
}

namespace {

// The picture's size in pixels, as the dialog shows it: whole twips divided by whole twips
// per pixel.
qint32 currentPixels(double twips, double perPixel)
{
    // The divisor is rounded first and checked, so a scale of zero gives 0 instead of a division
    // by zero. The division drops the remainder: at 15 twips per pixel, 4800 and 4810 twips both
    // give 320.
    const qint32 p = platform::CLng(perPixel);
    return p > 0 ? platform::CLng(twips) / p : 0;
}

} // namespace

// Each group of values has its own ignoreErrors, so a file size that cannot be read, for instance,
// does not keep the ratio or the check box from being set.
void frmImageSize::Form_Load()
{
    MainViewFrm& f = MainViewFrm::instance();
    mSizeFieldFocus = 0;
    ignoreErrors([&] {
        const qint32 w = currentPixels(f.MainImage->Width(), ui::Screen::TwipsPerPixelX());
        const qint32 h = currentPixels(f.MainImage->Height(), ui::Screen::TwipsPerPixelY());
        lblCurrentWidth->setCaption(platform::CStr(w) + QStringLiteral(" (pixels)"));
        lblCurrentHeight->setCaption(platform::CStr(h) + QStringLiteral(" (pixels)"));
        // The height is written after the width, so it ends up as the picture's real height even
        // if a change of the width had worked one out.
        txtWidth->setText(platform::CStr(w));
        selectAll(txtWidth);
        txtHeight->setText(platform::CStr(h));
        selectAll(txtHeight);
    });
    ignoreErrors([&] {
        lblFileSize->setCaption(platform::Format(double(platform::FileLen(gCurrentImage)), QStringLiteral("###,###")));
    });
    // Must come before the check box is ticked: any recalculation the tick sets off would
    // otherwise use an old ratio. A picture of 640 x 480 gives about 1.333.
    ignoreErrors([&] { mAspectRatio = f.MainImage->Width() / f.MainImage->Height(); });
    ignoreErrors([&] {
        // Restores the choice stored by the last accepted resize. It only ticks the box; with
        // nothing stored the box keeps its present state.
        if (gImageSizeAspect)
            CheckAspect->setValue(1);
    });
    normalPointer();
}

void frmImageSize::Form_Unload(int& Cancel)
{
    // The hourglass is left on when the dialog closes, by whichever button, and DoEvents gives it
    // the chance to appear.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

// Works on the key code by reference, one typed key at a time. It does not judge the number as a
// whole, so the range checks in CmdSize_Click are still needed.
void frmImageSize::txtWidth_KeyPress(int& KeyAscii) { digitsOnly(KeyAscii, true); }
void frmImageSize::txtHeight_KeyPress(int& KeyAscii) { digitsOnly(KeyAscii, true); }
// Records which field leads. The change handlers compare against it, so only the field being
// edited recalculates the other one.
void frmImageSize::txtWidth_GotFocus() { mSizeFieldFocus = 0; }
void frmImageSize::txtHeight_GotFocus() { mSizeFieldFocus = 1; }

// Writing the height can raise txtHeight_Change, which does nothing while the width leads. Without
// that test the rounding would come back: at a ratio of 3, a width of 100 gives a height of 33,
// and the echo would turn the 100 into 99. An emptied field is skipped, so clearing it to type
// anew leaves the other number alone.
void frmImageSize::txtWidth_Change()
{
    ignoreErrors([this] {
        if (mSizeFieldFocus == 0 && CheckAspect->Value() == 1 && !txtWidth->Text().isEmpty())
            txtHeight->setText(platform::CStr(platform::CLng(platform::Val(txtWidth->Text()) / mAspectRatio)));
    });
}

// The mirror of txtWidth_Change, active only while the height leads, and multiplying by the ratio:
// at 1.5, a height of 200 gives a width of 300.
void frmImageSize::txtHeight_Change()
{
    ignoreErrors([this] {
        if (mSizeFieldFocus == 1 && CheckAspect->Value() == 1 && !txtHeight->Text().isEmpty())
            txtWidth->setText(platform::CStr(platform::CLng(platform::Val(txtHeight->Text()) * mAspectRatio)));
    });
}

void frmImageSize::CheckAspect_Click()
{
    ignoreErrors([this] {
        // The width is made the leading field before the recalculation, since txtWidth_Change
        // ignores calls while the height leads.
        mSizeFieldFocus = 0;
        txtWidth->SetFocus();
        // Called directly because ticking the box changes no text, and the height should fit the
        // ratio at once. With the box unticked the call changes nothing.
        txtWidth_Change();
    });
}

void frmImageSize::CheckAspect_KeyUp(int& KeyCode, int Shift) { CheckAspect_Click(); }

bool frmImageSize::refuse(const QString& text, ui::TextBox* focus, bool selectBoth)
{
    ui::MsgBox(text, ui::kInformation + ui::kOKOnly, kTitle);
    // Callers pass true when the numbers themselves are refused, so that both stand ready to be
    // overtyped; for an empty field the other entry is left unselected.
    if (selectBoth) {
        selectAll(txtWidth);
        selectAll(txtHeight);
    }
    ignoreErrors([&] { focus->SetFocus(); });
    return true;
}

// Every refusal returns with the dialog still open and before anything is stored or the picture
// touched. The checks run from empty, to not a number, to out of range, to unchanged, and only the
// first that applies is reported.
void frmImageSize::CmdSize_Click()
{
    const QString again = gCrLfCrLf + QStringLiteral("Enter another number and then try again...");
    if (txtWidth->Text().isEmpty()) {
        refuse(QStringLiteral("You need to enter the new width first, unable to resize image..."), txtWidth, false);
        return;
    }
    if (txtHeight->Text().isEmpty()) {
        refuse(QStringLiteral("You need to enter the new height first, unable to resize image..."), txtHeight, false);
        return;
    }
    const std::optional<qint16> w = platform::toInt16(txtWidth->Text());
    const std::optional<qint16> h = platform::toInt16(txtHeight->Text());
    if (!w || !h) {
        refuse(QStringLiteral("The width and/or height that was entered is not valid.") + gCrLfCrLf +
                   QStringLiteral("Enter another size and then try again..."),
               txtWidth, true);
        return;
    }
    // Both upper limits are tested before the lower ones, width first: 20000 x 5 is reported as a
    // width that is too large. The limits 16 and 10000 themselves are accepted.
    if (*w > 10000) {
        refuse(QStringLiteral("The width that was entered is too large.") + again, txtWidth, true);
        return;
    }
    if (*h > 10000) {
        refuse(QStringLiteral("The height that was entered is too large.") + again, txtHeight, true);
        return;
    }
    if (*w < 16) {
        refuse(QStringLiteral("The width that was entered is too small.") + again, txtWidth, true);
        return;
    }
    if (*h < 16) {
        refuse(QStringLiteral("The height that was entered is too small.") + again, txtHeight, true);
        return;
    }
    MainViewFrm& f = MainViewFrm::instance();
    // No accepted size can equal -1, so if the present size cannot be read, the comparison below
    // fails and the resize goes ahead.
    qint32 curW = -1, curH = -1;
    ignoreErrors([&] {
        curW = currentPixels(f.MainImage->Width(), ui::Screen::TwipsPerPixelX());
        curH = currentPixels(f.MainImage->Height(), ui::Screen::TwipsPerPixelY());
    });
    // Both numbers must match for a refusal; a change in one direction alone is a real resize.
    if (*w == curW && *h == curH) {
        refuse(QStringLiteral("The new size is the same as the current size.") + gCrLfCrLf +
                   QStringLiteral("Unable to resize image..."),
               txtWidth, true);
        return;
    }
    // Stored only once all the checks have passed, so Cancel or a refused size leaves the
    // remembered choice as it was.
    gImageSizeAspect = platform::CBoolInt(CheckAspect->Value() == 1);
    // The edit is a local object and so outlives the Unload call below; it is destroyed when this
    // method returns.
    PictureEdit edit(f, QStringLiteral("&Undo Resize Arbitrary..."));
    // The dialog is only hidden here and unloaded at the end. From now on the copies in w and h
    // are used, not the text fields.
    ignoreErrors([this] {
        ui::Screen::setMousePointer(ui::kHourglass);
        Hide();
    });
    // When yield returns false, the resize is skipped and the dialog just closes.
    if (edit.yield()) {
        ignoreErrors([&] {
            // Back from pixels to twips: 800 pixels at 15 twips each are 12000. The result needs
            // 32 bits, as 10000 pixels would already be 150000 twips.
            ResizeImage(platform::CLng(*w * ui::Screen::TwipsPerPixelX()), platform::CLng(*h * ui::Screen::TwipsPerPixelY()),
                        edit);
        });
        ui::DoEvents();
    }
    Unload();
}

void frmImageSize::CmdCancel_Click() { Unload(); }

void frmImageSize::CmdHelp_Click() { showHelpTopic(1240); }

void MainViewFrm::mnuEditImageSize_Click()
{
    // The form is fetched inside the lambda, so it is not asked for unless openEditDialog runs it.
    openEditDialog(*this, [] { frmImageSize::instance().Show(ui::kModal); });
}
