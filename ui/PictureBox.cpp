/*
 * Keeps a control's drawing in an off-screen image and copies it to the screen when Qt asks, and
 * shows plain pictures in a second, lighter control. In the picture box a null canvas_ means the
 * back colour alone; otherwise it holds the picture with the drawings on it. Line, PSet and
 * PaintPicture make or grow the canvas, turn scale units into pixels, change the canvas and then
 * ask for a repaint. paintEvent first lets a Paint handler draw, then copies the canvas to the
 * widget. painting_ ties the two together, and lastSize_ keeps one change of size from being
 * reported twice.
 */
#include "ui/PictureBox.h"

#include <QPainter>
#include <QPaintEvent>
#include <cmath>

#include "platform/Error.h"

namespace ui {

namespace {
// Turns a 0x00BBGGRR colour into Qt's 0xAARRGGBB: red, 0x000000FF, becomes 0xFFFF0000. plot needs
// this order because it writes to the RGB32 canvas directly.
QRgb rgbOf(long color) { return toQColor(color).rgb(); }

// An opcode not listed here is drawn as a plain copy. PaintPicture relies on that: it takes
// SourceOver as the sign that the old pixels do not matter, and may then replace the canvas
// outright.
QPainter::CompositionMode modeFor(int opcode)
{
    switch (opcode) {
    case kSrcInvert: return QPainter::RasterOp_SourceXorDestination;
    case kSrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case kSrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case kNotSrcCopy: return QPainter::RasterOp_NotSource;
    case kDstInvert: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Only NaN counts as left out. A negative size is a real one, which PaintPicture uses for
// mirroring.
bool omitted(double v) { return std::isnan(v); }
} // namespace

// ---- Picture box ----------------------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent) : ControlT<QWidget>(parent)
{
    backColor_ = kButtonFace;
    foreColor_ = kWindowText;
    // Not marked opaque: Qt then keeps an opaque child's old pixels when it is moved, sized or
    // shown again inside a frame, and a picture drawn while the frame was hidden stayed black
    // on the screen until the window was repainted whole.
    lastSize_ = size();
}

double PictureBox::unitsPerPixelX() const { return scaleMode_ == kPixels ? 1.0 : Screen::TwipsPerPixelX(); }
double PictureBox::unitsPerPixelY() const { return scaleMode_ == kPixels ? 1.0 : Screen::TwipsPerPixelY(); }

void PictureBox::setScaleMode(int mode)
{
    // Checked before it is stored, so the unitsPerPixel functions can treat whatever is not
    // kPixels as twips.
    if (mode != kTwips && mode != kPixels)
        throw platform::Error(platform::err::InvalidPropertyValue);
    scaleMode_ = mode;
}

void PictureBox::setDrawMode(int mode)
{
    if (mode < 1 || mode > 16)
        throw platform::Error(platform::err::InvalidPropertyValue);
    drawMode_ = mode;
}

void PictureBox::setDrawWidth(int w)
{
    if (w < 1 || w > 32767)
        throw platform::Error(platform::err::InvalidPropertyValue);
    drawWidth_ = w;
}

void PictureBox::setBackColor(long color)
{
    backColor_ = color;
    // The original's new back colour clears the drawing too.
    Cls();
}

void PictureBox::setForeColor(long color) { foreColor_ = color; }

void PictureBox::setBorderStyle(int style) { borderStyle_ = style; }

// Must run before plot or a QPainter touches canvas_: a null canvas is 0 pixels wide, so plot
// would drop every pixel. A canvas that is already large enough is kept as it is.
void PictureBox::ensureCanvas()
{
    const int w = std::max(width(), picture_.width());
    const int h = std::max(height(), picture_.height());
    if (!canvas_.isNull() && canvas_.width() >= w && canvas_.height() >= h)
        return;
    // At least 1 by 1, because a QImage with a zero side is null and cannot be painted on.
    QImage grown(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    grown.fill(toQColor(backColor_));
    if (!canvas_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, canvas_);
    }
    canvas_ = grown;
}

void PictureBox::setPicture(const QImage& picture)
{
    picture_ = picture;
    // Dropped before the resize: resizeEvent grows any canvas it finds, and would copy a drawing
    // that Cls is about to replace.
    canvas_ = QImage();
    if (autoSize_ && !picture.isNull())
        resize(picture.size());
    Cls();
    CurrentX = CurrentY = 0;
    // Qt puts off the resize event of a hidden widget, so Resize is fired from here in that case.
    // If resizeEvent has already run, lastSize_ matches and nothing happens.
    noticeResize();
    if (Change)
        Change();
}

void PictureBox::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on && !picture_.isNull() && size() != picture_.size()) {
        resize(picture_.size());
        ensureCanvas();
        noticeResize();
    }
}

// Shares lastSize_ with resizeEvent: whichever sees the new size first stores it and fires, and
// the other finds no difference. The size is stored before the handler runs, so a nested call does
// not fire again for the same size.
void PictureBox::noticeResize()
{
    if (size() == lastSize_)
        return;
    lastSize_ = size();
    if (Resize)
        Resize();
}

// The result has the size of the box, not of the canvas. With a 300 by 200 canvas in a 100 by 250
// box, the caller gets the left 100 columns, and 50 rows of back colour below them.
QImage PictureBox::Image() const
{
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    if (canvas_.isNull()) {
        QImage blank(w, h, QImage::Format_RGB32);
        blank.fill(toQColor(backColor_));
        return blank;
    }
    if (canvas_.width() == w && canvas_.height() == h)
        return canvas_;
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(toQColor(backColor_));
    QPainter p(&out);
    p.drawImage(0, 0, canvas_);
    return out;
}

void PictureBox::Cls()
{
    const int w = std::max({width(), picture_.width(), 1});
    const int h = std::max({height(), picture_.height(), 1});
    if (picture_.format() == QImage::Format_RGB32 && picture_.width() == w && picture_.height() == h) {
        // An opaque picture that covers the box is the canvas itself until the first
        // drawing copies it: a large photo is not copied on the way to the screen.
        canvas_ = picture_;
    } else if (picture_.isNull()) {
        // The back colour alone: no canvas until something is drawn (ensureCanvas makes it),
        // so emptying a large box before a new drawing costs nothing.
        canvas_ = QImage();
    } else {
        // Reached by a picture that is smaller than the area or in another format. It is painted
        // over the back colour, which shows through transparent pixels and around the edges.
        canvas_ = QImage(w, h, QImage::Format_RGB32);
        canvas_.fill(toQColor(backColor_));
        if (!picture_.isNull()) {
            QPainter p(&canvas_);
            p.drawImage(0, 0, picture_);
        }
    }
    CurrentX = CurrentY = 0;
    // During a Paint handler the canvas is copied to the screen right afterwards. An update() here
    // would queue another paint event, which would run the handler again without end.
    if (!painting_)
        update();
}

// Rounds to the nearest pixel, with halves going up for negative values too. At 15 twips per
// pixel, 22 gives 1, 23 gives 2, and -22.5 gives -1.
QPoint PictureBox::toPixel(double x, double y) const
{
    return QPoint(int(std::floor(x / unitsPerPixelX() + 0.5)), int(std::floor(y / unitsPerPixelY() + 0.5)));
}

// Sets one pixel through the draw mode; points off the canvas are ignored, so callers need not
// clip. The modes work on the 24 colour bits only, and alpha is put back at the end. With kInvert,
// 0x00FF80 becomes 0xFF007F, and a second inversion gives 0x00FF80 again.
void PictureBox::plot(int x, int y, QRgb color)
{
    if (x < 0 || y < 0 || x >= canvas_.width() || y >= canvas_.height())
        return;
    // The non-const scanLine detaches shared pixel data first. Without that, drawing on a canvas
    // that Cls took from picture_ would change the picture as well.
    auto* line = reinterpret_cast<QRgb*>(canvas_.scanLine(y));
    const QRgb old = line[x] & 0xFFFFFF;
    const QRgb c = color & 0xFFFFFF;
    QRgb out;
    switch (drawMode_) {
    case kInvert: out = ~old; break;
    case kXorPen: out = old ^ c; break;
    case kNotXorPen: out = ~(old ^ c); break;
    case kBlackness: out = 0; break;
    case kWhiteness: out = 0xFFFFFF; break;
    case kNop: out = old; break;
    default: out = c; break;
    }
    line[x] = 0xFF000000u | (out & 0xFFFFFF);
}

void PictureBox::drawPixelLine(QPoint a, QPoint b, QRgb color)
{
    // Bresenham: every pixel of the line once, both ends included.
    int x0 = a.x(), y0 = a.y();
    const int x1 = b.x(), y1 = b.y();
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // err weighs the steps in x against those in y. From (0,0) to (3,1) it starts at 3 - 1 = 2,
    // and the pixels are (0,0), (1,0), (2,1) and (3,1).
    int err = dx + dy;
    for (;;) {
        plot(x0, y0, color);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void PictureBox::Line(double x1, double y1, double x2, double y2, long color, bool box, bool fill)
{
    ensureCanvas();
    const QRgb c = rgbOf(color < 0 ? foreColor_ : color);
    const QPoint a = toPixel(x1, y1), b = toPixel(x2, y2);
    // QPainter is used only for wide pens in copy mode, since it knows nothing of drawMode_.
    // Filled boxes, one-pixel lines and the other modes go through plot.
    if (drawWidth_ > 1 && drawMode_ == kCopyPen && !(box && fill)) {
        QPainter p(&canvas_);
        p.setPen(QPen(QColor(c), drawWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        if (box)
            p.drawRect(QRect(a, b).normalized());
        else
            p.drawLine(a, b);
    } else if (box) {
        // The corners may come in either order, so they are sorted before the loops run upwards.
        const int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
        const int t = std::min(a.y(), b.y()), btm = std::max(a.y(), b.y());
        if (fill) {
            for (int y = t; y <= btm; ++y)
                for (int x = l; x <= r; ++x)
                    plot(x, y, c);
        } else {
            // Each outline pixel once, so inverting twice restores the picture.
            for (int x = l; x <= r; ++x) {
                plot(x, t, c);
                if (btm != t)
                    plot(x, btm, c);
            }
            // The corners belong to the rows drawn above, so the sides start one row in. The tests
            // for btm and r keep a box one pixel high or wide from being plotted twice, which
            // would cancel an inversion.
            for (int y = t + 1; y < btm; ++y) {
                plot(l, y, c);
                if (r != l)
                    plot(r, y, c);
            }
        }
    } else {
        drawPixelLine(a, b, c);
    }
    CurrentX = x2;
    CurrentY = y2;
    if (!painting_)
        update();
}

void PictureBox::PSet(double x, double y, long color)
{
    ensureCanvas();
    const QPoint p = toPixel(x, y);
    plot(p.x(), p.y(), rgbOf(color < 0 ? foreColor_ : color));
    CurrentX = x;
    CurrentY = y;
    if (!painting_)
        update();
}

long PictureBox::Point(double x, double y) const
{
    const QPoint p = toPixel(x, y);
    if (p.x() < 0 || p.y() < 0 || p.x() >= std::max(width(), picture_.width()) || p.y() >= std::max(height(), picture_.height()))
        return -1;
    // Inside the box but not yet covered by a canvas: the back colour is what the screen shows
    // there.
    if (canvas_.isNull() || p.x() >= canvas_.width() || p.y() >= canvas_.height())
        return fromQColor(toQColor(backColor_));
    return fromQColor(QColor(canvas_.pixel(p)));
}

// Positions and given sizes, those of the source included, are in the box's scale units. Omitted
// sizes come from the source in pixels. The signs of the sizes only decide mirroring and the side
// of the start point on which the copy lies.
void PictureBox::PaintPicture(const QImage& source, double x1, double y1, double width1, double height1, double x2,
                              double y2, double width2, double height2, int opcode)
{
    if (source.isNull())
        throw platform::Error(platform::err::InvalidPicture);
    const double ux = unitsPerPixelX(), uy = unitsPerPixelY();
    const QPoint dst = toPixel(x1, y1);
    // At 15 twips per pixel a width of 1500 gives 100 pixels and -1500 gives -100; the sign is
    // kept for the steps below.
    int dw = omitted(width1) ? source.width() : int(std::lround(width1 / ux));
    int dh = omitted(height1) ? source.height() : int(std::lround(height1 / uy));
    const QPoint srcPos = toPixel(x2, y2);
    // An omitted source size means the rest of the picture: 200 pixels wide and starting at pixel
    // 50, it takes 150.
    const int sw = omitted(width2) ? source.width() - srcPos.x() : int(std::lround(width2 / ux));
    const int sh = omitted(height2) ? source.height() - srcPos.y() : int(std::lround(height2 / uy));
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) {
        ensureCanvas();
        return;
    }
    // The whole picture is used as it is; only a part is copied out.
    const QRect srcRect(srcPos, QSize(std::abs(sw), std::abs(sh)));
    QImage part = (srcRect == source.rect() ? source : source.copy(srcRect)).convertToFormat(QImage::Format_RGB32);
    // Two negative sizes cancel out, so the copy is mirrored only when the signs differ.
    const bool mirrorX = (dw < 0) != (sw < 0);
    const bool mirrorY = (dh < 0) != (sh < 0);
    if (mirrorX || mirrorY)
        part = part.mirrored(mirrorX, mirrorY);
    QRect target(dst, QSize(std::abs(dw), std::abs(dh)));
    // A negative width extends to the left of the start point: from x = 100 with dw = -40 the copy
    // fills columns 60 to 99. Height works the same way upwards.
    if (dw < 0)
        target.moveLeft(dst.x() + dw);
    if (dh < 0)
        target.moveTop(dst.y() + dh);
    const QPainter::CompositionMode mode = modeFor(opcode);
    const int canvasW = std::max({width(), picture_.width(), 1});
    const int canvasH = std::max({height(), picture_.height(), 1});
    // Taking over the canvas is right only if no old pixel would survive: a plain copy, unscaled,
    // over the whole area, with no larger canvas to lose.
    if (mode == QPainter::CompositionMode_SourceOver && target == QRect(0, 0, canvasW, canvasH)
        && part.size() == target.size() && (canvas_.isNull() || (canvas_.width() <= canvasW && canvas_.height() <= canvasH))) {
        // An opaque picture covering the whole canvas becomes the canvas until the next
        // drawing copies it: a large photo is neither blended nor copied on the way in.
        canvas_ = part;
    } else {
        ensureCanvas();
        QPainter p(&canvas_);
        p.setCompositionMode(mode);
        p.drawImage(target, part);
        p.end();
    }
    if (!painting_)
        update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    // The handler runs before the painter on the widget is opened, so what it draws on the canvas
    // is part of this same repaint. With AutoRedraw on it is not called.
    if (Paint && !autoRedraw_) {
        painting_ = true;
        runUserEvent(Paint);
        painting_ = false;
    }
    QPainter p(this);
    p.fillRect(rect(), toQColor(backColor_));
    if (!canvas_.isNull())
        p.drawImage(0, 0, canvas_);
}

void PictureBox::resizeEvent(QResizeEvent* e)
{
    ControlT<QWidget>::resizeEvent(e);
    // A drawing grows with the box; the back colour alone waits for the first drawing.
    if (!canvas_.isNull())
        ensureCanvas();
    if (size() != lastSize_) {
        lastSize_ = size();
        if (Resize)
            fire(Resize);
    }
}

// ---- Image ----------------------------------------------------------------------------------

Image::Image(QWidget* parent) : ControlT<QWidget>(parent) { stackAsLightweight(this); }

void Image::setPicture(const QImage& picture)
{
    picture_ = picture;
    // A null picture leaves the control at its present size.
    if (!stretch_ && !picture.isNull())
        resize(picture.size());
    update();
}

void Image::setStretch(bool on)
{
    // Turning stretch off returns the control to the picture's own size; turning it on keeps the
    // current size and scales the picture to it.
    stretch_ = on;
    if (!on && !picture_.isNull())
        resize(picture_.size());
    update();
}

void Image::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    if (stretch_)
        p.drawImage(rect(), picture_);
    else
        p.drawImage(0, 0, picture_);
}

} // namespace ui
