// Turning pictures: the rotation routine on small pictures of known pixels, the canvas of
// the Rotate Image dialog, and the 90 and 180 degree commands through their keys.
#include "EditTest.h"

#include "editing/Rotate.h"

#include <cmath>
#include <functional>

namespace edittest {
namespace {

constexpr float kCW = float(-(3.14159265359 / 2));
constexpr float kCCW = float(3.14159265359 / 2);
constexpr float kHalf = float(3.14159265359);
const QRgb kBlack = qRgb(0, 0, 0);

QImage blank(int w, int h, QRgb fill = kBlack)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

QImage turned(const QImage& src, int w, int h, float angle)
{
    QImage dst = blank(w, h);
    editing::RotateImage(src, dst, angle);
    return dst;
}

// Where a canvas pixel of a quarter or half turn comes from; nullopt: it stays black.
using Mapping = std::function<std::optional<QPoint>(int x, int y, int W, int H)>;

void expectMapping(int W, int H, float angle, bool quarter, const Mapping& from, const char* name)
{
    SCOPED_TRACE(std::string(name) + " " + std::to_string(W) + "x" + std::to_string(H));
    const QImage src = pattern(W, H);
    const int cw = quarter ? H : W, ch = quarter ? W : H;
    const QImage out = turned(src, cw, ch, angle);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const std::optional<QPoint> p = from(x, y, W, H);
            const QRgb want = (p && QRect(0, 0, W, H).contains(*p)) ? src.pixel(*p) : kBlack;
            ASSERT_EQ(out.pixel(x, y), want) << "canvas " << x << "," << y;
        }
}

TEST(RotateImage, QuarterAndHalfTurnsMapEveryPixel)
{
    // From the edge cases: about pixel (W/2, H/2) rounded down, in source and canvas alike.
    const Mapping half = [](int x, int y, int W, int H) -> std::optional<QPoint> {
        return QPoint(2 * (W / 2) - x, 2 * (H / 2) - y);
    };
    const Mapping cw = [](int x, int y, int W, int H) -> std::optional<QPoint> {
        return QPoint(y, 2 * (H / 2) - x);
    };
    const Mapping ccw = [](int x, int y, int W, int H) -> std::optional<QPoint> {
        return QPoint(2 * (W / 2) - y, x);
    };
    const QSize sizes[] = {{1, 1}, {3, 3}, {4, 3}, {3, 4}, {5, 2}, {2, 6}, {7, 5}};
    for (const QSize s : sizes) {
        expectMapping(s.width(), s.height(), kHalf, false, half, "180");
        expectMapping(s.width(), s.height(), kCW, true, cw, "90 CW");
        expectMapping(s.width(), s.height(), kCCW, true, ccw, "90 CCW");
    }
}

TEST(RotateImage, EvenSidesLeaveTheFirstColumnOrRowEmpty)
{
    const QImage out = turned(pattern(3, 4), 4, 3, kCW);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(out.pixel(0, y), kBlack) << y;          // even height: canvas column 0
    const QImage ccw = turned(pattern(4, 3), 3, 4, kCCW);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(ccw.pixel(x, 0), kBlack) << x;          // even width: canvas row 0
    const QImage half = turned(pattern(4, 4), 4, 4, kHalf);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(half.pixel(0, i), kBlack);
        EXPECT_EQ(half.pixel(i, 0), kBlack);
    }
}

TEST(RotateImage, QuarterTurnThereAndBackGivesOddPicturesBack)
{
    for (const QSize s : {QSize(5, 3), QSize(9, 7), QSize(1, 1)}) {
        const QImage src = pattern(s.width(), s.height());
        const QImage there = turned(src, s.height(), s.width(), kCW);
        EXPECT_EQ(turned(there, s.width(), s.height(), kCCW), src) << s.width() << "x" << s.height();
    }
}

// The turn as the loop first stated it: polar angle by arctangent in single precision,
// sine and cosine per offset. Pixels whose source offset is within a hair of a rounding
// tie may differ (the quotient form rounds the other way there); they are marked.
QImage referenceTurn(const QImage& src, QImage dst, float angle, QImage* ties)
{
    const int sx = src.width() / 2, sy = src.height() / 2, ox = dst.width() / 2, oy = dst.height() / 2;
    const int R = std::max(ox, oy);
    *ties = blank(dst.width(), dst.height(), 0);
    const auto get = [&](int x, int y, QRgb* c) {
        if (x < 0 || y < 0 || x >= src.width() || y >= src.height())
            return false;
        *c = src.pixel(x, y);
        return true;
    };
    const auto put = [&](int x, int y, bool ok, QRgb c, bool tie) {
        if (x < 0 || y < 0 || x >= dst.width() || y >= dst.height())
            return;
        if (ok)
            dst.setPixel(x, y, c);
        if (tie)
            ties->setPixel(x, y, 0xFFFFFFFF);
    };
    const auto nearHalf = [](double v) { return std::abs(std::abs(v - std::floor(v)) - 0.5) < 1e-3; };
    for (int i = 0; i <= R; ++i)
        for (int j = 0; j <= R; ++j) {
            const float t = i == 0 ? float(3.14159265359 / 2) : float(std::atan(double(j) / i));
            const double r = std::nearbyint(std::sqrt(double(i * i + j * j)));
            const double cu = r * std::cos(double(t) + angle), cv = r * std::sin(double(t) + angle);
            const bool tie = nearHalf(cu) || nearHalf(cv);
            const int u = int(std::nearbyint(cu)), v = int(std::nearbyint(cv));
            QRgb c1 = 0, c2 = 0, c3 = 0, c4 = 0;
            const bool a = get(sx + u, sy + v, &c1), b = get(sx - u, sy - v, &c2);
            const bool c = get(sx + v, sy - u, &c3), d = get(sx - v, sy + u, &c4);
            put(ox + i, oy + j, a, c1, tie);
            put(ox - i, oy - j, b, c2, tie);
            put(ox + j, oy - i, c, c3, tie);
            put(ox - j, oy + i, d, c4, tie);
        }
    return dst;
}

TEST(RotateImage, ThirtyDegreesMatchesThePolarLoopBarTies)
{
    const QImage src = pattern(200, 100);
    const editing::CanvasSize c = editing::RotateCanvas(3000, 1500, 30, false, 15, 15);
    const QSize canvas(int(std::lround(c.width / 15)), int(std::lround(c.height / 15)));
    EXPECT_EQ(canvas, QSize(225, 189));
    const QRgb fill = qRgb(1, 2, 3);
    for (const float angle : {float(30 * 3.14159265359 / 180), float(-30 * 3.14159265359 / 180)}) {
        QImage ties;
        const QImage want = referenceTurn(src, blank(canvas.width(), canvas.height(), fill), angle, &ties);
        QImage got = blank(canvas.width(), canvas.height(), fill);
        editing::RotateImage(src, got, angle);
        int differing = 0, filled = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
                if (got.pixel(x, y) == fill)
                    ++filled;
                if (got.pixel(x, y) != want.pixel(x, y)) {
                    ++differing;
                    EXPECT_NE(ties.pixel(x, y) & 0xFFFFFF, 0u) << "not a tie at " << x << "," << y;
                }
            }
        EXPECT_LT(differing, got.width() * got.height() / 100);
        // The corners uncovered by the turn keep the fill; the picture covers the middle.
        EXPECT_EQ(got.pixel(0, 0), fill);
        EXPECT_EQ(got.pixel(got.width() - 1, got.height() - 1), fill);
        // Everything but the turned picture's own area keeps the fill.
        EXPECT_NEAR(filled, got.width() * got.height() - 200 * 100, 600);
    }
}

TEST(RotateImage, QuarterAndHalfTurnsAreThePolarLoopsPixels)
{
    // The quarter and half turns go by index; on larger pictures, odd and even, onto the
    // turned canvas and onto one of the picture's own size, they give the loop's pixels.
    const QRgb fill = qRgb(1, 2, 3);
    for (const QSize s : {QSize(160, 90), QSize(161, 91), QSize(90, 161)})
        for (const float angle : {kCW, kCCW, kHalf, -kHalf})
            for (const bool turnedCanvas : {true, false}) {
                const bool quarter = angle == kCW || angle == kCCW;
                const QSize canvas = quarter && turnedCanvas ? s.transposed() : s;
                const QImage src = pattern(s.width(), s.height());
                QImage ties;
                const QImage want = referenceTurn(src, blank(canvas.width(), canvas.height(), fill), angle, &ties);
                QImage got = blank(canvas.width(), canvas.height(), fill);
                editing::RotateImage(src, got, angle);
                EXPECT_EQ(got, want) << s.width() << "x" << s.height() << " angle " << angle << " canvas "
                                     << canvas.width() << "x" << canvas.height();
            }
}

TEST(RotateImage, DialogCanvasFollowsTheAngle)
{
    struct Case {
        int degrees;
        bool preserve;
        float w, h;  // twips, for a 3000 x 1500 twip picture at 15 twips per pixel
    } cases[] = {
        {180, false, 3000, 1500}, {180, true, 3000, 1500}, {90, false, 1500, 3000}, {90, true, 3000, 1500},
        {45, true, 3000, 1500},   {135, true, 3000, 1500}, {30, false, 3378.076f, 2829.038f},
        {150, false, 3378.076f, 2829.038f},
    };
    for (const Case& c : cases) {
        const editing::CanvasSize s = editing::RotateCanvas(3000, 1500, c.degrees, c.preserve, 15, 15);
        EXPECT_NEAR(s.width, c.w, 0.01) << c.degrees << " " << c.preserve;
        EXPECT_NEAR(s.height, c.h, 0.01) << c.degrees << " " << c.preserve;
    }
}

TEST(RotateImage, StopsWhenProgressSaysSo)
{
    const QImage src = pattern(600, 600);
    QImage dst = blank(600, 600);
    int calls = 0;
    // A progress that always stops: the turn ends at its first report (if the machine is
    // fast enough never to report, the turn simply completes).
    const bool done = editing::RotateImage(src, dst, kHalf, [&](const QImage&) {
        ++calls;
        return false;
    });
    EXPECT_EQ(done, calls == 0);
}

// ---- The commands ---------------------------------------------------------------------------

class RotateCommands : public EditTest {};

TEST_F(RotateCommands, AltArrowsTurnCommitAndOfferUndo)
{
    const QImage src = pattern(5, 3);
    open(src);
    struct Case {
        Qt::Key key;
        const char* undo;
        QSize size;
    } cases[] = {
        {Qt::Key_Right, "&Undo Rotate 90\u00B0 CW", {3, 5}},
        {Qt::Key_Left, "&Undo Rotate 90\u00B0 CCW", {5, 3}},
        {Qt::Key_Down, "&Undo Rotate 180\u00B0", {5, 3}},
    };
    for (const Case& c : cases) {
        const QImage before = shown();
        key(c.key, Qt::AltModifier);
        EXPECT_EQ(undoCaption(), QString::fromUtf8(c.undo));
        EXPECT_TRUE(undoEnabled());
        EXPECT_EQ(shown().size(), c.size);
        EXPECT_EQ(gCurrentImage, tempUntitled());
        EXPECT_EQ(frm().Caption(), "Corvala - [" + tempUntitled() + "]");
        EXPECT_EQ(committed(), shown());
        EXPECT_EQ(fileAt(undoCopy()), before);
        EXPECT_EQ(frm().PictureTemp->width(), 0);
        EXPECT_FALSE(frm().mnuAnimatedGIF->Enabled());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
    // CW then CCW on odd sides is the picture again; then the half turn.
    EXPECT_EQ(shown(), turned(src, 5, 3, kHalf));
    // Undo brings back the state before the last command and offers no second Undo.
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(shown(), src);
    EXPECT_EQ(committed(), src);
    EXPECT_EQ(undoCaption(), "Can't Undo");
    EXPECT_FALSE(undoEnabled());
    EXPECT_EQ(gCurrentImage, tempUntitled());
}

TEST_F(RotateCommands, NothingHappensWhileBusyOrWithoutAPicture)
{
    open(pattern(5, 3));
    ui::Screen::setMousePointer(ui::kHourglass);
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down})
        key(k, Qt::AltModifier);
    frm().mnu90CW->fireClick();
    EXPECT_EQ(shown().size(), QSize(5, 3));
    EXPECT_EQ(gCurrentImage, kPicture);
    ui::Screen::setMousePointer(ui::kDefault);
    frm().mnuClear_Click();
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down})
        key(k, Qt::AltModifier);
    EXPECT_TRUE(gCurrentImage.isEmpty());
    EXPECT_EQ(undoCaption(), "Can't Undo");
}

TEST_F(RotateCommands, ASelectionIsErasedNotTurned)
{
    const QImage src = pattern(9, 7);
    open(src);
    drag(QPoint(1, 1), QPoint(6, 5));
    ASSERT_TRUE(frm().mSelectionDrawn);
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(frm().mSelectionDrawn);
    EXPECT_EQ(shown(), turned(src, 9, 7, kHalf));
}

} // namespace
} // namespace edittest
