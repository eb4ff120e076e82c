#pragma once
// Writers for the small picture files the tests decode: every variant is built here from a
// known pattern, so a test can compare each decoded pixel with the pattern.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <cstring>

namespace fixtures {

struct Writer {
    QByteArray d;
    Writer& u8(int v) { d.append(char(v & 0xFF)); return *this; }
    Writer& u16(int v) { return u8(v).u8(v >> 8); }
    Writer& u32(qint64 v) { return u16(int(v & 0xFFFF)).u16(int((v >> 16) & 0xFFFF)); }
    Writer& i16(int v) { return u16(v & 0xFFFF); }
    Writer& i32(qint64 v) { return u32(v & 0xFFFFFFFF); }
    Writer& f32(float f) { quint32 v; memcpy(&v, &f, 4); return u32(v); }
    Writer& bytes(const QByteArray& b) { d.append(b); return *this; }
    Writer& zeros(int n) { d.append(QByteArray(n, '\0')); return *this; }
    Writer& padTo(int multiple) { while (d.size() % multiple) u8(0); return *this; }
    int size() const { return int(d.size()); }
    void put32(int at, qint64 v) { for (int i = 0; i < 4; ++i) d[at + i] = char((v >> (8 * i)) & 0xFF); }
    void put16(int at, int v) { d[at] = char(v & 0xFF); d[at + 1] = char((v >> 8) & 0xFF); }
};

// colours[i] for i < n: distinct, opaque.
QList<QRgb> palette(int n);
// A w x h picture whose pixel (x, y) is palette(n)[(x + 2 * y + x * y) % n].
QImage pattern(int w, int h, int colours);
// Index of each pattern pixel in palette(n).
int patternIndex(int x, int y, int colours);

// Pixel-exact comparison with a tolerance per channel (for 5-bit channels and the like).
::testing::AssertionResult samePixels(const QImage& actual, const QImage& expected, int tolerance = 0);

enum class BmpKind { Rgb, Rle, Bitfields565, Core, V5Alpha };
QByteArray bmp(const QImage& img, int bpp, int colours, BmpKind kind = BmpKind::Rgb, bool topDown = false);

QByteArray pcx(const QImage& img, int bpp, int planes, int colours, bool rle = true);

struct TgaOptions {
    int type = 2;
    int depth = 24;
    bool topDown = false;
    bool rightToLeft = false;
    bool footer = false;
    int alphaBits = 0;
    int attributes = -1; // extension-area attribute type, -1 for none
};
QByteArray tga(const QImage& img, int colours, const TgaOptions& o);

// Metafile builders.
struct Wmf {
    Writer body;
    int records = 0;
    int maxWords = 0;
    void rec(int fn, const QList<int>& words);                     // 16-bit parameters
    void recBytes(int fn, const QByteArray& params);               // raw parameters (even length)
    QByteArray file(bool placeable, int left, int top, int right, int bottom, int inch);
};

struct Emf {
    Writer body;
    int records = 0;
    void rec(int type, const QByteArray& params);                  // params after type and size
    QByteArray file(int frameRight, int frameBottom, int devW = 1000, int devH = 1000, int mmW = 264, int mmH = 264);
};
QByteArray ints(const QList<qint64>& v); // 32-bit little-endian values

// A packed DIB (header, colours, bits) of a picture, 24-bit.
QByteArray packedDib24(const QImage& img);

// JPEG through libjpeg: colour space 1 grey, 3 YCbCr, 4 CMYK (Adobe-style inverted values).
QByteArray jpeg(const QImage& img, int components, bool progressive, int quality = 90);

// A GIF89a animation of solid frames (w x h), delay in 1/100 s, loop count (-1: no loop block).
QByteArray gifAnimation(int w, int h, const QList<QRgb>& frames, int delay, int loops);

// A 1-bit DIB (header, black and white colours, bits): set(x, y) gives the white pixels.
QByteArray monoDib(int w, int h, bool (*set)(int, int));
// A 32-bit DIB with its fourth byte as given (premultiplied values for AlphaBlend).
QByteArray dib32(const QList<QList<QRgb>>& rows);
// The fields shared by StretchBlt-shaped EMF records (ALPHABLEND, TRANSPARENTBLT, MASKBLT):
// bounds, destination, rop or blend, source origin, identity transform, background colour,
// usage, then the offsets of the bitmap `dib` at `offBmi` (header of 40 bytes).
Writer bltFields(QRect dst, quint32 rop, QPoint src, int offBmi, const QByteArray& dib);

// A PNG of the picture (Qt's writer) with one more chunk right after IHDR: its type, its
// payload and the length it declares (the payload's own when -1). The CRC is right for the
// payload as stored.
QByteArray pngWithChunk(const QImage& img, const char* type, const QByteArray& payload, qint64 declared = -1);
// The hostile PNG of the kind met in the wild: a few hundred bytes whose tEXt chunk claims
// 1,560,281,125 bytes.
QByteArray lyingPng();
// An icon file whose one entry is the given PNG (side x side).
QByteArray icoOfPng(const QByteArray& png, int side);

QString writeTemp(const QString& dir, const QString& name, const QByteArray& data);

} // namespace fixtures
