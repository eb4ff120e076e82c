// The New Image dialog and the command that opens it.
#include "editing/NewImageFrm.h"

#include "app/MainModule.h"
#include "editing/BackColorFrm.h"
#include "editing/Clipboard.h"
#include "editing/DialogParts.h"
#include "editing/EditFrame.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

using platform::ignoreErrors;
using namespace editing;

namespace {
// Lets the user make a blank picture of a chosen size and background, with the clipboard's picture
// centred on it if wanted. The menu command settles the question of an unsaved picture, then shows
// the dialog modally, and Form_Load fills the fields from the stored size or the clipboard.
// CmdOK_Click checks the two texts and hands a size to create, which draws on the main window's
// MainImage, writes the temporary picture and closes the dialog. The globals gNewImageX,
// gNewImageY and gNewGetsClipboard carry choices over to the next opening.
const QString kTitle = QStringLiteral("Corvala");
} // namespace

QString NewImageColorsText(int bits)
{
    if (bits <= 8)
        return QStringLiteral("256 colors - (8 bit color)");
    if (bits == 16)
        return QStringLiteral("64,000 colors - (16 bit, High Color)");
    if (bits == 24)
        return QStringLiteral("16 million colors - (24 bit, True Color)");
    // Reached by each depth that no test above names, 32 for example.
    return QStringLiteral("> 16 million colors - (32 bit or higher)");
}

// Builds the controls with positions in twips, those inside Frame1 counted from the frame's own
// corner, and connects the handlers last. Values that depend on the session, such as size, colour
// and clipboard, are left to Form_Load.
NewImageFrm::NewImageFrm() : ui::Form(QStringLiteral("NewImageFrm"))
{
    setCaption(QStringLiteral("New Image"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setHelpContextID(560);
    setBackColor(ui::RGB(192, 192, 192));

    lblBack = new ui::Label(this);
    lblBack->setBackColor(ui::RGB(192, 192, 192));
    lblBack->setBackStyle(1);
    lblBack->setFrameShape(QFrame::Box);
    lblBack->Move(0, 0, 5295, 3375);
    Image1 = new ui::Image(this);
    // 24 x 23 pixels match the 360 x 345 twips given below at 15 twips per pixel.
    Image1->setPicture(dialogIcon(QStyle::SP_DialogSaveButton).scaled(24, 23));
    Image1->setToolTipText(QStringLiteral("Place a checkmark here to get an image from the clipboard."));
    Image1->Move(240, 2760, 360, 345);
    // The clipboard's picture shows from its corner in the gaps between the controls.
    ImageHold = new ui::PictureBox(this);
    ImageHold->setBorderStyle(0);
    // The box takes the size of the picture put into it. It is also the store create reads the
    // clipboard's picture from, so a later change of the clipboard does not alter what is pasted.
    ImageHold->setAutoSize(true);
    ImageHold->setFocusPolicy(Qt::NoFocus);
    ImageHold->setBackColor(ui::RGB(192, 192, 192));
    ImageHold->Move(120, 120, 495, 615);

    Frame1 = new ui::Frame(this, QStringLiteral("Image Attributes:"));
    Frame1->setFontBold(true);
    Frame1->Move(240, 240, 4815, 1575);
    Image2 = new ui::Image(Frame1);
    Image2->setPicture(dialogIcon(QStyle::SP_FileDialogNewFolder));
    Image2->setToolTipText(QStringLiteral("Enter width and height."));
    Image2->Move(360, 360, 480, 480);
    Label2 = boldLabel(*this, Frame1, QStringLiteral("&Width:"));
    Label2->Move(1050, 405, 1095, 255);
    txtWidth = new ui::TextBox(Frame1);
    // Five characters are just enough for the largest accepted size, 10000.
    txtWidth->setMaxLength(5);
    txtWidth->setToolTipText(QStringLiteral("Enter width in pixels."));
    txtWidth->Move(2280, 360, 975, 285);
    Label1 = new ui::Label(Frame1, QStringLiteral("pixels"));
    Label1->setToolTipText(QStringLiteral("Size needs to be entered in pixels."));
    Label1->Move(3390, 405, 1215, 255);
    Label3 = boldLabel(*this, Frame1, QStringLiteral("&Height:"));
    Label3->Move(1050, 765, 1095, 255);
    txtHeight = new ui::TextBox(Frame1);
    txtHeight->setMaxLength(5);
    txtHeight->setToolTipText(QStringLiteral("Enter height in pixels."));
    txtHeight->Move(2280, 720, 975, 285);
    Label4 = new ui::Label(Frame1, QStringLiteral("pixels"));
    Label4->setToolTipText(QStringLiteral("Size needs to be entered in pixels."));
    Label4->Move(3390, 765, 1215, 255);
    // This caption stays on show only if Form_Load fails to replace it with the colour text.
    lblColors = new ui::Label(Frame1, QStringLiteral("Error getting color depth..."));
    lblColors->setAlignment(ui::kCenter);
    lblColors->setToolTipText(QStringLiteral("Current number of colors."));
    lblColors->Move(120, 1200, 4575, 255);

    Picture1 = new ui::PictureBox(this);
    Picture1->setBorderStyle(1);
    Picture1->setToolTipText(QStringLiteral("Current background color."));
    Picture1->setFocusPolicy(Qt::NoFocus);
    Picture1->setCursor(Qt::PointingHandCursor);
    Picture1->Move(240, 2040, 1335, 495);
    CmdBackground = new ui::CommandButton(this, QStringLiteral("&Background"));
    CmdBackground->setToolTipText(QStringLiteral("Click here to select a background color."));
    CmdBackground->Move(1680, 2040, 1335, 495);
    CheckPaste = new ui::CheckBox(this, QStringLiteral("&Get image from clipboard."));
    CheckPaste->Move(840, 2880, 2535, 255);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Don't create a new file."));
    CmdCancel->Move(3600, 2040, 1455, 495);
    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->setDefault(true);
    CmdOK->setFontBold(true);
    CmdOK->setToolTipText(QStringLiteral("Click here to create a new image file."));
    CmdOK->Move(3600, 2640, 1455, 495);

    setTabOrder({txtWidth, txtHeight, CmdBackground, CheckPaste, CmdCancel, CmdOK});
    setClientSize(*this, 5295, 3375);

    txtWidth->KeyPress = [this](int& k) { txtWidth_KeyPress(k); };
    CmdBackground->Click = [this] { CmdBackground_Click(); };
    Picture1->Click = [this] { Picture1_Click(); };
    CheckPaste->MouseUp = [this](int b, int s, float x, float y) { CheckPaste_MouseUp(b, s, x, y); };
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
}

// Fills the dialog in order of precedence: the stored or default size first, then the clipboard
// picture's size over it when there is one. Each part has its own error guard, so a failure in one
// still lets the others run.
void NewImageFrm::Form_Load()
{
    const auto stored = [](qint16 v, const char* fallback) {
        // The limits are those CmdOK_Click accepts, so a stored size never starts out refused: 800
        // gives "800", while 0 or 3 gives the fallback.
        return (v >= 4 && v <= 10000) ? platform::CStr(v) : QString::fromLatin1(fallback);
    };
    ignoreErrors([&] {
        txtWidth->setText(stored(gNewImageX, "640"));
        selectAll(txtWidth);
        txtHeight->setText(stored(gNewImageY, "480"));
        selectAll(txtHeight);
    });
    // This box holds the fill colour: create reads it from here and not from the three globals.
    ignoreErrors([this] { Picture1->setBackColor(ui::RGB(gBackColorR, gBackColorG, gBackColorB)); });
    ignoreErrors([this] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        lblColors->setCaption(NewImageColorsText(screen ? screen->depth() : 0));
    });
    bool hasPicture = false;
    ignoreErrors([&] { hasPicture = clipboardHasPicture(); });
    if (!hasPicture) {
        ignoreErrors([this] {
            CheckPaste->setValue(0);
            CheckPaste->setEnabled(false);
            Image1->setToolTipText(QStringLiteral("Nothing is currently in the clipboard to paste."));
        });
    } else {
        try {
            const QImage picture = clipboardPicture();
            // Goes to the catch below, which turns the check box off. The size texts are still the
            // stored ones at this point, as they are replaced only after the picture has been
            // accepted.
            if (picture.isNull())
                throw platform::Error(platform::err::InvalidPicture);
            ImageHold->setPicture(picture);
            ui::DoEvents();
            txtWidth->setText(platform::CStr(picture.width()));
            selectAll(txtWidth);
            txtHeight->setText(platform::CStr(picture.height()));
            selectAll(txtHeight);
            // The box starts checked only if the last image created took the clipboard's picture.
            if (gNewGetsClipboard)
                CheckPaste->setValue(1);
        } catch (const platform::Error&) {
            ignoreErrors([this] {
                CheckPaste->setValue(0);
                CheckPaste->setEnabled(false);
            });
        }
    }
    ui::DoEvents();
    ignoreErrors([this] { txtWidth->SetFocus(); });
    // mnuNewImage_Click put up the hourglass before showing the dialog; without this the user
    // would work in the dialog under it.
    normalPointer();
}

void NewImageFrm::Form_Unload(int& Cancel)
{
    // The hourglass set here is taken down by mnuNewImage_Click, once the modal Show has returned.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    ignoreErrors([this] { ImageHold->setPicture(QImage()); });
}

void NewImageFrm::txtWidth_KeyPress(int& KeyAscii) { digitsOnly(KeyAscii, true); }

void NewImageFrm::focusWidth()
{
    ignoreErrors([this] {
        selectAll(txtWidth);
        txtWidth->SetFocus();
    });
}

void NewImageFrm::CmdBackground_Click()
{
    ignoreErrors([] {
        gBackColorCaller = 0;
        BackColorFrm::instance().Show(ui::kModal);
    });
    // Runs after the modal colour dialog has closed, and also when showing it failed.
    focusWidth();
}

void NewImageFrm::Picture1_Click() { CmdBackground_Click(); }

// Only moves the focus back to the width; the check box's value is not read until create.
void NewImageFrm::CheckPaste_MouseUp(int Button, int Shift, float X, float Y) { focusWidth(); }

void NewImageFrm::CmdCancel_Click() { Unload(); }

// Asks whether to use 640 x 480 instead of a refused entry, and returns true only for Yes. The
// answer overwrites gMsgAnswer, which mnuNewImage_Click has already tested by then.
bool NewImageFrm::offerDefault(const QString& firstLine)
{
    gMsgAnswer = static_cast<qint16>(ui::MsgBox(firstLine + gCrLfCrLf + QStringLiteral("Use the default resolution of 640 x 480 pixels?"),
                                                ui::kQuestion + ui::kYesNo, kTitle));
    return gMsgAnswer == ui::kYes;
}

// Checks in steps that rely on one another: not empty, numeric, convertible to qint16, then within
// 4 to 10000. The first failure ends the method, either with the default size or with the dialog
// still open at the box to correct.
void NewImageFrm::CmdOK_Click()
{
    ignoreErrors([this] {
        // Trimmed first, so that a text of blanks counts as empty below.
        txtWidth->setText(platform::Trim(txtWidth->Text()));
        txtHeight->setText(platform::Trim(txtHeight->Text()));
    });
    if (txtWidth->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("You need to specify the WIDTH of the new image to create."), ui::kInformation + ui::kOKOnly,
                   kTitle);
        ignoreErrors([this] { txtWidth->SetFocus(); });
        return;
    }
    if (txtHeight->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("You need to specify the HEIGHT of the new image to create."),
                   ui::kInformation + ui::kOKOnly, kTitle);
        ignoreErrors([this] { txtHeight->SetFocus(); });
        return;
    }
    const auto refuseBox = [](ui::TextBox* box) {
        ignoreErrors([box] {
            selectAll(box);
            box->SetFocus();
        });
    };
    if (!platform::IsNumeric(txtWidth->Text())) {
        if (offerDefault(QStringLiteral("The specified WIDTH is invalid...")))
            return create(640, 480);
        return refuseBox(txtWidth);
    }
    if (!platform::IsNumeric(txtHeight->Text())) {
        if (offerDefault(QStringLiteral("The specified HEIGHT is invalid...")))
            return create(640, 480);
        return refuseBox(txtHeight);
    }
    qint16 width = 0, height = 0;
    // A numeric text can still be too big for the type: 99999 fits the five characters but not a
    // qint16, which ends at 32767.
    try {
        width = platform::CInt(txtWidth->Text());
        height = platform::CInt(txtHeight->Text());
    } catch (const platform::Error&) {
        if (offerDefault(QStringLiteral("An invalid size was entered for the width and/or height of the new image to create...")))
            return create(640, 480);
        // Height goes first so that the focus ends on the width, with both texts selected.
        refuseBox(txtHeight);
        refuseBox(txtWidth);
        return;
    }
    // The rows are tried in order and the first one out of range decides. For 3 x 20000 only the
    // small width is reported; Yes then replaces both numbers, and No returns to the width box.
    // The limits 4 and 10000 themselves pass.
    const struct {
        bool out;
        const char* line;
        ui::TextBox* box;
    } ranges[] = {{width < 4, "The specified WIDTH is too small...", txtWidth},
                  {width > 10000, "The specified WIDTH is too large...", txtWidth},
                  {height < 4, "The specified HEIGHT is too small...", txtHeight},
                  {height > 10000, "The specified HEIGHT is too large...", txtHeight}};
    for (const auto& r : ranges) {
        if (!r.out)
            continue;
        if (offerDefault(QString::fromLatin1(r.line)))
            return create(640, 480);
        return refuseBox(r.box);
    }
    create(width, height);
}

// Expects a size in pixels already checked by CmdOK_Click. Any platform::Error on the way leads to
// the catch, which clears the main window and closes the dialog, so a half-made picture does not
// stay current.
void NewImageFrm::create(int width, int height)
{
    MainViewFrm& f = MainViewFrm::instance();
    try {
        hourglass();
        // Hidden, not unloaded: the colour, the check box and the held picture are still read
        // below, and Form_Unload would empty ImageHold.
        Hide();
        ui::DoEvents();
        f.picFrame->setVisible(false);
        f.MainImage->setPicture(QImage());
        // Off while the empty box is sized by hand, and on again once the canvas is drawn. The
        // catch turns it on too, for an error raised in between.
        f.MainImage->setAutoSize(false);
        f.MainImage->setWidth(width * ui::Screen::TwipsPerPixelX());
        f.MainImage->setHeight(height * ui::Screen::TwipsPerPixelY());
        QImage canvas(width, height, QImage::Format_RGB32);
        if (canvas.isNull())
            throw platform::Error(platform::err::OutOfMemory);
        canvas.fill(ui::toQColor(Picture1->BackColor()));
        f.MainImage->PaintPicture(canvas, 0, 0);
        f.MainImage->setAutoSize(true);
        // Must come before writeTemporaryPicture, which saves to the path this puts in
        // gCurrentImage.
        nameTemporaryPicture(f);
        layOut(f);
        if (CheckPaste->Value() == 1) {
            // Centred; a larger picture shows its middle part.
            const QImage held = ImageHold->Picture();
            // Half the spare width, which is negative for a larger picture: 800 pixels on a 640
            // canvas give -80, so 80 columns are cut off at each side. Halves round to the even
            // number, 268.5 to 268.
            const int x = int(platform::roundHalfEven((width - held.width()) / 2.0));
            const int y = int(platform::roundHalfEven((height - held.height()) / 2.0));
            if (!held.isNull())
                f.MainImage->PaintPicture(held, twipsX(x), twipsY(y));
            ui::DoEvents();
            gNewGetsClipboard = platform::True;
        } else {
            gNewGetsClipboard = platform::False;
        }
        // Comes after the paste, so the file holds the canvas together with the clipboard's
        // picture.
        writeTemporaryPicture(f);
    } catch (const platform::Error& e) {
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Error, unable to create an image with the specified attributes.") + gCrLfCrLf +
                           e.description() + QStringLiteral("..."),
                       ui::kExclamation + ui::kOKOnly, kTitle);
        });
        normalPointer();
        ignoreErrors([&] { f.MainImage->setAutoSize(true); });
        // With no current picture UnsavedImageCheck asks nothing, so mnuClear_Click goes straight
        // on to clear the window. It also shows picFrame again, which was hidden above.
        gCurrentImage.clear();
        f.mnuClear_Click();
        Unload();
        return;
    }
    // Stored only after the file has been written; a failed attempt keeps the former size for the
    // next opening.
    gNewImageX = qint16(width);
    gNewImageY = qint16(height);
    ignoreErrors([&] { f.picFrame->setVisible(true); });
    // Needs gCurrentImage to be set, as its ending decides on the animated GIF command. It also
    // withdraws Undo, so the former picture's undo step cannot be applied to the new one.
    EnableImageCommands();
    normalPointer();
    Unload();
}

void MainViewFrm::mnuNewImage_Click()
{
    if (busy())
        return;
    ignoreErrors([] { hourglass(); });
    ignoreErrors([this] { launch::LeaveTopmost(*this); });
    // Preset because UnsavedImageCheck leaves gMsgAnswer alone when it has nothing to ask; an old
    // No would otherwise keep the dialog from opening.
    gMsgAnswer = ui::kYes;
    ignoreErrors([] { UnsavedImageCheck(); });
    if (gMsgAnswer == ui::kYes)
        ignoreErrors([] { NewImageFrm::instance().Show(ui::kModal); });
    // Runs whether or not the dialog was shown, to pair with LeaveTopmost above.
    ignoreErrors([this] { launch::TakeTopmost(*this); });
    normalPointer();
}
