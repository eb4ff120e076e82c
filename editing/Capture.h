#pragma once
// The desktop capture's source of the screen's picture.
#include <QImage>
#include <functional>

namespace editing {

// The primary screen's picture, null when no screen can be read (only an X11 display
// can). Tests replace it; an empty function restores the real one.
using DesktopGrabber = std::function<QImage()>;
void setDesktopGrabber(DesktopGrabber grabber);
QImage grabDesktop();

} // namespace editing
