#pragma once
// Two entries of QtGui's window-system queue that Qt installs no header for here: handling
// the input already queued (and nothing else: no timers, no posted calls), and queueing a key
// as the platform does (tests). Declared as QtGui exports them.
#include <QEventLoop>
#include <QString>
#include <Qt>

class QWindow;

class QWindowSystemInterface {
public:
    struct AsynchronousDelivery;
    template <typename Delivery>
    static bool handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                               bool autorep, ushort count);
    static bool sendWindowSystemEvents(QEventLoop::ProcessEventsFlags flags);
};
