#include "imaging/Picture.h"
#include "imaging/Decoders.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace imaging {
namespace {

using namespace detail;
namespace err = platform::err;

constexpr qint64 kMaxFileBytes = qint64(1) << 30;

QString& lastReason()
{
    thread_local QString reason;
    return reason;
}

void setError(int* out, int number)
{
    if (out)
        *out = number;
}

// The image as 24-bit rows in BMP order, with transparent parts over white.
QImage opaqueRgb32(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(s[x]);
            o[x] = qRgb(qRed(s[x]) + 255 - a, qGreen(s[x]) + 255 - a, qBlue(s[x]) + 255 - a);
        }
    }
    return out;
}

// Writes a picture file of `bytes` bytes whole through the platform's whole-file write: a
// temporary file renamed onto the target (a link there stays, and the file it names is
// written). room, when given, may refuse that many bytes first (a full disk). `write` fills the
// file; a failed write of the device shows at the commit with the system's reason.
// Not durable: renamed into place without waiting for the disk (the program's own temporary
// picture, which a crash may lose but never half-write).
template <class Write>
bool saveWhole(const QString& hostPath, int* errorNumber, qint64 bytes, const RoomCheck& room, Write&& write,
               bool durable = true)
{
    lastReason().clear();
    try {
        if (room)
            room(bytes);
        platform::WholeFileWrite f(hostPath, hostPath);
        write(f.device());
        f.commit(durable);
    } catch (const platform::Error& e) {
        setError(errorNumber, e.number());
        if (e.description() != platform::errorText(e.number()))
            lastReason() = e.description();
        return false;
    }
    setError(errorNumber, err::None);
    return true;
}

} // namespace

// Reads a whole file, refusing what no picture could need.
bool detail::readPictureFile(const QString& hostPath, QByteArray* out, int* error)
{
    QFileInfo info(hostPath);
    if (!info.exists()) {
        setError(error, QFileInfo(info.absolutePath()).isDir() ? err::FileNotFound : err::PathNotFound);
        return false;
    }
    // Only a regular file is a picture: a folder, a device, a pipe or a socket is refused
    // before it is opened (opening a pipe waits for a writer; a device never ends).
    if (info.isDir()) {
        setError(error, err::PathFileAccess);
        return false;
    }
    if (!info.isFile()) {
        setError(error, err::NotAFile);
        return false;
    }
    const qint64 size = info.size();
    if (size > kMaxFileBytes) {
        setError(error, err::OutOfMemory);
        return false;
    }
    QFile f(hostPath);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, err::PermissionDenied);
        return false;
    }
    try {
        // Never more than the file held when it was looked at.
        out->resize(size);
        adviseLargePages(out->data(), size_t(size));
        const qint64 got = f.read(out->data(), size);
        out->resize(std::max<qint64>(got, 0));
    } catch (const std::bad_alloc&) {
        setError(error, err::OutOfMemory);
        return false;
    }
    if (f.error() != QFileDevice::NoError) {
        setError(error, err::DeviceIO);
        return false;
    }
    return true;
}

namespace {

QImage decodeGif(Bytes b) { return readWithQt(b, "gif"); }

QImage decodeJpegFile(Bytes b)
{
    bool unsupported = false;
    QImage img = decodeJpeg(b, &unsupported);
    return unsupported ? readWithQt(b, "jpeg") : img;
}

bool looksLikeBmp(Bytes b) { return b.u8(0) == 'B' && b.u8(1) == 'M'; }
bool looksLikeGif(Bytes b) { return b.has(0, 6) && (std::memcmp(b.p, "GIF87a", 6) == 0 || std::memcmp(b.p, "GIF89a", 6) == 0); }
bool looksLikeJpeg(Bytes b) { return b.u8(0) == 0xFF && b.u8(1) == 0xD8 && b.u8(2) == 0xFF; }
bool looksLikeIcon(Bytes b) { return b.u16(2) == 1 && looksLikeIconFile(b); }
bool looksLikeCursor(Bytes b) { return b.u16(2) == 2 && looksLikeIconFile(b); }

struct FormatRow {
    Format format;
    const char* name;
    bool (*looksLike)(Bytes);
    QImage (*decode)(Bytes);
};

// Tried in this order; the first whose header fits decodes the file. Formats with a
// signature come first; PCX and TGA have no real signature (any file may pass their
// header checks), so they come last.
const FormatRow kFormats[] = {
    {Format::Bmp, "BMP", looksLikeBmp, decodeBmpFile},
    {Format::Gif, "GIF", looksLikeGif, decodeGif},
    {Format::Jpeg, "JPEG", looksLikeJpeg, decodeJpegFile},
    {Format::Emf, "EMF", looksLikeEmf, renderEmf},
    {Format::Wmf, "WMF", looksLikeWmf, renderWmf},
    {Format::Ico, "ICO", looksLikeIcon, decodeIconFile},
    {Format::Cur, "CUR", looksLikeCursor, decodeIconFile},
    {Format::Dib, "DIB", looksLikePackedDib, [](Bytes b) { return decodePackedDib(b); }},
    {Format::Pcx, "PCX", looksLikePcx, decodePcx},
    {Format::Tga, "TGA", looksLikeTga, decodeTga},
};

const FormatRow* rowOf(const QByteArray& bytes)
{
    const Bytes b(bytes);
    for (const FormatRow& row : kFormats)
        if (row.looksLike(b))
            return &row;
    return nullptr;
}

} // namespace

Format detectFormat(const QByteArray& bytes)
{
    const FormatRow* row = rowOf(bytes);
    return row ? row->format : Format::Unknown;
}

const char* formatName(Format format)
{
    for (const FormatRow& row : kFormats)
        if (row.format == format)
            return row.name;
    return "";
}

QImage decodePicture(const QByteArray& bytes, int* errorNumber)
{
    const FormatRow* row = rowOf(bytes);
    QImage img;
    try {
        if (row)
            img = row->decode(Bytes(bytes));
    } catch (const std::bad_alloc&) {
        setError(errorNumber, err::OutOfMemory);
        return {};
    }
    setError(errorNumber, img.isNull() ? err::InvalidPicture : err::None);
    return img;
}

QImage loadPictureFile(const QString& hostPath, int* errorNumber)
{
    QByteArray bytes;
    if (!readPictureFile(hostPath, &bytes, errorNumber))
        return {};
    return decodePicture(bytes, errorNumber);
}

QImage loadThumbnailFile(const QString& hostPath, const QSize& box, int* errorNumber, QSize* fullSize)
{
    QByteArray bytes;
    if (!readPictureFile(hostPath, &bytes, errorNumber))
        return {};
    if (detectFormat(bytes) == Format::Jpeg) {
        bool unsupported = false;
        QSize own;
        QImage reduced = detail::decodeJpegReduced(Bytes(bytes), box, &own, &unsupported);
        if (!unsupported) {
            if (reduced.isNull()) {
                setError(errorNumber, err::InvalidPicture);
                return reduced;
            }
            if (fullSize)
                *fullSize = own;
            setError(errorNumber, err::None);
            if (box.isValid() && (own.width() > box.width() || own.height() > box.height()))
                reduced = reduced.scaled(own.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
            return reduced;
        }
        // Grey and CMYK files: the general reader, which also scales while it decodes.
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        QImageReader r(&buf, "jpeg");
        limitQtReader(r);
        const QSize size = r.size();
        if (size.isValid() && !plausibleSize(size.width(), size.height(), size_t(bytes.size()), 1024)) {
            setError(errorNumber, err::InvalidPicture);
            return {};
        }
        if (fullSize)
            *fullSize = size;
        if (size.isValid() && box.isValid() && (size.width() > box.width() || size.height() > box.height()))
            r.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        QImage img = r.read();
        setError(errorNumber, img.isNull() ? err::InvalidPicture : err::None);
        return img;
    }
    QImage img = decodePicture(bytes, errorNumber);
    if (img.isNull())
        return img;
    if (fullSize)
        *fullSize = img.size();
    if (box.isValid() && (img.width() > box.width() || img.height() > box.height()))
        img = img.scaled(img.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
    if (img.isNull())
        setError(errorNumber, err::OutOfMemory); // the scaled copy could not be made
    return img;
}

QImage newPicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    return detail::largeImage(width, height, QImage::Format_RGB32);
}

namespace {

// A 24-bit BMP, written whole (durable or not).
bool writeBmp(const QString& hostPath, const QImage& image, int* errorNumber, const RoomCheck& room, bool durable)
{
    if (image.isNull()) {
        setError(errorNumber, err::InvalidPicture);
        return false;
    }
    const QImage src = opaqueRgb32(image);
    const qint64 w = src.width(), h = src.height();
    const qint64 stride = (w * 3 + 3) & ~qint64(3);
    const qint64 fileSize = 54 + stride * h;
    if (fileSize > 0xFFFFFFFFll) {
        setError(errorNumber, err::InvalidPicture);
        return false;
    }
    return saveWhole(hostPath, errorNumber, fileSize, room, [&](QIODevice& f) {
        uchar head[54] = {};
        auto put16 = [&](int at, quint32 v) { head[at] = uchar(v); head[at + 1] = uchar(v >> 8); };
        auto put32 = [&](int at, quint32 v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
        head[0] = 'B';
        head[1] = 'M';
        put32(2, quint32(fileSize));
        put32(10, 54);
        put32(14, 40);
        put32(18, quint32(w));
        put32(22, quint32(h));
        put16(26, 1);
        put16(28, 24);
        put32(34, quint32(stride * h));
        put32(38, 3780); // 96 dots per inch
        put32(42, 3780);
        f.write(reinterpret_cast<const char*>(head), 54);
        // Rows bottom up, gathered into blocks of about a megabyte: a large picture is a few
        // dozen writes, not one per row.
        const qint64 rowsPerBlock = std::max<qint64>(1, (qint64(1) << 20) / stride);
        std::vector<uchar> block(size_t(stride * std::min(rowsPerBlock, h)), 0);
        for (qint64 y = h - 1; y >= 0;) {
            uchar* row = block.data();
            qint64 rows = 0;
            for (; rows < rowsPerBlock && y >= 0; ++rows, --y, row += stride) {
                const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(int(y)));
                uchar* o = row;
                for (qint64 x = 0; x < w; ++x, o += 3) {
                    o[0] = uchar(qBlue(s[x]));
                    o[1] = uchar(qGreen(s[x]));
                    o[2] = uchar(qRed(s[x]));
                }
            }
            if (f.write(reinterpret_cast<const char*>(block.data()), rows * stride) != rows * stride)
                break; // the commit reports the failed write
        }
    }, durable);
}

} // namespace

QString lastWriteReason() { return lastReason(); }

bool saveBmpFile(const QString& hostPath, const QImage& image, int* errorNumber, const RoomCheck& room)
{
    return writeBmp(hostPath, image, errorNumber, room, true);
}

bool saveTemporaryBmpFile(const QString& hostPath, const QImage& image, int* errorNumber)
{
    return writeBmp(hostPath, image, errorNumber, {}, false);
}

bool saveJpegFile(const QString& hostPath, const QImage& image, int quality, int* errorNumber, const RoomCheck& room)
{
    // Encoded in memory first: the encoder's own failure is a picture it cannot write, and a
    // failed write of the file (a full disk) keeps the system's reason, read at the commit.
    QByteArray encoded;
    if (!image.isNull()) {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter w(&buffer, "jpeg");
        w.setQuality(std::clamp(quality, 0, 100));
        if (!(image.hasAlphaChannel() ? w.write(opaqueRgb32(image)) : w.write(image)))
            encoded.clear();
    }
    if (encoded.isEmpty()) {
        lastReason().clear();
        setError(errorNumber, err::InvalidPicture);
        return false;
    }
    return saveWhole(hostPath, errorNumber, encoded.size(), room, [&](QIODevice& f) { f.write(encoded); });
}

} // namespace imaging
