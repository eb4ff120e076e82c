// Icons and cursors: a directory of images, each a DIB with an AND mask or a PNG.
#include "imaging/Decoders.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace imaging::detail {
namespace {

struct Entry {
    Bytes data;
    qint64 area = 0;
    int bpp = 0;
};

bool isPng(Bytes b) { return b.be32(0) == 0x89504E47u && b.be32(4) == 0x0D0A1A0Au; }

QImage decodePng(Bytes b) { return readWithQt(b, "png"); }

// The image of a DIB entry: its header height counts the colour bits and the mask together.
QImage decodeIconDib(Bytes b)
{
    const quint32 hs = b.u32(0);
    if (hs < 40 || hs > 124 || !b.has(0, hs))
        return {};
    const qint64 w = b.i32(4), h2 = b.i32(8);
    const int bpp = b.u16(14);
    const qint64 h = h2 >= 2 ? h2 / 2 : h2;
    if (!sizeAllowed(w, h))
        return {};
    // A copy of the header with the real height, so the DIB decoder reads only the colour bits.
    QByteArray head = b.bytes(0, b.n);
    const qint32 hh = qint32(h);
    std::memcpy(head.data() + 8, &hh, 4);
    Bytes hb(head);
    // A 32-bit entry carries alpha in its fourth bytes even with the 40-byte header; only
    // when that channel is zero everywhere does the AND mask give the transparency.
    QImage colour = decodePackedDib(hb, 0, DibAlpha::FourthByte);
    if (colour.isNull())
        return {};
    if (colour.hasAlphaChannel() && bpp == 32)
        return colour;
    // The AND mask follows the colour bits: 1 bit per pixel, rows padded to 32 bits, bottom-up.
    const quint32 used = b.u32(32);
    const size_t colours = bpp <= 8 ? (used ? used : (1u << bpp)) : 0;
    const qint64 stride = ((w * bpp + 31) / 32) * 4;
    const qint64 maskStride = ((w + 31) / 32) * 4;
    const qint64 maskAt = qint64(hs) + qint64(colours) * 4 + stride * h;
    QImage out = colour.convertToFormat(QImage::Format_ARGB32);
    if (maskAt + maskStride * h > qint64(b.n))
        return out; // no mask stored: the icon is opaque
    for (qint64 y = 0; y < h; ++y) {
        const uchar* m = b.p + maskAt + (h - 1 - y) * maskStride;
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
        for (qint64 x = 0; x < w; ++x)
            if ((m[x >> 3] >> (7 - (x & 7))) & 1)
                o[x] = 0;
    }
    return out;
}

std::vector<Entry> entries(Bytes d)
{
    std::vector<Entry> out;
    const int type = d.u16(2), count = d.u16(4);
    if (d.u16(0) != 0 || (type != 1 && type != 2) || count == 0 || !d.has(6, size_t(count) * 16))
        return out;
    for (int i = 0; i < count; ++i) {
        const size_t e = 6 + size_t(i) * 16;
        const size_t size = d.u32(e + 8), off = d.u32(e + 12);
        if (off < 6 || !d.has(off, size) || size < 16)
            continue;
        Entry en;
        en.data = d.mid(off, size);
        if (isPng(en.data)) {
            // PNG sides are 32-bit unsigned: their product needs the unsigned range.
            const quint64 area = quint64(en.data.be32(16)) * en.data.be32(20);
            en.area = qint64(std::min<quint64>(area, quint64(std::numeric_limits<qint64>::max())));
            en.bpp = en.data.u8(24) * 4;
        } else {
            en.area = qint64(en.data.i32(4)) * (en.data.i32(8) / 2);
            en.bpp = en.data.u16(14);
        }
        if (en.area > 0)
            out.push_back(en);
    }
    return out;
}

} // namespace

bool looksLikeIconFile(Bytes data)
{
    return !entries(data).empty();
}

// Kept on purpose: the largest entry, then the deepest, is the one shown.
QImage decodeIconFile(Bytes data)
{
    std::vector<Entry> list = entries(data);
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        return a.area != b.area ? a.area > b.area : a.bpp > b.bpp;
    });
    for (const Entry& e : list) {
        QImage img = isPng(e.data) ? decodePng(e.data) : decodeIconDib(e.data);
        if (!img.isNull())
            return img;
    }
    return {};
}

} // namespace imaging::detail
