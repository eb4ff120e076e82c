/*
 * Builds picture files in memory from known pixels, so a test can decode them and compare the
 * result. Colours come from a fixed palette, and patternIndex() decides which entry a pixel takes;
 * the encoders for indexed formats call it again instead of looking colours up in the image, so
 * they fit images made by pattern() with the same number of colours. The metafile builders collect
 * records first, since the header that file() writes needs their totals. JPEG and PNG data come
 * from libjpeg and Qt, and samePixels() judges what a decoder made of the bytes.
 */
#include <gtest/gtest.h>
#include "Fixtures.h"
#include <QBuffer>
#include <QFile>
#include <cstdio>
#include <jpeglib.h>

namespace fixtures {

// Entries 0 and 1 are fixed as black and white, so one-bit pictures have full contrast. Later ones
// keep the top five bits of each channel, which the 16-bit packings below then store without loss:
// entry 2 is (128, 56, 152). The final mid() matters for n below 2, where it drops what was not
// asked for.
QList<QRgb> palette(int n)
{
    QList<QRgb> p;
    p << qRgb(0, 0, 0) << qRgb(255, 255, 255);
    for (int i = 2; i < n; ++i)
        p << qRgb((i * 67) % 256 & 0xF8, (i * 139 + 40) % 256 & 0xF8, (i * 31 + 90) % 256 & 0xF8);
    return p.mid(0, n);
}

// The product term makes the step differ from row to row, so shifted or swapped rows show up. At
// (3, 2) with 40 colours the index is 3 + 4 + 6 = 13. True-colour callers may pass 0 and get 0
// instead of a division by zero.
int patternIndex(int x, int y, int colours) { return colours > 0 ? (x + 2 * y + x * y) % colours : 0; }

QImage pattern(int w, int h, int colours)
{
    const QList<QRgb> p = palette(colours);
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, p[patternIndex(x, y, colours)]);
    return img;
}

::testing::AssertionResult samePixels(const QImage& actual, const QImage& expected, int tolerance)
{
    if (actual.isNull())
        return ::testing::AssertionFailure() << "picture not decoded";
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                             << expected.width() << "x" << expected.height();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(e)) > tolerance || std::abs(qGreen(a) - qGreen(e)) > tolerance
                || std::abs(qBlue(a) - qBlue(e)) > tolerance || std::abs(qAlpha(a) - qAlpha(e)) > tolerance)
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << std::hex << a << ", expected " << e;
        }
    return ::testing::AssertionSuccess();
}

namespace {

QByteArray rowBits(const QImage& img, int y, int bpp, int colours)
{
    const int w = img.width();
    // Rows are padded with zeros to a multiple of four bytes: 7 pixels at 24 bits are 168 bits,
    // which round up to 6 words, 24 bytes.
    QByteArray row(((w * bpp + 31) / 32) * 4, '\0');
    for (int x = 0; x < w; ++x) {
        const QRgb c = img.pixel(x, y);
        const int i = patternIndex(x, y, colours);
        switch (bpp) {
        // The leftmost pixel takes the highest bit. The index must fit the depth, here 0 or 1, or
        // it would spill into the neighbour's bit.
        case 1: row[x / 8] = char(row[x / 8] | (i << (7 - x % 8))); break;
        case 4: row[x / 2] = char(row[x / 2] | (x % 2 ? i : i << 4)); break;
        case 8: row[x] = char(i); break;
        case 16: {
            const int v = ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
            row[2 * x] = char(v); row[2 * x + 1] = char(v >> 8);
            break;
        }
        case 24: row[3 * x] = char(qBlue(c)); row[3 * x + 1] = char(qGreen(c)); row[3 * x + 2] = char(qRed(c)); break;
        case 32: row[4 * x] = char(qBlue(c)); row[4 * x + 1] = char(qGreen(c)); row[4 * x + 2] = char(qRed(c)); row[4 * x + 3] = char(qAlpha(c)); break;
        }
    }
    return row;
}

// Writes count-and-value pairs alone, without literal runs. At 8 bits a run grows while the index
// repeats, up to the 255 that a count byte can hold.
QByteArray rle(const QImage& img, int bpp, int colours, bool topDown)
{
    Writer w;
    for (int r = 0; r < img.height(); ++r) {
        const int y = topDown ? r : img.height() - 1 - r;
        int x = 0;
        while (x < img.width()) {
            const int i = patternIndex(x, y, colours);
            int n = 1;
            if (bpp == 8) {
                while (x + n < img.width() && n < 255 && patternIndex(x + n, y, colours) == i)
                    ++n;
                w.u8(n).u8(i);
            } else { // a run alternates two nibbles: take pairs
                // One byte holds both colours of a pair. In a row of odd width the last pixel goes
                // out with count 1 and a zero low nibble, so 7 pixels become counts 2, 2, 2, 1.
                const int j = x + 1 < img.width() ? patternIndex(x + 1, y, colours) : 0;
                n = x + 1 < img.width() ? 2 : 1;
                w.u8(n).u8((i << 4) | j);
            }
            x += n;
        }
        w.u8(0).u8(0);
    }
    w.u8(0).u8(1);
    return w.d;
}

} // namespace

QByteArray bmp(const QImage& img, int bpp, int colours, BmpKind kind, bool topDown)
{
    const QList<QRgb> pal = bpp <= 8 ? palette(colours) : QList<QRgb>();
    QByteArray bits;
    if (kind == BmpKind::Rle) {
        bits = rle(img, bpp, colours, topDown);
    } else {
        for (int r = 0; r < img.height(); ++r) {
            const int y = topDown ? r : img.height() - 1 - r;
            QByteArray row = rowBits(img, y, bpp, colours);
            // rowBits() packs 16-bit pixels as 5-5-5. For 5-6-5 the same two bytes are overwritten
            // in place, with one more bit for green, and the padding stays right.
            if (kind == BmpKind::Bitfields565 && bpp == 16)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb c = img.pixel(x, y);
                    const int v = ((qRed(c) >> 3) << 11) | ((qGreen(c) >> 2) << 5) | (qBlue(c) >> 3);
                    row[2 * x] = char(v); row[2 * x + 1] = char(v >> 8);
                }
            bits += row;
        }
    }
    Writer h;
    if (kind == BmpKind::Core) {
        h.u32(12).u16(img.width()).u16(img.height()).u16(1).u16(bpp);
        for (QRgb c : pal)
            h.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c));
    } else {
        const int size = kind == BmpKind::V5Alpha ? 124 : 40;
        const int compression = kind == BmpKind::Rle ? (bpp == 8 ? 1 : 2)
            : (kind == BmpKind::Bitfields565 || kind == BmpKind::V5Alpha) ? 3 : 0;
        h.u32(size).i32(img.width()).i32(topDown ? -img.height() : img.height()).u16(1).u16(bpp).u32(compression)
            .u32(bits.size()).u32(2835).u32(2835).u32(pal.size()).u32(0);
        if (kind == BmpKind::V5Alpha) {
            h.u32(0xFF0000).u32(0xFF00).u32(0xFF).u32(0xFF000000u).u32(0x73524742);
            // The 40 common bytes and these five values make 60, so 64 zeros fill the header up to
            // its declared 124.
            h.zeros(124 - h.size());
        } else if (kind == BmpKind::Bitfields565) {
            // These masks come after the 40 bytes the header declares. Being part of h, they are
            // counted in the pixel offset: 14 + 52 = 66.
            h.u32(0xF800).u32(0x07E0).u32(0x001F);
        }
        for (QRgb c : pal)
            h.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c)).u8(0);
    }
    Writer f;
    // h must be complete here, since palette and masks move the pixel offset. At 24 bits it is 14
    // + 40 = 54.
    f.u8('B').u8('M').u32(14 + h.size() + bits.size()).u32(0).u32(14 + h.size());
    return f.d + h.d + bits;
}

QByteArray pcx(const QImage& img, int bpp, int planes, int colours, bool rle)
{
    const QList<QRgb> pal = palette(colours);
    int bpl = (img.width() * bpp + 7) / 8;
    bpl += bpl % 2;
    Writer h;
    h.u8(0x0A).u8(5).u8(rle ? 1 : 0).u8(bpp).u16(0).u16(0).u16(img.width() - 1).u16(img.height() - 1).u16(96).u16(96);
    for (int i = 0; i < 16; ++i) {
        // The header has room for 16 entries. With more colours they stay black; an 8-bit file of
        // one plane carries its palette at the end instead.
        const QRgb c = (i < pal.size() && colours <= 16) ? pal[i] : 0;
        h.u8(qRed(c)).u8(qGreen(c)).u8(qBlue(c));
    }
    h.u8(0).u8(planes).u16(bpl).u16(1).u16(0).u16(0).zeros(54);
    Writer body;
    for (int y = 0; y < img.height(); ++y) {
        QByteArray line(bpl * planes, '\0');
        for (int x = 0; x < img.width(); ++x) {
            const int i = patternIndex(x, y, colours);
            const QRgb c = img.pixel(x, y);
            if (bpp == 8 && planes == 3) {
                line[x] = char(qRed(c)); line[bpl + x] = char(qGreen(c)); line[2 * bpl + x] = char(qBlue(c));
            } else if (planes > 1) {
                for (int p = 0; p < planes; ++p)
                    if ((i >> p) & 1)
                        line[p * bpl + x / 8] = char(line[p * bpl + x / 8] | (0x80 >> (x % 8)));
            } else if (bpp == 1) {
                line[x / 8] = char(line[x / 8] | (i << (7 - x % 8)));
            } else if (bpp == 2) {
                line[x / 4] = char(line[x / 4] | (i << (6 - 2 * (x % 4))));
            } else if (bpp == 4) {
                line[x / 2] = char(line[x / 2] | (x % 2 ? i : i << 4));
            } else {
                line[x] = char(i);
            }
        }
        if (!rle) {
            body.bytes(line);
            continue;
        }
        for (int k = 0; k < line.size();) {
            int n = 1;
            while (k + n < line.size() && n < 63 && line[k + n] == line[k])
                ++n;
            const uchar v = uchar(line[k]);
            // A byte from 0xC0 up would be read as a count, so it needs one even when it stands
            // alone: 0xC5 is written as 0xC1, 0xC5.
            if (n > 1 || v >= 0xC0)
                body.u8(0xC0 | n);
            body.u8(v);
            k += n;
        }
    }
    QByteArray out = h.d + body.d;
    if (bpp == 8 && planes == 1) {
        out.append(char(0x0C));
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < pal.size() ? pal[i] : 0;
            out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        }
    }
    return out;
}

QByteArray tga(const QImage& img, int colours, const TgaOptions& o)
{
    const QList<QRgb> pal = palette(colours);
    // The low three bits name the pixel kind (1 mapped, 2 true colour, 3 grey) and adding 8 means
    // runs, so type 10 is run-length true colour.
    const int kind = o.type & 7;
    Writer h;
    h.u8(3).u8(kind == 1 ? 1 : 0).u8(o.type).u16(0).u16(kind == 1 ? pal.size() : 0).u8(kind == 1 ? 24 : 0)
        .u16(0).u16(0).u16(img.width()).u16(img.height()).u8(o.depth)
        .u8(o.alphaBits | (o.topDown ? 0x20 : 0) | (o.rightToLeft ? 0x10 : 0));
    h.bytes("abc");
    if (kind == 1)
        for (QRgb c : pal)
            h.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c));
    QList<QByteArray> pixels;
    for (int r = 0; r < img.height(); ++r) {
        const int y = o.topDown ? r : img.height() - 1 - r;
        for (int c = 0; c < img.width(); ++c) {
            const int x = o.rightToLeft ? img.width() - 1 - c : c;
            const QRgb p = img.pixel(x, y);
            Writer px;
            if (kind == 1)
                px.u8(patternIndex(x, y, colours));
            else if (kind == 3)
                px.u8(qGray(p));
            else if (o.depth == 16)
                px.u16(((qAlpha(p) > 127) << 15) | ((qRed(p) >> 3) << 10) | ((qGreen(p) >> 3) << 5) | (qBlue(p) >> 3));
            else if (o.depth == 24)
                px.u8(qBlue(p)).u8(qGreen(p)).u8(qRed(p));
            else
                px.u8(qBlue(p)).u8(qGreen(p)).u8(qRed(p)).u8(qAlpha(p));
            pixels << px.d;
        }
    }
    Writer body;
    if (o.type & 8) {
        for (qsizetype i = 0; i < pixels.size();) {
            qsizetype n = 1;
            while (i + n < pixels.size() && n < 128 && pixels[i + n] == pixels[i])
                ++n;
            if (n > 1) {
                // Five equal pixels become 0x84 and one pixel: the top bit marks a run, the rest
                // is the length less one.
                body.u8(0x80 | int(n - 1)).bytes(pixels[i]);
            } else {
                // Literals go on while each pixel differs from the one before. For A B B the
                // packet takes A and B, and the second B starts the next packet.
                while (i + n < pixels.size() && n < 128 && pixels[i + n] != pixels[i + n - 1])
                    ++n;
                body.u8(int(n - 1));
                for (qsizetype k = 0; k < n; ++k)
                    body.bytes(pixels[i + k]);
            }
            i += n;
        }
    } else {
        for (const QByteArray& p : pixels)
            body.bytes(p);
    }
    QByteArray out = h.d + body.d;
    if (o.footer) {
        qint64 ext = 0;
        if (o.attributes >= 0) {
            ext = out.size();
            Writer e;
            e.u16(495).zeros(492).u8(o.attributes);
            out += e.d;
        }
        Writer f;
        f.u32(ext).u32(0).bytes(QByteArray("TRUEVISION-XFILE.", 17)).u8(0);
        out += f.d;
    }
    return out;
}

void Wmf::rec(int fn, const QList<int>& words)
{
    Writer p;
    for (int w : words)
        p.i16(w);
    recBytes(fn, p.d);
}

void Wmf::recBytes(int fn, const QByteArray& params)
{
    QByteArray p = params;
    if (p.size() % 2)
        p.append('\0');
    // Record sizes are counted in 16-bit words and include three for the size and function fields:
    // 5 bytes are padded to 6 and give 6 words.
    const int words = 3 + int(p.size() / 2);
    body.u32(words).u16(fn).bytes(p);
    maxWords = std::max(maxWords, words);
    ++records;
}

QByteArray Wmf::file(bool placeable, int left, int top, int right, int bottom, int inch)
{
    Writer out;
    if (placeable) {
        Writer ph;
        ph.u32(0x9AC6CDD7u).u16(0).i16(left).i16(top).i16(right).i16(bottom).u16(inch).u32(0);
        int sum = 0;
        // The checksum is the XOR of the ten 16-bit words before it, so those must be in place
        // first.
        for (int i = 0; i < 10; ++i)
            sum ^= quint8(ph.d[2 * i]) | (quint8(ph.d[2 * i + 1]) << 8);
        ph.u16(sum);
        out.bytes(ph.d);
    }
    const int totalWords = 9 + int(body.d.size() / 2) + 3;
    out.u16(1).u16(9).u16(0x300).u32(totalWords).u16(32).u32(maxWords).u16(0);
    out.bytes(body.d);
    out.u32(3).u16(0);
    return out.d;
}

void Emf::rec(int type, const QByteArray& params)
{
    QByteArray p = params;
    while (p.size() % 4)
        p.append('\0');
    body.u32(type).u32(8 + p.size()).bytes(p);
    ++records;
}

QByteArray Emf::file(int w, int h, int devW, int devH, int mmW, int mmH)
{
    // The frame is in hundredths of a millimetre at 96 dots per inch.
    const qint64 fw = qRound64(w * 2540.0 / 96), fh = qRound64(h * 2540.0 / 96);
    Writer head;
    head.u32(1).u32(88).i32(0).i32(0).i32(w - 1).i32(h - 1).i32(0).i32(0).i32(fw).i32(fh)
        .u32(0x464D4520u).u32(0x10000).u32(0).u32(records + 2).u16(64).u16(0).u32(0).u32(0).u32(0)
        .i32(devW).i32(devH).i32(mmW).i32(mmH);
    Writer eof;
    eof.u32(14).u32(20).u32(0).u32(16).u32(20);
    QByteArray out = head.d + body.d + eof.d;
    Writer fix;
    fix.d = out;
    // The total length lies at offset 48 and is known once all parts are joined, so the 0 written
    // there is replaced.
    fix.put32(48, out.size());
    return fix.d;
}

QByteArray ints(const QList<qint64>& v)
{
    Writer w;
    for (qint64 x : v)
        w.i32(x);
    return w.d;
}

// The 14-byte file header of bmp() is left out, so the info header comes first. 0 colours is
// enough, as 24-bit rows are packed from the image itself.
QByteArray packedDib24(const QImage& img)
{
    Writer h;
    QByteArray bits;
    for (int y = img.height() - 1; y >= 0; --y)
        bits += rowBits(img, y, 24, 0);
    h.u32(40).i32(img.width()).i32(img.height()).u16(1).u16(24).u32(0).u32(bits.size()).u32(0).u32(0).u32(0).u32(0);
    return h.d + bits;
}

QByteArray jpeg(const QImage& img, int components, bool progressive, int quality)
{
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    // This error manager prints a message and exits the process when the encoder fails, so the
    // calls below need no result checks.
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(img.width());
    c.image_height = JDIMENSION(img.height());
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // Defaults depend on the input colour space set above and would overwrite quality and
    // progression, so they sit between the two.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(img.width() * components));
    while (c.next_scanline < c.image_height) {
        const int y = int(c.next_scanline);
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            unsigned char* o = &row[size_t(x * components)];
            if (components == 1) {
                o[0] = uchar(qGray(p));
            } else if (components == 3) {
                o[0] = uchar(qRed(p)); o[1] = uchar(qGreen(p)); o[2] = uchar(qBlue(p));
            } else { // inverted CMYK as Adobe writes it, no black
                o[0] = uchar(qRed(p)); o[1] = uchar(qGreen(p)); o[2] = uchar(qBlue(p)); o[3] = 255;
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray out(reinterpret_cast<const char*>(mem), qsizetype(size));
    free(mem);
    return out;
}

QByteArray gifAnimation(int w, int h, const QList<QRgb>& frames, int delay, int loops)
{
    Writer g;
    g.bytes("GIF89a").u16(w).u16(h).u8(0x80 | 0x10 | 1).u8(0).u8(0);
    // Frame f is filled with entry f, so four frames are the most that fit; code 4 is already the
    // clear code.
    for (int i = 0; i < 4; ++i) {
        const QRgb c = i < frames.size() ? frames[i] : 0;
        g.u8(qRed(c)).u8(qGreen(c)).u8(qBlue(c));
    }
    if (loops >= 0)
        g.u8(0x21).u8(0xFF).u8(11).bytes("NETSCAPE2.0").u8(3).u8(1).u16(loops).u8(0);
    for (int f = 0; f < frames.size(); ++f) {
        g.u8(0x21).u8(0xF9).u8(4).u8(0).u16(delay).u8(0).u8(0);
        g.u8(0x2C).u16(0).u16(0).u16(w).u16(h).u8(0);
        g.u8(2); // minimum code size
        // Codes of 3 bits: a clear code before every two pixels keeps the code size fixed.
        QList<int> codes;
        for (int i = 0; i < w * h; i += 2) {
            codes << 4 << f;
            if (i + 1 < w * h)
                codes << f;
        }
        codes << 5;
        QByteArray data;
        int acc = 0, bits = 0;
        for (int code : codes) {
            // Codes are packed from the low bit up: 4, 1, 1 give 4 + 8 + 64 = 0x4C in the first
            // byte, with one bit carried over.
            acc |= code << bits;
            bits += 3;
            while (bits >= 8) {
                data.append(char(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
        }
        if (bits)
            data.append(char(acc & 0xFF));
        for (qsizetype i = 0; i < data.size(); i += 255) {
            const QByteArray block = data.mid(i, 255);
            g.u8(int(block.size())).bytes(block);
        }
        g.u8(0);
    }
    g.u8(0x3B);
    return g.d;
}

// A 1-bit DIB (header, black and white colours, bits): set(x, y) gives the white pixels.
QByteArray monoDib(int w, int h, bool (*set)(int, int))
{
    Writer d;
    d.u32(40).i32(w).i32(h).u16(1).u16(1).u32(0).u32(0).u32(0).u32(0).u32(2).u32(0).u32(0).u32(0x00FFFFFF);
    const int stride = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < w; ++x)
            if (set(x, y))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        d.bytes(row);
    }
    return d.d;
}

// A 32-bit DIB with its fourth byte as given (premultiplied values for AlphaBlend).
QByteArray dib32(const QList<QList<QRgb>>& rows)
{
    // There must be at least one row, and each as long as the first, because the width comes from
    // it.
    const int w = int(rows[0].size()), h = int(rows.size());
    Writer d;
    d.u32(40).i32(w).i32(h).u16(1).u16(32).u32(0).u32(w * h * 4).u32(0).u32(0).u32(0).u32(0);
    for (int y = h - 1; y >= 0; --y)
        for (QRgb c : rows[y])
            d.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c)).u8(qAlpha(c));
    return d.d;
}

// The fields shared by StretchBlt-shaped records (ALPHABLEND, TRANSPARENTBLT, MASKBLT):
// bounds, destination, rop or blend, source origin, identity transform, background colour,
// usage, then the offsets of the bitmap at `offBmi` (header of 40 bytes).
Writer bltFields(QRect dst, quint32 rop, QPoint src, int offBmi, const QByteArray& dib)
{
    Writer w;
    // The last four fields place the 40-byte header at offBmi and the bits right after it, so dib
    // must have no colour table. The writer itself is returned, so a caller can append the fields
    // of a particular record.
    w.i32(0).i32(0).i32(95).i32(95).i32(dst.x()).i32(dst.y()).i32(dst.width()).i32(dst.height()).u32(rop)
        .i32(src.x()).i32(src.y()).f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(0).u32(0)
        .u32(offBmi).u32(40).u32(offBmi + 40).u32(dib.size() - 40);
    return w;
}

namespace {
quint32 crc32(const QByteArray& data)
{
    quint32 c = 0xFFFFFFFFu;
    for (char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

QByteArray be32(quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}
} // namespace

QByteArray pngWithChunk(const QImage& img, const char* type, const QByteArray& payload, qint64 declared)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    const QByteArray body = QByteArray(type) + payload;
    // A negative declared means the true length. The checksum covers type and payload but not the
    // length, so it stays right when the length lies.
    const QByteArray chunk = be32(quint32(declared < 0 ? payload.size() : declared)) + body + be32(crc32(body));
    return png.insert(8 + 8 + 13 + 4, chunk); // after the signature and IHDR
}

QByteArray lyingPng()
{
    // The payload has 208 bytes while the chunk claims over 1.5 billion, so a reader that believes
    // the length runs far past the end of the data.
    return pngWithChunk(pattern(4, 4, 4), "tEXt", QByteArray("Comment\0", 8) + QByteArray(200, 'x'), 1560281125);
}

QByteArray icoOfPng(const QByteArray& png, int side)
{
    Writer w;
    // A side of 256 is stored as 0, which the format reads as 256. 22 is the 6-byte header plus
    // one 16-byte entry, where the PNG starts.
    w.u16(0).u16(1).u16(1).u8(side & 0xFF).u8(side & 0xFF).u8(0).u8(0).u16(1).u16(32).u32(png.size()).u32(22).bytes(png);
    return w.d;
}

// The path is returned even when the file could not be opened. The file is closed as f goes out of
// scope, so the data is there for the caller.
QString writeTemp(const QString& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    return path;
}

} // namespace fixtures
