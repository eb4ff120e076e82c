// Pictures read by Qt's own readers (GIF, PNG, and the JPEG kinds our decoder leaves), and the
// allocation every decoder makes its picture with.
#include "imaging/Decoders.h"
#include "imaging/Picture.h"
#include "platform/Error.h"
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace imaging::detail {

constexpr size_t kHugePage = size_t(2) << 20;

void adviseLargePages(void* data, size_t bytes)
{
    // A large picture is written once from start to end; in 2 MB pages that is a few hundred
    // page faults instead of tens of thousands.
    if (bytes < 2 * kHugePage)
        return;
    const auto begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    const auto end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~uintptr_t(kHugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

QImage largeImage(int width, int height, QImage::Format format)
{
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(height);
    if (QImage::toPixelFormat(format).bitsPerPixel() != 32 || bytes < 2 * kHugePage)
        return QImage(width, height, format);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory)
        return {};
    adviseLargePages(memory, rounded);
    return QImage(static_cast<uchar*>(memory), width, height, bytesPerLine, format, [](void* m) { std::free(m); }, memory);
}

QImage newImage(qint64 width, qint64 height, QImage::Format format)
{
    // Sides are checked before this; a null picture now means the memory ran out.
    QImage img = largeImage(int(width), int(height), format);
    if (img.isNull())
        throw std::bad_alloc();
    return img;
}

bool plausibleSize(qint64 width, qint64 height, size_t dataBytes, qint64 pixelsPerByte)
{
    if (!sizeAllowed(width, height))
        return false;
    const qint64 pixels = width * height;
    return pixels <= kPlausibleFloor || pixels / pixelsPerByte <= qint64(dataBytes);
}

namespace {

// A GIF's extent: its logical screen, widened by every frame that reaches beyond it (a reader
// sizes its canvas by both). Null when the blocks cannot be followed to a frame.
QSize gifExtent(Bytes d)
{
    qint64 w = d.u16(6), h = d.u16(8);
    const int flags = d.u8(10);
    size_t pos = 13 + ((flags & 0x80) ? size_t(3) << ((flags & 7) + 1) : 0);
    // Sub-blocks: a length byte, then that many bytes, up to a zero length.
    auto skipBlocks = [&] {
        while (pos < d.n && d.u8(pos) != 0)
            pos += size_t(d.u8(pos)) + 1;
        ++pos;
    };
    while (pos < d.n) {
        const int kind = d.u8(pos);
        if (kind == 0x21) { // extension: label, then sub-blocks
            pos += 2;
            skipBlocks();
        } else if (kind == 0x2C) { // image descriptor
            if (!d.has(pos, 10))
                break;
            w = std::max<qint64>(w, qint64(d.u16(pos + 1)) + d.u16(pos + 5));
            h = std::max<qint64>(h, qint64(d.u16(pos + 3)) + d.u16(pos + 7));
            const int local = d.u8(pos + 9);
            pos += 10 + ((local & 0x80) ? size_t(3) << ((local & 7) + 1) : 0) + 1; // table, LZW code size
            skipBlocks();
        } else {
            break; // the trailer, or damage: what follows is never read
        }
    }
    return QSize(int(std::min<qint64>(w, kMaxSide + 1)), int(std::min<qint64>(h, kMaxSide + 1)));
}

QSize pngHeader(Bytes d)
{
    auto side = [&](size_t at) { return int(std::min<quint32>(d.be32(at), quint32(kMaxSide) + 1)); };
    return QSize(side(16), side(20));
}

// The most pixels one byte of each format's data can describe, and the size its header
// declares (null: ask the reader). An LZW code of up to 12 bits gives at most 4096 pixels;
// deflate packs at most 1032 bytes into one, each holding 8 one-bit pixels; JPEG is
// bounded generously, for arithmetic coding.
struct QtFormat {
    const char* name;
    qint64 pixelsPerByte;
    QSize (*declared)(Bytes);
    bool (*lengthsFit)(Bytes);
};
const QtFormat kQtFormats[] = {
    {"gif", 2731, gifExtent, nullptr},
    {"png", 8256, pngHeader, pngChunksFit},
    {"jpeg", 1024, nullptr, nullptr},
};

const QtFormat* qtFormat(const char* name)
{
    for (const QtFormat& row : kQtFormats)
        if (std::strcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

} // namespace

void limitQtReader(QImageReader& r)
{
    r.setAutoTransform(false);
    r.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)));
}

bool pngChunksFit(Bytes d)
{
    if (d.be32(0) != 0x89504E47u || d.be32(4) != 0x0D0A1A0Au)
        return false;
    // Each chunk: length, type, that many bytes, CRC. libpng takes the length on trust and
    // allocates (and clears) that much before it reads a byte, so a chunk must fit in the data.
    for (size_t pos = 8; d.has(pos, 8);) {
        const quint32 length = d.be32(pos);
        if (length > 0x7FFFFFFFu || !d.has(pos + 8, size_t(length) + 4))
            return false;
        if (d.be32(pos + 4) == 0x49454E44u) // IEND: nothing after it is read
            break;
        pos += 12 + size_t(length);
    }
    return true;
}

bool qtMayRead(Bytes data, const char* format)
{
    const QtFormat* f = qtFormat(format);
    if (!f)
        return true;
    if (f->lengthsFit && !f->lengthsFit(data))
        return false;
    if (f->declared) {
        const QSize size = f->declared(data);
        if (size.isValid() && !plausibleSize(size.width(), size.height(), data.n, f->pixelsPerByte))
            return false;
    }
    return true;
}

QImage readWithQt(Bytes data, const char* format)
{
    if (!qtMayRead(data, format))
        return {};
    QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(data.p), qsizetype(data.n));
    QBuffer buf(&raw);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf, format);
    limitQtReader(r);
    const QtFormat* f = qtFormat(format);
    if (f && !f->declared) {
        const QSize size = r.size();
        if (size.isValid() && !plausibleSize(size.width(), size.height(), data.n, f->pixelsPerByte))
            return {};
    }
    return r.read();
}

} // namespace imaging::detail

namespace imaging {

QImage decodeForeignPicture(const QByteArray& bytes, int* errorNumber)
{
    int error = 0;
    QImage img = decodePicture(bytes, &error);
    // PNG, the clipboard's usual form, which no picture file of ours is; read under the same
    // limits as every decoder, not Qt's smaller default.
    if (img.isNull() && bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"))) {
        try {
            img = detail::readWithQt(Bytes(bytes), "png");
            error = img.isNull() ? platform::err::InvalidPicture : platform::err::None;
        } catch (const std::bad_alloc&) {
            error = platform::err::OutOfMemory;
        }
    }
    if (errorNumber)
        *errorNumber = error;
    return img;
}

} // namespace imaging
