#pragma once
// The clipboard's picture. Any picture Qt's clipboard offers counts as the bitmap,
// metafile and device-independent bitmap formats the commands ask for.
#include <QImage>

namespace editing {

bool clipboardHasPicture();
// The clipboard's picture as 32-bit pixels, up to the picture layer's own limits; null when
// there is none or it cannot be read (throws platform::Error when the memory ran out).
QImage clipboardPicture();
void clearClipboard();
// Puts a picture on the clipboard; throws platform::Error when it cannot.
void setClipboardPicture(const QImage& picture);

} // namespace editing
