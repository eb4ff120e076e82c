// Pictures read by Qt's own readers (GIF, PNG, and the JPEG kinds our decoder leaves), and the
// allocation every decoder makes its picture with.
#include "imaging/Decoders.h"
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <new>

namespace imaging::detail {

QImage newImage(qint64 width, qint64 height, QImage::Format format)
{
    // Sides are checked before this; a null picture now means the memory ran out.
    QImage img(int(width), int(height), format);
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
