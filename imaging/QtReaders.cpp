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

QSize gifScreen(Bytes d) { return QSize(d.u16(6), d.u16(8)); }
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
};
const QtFormat kQtFormats[] = {
    {"gif", 2731, gifScreen},
    {"png", 8256, pngHeader},
    {"jpeg", 1024, nullptr},
};

} // namespace

QImage readWithQt(Bytes data, const char* format)
{
    const QtFormat* f = nullptr;
    for (const QtFormat& row : kQtFormats)
        if (std::strcmp(row.name, format) == 0)
            f = &row;
    QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(data.p), qsizetype(data.n));
    QBuffer buf(&raw);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf, format);
    r.setAutoTransform(false);
    r.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)));
    if (f) {
        const QSize size = f->declared ? f->declared(data) : r.size();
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
