// The Rotate Image dialog and the command that opens it.
#include "editing/frmRotateImg.h"

#include "app/MainModule.h"
#include "editing/BackColorFrm.h"
#include "editing/DialogParts.h"
#include "editing/EditFrame.h"
#include "editing/Rotate.h"
#include "imaging/Picture.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

#include <QStyle>

using platform::ignoreErrors;
using namespace editing;

namespace {
const QString kTitle = QStringLiteral("Corvala");
// Precise enough, since the finished angle is narrowed to a float before the turn.
constexpr double kPi = 3.14159265359;
} // namespace

frmRotateImg::frmRotateImg() : ui::Form(QStringLiteral("frmRotateImg"))
{
    setCaption(QStringLiteral("Rotate Image"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setHelpContextID(1190);

    Frame1 = new ui::Frame(this, QStringLiteral("Specify amount to rotate image:"));
    Frame1->Move(240, 240, 5655, 1215);
    Label1 = boldLabel(*this, Frame1, QStringLiteral("&Angle (Degrees):"));
    Label1->Move(120, 360, 1815, 255);
    txtAngle = new ui::TextBox(Frame1);
    txtAngle->setMaxLength(3);
    txtAngle->setToolTipText(QStringLiteral("Enter a number between 1 and 180."));
    txtAngle->Move(2040, 315, 615, 285);
    Label2 = new ui::Label(Frame1, QStringLiteral("(1 - 180)"));
    Label2->Move(2760, 360, 1095, 255);
    // Holds the address of each member pointer, so the loop can create a button and store it in
    // its member. This has to happen before the click handlers are attached further down. The
    // access key of "1&80" is the 8, because "&135" already uses the 1.
    const struct {
        ui::CommandButton** button;
        const char* caption;
        const char* tip;
    } presets[] = {{&Cmd45, "&45", "Rotate 45 degrees."},
                   {&Cmd90, "&90", "Rotate 90 degrees."},
                   {&Cmd135, "&135", "Rotate 135 degrees."},
                   {&Cmd180, "1&80", "Rotate 180 degrees."}};
    // The buttons start at 120, 1500, 2880 and 4260; the last one ends at 5355, inside the frame's
    // width of 5655.
    int left = 120;
    for (const auto& p : presets) {
        *p.button = new ui::CommandButton(Frame1, QString::fromLatin1(p.caption));
        (*p.button)->setToolTipText(QString::fromLatin1(p.tip));
        (*p.button)->Move(left, 720, 1095, 375);
        left += 1380;
    }

    Frame2 = new ui::Frame(this, QStringLiteral("Direction:"));
    Frame2->Move(240, 1560, 2535, 1095);
    OptionCW = new ui::OptionButton(Frame2, QStringLiteral("Cloc&kwise"));
    OptionCW->Move(240, 360, 2175, 255);
    OptionCCW = new ui::OptionButton(Frame2, QStringLiteral("C&ounter-clockwise"));
    OptionCCW->Move(240, 720, 2175, 255);

    Picture1 = new ui::PictureBox(this);
    Picture1->setBorderStyle(1);
    Picture1->setToolTipText(QStringLiteral("Current background color."));
    Picture1->setFocusPolicy(Qt::NoFocus);
    Picture1->Move(3000, 1680, 1095, 495);
    CmdBackground = new ui::CommandButton(this, QStringLiteral("&Background"));
    CmdBackground->setToolTipText(QStringLiteral("Click here to select a background color."));
    CmdBackground->Move(4200, 1680, 1455, 495);
    CheckPreserveSize = new ui::CheckBox(this, QStringLiteral("&Preserve original image size."));
    CheckPreserveSize->Move(3000, 2340, 2895, 255);

    Image1 = new ui::Image(this);
    Image1->setPicture(dialogIcon(QStyle::SP_BrowserReload));
    Image1->setToolTipText(QStringLiteral("Rotate Image"));
    Image1->Move(240, 2880, 480, 480);
    CmdHelp = new ui::CommandButton(this, QStringLiteral("Help"));
    CmdHelp->Move(1680, 2880, 1095, 495);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Don't rotate image."));
    CmdCancel->Move(3000, 2880, 1215, 495);
    CmdRotate = new ui::CommandButton(this, QStringLiteral("&Rotate"));
    CmdRotate->setDefault(true);
    CmdRotate->setFontBold(true);
    CmdRotate->setToolTipText(QStringLiteral("Rotate the current image the specified amount."));
    CmdRotate->Move(4440, 2880, 1455, 495);

    setTabOrder({txtAngle, Cmd45, Cmd90, Cmd135, Cmd180, OptionCW, OptionCCW, CmdBackground, CheckPreserveSize, CmdHelp,
                 CmdCancel, CmdRotate});
    setClientSize(*this, 6135, 3615);

    txtAngle->KeyPress = [this](int& k) { txtAngle_KeyPress(k); };
    Cmd45->Click = [this] { Cmd45_Click(); };
    Cmd90->Click = [this] { Cmd90_Click(); };
    Cmd135->Click = [this] { Cmd135_Click(); };
    Cmd180->Click = [this] { Cmd180_Click(); };
    OptionCW->Click = [this] { OptionCW_Click(); };
    OptionCCW->Click = [this] { OptionCCW_Click(); };
    CmdBackground->Click = [this] { CmdBackground_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdRotate->Click = [this] { CmdRotate_Click(); };
}

// Starts from the program-wide settings, which CmdRotate_Click updates, so the dialog opens with
// the last accepted angle. Each setting is guarded separately, and one that fails leaves the rest
// working.
void frmRotateImg::Form_Load()
{
    ignoreErrors([this] {
        txtAngle->setText(platform::CStr(gRotateAngle));
        selectAll(txtAngle);
    });
    ignoreErrors([this] {
        // 0 stands for clockwise and anything else for counter-clockwise, matching what
        // CmdRotate_Click stores.
        if (gRotateDirection == 0)
            OptionCW->setValue(true);
        else
            OptionCCW->setValue(true);
    });
    ignoreErrors([this] { CheckPreserveSize->setValue(gRotatePreserve ? 1 : 0); });
    // More than a sample: rotateBy takes the fill for the canvas from this box.
    ignoreErrors([this] { Picture1->setBackColor(ui::RGB(gBackColorR, gBackColorG, gBackColorB)); });
    // Comes last so that the angle field ends up with the focus, whatever setting the options did
    // to it.
    ignoreErrors([this] { txtAngle->SetFocus(); });
    normalPointer();
}

void frmRotateImg::Form_Unload(int& Cancel)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void frmRotateImg::txtAngle_KeyPress(int& KeyAscii) { digitsOnly(KeyAscii, false); }

// Selects the whole text, so the next digit typed replaces the old angle instead of being added to
// it.
void frmRotateImg::focusAngle()
{
    ignoreErrors([this] {
        selectAll(txtAngle);
        txtAngle->SetFocus();
    });
}

// Only fills in the field. The turn waits for the Rotate button, so the direction and the other
// choices can still be changed.
void frmRotateImg::preset(const QString& angle)
{
    txtAngle->setText(angle);
    focusAngle();
}

void frmRotateImg::Cmd45_Click() { preset(QStringLiteral("45")); }
void frmRotateImg::Cmd90_Click() { preset(QStringLiteral("90")); }
void frmRotateImg::Cmd135_Click() { preset(QStringLiteral("135")); }
void frmRotateImg::Cmd180_Click() { preset(QStringLiteral("180")); }
// Nothing is stored on a click; the direction is read from OptionCW when Rotate is pressed.
void frmRotateImg::OptionCW_Click() { ignoreErrors([this] { txtAngle->SetFocus(); }); }
void frmRotateImg::OptionCCW_Click() { ignoreErrors([this] { txtAngle->SetFocus(); }); }

void frmRotateImg::CmdBackground_Click()
{
    ignoreErrors([] {
        // Must be set before Show, because a modal Show does not return until the colour dialog
        // has closed.
        gBackColorCaller = 1;
        BackColorFrm::instance().Show(ui::kModal);
    });
    focusAngle();
}

void frmRotateImg::CmdHelp_Click() { showHelpTopic(1190); }

void frmRotateImg::CmdCancel_Click() { Unload(); }

// Checks the angle in three steps, each leaving the dialog open on failure: text present, a number
// that fits 16 bits, and a value from 1 to 180. Only then are the settings stored and the edit
// begun.
void frmRotateImg::CmdRotate_Click()
{
    if (txtAngle->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("You need to enter the angle of rotation first..."), ui::kInformation + ui::kOKOnly,
                   kTitle);
        ignoreErrors([this] { txtAngle->SetFocus(); });
        return;
    }
    const std::optional<qint16> angle = platform::toInt16(txtAngle->Text());
    if (!angle) {
        ui::MsgBox(QStringLiteral("The number that was entered is not valid.") + gCrLfCrLf +
                       QStringLiteral("Enter a number between 1 and 180 and then try again..."),
                   ui::kInformation + ui::kOKOnly, kTitle);
        // Text that gives no number is replaced by the largest allowed angle. A number merely out
        // of range, such as 200, is kept and selected for correction.
        txtAngle->setText(QStringLiteral("180"));
        focusAngle();
        return;
    }
    const int A = *angle;
    if (A < 1 || A > 180) {
        ui::MsgBox(QStringLiteral("You must enter a number between 1 and 180, unable to rotate image..."),
                   ui::kInformation + ui::kOKOnly, kTitle);
        focusAngle();
        return;
    }

    const bool clockwise = OptionCW->Value();
    // These settings must be stored before rotateBy runs, as it reads the angle and the keep-size
    // choice from them. They stay stored even if the turn is then cancelled or fails.
    gRotateAngle = qint16(A);
    gRotateDirection = clockwise ? 0 : 1;
    gRotatePreserve = platform::CBoolInt(CheckPreserveSize->Value() == 1);
    MainViewFrm& f = MainViewFrm::instance();
    PictureEdit edit(f, QStringLiteral("&Undo Rotate Arbitrary..."));
    // Hidden but not yet unloaded: rotateBy still reads the background colour from Picture1, so
    // Unload has to wait until it has returned.
    ignoreErrors([this] {
        ui::Screen::setMousePointer(ui::kHourglass);
        Hide();
    });
    // The rotation routine counts counter-clockwise as positive, so a clockwise turn gets the
    // minus sign: 90 degrees clockwise becomes about -1.5708 radians.
    if (edit.yield())
        rotateBy(f, edit, clockwise ? -(A * (kPi / 180)) : A * (kPi / 180));
    Unload();
}

// Uses the angle in two forms that must agree: whole degrees from gRotateAngle for the canvas
// size, and signed radians in turn for the rotation.
void frmRotateImg::rotateBy(MainViewFrm& f, PictureEdit& edit, double turn)
{
    const QImage source = persistentImage(f);
    try {
        // The degrees carry no sign because a turn either way has the same bounding box. A picture
        // of 640 x 480 pixels turned by 90 degrees needs 480 x 640 plus the margin, unless its
        // size is to be kept.
        const CanvasSize c = RotateCanvas(float(twipsX(source.width())), float(twipsY(source.height())), gRotateAngle,
                                          gRotatePreserve != 0, ui::Screen::TwipsPerPixelX(), ui::Screen::TwipsPerPixelY());
        QImage canvas = imaging::newPicture(pixelsX(c.width), pixelsY(c.height));
        // Thrown rather than reported here, so that a missing image ends in the same failure
        // message as other platform errors from this block.
        if (source.isNull() || canvas.isNull())
            throw platform::Error(platform::err::OutOfMemory);
        // Must precede the turn: the rotation leaves untouched those canvas pixels that no source
        // point reaches, and there, typically in the corners, this colour remains visible.
        canvas.fill(ui::toQColor(Picture1->BackColor()));
        // Leaves without a message, layout or commit, since after false the window may no longer
        // exist.
        if (!turnOnto(f, edit, source, std::move(canvas), float(turn)))
            return;
    } catch (const platform::Error& e) {
        reportEditFailure(kRotateFailed, e);
        return;
    }
    // Reached only after a completed turn, when MainImage already has the canvas's size.
    layOut(f);
    // The menu item is disabled only when the commit succeeded; a failure in doing so is ignored
    // and does not affect the committed picture.
    if (edit.commit(kWriteFailed))
        ignoreErrors([&] { f.mnuAnimatedGIF->setEnabled(false); });
}

void MainViewFrm::mnuArbitrary_Click()
{
    openEditDialog(*this, [] { frmRotateImg::instance().Show(ui::kModal); });
}
