#include "slideshow/frmToolbar.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "app/MainModule.h"
#include "platform/Error.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "slideshow/SlideShowLinks.h"
#include "slideshow/SlideShowUi.h"
#include "slideshow/SoundIcons.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

namespace {

constexpr long kGrey = 0xC0C0C0;
constexpr double kDesignWidth = 3120, kDesignHeight = 1995;
// The heights the player sets are the window's outer ones, taken with a tool window's small
// caption and borders as the rows were laid out for, whatever the window manager draws.
constexpr double kFrameTwips = 330;

void showPointer()
{
    for (int i = 0; i < 64 && platform::ShowCursor(true) <= 5; ++i) {
    }
}

ui::Label* hoverFrame(ui::Form* f, double left)
{
    auto* l = new ui::Label(f);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->Move(left, 60, 615, 615);
    l->hide();
    return l;
}

ui::Image* pictureButton(ui::Form* f, NavButton which, double left, const QString& tip)
{
    auto* b = new ui::Image(f);
    b->setPicture(NavigatorButtonIcon(which));
    b->setStretch(true);
    b->setToolTipText(tip);
    b->setCursor(HandCursor());
    b->Move(left, 120, 480, 480);
    return b;
}

} // namespace

frmToolbar::frmToolbar() : ui::Form(QStringLiteral("frmToolbar"))
{
    setCaption(QStringLiteral("Corvala - [Navigator]"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setBackColor(kGrey);
    setKeyPreview(true);

    // Back to front: the row's background, the hover frames, then the buttons over them.
    Label1 = new ui::Label(this);
    Label1->setBackStyle(1);
    Label1->setBackColor(kGrey);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->Move(0, 0, 3120, 735);
    lblStart = hoverFrame(this, 60);
    lblEnd = hoverFrame(this, 645);
    lblPrevious = hoverFrame(this, 1245);
    lblNext = hoverFrame(this, 1845);
    lblStop = hoverFrame(this, 2445);
    ImageStart = pictureButton(this, NavButton::First, 120, QStringLiteral("Show FIRST slide."));
    ImageEnd = pictureButton(this, NavButton::Last, 720, QStringLiteral("Show LAST slide."));
    ImagePrevious = pictureButton(this, NavButton::Previous, 1320, QStringLiteral("Show PREVIOUS slide."));
    ImageNext = pictureButton(this, NavButton::Next, 1920, QStringLiteral("Show NEXT slide."));
    ImageStop = pictureButton(this, NavButton::Stop, 2520, QStringLiteral("STOP showing slides."));

    lblMsg = new ui::Label(this, QStringLiteral("Corvala"));
    lblMsg->setFontBold(true);
    lblMsg->setForeColor(0x404040);
    lblMsg->setAlignment(ui::kCenter);
    lblMsg->setToolTipText(QStringLiteral("Showing random slide show."));
    lblMsg->Move(120, 240, 1695, 375);

    lblStatus = new ui::Label(this, QStringLiteral("Unable to show path..."));
    lblStatus->setUseMnemonic(false);
    lblStatus->setBackStyle(1);
    lblStatus->setBackColor(0x800000);
    lblStatus->setForeColor(ui::kWhite);
    lblStatus->setAlignment(ui::kCenter);
    lblStatus->Move(0, 750, 3120, 255);

    lblDescription = new ui::Label(this, QStringLiteral(">> No Description Available <<"));
    lblDescription->setUseMnemonic(false);
    lblDescription->setBackStyle(1);
    lblDescription->setBackColor(ui::kWhite);
    lblDescription->setForeColor(ui::kBlack);
    lblDescription->setAlignment(ui::kCenter);
    lblDescription->setWordWrap(true);
    lblDescription->setToolTipText(QStringLiteral("Click here to edit descriptions."));
    lblDescription->setCursor(HandCursor());
    lblDescription->Move(0, 1020, 3120, 975);

    ImageStart->Click = [this] { sendKey(ui::kKeyHome); };
    ImageEnd->Click = [this] { sendKey(ui::kKeyEnd); };
    ImagePrevious->Click = [this] { sendKey(ui::kKeyLeft); };
    ImageNext->Click = [this] { sendKey(ui::kKeyRight); };
    ImageStop->Click = [this] { ImageStop_Click(); };
    lblDescription->Click = [] { EditDescriptionFromShow(); };
    ImageStart->MouseMove = [this](int, int, float, float) { hover(lblStart); };
    ImageEnd->MouseMove = [this](int, int, float, float) { hover(lblEnd); };
    ImagePrevious->MouseMove = [this](int, int, float, float) { hover(lblPrevious); };
    ImageNext->MouseMove = [this](int, int, float, float) { hover(lblNext); };
    ImageStop->MouseMove = [this](int, int, float, float) { hover(lblStop); };
    lblStatus->MouseMove = [this](int, int, float, float) { lblStatus_MouseMove(); };
    lblDescription->MouseMove = [this](int, int, float, float) { lblStatus_MouseMove(); };
    Label1->MouseMove = [this](int, int, float, float) { lblStatus_MouseMove(); };

    resize(ui::twipsToPixelsX(kDesignWidth), ui::twipsToPixelsY(kDesignHeight));
    setFixedSize(size());
}

void frmToolbar::setToolbarHeight(double twips)
{
    setFixedSize(width(), std::max(0, ui::twipsToPixelsY(twips - kFrameTwips)));
}

double frmToolbar::toolbarHeight() const { return ScaleHeight() + kFrameTwips; }

void frmToolbar::Form_Load()
{
    using platform::ignoreErrors;
    ignoreErrors([&] { Move(gToolbarX, gToolbarY); });
    if (gRandomSlides) {
        ImageStart->hide();
        ImageEnd->hide();
        ImagePrevious->hide();
    } else {
        lblMsg->hide();
    }
    // Descriptions cannot be edited from a show started outside the editor.
    if (gShowStartedDirect) {
        lblDescription->setCursor(Qt::ArrowCursor);
        lblDescription->setToolTipText(QString());
    }
    ignoreErrors([&] { gApiResult = qint32(ui::SetWindowPos(hWnd(), ui::HWND_TOPMOST, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE)); });
}

void frmToolbar::sendKey(int keyCode)
{
    if (!FullViewFrm::isLoaded())
        return;
    int k = keyCode;
    FullViewFrm::instance().Form_KeyDown(k, 0);
}

void frmToolbar::Form_KeyDown(int& KeyCode, int Shift)
{
    if (FullViewFrm::isLoaded())
        FullViewFrm::instance().Form_KeyDown(KeyCode, Shift);
}

void frmToolbar::ImageStop_Click()
{
    // While the player changes slides it refuses to end; hiding both windows then would let
    // the show go on unseen, so Stop waits for the next click.
    if (ui::Screen::MousePointer() != ui::kDefault || !FullViewFrm::isLoaded())
        return;
    QPointer<frmToolbar> self(this);
    FullViewFrm::instance().Hide();
    SlideDoEvents();
    if (self)
        Hide();
    SlideDoEvents();
    if (FullViewFrm::isLoaded())
        FullViewFrm::instance().FormUnload();
}

void frmToolbar::hover(ui::Label* own)
{
    if (own->isHidden()) {
        for (ui::Label* l : {lblStart, lblEnd, lblPrevious, lblNext, lblStop})
            if (l != own)
                l->hide();
        own->show();
    }
    showPointer();
}

void frmToolbar::lblStatus_MouseMove()
{
    for (ui::Label* l : {lblStart, lblEnd, lblPrevious, lblNext, lblStop})
        if (!l->isHidden())
            l->hide();
    showPointer();
}

void frmToolbar::Form_MouseMove(int, int, float X, float Y)
{
    // A move over a button also reaches the window's background behind it: that one is the
    // button's, not a move off it.
    QWidget* under = client()->childAt(QPoint(ui::twipsToPixelsX(X), ui::twipsToPixelsY(Y)));
    for (QWidget* b : std::initializer_list<QWidget*>{ImageStart, ImageEnd, ImagePrevious, ImageNext, ImageStop})
        if (under == b)
            return;
    lblStatus_MouseMove();
}

void frmToolbar::Form_Unload(int& Cancel)
{
    platform::ignoreErrors([&] {
        gToolbarX = platform::CLng(Left());
        gToolbarY = platform::CLng(Top());
    });
}

// ---- What the player uses ------------------------------------------------------------------
// Only Show creates the toolbar: once closed by its close box it stays closed for the rest
// of the show, and the player's later updates do nothing.

void NavigatorToolbar_Show()
{
    frmToolbar& t = frmToolbar::instance();
    // Window managers keep an active full-screen window above every "always on top" one, so
    // the toolbar takes the focus back whenever the view gets it; its keys go to the player.
    if (FullViewFrm::isLoaded() && t.isHidden()) {
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &t, [&t](QWindow* w) {
            if (!w || !FullViewFrm::isLoaded() || w != FullViewFrm::instance().windowHandle())
                return;
            QTimer::singleShot(0, &t, [&t] {
                if (t.isVisible()) {
                    t.raise();
                    t.activateWindow();
                }
            });
        });
    }
    // It belongs to the view, so that it lies above the view and whatever the show was
    // started from.
    t.Show(ui::kModeless, FullViewFrm::isLoaded() ? &FullViewFrm::instance() : nullptr);
}
bool NavigatorToolbar_IsLoaded() { return frmToolbar::isLoaded(); }

void NavigatorToolbar_Hide()
{
    if (frmToolbar::isLoaded())
        frmToolbar::instance().Hide();
}

void NavigatorToolbar_Unload()
{
    if (frmToolbar::isLoaded())
        frmToolbar::instance().Unload();
}

double NavigatorToolbar_Height() { return frmToolbar::isLoaded() ? frmToolbar::instance().toolbarHeight() : 0; }

void NavigatorToolbar_SetHeight(double twips)
{
    if (frmToolbar::isLoaded())
        frmToolbar::instance().setToolbarHeight(twips);
}

void NavigatorToolbar_SetStatus(const QString& text)
{
    if (frmToolbar::isLoaded())
        frmToolbar::instance().lblStatus->setCaption(text);
}

void NavigatorToolbar_SetDescription(const QString& text)
{
    if (frmToolbar::isLoaded())
        frmToolbar::instance().lblDescription->setCaption(text);
}

void NavigatorToolbar_SetDescriptionTop(double twips)
{
    if (frmToolbar::isLoaded())
        frmToolbar::instance().lblDescription->setTop(twips);
}

void NavigatorToolbar_HideHoverLabels()
{
    if (!frmToolbar::isLoaded())
        return;
    frmToolbar& t = frmToolbar::instance();
    for (ui::Label* l : {t.lblStart, t.lblEnd, t.lblPrevious, t.lblNext, t.lblStop})
        l->hide();
}

QRectF NavigatorToolbar_WindowRect()
{
    if (!frmToolbar::isLoaded())
        return {};
    const frmToolbar& t = frmToolbar::instance();
    return QRectF(t.Left(), t.Top(), t.Width(), t.Height());
}
