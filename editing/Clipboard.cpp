// The clipboard's picture through Qt.
#include "editing/Clipboard.h"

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
} // namespace

bool clipboardHasPicture()
{
    const QMimeData* data = board()->mimeData();
    return data && data->hasImage();
}

QImage clipboardPicture()
{
    QImage image = board()->image();
    if (image.isNull())
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

void clearClipboard() { board()->clear(); }

void setClipboardPicture(const QImage& picture)
{
    if (picture.isNull())
        throw platform::Error(platform::err::InvalidPicture);
    board()->setImage(picture);
}

} // namespace editing
