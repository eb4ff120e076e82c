// The metafile player: shapes, objects, mapping, clipping, saved states, bitmaps and text,
// for WMF (with and without the placeable header) and EMF.
#include <gtest/gtest.h>
#include "Fixtures.h"
#include "imaging/Picture.h"
#include <climits>
#include <functional>

using namespace fixtures;
using imaging::Format;

namespace {

const QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255), kGreen = qRgb(0, 255, 0);
constexpr quint32 kRedRef = 0x0000FF, kBlueRef = 0xFF0000, kGreenRef = 0x00FF00;

QImage play(const QByteArray& data, Format expected)
{
    EXPECT_EQ(imaging::detectFormat(data), expected);
    return imaging::decodePicture(data);
}

bool transparentAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)) == 0; }
QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

// WMF helpers (parameters are written in the record's own order, last argument first).
void brush(Wmf& w, quint32 color, int style = 0, int hatch = 0)
{
    w.rec(0x02FC, {style, int(color & 0xFFFF), int(color >> 16), hatch});
}
void pen(Wmf& w, int style, int width, quint32 color) { w.rec(0x02FA, {style, width, 0, int(color & 0xFFFF), int(color >> 16)}); }
void select(Wmf& w, int index) { w.rec(0x012D, {index}); }
void rect(Wmf& w, int l, int t, int r, int b) { w.rec(0x041B, {b, r, t, l}); }

TEST(Wmf, ShapesWithPensAndBrushes)
{
    Wmf w;
    pen(w, 5, 0, 0);          // 0: no outline
    select(w, 0);
    brush(w, kRedRef);        // 1
    select(w, 1);
    rect(w, 10, 10, 40, 40);
    brush(w, kBlueRef);       // 2
    select(w, 2);
    w.rec(0x0418, {50, 90, 10, 50}); // ellipse (50,10)-(90,50)
    brush(w, kGreenRef);      // 3
    select(w, 3);
    w.rec(0x0324, {3, 10, 60, 40, 60, 25, 90}); // triangle
    select(w, 1);
    // Two squares in one polypolygon: the inner one is a hole (alternate filling).
    w.rec(0x0538, {2, 4, 4, 50, 55, 95, 55, 95, 95, 50, 95, 65, 70, 80, 70, 80, 85, 65, 85});
    const QImage img = play(w.file(true, 0, 0, 100, 100, 96), Format::Wmf);
    ASSERT_EQ(img.size(), QSize(100, 100));
    EXPECT_EQ(at(img, 25, 25), kRed);
    EXPECT_EQ(at(img, 70, 30), kBlue);
    EXPECT_TRUE(transparentAt(img, 51, 11)); // outside the ellipse's curve
    EXPECT_EQ(at(img, 25, 70), kGreen);
    EXPECT_EQ(at(img, 55, 60), kRed);
    EXPECT_TRUE(transparentAt(img, 72, 77)); // the hole
    EXPECT_TRUE(transparentAt(img, 5, 97));
}

TEST(Wmf, WindowMapsOntoThePicture)
{
    Wmf w;
    w.rec(0x020B, {0, 0});        // window origin
    w.rec(0x020C, {500, 1000});   // window extent (y, x)
    brush(w, kRedRef);
    select(w, 0);
    pen(w, 5, 0, 0);
    select(w, 1);
    rect(w, 500, 0, 1000, 500);   // the right half in logical units
    const QImage img = play(w.file(true, 0, 0, 1000, 500, 960), Format::Wmf);
    ASSERT_EQ(img.size(), QSize(100, 50));
    EXPECT_EQ(at(img, 75, 25), kRed);
    EXPECT_TRUE(transparentAt(img, 25, 25));
}

TEST(Wmf, ClippingAndSavedStates)
{
    Wmf w;
    pen(w, 5, 0, 0);
    select(w, 0);
    brush(w, kRedRef);
    brush(w, kBlueRef);
    w.rec(0x0416, {100, 50, 0, 0});  // intersect (0,0)-(50,100)
    w.rec(0x001E, {});               // save
    w.rec(0x0415, {100, 20, 0, 0});  // exclude (0,0)-(20,100)
    select(w, 1);
    rect(w, 0, 0, 100, 50);
    w.rec(0x0127, {-1});             // restore: clip back to (0,0)-(50,100)
    select(w, 2);
    rect(w, 0, 50, 100, 100);
    const QImage img = play(w.file(true, 0, 0, 100, 100, 96), Format::Wmf);
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(transparentAt(img, 10, 25));
    EXPECT_EQ(at(img, 30, 25), kRed);
    EXPECT_TRUE(transparentAt(img, 70, 25));
    EXPECT_EQ(at(img, 10, 75), kBlue);
    EXPECT_TRUE(transparentAt(img, 70, 75));
}

TEST(Wmf, ArcsPiesAndChords)
{
    Wmf w;
    pen(w, 5, 0, 0);
    select(w, 0);
    brush(w, kRedRef);
    select(w, 1);
    // Pie of box (0,0)-(100,100) from angle 0 (100,50) counter-clockwise to 90 degrees (50,0).
    w.rec(0x081A, {0, 50, 50, 100, 100, 100, 0, 0});
    // Chord of box (100,0)-(200,100) over the same quarter.
    w.rec(0x0830, {0, 150, 50, 200, 100, 200, 0, 100});
    const QImage img = play(w.file(true, 0, 0, 200, 100, 96), Format::Wmf);
    EXPECT_EQ(at(img, 70, 30), kRed);
    EXPECT_TRUE(transparentAt(img, 30, 70));
    EXPECT_TRUE(transparentAt(img, 30, 30));
    EXPECT_EQ(at(img, 180, 20), kRed);
    EXPECT_TRUE(transparentAt(img, 155, 45)); // inside the pie, outside the chord
}

TEST(Wmf, LinesAndHatchedBrushOnOpaqueBackground)
{
    Wmf w;
    pen(w, 0, 6, kBlueRef);
    select(w, 0);
    w.rec(0x0214, {10, 0});   // move to (0,10)
    w.rec(0x0213, {10, 100}); // line to (100,10)
    brush(w, kRedRef, 2, 4);  // cross hatch
    select(w, 1);
    w.rec(0x0201, {int(kGreenRef & 0xFFFF), int(kGreenRef >> 16)}); // background colour
    w.rec(0x0102, {2});       // opaque
    pen(w, 5, 0, 0);
    select(w, 2);
    rect(w, 0, 40, 100, 100);
    const QImage img = play(w.file(true, 0, 0, 100, 100, 96), Format::Wmf);
    EXPECT_EQ(at(img, 50, 10), kBlue);
    EXPECT_TRUE(transparentAt(img, 50, 25));
    int red = 0, green = 0;
    for (int y = 50; y < 90; ++y)
        for (int x = 10; x < 90; ++x) {
            red += at(img, x, y) == kRed;
            green += at(img, x, y) == kGreen;
            EXPECT_FALSE(transparentAt(img, x, y));
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 1000);
}

TEST(Wmf, DibStretchesFillTheirRectangles)
{
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, kRed);
    src.setPixel(1, 0, kGreen);
    src.setPixel(0, 1, kBlue);
    src.setPixel(1, 1, qRgb(255, 255, 0));
    const QByteArray dib = packedDib24(src);
    Writer p; // DIBSTRETCHBLT: rop, srcH, srcW, ySrc, xSrc, destH, destW, yDest, xDest, DIB
    p.u32(0x00CC0020).i16(2).i16(2).i16(0).i16(0).i16(50).i16(50).i16(0).i16(0).bytes(dib);
    Writer q; // STRETCHDIB: rop, usage, srcH, srcW, ySrc, xSrc, destH, destW, yDest, xDest, DIB
    q.u32(0x00CC0020).u16(0).i16(2).i16(2).i16(0).i16(0).i16(50).i16(50).i16(50).i16(50).bytes(dib);
    Wmf w;
    w.recBytes(0x0B41, p.d);
    w.recBytes(0x0F43, q.d);
    const QImage img = play(w.file(true, 0, 0, 100, 100, 96), Format::Wmf);
    EXPECT_EQ(at(img, 10, 10), kRed);
    EXPECT_EQ(at(img, 40, 10), kGreen);
    EXPECT_EQ(at(img, 10, 40), kBlue);
    EXPECT_EQ(at(img, 60, 60), kRed);
    EXPECT_EQ(at(img, 90, 90), qRgb(255, 255, 0));
    EXPECT_TRUE(transparentAt(img, 75, 25));
}

TEST(Wmf, TextIsDrawnWithItsFontAndColour)
{
    Wmf w;
    Writer font; // height, width, escapement, orientation, weight, italic.. pitch, face
    font.i16(-40).i16(0).i16(0).i16(0).i16(700).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).bytes("Sans").u8(0).u8(0);
    w.recBytes(0x02FB, font.d);
    select(w, 0);
    w.rec(0x0209, {int(kBlueRef & 0xFFFF), int(kBlueRef >> 16)});
    w.rec(0x0102, {1}); // transparent background
    Writer t;
    t.u16(2).bytes("HH").i16(20).i16(10); // length, text, y, x
    w.recBytes(0x0521, t.d);
    const QImage img = play(w.file(true, 0, 0, 100, 100, 96), Format::Wmf);
    int inside = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool ink = !transparentAt(img, x, y);
            const bool box = x >= 10 && x < 90 && y >= 20 && y < 70;
            (box ? inside : outside) += ink;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST(Wmf, WithoutPlaceableHeaderTheWindowGivesTheSize)
{
    Wmf w;
    w.rec(0x020C, {100, 200});
    brush(w, kRedRef);
    select(w, 0);
    rect(w, 0, 0, 100, 100);
    const QImage img = play(w.file(false, 0, 0, 0, 0, 0), Format::Wmf);
    EXPECT_EQ(img.size(), QSize(200, 100));
    EXPECT_EQ(at(img, 50, 50), kRed);

    // Without any window, what is drawn gives the frame.
    Wmf bare;
    brush(bare, kRedRef);
    select(bare, 0);
    rect(bare, 20, 30, 80, 60);
    const QImage drawn = play(bare.file(false, 0, 0, 0, 0, 0), Format::Wmf);
    EXPECT_EQ(drawn.size(), QSize(60, 30));
    EXPECT_EQ(at(drawn, 30, 15), kRed);
}

TEST(Wmf, ViewportAndWindowRecordsPlaceTheDrawing)
{
    // The window (1000 x 1000) maps onto a viewport of 100 x 100 device units; the frame fills
    // the picture. Each case then changes the mapping before the blue square is drawn.
    struct Case {
        const char* name;
        QList<std::pair<int, QList<int>>> change;
        QPoint blue, empty;
    };
    const Case cases[] = {
        {"same mapping", {}, {25, 75}, {75, 75}},
        {"viewport origin", {{0x020D, {0, 50}}}, {75, 75}, {25, 75}},              // SETVIEWPORTORG
        {"offset viewport", {{0x0211, {-50, 50}}}, {75, 25}, {25, 75}},            // OFFSETVIEWPORTORG
        {"scale viewport", {{0x0412, {2, 1, 2, 1}}}, {12, 37}, {25, 75}},          // SCALEVIEWPORTEXT by 1/2
        {"scale window", {{0x0410, {1, 2, 1, 2}}}, {12, 37}, {25, 75}},            // SCALEWINDOWEXT by 2
        {"window origin", {{0x020B, {500, -500}}}, {75, 25}, {25, 75}},          // SETWINDOWORG (-500, 500)
        {"text mapping", {{0x0103, {1}}}, {-1, -1}, {25, 75}},                    // MM_TEXT: below the picture
    };
    for (const Case& c : cases) {
        Wmf w;
        w.rec(0x0103, {8});              // MM_ANISOTROPIC
        w.rec(0x020B, {0, 0});
        w.rec(0x020C, {1000, 1000});
        w.rec(0x020D, {0, 0});
        w.rec(0x020E, {100, 100});
        pen(w, 5, 0, 0);
        select(w, 0);
        brush(w, kRedRef);
        select(w, 1);
        rect(w, 0, 0, 500, 500);         // the top-left quarter
        for (const auto& [fn, words] : c.change)
            w.rec(fn, words);
        brush(w, kBlueRef);
        select(w, 2);
        rect(w, 0, 500, 500, 1000);      // the bottom-left quarter with the first mapping
        const QImage img = play(w.file(true, 0, 0, 1000, 1000, 960), Format::Wmf);
        ASSERT_EQ(img.size(), QSize(100, 100)) << c.name;
        EXPECT_EQ(at(img, 40, 10), kRed) << c.name;
        if (c.blue.x() >= 0)
            EXPECT_EQ(at(img, c.blue.x(), c.blue.y()), kBlue) << c.name;
        EXPECT_TRUE(transparentAt(img, c.empty.x(), c.empty.y())) << c.name;
    }
}

TEST(Wmf, WithoutPlaceableHeaderTheWindowFillsThePictureWhateverTheViewport)
{
    Wmf w;
    w.rec(0x0103, {8});
    w.rec(0x020C, {2000, 4000});         // window 4000 x 2000 ...
    w.rec(0x020E, {100, 200});           // ... onto 200 x 100 device units
    brush(w, kRedRef);
    select(w, 0);
    rect(w, 0, 0, 2000, 2000);
    const QImage img = play(w.file(false, 0, 0, 0, 0, 0), Format::Wmf);
    ASSERT_EQ(img.size(), QSize(1024, 512)); // the window, scaled for its large units
    EXPECT_EQ(at(img, 250, 250), kRed);
    EXPECT_TRUE(transparentAt(img, 750, 250));
}

TEST(Wmf, XorPenOverAFilledRectangleUsesTheRealColours)
{
    Wmf w;
    pen(w, 5, 0, 0);
    select(w, 0);
    brush(w, kRedRef);
    select(w, 1);
    rect(w, 0, 0, 50, 100);              // red on the left half
    pen(w, 0, 10, kBlueRef);             // 2: solid blue, 10 units wide
    select(w, 2);
    brush(w, 0, 1);                      // 3: hollow
    select(w, 3);
    w.rec(0x0104, {7});                  // R2_XORPEN
    w.rec(0x0214, {50, 10});             // move to (10, 50)
    w.rec(0x0213, {50, 90});             // line to (90, 50)
    w.rec(0x0104, {6});                  // R2_NOT
    rect(w, 10, 60, 45, 98);             // hollow rectangle: its outline inverts
    const QImage img = play(w.file(true, 0, 0, 100, 100, 96), Format::Wmf);
    EXPECT_EQ(at(img, 25, 50), qRgb(255, 0, 255)); // red ^ blue
    EXPECT_EQ(at(img, 75, 50), qRgb(255, 255, 0)); // the page's white ^ blue
    EXPECT_EQ(qAlpha(img.pixel(75, 50)), 255);
    EXPECT_EQ(at(img, 10, 80), qRgb(0, 255, 255)); // not red
    EXPECT_EQ(at(img, 28, 80), kRed);              // inside the hollow rectangle
    EXPECT_TRUE(transparentAt(img, 75, 20));
}

TEST(Wmf, DibBitBltFillsItsDestination)
{
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, kRed);
    src.setPixel(1, 0, kGreen);
    src.setPixel(0, 1, kBlue);
    src.setPixel(1, 1, qRgb(255, 255, 0));
    Writer p; // DIBBITBLT: rop, ySrc, xSrc, height, width, yDest, xDest, DIB
    p.u32(0x00CC0020).i16(0).i16(0).i16(1000).i16(1000).i16(0).i16(0).bytes(packedDib24(src));
    Wmf w;
    w.rec(0x020C, {1000, 1000});
    w.recBytes(0x0940, p.d);
    const QImage img = play(w.file(true, 0, 0, 1000, 1000, 960), Format::Wmf);
    ASSERT_EQ(img.size(), QSize(100, 100));
    EXPECT_EQ(at(img, 10, 10), kRed);
    EXPECT_EQ(at(img, 90, 10), kGreen);
    EXPECT_EQ(at(img, 10, 90), kBlue);
    EXPECT_EQ(at(img, 90, 90), qRgb(255, 255, 0));
}

TEST(Wmf, CharacterExtraAndJustificationWidenText)
{
    // The rightmost inked column of "H H H" drawn at (5, 10), for a record added before it.
    auto rightmostInk = [](const QList<std::pair<int, QList<int>>>& before) {
        Wmf w;
        Writer font;
        font.i16(-20).i16(0).i16(0).i16(0).i16(400).zeros(8).bytes("Sans").u8(0).u8(0);
        w.recBytes(0x02FB, font.d);
        select(w, 0);
        w.rec(0x0102, {1});
        for (const auto& [fn, words] : before)
            w.rec(fn, words);
        Writer t;
        t.u16(5).bytes("H H H").u8(0).i16(10).i16(5);
        w.recBytes(0x0521, t.d);
        const QImage img = play(w.file(true, 0, 0, 300, 50, 96), Format::Wmf);
        int right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!transparentAt(img, x, y))
                    right = std::max(right, x);
        return right;
    };
    const int plain = rightmostInk({});
    ASSERT_GT(plain, 5);
    EXPECT_NEAR(rightmostInk({{0x0108, {10}}}), plain + 40, 3);      // 10 after each of 4 characters
    EXPECT_NEAR(rightmostInk({{0x020A, {2, 60}}}), plain + 60, 3);   // 60 shared by the 2 spaces
    EXPECT_NEAR(rightmostInk({{0x0108, {10}}, {0x020A, {2, 60}}}), plain + 100, 3);
}

// EMF records.
QByteArray emfRect(int l, int t, int r, int b) { return ints({l, t, r, b}); }
void emfBrush(Emf& e, int ih, quint32 color) { e.rec(39, ints({ih, 0, color, 0})); }
void emfSelect(Emf& e, quint32 ih) { e.rec(37, ints({ih})); }

// EXTCREATEFONTINDIRECTW of a "Sans" (30 pixels unless told) as object 1, selected; escapement
// and orientation as given.
void emfSansFont(Emf& e, qint64 escapement = 0, qint64 height = -30)
{
    Writer f; // ih, LOGFONTW: height, width, escapement, orientation, weight, then eight flag bytes
    f.u32(1).i32(height).i32(0).i32(escapement).i32(escapement).i32(400).zeros(8);
    for (QChar c : QStringLiteral("Sans"))
        f.u16(c.unicode());
    f.zeros(92 - 28 - 8);
    e.rec(82, f.d);
    emfSelect(e, 1);
}

TEST(Emf, ShapesPathsAndStockObjects)
{
    Emf e;
    emfSelect(e, 0x80000008);           // NULL_PEN
    emfBrush(e, 1, kRedRef);
    emfSelect(e, 1);
    e.rec(43, emfRect(0, 0, 30, 30));   // rectangle
    emfSelect(e, 0x80000004);           // BLACK_BRUSH
    e.rec(42, emfRect(50, 0, 90, 40));  // ellipse
    emfBrush(e, 2, kGreenRef);
    emfSelect(e, 2);
    Writer poly;                        // POLYGON16: bounds, count, points
    poly.bytes(emfRect(0, 50, 40, 90)).u32(3).i16(0).i16(50).i16(40).i16(50).i16(20).i16(90);
    e.rec(86, poly.d);
    emfBrush(e, 3, kBlueRef);
    emfSelect(e, 3);
    e.rec(59, {});                      // begin path
    e.rec(27, ints({50, 50}));
    e.rec(54, ints({95, 50}));
    e.rec(54, ints({95, 95}));
    e.rec(61, {});                      // close figure
    e.rec(60, {});
    e.rec(62, emfRect(0, 0, 0, 0));     // fill path
    const QImage img = play(e.file(96, 96, 960, 960, 254, 254), Format::Emf);
    ASSERT_EQ(img.size(), QSize(96, 96));
    EXPECT_EQ(at(img, 15, 15), kRed);
    EXPECT_EQ(at(img, 70, 20), qRgb(0, 0, 0));
    EXPECT_EQ(at(img, 20, 60), kGreen);
    EXPECT_EQ(at(img, 88, 60), kBlue);
    EXPECT_TRUE(transparentAt(img, 55, 90));
}

TEST(Emf, WorldTransformAndMapModes)
{
    Emf e;
    emfSelect(e, 0x80000008);
    emfBrush(e, 1, kRedRef);
    emfSelect(e, 1);
    Writer x; // scale 2
    x.f32(2).f32(0).f32(0).f32(2).f32(0).f32(0);
    e.rec(35, x.d);
    e.rec(43, emfRect(0, 0, 20, 20));   // covers (0,0)-(40,40)
    Writer id;
    id.f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(1);
    e.rec(36, id.d);                    // identity again
    e.rec(17, ints({8}));               // anisotropic
    e.rec(9, ints({1000, 1000}));       // window extent
    e.rec(11, ints({96, 96}));          // viewport extent
    emfBrush(e, 2, kBlueRef);
    emfSelect(e, 2);
    e.rec(43, emfRect(600, 600, 1000, 1000));
    const QImage img = play(e.file(96, 96, 960, 960, 254, 254), Format::Emf);
    EXPECT_EQ(at(img, 35, 35), kRed);
    EXPECT_TRUE(transparentAt(img, 45, 45));
    EXPECT_EQ(at(img, 80, 80), kBlue);
    EXPECT_TRUE(transparentAt(img, 50, 80));
}

TEST(Emf, ClipRegionsAndDibs)
{
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, kRed);
    src.setPixel(1, 0, kGreen);
    const QByteArray dib = packedDib24(src);
    const QByteArray header = dib.left(40), bits = dib.mid(40);
    Emf e;
    // EXTSELECTCLIPRGN with one rectangle (0,0)-(96,48) in device units.
    Writer rgn;
    rgn.u32(48).u32(5).u32(32).u32(1).u32(1).u32(16).bytes(emfRect(0, 0, 96, 48)).bytes(emfRect(0, 0, 96, 48));
    e.rec(75, rgn.d);
    // STRETCHDIBITS over the whole picture: bounds, dest, src, offsets, usage, rop, dest size.
    Writer s;
    const int offBmi = 8 + 72;
    s.bytes(emfRect(0, 0, 95, 95)).i32(0).i32(0).i32(0).i32(0).i32(2).i32(1)
        .u32(offBmi).u32(40).u32(offBmi + 40).u32(bits.size()).u32(0).u32(0x00CC0020).i32(96).i32(96)
        .bytes(header).bytes(bits);
    e.rec(81, s.d);
    const QImage img = play(e.file(96, 96, 960, 960, 254, 254), Format::Emf);
    EXPECT_EQ(at(img, 20, 20), kRed);
    EXPECT_EQ(at(img, 70, 20), kGreen);
    EXPECT_TRUE(transparentAt(img, 20, 70));
}

// A blue page (a rectangle over the whole picture) to draw over.
void bluePage(Emf& e)
{
    emfSelect(e, 0x80000008);
    emfBrush(e, 1, kBlueRef);
    emfSelect(e, 1);
    e.rec(43, emfRect(0, 0, 96, 96));
}

TEST(Emf, AlphaBlendTransparentBltAndGradientFill)
{
    Emf e;
    bluePage(e);
    // ALPHABLEND with per-pixel alpha: opaque red, then red at half alpha (premultiplied).
    const QByteArray half = dib32({{qRgba(255, 0, 0, 255), qRgba(128, 0, 0, 128)}});
    Writer a = bltFields({0, 0, 96, 24}, 0x01FF0000, {0, 0}, 8 + 100, half); // AC_SRC_ALPHA, constant 255
    a.i32(2).i32(1).bytes(half);
    e.rec(114, a.d);
    // ALPHABLEND of opaque green at a constant alpha of 128.
    QImage g1(1, 1, QImage::Format_RGB32);
    g1.fill(kGreen);
    const QByteArray greenDib = packedDib24(g1);
    Writer b = bltFields({0, 24, 96, 24}, 0x00800000, {0, 0}, 8 + 100, greenDib);
    b.i32(1).i32(1).bytes(greenDib);
    e.rec(114, b.d);
    // TRANSPARENTBLT: red and green, green is the transparent colour.
    QImage rg(2, 1, QImage::Format_RGB32);
    rg.setPixel(0, 0, kRed);
    rg.setPixel(1, 0, kGreen);
    const QByteArray rgDib = packedDib24(rg);
    Writer t = bltFields({0, 48, 96, 24}, kGreenRef, {0, 0}, 8 + 100, rgDib);
    t.i32(2).i32(1).bytes(rgDib);
    e.rec(116, t.d);
    // GRADIENTFILL, left to right from black to red, over the bottom quarter.
    Writer gf;
    gf.bytes(emfRect(0, 72, 96, 96)).u32(2).u32(1).u32(0)
        .i32(0).i32(72).u16(0).u16(0).u16(0).u16(0)
        .i32(96).i32(96).u16(0xFF00).u16(0).u16(0).u16(0)
        .u32(0).u32(1);
    e.rec(118, gf.d);
    const QImage img = play(e.file(96, 96, 960, 960, 254, 254), Format::Emf);
    EXPECT_EQ(at(img, 20, 12), kRed);
    const QRgb mixed = img.pixel(70, 12);
    EXPECT_NEAR(qRed(mixed), 128, 3);
    EXPECT_NEAR(qBlue(mixed), 127, 3);
    const QRgb faded = img.pixel(50, 36);
    EXPECT_NEAR(qGreen(faded), 128, 3);
    EXPECT_NEAR(qBlue(faded), 127, 3);
    EXPECT_EQ(at(img, 20, 60), kRed);
    EXPECT_EQ(at(img, 70, 60), kBlue);               // the transparent colour left the page
    EXPECT_LT(qRed(img.pixel(5, 84)), 30);
    EXPECT_NEAR(qRed(img.pixel(48, 84)), 128, 8);
    EXPECT_GT(qRed(img.pixel(92, 84)), 225);
    EXPECT_EQ(qBlue(img.pixel(48, 84)), 0);
}

TEST(Emf, GradientTriangleTakesTheColoursOfItsCorners)
{
    Emf e;
    Writer gf; // three corners: red, green, blue
    gf.bytes(emfRect(0, 0, 96, 96)).u32(3).u32(1).u32(2)
        .i32(0).i32(0).u16(0xFF00).u16(0).u16(0).u16(0)
        .i32(96).i32(0).u16(0).u16(0xFF00).u16(0).u16(0)
        .i32(0).i32(96).u16(0).u16(0).u16(0xFF00).u16(0)
        .u32(0).u32(1).u32(2);
    e.rec(118, gf.d);
    const QImage img = play(e.file(96, 96, 960, 960, 254, 254), Format::Emf);
    EXPECT_GT(qRed(img.pixel(2, 2)), 230);
    EXPECT_GT(qGreen(img.pixel(92, 2)), 230);
    EXPECT_GT(qBlue(img.pixel(2, 92)), 230);
    const QRgb mid = img.pixel(32, 32);
    EXPECT_NEAR(qRed(mid), 85, 6);
    EXPECT_NEAR(qGreen(mid), 85, 6);
    EXPECT_NEAR(qBlue(mid), 85, 6);
    EXPECT_TRUE(transparentAt(img, 80, 80));
}

TEST(Emf, MaskBltAndPlgBlt)
{
    Emf e;
    bluePage(e);
    // MASKBLT of a red 8 x 8 bitmap through a mask whose left half is set: SRCCOPY there, the
    // destination kept elsewhere.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(kRed);
    const QByteArray redDib = packedDib24(red);
    const QByteArray mask = monoDib(8, 8, [](int x, int) { return x < 4; });
    const int offSrc = 8 + 120;
    Writer m = bltFields({10, 10, 8, 8}, 0xAACC0020, {0, 0}, offSrc, redDib);
    m.i32(0).i32(0).u32(0).u32(offSrc + redDib.size()).u32(48).u32(offSrc + redDib.size() + 48)
        .u32(mask.size() - 48).bytes(redDib).bytes(mask);
    e.rec(78, m.d);
    // PLGBLT of a 2 x 2 bitmap turned a quarter: its top edge runs down the right of the box
    // (48,48)-(96,96), its left edge along the box's top.
    QImage four(2, 2, QImage::Format_RGB32);
    four.setPixel(0, 0, kRed);
    four.setPixel(1, 0, kGreen);
    four.setPixel(0, 1, qRgb(255, 255, 0));
    four.setPixel(1, 1, qRgb(0, 255, 255));
    const QByteArray fourDib = packedDib24(four);
    Writer p;
    const int offBmi = 8 + 132;
    p.bytes(emfRect(48, 48, 96, 96)).i32(96).i32(48).i32(96).i32(96).i32(48).i32(48)
        .i32(0).i32(0).i32(2).i32(2).f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(0).u32(0)
        .u32(offBmi).u32(40).u32(offBmi + 40).u32(fourDib.size() - 40)
        .i32(0).i32(0).u32(0).u32(0).u32(0).u32(0).u32(0).bytes(fourDib);
    e.rec(79, p.d);
    const QImage img = play(e.file(96, 96, 960, 960, 254, 254), Format::Emf);
    EXPECT_EQ(at(img, 11, 14), kRed);
    EXPECT_EQ(at(img, 16, 14), kBlue);
    EXPECT_EQ(at(img, 30, 30), kBlue);
    EXPECT_EQ(at(img, 84, 60), kRed);                // source top-left: the box's top right
    EXPECT_EQ(at(img, 84, 84), kGreen);              // source top-right: bottom right
    EXPECT_EQ(at(img, 60, 60), qRgb(255, 255, 0));   // source bottom-left: top left
    EXPECT_EQ(at(img, 60, 84), qRgb(0, 255, 255));
}

TEST(Emf, FrameRgnDrawsItsStrokeInsideTheRegion)
{
    Emf e;
    emfBrush(e, 1, kRedRef);
    Writer f; // bounds, region size, brush, stroke width and height, RGNDATA
    f.bytes(emfRect(10, 10, 90, 90)).u32(48).u32(1).i32(8).i32(4)
        .u32(32).u32(1).u32(1).u32(16).bytes(emfRect(10, 10, 90, 90)).bytes(emfRect(10, 10, 90, 90));
    e.rec(72, f.d);
    const QImage img = play(e.file(96, 96, 960, 960, 254, 254), Format::Emf);
    EXPECT_EQ(at(img, 12, 50), kRed);
    EXPECT_EQ(at(img, 16, 50), kRed);
    EXPECT_TRUE(transparentAt(img, 20, 50));         // beyond the 8 units of a side
    EXPECT_EQ(at(img, 50, 12), kRed);
    EXPECT_TRUE(transparentAt(img, 50, 16));         // beyond the 4 units of the top
    EXPECT_TRUE(transparentAt(img, 5, 50));
    EXPECT_TRUE(transparentAt(img, 50, 50));
}

TEST(Emf, UnicodeText)
{
    Emf e;
    emfSansFont(e);
    e.rec(18, ints({1}));               // transparent
    e.rec(24, ints({kRedRef}));
    Writer t; // bounds, mode, scales, reference, count, offString, options, rect, offDx, text
    t.bytes(emfRect(0, 0, 0, 0)).u32(1).f32(1).f32(1).i32(10).i32(30).u32(2).u32(76).u32(0)
        .bytes(emfRect(0, 0, 0, 0)).u32(0).u16(0x00C4).u16(0x0057);
    e.rec(84, t.d);
    const QImage img = play(e.file(96, 96, 960, 960, 254, 254), Format::Emf);
    int ink = 0;
    for (int y = 25; y < 70; ++y)
        for (int x = 5; x < 80; ++x)
            ink += !transparentAt(img, x, y);
    EXPECT_GT(ink, 50);
    EXPECT_TRUE(transparentAt(img, 90, 90));
}

// Values a file gives at the ends of the int range keep their meaning: nothing computed from
// them wraps round to the other end.
TEST(Emf, ValuesAtTheIntLimitsKeepTheirMeaning)
{
    const qint64 kMax = INT_MAX, kMin = INT_MIN, kStep = qint64(1) << 26;
    auto redFill = [](Emf& e) {
        emfSelect(e, 0x80000008);
        emfBrush(e, 1, kRedRef);
        emfSelect(e, 1);
    };
    auto ink = [](const QImage& img, const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += !transparentAt(img, x, y);
        return n;
    };
    // A clip over the picture moved right `away` times and back `back` times by 2^26 pixels.
    auto movedClip = [&](int away, int back) {
        Emf e;
        e.rec(30, emfRect(0, 0, 96, 96));
        for (int i = 0; i < away; ++i)
            e.rec(26, ints({kStep, 0}));
        for (int i = 0; i < back; ++i)
            e.rec(26, ints({-kStep, 0}));
        redFill(e);
        e.rec(43, emfRect(0, 0, 96, 96));
        return e.file(96, 96, 960, 960, 254, 254);
    };
    // A line drawn with a pen of the given width.
    auto widePen = [&](qint64 width) {
        Emf e;
        e.rec(38, ints({1, 0, width, 0, kRedRef}));
        emfSelect(e, 1);
        e.rec(27, ints({10, 48}));
        e.rec(54, ints({86, 48}));
        return e.file(96, 96, 960, 960, 254, 254);
    };

    // Bounds whose right and bottom edges are the last ints, without a frame: the picture
    // is the bounds, one past each edge.
    Emf atEdge;
    redFill(atEdge);
    atEdge.rec(43, emfRect(kMax - 99, kMax - 49, kMax, kMax));
    Writer edge;
    edge.d = atEdge.file(96, 96);
    for (int at : {24, 28, 32, 36})
        edge.put32(at, 0);
    edge.put32(8, kMax - 99);
    edge.put32(12, kMax - 49);
    edge.put32(16, kMax);
    edge.put32(20, kMax);
    const QImage bounds = play(edge.d, Format::Emf);
    EXPECT_EQ(bounds.size(), QSize(100, 50));
    if (!bounds.isNull())
        EXPECT_EQ(at(bounds, 50, 25), kRed);

    // 64 moves of 2^26 pixels take the clip 2^32 pixels away, not back onto the picture;
    // three there and back again leave it where it was.
    EXPECT_TRUE(transparentAt(play(movedClip(64, 0), Format::Emf), 48, 48));
    EXPECT_EQ(at(play(movedClip(3, 3), Format::Emf), 48, 48), kRed);

    // A pen INT_MIN wide is as wide as one INT_MAX wide: it covers the picture.
    const QImage widest = play(widePen(kMin), Format::Emf);
    EXPECT_EQ(at(widest, 48, 5), kRed);
    EXPECT_TRUE(samePixels(widest, play(widePen(-kMax), Format::Emf)));

    // A font whose escapement is INT_MIN tenths of a degree: -848 turned by whole turns, so
    // the text runs down the picture from its reference point, as it does at -848.
    for (qint64 escapement : {kMin, qint64(-848)}) {
        SCOPED_TRACE(escapement);
        Emf e;
        emfSansFont(e, escapement);
        e.rec(18, ints({1}));           // transparent
        e.rec(24, ints({kRedRef}));
        Writer t;
        t.bytes(emfRect(0, 0, 0, 0)).u32(1).f32(1).f32(1).i32(100).i32(100).u32(4).u32(76).u32(0)
            .bytes(emfRect(0, 0, 0, 0)).u32(0);
        for (QChar c : QStringLiteral("MMMM"))
            t.u16(c.unicode());
        e.rec(84, t.d);
        const QImage img = play(e.file(200, 200, 960, 960, 254, 254), Format::Emf);
        EXPECT_GT(ink(img, QRect(0, 105, 200, 95)), 50);
        EXPECT_EQ(ink(img, QRect(0, 0, 200, 95)), 0);
    }
}

// Text helpers for both kinds: a "Sans" font of the given height and escapement, drawn in red
// on a transparent background, and a text at a reference point.
void textStyle(Emf& e, int height, int escapement)
{
    emfSansFont(e, escapement, height);
    e.rec(18, ints({1}));
    e.rec(24, ints({kRedRef}));
}
void textStyle(Wmf& w, int height, int escapement)
{
    Writer font; // height, width, escapement, orientation, weight, eight flag bytes, face
    font.i16(height).i16(0).i16(escapement).i16(escapement).i16(400).zeros(8).bytes("Sans").u8(0).u8(0);
    w.recBytes(0x02FB, font.d);
    select(w, 0);
    w.rec(0x0102, {1});
    w.rec(0x0209, {int(kRedRef & 0xFFFF), int(kRedRef >> 16)});
}
void textAt(Emf& e, int x, int y, const QString& s)
{
    Writer t; // bounds, mode, scales, reference, count, offString, options, rect, offDx, text
    t.bytes(emfRect(0, 0, 0, 0)).u32(1).f32(1).f32(1).i32(x).i32(y).u32(s.size()).u32(76).u32(0)
        .bytes(emfRect(0, 0, 0, 0)).u32(0);
    for (QChar c : s)
        t.u16(c.unicode());
    e.rec(84, t.d);
}
void textAt(Wmf& w, int x, int y, const QString& s)
{
    Writer t;
    t.u16(int(s.size())).bytes(s.toLatin1()).padTo(2).i16(y).i16(x);
    w.recBytes(0x0521, t.d);
}

int inkIn(const QImage& img, const QRect& area)
{
    int n = 0;
    const QRect r = area & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += !transparentAt(img, x, y);
    return n;
}
int inkOutside(const QImage& img, const QRect& area) { return inkIn(img, img.rect()) - inkIn(img, area & img.rect()); }

// Turned text runs along its escapement from the reference point, its characters hanging on
// the side below their baseline, through either kind of metafile and a squeezing mapping.
TEST(Metafile, TurnedTextRunsAlongItsEscapement)
{
    struct Case {
        int escapement;
        bool halfWide;  // the mapping halves x: the characters are narrower along their baseline
        QRect ink;      // where every inked pixel lies (the reference point is (100, 100))
    };
    const Case cases[] = {
        {0, false, QRect(97, 97, 103, 50)},    // rightwards, hanging down
        {900, false, QRect(97, 0, 50, 103)},   // upwards, hanging right
        {1800, false, QRect(0, 53, 103, 50)},  // leftwards, hanging up
        {2700, false, QRect(53, 97, 50, 103)}, // downwards, hanging left
        {2700, true, QRect(53, 97, 50, 103)},
        {-900, false, QRect(53, 97, 50, 103)}, // a quarter turn clockwise is 2700
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.escapement << (c.halfWide ? " half wide" : ""));
        Emf e;
        Wmf w;
        w.rec(0x0416, {200, 200, 0, 0}); // fixes the picture's frame before the mapping changes
        if (c.halfWide) {
            e.rec(17, ints({8}));
            e.rec(9, ints({400, 200}));
            e.rec(11, ints({200, 200}));
            w.rec(0x0103, {8});
            w.rec(0x020C, {200, 400});
            w.rec(0x020E, {200, 200});
        }
        const int x = c.halfWide ? 200 : 100;
        textStyle(e, -30, c.escapement);
        textAt(e, x, 100, QStringLiteral("MMM"));
        textStyle(w, -30, c.escapement);
        textAt(w, x, 100, QStringLiteral("MMM"));
        for (const QImage& img : {play(e.file(200, 200, 960, 960, 254, 254), Format::Emf),
                                  play(w.file(true, 0, 0, 200, 200, 96), Format::Wmf)}) {
            ASSERT_EQ(img.size(), QSize(200, 200));
            EXPECT_GT(inkIn(img, c.ink), 100);
            EXPECT_EQ(inkOutside(img, c.ink), 0);
        }
    }
}

// Text under mappings the font engine cannot draw through: squeezed into a pixel row, flattened
// to nothing, far off the picture, at extents scaled past any number. What can be seen is
// drawn, the rest is left out, and the records after it still draw.
TEST(Metafile, TextUnderExtremeMappingsDrawsWhatCanBeSeen)
{
    const QRect marker(1960, 30, 20, 10); // a red rectangle drawn after the text, back in pixels
    struct Case {
        const char* name;
        std::function<void(Emf&)> emf; // the mapping and the text, in EMF
        std::function<void(Wmf&)> wmf; // the same in WMF, if it can be said there
        QRect ink;                     // where the text's ink lies; empty: no text ink
    };
    const Case cases[] = {
        // An em one pixel tall and 2000 wide, from (0, 20) down: once a crash in the glyph cache.
        {"squeezed into a pixel row",
         [](Emf& e) {
             e.rec(17, ints({8}));
             e.rec(9, ints({2000, 2000}));
             e.rec(11, ints({2000, 1}));
             e.rec(12, ints({0, 20}));
             textStyle(e, -2000, 0);
             textAt(e, 0, 0, QStringLiteral("HI"));
         },
         [](Wmf& w) {
             w.rec(0x0103, {8});
             w.rec(0x020C, {2000, 2000});
             w.rec(0x020E, {1, 2000});
             w.rec(0x020D, {20, 0});
             textStyle(w, -2000, 0);
             textAt(w, 0, 0, QStringLiteral("HI"));
         },
         QRect(0, 18, 1960, 5)},
        // The fuzzed file's mapping: the text's em a tenth of a pixel across, turned upright.
        {"flattened to nothing and turned",
         [](Emf& e) {
             e.rec(17, ints({8}));
             e.rec(11, ints({660, 16777117}));
             e.rec(9, ints({9360, -7020}));
             e.rec(10, ints({0, 7020}));
             textStyle(e, -198, 2700);
             textAt(e, 3439, 6663, QStringLiteral("Dendrogramme"));
         },
         nullptr, QRect()},
        {"far off the picture",
         [](Emf& e) {
             textStyle(e, -30, 0);
             textAt(e, 2000000000, -2000000000, QStringLiteral("far"));
         },
         nullptr, QRect()},
        // Viewport extents doubled 1100 times: past the largest double.
        {"extents scaled past any number",
         [](Emf& e) {
             e.rec(17, ints({8}));
             for (int i = 0; i < 1100; ++i)
                 e.rec(31, ints({2, 1, 2, 1}));
             textStyle(e, -30, 0);
             textAt(e, 10, 10, QStringLiteral("big"));
         },
         [](Wmf& w) {
             w.rec(0x0103, {8});
             for (int i = 0; i < 1100; ++i)
                 w.rec(0x0412, {1, 2, 1, 2});
             textStyle(w, -30, 0);
             textAt(w, 10, 10, QStringLiteral("big"));
         },
         QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Emf e;
        c.emf(e);
        e.rec(17, ints({1})); // back to pixels for the marker
        e.rec(12, ints({0, 0}));
        e.rec(10, ints({0, 0}));
        emfSelect(e, 0x80000008);
        emfBrush(e, 7, kRedRef);
        emfSelect(e, 7);
        e.rec(43, emfRect(marker.left(), marker.top(), marker.right() + 1, marker.bottom() + 1));
        QList<QImage> pictures{play(e.file(2000, 40, 960, 960, 254, 254), Format::Emf)};
        if (c.wmf) {
            Wmf w;
            w.rec(0x0416, {40, 2000, 0, 0});
            c.wmf(w);
            w.rec(0x0103, {1});
            w.rec(0x020D, {0, 0});
            w.rec(0x020B, {0, 0});
            w.rec(0x02FA, {5, 0, 0, 0, 0}); // null pen
            select(w, 1);
            brush(w, kRedRef);
            select(w, 2);
            rect(w, marker.left(), marker.top(), marker.right() + 1, marker.bottom() + 1);
            pictures << play(w.file(true, 0, 0, 2000, 40, 96), Format::Wmf);
        }
        for (const QImage& img : pictures) {
            ASSERT_EQ(img.size(), QSize(2000, 40));
            EXPECT_EQ(at(img, marker.center().x(), marker.center().y()), kRed);
            EXPECT_EQ(inkOutside(img, c.ink.united(marker)), 0);
            if (!c.ink.isEmpty()) {
                EXPECT_GT(inkIn(img, c.ink), 100);
            }
        }
    }
}

} // namespace
