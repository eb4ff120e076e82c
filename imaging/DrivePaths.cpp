// The drive-path entry points: paths become host paths here, at the moment of the call.
#include "imaging/Gif89a.h"
#include "imaging/Kavrilib.h"
#include "imaging/Picture.h"
#include "platform/Error.h"
#include "platform/Paths.h"

namespace imaging {
namespace {

bool host(const QString& drivePath, QString* out, int* error)
{
    try {
        *out = platform::toHost(drivePath);
        return true;
    } catch (const platform::Error& e) {
        *error = e.number();
        return false;
    }
}

void report(int number, QString* errorText, int* errorNumber)
{
    if (errorNumber)
        *errorNumber = number;
    if (errorText)
        *errorText = number ? platform::errorText(number) : QString();
}

} // namespace

QImage loadPicture(const QString& drivePath, QString* errorText, int* errorNumber)
{
    QString h;
    int error = 0;
    QImage img;
    if (host(drivePath, &h, &error))
        img = loadPictureFile(h, &error);
    report(error, errorText, errorNumber);
    return img;
}

QImage loadPictureOrThrow(const QString& drivePath)
{
    int error = 0;
    QImage img = loadPicture(drivePath, nullptr, &error);
    if (img.isNull())
        throw platform::Error(error ? error : platform::err::InvalidPicture, drivePath);
    return img;
}

QImage loadThumbnail(const QString& drivePath, const QSize& box, QString* errorText, QSize* fullSize)
{
    QString h;
    int error = 0;
    QImage img;
    if (host(drivePath, &h, &error))
        img = loadThumbnailFile(h, box, &error, fullSize);
    report(error, errorText, nullptr);
    return img;
}

bool saveBmp(const QString& drivePath, const QImage& image, QString* errorText, int* errorNumber)
{
    QString h;
    int error = 0;
    const bool ok = host(drivePath, &h, &error) && saveBmpFile(h, image, &error);
    report(ok ? 0 : error, errorText, errorNumber);
    return ok;
}

bool saveTemporaryBmp(const QString& drivePath, const QImage& image, QString* errorText, int* errorNumber)
{
    QString h;
    int error = 0;
    const bool ok = host(drivePath, &h, &error) && saveTemporaryBmpFile(h, image, &error);
    report(ok ? 0 : error, errorText, errorNumber);
    return ok;
}

bool saveJpeg(const QString& drivePath, const QImage& image, int quality, QString* errorText, int* errorNumber)
{
    QString h;
    int error = 0;
    const bool ok = host(drivePath, &h, &error) && saveJpegFile(h, image, quality, &error);
    report(ok ? 0 : error, errorText, errorNumber);
    return ok;
}

qint32 KavrilibLoad(const QString& path, qint16 flag)
{
    QString h;
    int error = 0;
    if (!host(path, &h, &error)) {
        kavrilibReset();
        return 0;
    }
    return kavrilibLoadFile(h, flag);
}

qint16 KavrilibSaveAsJPG(int quality, const QString& path, int* errorNumber)
{
    QString h;
    int error = 0;
    const qint16 written = host(path, &h, &error) ? kavrilibSaveAsJpgFile(quality, h, &error) : 0;
    report(written ? 0 : error, nullptr, errorNumber);
    return written;
}

void Gif89a::setFileName(const QString& drivePath)
{
    fileName_ = drivePath;
    QString h;
    int error = 0;
    if (drivePath.isEmpty() || !host(drivePath, &h, &error))
        h.clear();
    play(h);
}

} // namespace imaging
