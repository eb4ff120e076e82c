#pragma once
// Stand-in for the outside image library: it loads any picture we read, keeps the picture
// loaded last as its current picture, and saves that picture as JPEG.
#include <QImage>
#include <QString>
#include "imaging/Picture.h"

namespace imaging {

// Loads a picture file (drive path) and makes it the current picture. The flag (1 for
// display, 0 for a load that is only saved again) changes nothing here. Returns a handle
// for KavrilibBitmap, 0 when the file could not be loaded; a failed load leaves no
// current picture; the system's error number of a failed load goes to errorNumber (481 for
// data that is no picture, 321 for a device or pipe).
qint32 KavrilibLoad(const QString& path, qint16 flag, int* errorNumber = nullptr);
// Size of the current picture in pixels (0 when there is none; at most 32767).
qint16 GetWidth();
qint16 GetHeight();
// Writes the current picture as JPEG of the given quality (0 to 100) to a drive path.
// Returns 1 when the file was written, 0 when not (no current picture, write failure); the
// system's error number of a failure goes to errorNumber.
qint16 KavrilibSaveAsJPG(int quality, const QString& path, int* errorNumber = nullptr);
// The bitmap behind a handle: the current picture while the handle is the latest one,
// null otherwise. The library owns it; nothing needs to be freed.
QImage KavrilibBitmap(qint32 handle);

// The same on host paths.
qint32 kavrilibLoadFile(const QString& hostPath, qint16 flag, int* errorNumber = nullptr);
qint16 kavrilibSaveAsJpgFile(int quality, const QString& hostPath, int* errorNumber = nullptr, const RoomCheck& room = {});
// Forgets the current picture.
void kavrilibReset();

} // namespace imaging
