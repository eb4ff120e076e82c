// TGA pictures: colour-mapped, true-colour and grey (types 1, 2, 3), their run-length forms
// (9, 10, 11), either origin, with or without the version 2 footer.
#include "imaging/Decoders.h"
#include <QList>
#include <algorithm>
#include <cstring>

namespace imaging::detail {
namespace {

// Recognises and decodes TGA data held in memory. The detector and the decoder both parse the
// header with the same routine, so they accept the same field combinations; the decoder adds the
// size limits. Decoding reads the colour map, weighs the data against the pixel count, then turns
// each stored value into a colour and places it by the picture's origin. Whether alpha counts is
// settled last, since that depends on what the pixels held.
struct Header {
    int idLength, mapType, type, mapFirst, mapLength, mapEntryBits, width, height, depth, descriptor;
};

bool readHeader(Bytes d, Header& h)
{
    if (!d.has(0, 18))
        return false;
    h.idLength = d.u8(0);
    h.mapType = d.u8(1);
    h.type = d.u8(2);
    h.mapFirst = d.u16(3);
    h.mapLength = d.u16(5);
    h.mapEntryBits = d.u8(7);
    h.width = d.u16(12);
    h.height = d.u16(14);
    h.depth = d.u8(16);
    h.descriptor = d.u8(17);
    if (h.mapType > 1 || h.width == 0 || h.height == 0 || (h.descriptor & 0xC0))
        return false;
    const bool entryOk = h.mapEntryBits == 15 || h.mapEntryBits == 16 || h.mapEntryBits == 24 || h.mapEntryBits == 32;
    if (h.mapType == 1 && (!entryOk || h.mapLength == 0))
        return false;
    // Bit 3 marks the run-length forms, so clearing it folds 9, 10 and 11 onto 1, 2 and 3.
    switch (h.type & ~8) {
    case 1: return h.mapType == 1 && (h.depth == 8 || h.depth == 16);
    case 2: return h.depth == 15 || h.depth == 16 || h.depth == 24 || h.depth == 32;
    case 3: return h.depth == 8 || h.depth == 16;
    default: return false;
    }
}

// Repeating the top bits at the bottom spreads 0 to 31 over the full 0 to 255: 31 gives 248 | 7 =
// 255, where a plain shift would stop at 248.
inline int five(int c) { return (c << 3) | (c >> 2); }

QRgb colour(const uchar* s, int bits)
{
    switch (bits) {
    case 15:
    case 16: {
        const int v = s[0] | (s[1] << 8);
        return qRgba(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31), (v & 0x8000) ? 255 : 0);
    }
    case 24: return qRgb(s[2], s[1], s[0]);
    default: return qRgba(s[2], s[1], s[0], s[3]);
    }
}

} // namespace

bool looksLikeTga(Bytes data)
{
    Header h;
    if (!readHeader(data, h))
        return false;
    // Without a magic number, ask for the header, the colour map and at least some pixels.
    const size_t mapBytes = h.mapType ? size_t(h.mapLength) * size_t((h.mapEntryBits + 7) / 8) : 0;
    // At least one byte must follow the map: 256 entries of 24 bits and no id need more than 18 +
    // 768 = 786 bytes.
    return data.n > 18 + size_t(h.idLength) + mapBytes;
}

QImage decodeTga(Bytes d)
{
    Header h;
    if (!readHeader(d, h) || !sizeAllowed(h.width, h.height))
        return {};
    const int entryBytes = (h.mapEntryBits + 7) / 8;
    size_t pos = 18 + size_t(h.idLength);
    QList<QRgb> map;
    // A true-colour or grey picture may carry a map too; it must be stepped over to reach the
    // pixels.
    if (h.mapType == 1) {
        if (!d.has(pos, size_t(h.mapLength) * entryBytes))
            return {};
        map.resize(h.mapLength);
        for (int i = 0; i < h.mapLength; ++i)
            map[i] = colour(d.p + pos + size_t(i) * entryBytes, h.mapEntryBits);
        pos += size_t(h.mapLength) * entryBytes;
    }
    const Bytes px = d.mid(pos);
    const int kind = h.type & ~8;
    const bool rle = h.type & 8;
    const int pb = (h.depth + 7) / 8;
    const qint64 count = qint64(h.width) * h.height;
    // Refuses impossible sizes before memory is taken. A packet yields at most 128 pixels from two
    // bytes, hence 64 per byte. For raw data this is the sole bounds check: the loop below relies
    // on it.
    if (rle ? count > qint64(px.n) * 64 + 128 : count * pb > qint64(px.n))
        return {};

    // The footer's extension area says whether the alpha bits mean anything.
    int attributes = -1;
    static const char sig[] = "TRUEVISION-XFILE.";
    // The 18 bytes compared include the string's closing zero.
    if (d.n >= 26 && std::memcmp(d.p + d.n - 18, sig, 18) == 0) {
        const size_t ext = d.u32(d.n - 26);
        if (ext && d.has(ext, 495) && d.u16(ext) >= 495)
            attributes = d.u8(ext + 494);
    }
    const int alphaBits = h.descriptor & 0x0F;
    // 15-bit pixels and map entries are left out, so their top bit never makes a picture
    // transparent.
    const bool alphaDeclared = alphaBits > 0 && (attributes < 0 || attributes == 3 || attributes == 4)
        && ((kind == 2 && (h.depth == 32 || h.depth == 16)) || (kind == 3 && h.depth == 16)
            || (kind == 1 && (h.mapEntryBits == 32 || h.mapEntryBits == 16)));

    auto pixel = [&](const uchar* s) -> QRgb {
        switch (kind) {
        case 1: {
            // Stored indexes count from mapFirst: with mapFirst 16, a stored 20 is entry 4. Those
            // outside the map become opaque black.
            const int index = (h.depth == 16 ? (s[0] | (s[1] << 8)) : s[0]) - h.mapFirst;
            return (index >= 0 && index < map.size()) ? map[index] : qRgba(0, 0, 0, 255);
        }
        case 3: return qRgba(s[0], s[0], s[0], h.depth == 16 ? s[1] : 255);
        default: return colour(s, h.depth);
        }
    };

    // Throws when memory runs out, so a null result means bad data.
    QImage img = newImage(h.width, h.height, QImage::Format_ARGB32);
    const bool topDown = h.descriptor & 0x20;
    const bool rightToLeft = h.descriptor & 0x10;
    qint64 x = 0, y = 0;
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(topDown ? 0 : h.height - 1));
    bool anyAlpha = false, anyTransparent = false;
    auto put = [&](QRgb c) {
        anyAlpha |= qAlpha(c) != 0;
        anyTransparent |= qAlpha(c) != 255;
        row[rightToLeft ? h.width - 1 - x : x] = c;
        if (++x == h.width) {
            x = 0;
            // After the last pixel y equals the height, and no further row is fetched.
            if (++y < h.height)
                row = reinterpret_cast<QRgb*>(img.scanLine(int(topDown ? y : h.height - 1 - y)));
        }
    };
    size_t i = 0;
    qint64 done = 0;
    while (done < count) {
        if (!rle) {
            put(pixel(px.p + i));
            i += pb;
            ++done;
            continue;
        }
        if (i >= px.n)
            return {};
        const int head = px.p[i++];
        // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times. Clamping
        // keeps a packet from writing past the picture; it may still cross rows, as put wraps.
        const qint64 n = std::min<qint64>((head & 0x7F) + 1, count - done);
        if (head & 0x80) {
            if (!px.has(i, pb))
                return {};
            const QRgb c = pixel(px.p + i);
            i += pb;
            for (qint64 k = 0; k < n; ++k)
                put(c);
        } else {
            if (!px.has(i, size_t(n) * pb))
                return {};
            for (qint64 k = 0; k < n; ++k, i += pb)
                put(pixel(px.p + i));
        }
        done += n;
    }
    // Alpha that is zero throughout would leave the picture invisible, so it is ignored.
    // Reinterpreting changes no pixel, and RGB32 expects 0xFF in the top byte, hence the fill.
    if (!alphaDeclared || !anyAlpha) {
        img.reinterpretAsFormat(QImage::Format_RGB32);
        for (int yy = 0; anyTransparent && yy < h.height; ++yy) {
            QRgb* o = reinterpret_cast<QRgb*>(img.scanLine(yy));
            for (int xx = 0; xx < h.width; ++xx)
                o[xx] |= 0xFF000000u;
        }
    } else if (attributes == 4) {
        // The colours are already multiplied by alpha, so relabelling suffices.
        img.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return img;
}

} // namespace imaging::detail
