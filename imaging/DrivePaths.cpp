// The drive-path entry points: paths become host paths here, at the moment of the call.
#include "imaging/Gif89a.h"
#include "imaging/Kavrilib.h"
#include "imaging/Picture.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include <QFileInfo>

namespace imaging {
namespace {

// Turns a platform::Error into its number and a false result, leaving *out as it was. Other
// exception types pass through to the caller.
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

// Either pointer may be null. Number 0 is written too, with an empty text, so a caller's earlier
// error does not survive a successful call.
void report(int number, QString* errorText, int* errorNumber)
{
    if (errorNumber)
        *errorNumber = number;
    if (errorText)
        *errorText = number ? platform::errorText(number) : QString();
}

// A removable disk holds no more than its capacity: a picture that would pass it is refused
// as the disk would refuse it ("Disk full"), before anything is written. The file it replaces
// (not a link there) frees its own bytes.
RoomCheck roomOn(const QString& drivePath, const QString& hostPath)
{
    // Both paths are captured by value, so the check can run after roomOn has returned. It signals
    // refusal by throwing; a plain return lets the save go on.
    return [drivePath, hostPath](qint64 bytes) {
        const QString full = platform::fullPath(drivePath);
        const auto drive = full.size() >= 2 ? platform::Drives::find(full[0]) : std::nullopt;
        qint64 freeBytes = 0;
        // Without a known drive, a positive capacity or a free-space figure there is nothing to
        // compare with, so the picture is let through.
        if (!drive || drive->capacity <= 0 || !platform::diskSpace(full, &freeBytes, nullptr))
            return;
        const QFileInfo old(hostPath);
        // QFileInfo follows links, so a link would give its target's size. With 100 KB free, a 350
        // KB picture over a 300 KB file needs only 50 KB more and passes.
        const qint64 replaced = old.isFile() && !old.isSymLink() ? old.size() : 0;
        if (bytes - replaced > freeBytes)
            throw platform::Error(platform::err::DiskFull, drivePath);
    };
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

// A null image always becomes an exception, with InvalidPicture standing in when no error number
// was set.
QImage loadPictureOrThrow(const QString& drivePath)
{
    int error = 0;
    QImage img = loadPicture(drivePath, nullptr, &error);
    if (img.isNull())
        throw platform::Error(error ? error : platform::err::InvalidPicture, drivePath);
    return img;
}

// Failures reach the caller only as a null image and errorText. *fullSize is not written when the
// path cannot be converted.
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
    // The order matters: && runs host first, so h is filled before roomOn copies it.
    const bool ok = host(drivePath, &h, &error) && saveBmpFile(h, image, &error, roomOn(drivePath, h));
    report(ok ? 0 : error, errorText, errorNumber);
    return ok;
}

bool saveTemporaryBmp(const QString& drivePath, const QImage& image, QString* errorText, int* errorNumber)
{
    QString h;
    int error = 0;
    // Unlike saveBmp, this passes no roomOn check.
    const bool ok = host(drivePath, &h, &error) && saveTemporaryBmpFile(h, image, &error);
    report(ok ? 0 : error, errorText, errorNumber);
    return ok;
}

bool saveJpeg(const QString& drivePath, const QImage& image, int quality, QString* errorText, int* errorNumber)
{
    QString h;
    int error = 0;
    const bool ok = host(drivePath, &h, &error) && saveJpegFile(h, image, quality, &error, roomOn(drivePath, h));
    report(ok ? 0 : error, errorText, errorNumber);
    return ok;
}

// Returns 0 on failure. A path that cannot be converted never reaches kavrilibLoadFile, so
// kavrilibReset is called in its place.
qint32 KavrilibLoad(const QString& path, qint16 flag, int* errorNumber)
{
    QString h;
    int error = 0;
    qint32 handle = 0;
    if (host(path, &h, &error))
        handle = kavrilibLoadFile(h, flag, &error);
    else
        kavrilibReset();
    report(handle ? 0 : error, nullptr, errorNumber);
    return handle;
}

qint16 KavrilibSaveAsJPG(int quality, const QString& path, int* errorNumber)
{
    QString h;
    int error = 0;
    // A result of 0 counts as failure, and only then is the error number passed on.
    const qint16 written = host(path, &h, &error) ? kavrilibSaveAsJpgFile(quality, h, &error, roomOn(path, h)) : 0;
    report(written ? 0 : error, nullptr, errorNumber);
    return written;
}

void Gif89a::setFileName(const QString& drivePath)
{
    // Stored before conversion, so fileName() returns the given path even if it proves unusable.
    fileName_ = drivePath;
    QString h;
    int error = 0;
    if (drivePath.isEmpty() || !host(drivePath, &h, &error))
        h.clear();
    // An empty h still has to reach play, which stops and clears the previous movie before it
    // returns. The conversion error itself is dropped.
    play(h);
}

} // namespace imaging
