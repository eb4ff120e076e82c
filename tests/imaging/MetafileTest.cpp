// The metafile player: shapes, objects, mapping, clipping, saved states, bitmaps and text,
// for WMF (with and without the placeable header) and EMF.
#include <gtest/gtest.h>
#include "Fixtures.h"
#include "imaging/Picture.h"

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

// EMF records.
QByteArray emfRect(int l, int t, int r, int b) { return ints({l, t, r, b}); }
void emfBrush(Emf& e, int ih, quint32 color) { e.rec(39, ints({ih, 0, color, 0})); }
void emfSelect(Emf& e, quint32 ih) { e.rec(37, ints({ih})); }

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

TEST(Emf, UnicodeText)
{
    Emf e;
    Writer f; // EXTCREATEFONTINDIRECTW: ih, LOGFONTW
    f.u32(1).i32(-30).i32(0).i32(0).i32(0).i32(400).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
    for (QChar c : QStringLiteral("Sans"))
        f.u16(c.unicode());
    f.zeros(92 - 28 - 8);
    e.rec(82, f.d);
    emfSelect(e, 1);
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

} // namespace
