// The full-screen view: load, activation, placement, pointer, and every way the view ends.
#include "slideshow/FullViewFrm.h"

#include <QBitmap>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <new>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "app/MainModule.h"
#include "app/Settings.h"
#include "imaging/Picture.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "slideshow/SlideShowLinks.h"
#include "slideshow/SlideShowUi.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

using platform::Error;

namespace {

// The view's own pointer: a pointing hand, 32 x 32 monochrome, hot spot (6, 0).
QCursor handCursor()
{
    QBitmap shape(32, 32);
    QBitmap mask(32, 32);
    shape.fill(Qt::color0);
    mask.fill(Qt::color0);
    QPainter s(&shape);
    QPainter m(&mask);
    auto fill = [&](const QRect& r) {
        m.fillRect(r.adjusted(-1, -1, 1, 1), Qt::color1);
        s.fillRect(r, Qt::color0);
    };
    // Index finger up from the hot spot, three folded fingers, the palm and the thumb.
    const QRect parts[] = {QRect(5, 1, 3, 12), QRect(8, 7, 3, 7), QRect(11, 8, 3, 6), QRect(14, 9, 3, 6),
                           QRect(5, 13, 12, 8), QRect(2, 11, 3, 5), QRect(6, 21, 10, 3)};
    for (const QRect& r : parts)
        fill(r);
    // Outline in black (shape bit 1 inside the mask).
    s.setPen(Qt::color1);
    for (const QRect& r : parts)
        s.drawRect(r.adjusted(-1, -1, 0, 0));
    m.end();
    s.end();
    return QCursor(shape, mask, 6, 0);
}

// The screen saver's pointer over the picture: an arrow with a round no-entry sign at its
// lower right, hot spot (0, 0).
QCursor noEntryArrowCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF arrow[] = {{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}};
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow, 7);
    p.setPen(QPen(QColor(200, 0, 0), 2.5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(17, 17, 13, 13));
    p.drawLine(QPointF(19.5, 27.5), QPointF(27.5, 19.5));
    p.end();
    return QCursor(pm, 0, 0);
}

bool busy() { return ui::Screen::MousePointer() == ui::kHourglass; }

} // namespace

FocusBox::FocusBox(QWidget* parent) : ui::ControlT<QWidget>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

long FullViewBackColor(int setting)
{
    switch (setting) {
    case 0: return ui::kBlack;
    case 1: return ui::RGB(255, 255, 255);
    case 2: return ui::kButtonFace;
    case 3: return ui::RGB(0, 0, 64);
    case 4: return ui::RGB(64, 0, 0);
    default: return ui::RGB(64, 64, 64);
    }
}

FullViewFrm::FullViewFrm() : ui::Form(QStringLiteral("FullViewFrm"))
{
    // The design caption is the screen saver marker; a view that is no screen saver takes its
    // own caption before it is registered, so other programs never see a false marker.
    setCaption(gScreenSaverMode ? QStringLiteral("Screen Saver Main Form") : QStringLiteral("Corvala Full Screen View"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setShowInTaskbar(false);
    const QRect screen(0, 0, platform::screenWidthPixels(), platform::screenHeightPixels());
    setGeometry(screen);
    QWidget::setWindowState(Qt::WindowFullScreen);

    const QCursor hand = handCursor();
    client()->setCursor(hand);

    Image1 = new SlideImage(this);
    Image1->Move(0, 0);
    Image1->setCursor(hand);
    Image1->hide();
    Image1->MouseMove = [this](int b, int s, float x, float y) { Form_MouseMove(b, s, x, y); };
    Image1->MouseUp = [this](int b, int s, float x, float y) { Image1_MouseUp(b, s, x, y); };

    Gif89a1 = new imaging::Gif89a(client());
    Gif89a1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Gif89a1->hide();

    ImageIcon = new QLabel(client());
    ImageIcon->setCursor(noEntryArrowCursor());
    ImageIcon->hide();

    PicFocus = new FocusBox(this);
    PicFocus->Move(120, -500, 375, 255);
    PicFocus->KeyDown = [this](int& k, int s) { PicFocus_KeyDown(k, s); };

    SlideTimer = new ui::Timer(this, 0, false);
    SlideTimer->OnTimer = [this] { SlideTimer_Timer(); };
    TimerMouse = new ui::Timer(this, 2000, false);
    TimerMouse->OnTimer = [this] { TimerMouse_Timer(); };
    TimerPass = new ui::Timer(this, 0, false);
    TimerPass->OnTimer = [this] { TimerPass_Timer(); };
}

FullViewFrm::~FullViewFrm() = default;

// ---- Pointer ----------------------------------------------------------------------------------

void FullViewFrm::ShowPointer()
{
    for (int i = 0; i < 64 && platform::ShowCursor(true) <= 5; ++i) {
    }
}

void FullViewFrm::HidePointer()
{
    for (int i = 0; i < 64 && platform::ShowCursor(false) >= -5; ++i) {
    }
}

// ---- Load -------------------------------------------------------------------------------------

void FullViewFrm::applyBackground() { setBackColor(FullViewBackColor(gBackgroundColor)); }

void FullViewFrm::Form_Load()
{
    if (!gScreenSaverMode)
        setCaption(QStringLiteral("Corvala Full Screen View"));
    else
        platform::ignoreErrors([&] { saverLoadSteps(); });

    mIniFile = SettingsFilePath();
    mIniSection = QStringLiteral("Tessaly");
    mIniKey = QStringLiteral("ImageLastDisplayed");

    applyBackground();

    mSlideIndex = 0;
    if (gScreenSaverMode && gResumeLastDisplayed) {
        const int resume = gImageLastDisplayed;
        mSlideIndex = (resume >= 0 && resume <= SlideListLast && !gSlideFile[resume].isEmpty()) ? qint16(resume) : 0;
    }
    mLoadFailed = false;
    mLoadError.clear();
    mCdDriveFailed = false;

    if (gFullViewIsShow) {
        loadShowSteps();
        return;
    }
    // A single picture.
    if (gShowFilenames)
        Image1->setToolTipText(gFullViewImage);
    try {
        if (gFullViewIsGif) {
            Gif89a1->setFileName(gFullViewImage);
            if (Gif89a1->width() == 0) {
                Gif89a1->setFileName(QString());
                throw platform::fileExists(gFullViewImage) ? Error(platform::err::InvalidPicture)
                                                           : platform::notFoundError(gFullViewImage);
            }
        } else {
            loadStill(gFullViewImage);
        }
    } catch (const Error& e) {
        mLoadFailed = true;
        mLoadError = e.description();
    }
}

// Loads a still picture into Image1 at its own size. With shrinking on, a picture larger than
// the view is decoded straight at the size it will be shown (its own size is kept for the
// placement), so a large photograph is decoded and scaled once.
void FullViewFrm::loadStill(const QString& path)
{
    // Memory running out while decoding or placing the picture is a load failure like any other.
    try {
        loadStillPicture(path);
    } catch (const std::bad_alloc&) {
        throw Error(platform::err::OutOfMemory, path);
    }
}

QSize FullViewFrm::viewSize() const
{
    return QSize(width() > 0 ? width() : platform::screenWidthPixels(), height() > 0 ? height() : platform::screenHeightPixels());
}

void FullViewFrm::loadStillPicture(const QString& path)
{
    if (gStretchImages) {
        const QString host = platform::toHost(path);
        int error = 0;
        QSize own;
        QImage img = imaging::loadThumbnailFile(host, viewSize(), &error, &own);
        if (img.isNull())
            throw Error(error ? error : platform::err::InvalidPicture, path);
        Image1->setPicture(std::move(img), own);
    } else {
        Image1->setPicture(imaging::loadPictureOrThrow(path));
    }
}

// ---- Activation -------------------------------------------------------------------------------

// The timer's interval for a slide interval in seconds. The timer takes 0 to 65535 ms; a show
// file may hold any 16-bit number, so a value outside is taken as the nearest the timer takes
// (a negative one as 0, which leaves the show to the keys and the mouse).
int SlideTimerInterval(int seconds)
{
    return int(std::clamp<qint64>(qint64(seconds) * 1000, 0, 65535));
}

// Every step runs with errors ignored: a failing step is skipped and the next one runs, so
// the pointer always comes back and the ways out of the view always work.
void FullViewFrm::Form_Activate()
{
    using platform::ignoreErrors;
    QPointer<FullViewFrm> self(this);
    if (mLoadFailed) {
        if (gFullViewIsShow && gShowToolbar && !gScreenSaverMode) {
            ignoreErrors([] { NavigatorToolbar_Hide(); });
            ignoreErrors([] { SlideDoEvents(); });
            if (!self)
                return;
        }
        ignoreErrors([&] { Hide(); });
        ignoreErrors([] { SlideDoEvents(); });
        if (!self)
            return;
        ignoreErrors([&] {
            const QString path = gFullViewIsShow ? gSlideFile[mSlideIndex] : gFullViewImage;
            ui::MsgBox("Unable to view image:" + gCrLfCrLf + path + gCrLfCrLf + mLoadError + "...",
                       ui::kCritical + ui::kSystemModal, QStringLiteral("Corvala"));
        });
        if (!self)
            return;
        ui::Screen::setMousePointer(ui::kDefault);
        // A screen saver that may ask for its password covers the desktop again first, so
        // the password is never asked over the unlocked desktop.
        if (inSaverPasswordMode() && isHidden())
            ignoreErrors([&] { show(); });
        if (!Unload())
            ensureShownAfterCancel();
        return;
    }

    gLoadingSlide = platform::True;
    if (!Gif89a1->fileName().isEmpty()) {
        ignoreErrors([&] { placeGifAtActivation(); });
        if (!self)
            return;
    } else {
        ignoreErrors([&] { PlacePicture(false); });
        ignoreErrors([] { SlideDoEvents(); });
        if (!self)
            return;
        ignoreErrors([&] { Image1->show(); });
    }
    gLoadingSlide = platform::False;

    if (gScreenSaverMode && gSlideInterval == 0)
        gSlideInterval = 5;
    if (gFullViewIsShow && gSlideInterval != 0) {
        ignoreErrors([&] { SlideTimer->setInterval(SlideTimerInterval(gSlideInterval)); });
        SlideTimer->setEnabled(true);
    }
    if (gScreenSaverMode) {
        ignoreErrors([] { HidePointer(); });
        ignoreErrors([&] {
            ui::SetWindowPos(hWnd(), ui::HWND_TOPMOST, 0, 0, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOMOVE);
        });
    } else {
        TimerMouse->setEnabled(true);
    }

    ignoreErrors([&] { PicFocus->SetFocus(); });
    gMouseMoves = 0;
    ignoreErrors([] { SlideDoEvents(); });
    if (!self)
        return;
    ui::Screen::setMousePointer(ui::kDefault);
    prefetchNextSlide();
}

void FullViewFrm::placeGifAtActivation()
{
    QPointer<FullViewFrm> self(this);
    const double fw = ScaleWidth();
    const double fh = ScaleHeight();
    const double gw = ui::pixelsToTwipsX(Gif89a1->width());
    const double gh = ui::pixelsToTwipsY(Gif89a1->height());
    Gif89a1->move(ui::twipsToPixelsX((fw - gw) / 2), ui::twipsToPixelsY((fh - gh) / 2));
    Image1->setStretch(false);
    Image1->Move(0, 0, ui::Screen::Width(), ui::Screen::Height());
    Image1->show();
    SlideDoEvents();
    if (!self)
        return;
    Gif89a1->show();
    Gif89a1->raise();
}

// ---- Placement --------------------------------------------------------------------------------

void FullViewFrm::PlacePicture(bool exactHalves)
{
    PlacementInput in;
    in.width = Image1->Width();
    in.height = Image1->Height();
    in.viewWidth = ScaleWidth();
    in.viewHeight = ScaleHeight();
    in.shrink = gStretchImages != 0;
    in.enlarge = gEnlargeImages != 0;
    in.twipsPerPixelX = ui::Screen::TwipsPerPixelX();
    in.twipsPerPixelY = ui::Screen::TwipsPerPixelY();
    in.exactHalves = exactHalves;
    const PicturePlacement p = ComputePlacement(in);
    if (p.ratio != 0)
        mPictureRatio = p.ratio;
    if (p.scaled)
        Image1->setStretch(true);
    Image1->Move(p.left, p.top, p.width, p.height);
    // The one scaling of the picture for this slide, made now rather than at the first paint.
    Image1->prepare();
}

// ---- Mouse ------------------------------------------------------------------------------------

void FullViewFrm::TimerMouse_Timer()
{
    if (gFullViewIsShow && gShowToolbar && NavigatorToolbar_IsLoaded()) {
        const QPoint pos = QCursor::pos();
        mCursorPos = pos;
        const double x = pos.x() * ui::Screen::TwipsPerPixelX();
        const double y = pos.y() * ui::Screen::TwipsPerPixelY();
        const QRectF r = NavigatorToolbar_WindowRect();
        if (r.left() < x && x < r.left() + r.width() && r.top() < y && y < r.top() + r.height())
            return;
    }
    HidePointer();
}

void FullViewFrm::Form_MouseMove(int Button, int Shift, float X, float Y)
{
    if (gFullViewIsShow && gShowToolbar && !gScreenSaverMode)
        platform::ignoreErrors([] { NavigatorToolbar_HideHoverLabels(); });
    if (gScreenSaverMode) {
        if (!gLoadingSlide)
            countMouseMove();
    } else if (Image1->isVisible()) {
        ShowPointer();
    }
}

void FullViewFrm::Form_MouseUp(int Button, int Shift, float X, float Y) { Image1_MouseUp(Button, Shift, X, Y); }

void FullViewFrm::Image1_MouseUp(int Button, int Shift, float X, float Y)
{
    if (Button == ui::kRightButton && gFullViewIsShow && !gScreenSaverMode)
        SlideTimer_Timer();
    else
        FormUnload();
}

void FullViewFrm::PicFocus_KeyDown(int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); }

// ---- Ending -----------------------------------------------------------------------------------

void FullViewFrm::FormUnload()
{
    if (busy())
        return;
    QPointer<FullViewFrm> self(this);
    SlideTimer->setEnabled(false);
    SlideDoEvents();
    if (!self)
        return;
    if (!Unload())
        ensureShownAfterCancel();
}

void FullViewFrm::Form_Unload(int& Cancel)
{
    dropPrefetch();
    ShowPointer();
    if (!gFullViewIsShow)
        return;
    if (gShowToolbar && !gScreenSaverMode) {
        platform::ignoreErrors([] { NavigatorToolbar_Unload(); });
        SlideDoEvents();
    }
    if (gTopMostWindow) {
        if (ui::Form* main = ui::findForm(QStringLiteral("MainViewFrm")))
            ui::SetWindowPos(main->hWnd(), ui::HWND_TOPMOST, 0, 0, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOMOVE);
    }
    platform::ignoreErrors([&] { SlideShowSound_Stop(*this); });
    if (inSaverPasswordMode())
        platform::setScreenSaverRunning(false);
    if (gScreenSaverMode || gShowStartedDirect) {
        if (!ui::findForm(QStringLiteral("MainViewFrm")))
            ui::End();
    }
}

// ---- Animated GIF -----------------------------------------------------------------------------

bool IsAnimatedGif(const QString& path)
{
    if (platform::UCase(platform::Right(path, 4)) != QLatin1String(".GIF") || !gAnimateGIF89)
        return false;
    QByteArray head;
    platform::ignoreErrors([&] {
        QFile f(platform::toHost(path));
        if (QFileInfo(f).isFile() && f.open(QIODevice::ReadOnly))
            head = f.read(6);
    });
    return head.toUpper() == "GIF89A";
}
