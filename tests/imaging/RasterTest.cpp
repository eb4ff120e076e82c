// Raster formats we decode ourselves: BMP/DIB in every variant, PCX, TGA, icons and cursors.
#include <gtest/gtest.h>
#include "Fixtures.h"
#include "imaging/Decoders.h"
#include "imaging/Picture.h"
#include <QBuffer>
#include <QSet>

using namespace fixtures;
using imaging::Format;

namespace {

// The error starts at -1, a value neither outcome allows, so a decoder that leaves it unwritten
// fails here. A null image must come with 481 and a real one with 0. These checks don't stop the
// test, so a caller that goes on to read pixels may be holding a null image.
QImage decode(const QByteArray& data, Format expected)
{
    EXPECT_EQ(imaging::detectFormat(data), expected);
    int error = -1;
    QImage img = imaging::decodePicture(data, &error);
    EXPECT_EQ(error, img.isNull() ? 481 : 0);
    return img;
}

// The tolerance goes to samePixels. It is 8 for the 16-bit rows, where a 5-bit channel moves in
// steps of 8, and 0 where no colour bits are lost. The name becomes part of the test's name, so it
// must be unique within the suite and hold just letters, digits or underscores.
struct BmpCase {
    const char* name;
    int bpp;
    int colours;
    BmpKind kind;
    bool topDown;
    int tolerance;
};

class BmpVariants : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpVariants, DecodesEveryPixel)
{
    // At 24 bits a row of 13 pixels takes 39 bytes and is padded to 40; at 8 bits 13 becomes 16. A
    // decoder that ignored the padding would shift the rows that follow.
    const BmpCase c = GetParam();
    // Odd width: every row needs padding.
    const QImage expected = pattern(13, 7, c.colours);
    EXPECT_TRUE(samePixels(decode(bmp(expected, c.bpp, c.colours, c.kind, c.topDown), Format::Bmp), expected, c.tolerance));
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpVariants, ::testing::Values(
    BmpCase{"mono", 1, 2, BmpKind::Rgb, false, 0},
    BmpCase{"sixteen", 4, 16, BmpKind::Rgb, false, 0},
    BmpCase{"palette5", 8, 5, BmpKind::Rgb, false, 0},
    BmpCase{"palette200", 8, 200, BmpKind::Rgb, true, 0},
    BmpCase{"rgb555", 16, 40, BmpKind::Rgb, false, 8},
    BmpCase{"rgb565", 16, 40, BmpKind::Bitfields565, true, 8},
    BmpCase{"rgb24", 24, 40, BmpKind::Rgb, false, 0},
    BmpCase{"rgb24TopDown", 24, 40, BmpKind::Rgb, true, 0},
    BmpCase{"rgb32", 32, 40, BmpKind::Rgb, false, 0},
    BmpCase{"rle8", 8, 9, BmpKind::Rle, false, 0},
    BmpCase{"rle4", 4, 11, BmpKind::Rle, false, 0},
    BmpCase{"os2Mono", 1, 2, BmpKind::Core, false, 0},
    BmpCase{"os2Palette", 8, 30, BmpKind::Core, false, 0},
    BmpCase{"os2Rgb", 24, 30, BmpKind::Core, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bmp, AlphaChannelOfNewerHeadersIsKept)
{
    QImage expected(4, 3, QImage::Format_ARGB32);
    // Alpha runs 0, 80, 160, 240 from left to right. The first column is therefore fully
    // transparent while others are not, so zeros in some pixels must not be taken for a missing
    // alpha channel.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            expected.setPixel(x, y, qRgba(10 * x, 20 * y, 200, x * 80));
    const QImage img = decode(bmp(expected, 32, 0, BmpKind::V5Alpha), Format::Bmp);
    EXPECT_TRUE(img.hasAlphaChannel());
    EXPECT_TRUE(samePixels(img.convertToFormat(QImage::Format_ARGB32), expected));

    // An alpha channel that is zero everywhere is no alpha channel.
    QImage clear = expected;
    // With alpha 0 in the whole picture, the decoder has to return opaque pixels instead of an
    // invisible image.
    clear.fill(qRgba(1, 2, 3, 0));
    const QImage opaque = decode(bmp(clear, 32, 0, BmpKind::V5Alpha), Format::Bmp);
    EXPECT_EQ(qAlpha(opaque.pixel(2, 1)), 255);
}

TEST(Bmp, RleEscapesMoveAndEndEarly)
{
    // 5x3 RLE8, bottom-up. Line 0: a run, then three literal pixels (padded to even);
    // line 1: a move right 2 and up 1 lands on line 2; one pixel there; then the end.
    // Skipped pixels keep colour 0.
    Writer pal;
    for (QRgb c : palette(4))
        pal.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c)).u8(0);
    Writer bits;
    bits.u8(2).u8(1).u8(0).u8(3).u8(2).u8(3).u8(1).u8(0)
        .u8(0).u8(0)
        .u8(0).u8(2).u8(2).u8(1)
        .u8(1).u8(3)
        .u8(0).u8(1);
    Writer h;
    // The positive height means bottom-up rows, compression 1 is RLE8, and 4 colours used makes
    // the table 16 bytes long. That count must agree with the offset of 14 + 40 + 16 in the file
    // header.
    h.u32(40).i32(5).i32(3).u16(1).u16(8).u32(1).u32(bits.size()).u32(0).u32(0).u32(4).u32(0);
    Writer f;
    // The file size field stays 0, so this test also needs the decoder to accept a header that
    // doesn't give the real length.
    f.u8('B').u8('M').u32(0).u32(0).u32(14 + 40 + 16);
    const QImage img = decode(f.d + h.d + pal.d + bits.d, Format::Bmp);
    ASSERT_FALSE(img.isNull());
    const QList<QRgb> p = palette(4);
    const int expected[3][5] = {{0, 0, 3, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 2, 3, 1}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(img.pixel(x, y), p[expected[y][x]]) << x << "," << y;
}

TEST(Bmp, PackedDibWithoutFileHeader)
{
    // With no file header there is no offset to the pixels; their position has to follow from the
    // info header.
    const QImage expected = pattern(5, 4, 40);
    EXPECT_TRUE(samePixels(decode(packedDib24(expected), Format::Dib), expected));
}

TEST(Bmp, WrongBitsOffsetFallsBackToTheColourTable)
{
    const QImage expected = pattern(6, 3, 40);
    QByteArray data = bmp(expected, 24, 40);
    Writer w;
    w.d = data;
    // Byte 10 holds the offset to the pixels. The value is still positive as a signed 32-bit
    // number, but adding the 60 bytes of pixels (3 rows of 20) to it in 32 bits would overflow, so
    // a bounds check must not be written as such a sum.
    w.put32(10, 0x7FFFFFF0); // points far past the end
    EXPECT_TRUE(samePixels(decode(w.d, Format::Bmp), expected));
}

// The bits count per plane, so the depth is bpp times planes: 1 bit in 4 planes gives 16 colours,
// and 8 bits in 3 planes gives 24-bit colour.
struct PcxCase {
    const char* name;
    int bpp, planes, colours;
    bool rle;
};

class PcxVariants : public ::testing::TestWithParam<PcxCase> {};

TEST_P(PcxVariants, DecodesEveryPixel)
{
    const PcxCase c = GetParam();
    // Eleven pixels don't fill whole bytes at 1, 2 or 4 bits. A 1-bit row takes 2 bytes and leaves
    // 5 bits unused, which must not show up as pixels. No tolerance is passed, not even for the
    // 24-bit row.
    const QImage expected = pattern(11, 6, c.colours);
    EXPECT_TRUE(samePixels(decode(pcx(expected, c.bpp, c.planes, c.colours, c.rle), Format::Pcx), expected));
}

INSTANTIATE_TEST_SUITE_P(Pcx, PcxVariants, ::testing::Values(
    PcxCase{"mono", 1, 1, 2, true},
    PcxCase{"cga", 2, 1, 4, true},
    PcxCase{"nibbles", 4, 1, 16, true},
    PcxCase{"ega4planes", 1, 4, 16, true},
    PcxCase{"ega3planes", 1, 3, 8, false},
    PcxCase{"vga256", 8, 1, 150, true},
    PcxCase{"vgaRaw", 8, 1, 150, false},
    PcxCase{"rgb24", 8, 3, 150, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pcx, A640x480PictureHasItsSize)
{
    // PCX stores the last column and row, not the width and height, so this picture's header says
    // 639 and 479. Forgetting to add 1 would give 639 x 479.
    const QImage img = decode(pcx(pattern(640, 480, 3), 8, 1, 3), Format::Pcx);
    EXPECT_EQ(img.size(), QSize(640, 480));
}

// The rows fill the options by position: type, bits, top-down, right-to-left, footer. Reordering
// those members of TgaOptions would change what the rows test, in places without a compile error.
struct TgaCase {
    const char* name;
    TgaOptions o;
    int colours;
    int tolerance;
};

class TgaVariants : public ::testing::TestWithParam<TgaCase> {};

TEST_P(TgaVariants, DecodesEveryPixel)
{
    const TgaCase c = GetParam();
    QImage expected = pattern(9, 5, c.colours);
    // Adding 8 to a TGA type marks run-length coding, so masking with 7 catches both grey types:
    // 3, and 11 = 8 + 3. The picture is made grey before encoding, so the encoder and the
    // comparison use the same pixels.
    if ((c.o.type & 7) == 3)
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                // With red, green and blue equal, a further qGray gives the same value again,
                // which is why the grey rows can demand an exact match.
                const int g = qGray(expected.pixel(x, y));
                expected.setPixel(x, y, qRgb(g, g, g));
            }
    EXPECT_TRUE(samePixels(decode(tga(expected, c.colours, c.o), Format::Tga), expected, c.tolerance));
}

INSTANTIATE_TEST_SUITE_P(Tga, TgaVariants, ::testing::Values(
    TgaCase{"mapped", {1, 8}, 7, 0},
    TgaCase{"mappedRle", {9, 8}, 7, 0},
    TgaCase{"rgb24", {2, 24}, 40, 0},
    TgaCase{"rgb24TopDown", {2, 24, true}, 40, 0},
    TgaCase{"rgb24RightToLeft", {2, 24, false, true}, 40, 0},
    TgaCase{"rgb16", {2, 16}, 40, 7},
    TgaCase{"rgb32", {2, 32}, 40, 0},
    TgaCase{"rgbRle", {10, 24}, 3, 0},
    TgaCase{"rgbRleTopDownFooter", {10, 32, true, false, true}, 3, 0},
    TgaCase{"grey", {3, 8}, 40, 0},
    TgaCase{"greyRle", {11, 8, false, false, true}, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tga, AlphaFollowsTheDescriptorAndTheExtensionArea)
{
    QImage img(3, 2, QImage::Format_ARGB32);
    img.fill(qRgba(200, 100, 50, 60));
    // The same options object is changed step by step, so the order matters: the last check still
    // has the footer and attributes 3 from the steps before. Without a footer the descriptor alone
    // decides; with one, alpha counts when the descriptor declares bits and the attributes call
    // them useful.
    TgaOptions o{2, 32};
    o.alphaBits = 8;
    EXPECT_EQ(qAlpha(decode(tga(img, 0, o), Format::Tga).pixel(1, 1)), 60);
    o.footer = true;
    o.attributes = 0; // "no alpha data"
    EXPECT_EQ(qAlpha(decode(tga(img, 0, o), Format::Tga).pixel(1, 1)), 255);
    o.attributes = 3; // useful alpha
    EXPECT_EQ(qAlpha(decode(tga(img, 0, o), Format::Tga).pixel(1, 1)), 60);
    o.alphaBits = 0; // descriptor says no alpha bits
    EXPECT_EQ(qAlpha(decode(tga(img, 0, o), Format::Tga).pixel(1, 1)), 255);
}

// An icon directory with the given DIB images (bpp, size) and optionally a PNG one.
QByteArray iconFile(int type, const QList<std::pair<int, int>>& dibs, const QByteArray& png = {})
{
    QList<QByteArray> images;
    for (auto [bpp, size] : dibs) {
        // Palette depths use their full range, 16 colours at 4 bits and 256 at 8, so the table has
        // its full length. The mid(14) then drops the BMP file header, which an icon entry doesn't
        // have.
        const QImage img = pattern(size, size, bpp <= 8 ? (1 << bpp) : 40);
        QByteArray d = bmp(img, bpp, bpp <= 8 ? (1 << bpp) : 0).mid(14);
        Writer w;
        w.d = d;
        // With the file header gone, the height sits at byte 8, after the header size and the
        // width. A 32-pixel image is written as 64 high.
        w.put32(8, size * 2); // height counts the mask too
        // AND mask: the top-left pixel transparent, rows bottom-up, 32-bit padding.
        const int stride = ((size + 31) / 32) * 4;
        QByteArray mask(stride * size, '\0');
        // A set mask bit means transparent. Rows are stored bottom-up, so the top row comes last,
        // and 0x80 is its leftmost pixel. For 16 pixels the stride is 4 and the byte changed is
        // number 60.
        mask[stride * (size - 1)] = char(0x80);
        images << (w.d + mask);
    }
    if (!png.isEmpty())
        images << png;
    Writer f;
    f.u16(0).u16(type).u16(int(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: at byte 54 for
    // three images.
    int offset = 6 + 16 * int(images.size());
    for (int i = 0; i < images.size(); ++i) {
        // The PNG comes after the DIBs and gets size 0, which stands for 256 in an icon directory;
        // its real size is in the PNG itself.
        const int size = i < dibs.size() ? dibs[i].second : 0;
        // In a cursor these two words are the hotspot, here 3,4; in an icon they are planes and
        // bit count. Icon entries claim 32 bits whatever the image's depth, so the depth has to be
        // read from the image's own header.
        f.u8(size & 0xFF).u8(size & 0xFF).u8(0).u8(0).u16(type == 2 ? 3 : 1).u16(type == 2 ? 4 : 32)
            .u32(images[i].size()).u32(offset);
        offset += int(images[i].size());
    }
    for (const QByteArray& d : images)
        f.bytes(d);
    return f.d;
}

TEST(Icon, TakesTheLargestImageWithItsMask)
{
    // Two images share the largest size and the deeper one must win. The 8-bit one stands before
    // the 4-bit one, so simply keeping the last of the largest would fail.
    const QImage img = decode(iconFile(1, {{4, 16}, {8, 32}, {4, 32}}), Format::Ico);
    ASSERT_EQ(img.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);     // masked
    EXPECT_EQ(img.pixel(5, 3), pattern(32, 32, 256).pixel(5, 3)); // the 8-bit image won
    const QImage cursor = decode(iconFile(2, {{1, 32}}), Format::Cur);
    EXPECT_EQ(cursor.size(), QSize(32, 32));
}

TEST(Icon, PngEntryCanBeTheLargest)
{
    QImage big(64, 48, QImage::Format_ARGB32);
    big.fill(qRgba(0, 128, 255, 255));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    big.save(&buf, "PNG");
    const QImage img = decode(iconFile(1, {{4, 16}}, png), Format::Ico);
    // The directory entry of the PNG doesn't say 64 x 48, so this size can come just from decoding
    // the PNG.
    EXPECT_EQ(img.size(), QSize(64, 48));
}

// A 32-bit icon entry with the 40-byte header: colours and alpha from `alpha(x, y)`, and an
// AND mask hiding the top-left pixel only.
QByteArray icon32(int size, int (*alpha)(int, int))
{
    Writer e;
    e.u32(40).i32(size).i32(size * 2).u16(1).u16(32).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    // Bytes go out as blue, green, red, alpha, from the bottom row up. Pixel (3, 2) is therefore
    // red 10, green 20, blue 30.
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x)
            e.u8(10 * x).u8(20).u8(5 * y).u8(alpha(x, y));
    const int stride = ((size + 31) / 32) * 4;
    QByteArray mask(stride * size, '\0');
    mask[stride * (size - 1)] = char(0x80);
    e.bytes(mask);
    Writer f;
    // The single image starts at 22, right behind the 6-byte header and its 16-byte entry.
    f.u16(0).u16(1).u16(1).u8(size).u8(size).u8(0).u8(0).u16(1).u16(32).u32(e.size()).u32(22).bytes(e.d);
    return f.d;
}

TEST(Icon, ThirtyTwoBitEntryKeepsItsAlphaUnlessItIsAllZero)
{
    // 48 x 48 with a graded alpha: every level survives, the AND mask is not used.
    const QImage graded = decode(icon32(48, [](int x, int y) { return (x * 48 + y) % 256; }), Format::Ico);
    ASSERT_EQ(graded.size(), QSize(48, 48));
    // The columns start at alpha x * 48 modulo 256, which reaches each multiple of 16, and y adds
    // 0 to 47, so the picture holds all 256 levels. A decoder that reduced alpha to a few steps
    // would fall below the limit.
    QSet<int> levels;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const QRgb c = graded.pixel(x, y);
            ASSERT_EQ(qAlpha(c), (x * 48 + y) % 256) << x << "," << y;
            levels << qAlpha(c);
            // Colours are compared at full alpha because a premultiplied picture rounds them at
            // lower levels. One such pixel is (5, 15), as 5 * 48 + 15 = 255.
            if (qAlpha(c) == 255)
                EXPECT_EQ(c, qRgba(5 * y, 20, 10 * x, 255));
        }
    EXPECT_GT(levels.size(), 200);
    // An alpha channel of zeros: opaque colours, the mask makes the top-left transparent.
    const QImage zero = decode(icon32(16, [](int, int) { return 0; }), Format::Ico);
    ASSERT_EQ(zero.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(zero.pixel(0, 0)), 0);
    EXPECT_EQ(zero.pixel(3, 2), qRgba(10, 20, 30, 255));
}

TEST(Bmp, BitsOffsetInsideTheHeadersOrColourTableIsADamagedFile)
{
    const QImage expected = pattern(6, 3, 16);
    const QByteArray good = bmp(expected, 4, 16); // 14 + 40 + 64 bytes before the bits
    // The pixels start at 118. The offsets tried are the start of the info header, a place inside
    // it, the first byte of the colour table and its last byte, 117. Unlike an offset past the end
    // of the file, these get no fallback.
    for (int offset : {14, 30, 54, 54 + 63}) {
        Writer w;
        w.d = good;
        w.put32(10, offset);
        int error = 0;
        EXPECT_TRUE(imaging::decodePicture(w.d, &error).isNull()) << offset;
        EXPECT_EQ(error, 481) << offset;
    }
    // A gap after the table is allowed: the bits are where the offset says.
    Writer gap;
    // Six filler bytes push the pixels from 118 to 124. Reading straight after the table would
    // take the filler for pixels and shift the picture.
    gap.d = good.left(118) + QByteArray(6, 'x') + good.mid(118);
    gap.put32(10, 124);
    EXPECT_TRUE(samePixels(decode(gap.d, Format::Bmp), expected));
}

TEST(Bmp, BitCountZeroHoldsAnEmbeddedPngOrJpeg)
{
    const QImage many = pattern(7, 5, 40);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    many.save(&buf, "PNG");
    QImage flat(16, 8, QImage::Format_RGB32); // one colour: JPEG keeps it closely
    flat.fill(qRgb(200, 100, 50));
    struct Case { int compression; QImage expected; QByteArray bits; int tolerance; };
    // Compression 5 marks an embedded PNG, which is lossless and must match exactly; 4 marks a
    // JPEG, which may differ by 3 per channel.
    for (const Case& c : {Case{5, many, png, 0}, Case{4, flat, jpeg(flat, 3, false, 100), 3}}) {
        Writer f;
        f.u8('B').u8('M').u32(54 + c.bits.size()).u32(0).u32(54);
        f.u32(40).i32(c.expected.width()).i32(c.expected.height()).u16(1).u16(0).u32(c.compression)
            .u32(c.bits.size()).u32(0).u32(0).u32(0).u32(0);
        f.bytes(c.bits);
        const QImage img = decode(f.d, Format::Bmp);
        EXPECT_TRUE(samePixels(img.convertToFormat(QImage::Format_RGB32), c.expected, c.tolerance)) << c.compression;
    }
}

TEST(Pcx, MonochromeTakesItsTwoColoursFromTheHeaderWhenTheVersionHasAPalette)
{
    const QImage mono = pattern(11, 6, 2);
    const QByteArray plain = pcx(mono, 1, 1, 2);
    const QRgb fg = qRgb(200, 40, 0), bg = qRgb(0, 30, 120);
    struct Case { int version; QRgb zero, one; };
    for (const Case& c : {Case{5, bg, fg}, Case{2, bg, fg}, Case{3, qRgb(0, 0, 0), qRgb(255, 255, 255)},
                          Case{0, qRgb(0, 0, 0), qRgb(255, 255, 255)}}) {
        QByteArray d = plain;
        d[1] = char(c.version);
        const QRgb colours[2] = {bg, fg};
        for (int i = 0; i < 2; ++i) {
            // The header palette starts at byte 16 with three bytes per entry, so bg fills 16-18
            // and fg 19-21. It is written for versions 3 and 0 too, which must ignore it and give
            // black and white.
            d[16 + 3 * i] = char(qRed(colours[i]));
            d[17 + 3 * i] = char(qGreen(colours[i]));
            d[18 + 3 * i] = char(qBlue(colours[i]));
        }
        const QImage img = decode(d, Format::Pcx);
        ASSERT_FALSE(img.isNull()) << c.version;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(img.pixel(x, y), patternIndex(x, y, 2) ? c.one : c.zero) << c.version << " " << x << "," << y;
    }
}

TEST(Tga, SixteenBitAttributeBitIsAlphaOnlyWhenTheHeaderDeclaresAlphaBits)
{
    QImage img(4, 2, QImage::Format_ARGB32);
    img.fill(qRgba(200, 96, 48, 255));
    // The channel values are multiples of 8 and fit 5 bits, so this one pixel differs from its
    // neighbours in the attribute bit alone.
    img.setPixel(1, 0, qRgba(200, 96, 48, 0)); // attribute bit clear
    TgaOptions o{2, 16};
    const QImage none = decode(tga(img, 0, o), Format::Tga);
    EXPECT_EQ(qAlpha(none.pixel(1, 0)), 255);
    EXPECT_FALSE(none.hasAlphaChannel());
    o.alphaBits = 1;
    const QImage one = decode(tga(img, 0, o), Format::Tga);
    EXPECT_EQ(qAlpha(one.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(one.pixel(2, 0)), 255);
}

TEST(Bounds, HugeDeclaredSizeFromAFewBytesIsRefused)
{
    // A small GIF and JPEG whose headers then claim 11390 x 12595 pixels.
    QByteArray gif = gifAnimation(4, 4, {qRgb(255, 0, 0)}, 10, -1);
    QByteArray jpg = jpeg(pattern(16, 16, 40), 1, false);
    // Both files must decode before they are changed, so that the refusal below can be put down to
    // the claimed size.
    ASSERT_FALSE(imaging::decodePicture(gif).isNull());
    ASSERT_FALSE(imaging::decodePicture(jpg).isNull());
    Writer g;
    g.d = gif;
    g.put16(6, 11390);
    g.put16(8, 12595);
    Writer j;
    j.d = jpg;
    // After the two marker bytes come the length (2) and precision (1), so the height is at +5 and
    // the width at +7, high byte first: 12595 is 0x31, 0x33. The GIF has the width first, low byte
    // first.
    const int sof = int(jpg.indexOf("\xFF\xC0"));
    ASSERT_GT(sof, 0);
    j.d[sof + 5] = char(12595 >> 8); j.d[sof + 6] = char(12595 & 0xFF);
    j.d[sof + 7] = char(11390 >> 8); j.d[sof + 8] = char(11390 & 0xFF);
    for (const QByteArray& d : {g.d, j.d}) {
        // At four bytes a pixel the claimed picture would need about 574 MB, from under 2 KB of
        // data.
        ASSERT_LT(d.size(), 2048);
        int error = 0;
        EXPECT_TRUE(imaging::decodePicture(d, &error).isNull());
        EXPECT_EQ(error, 481);
    }
    // A modest screen around a small frame is still a picture.
    g.put16(6, 600);
    g.put16(8, 400);
    // The frame is still 4 x 4; the result takes the size of the screen, not of the frame.
    EXPECT_EQ(imaging::decodePicture(g.d).size(), QSize(600, 400));
}

TEST(Detect, ByContentNeverByName)
{
    const QImage p = pattern(4, 4, 4);
    EXPECT_EQ(imaging::detectFormat(QByteArray("GIF87a....")), Format::Gif);
    EXPECT_EQ(imaging::detectFormat(QByteArray("\xFF\xD8\xFF\xE0", 4)), Format::Jpeg);
    EXPECT_EQ(imaging::detectFormat(QByteArray("hello world, no picture here")), Format::Unknown);
    EXPECT_EQ(imaging::detectFormat(QByteArray()), Format::Unknown);
    // A truecolour TGA starts like a cursor file (00 00 02 00); its empty directory tells them apart.
    TgaOptions o{2, 24};
    QByteArray t = tga(p, 0, o);
    // The id length and the three id bytes must go together, or the pixels would be read from the
    // wrong place. The colour map fields that follow are zero, and read as a cursor header they
    // give a count of no images.
    t[0] = 0; // no image id
    t.remove(18, 3);
    EXPECT_EQ(imaging::detectFormat(t), Format::Tga);
    EXPECT_TRUE(samePixels(imaging::decodePicture(t), p));
}

} // namespace
