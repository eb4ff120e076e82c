// ImportImageFile and SaveAsJpeg over the image library.
#include "editing/ImageLibrary.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "imaging/Kavrilib.h"
#include "imaging/Picture.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

#include <cmath>

using platform::ignoreErrors;

void ImportImageFile(ui::PictureBox& target, const QString& path, qint16 flag)
{
    int error = 0;
    const qint32 handle = imaging::KavrilibLoad(path, flag, &error);
    const QImage bitmap = imaging::KavrilibBitmap(handle);
    // The system's reason: a missing file, a pipe or device, data that is no picture.
    if (handle == 0 || bitmap.isNull())
        throw platform::Error(error ? error : platform::err::InvalidPicture, path);
    const int w = imaging::GetWidth();
    const int h = imaging::GetHeight();
    const double px = ui::Screen::TwipsPerPixelX(), py = ui::Screen::TwipsPerPixelY();
    const double width = std::nearbyint(w * px), height = std::nearbyint(h * py);
    target.setWidth(width);
    target.setHeight(height);
    target.PaintPicture(bitmap.convertToFormat(QImage::Format_RGB32), 0, 0, width, height, 0, 0, width, height);
    target.Refresh();
}

void SaveAsJpeg(ui::PictureBox& target, qint16 qualityIndex, const QString& jpegPath, int* errorNumber)
{
    const int quality = qualityIndex * 10;
    gMsgAnswer = 0;
    // The reason of the last attempt is the one the caller reports.
    int error = 0;
    // A current file the library cannot read leaves the target as it was shown.
    ignoreErrors([&] { ImportImageFile(target, gCurrentImage, 0); });
    ignoreErrors([&] { gMsgAnswer = imaging::KavrilibSaveAsJPG(quality, jpegPath, &error); });
    if (gMsgAnswer == 0) {
        const QString temp = GetTempDir() + QStringLiteral("~temp.BMP");
        ignoreErrors([&] {
            if (!imaging::saveBmp(temp, target.Image()))
                return;
            gApiResult = imaging::KavrilibLoad(temp, 0);
            if (gApiResult != 0)
                gMsgAnswer = imaging::KavrilibSaveAsJPG(quality, jpegPath, &error);
        });
        ignoreErrors([&] {
            if (platform::fileExists(temp))
                platform::Kill(temp);
        });
    }
    if (errorNumber)
        *errorNumber = gMsgAnswer != 0 ? 0 : error;
}
