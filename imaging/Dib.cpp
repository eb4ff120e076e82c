// Device-independent bitmaps: BMP files, packed DIBs, and the DIBs inside metafiles and icons.
#include "imaging/Decoders.h"
#include <QList>
#include <algorithm>

namespace imaging::detail {
namespace {

// Header sizes: the OS/2 1.x core header, the Windows 3 info header, its versions with
// masks (52 bytes: red, green, blue; 56: also alpha), the OS/2 2.x header, and versions 4 and 5.
constexpr quint32 kCoreHeaderSize = 12;
constexpr quint32 kInfoHeaderSize = 40;
constexpr quint32 kRgbMasksHeaderSize = 52;
constexpr quint32 kAlphaMaskHeaderSize = 56;
constexpr quint32 kOs2HeaderSize = 64;
constexpr quint32 kV4HeaderSize = 108;
constexpr quint32 kV5HeaderSize = 124;
constexpr quint32 kMaxHeaderSize = 1024;
constexpr size_t kFileHeaderSize = 14;
// The masks follow the info header's fields at this offset.
constexpr size_t kMasksAt = kInfoHeaderSize;

enum : quint32 { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiJpeg = 4, BiPng = 5, BiAlphaBitfields = 6 };

struct Dib {
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bpp = 0;
    quint32 compression = BiRgb;
    quint32 masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    QList<QRgb> palette;             // always 256 entries for bpp <= 8
    size_t colorsEnd = 0;            // offset after header, masks and colour table
};

struct Channel {
    quint32 mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Channel(quint32 m) : mask(m)
    {
        if (!m)
            return;
        while (!((m >> shift) & 1))
            ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1))
            ++bits;
    }
    int value(quint32 v, int absent) const
    {
        if (!bits)
            return absent;
        quint32 c = (v & mask) >> shift;
        if (bits >= 8)
            return int(c >> (bits - 8));
        quint32 max = (1u << bits) - 1;
        return int((c * 255 + max / 2) / max);
    }
};

bool parseHeader(Bytes h, int colorUsage, Dib& d, DibAlpha alpha = DibAlpha::AsDeclared)
{
    const quint32 size = h.u32(0);
    bool core = false;
    if (size == kCoreHeaderSize) {
        if (!h.has(0, kCoreHeaderSize))
            return false;
        core = true;
        d.width = h.u16(4);
        d.height = h.u16(6);
        d.bpp = h.u16(10);
    } else if (size >= 16 && size <= kMaxHeaderSize && h.has(0, size)) {
        d.width = h.i32(4);
        d.height = h.i32(8);
        d.bpp = h.u16(14);
        d.compression = size >= 20 ? h.u32(16) : BiRgb;
        // OS/2 2.x headers use 3 and 4 for Huffman and RLE24, which nobody writes.
        if (size != kInfoHeaderSize && size < kRgbMasksHeaderSize && (d.compression == 3 || d.compression == 4))
            return false;
        if (size == kOs2HeaderSize && (d.compression == 3 || d.compression == 4))
            return false;
    } else {
        return false;
    }
    if (d.height < 0) {
        d.topDown = true;
        d.height = -d.height;
    }
    if (!sizeAllowed(d.width, d.height))
        return false;
    switch (d.bpp) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32: break;
    case 0: // the embedded JPEG or PNG says its own depth
        if (d.compression != BiJpeg && d.compression != BiPng)
            return false;
        break;
    default: return false;
    }
    if (d.compression == BiRle8 && d.bpp != 8)
        return false;
    if (d.compression == BiRle4 && d.bpp != 4)
        return false;
    if (d.compression > BiAlphaBitfields)
        return false;

    size_t pos = size;
    const bool fieldMasks = d.compression == BiBitfields || d.compression == BiAlphaBitfields;
    if (fieldMasks) {
        if (d.bpp != 16 && d.bpp != 32)
            return false;
        if (size >= kRgbMasksHeaderSize) {
            for (int i = 0; i < 3; ++i)
                d.masks[i] = h.u32(kMasksAt + 4 * i);
            if (size >= kAlphaMaskHeaderSize)
                d.masks[3] = h.u32(kMasksAt + 12);
        } else {
            const int n = d.compression == BiAlphaBitfields ? 4 : 3;
            if (!h.has(pos, 4 * n))
                return false;
            for (int i = 0; i < n; ++i)
                d.masks[i] = h.u32(pos + 4 * i);
            pos += 4 * n;
        }
    } else if (d.bpp == 16) {
        d.masks[0] = 0x7C00; d.masks[1] = 0x03E0; d.masks[2] = 0x001F;
    } else if (d.bpp == 32) {
        d.masks[0] = 0xFF0000; d.masks[1] = 0xFF00; d.masks[2] = 0xFF;
        if (alpha == DibAlpha::FourthByte)
            d.masks[3] = 0xFF000000u;
        else if (size >= kAlphaMaskHeaderSize)
            d.masks[3] = h.u32(kMasksAt + 12); // newer headers may declare an alpha channel
    }

    quint32 used = (!core && size >= 36) ? h.u32(32) : 0;
    size_t entries = used ? used : ((d.bpp > 0 && d.bpp <= 8) ? (1u << d.bpp) : 0);
    const size_t entrySize = colorUsage == 1 ? 2 : (core ? 3 : 4);
    if (entries > 65536)
        return false;
    if (d.bpp > 0 && d.bpp <= 8) {
        d.palette = QList<QRgb>(256, qRgb(0, 0, 0));
        const size_t n = std::min<size_t>(entries, 256);
        for (size_t i = 0; i < n; ++i) {
            const size_t o = pos + i * entrySize;
            if (colorUsage == 1) {
                // Indices into a logical palette we do not have: a grey ramp keeps shapes visible.
                const int g = int(h.u16(o) & 0xFF);
                d.palette[int(i)] = qRgb(g, g, g);
            } else {
                d.palette[int(i)] = qRgb(h.u8(o + 2), h.u8(o + 1), h.u8(o));
            }
        }
        // Monochrome bitmaps without a colour table are black and white.
        if (entries == 0 && d.bpp == 1)
            d.palette[1] = qRgb(255, 255, 255);
    }
    d.colorsEnd = pos + entries * entrySize;
    return true;
}

QImage decodeRle(const Dib& d, Bytes bits)
{
    const qint64 w = d.width, h = d.height;
    // Runs and skips let a few bytes cover many pixels, but not without bound.
    if (w * h > qint64(bits.n) * 2048 + (1 << 20))
        return {};
    QImage img = newImage(w, h, QImage::Format_RGB32);
    img.fill(d.palette[0]);
    const bool four = d.compression == BiRle4;
    qint64 x = 0, y = 0;
    size_t i = 0;
    auto put = [&](int index) {
        if (x < w && y < h) {
            const int row = d.topDown ? int(y) : int(h - 1 - y);
            reinterpret_cast<QRgb*>(img.scanLine(row))[x] = d.palette[index & 0xFF];
        }
        ++x;
    };
    while (i + 1 < bits.n && y < h) {
        const int count = bits.u8(i), value = bits.u8(i + 1);
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count && x < w; ++k)
                put(four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {          // end of line
            x = 0;
            ++y;
        } else if (value == 1) {   // end of bitmap
            break;
        } else if (value == 2) {   // move right and up
            if (i + 1 >= bits.n)
                break;
            x += bits.u8(i);
            y += bits.u8(i + 1);
            i += 2;
        } else {                   // literal pixels, padded to a 16-bit boundary
            const size_t bytes = four ? (size_t(value) + 1) / 2 : size_t(value);
            if (!bits.has(i, bytes))
                break;
            for (int k = 0; k < value; ++k) {
                const int b = bits.u8(i + (four ? size_t(k / 2) : size_t(k)));
                put(four ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            i += (bytes + 1) & ~size_t(1);
        }
    }
    return img;
}

QImage decodeBits(const Dib& d, Bytes bits)
{
    if (d.compression == BiJpeg)
        return readWithQt(bits, "jpeg");
    if (d.compression == BiPng)
        return readWithQt(bits, "png");
    if (d.compression == BiRle8 || d.compression == BiRle4)
        return decodeRle(d, bits);

    const qint64 w = d.width, h = d.height;
    const qint64 stride = ((w * d.bpp + 31) / 32) * 4;
    const qint64 lastRow = (w * d.bpp + 7) / 8;
    // The last row may lack its padding; anything shorter is a damaged file.
    if (stride * (h - 1) + lastRow > qint64(bits.n))
        return {};
    QImage img = newImage(w, h, QImage::Format_RGB32);

    const Channel r(d.masks[0]), g(d.masks[1]), b(d.masks[2]), a(d.masks[3]);
    const bool plain32 = d.bpp == 32 && d.masks[0] == 0xFF0000 && d.masks[1] == 0xFF00 && d.masks[2] == 0xFF;
    bool anyAlpha = false;
    const QRgb* pal = d.palette.constData();
    for (qint64 y = 0; y < h; ++y) {
        const uchar* s = bits.p + y * stride;
        QRgb* o = reinterpret_cast<QRgb*>(img.scanLine(d.topDown ? int(y) : int(h - 1 - y)));
        switch (d.bpp) {
        case 1:
            for (qint64 x = 0; x < w; ++x)
                o[x] = pal[(s[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 2:
            for (qint64 x = 0; x < w; ++x)
                o[x] = pal[(s[x >> 2] >> (6 - 2 * (x & 3))) & 3];
            break;
        case 4:
            for (qint64 x = 0; x < w; ++x)
                o[x] = pal[(x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4)];
            break;
        case 8:
            for (qint64 x = 0; x < w; ++x)
                o[x] = pal[s[x]];
            break;
        case 24:
            for (qint64 x = 0; x < w; ++x, s += 3)
                o[x] = 0xFF000000u | (quint32(s[2]) << 16) | (quint32(s[1]) << 8) | s[0];
            break;
        case 16:
            for (qint64 x = 0; x < w; ++x) {
                const quint32 v = quint32(s[2 * x]) | (quint32(s[2 * x + 1]) << 8);
                const int av = a.value(v, 255);
                anyAlpha |= av != 0;
                o[x] = qRgba(r.value(v, 0), g.value(v, 0), b.value(v, 0), a.bits ? av : 255);
            }
            break;
        case 32:
            for (qint64 x = 0; x < w; ++x, s += 4) {
                const quint32 v = quint32(s[0]) | (quint32(s[1]) << 8) | (quint32(s[2]) << 16) | (quint32(s[3]) << 24);
                if (plain32 && !a.bits) {
                    o[x] = 0xFF000000u | (v & 0xFFFFFF);
                    continue;
                }
                const int av = a.value(v, 255);
                anyAlpha |= av != 0;
                o[x] = qRgba(r.value(v, 0), g.value(v, 0), b.value(v, 0), a.bits ? av : 255);
            }
            break;
        }
    }
    if (a.bits) {
        if (anyAlpha) {
            img.reinterpretAsFormat(QImage::Format_ARGB32);
        } else {
            // Kept on purpose: a declared alpha channel that is zero everywhere means "no alpha"
            // in practice (many writers leave the fourth byte zero); icons then use their mask.
            for (qint64 y = 0; y < h; ++y) {
                QRgb* o = reinterpret_cast<QRgb*>(img.scanLine(int(y)));
                for (qint64 x = 0; x < w; ++x)
                    o[x] |= 0xFF000000u;
            }
        }
    }
    return img;
}

} // namespace

bool looksLikePackedDib(Bytes data)
{
    Dib d;
    const quint32 size = data.u32(0);
    if (size != kCoreHeaderSize && size != kInfoHeaderSize && size != kRgbMasksHeaderSize && size != kAlphaMaskHeaderSize
        && size != kOs2HeaderSize && size != kV4HeaderSize && size != kV5HeaderSize)
        return false;
    if (size != kCoreHeaderSize && data.u16(12) != 1) // planes
        return false;
    return parseHeader(data, 0, d);
}

QImage decodeDib(Bytes header, Bytes bits, int colorUsage, DibAlpha alpha)
{
    Dib d;
    if (!parseHeader(header, colorUsage, d, alpha))
        return {};
    return decodeBits(d, bits);
}

QImage decodePackedDib(Bytes data, int colorUsage, DibAlpha alpha)
{
    Dib d;
    if (!parseHeader(data, colorUsage, d, alpha) || d.colorsEnd > data.n)
        return {};
    return decodeBits(d, data.mid(d.colorsEnd));
}

QImage decodeBmpFile(Bytes data)
{
    if (data.u8(0) != 'B' || data.u8(1) != 'M')
        return {};
    Bytes info = data.mid(kFileHeaderSize);
    Dib d;
    if (!parseHeader(info, 0, d))
        return {};
    // The stored offset of the bits may leave a gap after the colour table, but never point
    // into the headers or the table: such a file is damaged. Zero means the writer left it
    // out; the bits then follow the table, as they do when the offset lies past the end.
    const size_t stored = data.u32(10);
    const size_t computed = kFileHeaderSize + d.colorsEnd;
    if (stored != 0 && stored < computed) {
        // The OS/2 1.x header has no colour count: its table ends where the bits begin, and
        // the colours it does not hold are black.
        if (info.u32(0) != kCoreHeaderSize || stored < kFileHeaderSize + kCoreHeaderSize)
            return {};
        Dib cut;
        if (!parseHeader(data.mid(kFileHeaderSize, stored - kFileHeaderSize), 0, cut))
            return {};
        return decodeBits(cut, data.mid(stored));
    }
    const size_t off = (stored != 0 && stored < data.n) ? stored : computed;
    QImage img = decodeBits(d, data.mid(off));
    if (img.isNull() && off != computed)
        img = decodeBits(d, data.mid(computed));
    return img;
}

} // namespace imaging::detail
