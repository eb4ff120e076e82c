// What Image Information tells about the current picture's file.
#include "mainwindow/ImageInfo.h"

#include "app/MainModule.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

using platform::ignoreErrors;

QString ReadGifHeader(const QString& path)
{
    // Six bytes, never more, and never from a pipe or device (the layer refuses without blocking).
    const QByteArray head = platform::readFileHead(path, 6);
    if (head.size() < 6)
        throw platform::Error(platform::err::InputPastEnd, path);
    // Latin-1 has a character for every byte value, so a file that is no GIF still gives a string
    // here, not a decoding error; judging the signature is left to the caller.
    return QString::fromLatin1(head);
}

QString ImageFileTypeText(const QString& path)
{
    const QString end4 = platform::UCase(platform::Right(path, 4));
    // Four characters miss the long form: photo.jpeg ends in JPEG without its dot, so .JPEG is
    // matched against the last five. Upper case makes .gif and .GIF equal.
    const QString end5 = platform::UCase(platform::Right(path, 5));
    if (end4 == QLatin1String(".GIF")) {
        // Set before the read, so that a file that cannot be opened or is too short shows (.GIF);
        // a readable one shows its signature, such as (GIF89a).
        QString header = QStringLiteral(".GIF");
        ignoreErrors([&] { header = ReadGifHeader(path); });
        return QStringLiteral("Graphics Interchange Format (") + header + QStringLiteral(")");
    }
    if (end4 == QLatin1String(".JPG") || end4 == QLatin1String(".JIF") || end4 == QLatin1String(".JPE") ||
        end5 == QLatin1String(".JPEG"))
        return QStringLiteral("JPEG (.JPG, .JIF, .JPE or .JPEG)");
    if (end4 == QLatin1String(".WMF"))
        return QStringLiteral("Windows Meta File (.WMF)");
    if (end4 == QLatin1String(".EMF"))
        return QStringLiteral("Enhanced Metafile (.EMF)");
    if (end4 == QLatin1String(".ICO"))
        return QStringLiteral("Windows Icon (.ICO)");
    if (end4 == QLatin1String(".BMP"))
        return QStringLiteral("Windows Bitmap (.BMP)");
    if (end4 == QLatin1String(".DIB"))
        return QStringLiteral("Device Independent Bitmap (.DIB)");
    if (end4 == QLatin1String(".CUR"))
        return QStringLiteral("Mouse Cursor (.CUR)");
    // Every ending not matched above lands here, so a further picture type needs its own test
    // before this line.
    return QStringLiteral("RLE4 or RLE8 Compressed Bitmap (.RLE)");
}

QString ImageInformationText(const QString& path, qint32 widthPixels, qint32 heightPixels)
{
    // Size and date are read in separate guarded steps over a preset text, so losing one does not
    // lose the other. The final 0 of the number format makes an empty file show 0 bytes.
    QString size = QStringLiteral("Unknown...");
    ignoreErrors([&] { size = platform::Format(double(platform::FileLen(path)), QStringLiteral("###,##0")) + QStringLiteral(" bytes"); });
    QString date = QStringLiteral("Unknown...");
    ignoreErrors([&] { date = QLocale::system().toString(platform::FileDateTime(path), QLocale::ShortFormat); });
    const QString line = QStringLiteral("_____________________");
    return QStringLiteral("Current Image File:") + gCrLfCrLf + path + gCrLf + line + gCrLfCrLf +
           QStringLiteral("Image Size:  (pixels)") + gCrLfCrLf + QStringLiteral("Width = ") + QString::number(widthPixels) +
           gCrLf + QStringLiteral("Height = ") + QString::number(heightPixels) + gCrLf + line + gCrLfCrLf +
           QStringLiteral("File size = ") + size + gCrLf + QStringLiteral("File date and time = ") + date + gCrLf +
           QStringLiteral("File type = ") + ImageFileTypeText(path);
}

