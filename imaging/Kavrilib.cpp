/*
 * Holds one decoded picture in a function-local static, which the size, save and bitmap calls read
 * and a load replaces. A failed load clears it too, so the handle given out before stops matching.
 * Saving without a picture reports an error and returns 0.
 */
#include "imaging/Kavrilib.h"
#include "imaging/Picture.h"
#include "platform/Error.h"
#include <algorithm>

namespace imaging {
namespace {

struct Library {
    QImage current;
    qint32 handle = 0;   // handle of the current picture, 0 when none
    qint32 lastIssued = 0;
};

Library& lib()
{
    static Library l;
    return l;
}

} // namespace

qint32 kavrilibLoadFile(const QString& hostPath, qint16 /*flag*/, int* errorNumber)
{
    Library& l = lib();
    l.current = loadPictureFile(hostPath, errorNumber);
    if (l.current.isNull()) {
        l.handle = 0;
        return 0;
    }
    // Handles count up from 1 and go from 0x7FFFFFFF back to 1, so 0 stays free to mean no picture
    // and two loads in a row get different numbers.
    l.lastIssued = l.lastIssued == 0x7FFFFFFF ? 1 : l.lastIssued + 1;
    l.handle = l.lastIssued;
    return l.handle;
}

qint16 GetWidth() { return qint16(std::min(lib().current.width(), 32767)); }
qint16 GetHeight() { return qint16(std::min(lib().current.height(), 32767)); }

qint16 kavrilibSaveAsJpgFile(int quality, const QString& hostPath, int* errorNumber, const RoomCheck& room)
{
    const Library& l = lib();
    if (l.current.isNull()) {
        if (errorNumber)
            *errorNumber = platform::err::InvalidPicture;
        return 0;
    }
    return saveJpegFile(hostPath, l.current, std::clamp(quality, 0, 100), errorNumber, room) ? 1 : 0;
}

QImage KavrilibBitmap(qint32 handle)
{
    const Library& l = lib();
    return (handle != 0 && handle == l.handle) ? l.current : QImage();
}

void kavrilibReset()
{
    lib().current = QImage();
    lib().handle = 0;
}

} // namespace imaging
