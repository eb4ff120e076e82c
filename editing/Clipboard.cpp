// The clipboard's picture through Qt.
#include "editing/Clipboard.h"

#include "imaging/Picture.h"
#include "platform/Error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace editing {

namespace {
QClipboard* board()
{
    QClipboard* c = QGuiApplication::clipboard();
    if (!c)
        throw platform::Error(platform::err::CannotCreateObject, QStringLiteral("clipboard"));
    return c;
}

// The picture formats another program offers as file data, PNG first.
QStringList pictureFormats(const QMimeData& data)
{
    QStringList formats;
    for (const QString& f : data.formats())
        if (f.startsWith(QLatin1String("image/")))
            formats.insert(f == QLatin1String("image/png") ? 0 : formats.size(), f);
    return formats;
}
} // namespace

bool clipboardHasPicture()
{
    const QMimeData* data = board()->mimeData();
    return data && (data->hasImage() || !pictureFormats(*data).isEmpty());
}

QImage clipboardPicture()
{
    const QMimeData* data = board()->mimeData();
    if (!data)
        return {};
    // Another program's picture comes as file data, decoded here within the picture layer's
    // limits (Qt's own conversion refuses pictures the program otherwise holds).
    int error = 0;
    const QStringList formats = pictureFormats(*data);
    for (const QString& format : formats) {
        const QImage image = imaging::decodeForeignPicture(data->data(format), &error);
        if (!image.isNull())
            return image.convertToFormat(QImage::Format_RGB32);
    }
    // Our own picture, handed over whole. Another program's file data never goes to Qt's own
    // conversion, which would read what the checks above refused.
    QImage image = data->hasImage() && formats.isEmpty() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull() && error == platform::err::OutOfMemory)
        throw platform::Error(error);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

void clearClipboard() { board()->clear(); }

void setClipboardPicture(const QImage& picture)
{
    if (picture.isNull())
        throw platform::Error(platform::err::InvalidPicture);
    board()->setImage(picture);
}

} // namespace editing
