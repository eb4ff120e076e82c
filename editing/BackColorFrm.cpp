// The Background Color dialog.
#include "editing/BackColorFrm.h"

#include "app/MainModule.h"
#include "editing/DialogParts.h"
#include "editing/NewImageFrm.h"
#include "editing/frmRotateImg.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/PictureBox.h"

using platform::ignoreErrors;
using namespace editing;

// Form_Load and CmdOK_Click each call this afresh instead of keeping a pointer, so a caller that
// is no longer loaded gives nullptr rather than a stale swatch. isLoaded is asked before
// instance(), and both users must test the result.
ui::PictureBox* BackColorCallerSwatch()
{
    if (gBackColorCaller == 0)
        return ui::isLoaded<NewImageFrm>() ? NewImageFrm::instance().Picture1 : nullptr;
    return ui::isLoaded<frmRotateImg>() ? frmRotateImg::instance().Picture1 : nullptr;
}

// Builds the controls and wires their handlers; no colour is read until Form_Load.
BackColorFrm::BackColorFrm() : ui::Form(QStringLiteral("BackColorFrm"))
{
    setCaption(QStringLiteral("Background Color"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setHelpContextID(960);
    setBackColor(ui::RGB(192, 192, 192));

    lblFrame = new ui::Label(this);
    lblFrame->setBackStyle(1);
    lblFrame->setFrameShape(QFrame::Box);
    lblFrame->Move(240, 240, 4815, 1335);

    // Each row holds the addresses of the member pointers, so the loop below can create a control
    // and store it in its member through the table.
    const struct {
        ui::Label** caption;
        const char* text;
        ui::HScrollBar** bar;
        ui::Label** value;
        int top;
    } rows[] = {{&lblRed, "Red", &HScrollR, &lblValueR, 360},
                {&lblGreen, "Green", &HScrollG, &lblValueG, 720},
                {&lblBlue, "Blue", &HScrollB, &lblValueB, 1080}};
    for (const auto& r : rows) {
        // The caption's offset from its bar is not uniform: 90 for red (360 to 450) but 75 for
        // green (720 to 795) and blue (1080 to 1155), hence the choice by row.
        const int labelTop = r.top == 360 ? 450 : r.top == 720 ? 795 : 1155;
        // The caption is drawn twice: a light copy beneath, offset down and right.
        auto* light = new ui::Label(this, QString::fromLatin1(r.text));
        // Created before the dark caption because later siblings stack on top; it sits 15 units
        // right (360 against 345) and 15 down.
        light->setFontBold(true);
        light->setForeColor(ui::RGB(255, 255, 255));
        light->Move(360, labelTop + 15, 975, 255);
        *r.caption = new ui::Label(this, QString::fromLatin1(r.text));
        (*r.caption)->setFontBold(true);
        (*r.caption)->setForeColor(ui::RGB(64, 64, 64));
        (*r.caption)->Move(345, labelTop, 975, 255);
        *r.bar = new ui::HScrollBar(this);
        (*r.bar)->setMin(0);
        (*r.bar)->setMax(255);
        (*r.bar)->setSmallChange(1);
        (*r.bar)->setLargeChange(5);
        (*r.bar)->Move(1320, r.top, 3015, 375);
        *r.value = new ui::Label(this, QStringLiteral("0"));
        (*r.value)->setAlignment(ui::kCenter);
        (*r.value)->setForeColor(ui::RGB(64, 64, 64));
        (*r.value)->Move(4440, r.top + 90, 495, 255);
    }

    // This panel is created before the buttons and the swatch that lie within its bounds, so that
    // it stays behind them.
    Label1 = new ui::Label(this);
    Label1->setBackColor(ui::RGB(224, 224, 224));
    Label1->setBackStyle(1);
    Label1->setFrameShape(QFrame::Box);
    Label1->Move(240, 1800, 3135, 1335);
    CmdBlack = new ui::CommandButton(this, QStringLiteral("&Black"));
    CmdBlack->Move(360, 1920, 1455, 375);
    CmdWhite = new ui::CommandButton(this, QStringLiteral("&White"));
    CmdWhite->Move(360, 2280, 1455, 375);
    CmdSystem = new ui::CommandButton(this, QStringLiteral("&System"));
    CmdSystem->Move(360, 2640, 1455, 375);
    Picture1 = new ui::PictureBox(this);
    Picture1->setBorderStyle(1);
    Picture1->setToolTipText(QStringLiteral("Background Color"));
    // The swatch only displays the mixed colour, so it takes no focus and is left out of the tab
    // order below.
    Picture1->setFocusPolicy(Qt::NoFocus);
    Picture1->Move(1920, 1920, 1335, 1095);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Don't change background color."));
    CmdCancel->Move(3600, 2040, 1455, 495);
    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->setDefault(true);
    CmdOK->setFontBold(true);
    CmdOK->setToolTipText(QStringLiteral("Click here to change background color."));
    CmdOK->Move(3600, 2655, 1455, 495);

    setTabOrder({CmdCancel, CmdOK, CmdBlack, CmdWhite, CmdSystem, HScrollR, HScrollG, HScrollB});
    setClientSize(*this, 5295, 3375);

    // Wired last, because any one bar's handler reads all three bars and writes to Picture1 and a
    // value label, which must exist by then.
    HScrollR->Change = [this] { HScrollR_Change(); };
    HScrollG->Change = [this] { HScrollG_Change(); };
    HScrollB->Change = [this] { HScrollB_Change(); };
    CmdBlack->Click = [this] { CmdBlack_Click(); };
    CmdWhite->Click = [this] { CmdWhite_Click(); };
    CmdSystem->Click = [this] { CmdSystem_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
}

// Shows the caller's present colour first, then moves the bars to the last accepted values; a
// bar's Change repaints Picture1 from the bars, replacing that colour. Each step has its own
// guard, so one failure does not stop the rest.
void BackColorFrm::Form_Load()
{
    ignoreErrors([this] {
        if (ui::PictureBox* swatch = BackColorCallerSwatch())
            Picture1->setBackColor(swatch->BackColor());
    });
    ignoreErrors([this] { HScrollR->setValue(gBackColorR); });
    ignoreErrors([this] { HScrollG->setValue(gBackColorG); });
    ignoreErrors([this] { HScrollB->setValue(gBackColorB); });
    setCaption(QStringLiteral("Background Color"));
    ignoreErrors([this] { CmdCancel->SetFocus(); });
}

// The preview is mixed from all three bars, but only the moved bar's number is rewritten. With red
// and green at 192, moving blue to 10 paints RGB(192, 192, 10) and sets lblValueB to "10".
void BackColorFrm::barChanged(ui::HScrollBar* bar, ui::Label* value)
{
    ignoreErrors([this] { Picture1->setBackColor(ui::RGB(HScrollR->Value(), HScrollG->Value(), HScrollB->Value())); });
    ignoreErrors([&] { value->setCaption(platform::CStr(bar->Value())); });
}

void BackColorFrm::HScrollR_Change() { barChanged(HScrollR, lblValueR); }
void BackColorFrm::HScrollG_Change() { barChanged(HScrollG, lblValueG); }
void BackColorFrm::HScrollB_Change() { barChanged(HScrollB, lblValueB); }

// Touches only the bars and relies on their Change handlers to refresh the preview and numbers.
// The caller's swatch and the stored colour stay as they are until OK.
void BackColorFrm::setBars(int r, int g, int b)
{
    HScrollR->setValue(r);
    HScrollG->setValue(g);
    HScrollB->setValue(b);
}

void BackColorFrm::CmdBlack_Click() { setBars(0, 0, 0); }
void BackColorFrm::CmdWhite_Click() { setBars(255, 255, 255); }
// A fixed grey, equal to this form's own background colour.
void BackColorFrm::CmdSystem_Click() { setBars(192, 192, 192); }

void BackColorFrm::CmdOK_Click()
{
    // The bars run from 0 to 255, so the narrowing to qint16 below loses nothing.
    const int r = HScrollR->Value(), g = HScrollG->Value(), b = HScrollB->Value();
    ignoreErrors([&] {
        if (ui::PictureBox* swatch = BackColorCallerSwatch())
            swatch->setBackColor(ui::RGB(r, g, b));
    });
    // Stored even when the caller's swatch is gone or could not be set, so the next Form_Load
    // starts from this choice.
    gBackColorR = qint16(r);
    gBackColorG = qint16(g);
    gBackColorB = qint16(b);
    Unload();
}

// Leaves the swatch and gBackColorR, G and B untouched, which discards any bar movement.
void BackColorFrm::CmdCancel_Click() { Unload(); }
