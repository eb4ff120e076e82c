// Windows metafiles (WMF, with and without the placeable header) and enhanced metafiles (EMF),
// played record by record onto a QPainter. The player keeps the device context the records
// expect: objects, pens, brushes, fonts, colours, mapping, clipping, saved states.
#include "imaging/Decoders.h"
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRegion>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace imaging::detail {

// Every byte becomes exactly one UTF-16 unit, so the text has n characters and a spacing array
// read beside the bytes keeps its indexes. Byte 0x85 takes high[5], which is 0x2026, while 0xE9
// passes through as U+00E9.
QString fromAnsi(const uchar* s, size_t n)
{
    // Windows-1252: Latin-1 but for 0x80-0x9F.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString out(qsizetype(n), Qt::Uninitialized);
    for (size_t i = 0; i < n; ++i)
        out[qsizetype(i)] = (s[i] >= 0x80 && s[i] < 0xA0) ? QChar(high[s[i] - 0x80]) : QChar(s[i]);
    return out;
}

namespace {

// Longest side in pixels of a picture sized by fitRender, and the thickest border frameRegion
// draws. At 4 bytes a pixel the largest canvas is 4096 x 4096 x 4 bytes, or 64 MiB.
constexpr int kMaxRenderSide = 4096;

// Coordinates and sizes computed in floating point are clamped to this before they become
// integers: far outside any picture we render, far inside the range of int.
constexpr double kCoordLimit = double(1 << 26);

// The largest em text is drawn at, in pixels; a larger font is drawn at this size.
constexpr double kMaxGlyphSize = 4000;
// How much narrower or wider than its height an em may be drawn through the font engine's
// glyph cache; text squeezed more goes as outlines.
constexpr double kMaxGlyphSqueeze = 8;

// Converting a NaN or an out-of-range double to int is undefined, and std::clamp hands a NaN
// through, so non-finite values are sorted out first. Plus infinity gives 67108864, minus infinity
// the negative of it, and NaN fails both comparisons and gives 0.
int clampToInt(double v)
{
    if (!std::isfinite(v))
        return v > 0 ? int(kCoordLimit) : v < 0 ? -int(kCoordLimit) : 0;
    return int(std::clamp(std::round(v), -kCoordLimit, kCoordLimit));
}

QPoint clampedPoint(QPointF p) { return QPoint(clampToInt(p.x()), clampToInt(p.y())); }

// The smallest integer rectangle holding r, with r first cut to the clamping limits.
QRect clampedRect(const QRectF& r)
{
    // The sum is not finite as soon as one of the four parts is not, so a single test covers them.
    // Such a rectangle becomes empty instead of being cut to the limits.
    if (!std::isfinite(r.left() + r.top() + r.width() + r.height()))
        return {};
    const QRectF limit(-kCoordLimit, -kCoordLimit, 2 * kCoordLimit, 2 * kCoordLimit);
    return r.normalized().intersected(limit).toAlignedRect();
}

// Maps the region one rectangle at a time and widens each result to whole pixels, so neighbours
// that touched still touch after scaling. Under a rotation mapRect returns the bounding box, so
// the result then covers more than the turned region.
QRegion mapRegion(const QTransform& t, const QRegion& r)
{
    QRegion out;
    for (const QRect& rc : r)
        out += clampedRect(t.mapRect(QRectF(rc)));
    return out;
}

// QRegion takes integer polygons, so curves are flattened and the corners rounded and clamped
// first. The fill rule is read from the path, so a caller has to set it before the call, as
// SELECTCLIPPATH does.
QRegion pathRegion(const QPainterPath& p)
{
    QPolygon poly;
    const QPolygonF f = p.toFillPolygon();
    poly.reserve(f.size());
    for (const QPointF& q : f)
        poly << clampedPoint(q);
    return QRegion(poly, p.fillRule());
}

// The set-map-mode records store the file's number unchecked, so a state may hold a value outside
// this list. pageToDevice treats such a value like MmText, one logical unit to one device pixel.
enum MapMode { MmText = 1, MmLoMetric, MmHiMetric, MmLoEnglish, MmHiEnglish, MmTwips, MmIsotropic, MmAnisotropic };

// Red sits in the lowest byte and blue in the third: 0x00FF8000 gives red 0, green 128, blue 255.
// The top byte is dropped, so flags stored there have no effect.
QColor colorRef(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The style packs several fields that qpen takes apart: the low four bits are the dash kind (5
// draws nothing), 0xF00 the end cap, 0xF000 the join, and 0x10000 marks a geometric pen.
struct Pen {
    int style = 0;      // PS_SOLID
    double width = 0;   // logical units; 0 = one pixel
    QColor color = Qt::black;
    bool isNull() const { return (style & 0x0F) == 5; }
};

struct Brush {
    int style = 0;      // BS_SOLID, BS_NULL 1, BS_HATCHED 2, patterns 3, 5, 6
    QColor color = Qt::white;
    int hatch = 0;
    // When this holds no image, qbrush paints with color instead. The records that create pattern
    // brushes set color to grey for that reason.
    QImage pattern;
    bool isNull() const { return style == 1; }
};

// The sign of height carries meaning: negative is the em height, positive the taller character
// cell, and 0 asks for the default size that text picks. escapement counts tenths of a degree.
struct Font {
    double height = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    QString face;
};

// One slot of an object table; kind tells which member counts. Selecting an object copies that
// member into State, so deleting the slot or reusing it later leaves the selected pen, brush or
// font as it was.
struct Object {
    enum Kind { None, PenObj, BrushObj, FontObj, RegionObj, Other } kind = None;
    Pen pen;
    Brush brush;
    Font font;
    QRegion region; // logical units
};

// Everything a save record keeps and a restore brings back, copied as a whole. The object tables,
// the path under construction and the outer map belong to the player instead and are not rolled
// back by a restore.
struct State {
    Pen pen;
    Brush brush;
    Font font;
    QColor textColor = Qt::black, bkColor = Qt::white;
    int bkMode = 2;        // OPAQUE
    int textAlign = 0;
    int polyFill = 1;      // ALTERNATE
    int rop2 = 13;         // R2_COPYPEN
    int mapMode = MmText;
    double charExtra = 0;      // logical units after every character
    double breakExtra = 0;     // logical units shared among the break characters of a line
    int breakCount = 0;
    bool clockwise = false;
    QPointF winOrg, vpOrg;
    QSizeF winExt{1, 1}, vpExt{1, 1};
    QTransform world;
    // Kept in logical units and mapped anew when it is used, so a change of mapping between two
    // records also moves the point where the next line starts.
    QPointF cur;
    // clip has a meaning only while this is set; otherwise drawing is limited by the picture
    // alone. The region is in image pixels, so later window, viewport or world records do not move
    // a clip that is already in place.
    bool clipped = false;
    QRegion clip;          // image pixels
};

// Works in one of two ways. With measuring set nothing is painted and the extents of the drawing
// are united in measured, in device units. Otherwise begin must have run first. Between records
// the painter has an identity transform and plain source-over mode, and a method that changes
// either puts it back, because shapes arrive already mapped to image pixels.
class Player {
public:
    // Declared before painter so that it is destroyed after it. A damaged file makes the render
    // functions return while painting is still active, and the painter then ends on an image that
    // still exists.
    QImage image;
    QPainter painter;
    State st;
    std::vector<State> saved;
    bool wmf = true;
    bool measuring = false;
    QRectF measured;
    mutable QTransform outer; // device -> image
    // WMF: the picture's frame in logical units; the device -> image map is fixed when the
    // records first use the mapping, so the frame fills the picture however the records set
    // the window and viewport, and later mapping records move and scale what follows.
    mutable bool outerPending = false;
    QRectF frameLogical;
    // Pixels per millimetre of the reference device, used by the metric, inch and twip map modes.
    // The default is 96 dots per inch, about 3.78 pixels per millimetre; renderEmf replaces it
    // with the value from the file's header.
    QSizeF devPerMm{96 / 25.4, 96 / 25.4};
    // While set, shapeImage and the line methods append to path and paint nothing. The EMF path
    // records switch it on and off.
    bool inPath = false;
    QPainterPath path;     // image pixels
    QPainterPath pathCursor;

    bool begin(QSize size)
    {
        if (measuring)
            return true;
        // Transparent pixels straight from calloc: the pages of a large canvas that nothing is
        // drawn on are never touched, so a big frame around little drawing stays cheap.
        const qsizetype stride = qsizetype(size.width()) * 4;
        void* pixels = std::calloc(size_t(stride), size_t(size.height()));
        if (!pixels)
            throw std::bad_alloc();
        // The image wraps the buffer without copying it and calls the cleanup function when the
        // last image sharing the data goes away. The picture handed out by finish therefore
        // outlives the player.
        image = QImage(static_cast<uchar*>(pixels), size.width(), size.height(), stride,
                       QImage::Format_ARGB32_Premultiplied, [](void* m) { std::free(m); }, pixels);
        painter.begin(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        return true;
    }

    QImage finish()
    {
        // The painter has to let go of the image before the image is handed on, so that drawing is
        // complete and the caller's copy is not shared with an active painter.
        if (painter.isActive())
            painter.end();
        return image;
    }

    // Page (logical) to device mapping of the current map mode.
    QTransform pageToDevice() const
    {
        // Scale and origins combine as device = (logical - winOrg) * scale + vpOrg. With a window
        // extent of 1000, a viewport extent of 200, window origin 100 and viewport origin 10, the
        // scale is 0.2 and logical 600 lands on 110.
        double sx = 1, sy = 1;
        double mm = 0;
        switch (st.mapMode) {
        case MmLoMetric: mm = 0.1; break;
        case MmHiMetric: mm = 0.01; break;
        case MmLoEnglish: mm = 0.254; break;
        case MmHiEnglish: mm = 0.0254; break;
        case MmTwips: mm = 25.4 / 1440; break;
        case MmIsotropic:
        case MmAnisotropic: {
            // A zero window extent counts as 1, which keeps the division below defined for files
            // that set an empty window.
            const double wx = st.winExt.width() ? st.winExt.width() : 1, wy = st.winExt.height() ? st.winExt.height() : 1;
            sx = st.vpExt.width() / wx;
            sy = st.vpExt.height() / wy;
            // The isotropic mode uses the smaller of the two scales for both axes, and each axis
            // keeps its own direction. Scales of 2 and -0.5 become 0.5 and -0.5.
            if (st.mapMode == MmIsotropic) {
                const double s = std::min(std::fabs(sx), std::fabs(sy));
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
            break;
        }
        default: break;
        }
        if (mm > 0) {
            // In the fixed-unit modes y grows upwards, hence the minus sign on the vertical scale.
            // At 96 dots per inch a unit of MmLoMetric, 0.1 mm, is about 0.38 pixels.
            sx = devPerMm.width() * mm;
            sy = -devPerMm.height() * mm;
        }
        return QTransform(sx, 0, 0, sy, st.vpOrg.x() - st.winOrg.x() * sx, st.vpOrg.y() - st.winOrg.y() * sy);
    }

    // Maps logical units to image pixels. With Qt's row vectors the left factor acts first: the
    // world transform, then the page mapping, then outer. While measuring, outer is left out, so
    // the extents come back in device units and renderWmf can derive outer from them.
    QTransform xf() const
    {
        if (measuring)
            return st.world * pageToDevice();
        // Runs on the first mapping after renderWmf set the flag. The flag is cleared so that
        // later mapping records move the drawing instead of refitting the frame. A frame 1000
        // device units wide on a 500 pixel image gives a scale of 0.5. If the mapped frame is
        // empty or not finite, outer stays as it was.
        if (outerPending) {
            outerPending = false;
            const QRectF dev = pageToDevice().mapRect(frameLogical);
            if (dev.width() > 0 && dev.height() > 0 && std::isfinite(dev.width() + dev.height() + dev.x() + dev.y()))
                outer = QTransform::fromTranslate(-dev.x(), -dev.y())
                    * QTransform::fromScale(image.width() / dev.width(), image.height() / dev.height());
        }
        return st.world * pageToDevice() * outer;
    }

    double penWidth(const QTransform& t) const
    {
        // The root of the determinant is the mean scale of the two axes. Scales of 4 and 1 give 2,
        // so a pen 3 units wide becomes 6 pixels. A result thinner than one pixel is raised to
        // one.
        const double scale = std::sqrt(std::fabs(t.determinant()));
        return std::max(1.0, st.pen.width * scale);
    }

    QPen qpen(const QTransform& t) const
    {
        if (st.pen.isNull())
            return Qt::NoPen;
        const double w = st.pen.width > 0 ? penWidth(t) : 1.0;
        QPen p(st.pen.color, w);
        const int kind = st.pen.style & 0x0F;
        // Dashes apply to pens up to 1.5 pixels wide, while a wider pen is drawn solid unless it
        // is geometric (0x10000). Dash style 1 with 3 pixels is therefore a solid line as an
        // ordinary pen and a dashed one as a geometric pen.
        const bool thick = w > 1.5 && !(st.pen.style & 0x10000);
        if (!thick) {
            switch (kind) {
            case 1: p.setStyle(Qt::DashLine); break;
            case 2: p.setStyle(Qt::DotLine); break;
            case 3: p.setStyle(Qt::DashDotLine); break;
            case 4: p.setStyle(Qt::DashDotDotLine); break;
            default: break;
            }
        }
        switch (st.pen.style & 0xF00) {
        case 0x100: p.setCapStyle(Qt::SquareCap); break;
        case 0x200: p.setCapStyle(Qt::FlatCap); break;
        default: p.setCapStyle(Qt::RoundCap); break;
        }
        switch (st.pen.style & 0xF000) {
        case 0x1000: p.setJoinStyle(Qt::BevelJoin); break;
        case 0x2000: p.setJoinStyle(Qt::MiterJoin); break;
        default: p.setJoinStyle(Qt::RoundJoin); break;
        }
        return p;
    }

    QBrush qbrush(const Brush& b) const
    {
        switch (b.style) {
        case 1: return Qt::NoBrush;
        case 2: {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            // The hatch number comes straight from the file, so it is clamped to the six entries
            // of the table before it is used as an index.
            return QBrush(b.color, hatches[std::clamp(b.hatch, 0, 5)]);
        }
        case 3: case 5: case 6:
            if (!b.pattern.isNull())
                return QBrush(b.pattern);
            return QBrush(b.color);
        default: return QBrush(b.color);
        }
    }

    // The binary raster operations (R2_*) as composition modes; copy, black and white need
    // no destination and draw over it.
    static QPainter::CompositionMode rop2Mode(int rop2)
    {
        // Codes without a case paint plainly. Among them, 1 and 16 get their pen colour replaced
        // by black or white in shapeImage, and 11 makes shapeImage return before it paints.
        switch (rop2) {
        case 2: return QPainter::RasterOp_NotSourceAndNotDestination; // R2_NOTMERGEPEN
        case 3: return QPainter::RasterOp_NotSourceAndDestination;    // R2_MASKNOTPEN
        case 4: return QPainter::RasterOp_NotSource;                  // R2_NOTCOPYPEN
        case 5: return QPainter::RasterOp_SourceAndNotDestination;    // R2_MASKPENNOT
        case 6: return QPainter::RasterOp_NotDestination;             // R2_NOT
        case 7: return QPainter::RasterOp_SourceXorDestination;       // R2_XORPEN
        case 8: return QPainter::RasterOp_NotSourceOrNotDestination;  // R2_NOTMASKPEN
        case 9: return QPainter::RasterOp_SourceAndDestination;       // R2_MASKPEN
        case 10: return QPainter::RasterOp_NotSourceXorDestination;   // R2_NOTXORPEN
        case 12: return QPainter::RasterOp_NotSourceOrDestination;    // R2_MERGENOTPEN
        case 14: return QPainter::RasterOp_SourceOrNotDestination;    // R2_MERGEPENNOT
        case 15: return QPainter::RasterOp_SourceOrDestination;       // R2_MERGEPEN
        default: return QPainter::CompositionMode_SourceOver;
        }
    }

    static bool needsDestination(QPainter::CompositionMode m)
    {
        // The two modes named here take their result from the source alone. For the others the
        // pixels underneath matter, and callers then run whiteBehind before they paint.
        return m != QPainter::CompositionMode_SourceOver && m != QPainter::RasterOp_NotSource;
    }

    // Our pictures start transparent, but the records were drawn on a white page: where an
    // operation reads the destination, the page's white is put under what is there first.
    void whiteBehind(const QPainterPath& area)
    {
        // The painter is left in this mode, so callers set their own mode afterwards. Opaque
        // pixels keep their colour under DestinationOver and transparent ones turn white, so
        // preparing the same area twice changes nothing more.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        painter.fillPath(area, Qt::white);
    }

    void applyRop() { painter.setCompositionMode(rop2Mode(st.rop2)); }

    void applyClip()
    {
        if (measuring)
            return;
        // The painter reads a clip region through its current transform, and st.clip is in image
        // pixels. The transform therefore has to be the identity before the region is set.
        painter.setTransform(QTransform());
        if (st.clipped)
            painter.setClipRegion(st.clip);
        else
            painter.setClipping(false);
    }

    bool ropSkips() const { return st.rop2 == 11; } // R2_NOP

    // Fill and/or outline a shape given in image pixels.
    void shapeImage(QPainterPath p, bool fill, bool stroke)
    {
        // Tested before measuring, so the pieces of a path are not counted while they are
        // collected. They reach measured or the painter when a fill or stroke record hands the
        // finished path to this method again.
        if (inPath) {
            path.addPath(p);
            return;
        }
        if (measuring) {
            // The rectangle around the control points encloses the curve and is cheaper to get
            // than its exact bounds. The extent of a curve can therefore come out somewhat larger
            // than what is drawn. Pen width is not counted.
            measured |= p.controlPointRect();
            return;
        }
        if (ropSkips())
            return;
        p.setFillRule(st.polyFill == 2 ? Qt::WindingFill : Qt::OddEvenFill);
        if (needsDestination(rop2Mode(st.rop2))) {
            // Filled one after the other, not united: the union of a long dashed outline
            // takes the path clipper minutes, and unsmoothed fills give the same pixels.
            if (fill && !st.brush.isNull())
                whiteBehind(p);
            if (stroke && !st.pen.isNull())
                whiteBehind(QPainterPathStroker(qpen(xf())).createStroke(p));
        }
        applyRop();
        if (fill && !st.brush.isNull()) {
            // A hatch pattern leaves gaps between its lines. In opaque background mode (2) the
            // gaps get the background colour, so that colour is laid down first and the hatch
            // drawn on top.
            if (st.brush.style == 2 && st.bkMode == 2)
                painter.fillPath(p, st.bkColor);
            painter.fillPath(p, qbrush(st.brush));
        }
        if (stroke && !st.pen.isNull()) {
            // The black and white operations ignore the pen's own colour, yet rop2Mode gives them
            // plain painting. The colour is replaced here, while width, dashes, caps and joins
            // stay as selected.
            if (st.rop2 == 1 || st.rop2 == 16) {
                QPen pen = qpen(xf());
                pen.setColor(st.rop2 == 1 ? Qt::black : Qt::white);
                painter.strokePath(p, pen);
            } else {
                painter.strokePath(p, qpen(xf()));
            }
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    void shape(const QPainterPath& logical, bool fill, bool stroke) { shapeImage(xf().map(logical), fill, stroke); }

    void moveTo(QPointF p)
    {
        st.cur = p;
        if (inPath)
            path.moveTo(xf().map(p));
    }

    void lineTo(QPointF p)
    {
        if (inPath) {
            // A line record may be the first one inside a path. The path then starts at the
            // current position, because without this move Qt would start it at the point (0, 0).
            if (path.elementCount() == 0)
                path.moveTo(xf().map(st.cur));
            path.lineTo(xf().map(p));
        } else {
            QPainterPath l(st.cur);
            l.lineTo(p);
            shape(l, false, true);
        }
        st.cur = p;
    }

    void poly(const QList<QPointF>& pts, bool closed)
    {
        if (pts.isEmpty())
            return;
        // An open polyline in a path is added point by point as a new subpath; closed polygons go
        // through shape, which appends them as well. Neither way changes st.cur, since polygons
        // and polylines leave the current position alone.
        if (inPath && !closed) {
            const QTransform t = xf();
            path.moveTo(t.map(pts[0]));
            for (int i = 1; i < pts.size(); ++i)
                path.lineTo(t.map(pts[i]));
            return;
        }
        QPainterPath p;
        p.addPolygon(QPolygonF(pts));
        if (closed)
            p.closeSubpath();
        shape(p, closed, true);
    }

    void bezier(const QList<QPointF>& pts, bool fromCurrent)
    {
        QPainterPath p;
        // After the start point the list is read in threes: two control points and an end point.
        // Seven points with their own start give two curves, from points 1 to 3 and 4 to 6. Points
        // left over that do not fill a group of three are not drawn.
        int i = 0;
        if (fromCurrent) {
            p.moveTo(st.cur);
        } else {
            if (pts.isEmpty())
                return;
            p.moveTo(pts[0]);
            i = 1;
        }
        for (; i + 2 < pts.size(); i += 3)
            p.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
        if (fromCurrent && !pts.isEmpty())
            st.cur = pts[std::min<qsizetype>(pts.size(), i) - 1];
        if (inPath) {
            QPainterPath m = xf().map(p);
            // connectPath carries on the open subpath, so a curve that starts at the current
            // position joins the line before it and fills as one outline. addPath would begin a
            // separate piece.
            if (path.elementCount() && fromCurrent)
                path.connectPath(m);
            else
                path.addPath(m);
            return;
        }
        shape(p, false, true);
    }

    static QRectF box(double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)).normalized(); }

    void rectangle(const QRectF& r) { QPainterPath p; p.addRect(r); shape(p, true, true); }
    void ellipse(const QRectF& r) { QPainterPath p; p.addEllipse(r); shape(p, true, true); }
    void roundRect(const QRectF& r, double w, double h)
    {
        QPainterPath p;
        // The record gives the full width and height of the corner ellipse, while Qt expects
        // radii: a value of 20 means a radius of 10. Negative sizes are taken by their amount.
        p.addRoundedRect(r, std::fabs(w) / 2, std::fabs(h) / 2);
        shape(p, true, true);
    }

    // kind: 0 arc, 1 chord, 2 pie, 3 arc continuing from the current position.
    void arc(QRectF b, QPointF s, QPointF e, int kind)
    {
        QTransform t = xf();
        const bool axisAligned = std::fabs(t.m12()) < 1e-9 && std::fabs(t.m21()) < 1e-9;
        // In the map modes with y upwards, an arc built in logical units would run the opposite
        // way once mapped. Box and end points are therefore mapped to pixels first when the
        // mapping has no rotation or shear; otherwise the arc is built in logical units and mapped
        // at the end.
        if (axisAligned) { // the direction counts on the device
            b = t.mapRect(b);
            s = t.map(s);
            e = t.map(e);
            t = QTransform();
        }
        const QPointF c = b.center();
        const double rx = b.width() / 2, ry = b.height() / 2;
        if (rx <= 0 || ry <= 0)
            return;
        // Dividing by the radii turns the ellipse into a unit circle, which is how Qt counts arc
        // angles, and y is negated because Qt's angles run anticlockwise. With radii 100 and 50
        // around (0, 0), the point (100, -50) gives 45 degrees, not its geometric 26.6.
        auto angle = [&](QPointF p) { return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / M_PI; };
        const double a0 = angle(s);
        double sweep = angle(e) - a0;
        // The sweep is moved by full turns until its sign fits the arc direction. From 90 to 0
        // degrees the difference is -90, so the anticlockwise sweep is 270. Equal start and end
        // angles give a full turn, which draws the whole ellipse.
        if (!st.clockwise) {
            while (sweep <= 0) sweep += 360;
        } else {
            while (sweep >= 0) sweep -= 360;
        }
        QPainterPath p;
        if (kind == 2) {
            p.moveTo(c);
            p.arcTo(b, a0, sweep);
            p.closeSubpath();
        } else if (kind == 3) { // a line from the current position to the arc's start, then the arc
            p.moveTo(axisAligned ? xf().map(st.cur) : st.cur);
            QPainterPath start;
            start.arcMoveTo(b, a0);
            p.lineTo(start.currentPosition());
            p.arcTo(b, a0, sweep);
            const QPointF end = p.currentPosition();
            // The path is in pixels when the box was mapped beforehand, whereas st.cur is in
            // logical units, so the end point goes back through the inverse mapping. Later lines
            // then continue from the arc's end.
            st.cur = axisAligned ? xf().inverted().map(end) : end;
        } else {
            p.arcMoveTo(b, a0);
            p.arcTo(b, a0, sweep);
            if (kind == 1)
                p.closeSubpath();
        }
        QPainterPath img = axisAligned ? p : xf().map(p);
        shapeImage(img, kind == 1 || kind == 2, true);
    }

    void text(QPointF ref, const QString& s, const std::vector<double>& dx, int options, const QRectF& rect)
    {
        const QTransform t = xf();
        // With this alignment bit the text starts at the current position and the record's own
        // point is ignored. The position is then moved to the end of the text at the bottom of
        // this method.
        if (st.textAlign & 1)
            ref = st.cur;
        if (measuring) {
            // The anchor point alone enters the extent, as one unit square; the width and height
            // of the characters are not measured.
            measured |= QRectF(t.map(ref), QSizeF(1, 1));
            return;
        }
        const bool hasRect = (options & 0x06) && rect.isValid();
        // Comes before the test for an empty string, because a record without characters can still
        // fill its rectangle with the background colour.
        if (hasRect && (options & 0x02)) { // ETO_OPAQUE
            QPainterPath p;
            p.addRect(rect);
            painter.fillPath(t.map(p), st.bkColor);
        }
        if (s.isEmpty())
            return;
        // The characters are drawn upright at `size` pixels and then widened by k along the
        // baseline: the em is size pixels tall and size * k wide on the picture.
        const double sx = std::hypot(t.m11(), t.m12()), sy = std::hypot(t.m21(), t.m22());
        const QPointF origin = t.map(ref);
        // Written as a negated comparison so that a NaN scale is refused together with zero. This
        // also keeps the division sx / sy below defined.
        if (!(sx > 0 && sy > 0) || !std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(origin.x() + origin.y()))
            return;
        // Height -12 at a vertical scale of 2 gives 24 pixels. Height 20 at the same scale is a
        // cell of 40 pixels, of which 0.8, or 32, is used for the em. Height 0 gives 16 pixels
        // whatever the scale.
        double px = std::fabs(st.font.height) * sy;
        if (st.font.height > 0)
            px *= 0.8; // a positive height is the cell, the glyphs are smaller
        if (st.font.height == 0)
            px = 16;
        if (px < 0.5)
            return;
        // px is at least 0.5 here, so the rounded size is at least 1, which setPixelSize needs and
        // the division in the next line relies on. The upper bound on k keeps size * k within
        // kCoordLimit.
        const int size = clampToInt(std::min(px, kMaxGlyphSize));
        const double k = std::min(sx / sy, kCoordLimit / size);
        if (size * k < 0.5) // flattened to nothing
            return;
        // Squeezed further one way than the other, the characters go as outlines that the
        // painter fills itself: the font engine's rasterizer fails on a glyph flattened into
        // a pixel row or two, and Qt then copies a glyph bitmap that was never made.
        const bool outlines = k > kMaxGlyphSqueeze || k < 1 / kMaxGlyphSqueeze;
        QFont f(st.font.face.isEmpty() ? QStringLiteral("Sans Serif") : st.font.face);
        f.setPixelSize(size);
        // Weight 0 means no preference and becomes 400, the normal weight. Other values from the
        // file are brought into 100 to 900.
        f.setWeight(QFont::Weight(std::clamp(st.font.weight ? st.font.weight : 400, 100, 900)));
        f.setItalic(st.font.italic);
        f.setUnderline(st.font.underline);
        f.setStrikeOut(st.font.strikeOut);
        const QFontMetricsF fm(f);
        std::vector<double> pos; // start of each character along the baseline, painter units
        double width = 0;
        if (!dx.empty()) {
            // Spacings from the record replace the font's own widths. They are scaled by sy
            // because the painter later stretches the baseline by k = sx / sy: a spacing of 10
            // with sx 3 and sy 2 is stored as 20 and ends up 30 pixels wide. Characters beyond the
            // end of the list get no advance.
            for (qsizetype i = 0; i < s.size(); ++i) {
                pos.push_back(width);
                width += (size_t(i) < dx.size() ? dx[size_t(i)] : 0) * sy;
            }
        } else if (st.charExtra != 0 || (st.breakCount > 0 && st.breakExtra != 0)) {
            // Extra space after every character, and the justification's extra shared
            // among the break characters (spaces) of the line.
            const double perBreak = st.breakCount > 0 ? st.breakExtra / st.breakCount : 0;
            // With breakExtra 30 and breakCount 3, each space is widened by 10 logical units on
            // top of charExtra. The extras are scaled by sy for the same reason as the record's
            // spacings, while the font's advance is already in painter units.
            for (qsizetype i = 0; i < s.size(); ++i) {
                pos.push_back(width);
                width += fm.horizontalAdvance(s[i]) + (st.charExtra + (s[i] == QLatin1Char(' ') ? perBreak : 0)) * sy;
            }
        } else {
            width = fm.horizontalAdvance(s);
            // Outlines are added one character at a time, so they need a start for each one even
            // where drawText would place the whole string at once. An empty pos is what later
            // selects the single drawText call.
            if (outlines) {
                double at = 0;
                for (qsizetype i = 0; i < s.size(); ++i) {
                    pos.push_back(at);
                    at += fm.horizontalAdvance(s[i]);
                }
            }
        }
        double x = 0;
        // Bits 2 and 4 together centre the text on the reference point, and 2 alone ends it there.
        // Otherwise x stays 0 and the text begins at the point.
        switch (st.textAlign & 6) {
        case 6: x = -width / 2; break;
        case 2: x = -width; break;
        default: break;
        }
        // base is the distance from the reference point down to the baseline. By default the point
        // is the top of the text, so the baseline lies one ascent below it; with 24 the point is
        // on the baseline, and with 8 it is the bottom, a descent under it.
        double base = fm.ascent();
        if ((st.textAlign & 24) == 24)
            base = 0;
        else if (st.textAlign & 8)
            base = -fm.descent();

        QTransform m;
        m.translate(origin.x(), origin.y());
        // The escapement is in tenths of a degree anticlockwise, while the painter turns clockwise
        // for positive angles, hence the sign. A value of 900 becomes -90 and the text runs
        // upwards.
        double angle = -std::fmod(double(st.font.escapement), 3600.0) / 10.0;
        if (t.determinant() > 0 && t.m22() < 0)
            angle = -angle;
        // Qt puts later calls in front, so a point is first stretched along the baseline, then
        // turned, then moved to the origin. Stretching after the turn would slant rotated text.
        m.rotate(angle);
        m.scale(k, 1);
        // Whether the characters from `from` to `to` along the baseline, an em around them,
        // reach the picture: the rest are not drawn, however far away the file puts them.
        const QRectF page(image.rect());
        auto reaches = [&](double from, double to) {
            const QRectF box(QPointF(std::min(from, to) - size, base - fm.ascent() - size),
                             QPointF(std::max(from, to) + size, base + fm.descent() + size));
            return m.mapRect(box).intersects(page);
        };

        // Set before painter.save, so the mode stays in force after restore and has to be reset by
        // hand at the end.
        applyRop();
        painter.save();
        if (hasRect && (options & 0x04)) { // ETO_CLIPPED
            QPainterPath p;
            p.addRect(rect);
            // Has to happen while the painter's transform is still the identity, since t.map
            // already delivers image pixels. The clip is added to the one the records set and goes
            // away with restore.
            painter.setClipPath(t.map(p), Qt::IntersectClip);
        }
        painter.setTransform(m);
        painter.setFont(f);
        // The background box is given in painter units, so it is turned and stretched together
        // with the text. It covers the full advance width and the font's height, and it must be
        // drawn before the characters.
        if (st.bkMode == 2 && reaches(x, x + width))
            painter.fillRect(QRectF(x, base - fm.ascent(), width, fm.height()), st.bkColor);
        painter.setPen(st.textColor);
        if (outlines) {
            QPainterPath glyphs;
            for (qsizetype i = 0; i < s.size(); ++i) {
                const double at = x + pos[size_t(i)];
                // Characters are tested one by one, so a long string that crosses the picture
                // costs outlines just for the part that shows.
                if (reaches(at, at + fm.horizontalAdvance(s[i])))
                    glyphs.addText(QPointF(at, base), f, QString(s[i])); // underline and strike-out too
            }
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.fillPath(glyphs, st.textColor);
        } else if (pos.empty()) {
            if (reaches(x, x + width))
                painter.drawText(QPointF(x, base), s);
        } else {
            for (qsizetype i = 0; i < s.size(); ++i) {
                const double at = x + pos[size_t(i)];
                if (reaches(at, at + fm.horizontalAdvance(s[i])))
                    painter.drawText(QPointF(at, base), QString(s[i]));
            }
        }
        painter.restore();
        applyClip();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The end of the text lies x + width along the baseline. m takes it to image pixels and
        // the inverse of t back to logical units, ready for a following text or line record.
        if (st.textAlign & 1)
            st.cur = (m * t.inverted()).map(QPointF(x + width, 0));
    }

    // The source of a transfer whose source extent is its destination's (BitBlt): the part of
    // the bitmap it covers. Where the logical units are larger than pixels that part would
    // leave the bitmap; the bitmap then stretches to the destination, as it was meant to.
    static QRectF sourceOf(const QImage& img, double x, double y, const QRectF& dst)
    {
        // For a 32 x 32 bitmap read from (8, 0) with a destination of 16 x 16, the part is columns
        // 8 to 24 and rows 0 to 16. A destination of 640 x 640 gives columns 8 to 32 and all rows,
        // stretched over the whole destination. A start outside the bitmap selects all of it.
        const QRectF wanted(x, y, std::fabs(dst.width()), std::fabs(dst.height()));
        const QRectF part = wanted.intersected(QRectF(img.rect()));
        return part.isEmpty() ? QRectF(img.rect()) : part;
    }

    // A block transfer of a bitmap (or of the brush alone when src is null) onto a logical rectangle.
    void blit(const QRectF& dst, const QImage& src, QRectF srcRect, quint32 rop, double opacity = 1)
    {
        if (measuring) {
            measured |= xf().mapRect(dst.normalized());
            return;
        }
        if (dst.width() == 0 || dst.height() == 0)
            return;
        // The operation code is in the upper half: 0x00CC0020, a plain copy, gives 0xCC. The five
        // codes listed here do not use the source, so they are done with the brush or a constant
        // colour. A null source with another code paints nothing.
        const quint32 code = rop >> 16;
        if (src.isNull() || code == 0xF0 || code == 0x5A || code == 0x55 || code == 0x00 || code == 0xFF) {
            QPainterPath p;
            p.addRect(dst.normalized());
            const QPainterPath img = xf().map(p);
            if (code == 0x55 || code == 0x5A)
                whiteBehind(img);
            switch (code) {
            case 0x00: painter.fillPath(img, Qt::black); break;
            case 0xFF: painter.fillPath(img, Qt::white); break;
            // This mode takes its result from the destination alone, so the white merely marks
            // which pixels to invert.
            case 0x55:
                painter.setCompositionMode(QPainter::RasterOp_NotDestination);
                painter.fillPath(img, Qt::white);
                break;
            case 0x5A:
                painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                painter.fillPath(img, qbrush(st.brush));
                break;
            case 0xF0:
                if (!st.brush.isNull())
                    painter.fillPath(img, qbrush(st.brush));
                break;
            default: break;
            }
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            return;
        }
        // An empty source rectangle means the whole bitmap. Callers that cut the rectangle to the
        // bitmap and may end up with nothing have to test for that before they call.
        if (srcRect.width() <= 0 || srcRect.height() <= 0)
            srcRect = QRectF(src.rect());
        QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
        // Codes outside this list are drawn as a plain copy of the source, which keeps the bitmap
        // visible for combinations of source, brush and destination that have no case here.
        switch (code) {
        case 0x88: m = QPainter::RasterOp_SourceAndDestination; break;
        case 0xEE: m = QPainter::RasterOp_SourceOrDestination; break;
        case 0x66: m = QPainter::RasterOp_SourceXorDestination; break;
        case 0x33: m = QPainter::RasterOp_NotSource; break;
        case 0x44: m = QPainter::RasterOp_SourceAndNotDestination; break;
        case 0xBB: m = QPainter::RasterOp_NotSourceOrDestination; break;
        case 0x11: m = QPainter::RasterOp_NotSourceAndNotDestination; break;
        case 0xAA: return; // the destination stays
        default: break;
        }
        if (needsDestination(m)) {
            QPainterPath p;
            p.addRect(dst.normalized());
            whiteBehind(xf().map(p));
        }
        // Maps the source rectangle onto the destination. Source (10, 0, 50, 50) to destination
        // (100, 50, 200, 200) has a scale of 4 and an x offset of 100 - 10 * 4 = 60, so column 10
        // lands on 100 and column 60 on 300. A negative destination size gives a negative scale
        // and mirrors the bitmap.
        const QTransform place(dst.width() / srcRect.width(), 0, 0, dst.height() / srcRect.height(),
                               dst.x() - srcRect.x() * dst.width() / srcRect.width(),
                               dst.y() - srcRect.y() * dst.height() / srcRect.height());
        painter.setTransform(place * xf());
        painter.setCompositionMode(m);
        painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
        painter.drawImage(srcRect, src, srcRect);
        painter.setOpacity(1);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setTransform(QTransform());
    }

    // The limit of 4096 levels bounds the memory a file can use by saving over and over, as each
    // level is a complete copy of the state.
    void save() { if (saved.size() < 4096) saved.push_back(st); }
    void restore(int n)
    {
        // Negative: relative to the top; positive: an absolute level (1 = the first save).
        qsizetype target = n < 0 ? qsizetype(saved.size()) + n : qsizetype(n) - 1;
        // With three saved states, -1 leads to index 2 and 1 to index 0. The chosen level and
        // those above it are dropped. Level 0 and levels that do not exist leave the state alone.
        if (target < 0 || target >= qsizetype(saved.size()))
            return;
        st = saved[size_t(target)];
        saved.resize(size_t(target));
        applyClip();
    }

    QRect imageRect() const { return image.rect(); }

    // Without a clip the whole picture stands in as the current region, so excluding a rectangle
    // from an unclipped state leaves the rest of the picture. A mode outside 1 to 4 replaces the
    // clip by r.
    void setClip(const QRegion& r, int mode)
    {
        // RGN_AND 1, RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5
        const QRegion current = st.clipped ? st.clip : QRegion(imageRect());
        QRegion next;
        switch (mode) {
        case 1: next = current & r; break;
        case 2: next = current | r; break;
        case 3: next = current ^ r; break;
        case 4: next = current - r; break;
        default: next = r; break;
        }
        st.clip = next;
        st.clipped = true;
        applyClip();
    }

    // Moves the clip by d image pixels. Moves add up over the records, so the clip is kept
    // inside a square far beyond any picture: its coordinates never leave the range of int.
    void offsetClip(QPointF d)
    {
        constexpr int kClipLimit = 1 << 29;
        static const QRect limit(-kClipLimit, -kClipLimit, 2 * kClipLimit, 2 * kClipLimit);
        // One move is at most 67108864 pixels and the clip was within 536870912 before it, so the
        // sum stays near 604 million, well below the int limit of about 2147 million. The cut
        // afterwards restores that bound for the next move.
        st.clip.translate(clampedPoint(d));
        if (!limit.contains(st.clip.boundingRect()))
            st.clip &= limit;
        applyClip();
    }

    void clipRect(const QRectF& logical, bool exclude)
    {
        if (measuring)
            return;
        const QRegion r(clampedRect(xf().mapRect(logical.normalized())));
        setClip(r, exclude ? 4 : 1);
    }

    void fillRegionImage(const QRegion& r, const QBrush& b, QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver)
    {
        if (measuring) {
            measured |= QRectF(r.boundingRect());
            return;
        }
        // The white has to go under the region before the mode is set, because whiteBehind changes
        // the painter's mode. The region is already in image pixels.
        if (needsDestination(m)) {
            QPainterPath area;
            area.addRegion(r);
            whiteBehind(area);
        }
        painter.setCompositionMode(m);
        for (const QRect& rc : r)
            painter.fillRect(rc, b);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    // A border inside the region's edge, w x h logical units thick (FrameRgn).
    void frameRegion(const QRegion& r, const QBrush& b, double w, double h)
    {
        const QTransform t = xf();
        // The thickness follows the length a horizontal logical unit has on the picture, and the
        // next line does the same for the vertical. A thin border is raised to one pixel so that
        // it does not vanish.
        const int fw = std::clamp(clampToInt(std::fabs(w) * std::hypot(t.m11(), t.m12())), 1, kMaxRenderSide);
        const int fh = std::clamp(clampToInt(std::fabs(h) * std::hypot(t.m21(), t.m22())), 1, kMaxRenderSide);
        // A pixel is inside when the region also holds the pixels fw to its left and right and fh
        // above and below it. A region of 100 x 50 with fw 2 and fh 3 has an inner part of 96 x
        // 44, and the ring around it is the border.
        const QRegion inner = r & r.translated(fw, 0) & r.translated(-fw, 0) & r.translated(0, fh) & r.translated(0, -fh);
        fillRegionImage(r - inner, b);
    }

    // Applies two raster operations through a mask region (image pixels): `inside` where the
    // region is, `outside` elsewhere; each draws through the clip the records set.
    template <class Draw>
    void throughMask(const QRegion& region, Draw&& draw)
    {
        // Both operations must start from the clip the records set, so it is put back between them
        // and after them. Mode 1 cuts that clip to the mask and mode 4 takes the mask out of it,
        // so the two draws do not overlap.
        const bool wasClipped = st.clipped;
        const QRegion was = st.clip;
        setClip(region, 1);
        draw(true);
        st.clipped = wasClipped;
        st.clip = was;
        setClip(region, 4);
        draw(false);
        st.clipped = wasClipped;
        st.clip = was;
        applyClip();
    }
};

QSize fitRender(double w, double h)
{
    // Shrinks the longer side to 4096 and keeps the proportions: 8192 x 2048 becomes 4096 x 1024.
    // Smaller sizes are kept, and no side drops below one pixel, so begin gets a canvas with some
    // area even for a hair-thin frame.
    w = std::max(1.0, std::fabs(w));
    h = std::max(1.0, std::fabs(h));
    const double s = std::min(1.0, kMaxRenderSide / std::max(w, h));
    return QSize(std::max(1, clampToInt(w * s)), std::max(1, clampToInt(h * s)));
}

// Returns the full count of points or none, so callers can compare the size to detect a record
// that is too short. The pairs are stored x first, unlike the single points of WMF records.
QList<QPointF> points16(Bytes r, size_t at, size_t count)
{
    QList<QPointF> pts;
    if (!r.has(at, count * 4))
        return pts;
    pts.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        pts.append(QPointF(r.i16(at + 4 * i), r.i16(at + 4 * i + 2)));
    return pts;
}

QList<QPointF> points32(Bytes r, size_t at, size_t count)
{
    QList<QPointF> pts;
    if (!r.has(at, count * 8))
        return pts;
    pts.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        pts.append(QPointF(r.i32(at + 8 * i), r.i32(at + 8 * i + 4)));
    return pts;
}

//////////////////////////////////////////////////////////////////////////////// WMF

struct WmfLayout {
    size_t first = 0;      // first record
    bool placeable = false;
    // Filled in for placeable files alone. Without that header renderWmf has to find the frame
    // from the records.
    QRectF bounds;         // logical units
    // Logical units per inch of the placeable header. When the file says 0, 1440 is used, which is
    // the number of twips in an inch.
    int inch = 1440;
};

bool wmfLayout(Bytes d, WmfLayout& l)
{
    size_t pos = 0;
    // The placeable header is 22 bytes long and stands in front of the standard one. The frame's
    // corners are at offsets 6 to 12 and the units per inch at 14; normalizing accepts corners
    // stored in the opposite order.
    if (d.u32(0) == 0x9AC6CDD7u) {
        if (!d.has(0, 22))
            return false;
        l.placeable = true;
        l.bounds = QRectF(QPointF(d.i16(6), d.i16(8)), QPointF(d.i16(10), d.i16(12))).normalized();
        l.inch = d.u16(14) ? d.u16(14) : 1440;
        pos = 22;
    }
    const int type = d.u16(pos), headerWords = d.u16(pos + 2), version = d.u16(pos + 4);
    // The fixed values of the standard header double as the format test for looksLikeWmf: type 1
    // or 2, a header length of 9 words, and one of two versions. The first record follows 18 bytes
    // on, at offset 18 or, behind a placeable header, at 40.
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x300 && version != 0x100) || !d.has(pos, 18))
        return false;
    l.first = pos + 18;
    return true;
}

class WmfPlayer : public Player {
public:
    std::vector<Object> objects;

    // Records refer to objects by slot number, and a creation record does not name its slot: the
    // lowest free one is taken. With slots 0 to 2 used and 1 deleted, the next object goes to 1.
    // Objects that are not drawn must therefore still be added, or the numbers after them would
    // shift.
    int addObject(Object o)
    {
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].kind == Object::None) {
                objects[i] = std::move(o);
                return int(i);
            }
        }
        if (objects.size() < 65535)
            objects.push_back(std::move(o));
        return int(objects.size()) - 1;
    }

    // Returns null for a number outside the table and for a free slot. The pointer goes stale when
    // addObject grows the vector, so it should be used within the record that asked for it.
    const Object* object(int i) const
    {
        return (i >= 0 && size_t(i) < objects.size() && objects[size_t(i)].kind != Object::None) ? &objects[size_t(i)] : nullptr;
    }

    static QRegion readRegion(Bytes r)
    {
        // nextInChain, objectType, objectCount (4), regionSize, scanCount, maxScan, bounds (8), scans
        const int scans = r.u16(10);
        size_t at = 22;
        QRegion region;
        for (int i = 0; i < scans && r.has(at, 6); ++i) {
            // The count is of 16-bit values, two for each left and right pair, which is why the
            // inner loop steps by 2. Both loops also stop where the data ends, so a short record
            // yields the scans read so far.
            const int count = r.u16(at);
            const int top = r.i16(at + 2), bottom = r.i16(at + 4);
            at += 6;
            for (int k = 0; k + 1 < count && r.has(at, 4); k += 2, at += 4) {
                const int left = r.i16(at), right = r.i16(at + 2);
                // Right and bottom lie one past the last pixel, while this QRect constructor takes
                // the last pixel itself. Left 10 and right 20 thus give columns 10 to 19. Empty
                // spans are skipped.
                if (right > left && bottom > top)
                    region += QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
            }
            at += 2; // the count again
        }
        return region;
    }

    QRegion toImage(const QRegion& logical) const
    {
        return mapRegion(xf(), logical);
    }

    void record(int fn, Bytes r, size_t recordWords)
    {
        // r starts behind the 6-byte record header, and the parameters are stored in the reverse
        // of the drawing call's order. Points therefore have y before x, and boxes come as bottom,
        // right, top, left.
        auto pt = [&](size_t at) { return QPointF(r.i16(at + 2), r.i16(at)); }; // y first
        switch (fn) {
        case 0x001E: save(); break;
        case 0x0127: restore(r.i16(0)); break;
        case 0x0201: st.bkColor = colorRef(r.u32(0)); break;
        case 0x0209: st.textColor = colorRef(r.u32(0)); break;
        case 0x0102: st.bkMode = r.u16(0); break;
        case 0x0104: st.rop2 = r.u16(0); break;
        case 0x0106: st.polyFill = r.u16(0); break;
        case 0x012E: st.textAlign = r.u16(0); break;
        case 0x020B: st.winOrg = pt(0); break;
        case 0x020C: st.winExt = QSizeF(r.i16(2), r.i16(0)); break;
        case 0x020F: st.winOrg += pt(0); break;                        // OFFSETWINDOWORG
        case 0x020D: st.vpOrg = pt(0); break;                          // SETVIEWPORTORG
        case 0x020E: st.vpExt = QSizeF(r.i16(2), r.i16(0)); break;     // SETVIEWPORTEXT
        case 0x0211: st.vpOrg += pt(0); break;                         // OFFSETVIEWPORTORG
        case 0x0410: case 0x0412: { // SCALEWINDOWEXT, SCALEVIEWPORTEXT: yDenom, yNum, xDenom, xNum
            const int yd = r.i16(0), yn = r.i16(2), xd = r.i16(4), xn = r.i16(6);
            QSizeF& e = fn == 0x0410 ? st.winExt : st.vpExt;
            // A zero denominator leaves the extent unchanged. Otherwise 1000 scaled by 1/2 becomes
            // 500, kept as a floating-point number so that repeated scaling does not lose the
            // fraction.
            if (xd && yd)
                e = QSizeF(e.width() * xn / xd, e.height() * yn / yd);
            break;
        }
        case 0x0103: st.mapMode = r.u16(0); break;                     // SETMAPMODE
        case 0x0108: st.charExtra = r.i16(0); break;                   // SETTEXTCHAREXTRA
        case 0x020A:                                                   // SETTEXTJUSTIFICATION
            st.breakCount = r.u16(0);
            st.breakExtra = r.i16(2);
            break;
        case 0x0214: moveTo(pt(0)); break;
        case 0x0213: lineTo(pt(0)); break;
        case 0x041B: rectangle(box(r.i16(6), r.i16(4), r.i16(2), r.i16(0))); break;
        case 0x0418: ellipse(box(r.i16(6), r.i16(4), r.i16(2), r.i16(0))); break;
        case 0x061C: roundRect(box(r.i16(10), r.i16(8), r.i16(6), r.i16(4)), r.i16(2), r.i16(0)); break;
        case 0x0817: case 0x081A: case 0x0830:
            // The end point comes first in the record, at offset 0, then the start point at 4 and
            // the box from 8 on. Codes 0x0817, 0x0830 and 0x081A select the open arc, the chord
            // and the pie.
            arc(box(r.i16(14), r.i16(12), r.i16(10), r.i16(8)), pt(4), pt(0), fn == 0x0817 ? 0 : fn == 0x0830 ? 1 : 2);
            break;
        case 0x0324: case 0x0325: {
            QList<QPointF> p = points16(r, 2, r.u16(0));
            // points16 gives (x, y) pairs, which is how polygons store them
            poly(p, fn == 0x0324);
            break;
        }
        case 0x0538: { // POLYPOLYGON
            const int n = r.u16(0);
            if (!r.has(2, size_t(n) * 2))
                break;
            // The points of the polygons follow one another behind the table of counts. They are
            // put into a single path because the fill rule works across polygons: under the
            // alternate rule an inner polygon cuts a hole into an outer one. When the points run
            // out, the polygons read so far are drawn.
            size_t at = 2 + size_t(n) * 2;
            QPainterPath p;
            for (int i = 0; i < n; ++i) {
                const int c = r.u16(2 + 2 * size_t(i));
                QList<QPointF> pts = points16(r, at, size_t(c));
                if (pts.size() != c)
                    break;
                p.addPolygon(QPolygonF(pts));
                p.closeSubpath();
                at += size_t(c) * 4;
            }
            shape(p, true, true);
            break;
        }
        case 0x0521: { // TEXTOUT
            const size_t len = r.u16(0);
            if (!r.has(2, len))
                break;
            // The string is padded to an even length, and the point follows it. Five characters
            // take 6 bytes, so the point is at offset 8.
            const size_t after = 2 + ((len + 1) & ~size_t(1));
            text(pt(after), fromAnsi(r.p + 2, len), {}, 0, {});
            break;
        }
        case 0x0A32: { // EXTTEXTOUT
            const size_t count = r.u16(4);
            const int options = r.u16(6);
            size_t at = 8;
            QRectF rc;
            // The rectangle is in the record only when the opaque or clipped bit is set, and it
            // moves the string from offset 8 to 16.
            if (options & 0x06) {
                rc = box(r.i16(8), r.i16(10), r.i16(12), r.i16(14));
                at = 16;
            }
            if (!r.has(at, count))
                break;
            const QString s = fromAnsi(r.p + at, count);
            at += (count + 1) & ~size_t(1);
            std::vector<double> dx;
            // The spacings are optional. Without them dx stays empty, and text falls back on the
            // font's own widths.
            if (count && r.has(at, count * 2))
                for (size_t i = 0; i < count; ++i)
                    dx.push_back(r.i16(at + 2 * i));
            text(pt(0), s, dx, options, rc);
            break;
        }
        case 0x02FA: { // CREATEPENINDIRECT
            Object o;
            o.kind = Object::PenObj;
            o.pen.style = r.u16(0);
            o.pen.width = std::fabs(double(r.i16(2)));
            // The width is stored as a point whose y half, at offset 4, is not used. That is why
            // the colour is at offset 6 and not directly behind the width.
            o.pen.color = colorRef(r.u32(6));
            addObject(o);
            break;
        }
        case 0x02FC: { // CREATEBRUSHINDIRECT
            Object o;
            o.kind = Object::BrushObj;
            o.brush.style = r.u16(0);
            o.brush.color = colorRef(r.u32(2));
            o.brush.hatch = r.u16(6);
            addObject(o);
            break;
        }
        case 0x0142: { // DIBCREATEPATTERNBRUSH
            Object o;
            o.kind = Object::BrushObj;
            o.brush.style = 5;
            // With a style word of 3 no bitmap is decoded, and qbrush then falls back on the grey
            // set in the next line.
            o.brush.pattern = r.u16(0) == 3 ? QImage() : decodePackedDib(r.mid(4), r.u16(2));
            o.brush.color = Qt::gray;
            addObject(o);
            break;
        }
        case 0x01F9: { // CREATEPATTERNBRUSH (device-dependent bits): keep the slot, show grey
            Object o;
            o.kind = Object::BrushObj;
            o.brush.color = Qt::gray;
            addObject(o);
            break;
        }
        case 0x02FB: { // CREATEFONTINDIRECT
            Object o;
            o.kind = Object::FontObj;
            o.font.height = r.i16(0);
            o.font.escapement = r.i16(4);
            o.font.weight = r.i16(8);
            o.font.italic = r.u8(10);
            o.font.underline = r.u8(11);
            o.font.strikeOut = r.u8(12);
            size_t n = 0;
            while (n < 32 && 18 + n < r.n && r.u8(18 + n))
                ++n;
            // The face name ends at a zero byte, after 32 characters or at the end of the record.
            // Both limits are applied again here so that a record shorter than 18 bytes gives an
            // empty name and the pointer does not pass the data.
            o.font.face = fromAnsi(r.p + std::min<size_t>(18, r.n), std::min(n, r.n > 18 ? r.n - 18 : 0));
            addObject(o);
            break;
        }
        case 0x06FF: { // CREATEREGION
            Object o;
            o.kind = Object::RegionObj;
            o.region = readRegion(r);
            addObject(o);
            break;
        }
        case 0x00F7: { // CREATEPALETTE: only its slot matters
            Object o;
            o.kind = Object::Other;
            addObject(o);
            break;
        }
        case 0x012D: { // SELECTOBJECT
            const Object* o = object(r.u16(0));
            if (!o)
                break;
            // Selecting a region makes it the clip, replacing the one before. It is mapped to
            // pixels at this moment, so it follows the mapping in force when it is selected. A
            // palette changes nothing.
            if (o->kind == Object::PenObj) st.pen = o->pen;
            else if (o->kind == Object::BrushObj) st.brush = o->brush;
            else if (o->kind == Object::FontObj) st.font = o->font;
            else if (o->kind == Object::RegionObj && !measuring) setClip(toImage(o->region), 5);
            break;
        }
        case 0x01F0: { // DELETEOBJECT
            const int i = r.u16(0);
            // The slot becomes free for the next created object. A pen, brush or font selected
            // from it stays in use, since the state holds a copy.
            if (i >= 0 && size_t(i) < objects.size())
                objects[size_t(i)] = Object();
            break;
        }
        case 0x012C: { // SELECTCLIPREGION
            const Object* o = object(r.u16(0));
            if (measuring)
                break;
            // A number that does not name a region removes the clip, and drawing reaches the whole
            // picture again.
            if (o && o->kind == Object::RegionObj) {
                setClip(toImage(o->region), 5);
            } else {
                st.clipped = false;
                applyClip();
            }
            break;
        }
        case 0x0416: clipRect(box(r.i16(6), r.i16(4), r.i16(2), r.i16(0)), false); break;
        case 0x0415: clipRect(box(r.i16(6), r.i16(4), r.i16(2), r.i16(0)), true); break;
        // The record gives a distance, not a position. Mapping it and the point (0, 0) and taking
        // the difference removes the translation of the mapping and leaves its scale and rotation.
        case 0x0220: // OFFSETCLIPRGN
            if (st.clipped && !measuring)
                offsetClip(xf().map(pt(0)) - xf().map(QPointF(0, 0)));
            break;
        case 0x0228: case 0x012B: case 0x012A: case 0x0429: { // FILLREGION, PAINTREGION, INVERTREGION, FRAMEREGION
            const Object* reg = object(r.u16(0));
            if (!reg || reg->kind != Object::RegionObj)
                break;
            const QRegion img = toImage(reg->region);
            // Inverting uses no brush, so it is finished before a brush is looked up. Painting
            // takes the selected brush, while filling and framing name their own in the second
            // word.
            if (fn == 0x012A) {
                fillRegionImage(img, Qt::white, QPainter::RasterOp_NotDestination);
                break;
            }
            QBrush b = qbrush(st.brush);
            if (fn != 0x012B) {
                const Object* br = object(r.u16(2));
                if (!br || br->kind != Object::BrushObj)
                    break;
                b = qbrush(br->brush);
            }
            if (fn == 0x0429) {
                frameRegion(img, b, r.i16(6), r.i16(4)); // width, height
            } else {
                fillRegionImage(img, b);
            }
            break;
        }
        case 0x061D: // PATBLT
            blit(QRectF(r.i16(10), r.i16(8), r.i16(6), r.i16(4)), QImage(), {}, r.u32(0));
            break;
        case 0x041F: { // SETPIXEL
            QPainterPath p;
            p.addRect(QRectF(pt(4), QSizeF(1, 1)));
            if (measuring)
                measured |= xf().mapRect(p.boundingRect());
            else
                painter.fillPath(xf().map(p), colorRef(r.u32(0)));
            break;
        }
        case 0x0940: { // DIBBITBLT
            // A transfer without a bitmap is 12 words long: 3 for the header and 9 for the
            // parameters. It has an unused word in front of the destination size, so the
            // destination fields lie 2 bytes further on than in the form with a bitmap.
            const bool noBits = recordWords == 12;
            const size_t b = noBits ? 2 : 0;
            const QRectF dst(r.i16(14 + b), r.i16(12 + b), r.i16(10 + b), r.i16(8 + b));
            if (noBits) {
                blit(dst, QImage(), {}, r.u32(0));
            } else {
                const QImage img = decodePackedDib(r.mid(16));
                blit(dst, img, sourceOf(img, r.i16(6), r.i16(4), dst), r.u32(0));
            }
            break;
        }
        case 0x0B41: { // DIBSTRETCHBLT
            // Works like DIBBITBLT, but the two extra words for the source size make the form
            // without a bitmap 14 words long.
            const bool noBits = recordWords == 14;
            const size_t b = noBits ? 2 : 0;
            const QRectF dst(r.i16(18 + b), r.i16(16 + b), r.i16(14 + b), r.i16(12 + b));
            if (noBits)
                blit(dst, QImage(), {}, r.u32(0));
            else
                blit(dst, decodePackedDib(r.mid(20)), QRectF(r.i16(10), r.i16(8), r.i16(6), r.i16(4)), r.u32(0));
            break;
        }
        case 0x0F43: { // STRETCHDIB
            const Bytes dib = r.mid(22);
            const QImage img = decodePackedDib(dib, r.u16(4));
            QRectF src(r.i16(12), r.i16(10), r.i16(8), r.i16(6));
            // In a bitmap of 100 rows, a source at y 10 with height 30 gets its top at 100 - 10 -
            // 30 = 60. A negative height in the bitmap header marks rows stored from the top,
            // where y needs no change.
            if (!img.isNull() && dib.i32(8) > 0) // bottom-up: source y counts from the bottom
                src.moveTop(img.height() - src.y() - src.height());
            blit(QRectF(r.i16(20), r.i16(18), r.i16(16), r.i16(14)), img, src, r.u32(0));
            break;
        }
        case 0x0D33: { // SETDIBTODEV
            const Bytes dib = r.mid(18);
            const QImage img = decodePackedDib(dib, r.u16(0));
            const double w = r.i16(12), h = r.i16(10);
            QRectF src(r.i16(8), r.i16(6), w, h);
            if (!img.isNull() && dib.i32(8) > 0)
                src.moveTop(img.height() - src.y() - src.height());
            // This record carries one size for source and destination and no operation code, so
            // the bitmap is copied unscaled in logical units.
            blit(QRectF(r.i16(16), r.i16(14), w, h), img, src, 0x00CC0020);
            break;
        }
        default: break; // palettes, escapes, flood fills and device-dependent bitmaps are not drawn
        }
    }
};

// Plays the records; returns false for a damaged file.
bool playWmf(Bytes d, const WmfLayout& l, WmfPlayer& p)
{
    size_t pos = l.first;
    while (pos < d.n) {
        if (!d.has(pos, 6))
            return false;
        const quint32 words = d.u32(pos);
        const int fn = d.u16(pos + 4);
        if (fn == 0)
            return true;
        // The length counts 16-bit words and includes the 3 words of length and function code. A
        // smaller value is damage: it could leave the loop standing on the same record. Function 0
        // ends the file, and data that stops right at the end of a record also counts as complete.
        if (words < 3 || !d.has(pos, size_t(words) * 2))
            return false;
        p.record(fn, d.mid(pos + 6, size_t(words) * 2 - 6), words);
        pos += size_t(words) * 2;
    }
    return true;
}

//////////////////////////////////////////////////////////////////////////////// EMF

class EmfPlayer : public Player {
public:
    // EMF creation records name the number of their object, so there is no search for a free slot.
    // A record that uses a number again replaces the object stored under it.
    QHash<quint32, Object> objects;

    static Object stock(quint32 i)
    {
        Object o;
        // Handles with the top bit set are predefined objects that no record creates; the
        // remaining bits are their number. A number without a case keeps the kind None, and select
        // then changes nothing.
        switch (i & 0x7FFFFFFF) {
        case 0: o.kind = Object::BrushObj; o.brush.color = Qt::white; break;
        case 1: o.kind = Object::BrushObj; o.brush.color = QColor(192, 192, 192); break;
        case 2: o.kind = Object::BrushObj; o.brush.color = QColor(128, 128, 128); break;
        case 3: o.kind = Object::BrushObj; o.brush.color = QColor(64, 64, 64); break;
        case 4: o.kind = Object::BrushObj; o.brush.color = Qt::black; break;
        case 5: o.kind = Object::BrushObj; o.brush.style = 1; break;
        case 6: o.kind = Object::PenObj; o.pen.color = Qt::white; break;
        case 7: o.kind = Object::PenObj; o.pen.color = Qt::black; break;
        case 8: o.kind = Object::PenObj; o.pen.style = 5; break;
        case 10: case 11: case 12: case 13: case 14: case 16: case 17:
            o.kind = Object::FontObj;
            o.font.height = -13;
            o.font.face = (i & 0x7FFFFFFF) == 10 || (i & 0x7FFFFFFF) == 11 || (i & 0x7FFFFFFF) == 16 ? QStringLiteral("Monospace") : QString();
            break;
        default: break;
        }
        return o;
    }

    QRegion regionData(Bytes r, size_t at, size_t size, bool logical) const
    {
        // RGNDATAHEADER: size 32, type, count, byte size, bounds; then the rectangles.
        const Bytes g = r.mid(at, size);
        const size_t count = g.u32(8);
        QRegion out;
        // Regions for filling are in logical units and take the complete mapping. Those for
        // clipping are already in device units, so just the step from device to image applies.
        const QTransform t = logical ? xf() : outer;
        // The rectangles start behind the 32-byte header, 16 bytes each. The loop is bounded by
        // the data as well as by the count, so a count that is too large reads no further than the
        // record.
        for (size_t i = 0; i < count && g.has(32 + 16 * i, 16); ++i) {
            const size_t o = 32 + 16 * i;
            const QRectF rc(QPointF(g.i32(o), g.i32(o + 4)), QPointF(g.i32(o + 8), g.i32(o + 12)));
            if (rc.width() > 0 && rc.height() > 0)
                out += clampedRect(measuring ? rc : t.mapRect(rc));
        }
        return out;
    }

    QImage dibAt(Bytes r, size_t offBmi, size_t cbBmi, size_t offBits, size_t cbBits, int usage,
                 DibAlpha alpha = DibAlpha::AsDeclared) const
    {
        // The offsets count from the start of the record, and r has to include its 8-byte head. A
        // record without a bitmap gives a null image, which blit takes to mean an operation with
        // the brush alone.
        if (!cbBmi || !r.has(offBmi, cbBmi) || !r.has(offBits, cbBits))
            return {};
        return decodeDib(r.mid(offBmi, cbBmi), r.mid(offBits, cbBits), usage, alpha);
    }

    // A monochrome mask bitmap as a region of logical units: the set bits (light pixels)
    // from (mx, my) on, placed at the destination's top left (dx, dy), w x h pixels.
    static QRegion maskRegion(const QImage& mask, int mx, int my, int dx, int dy, int w, int h)
    {
        // The origins and sizes come from the file: any of them may be near the int limits.
        const qint64 left = std::max<qint64>(mx, 0), right = std::min<qint64>(qint64(mx) + std::max(0, w), mask.width());
        const qint64 top = std::max<qint64>(my, 0), bottom = std::min<qint64>(qint64(my) + std::max(0, h), mask.height());
        // The shift from mask to destination: with mx 4 and dx 100 it is 96, so mask column 10
        // falls on 106. It is kept in 64 bits, and results that do not fit an int are left out.
        const qint64 ox = qint64(dx) - mx, oy = qint64(dy) - my;
        const auto fits = [](qint64 v) { return v >= INT_MIN && v <= INT_MAX; };
        std::vector<QRect> rects;
        for (qint64 y = top; y < bottom; ++y) {
            if (!fits(y + oy))
                continue;
            // The rows are read as 32-bit pixels, so the mask must have a 32-bit format.
            const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(int(y)));
            for (qint64 x = left; x < right;) {
                if (qGray(row[x]) < 128) {
                    ++x;
                    continue;
                }
                // Neighbouring light pixels are gathered into one rectangle a pixel high. This
                // keeps the list to one entry for each run in a row instead of one for each pixel.
                const qint64 start = x;
                while (x < right && qGray(row[x]) >= 128)
                    ++x;
                if (fits(start + ox) && fits(x + ox))
                    rects.emplace_back(int(start + ox), int(y + oy), int(x - start), 1);
            }
        }
        QRegion out;
        // setRects requires rectangles sorted by row and then by column that neither overlap nor
        // touch side by side. The loops above produce them in that order, and a run ends only at a
        // dark pixel or the edge of the mask.
        if (!rects.empty())
            out.setRects(rects.data(), int(rects.size()));
        return out;
    }

    // The source rectangle of an EMF transfer, cut to the bitmap (values from the file).
    static QRectF sourceRect(const QImage& img, qint32 x, qint32 y, qint32 w, qint32 h)
    {
        return QRectF(x, y, w, h).intersected(QRectF(img.rect()));
    }

    // Pixels the gradient triangles of the whole file may still shade one by one.
    qint64 shadeBudget = -1;

    // GRADIENTFILL: rectangles shaded left to right (mode 0) or top to bottom (1), or
    // triangles shaded between their corners (2). Colours are 16 bits a channel.
    void gradientFill(Bytes r)
    {
        const size_t nVer = r.u32(24), nTri = r.u32(28);
        const quint32 mode = r.u32(32);
        // The limit of about a million vertices keeps the product with 16 small, and the length
        // test ensures that the vertex and colour readers below stay within the record for any
        // index under nVer.
        if (mode > 2 || nVer > (size_t(1) << 20) || !r.has(36, nVer * 16))
            return;
        auto vertex = [&](size_t i) { return QPointF(r.i32(36 + 16 * i), r.i32(40 + 16 * i)); };
        auto colour = [&](size_t i) {
            const size_t o = 36 + 16 * i;
            // Channels have 16 bits with the visible part in the upper byte, so 0xFF00 gives 255.
            return QColor(r.u16(o + 8) >> 8, r.u16(o + 10) >> 8, r.u16(o + 12) >> 8);
        };
        // The index entries follow the vertices: three 32-bit numbers for a triangle, two for a
        // rectangle given by opposite corners. An entry that names a vertex outside the list is
        // skipped and the others are still drawn.
        const size_t at = 36 + nVer * 16, step = mode == 2 ? 12 : 8;
        const QTransform t = xf();
        // Set at first use, when the image has its size. The budget is twice the number of pixels
        // in the picture: 1000 x 800 allows 1.6 million shaded pixels across the gradient records
        // of the file.
        if (shadeBudget < 0)
            shadeBudget = qint64(image.width()) * image.height() * 2;
        for (size_t k = 0; k < nTri && r.has(at + k * step, step); ++k) {
            size_t idx[3];
            for (size_t c = 0; c < step / 4; ++c)
                idx[c] = r.u32(at + k * step + 4 * c);
            if (idx[0] >= nVer || idx[1] >= nVer || (mode == 2 && idx[2] >= nVer))
                continue;
            if (mode != 2) {
                const QPointF a = vertex(idx[0]), b = vertex(idx[1]);
                QPainterPath p;
                p.addRect(box(a.x(), a.y(), b.x(), b.y()));
                if (measuring) {
                    measured |= t.map(p).boundingRect();
                    continue;
                }
                // The colour line runs straight across from a for mode 0 and straight down for
                // mode 1, so the shading does not follow the diagonal. Its points are logical
                // while the path is in pixels, and the brush transform set below brings them
                // together.
                QLinearGradient g(a, mode == 0 ? QPointF(b.x(), a.y()) : QPointF(a.x(), b.y()));
                g.setColorAt(0, colour(idx[0]));
                g.setColorAt(1, colour(idx[1]));
                QBrush brush(g);
                brush.setTransform(t);
                painter.fillPath(t.map(p), brush);
                continue;
            }
            const QPointF v[3] = {t.map(vertex(idx[0])), t.map(vertex(idx[1])), t.map(vertex(idx[2]))};
            const QRectF bound = QPolygonF({v[0], v[1], v[2]}).boundingRect();
            if (measuring) {
                measured |= bound;
                continue;
            }
            const QRect area = clampedRect(bound).intersected(image.rect());
            // The determinant is twice the signed area of the triangle, and the weights below are
            // divided by it. A value near zero means the corners lie on one line, so there is
            // nothing to shade.
            const double det = (v[1].y() - v[2].y()) * (v[0].x() - v[2].x()) + (v[2].x() - v[1].x()) * (v[0].y() - v[2].y());
            if (area.isEmpty() || std::fabs(det) < 1e-9)
                continue;
            const QColor c[3] = {colour(idx[0]), colour(idx[1]), colour(idx[2])};
            // The charge is the bounding box within the picture, because the loops below visit all
            // of its pixels, including those outside the triangle. Triangles lying wholly beyond
            // the picture were skipped earlier and cost nothing.
            shadeBudget -= qint64(area.width()) * area.height();
            if (shadeBudget < 0) { // too many pixels to shade one by one: the mean colour
                QPainterPath p;
                p.addPolygon(QPolygonF({v[0], v[1], v[2]}));
                painter.fillPath(p, QColor((c[0].red() + c[1].red() + c[2].red()) / 3,
                                           (c[0].green() + c[1].green() + c[2].green()) / 3,
                                           (c[0].blue() + c[1].blue() + c[2].blue()) / 3));
                continue;
            }
            QImage tri = newImage(area.width(), area.height(), QImage::Format_ARGB32);
            for (int y = 0; y < area.height(); ++y) {
                QRgb* o = reinterpret_cast<QRgb*>(tri.scanLine(y));
                const double py = area.top() + y + 0.5;
                for (int x = 0; x < area.width(); ++x) {
                    const double px = area.left() + x + 0.5;
                    // l0, l1 and l2 are the weights of the three corners at the pixel's centre.
                    // They add up to 1, and a negative one means the pixel is outside. At the
                    // centre of gravity each is 1/3, so red values of 0, 90 and 240 mix to 110.
                    const double l0 = ((v[1].y() - v[2].y()) * (px - v[2].x()) + (v[2].x() - v[1].x()) * (py - v[2].y())) / det;
                    const double l1 = ((v[2].y() - v[0].y()) * (px - v[2].x()) + (v[0].x() - v[2].x()) * (py - v[2].y())) / det;
                    const double l2 = 1 - l0 - l1;
                    if (l0 < 0 || l1 < 0 || l2 < 0) {
                        // Transparent, so drawing the finished rectangle leaves the picture around
                        // the triangle as it was.
                        o[x] = 0;
                        continue;
                    }
                    auto mix = [&](int c0, int c1, int c2) { return std::clamp(int(l0 * c0 + l1 * c1 + l2 * c2 + 0.5), 0, 255); };
                    o[x] = qRgb(mix(c[0].red(), c[1].red(), c[2].red()), mix(c[0].green(), c[1].green(), c[2].green()),
                                mix(c[0].blue(), c[1].blue(), c[2].blue()));
                }
            }
            painter.drawImage(area.topLeft(), tri);
        }
    }

    void select(quint32 i)
    {
        // A number that is not in the table yields a default object of kind None, and the state
        // then keeps its present pen, brush and font.
        Object o = (i & 0x80000000u) ? stock(i) : objects.value(i);
        if (o.kind == Object::PenObj) st.pen = o.pen;
        else if (o.kind == Object::BrushObj) st.brush = o.brush;
        else if (o.kind == Object::FontObj) st.font = o.font;
    }

    void record(quint32 type, Bytes r)
    {
        // r is the whole record with its type and size, so parameters begin at offset 8. Many
        // drawing records have their bounds there and their own values from 24 on. Unlike in WMF,
        // x comes before y.
        auto pt = [&](size_t at) { return QPointF(r.i32(at), r.i32(at + 4)); };
        auto rect = [&](size_t at) { return box(r.i32(at), r.i32(at + 4), r.i32(at + 8), r.i32(at + 12)); };
        switch (type) {
        case 2: case 3: case 4: case 5: case 6: case 85: case 86: case 87: case 88: case 89: {
            const bool small = type >= 85;
            const QList<QPointF> p = small ? points16(r, 28, r.u32(24)) : points32(r, 28, r.u32(24));
            // Types 85 to 89 are the 16-bit forms of 2 to 6, so subtracting 83 brings both onto
            // one set of cases: 85 becomes 2, a curve, and 89 becomes 6, a line from the current
            // position.
            const quint32 base = small ? type - 83 : type;
            if (base == 2) bezier(p, false);
            else if (base == 5) bezier(p, true);
            else if (base == 3) poly(p, true);
            else if (base == 4) poly(p, false);
            else { // POLYLINETO
                // Goes through lineTo point by point, which also moves the current position to the
                // last point and joins a path that is being collected.
                for (const QPointF& q : p)
                    lineTo(q);
            }
            break;
        }
        case 7: case 8: case 90: case 91: {
            const bool small = type >= 90;
            const size_t n = r.u32(24), total = r.u32(28);
            if (!r.has(32, n * 4))
                break;
            size_t at = 32 + n * 4;
            const QList<QPointF> all = small ? points16(r, at, total) : points32(r, at, total);
            if (all.size() != qsizetype(total))
                break;
            const bool polygon = type == 8 || type == 91;
            QPainterPath p;
            qsizetype k = 0;
            for (size_t i = 0; i < n; ++i) {
                const qsizetype c = r.u32(32 + 4 * i);
                // The counts come from the file and may promise more points than the list holds.
                // The first one that does ends the loop, and the parts gathered before it are
                // drawn.
                if (c > all.size() - k)
                    break;
                p.addPolygon(QPolygonF(all.mid(k, c)));
                if (polygon)
                    p.closeSubpath();
                k += c;
            }
            shape(p, polygon, true);
            break;
        }
        case 9: st.winExt = QSizeF(r.i32(8), r.i32(12)); break;
        case 10: st.winOrg = pt(8); break;
        case 11: st.vpExt = QSizeF(r.i32(8), r.i32(12)); break;
        case 12: st.vpOrg = pt(8); break;
        case 15: {
            QPainterPath p;
            p.addRect(QRectF(pt(8), QSizeF(1, 1)));
            if (measuring) measured |= p.boundingRect();
            else painter.fillPath(xf().map(p), colorRef(r.u32(16)));
            break;
        }
        case 17: st.mapMode = int(r.u32(8)); break;
        case 18: st.bkMode = int(r.u32(8)); break;
        case 19: st.polyFill = int(r.u32(8)); break;
        case 20: st.rop2 = int(r.u32(8)); break;
        case 22: st.textAlign = int(r.u32(8)); break;
        case 24: st.textColor = colorRef(r.u32(8)); break;
        case 25: st.bkColor = colorRef(r.u32(8)); break;
        case 26:
            if (st.clipped && !measuring)
                offsetClip(xf().map(pt(8)) - xf().map(QPointF(0, 0)));
            break;
        case 27: moveTo(pt(8)); break;
        case 29: clipRect(rect(8), true); break;
        case 30: clipRect(rect(8), false); break;
        case 31: case 32: {
            const int xn = r.i32(8), xd = r.i32(12), yn = r.i32(16), yd = r.i32(20);
            if (!xd || !yd)
                break;
            QSizeF& e = type == 31 ? st.vpExt : st.winExt;
            e = QSizeF(e.width() * xn / xd, e.height() * yn / yd);
            break;
        }
        case 33: save(); break;
        case 34: restore(r.i32(8)); break;
        case 35: case 36: {
            const QTransform x(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
            // A matrix without an inverse would flatten the drawing to a line, and text and arc
            // need the inverse to bring the current position back to logical units. Such a record
            // leaves the world transform unchanged.
            if (!x.isInvertible() || !std::isfinite(x.m11() + x.m12() + x.m21() + x.m22() + x.dx() + x.dy()))
                break;
            if (type == 35) { st.world = x; break; }
            // Mode 2 applies the new matrix before the present one, mode 3 after it. If the world
            // doubles and x moves by 10, the point 0 goes to 20 in mode 2 and to 10 in mode 3.
            // Mode 1 resets and mode 4 replaces.
            switch (r.u32(32)) {
            case 1: st.world = QTransform(); break;
            case 2: st.world = x * st.world; break;
            case 3: st.world = st.world * x; break;
            case 4: st.world = x; break;
            default: break;
            }
            break;
        }
        case 37: select(r.u32(8)); break;
        case 38: {
            Object o;
            o.kind = Object::PenObj;
            o.pen.style = int(r.u32(12));
            o.pen.width = std::fabs(double(r.i32(16))); // INT_MIN has no int opposite
            o.pen.color = colorRef(r.u32(24));
            objects.insert(r.u32(8), o);
            break;
        }
        case 95: { // EXTCREATEPEN
            Object o;
            o.kind = Object::PenObj;
            o.pen.style = int(r.u32(28));
            // Unlike the ordinary pen, this record has a single unsigned width. Values above
            // 100000 become 0, which qpen draws one pixel wide.
            o.pen.width = r.u32(32) > 100000 ? 0 : r.u32(32);
            o.pen.color = colorRef(r.u32(40));
            if (r.u32(36) == 1) // a hollow brush draws nothing
                o.pen.style = (o.pen.style & ~0x0F) | 5;
            objects.insert(r.u32(8), o);
            break;
        }
        case 39: {
            Object o;
            o.kind = Object::BrushObj;
            o.brush.style = int(r.u32(12));
            o.brush.color = colorRef(r.u32(16));
            o.brush.hatch = int(r.u32(20));
            objects.insert(r.u32(8), o);
            break;
        }
        case 93: case 94: {
            Object o;
            o.kind = Object::BrushObj;
            o.brush.style = 5;
            o.brush.color = Qt::gray;
            // If the bitmap cannot be read, the pattern stays null and qbrush uses the grey set
            // above, so the area is still filled.
            o.brush.pattern = dibAt(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28), int(r.u32(12)));
            objects.insert(r.u32(8), o);
            break;
        }
        case 82: {
            Object o;
            o.kind = Object::FontObj;
            o.font.height = r.i32(12);
            o.font.escapement = r.i32(20);
            o.font.weight = r.i32(28);
            o.font.italic = r.u8(32);
            o.font.underline = r.u8(33);
            o.font.strikeOut = r.u8(34);
            QString face;
            // The name is UTF-16 from offset 40 on and ends at a zero, after 32 units or at the
            // end of the record.
            for (size_t i = 0; i < 32 && r.has(40 + 2 * i, 2) && r.u16(40 + 2 * i); ++i)
                face += QChar(r.u16(40 + 2 * i));
            o.font.face = face;
            objects.insert(r.u32(8), o);
            break;
        }
        case 49: { Object o; o.kind = Object::Other; objects.insert(r.u32(8), o); break; }
        case 40: objects.remove(r.u32(8)); break;
        case 41: { // ANGLEARC
            const QPointF c = pt(8);
            const double rad = r.u32(16);
            const double start = r.f32(20), sweep = r.f32(24);
            if (!std::isfinite(start) || !std::isfinite(sweep) || rad > 1e7)
                break;
            const QRectF b(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad);
            // The path starts at the current position, so a straight line leads to the beginning
            // of the arc, and the position then moves on to the arc's end. Radii above ten million
            // and angles that are not finite were refused before this.
            QPainterPath p(st.cur);
            QPainterPath a;
            a.arcMoveTo(b, start);
            p.lineTo(a.currentPosition());
            p.arcTo(b, start, sweep);
            st.cur = p.currentPosition();
            shape(p, false, true);
            break;
        }
        case 42: ellipse(rect(8)); break;
        case 43: rectangle(rect(8)); break;
        case 44: roundRect(rect(8), r.i32(24), r.i32(28)); break;
        case 45: arc(rect(8), pt(24), pt(32), 0); break;
        case 46: arc(rect(8), pt(24), pt(32), 1); break;
        case 47: arc(rect(8), pt(24), pt(32), 2); break;
        case 55: arc(rect(8), pt(24), pt(32), 3); break;
        case 54: lineTo(pt(8)); break;
        case 56: case 92: { // POLYDRAW
            const bool small = type == 92;
            const size_t n = r.u32(24);
            const QList<QPointF> p = small ? points16(r, 28, n) : points32(r, 28, n);
            // One type byte for each point follows the whole list of points, so its place depends
            // on whether the coordinates have 16 or 32 bits.
            const size_t typesAt = 28 + n * (small ? 4 : 8);
            if (p.size() != qsizetype(n) || !r.has(typesAt, n))
                break;
            QPainterPath path2(st.cur);
            for (size_t i = 0; i < n; ++i) {
                const int t = r.u8(typesAt + i);
                // Type 6 starts a new figure and 2 draws a line. Type 4 is a curve that uses this
                // point and the next two, so the index jumps over them; if fewer than two points
                // follow, a line is drawn instead.
                if ((t & 6) == 6) path2.moveTo(p[qsizetype(i)]);
                else if ((t & 6) == 4 && i + 2 < n) { path2.cubicTo(p[qsizetype(i)], p[qsizetype(i + 1)], p[qsizetype(i + 2)]); i += 2; }
                else path2.lineTo(p[qsizetype(i)]);
                if (t & 1) path2.closeSubpath();
            }
            st.cur = path2.currentPosition();
            shape(path2, false, true);
            break;
        }
        // The direction is part of the state and decides in arc which way round the sweep goes; 2
        // is clockwise, and other values count as anticlockwise.
        case 57: st.clockwise = r.u32(8) == 2; break;
        // Starting a path discards the one before. Ending it (60) merely stops the collecting and
        // keeps the points for the fill, stroke or clip record that follows, while 68 throws them
        // away.
        case 59: inPath = true; path = QPainterPath(); break;
        case 60: inPath = false; break;
        case 61: if (inPath) path.closeSubpath(); break;
        case 62: case 63: case 64: {
            // Must be cleared before shapeImage runs, or the shape would be appended to the path
            // instead of painted. The path is used up by this: a second fill record finds it
            // empty. Type 62 fills, 64 strokes and 63 does both.
            inPath = false;
            const QPainterPath p = path;
            path = QPainterPath();
            shapeImage(p, type != 64, type != 62);
            break;
        }
        case 67: { // SELECTCLIPPATH
            inPath = false;
            if (!measuring) {
                QPainterPath p = path;
                // The rule is taken from the state at this moment, since the path was collected
                // without one, and pathRegion hands it on to the region. The path is in image
                // pixels already, as a clip has to be.
                p.setFillRule(st.polyFill == 2 ? Qt::WindingFill : Qt::OddEvenFill);
                setClip(pathRegion(p), int(r.u32(8)));
            }
            path = QPainterPath();
            break;
        }
        case 68: inPath = false; path = QPainterPath(); break;
        case 71: case 72: case 73: case 74: { // FILLRGN, FRAMERGN, INVERTRGN, PAINTRGN
            const size_t cb = r.u32(24);
            // Where the region data begins depends on what precedes it: a brush number for
            // filling, a brush number and the border's width and height for framing, nothing more
            // for inverting and painting.
            const size_t at = type == 71 ? 32 : type == 72 ? 40 : 28;
            const QRegion reg = regionData(r, at, cb, true);
            QBrush b = qbrush(st.brush);
            if (type == 71 || type == 72) {
                const quint32 ih = r.u32(28);
                const Object o = (ih & 0x80000000u) ? stock(ih) : objects.value(ih);
                if (o.kind != Object::BrushObj)
                    break;
                b = qbrush(o.brush);
            }
            if (type == 73) {
                fillRegionImage(reg, Qt::white, QPainter::RasterOp_NotDestination);
            } else if (type == 72) {
                frameRegion(reg, b, r.i32(32), r.i32(36));
            } else {
                fillRegionImage(reg, b);
            }
            break;
        }
        case 75: { // EXTSELECTCLIPRGN
            if (measuring)
                break;
            const size_t cb = r.u32(8);
            const int mode = int(r.u32(12));
            // A record without region data removes the clip in copy mode (5) and does nothing in
            // the other modes.
            if (cb == 0) {
                if (mode == 5) {
                    st.clipped = false;
                    applyClip();
                }
                break;
            }
            setClip(regionData(r, 16, cb, false), mode);
            break;
        }
        case 76: case 77: {
            const QRectF dst(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
            const quint32 rop = r.u32(40);
            const QImage img = dibAt(r, r.u32(84), r.u32(88), r.u32(92), r.u32(96), int(r.u32(80)));
            // BITBLT has no source size of its own, so the destination's is used and cut to the
            // bitmap. STRETCHBLT stores one behind the bitmap fields, and it replaces this
            // rectangle below.
            QRectF src = sourceOf(img, r.i32(44), r.i32(48), dst);
            if (type == 77)
                src = QRectF(r.i32(44), r.i32(48), r.i32(100), r.i32(104));
            blit(dst, img, src, rop);
            break;
        }
        case 80: case 81: {
            const size_t offBmi = r.u32(48), cbBmi = r.u32(52);
            const QImage img = dibAt(r, offBmi, cbBmi, r.u32(56), r.u32(60), int(r.u32(64)));
            // A bitmap that is announced but cannot be decoded skips the record. Without this, the
            // null image would be taken for a transfer that has no source and whose operation
            // works with the brush alone.
            if (img.isNull() && cbBmi)
                break;
            const double sw = r.i32(40), sh = r.i32(44);
            QRectF src(r.i32(32), r.i32(36), sw, sh);
            if (!img.isNull() && r.i32(offBmi + 8) > 0) // bottom-up: source y counts from the bottom
                src.moveTop(img.height() - src.y() - src.height());
            if (type == 81)
                blit(QRectF(r.i32(24), r.i32(28), r.i32(72), r.i32(76)), img, src, r.u32(68));
            else
                blit(QRectF(r.i32(24), r.i32(28), sw, sh), img, src, 0x00CC0020);
            break;
        }
        case 78: { // MASKBLT: foreground operation where the mask is set, background elsewhere
            const qint32 dx = r.i32(24), dy = r.i32(28), cx = r.i32(32), cy = r.i32(36);
            const QRectF dst(dx, dy, cx, cy);
            const quint32 rop = r.u32(40);
            const QImage img = dibAt(r, r.u32(84), r.u32(88), r.u32(92), r.u32(96), int(r.u32(80)));
            const QImage mask = dibAt(r, r.u32(112), r.u32(116), r.u32(120), r.u32(124), int(r.u32(108)));
            const QRectF src = img.isNull() ? QRectF() : sourceOf(img, r.i32(44), r.i32(48), dst);
            // The code holds two operations, background in the top byte and foreground in the one
            // below. Both are brought to the place where blit looks: 0xAACC0020 gives a foreground
            // of 0xCC, a copy, and a background of 0xAA, which leaves the destination as it is.
            const quint32 fore = rop & 0x00FF0000u, back = (rop >> 8) & 0x00FF0000u;
            if (mask.isNull() || measuring || fore == back) {
                blit(dst, img, src, fore);
                break;
            }
            // The mask is laid out in logical units at the destination and mapped from there, so
            // it scales along with the bitmap. throughMask then runs the transfer twice, once
            // within these pixels and once around them.
            const QRegion m = mapRegion(xf(), maskRegion(mask, r.i32(100), r.i32(104), dx, dy, cx, cy));
            throughMask(m, [&](bool inside) { blit(dst, img, src, inside ? fore : back); });
            break;
        }
        case 79: { // PLGBLT: the source onto a parallelogram, through an optional mask
            const QPointF p0 = pt(24), p1 = pt(32), p2 = pt(40);
            QImage img = dibAt(r, r.u32(96), r.u32(100), r.u32(104), r.u32(108), int(r.u32(92)));
            if (img.isNull())
                break;
            const QRectF src = sourceRect(img, r.i32(48), r.i32(52), r.i32(56), r.i32(60));
            if (src.isEmpty())
                break;
            const QRect part = src.toAlignedRect();
            // Cropping first lets the placement below work with the bitmap's own corners, and the
            // format gives the pixels an alpha channel that the mask can clear.
            img = img.copy(part).convertToFormat(QImage::Format_ARGB32);
            const QImage mask = dibAt(r, r.u32(124), r.u32(128), r.u32(132), r.u32(136), int(r.u32(120)));
            if (!mask.isNull()) {
                // If the requested source began outside the bitmap, the crop starts later than
                // asked, and the mask must start later by the same amount. A source x of -5 is cut
                // to 0, so the mask is read from its own x plus 5.
                const QPoint m0(clampToInt(double(r.i32(112)) + part.x() - r.i32(48)),
                                clampToInt(double(r.i32(116)) + part.y() - r.i32(52)));
                for (int y = 0; y < img.height(); ++y) {
                    QRgb* o = reinterpret_cast<QRgb*>(img.scanLine(y));
                    for (int x = 0; x < img.width(); ++x) {
                        const QPoint q = m0 + QPoint(x, y);
                        // Pixels for which the mask is dark or has no pixel at all become
                        // transparent and leave the picture beneath visible.
                        if (!mask.rect().contains(q) || qGray(mask.pixel(q)) < 128)
                            o[x] = 0;
                    }
                }
            }
            const double w = img.width(), h = img.height();
            // The three points are where the bitmap's top left, top right and bottom left corners
            // go; the fourth corner follows from them. With p0 at (10, 10), p1 at (110, 10) and a
            // width of 50, one step along a row moves 2 units to the right.
            const QTransform place((p1.x() - p0.x()) / w, (p1.y() - p0.y()) / w, (p2.x() - p0.x()) / h,
                                   (p2.y() - p0.y()) / h, p0.x(), p0.y());
            if (measuring) {
                measured |= (place * xf()).mapRect(QRectF(0, 0, w, h));
                break;
            }
            painter.setTransform(place * xf());
            painter.drawImage(QPointF(0, 0), img);
            painter.setTransform(QTransform());
            break;
        }
        case 114: case 116: { // ALPHABLEND, TRANSPARENTBLT
            const QRectF dst(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
            const bool alpha = type == 114;
            // The four bytes at offset 40 are read in two ways: for ALPHABLEND the third is the
            // overall opacity and bit 0 of the fourth announces alpha in the pixels, while for
            // TRANSPARENTBLT they are the colour to leave out.
            const int constantAlpha = r.u8(42), perPixel = r.u8(43) & 1; // BLENDFUNCTION
            QImage img = dibAt(r, r.u32(84), r.u32(88), r.u32(92), r.u32(96), int(r.u32(80)),
                               alpha && perPixel ? DibAlpha::FourthByte : DibAlpha::AsDeclared);
            if (img.isNull())
                break;
            if (alpha && perPixel && img.hasAlphaChannel()) {
                // Changes the label of the format and not the pixels. A conversion would multiply
                // the colours by their alpha a second time and darken soft edges.
                img.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied); // stored premultiplied
            } else if (!alpha) {
                // The pixels of the transparent colour are left out.
                img = img.convertToFormat(QImage::Format_ARGB32);
                const QRgb key = colorRef(r.u32(40)).rgb() & 0xFFFFFF;
                for (int y = 0; y < img.height(); ++y) {
                    QRgb* o = reinterpret_cast<QRgb*>(img.scanLine(y));
                    // The comparison leaves out the alpha byte, because the conversion above fills
                    // it in and the colour from the record has none.
                    for (int x = 0; x < img.width(); ++x)
                        if ((o[x] & 0xFFFFFF) == key)
                            o[x] = 0;
                }
            }
            const QRectF src = sourceRect(img, r.i32(44), r.i32(48), r.i32(100), r.i32(104));
            // blit would take an empty rectangle for the whole bitmap, so a source that lies
            // entirely outside has to be stopped here. An opacity byte of 128 gives 128 / 255,
            // about 0.5.
            if (!src.isEmpty())
                blit(dst, img, src, 0x00CC0020, alpha ? constantAlpha / 255.0 : 1);
            break;
        }
        case 118: gradientFill(r); break;
        case 120: // SETTEXTJUSTIFICATION: extra space, number of breaks
            st.breakExtra = r.i32(8);
            st.breakCount = r.i32(12);
            break;
        case 83: case 84: { // EXTTEXTOUTA / EXTTEXTOUTW
            const size_t n = r.u32(44), offString = r.u32(48), offDx = r.u32(72);
            const int options = int(r.u32(52));
            const bool wide = type == 84;
            // The limit bounds the time spent on one string, and the length test keeps the reads
            // inside the record. Offsets for the string and the spacings count from the start of
            // the record.
            if (n > 1000000 || !r.has(offString, n * (wide ? 2 : 1)))
                break;
            QString s;
            if (wide) {
                s.resize(qsizetype(n));
                for (size_t i = 0; i < n; ++i)
                    s[qsizetype(i)] = QChar(r.u16(offString + 2 * i));
            } else {
                s = fromAnsi(r.p + offString, n);
            }
            std::vector<double> dx;
            // With this option each character has a horizontal and a vertical spacing, 8 bytes
            // together. The vertical one is stepped over, so the text stays on a straight
            // baseline.
            const size_t step = (options & 0x2000) ? 8 : 4; // ETO_PDY holds x and y
            if (offDx && r.has(offDx, n * step))
                for (size_t i = 0; i < n; ++i)
                    dx.push_back(r.i32(offDx + step * i));
            text(pt(36), s, dx, options, rect(56));
            break;
        }
        default: break;
        }
    }
};

struct EmfLayout {
    QRectF frameDevice; // the picture's frame in reference-device pixels
    QSize size;         // output pixels
    QSizeF devPerMm;
};

bool emfLayout(Bytes d, EmfLayout& l)
{
    // The first record has type 1, and the four bytes at offset 40 must spell the format's
    // signature. 88 bytes is the smallest header that contains the device sizes read below.
    if (d.u32(0) != 1 || d.u32(40) != 0x464D4520u || !d.has(0, 88))
        return false;
    const quint32 headerSize = d.u32(4);
    if (headerSize < 88 || headerSize > d.n)
        return false;
    const double devW = d.i32(72), devH = d.i32(76), mmW = d.i32(80), mmH = d.i32(84);
    // Pixels per millimetre follow from the reference device's two sizes: 1920 pixels across 480
    // mm give 4. If one of the values is zero or negative, 96 dots per inch is used for both
    // directions.
    l.devPerMm = (devW > 0 && devH > 0 && mmW > 0 && mmH > 0) ? QSizeF(devW / mmW, devH / mmH) : QSizeF(96 / 25.4, 96 / 25.4);
    const QRectF frame = QRectF(QPointF(d.i32(24), d.i32(28)), QPointF(d.i32(32), d.i32(36))).normalized();
    if (frame.width() > 0 && frame.height() > 0) {
        // The frame is in hundredths of a millimetre. A width of 10000 is 100 mm: at 4 pixels per
        // millimetre that is 400 device pixels, while the output, sized at 96 dots per inch, is
        // 378 pixels wide.
        l.frameDevice = QRectF(frame.x() / 100 * l.devPerMm.width(), frame.y() / 100 * l.devPerMm.height(),
                               frame.width() / 100 * l.devPerMm.width(), frame.height() / 100 * l.devPerMm.height());
        l.size = fitRender(frame.width() / 100 / 25.4 * 96, frame.height() / 100 / 25.4 * 96);
    } else {
        // The bounds are inclusive: the picture ends one past its right and bottom edges, which
        // may be the last int.
        const QRectF bounds =
            QRectF(QPointF(d.i32(8), d.i32(12)), QPointF(double(d.i32(16)) + 1, double(d.i32(20)) + 1)).normalized();
        if (bounds.width() <= 0 || bounds.height() <= 0)
            return false;
        l.frameDevice = bounds;
        l.size = fitRender(bounds.width(), bounds.height());
    }
    return true;
}

} // namespace

// Checks the headers and walks no records, so a true result does not mean that renderWmf will get
// through the file. The same holds for looksLikeEmf.
bool looksLikeWmf(Bytes data)
{
    WmfLayout l;
    return wmfLayout(data, l);
}

bool looksLikeEmf(Bytes data)
{
    EmfLayout l;
    return emfLayout(data, l);
}

QImage renderWmf(Bytes d)
{
    WmfLayout l;
    if (!wmfLayout(d, l))
        return {};
    QRectF bounds = l.bounds;
    QSize size;
    bool haveExt = true;
    if (l.placeable && bounds.width() > 0 && bounds.height() > 0) {
        // The frame is in logical units with l.inch of them to the inch, and the output has 96
        // pixels to the inch. A width of 2880 at 1440 units per inch gives 192 pixels.
        size = fitRender(bounds.width() * 96 / l.inch, bounds.height() * 96 / l.inch);
    } else {
        // Without the placeable header the picture's frame is the window the records set,
        // or else the extent of what they draw, as they map it.
        haveExt = false;
        WmfPlayer probe;
        probe.measuring = true;
        QPointF org;
        size_t pos = l.first;
        // Looks for the first window extent with some area and pairs it with the last origin set
        // before it. Offsets here count from the record's start, so the parameters begin at pos +
        // 6, with y first.
        while (d.has(pos, 6) && !haveExt) {
            const quint32 words = d.u32(pos);
            const int fn = d.u16(pos + 4);
            if (fn == 0 || words < 3 || !d.has(pos, size_t(words) * 2))
                break;
            if (fn == 0x020B)
                org = QPointF(d.i16(pos + 8), d.i16(pos + 6));
            if (fn == 0x020C) {
                bounds = QRectF(org, QSizeF(d.i16(pos + 8), d.i16(pos + 6)));
                haveExt = bounds.width() != 0 && bounds.height() != 0;
            }
            pos += size_t(words) * 2;
        }
        if (!haveExt) {
            // No window was set, so the file is played once without painting and the extents are
            // collected. They come out in device units, which is what the outer map below expects.
            // A damaged file or one that draws nothing gives no picture.
            if (!playWmf(d, l, probe))
                return {};
            bounds = probe.measured;
            if (bounds.isEmpty())
                return {};
        }
        const double big = std::max(std::fabs(bounds.width()), std::fabs(bounds.height()));
        // A window of 10000 x 5000 is scaled by 1024 / 10000 and becomes 1024 x 512, while one of
        // 2000 x 1000 keeps its size in pixels.
        const double s = big > 2048 ? 1024 / big : 1; // a logical unit is no pixel in large windows
        size = fitRender(bounds.width() * s, bounds.height() * s);
    }
    WmfPlayer p;
    p.wmf = true;
    if (!p.begin(size))
        return {};
    if (haveExt) {
        // Records that draw without setting a mapping expect the window to map onto the
        // viewport: start so, with the frame as both; the frame then fills the picture.
        p.st.mapMode = MmAnisotropic;
        p.st.winOrg = bounds.topLeft();
        p.st.winExt = bounds.size();
        // The window extent keeps its sign and the viewport's does not, so a window that counts y
        // upwards gets a negative scale: with an extent of -800 it is 800 / -800 = -1, and the
        // picture comes out the right way up.
        p.st.vpExt = QSizeF(std::fabs(bounds.width()), std::fabs(bounds.height()));
        p.frameLogical = bounds;
        // outer is left open here, because the records may still change window and viewport before
        // they draw. xf fixes it at the first mapping and makes the frame fill the image.
        p.outerPending = true;
    } else {
        // What the records draw, where they put it on the device, fills the picture.
        p.outer = QTransform::fromTranslate(-bounds.x(), -bounds.y())
            * QTransform::fromScale(size.width() / bounds.width(), size.height() / bounds.height());
    }
    // A damaged record discards what was painted up to then, so the caller gets either a complete
    // picture or a null one.
    if (!playWmf(d, l, p))
        return {};
    return p.finish();
}

QImage renderEmf(Bytes d)
{
    EmfLayout l;
    if (!emfLayout(d, l))
        return {};
    EmfPlayer p;
    p.wmf = false;
    p.devPerMm = l.devPerMm;
    // The header gives the frame in device pixels, so the map can be fixed before the first
    // record, without the delay WMF files need. Moving comes first and scaling second, which puts
    // the frame's top left corner at pixel (0, 0).
    p.outer = QTransform::fromTranslate(-l.frameDevice.x(), -l.frameDevice.y())
        * QTransform::fromScale(l.size.width() / l.frameDevice.width(), l.size.height() / l.frameDevice.height());
    if (!p.begin(l.size))
        return {};
    // Records start behind the header, whose length varies and stands at offset 4. emfLayout has
    // made sure that it is at least 88 and lies within the data.
    size_t pos = d.u32(4);
    while (pos < d.n) {
        if (!d.has(pos, 8))
            return {};
        const quint32 type = d.u32(pos), size = d.u32(pos + 4);
        // Sizes are in bytes, include the 8 bytes of type and size, and are multiples of 4. A
        // smaller value could keep the loop from moving on, so it ends the rendering with no
        // picture, as does a record that reaches past the data.
        if (size < 8 || (size & 3) || !d.has(pos, size))
            return {};
        if (type == 14) // EOF
            break;
        p.record(type, d.mid(pos, size));
        pos += size;
    }
    return p.finish();
}

} // namespace imaging::detail
