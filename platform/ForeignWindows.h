#pragma once
// Windows of other X11 clients, by id: whether one exists, its client size, and placing one
// of our windows inside it (the screen saver preview lives in the display settings' window).
// Tests install a fake; the real service speaks to the X server through its own connection,
// so it answers even where Qt runs on another platform.
#include <QSize>

class QWindow;

namespace platform {

class ForeignWindows {
public:
    virtual ~ForeignWindows() = default;
    virtual bool exists(qint64 id) = 0;
    // The client area in pixels; an invalid size when the window does not exist.
    virtual QSize clientSize(qint64 id) = 0;
    // Makes our top-level window a child of the foreign one, at its top-left corner.
    virtual bool embed(QWindow* window, qint64 parentId) = 0;
    // Gives the window back to the desktop (it becomes top-level again).
    virtual void release(QWindow* window) = 0;
};

// The service in use: the X11 one unless a test installed another.
ForeignWindows& foreignWindows();
void setForeignWindows(ForeignWindows* service);

} // namespace platform
