// PCX pictures: 1, 2, 4 and 8 bits with their palettes, planar EGA colours and 24-bit planes,
// run-length encoded or raw.
#include "imaging/Decoders.h"
#include <QList>
#include <vector>

namespace imaging::detail {
namespace {

// The standard 16 EGA colours, for old files that leave the header palette empty.
const QRgb kEga[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

struct Header {
    int bpp, planes, width, height, bytesPerLine, encoding, version;
};

bool readHeader(Bytes d, Header& h)
{
    if (!d.has(0, 128) || d.u8(0) != 0x0A)
        return false;
    h.version = d.u8(1);
    h.encoding = d.u8(2);
    h.bpp = d.u8(3);
    const int xMin = d.u16(4), yMin = d.u16(6), xMax = d.u16(8), yMax = d.u16(10);
    h.planes = d.u8(65);
    h.bytesPerLine = d.u16(66);
    if (h.version > 5 || h.version == 1 || h.encoding > 1)
        return false;
    if (xMax < xMin || yMax < yMin)
        return false;
    h.width = xMax - xMin + 1;
    h.height = yMax - yMin + 1;
    const bool ok = (h.planes == 1 && (h.bpp == 1 || h.bpp == 2 || h.bpp == 4 || h.bpp == 8))
        || (h.bpp == 1 && h.planes >= 2 && h.planes <= 4)
        || (h.bpp == 8 && (h.planes == 3 || h.planes == 4));
    if (!ok)
        return false;
    // A line holds every pixel of one plane.
    return h.bytesPerLine > 0 && qint64(h.bytesPerLine) * 8 >= qint64(h.width) * h.bpp;
}

} // namespace

bool looksLikePcx(Bytes data)
{
    Header h;
    return readHeader(data, h);
}

QImage decodePcx(Bytes d)
{
    Header h;
    if (!readHeader(d, h) || !sizeAllowed(h.width, h.height))
        return {};
    const qint64 lineBytes = qint64(h.bytesPerLine) * h.planes;
    const qint64 total = lineBytes * h.height;
    const Bytes body = d.mid(128);
    // A run of two bytes gives at most 63 bytes; raw data gives one byte per byte.
    if (h.encoding == 1 ? total > qint64(body.n) * 32 + 64 : total > qint64(body.n))
        return {};

    QList<QRgb> pal(256, qRgb(0, 0, 0));
    bool headerPaletteEmpty = true;
    for (int i = 0; i < 16; ++i) {
        pal[i] = qRgb(d.u8(16 + 3 * i), d.u8(17 + 3 * i), d.u8(18 + 3 * i));
        headerPaletteEmpty &= (pal[i] & 0xFFFFFF) == 0;
    }
    if (h.bpp == 1 && h.planes == 1) {
        // Versions 2 and 5 carry a palette in the header; a 1-bit picture takes its first two
        // colours from it. Versions 0, 3 and 4 have none (nor does a header left empty),
        // and the picture is black and white.
        const bool headerPalette = (h.version == 2 || h.version == 5) && ((pal[0] | pal[1]) & 0xFFFFFF) != 0;
        if (!headerPalette) {
            pal[0] = qRgb(0, 0, 0);
            pal[1] = qRgb(255, 255, 255);
        }
    } else if (h.bpp * h.planes == 4 && headerPaletteEmpty) {
        for (int i = 0; i < 16; ++i)
            pal[i] = kEga[i];
    } else if (h.bpp == 8 && h.planes == 1) {
        // The 256-colour palette follows a 0x0C byte at the very end; without it, grey.
        const size_t at = d.n >= 769 ? d.n - 769 : 0;
        const bool present = d.n >= 128 + 769 && d.u8(at) == 0x0C;
        for (int i = 0; i < 256; ++i)
            pal[i] = present ? qRgb(d.u8(at + 1 + 3 * i), d.u8(at + 2 + 3 * i), d.u8(at + 3 + 3 * i)) : qRgb(i, i, i);
    }

    QImage img = newImage(h.width, h.height, QImage::Format_RGB32);
    std::vector<uchar> line(size_t(lineBytes), 0);
    size_t pos = 0;
    int runLeft = 0;
    uchar runValue = 0;
    for (int y = 0; y < h.height; ++y) {
        // Runs may continue into the next line; older writers did that.
        for (qint64 i = 0; i < lineBytes; ++i) {
            if (h.encoding == 0) {
                line[size_t(i)] = body.u8(pos++);
                continue;
            }
            if (runLeft == 0) {
                if (pos >= body.n)
                    return {};
                const uchar c = body.p[pos++];
                if ((c & 0xC0) == 0xC0) {
                    if (pos >= body.n)
                        return {};
                    runLeft = c & 0x3F;
                    runValue = body.p[pos++];
                    if (runLeft == 0) {
                        --i;
                        continue;
                    }
                } else {
                    runLeft = 1;
                    runValue = c;
                }
            }
            line[size_t(i)] = runValue;
            --runLeft;
        }
        QRgb* o = reinterpret_cast<QRgb*>(img.scanLine(y));
        const uchar* s = line.data();
        const int bpl = h.bytesPerLine;
        if (h.bpp == 8 && h.planes >= 3) {
            for (int x = 0; x < h.width; ++x)
                o[x] = qRgb(s[x], s[bpl + x], s[2 * bpl + x]); // a fourth plane is not shown
        } else if (h.planes == 1) {
            for (int x = 0; x < h.width; ++x) {
                int index;
                switch (h.bpp) {
                case 1: index = (s[x >> 3] >> (7 - (x & 7))) & 1; break;
                case 2: index = (s[x >> 2] >> (6 - 2 * (x & 3))) & 3; break;
                case 4: index = (x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4); break;
                default: index = s[x]; break;
                }
                o[x] = pal[index];
            }
        } else { // 1 bit in 2 to 4 planes: plane p gives bit p of the index
            for (int x = 0; x < h.width; ++x) {
                int index = 0;
                for (int p = 0; p < h.planes; ++p)
                    index |= ((s[p * bpl + (x >> 3)] >> (7 - (x & 7))) & 1) << p;
                o[x] = pal[index];
            }
        }
    }
    return img;
}

} // namespace imaging::detail
