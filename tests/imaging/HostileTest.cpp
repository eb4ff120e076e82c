// Damaged and hostile files: every prefix of every kind of file, sizes that lie, huge
// dimensions over little data. The answer is a picture or an error, never a crash, and
// never an allocation the data cannot justify.
#include <gtest/gtest.h>
#include "Fixtures.h"
#include "imaging/Decoders.h"
#include "imaging/Picture.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace fixtures;

namespace {

QList<std::pair<const char*, QByteArray>> samples()
{
    const QImage p = pattern(9, 7, 16);
    TgaOptions rleTga{10, 24, true, false, true, 0, 0};
    Wmf w;
    w.rec(0x02FC, {0, 0xFF, 0, 0});
    w.rec(0x012D, {0});
    w.rec(0x0538, {2, 3, 3, 0, 0, 50, 0, 25, 50, 10, 10, 40, 10, 25, 40});
    Writer t;
    t.u16(3).bytes("abc").u8(0).i16(5).i16(5);
    w.recBytes(0x0521, t.d);
    Emf e;
    e.rec(39, ints({1, 0, 0xFF, 0}));
    e.rec(37, ints({1}));
    e.rec(43, ints({0, 0, 30, 30}));
    // Mapping, text spacing, raster operations, bitmaps and a framed region.
    Wmf m;
    m.rec(0x0103, {8});
    m.rec(0x020C, {600, 600});
    m.rec(0x020E, {60, 60});
    m.rec(0x020D, {5, 5});
    m.rec(0x0211, {-5, -5});
    m.rec(0x0412, {1, 1, 1, 1});
    m.rec(0x0410, {1, 1, 1, 1});
    m.rec(0x0108, {3});
    m.rec(0x020A, {1, 12});
    m.rec(0x0104, {7});
    m.rec(0x02FA, {0, 20, 0, 0xFF, 0});
    m.rec(0x012D, {0});
    m.rec(0x0418, {500, 500, 100, 100});
    m.recBytes(0x0521, t.d);
    Writer bb;
    bb.u32(0x00660046).i16(0).i16(0).i16(300).i16(300).i16(0).i16(0).bytes(packedDib24(pattern(3, 2, 16)));
    m.recBytes(0x0940, bb.d);
    m.rec(0x06FF, {0, 6, 0, 0, 48, 1, 1, 0, 0, 200, 200, 2, 0, 200, 0, 200, 2}); // one 200 x 200 scan
    m.rec(0x02FC, {0, 0xFF00, 0, 0});
    m.rec(0x0429, {2, 3, 20, 30});
    // The transfers of an EMF: alpha, transparent colour, gradients, mask, parallelogram, frame.
    Emf b;
    const QByteArray px = dib32({{qRgba(200, 0, 0, 200), qRgba(0, 50, 0, 50)}});
    Writer ab = bltFields({0, 0, 40, 20}, 0x01C00000, {0, 0}, 108, px);
    ab.i32(2).i32(1).bytes(px);
    b.rec(114, ab.d);
    const QByteArray rgb = packedDib24(pattern(2, 2, 16));
    Writer tb = bltFields({0, 20, 40, 20}, 0xFFFFFF, {0, 0}, 108, rgb);
    tb.i32(2).i32(2).bytes(rgb);
    b.rec(116, tb.d);
    Writer gf;
    gf.i32(0).i32(0).i32(48).i32(48).u32(3).u32(1).u32(2)
        .i32(0).i32(0).u16(0xFF00).u16(0).u16(0).u16(0).i32(48).i32(0).u16(0).u16(0xFF00).u16(0).u16(0)
        .i32(0).i32(48).u16(0).u16(0).u16(0xFF00).u16(0).u32(0).u32(1).u32(2);
    b.rec(118, gf.d);
    const QByteArray mask = monoDib(2, 2, [](int x, int y) { return x == y; });
    Writer mb = bltFields({20, 20, 2, 2}, 0xAACC0020, {0, 0}, 128, rgb);
    mb.i32(0).i32(0).u32(0).u32(128 + rgb.size()).u32(48).u32(128 + rgb.size() + 48).u32(mask.size() - 48)
        .bytes(rgb).bytes(mask);
    b.rec(78, mb.d);
    Writer pb;
    pb.i32(0).i32(0).i32(48).i32(48).i32(40).i32(0).i32(48).i32(40).i32(0).i32(10)
        .i32(0).i32(0).i32(2).i32(2).f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(0).u32(0)
        .u32(140).u32(40).u32(180).u32(rgb.size() - 40).i32(0).i32(0).u32(0)
        .u32(140 + rgb.size()).u32(48).u32(140 + rgb.size() + 48).u32(mask.size() - 48).bytes(rgb).bytes(mask);
    b.rec(79, pb.d);
    b.rec(39, ints({1, 0, 0xFF00, 0}));
    Writer fr;
    fr.i32(5).i32(5).i32(40).i32(40).u32(48).u32(1).i32(3).i32(2)
        .u32(32).u32(1).u32(1).u32(16).i32(5).i32(5).i32(40).i32(40).i32(5).i32(5).i32(40).i32(40);
    b.rec(72, fr.d);
    // Text through a squeezing, flipped mapping: turned, bold, italic, underlined fonts; opaque
    // and clipped boxes, character spacing, justification, the current position.
    Emf et;
    et.rec(17, ints({8}));
    et.rec(9, ints({200, -100}));
    et.rec(11, ints({100, 100}));
    et.rec(10, ints({0, 100}));
    Writer ef; // ih, height, width, escapement, orientation, weight, italic, underline, .., face
    ef.u32(1).i32(-20).i32(0).i32(450).i32(450).i32(700).u8(1).u8(1).u8(1).zeros(5);
    for (QChar c : QStringLiteral("Sans"))
        ef.u16(c.unicode());
    ef.zeros(56);
    et.rec(82, ef.d);
    et.rec(37, ints({1}));
    et.rec(22, ints({25}));            // update the current position, baseline
    et.rec(120, ints({12, 1}));        // justification
    Writer ew; // bounds, mode, scales, reference, count, offString, options, rect, offDx, text, dx
    ew.i32(0).i32(0).i32(0).i32(0).u32(1).f32(1).f32(1).i32(10).i32(60).u32(3).u32(76).u32(6)
        .i32(0).i32(40).i32(150).i32(70).u32(84).u16('A').u16(' ').u16('W').u16(0).i32(30).i32(40).i32(-20);
    et.rec(84, ew.d);
    Writer ea; // the same in ANSI, without spacing, centred
    ea.i32(0).i32(0).i32(0).i32(0).u32(1).f32(1).f32(1).i32(100).i32(20).u32(3).u32(76).u32(0)
        .zeros(16).u32(0).bytes("xyz").u8(0);
    et.rec(22, ints({6}));
    et.rec(83, ea.d);
    Wmf wt;
    wt.rec(0x0103, {8});
    wt.rec(0x020C, {-300, 600});
    wt.rec(0x020E, {300, 300});
    wt.rec(0x0108, {4});               // character extra
    Writer wf; // height, width, escapement, orientation, weight, italic .. pitch, face
    wf.i16(-40).i16(0).i16(2700).i16(2700).i16(400).u8(1).u8(1).u8(1).zeros(5).bytes("Serif").u8(0);
    wt.recBytes(0x02FB, wf.d);
    wt.rec(0x012D, {0});
    Writer wx; // y, x, count, options, rect, text, dx
    wx.i16(200).i16(100).i16(3).i16(6).i16(50).i16(250).i16(400).i16(50).bytes("abc").u8(0).i16(30).i16(-10).i16(30);
    wt.recBytes(0x0A32, wx.d);
    Writer dib;
    dib.d = bmp(pattern(4, 4, 16), 4, 16).mid(14);
    dib.put32(8, 8); // colour rows and mask rows
    dib.zeros(16);   // the mask
    Writer ico;
    ico.u16(0).u16(1).u16(1).u8(4).u8(4).u8(16).u8(0).u16(1).u16(4).u32(dib.size()).u32(22).bytes(dib.d);
    return {
        {"ico", ico.d},
        {"bmp24", bmp(p, 24, 0)},
        {"bmp8", bmp(p, 8, 16)},
        {"rle8", bmp(p, 8, 16, BmpKind::Rle)},
        {"rle4", bmp(p, 4, 16, BmpKind::Rle)},
        {"pcx", pcx(p, 8, 1, 16)},
        {"pcxEga", pcx(p, 1, 4, 16)},
        {"tga", tga(p, 16, rleTga)},
        {"tgaMapped", tga(p, 16, TgaOptions{9, 8})},
        {"wmf", w.file(true, 0, 0, 60, 60, 96)},
        {"wmfBare", w.file(false, 0, 0, 0, 0, 0)},
        {"emf", e.file(48, 48)},
        {"wmfMapping", m.file(true, 0, 0, 600, 600, 960)},
        {"emfBlits", b.file(48, 48)},
        {"emfText", et.file(160, 100)},
        {"wmfText", wt.file(true, 0, 0, 600, 300, 288)},
        {"jpeg", jpeg(p, 3, true)},
        {"gif", gifAnimation(5, 4, {qRgb(1, 2, 3), qRgb(4, 5, 6)}, 5, 0)},
    };
}

TEST(Hostile, EveryPrefixGivesAPictureOrAnError)
{
    for (const auto& [name, data] : samples()) {
        ASSERT_FALSE(imaging::decodePicture(data).isNull()) << name;
        for (qsizetype n = 0; n < data.size(); ++n) {
            int error = -1;
            const QImage img = imaging::decodePicture(data.left(n), &error);
            EXPECT_EQ(error, img.isNull() ? 481 : 0) << name << " cut at " << n;
        }
    }
}

TEST(Hostile, BytesFlippedOneByOne)
{
    for (const auto& [name, data] : samples()) {
        for (qsizetype i = 0; i < std::min<qsizetype>(data.size(), 160); ++i) {
            for (char v : {char(0x00), char(0x7F), char(0xFF)}) {
                QByteArray d = data;
                d[i] = v;
                imaging::decodePicture(d); // must return
            }
        }
    }
}

TEST(Hostile, HugeDimensionsOverLittleDataAreRefused)
{
    // Each header claims about 60000 x 60000 pixels and brings almost no data.
    Writer b;
    b.u8('B').u8('M').u32(0).u32(0).u32(54).u32(40).i32(60000).i32(60000).u16(1).u16(24).u32(0).zeros(20).zeros(64);
    Writer rle;
    rle.u8('B').u8('M').u32(0).u32(0).u32(54 + 1024).u32(40).i32(60000).i32(60000).u16(1).u16(8).u32(1).zeros(20)
        .zeros(1024).u8(0).u8(1);
    Writer p;
    p.u8(0x0A).u8(5).u8(1).u8(8).u16(0).u16(0).u16(59999).u16(59999).zeros(128 - 12);
    p.d[65] = 1;
    p.put16(66, 60000);
    p.zeros(64);
    Writer t;
    t.u8(0).u8(0).u8(10).zeros(9).u16(60000).u16(60000).u8(24).u8(0).u8(0xFF).zeros(3);
    Wmf w;
    w.rec(0x041B, {30000, 30000, -30000, -30000});
    Emf e;
    for (const QByteArray& d : {b.d, rle.d, p.d, t.d, w.file(true, -32000, -32000, 32000, 32000, 1), e.file(100000, 100000)}) {
        const QImage img = imaging::decodePicture(d);
        if (!img.isNull()) // metafiles render at a bounded size
            EXPECT_LE(qint64(img.width()) * img.height(), qint64(4096) * 4096);
    }
    EXPECT_TRUE(imaging::decodePicture(b.d).isNull());
    EXPECT_TRUE(imaging::decodePicture(rle.d).isNull());
    EXPECT_TRUE(imaging::decodePicture(p.d).isNull());
    EXPECT_TRUE(imaging::decodePicture(t.d).isNull());
}

// A BMP whose bits are an embedded PNG (compression 5).
QByteArray bmpAroundPng(const QByteArray& png)
{
    Writer b;
    b.u8('B').u8('M').u32(54 + png.size()).u32(0).u32(54).u32(40).i32(4).i32(4).u16(1).u16(0).u32(5).u32(png.size())
        .zeros(16).bytes(png);
    return b.d;
}

// A GIF with an empty screen whose one frame claims 60000 x 60000 pixels.
QByteArray gifWithHugeFrame()
{
    Writer g;
    g.bytes("GIF89a").u16(0).u16(0).u8(0).u8(0).u8(0);
    g.u8(0x2C).u16(0).u16(0).u16(60000).u16(60000).u8(0).u8(2).u8(2).u8(0x44).u8(0x01).u8(0).u8(0x3B);
    return g.d;
}

TEST(Hostile, LengthsBeyondTheDataNeverReachQtsReaders)
{
    const QImage p = pattern(4, 4, 4);
    const QByteArray whole = pngWithChunk(p, "tEXt", QByteArray("Title\0ok", 8));
    const qsizetype afterText = 8 + 25 + 12 + 8; // signature, IHDR, the tEXt chunk
    struct Case {
        const char* what;
        QByteArray png;
        bool fits;
    } cases[] = {
        {"a whole PNG", whole, true},
        {"cut at a chunk's end", whole.left(afterText), true},
        {"a tEXt chunk claiming 1,560,281,125 bytes", lyingPng(), false},
        {"a length of 2^31", pngWithChunk(p, "tEXt", "x", qint64(1) << 31), false},
        {"the last CRC cut off", whole.left(whole.size() - 1), false},
        {"cut inside the tEXt chunk", whole.left(afterText - 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(imaging::detail::pngChunksFit(imaging::Bytes(c.png)), c.fits);
        EXPECT_EQ(imaging::detail::qtMayRead(imaging::Bytes(c.png), "png"), c.fits);
        int error = -1;
        const QImage img = imaging::decodeForeignPicture(c.png, &error);
        if (!c.fits) {
            EXPECT_TRUE(img.isNull());
            EXPECT_EQ(error, 481);
        }
    }
    EXPECT_TRUE(samePixels(imaging::decodeForeignPicture(whole), p));
    EXPECT_TRUE(samePixels(imaging::decodePicture(icoOfPng(whole, 4)), p));
    // GIF: a frame larger than the screen counts as the screen does.
    EXPECT_FALSE(imaging::detail::qtMayRead(imaging::Bytes(gifWithHugeFrame()), "gif"));
    EXPECT_TRUE(imaging::decodePicture(gifWithHugeFrame()).isNull());
    const QByteArray gif = gifAnimation(5, 4, {qRgb(1, 2, 3)}, 5, 0);
    EXPECT_TRUE(imaging::detail::qtMayRead(imaging::Bytes(gif), "gif"));
}

// Peak resident memory of the process since clear(); -1 where the system does not keep it.
struct PeakMemory {
    bool clear()
    {
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
    }
    qint64 bytes()
    {
        QFile f(QStringLiteral("/proc/self/status"));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        return -1;
    }
};

// The icon of 354 bytes once cost 1.5 GB (the reader cleared what the chunk claimed): every
// way in refuses it, and none of them takes 50 MB.
TEST(Hostile, ALyingPngIsRefusedWithinAMemoryBound)
{
    PeakMemory peak;
    const QByteArray png = lyingPng();
    const QByteArray ico = icoOfPng(png, 16);
    QTemporaryDir dir;
    const QString file = writeTemp(dir.path(), QStringLiteral("lying.ico"), ico);
    if (!peak.clear() || peak.bytes() < 0)
        GTEST_SKIP() << "the system does not keep a resettable peak";
    const qint64 before = peak.bytes();
    int error = -1;
    EXPECT_TRUE(imaging::loadPictureFile(file, &error).isNull());
    EXPECT_EQ(error, 481);
    EXPECT_TRUE(imaging::loadThumbnailFile(file, QSize(64, 64), &error).isNull());
    EXPECT_EQ(error, 481);
    EXPECT_TRUE(imaging::decodeForeignPicture(png, &error).isNull());
    EXPECT_EQ(error, 481);
    EXPECT_TRUE(imaging::decodePicture(bmpAroundPng(png), &error).isNull());
    EXPECT_EQ(error, 481);
    EXPECT_LT(peak.bytes() - before, qint64(50) << 20);
}

TEST(Hostile, CrashCasesFoundByFuzzing)
{
    // Inputs the fuzz targets found; each once crashed or hung a decoder.
    const QDir dir(QStringLiteral(CORVALA_TEST_DATA "/imaging/crashes"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        int error = -1;
        const QImage img = imaging::decodePicture(f.readAll(), &error);
        EXPECT_EQ(error, img.isNull() ? 481 : 0) << name.toStdString(); // a picture, or error 481
    }
}

// The thumbnail browser reads the same files through the same decoders, at its own size.
TEST(Hostile, CrashCasesAsThumbnails)
{
    const QDir dir(QStringLiteral(CORVALA_TEST_DATA "/imaging/crashes"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        int error = -1;
        const QImage img = imaging::loadThumbnailFile(dir.filePath(name), QSize(160, 120), &error);
        EXPECT_EQ(error, img.isNull() ? 481 : 0) << name.toStdString();
    }
}

// Regenerates the fuzz seed corpus in tests/imaging/seeds (run with CORVALA_WRITE_SEEDS=1).
TEST(Hostile, WriteFuzzSeeds)
{
    if (qEnvironmentVariableIsEmpty("CORVALA_WRITE_SEEDS"))
        GTEST_SKIP() << "set CORVALA_WRITE_SEEDS to write the seed corpus";
    const QString root = QStringLiteral(CORVALA_TEST_DATA "/imaging/seeds");
    auto target = [](const QString& name) -> QString {
        if (name.startsWith("bmp") || name.startsWith("rle")) return "bmp";
        if (name.startsWith("pcx")) return "pcx";
        if (name.startsWith("ico")) return "ico";
        if (name.startsWith("tga")) return "tga";
        if (name.startsWith("wmf")) return "wmf";
        if (name.startsWith("emf")) return "emf";
        return "picture";
    };
    for (const auto& [name, data] : samples()) {
        for (const QString& dir : {target(QString::fromLatin1(name)), QStringLiteral("picture")}) {
            QDir().mkpath(root + "/" + dir);
            writeTemp(root + "/" + dir, QString::fromLatin1(name), data);
        }
    }
    // The lying PNG, alone (the foreign reader's target) and in an icon.
    for (const auto& [dir, name, data] : {std::tuple{QStringLiteral("foreign"), QStringLiteral("lying.png"), lyingPng()},
                                          std::tuple{QStringLiteral("foreign"), QStringLiteral("plain.png"),
                                                     pngWithChunk(pattern(9, 7, 16), "tEXt", QByteArray("Title\0ok", 8))},
                                          std::tuple{QStringLiteral("ico"), QStringLiteral("icoLyingPng"), icoOfPng(lyingPng(), 16)},
                                          std::tuple{QStringLiteral("picture"), QStringLiteral("icoLyingPng"), icoOfPng(lyingPng(), 16)}}) {
        QDir().mkpath(root + "/" + dir);
        writeTemp(root + "/" + dir, name, data);
    }
    // A small shortcut: header, then a relative path in Unicode.
    Writer l;
    l.u32(0x4C).u32(0x00021401).u16(0).u16(0).u8(0xC0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0x46)
        .u32(0x08 | 0x80).u32(0x20).zeros(76 - 28);
    const QString rel = QStringLiteral("..\\Pictures\\beach.jpg");
    l.u16(int(rel.size()));
    for (QChar c : rel)
        l.u16(c.unicode());
    QDir().mkpath(root + "/lnk");
    writeTemp(root + "/lnk", "relative.lnk", l.d);
}

} // namespace
