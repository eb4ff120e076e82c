#include "ui/TypeAhead.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <deque>
#include <vector>

#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/LongCommand.h"

// QtGui's own entry for a key that may be a shortcut (QTest sends keys through it too): the
// shortcut map gets the key, else the key goes on as a key press.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace ui::typeahead {

namespace {

struct Scope {
    bool command = false;
    quint64 serial = 0;           // forms shown after this one were opened by the command
    quint64 loop = 0;             // a loop: its place among the loops started
    QPointer<QWidget> window;     // a command: the form acted in; a loop: the window keys go to
};

// An input event taken out of delivery, to be delivered again later.
struct Held {
    QEvent::Type type = QEvent::None;
    // Keys
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode = 0, virtualKey = 0, nativeModifiers = 0;
    QString text;
    bool autoRepeat = false;
    ushort count = 1;
    ulong timestamp = 0;
    // Typed into a window on its way out while a command ran: it goes to a window opened after
    // it was typed (forms shown after showSerial, loops started after loop), else nowhere.
    bool afterClose = false;
    quint64 showSerial = 0, loop = 0;
    // Clicks: the widget clicked and where
    QPointer<QWidget> widget;
    QPointF local, global;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
};

std::vector<Scope>& scopes()
{
    static std::vector<Scope> s;
    return s;
}
std::deque<Held>& held()
{
    static std::deque<Held> h;
    return h;
}
// The window that takes the held keys once the command that opened it has returned.
QPointer<QWidget> g_opened;
// The scope depth a delivery of held input runs at (-1: none), and the event it delivers.
int g_deliveringAt = -1;
const QEvent* g_delivering = nullptr;
bool g_deliveringOverride = false; // the shortcut look-up of a held key runs
bool g_posted = false;
quint64 g_loopSerial = 0;

bool isKey(QEvent::Type t) { return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride; }
bool isClick(QEvent::Type t)
{
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick;
}

// A form, box or menu that has been shown and is going (or gone) out of sight. A list's drop-down
// is none of these: once it closes, the keys typed after it are the dialog's.
bool closing(const QWidget* window)
{
    if (const auto* f = qobject_cast<const Form*>(window))
        return f->closing();
    return (qobject_cast<const QDialog*>(window) || qobject_cast<const QMenu*>(window)) && window->isHidden()
        && window->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

bool commandRuns()
{
    for (const Scope& s : scopes())
        if (s.command)
            return true;
    return false;
}

// Whether input `e` for `window` waits: behind held input, or while a command runs.
bool mustWait(Form* window, QEvent* e, bool key)
{
    if (answeredWhileRunning(window, e))
        return false; // the command's own steps take it now, and keep its Cancel working
    if (scopes().empty() || !scopes().back().command)
        return !held().empty(); // behind what is held, in the order typed
    // What the command opened (its progress window, a dialog) is the person's to use meanwhile.
    const Scope& s = scopes().back();
    if (key)
        return window->shownSerial() <= s.serial;
    return window == s.window;
}

Held copyOf(QEvent* e, QWidget* w)
{
    Held h;
    h.type = e->type();
    if (isKey(e->type())) {
        const auto* k = static_cast<QKeyEvent*>(e);
        h.key = k->key();
        h.modifiers = k->modifiers();
        h.scanCode = k->nativeScanCode();
        h.virtualKey = k->nativeVirtualKey();
        h.nativeModifiers = k->nativeModifiers();
        h.text = k->text();
        h.autoRepeat = k->isAutoRepeat();
        h.count = ushort(k->count());
        h.timestamp = ulong(k->timestamp());
    } else {
        const auto* m = static_cast<QMouseEvent*>(e);
        h.widget = w;
        h.local = m->position();
        h.global = m->globalPosition();
        h.button = m->button();
        h.buttons = m->buttons();
        h.modifiers = m->modifiers();
        h.timestamp = ulong(m->timestamp());
    }
    return h;
}

class Filter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        const bool key = isKey(t);
        if ((!key && !isClick(t)) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        auto* form = qobject_cast<Form*>(w->window());
        // A window on its way out: the key was meant for it, and for nothing beneath it. While
        // the command it ran in goes on, the key waits for the window that command opens next
        // (a dialog that switches to another, a box answered with the next dialog's text
        // behind it); the window behind never gets it.
        if (key && closing(w->window())) {
            // Only its press: a release goes nowhere without it, and would keep what comes next waiting.
            if (t == QEvent::KeyPress && commandRuns()) {
                Held h = copyOf(e, w);
                h.afterClose = true;
                h.showSerial = Form::showSerialNow();
                h.loop = g_loopSerial;
                held().push_back(h);
            }
            e->accept();
            return true;
        }
        if (!form)
            return false;
        if (e == g_delivering || (g_deliveringOverride && t == QEvent::ShortcutOverride))
            return false;
        if (!mustWait(form, e, key)) {
            // A modal form the window system sends keys to before its activation has come (the
            // keys went to the window it blocks): active now, or its access keys would find
            // the shortcuts of the window beneath, and Enter its default button instead.
            if (key && form == QApplication::activeModalWidget() && QApplication::activeWindow() != form
                && !QApplication::activePopupWidget() && form->isVisible())
                QApplication::setActiveWindow(form);
            return false;
        }
        // Held: a shortcut is looked up when the key is handled, so its override is only
        // accepted here, and the key press that follows is what waits.
        if (t != QEvent::ShortcutOverride)
            held().push_back(copyOf(e, w));
        e->accept();
        return true;
    }
};

// Where held keys go now: the window a loop or the last command opened, else the focus.
QWidget* keyTarget()
{
    QWidget* window = nullptr;
    if (!scopes().empty() && scopes().back().window)
        window = scopes().back().window;
    else if (g_opened)
        window = g_opened;
    if (window && (!window->isVisible() || closing(window)))
        window = nullptr;
    if (!window) {
        if (QWidget* focus = QApplication::focusWidget())
            return focus;
        window = QApplication::activeWindow();
        if (!window)
            return nullptr;
    }
    if (QApplication::activeWindow() != window && !QApplication::activePopupWidget()) {
        // Its activation from the window system may still be on the way; access keys need it.
        QApplication::setActiveWindow(window);
    }
    QWidget* focus = window->focusWidget();
    return focus ? focus : window;
}

// Whether an after-close key may go to `target`: a window opened after it was typed.
bool opensAfter(const Held& h, const QWidget* target)
{
    const QWidget* window = target ? target->window() : nullptr;
    if (!window)
        return false;
    if (const auto* f = qobject_cast<const Form*>(window); f && f->shownSerial() > h.showSerial)
        return true;
    const auto& s = scopes();
    return !s.empty() && !s.back().command && s.back().window == window && s.back().loop > h.loop;
}

// Delivers `h`; false when it must wait for a window yet to open.
bool deliver(const Held& h)
{
    if (isClick(h.type)) {
        if (!h.widget || !h.widget->isVisible())
            return true;
        QMouseEvent ev(h.type, h.local, h.local, h.global, h.button, h.buttons, h.modifiers);
        ev.setTimestamp(h.timestamp);
        g_delivering = &ev;
        QApplication::sendEvent(h.widget.data(), &ev);
        return true;
    }
    QPointer<QWidget> target = keyTarget();
    if (h.afterClose && !opensAfter(h, target))
        return !commandRuns(); // wait while the command may still open one; else it goes nowhere
    if (!target)
        return true;
    if (h.type == QEvent::KeyPress) {
        g_deliveringOverride = true;
        const bool shortcut = qt_sendShortcutOverrideEvent(target, h.timestamp, h.key, h.modifiers, h.text, h.autoRepeat, h.count);
        g_deliveringOverride = false;
        if (shortcut)
            return true;
    }
    if (!target)
        return true;
    QKeyEvent ev(h.type, h.key, h.modifiers, h.scanCode, h.virtualKey, h.nativeModifiers, h.text, h.autoRepeat, h.count);
    ev.setTimestamp(h.timestamp);
    g_delivering = &ev;
    QApplication::sendEvent(target.data(), &ev);
    return true;
}

void deliverHeld()
{
    g_posted = false;
    const int depth = int(scopes().size());
    // Not while a command runs (its end delivers), nor beside a delivery at this depth.
    if (held().empty() || (depth > 0 && scopes().back().command) || g_deliveringAt >= depth)
        return;
    const int outer = g_deliveringAt;
    const QEvent* outerEvent = g_delivering;
    g_deliveringAt = depth;
    while (!held().empty() && int(scopes().size()) == depth) {
        const Held h = held().front();
        held().pop_front();
        try {
            if (!deliver(h)) {
                held().push_front(h);
                break;
            }
        } catch (...) {
            g_delivering = outerEvent;
            g_deliveringAt = outer;
            throw;
        }
        g_delivering = outerEvent;
    }
    g_deliveringAt = outer;
    if (held().empty())
        g_opened = nullptr;
}

void postDelivery()
{
    if (g_posted || held().empty())
        return;
    g_posted = true;
    QMetaObject::invokeMethod(qApp, [] { deliverHeld(); }, Qt::QueuedConnection);
}

// A key the window system sent to a window that a modal window now blocks was typed before
// the focus reached the modal one (under X the window manager moves it later): it is the
// modal window's, as where opening a window takes the focus at once. Qt would drop it unseen.
class KeysToTheModalWindow : public QWindowSystemEventHandler {
public:
    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* e) override
    {
        if (e->type == QWindowSystemInterfacePrivate::Key) {
            auto* k = static_cast<QWindowSystemInterfacePrivate::KeyEvent*>(e);
            QWindow* modal = QGuiApplication::modalWindow();
            if (modal && k->window && k->window != modal && QGuiApplicationPrivate::instance()->isWindowBlocked(k->window))
                k->window = modal;
        }
        return QWindowSystemEventHandler::sendEvent(e);
    }
};

} // namespace

void install()
{
    static Filter* filter = nullptr;
    if (!filter && qApp) {
        filter = new Filter;
        filter->moveToThread(qApp->thread());
        qApp->installEventFilter(filter);
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(new KeysToTheModalWindow);
    }
}

CommandScope::CommandScope()
{
    // What comes while it runs is judged anew, whatever delivery of held input started it.
    saved_ = g_delivering;
    savedOverride_ = g_deliveringOverride;
    g_delivering = nullptr;
    g_deliveringOverride = false;
    Scope s;
    s.command = true;
    s.serial = Form::showSerialNow();
    s.window = actingForm();
    scopes().push_back(s);
}

CommandScope::~CommandScope()
{
    const quint64 serial = scopes().back().serial;
    scopes().pop_back();
    g_delivering = saved_;
    g_deliveringOverride = savedOverride_;
    if (held().empty())
        return;
    // A window the command opened and left on screen takes what was typed after it.
    Form* latest = nullptr;
    for (Form* f : Forms())
        if (f->isVisible() && !f->closing() && f->shownSerial() > serial && (!latest || f->shownSerial() > latest->shownSerial()))
            latest = f;
    if (latest)
        g_opened = latest;
    postDelivery();
}

LoopScope::LoopScope(QWidget* window)
{
    Scope s;
    s.window = window;
    s.loop = ++g_loopSerial;
    scopes().push_back(s);
    if (window)
        postDelivery();
}

LoopScope::~LoopScope()
{
    scopes().pop_back();
    if (!scopes().empty() && !scopes().back().command)
        postDelivery();
}

} // namespace ui::typeahead
