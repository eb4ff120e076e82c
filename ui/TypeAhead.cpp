#include "ui/TypeAhead.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHash>
#include <QSet>
#include <QScopeGuard>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/LongCommand.h"
#include "ui/X11Hints.h"

// QtGui's own entry for a key that may be a shortcut (QTest sends keys through it too): the
// shortcut map gets the key, else the key goes on as a key press.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace ui::typeahead {

namespace {

struct Scope {
    bool command = false;
    quint64 serial = 0;           // forms shown after this one were opened by the command
    quint64 burst = 0;            // a command: the burst of the key that started it (0: none)
    quint64 queuedUntil = 0;      // a command: the window system's events queued when it started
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
    // Typed later than the command that runs, into a window it holds busy: it goes to the first
    // window the command opens after it was typed (its progress window), else, once the command
    // has ended, where keys go then.
    bool nextWindow = false;
    bool typedAhead = false; // typed ahead of the command that ran when it came
    // Typed later while the hourglass showed: when no window of the command reads it, it does
    // nothing, as the busy commands do then; it never acts once the command has ended.
    bool underHourglass = false;
    quint64 showSerial = 0, loop = 0;
    quint64 burst = 0; // the burst of the window system's keys it came in (0: none)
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
// The bursts of keys from the window system: the last one's number, and the number of the one
// whose key is being delivered now (0: no key of the window system's).
quint64 g_burst = 0;
quint64 g_deliveringBurst = 0;
// The burst of the key being handled, from the window system or held (0: none): a command it
// starts takes the keys typed at once with it as typed ahead of its next window.
quint64 g_keyBurst = 0;
// The window system's events handled so far, and the place of the key being delivered among
// them (0: none): a key queued before a command started was typed ahead of it, even when the
// program was too busy to read it at once.
quint64 g_eventSerial = 0;
quint64 g_deliveringSerial = 0;
// Keys typed ahead of a command that handed the keyboard to another program's window: that
// burst, and the events queued before the command started (0: none); the keys (press or
// release, X key code) still to be typed into that window once it has the keyboard.
quint64 g_burstElsewhere = 0, g_queuedElsewhere = 0;
std::vector<std::pair<bool, quint32>> g_forElsewhere;
// Until the other program's window has the keyboard, a key that reaches this program was typed
// before that window showed, however long after the command's key: it is that window's too.
bool g_awaitingElsewhere = false;
// Close requests (the close box, Alt+F4) that wait for the running command's end, in order.
std::vector<QPointer<QWindow>> g_closes;
// A window of ours off the screen that keeps the keyboard while `g_keptFor` is out of sight for
// a moment (0: none); its keys are read as typed into that window.
xcb_window_t g_keeper = 0;
QPointer<QWidget> g_keptFor;
constexpr int kOtherProgramStartMs = 5000, kLookEveryMs = 20;
// The window the last key press from the window system went to, and the forms shown and the
// loops started by then: a key typed into it at once behind that press, once it is on its way
// out, goes to a window opened after those.
struct PressedInto {
    QPointer<QWidget> window;
    quint64 showSerial = 0, loop = 0;
} g_pressedInto;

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

// Whether the key being delivered was typed ahead of the command `s`: at once with the key that
// started it, or before it started (queued while the program was held up).
bool typedAheadOf(const Scope& s)
{
    return deliveringKeyOf(s.burst) || (g_deliveringSerial != 0 && g_deliveringSerial <= s.queuedUntil);
}

// The innermost scope past boxes on their way out: a command still running, or a loop that
// waits for the person.
std::vector<Scope>::reverse_iterator pastClosingBoxes()
{
    auto it = scopes().rbegin();
    while (it != scopes().rend() && !it->command && it->window && closing(it->window))
        ++it;
    return it;
}

// The running commands that have not yet opened a window waiting for the person, innermost
// first: past a box on its way out, up to the first loop that waits.
template <typename F>
bool anyCommandWaitingFor(F&& f)
{
    for (auto it = pastClosingBoxes(); it != scopes().rend() && it->command; ++it)
        if (f(*it))
            return true;
    return false;
}

bool commandRuns()
{
    for (const Scope& s : scopes())
        if (s.command)
            return true;
    return false;
}

// Whether a key of `burst` is held: the keys typed at once with it keep their order, also
// those the window system sends on to a window the command has opened since.
bool heldOfBurst(quint64 burst)
{
    if (burst == 0)
        return false;
    for (const Held& h : held())
        if (h.burst == burst)
            return true;
    return false;
}

// Whether input `e` for `window` waits: behind held input, or while a command runs.
bool mustWait(Form* window, QEvent* e, bool key)
{
    if (answeredWhileRunning(window, e))
        return false; // the command's own steps take it now, and keep its Cancel working
    // A box answered (by a held key, before the window system moved the keyboard to it) and on
    // its way out while its command goes on: the command's windows no longer blocked beneath
    // it are still the command's to hold, until its loop has ended.
    auto top = scopes().rbegin();
    if (top != scopes().rend() && !top->command && top->window && closing(top->window))
        top = std::find_if(top, scopes().rend(), [](const Scope& c) { return c.command; });
    if (top == scopes().rend() || !top->command)
        return !held().empty(); // behind what is held, in the order typed
    // What the command opened (its progress window, a dialog) is the person's to use meanwhile;
    // but a key typed at once with the key that started a command still running, before it has
    // opened a window that waits for the person, was typed ahead of that window (or of the
    // command's end), whatever window the window system sent it to.
    const Scope& s = *top;
    if (key)
        return window->shownSerial() <= s.serial || heldOfBurst(g_deliveringBurst) || deliveringTypedAhead();
    return window == s.window;
}

Held copyOf(QEvent* e, QWidget* w)
{
    Held h;
    h.type = e->type();
    h.burst = g_deliveringBurst;
    h.typedAhead = deliveringTypedAhead();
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

void postDelivery();

// The keys whose press, typed into a window on its way out, waits in the queue: their release
// follows it there, so the window that gets the press sees the key go up too (a form acts on
// some keys at their release).
QSet<quint64>& pressesHeld()
{
    static QSet<quint64> keys;
    return keys;
}
// One physical key, press and release alike: its scan code, else its key.
quint64 keyIdentity(quint32 scanCode, int key) { return scanCode ? (quint64(1) << 32) | scanCode : quint64(uint(key)); }

// Queues a key typed into a window on its way out (typed when the forms and loops up to
// `showSerial` and `loop` were there): its press, and the release of a press queued so.
void holdTypedIntoAClosingWindow(Held h, quint64 showSerial, quint64 loop)
{
    const quint64 id = keyIdentity(h.scanCode, h.key);
    if (h.type == QEvent::KeyPress)
        pressesHeld().insert(id);
    else if (h.type != QEvent::KeyRelease || !pressesHeld().remove(id))
        return;
    h.afterClose = true;
    h.showSerial = showSerial;
    h.loop = loop;
    held().push_back(h);
    // A box the command has opened meanwhile waits for the person, or a window of the running
    // command reads input: it may take it now.
    postDelivery();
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
        // A window on its way out: the key was typed behind the one that closed it, and goes
        // where it would have gone typed a moment later. While the command it ran in goes on,
        // it waits for the window that command opens next (a dialog that switches to another,
        // a box answered with the next dialog's text behind it), else for the window the
        // person is back in once the window has gone.
        if (key && closing(w->window())) {
            if (t != QEvent::ShortcutOverride) {
                const bool typedBefore = g_pressedInto.window == w->window();
                holdTypedIntoAClosingWindow(copyOf(e, w), typedBefore ? g_pressedInto.showSerial : Form::showSerialNow(),
                                            typedBefore ? g_pressedInto.loop : g_loopSerial);
            }
            e->accept();
            return true;
        }
        // A message or input box takes its keys in the order typed too: behind what is held
        // (the answer typed into a menu on its way out, and the key behind it sent to the box).
        const bool box = !form && key && qobject_cast<QDialog*>(w->window());
        if (!form && !box)
            return false;
        if (e == g_delivering || (g_deliveringOverride && t == QEvent::ShortcutOverride))
            return false;
        if (box ? held().empty() : !mustWait(form, e, key)) {
            // A modal form or box the window system sends keys to before its activation has come
            // (the keys went to the window it blocks): active now, or its access keys would find
            // the shortcuts of the window beneath (Alt+N lost, and the Enter behind it answering
            // Yes), and Enter its default button instead.
            QWidget* const window = w->window();
            if (key && window == QApplication::activeModalWidget() && QApplication::activeWindow() != window
                && !QApplication::activePopupWidget() && window->isVisible())
                QApplication::setActiveWindow(window);
            return false;
        }
        // Held: a shortcut is looked up when the key is handled, so its override is only
        // accepted here, and the key press that follows is what waits.
        if (t != QEvent::ShortcutOverride) {
            Held h = copyOf(e, w);
            if (key && !scopes().empty() && scopes().back().command && !deliveringTypedAhead()) {
                h.nextWindow = true;
                h.showSerial = Form::showSerialNow();
                h.underHourglass = Screen::MousePointer() != kDefault;
            }
            held().push_back(h);
        }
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
    const auto staying = [](QWidget* w) { return w && w->isVisible() && !closing(w); };
    if (!window) {
        if (QWidget* focus = QApplication::focusWidget(); focus && staying(focus->window()))
            return focus;
        window = QApplication::activeWindow();
    }
    // Between a window going and the window manager's activation of the one beneath, no window
    // of ours that stays is active: the key is for the window the person is back in, the modal
    // one, else the newest on screen.
    if (!staying(window))
        window = QApplication::activeModalWidget();
    if (!staying(window))
        window = nullptr;
    if (!window) {
        Form* newest = nullptr;
        for (Form* f : Forms())
            if (f->isVisible() && !f->closing() && f->windowType() != Qt::Tool
                && (!newest || f->shownSerial() > newest->shownSerial()))
                newest = f;
        window = newest;
    }
    if (!window)
        return nullptr;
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

// Whether a key typed into a window on its way out may yet find a window opened after it: only
// while the command it was typed in goes on before any window waits for the person. Once the
// person is back in a window that was open before (the dialog whose command showed the box the
// key closed), nothing more opens for it: the key is that window's, and waiting longer would
// hold every key and click behind it.
bool mayStillOpenAWindow()
{
    if (!commandRuns())
        return false;
    const Scope& s = scopes().back();
    return s.command || !s.window || !s.window->isVisible() || closing(s.window);
}

// Sends the held key `h` to `target`, its shortcut looked up first.
void sendKey(const Held& h, QPointer<QWidget> target)
{
    // A held key is delivered on its own, whatever key of the window system is being handled;
    // a command it starts takes the keys of its burst still to come as typed ahead.
    const quint64 burst = std::exchange(g_deliveringBurst, 0);
    const quint64 serial = std::exchange(g_deliveringSerial, 0);
    const quint64 keyBurst = std::exchange(g_keyBurst, h.burst);
    const QEvent* outer = g_delivering;
    const auto restore = qScopeGuard([burst, serial, keyBurst, outer] {
        g_deliveringBurst = burst;
        g_deliveringSerial = serial;
        g_keyBurst = keyBurst;
        g_delivering = outer;
    });
    if (h.type == QEvent::KeyPress) {
        g_deliveringOverride = true;
        const bool shortcut = qt_sendShortcutOverrideEvent(target, h.timestamp, h.key, h.modifiers, h.text, h.autoRepeat, h.count);
        g_deliveringOverride = false;
        if (shortcut)
            return;
    }
    if (!target)
        return;
    QKeyEvent ev(h.type, h.key, h.modifiers, h.scanCode, h.virtualKey, h.nativeModifiers, h.text, h.autoRepeat, h.count);
    ev.setTimestamp(h.timestamp);
    g_delivering = &ev;
    QApplication::sendEvent(target.data(), &ev);
}

// A window the running command opened after `serial` that waits beside it for the person (its
// progress window, a show), the newest.
Form* openedByTheCommandSince(quint64 serial)
{
    Form* opened = nullptr;
    for (Form* f : Forms())
        if (f->shownSerial() > serial && f->isVisible() && !f->closing() && f->windowHandle()
            && (!opened || f->shownSerial() > opened->shownSerial()))
            opened = f;
    return opened;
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
    // The window of the loop is on its way out (a box answered by a key before them): the keys
    // wait until its loop has ended, and then for what its command opens next.
    if (!scopes().empty() && !scopes().back().command && scopes().back().window && closing(scopes().back().window))
        return false;
    // Typed under the hourglass into a window that read nothing meanwhile, and the command has
    // ended without opening a window for it: it does nothing.
    if (h.nextWindow && h.underHourglass && !commandRuns())
        return true;
    QPointer<QWidget> target = keyTarget();
    // Typed into a window on its way out, it goes where it would have gone typed a moment
    // later: to the window the command opens next, else, once the command has nothing more to
    // open, to the window the person is back in.
    if (h.afterClose && !opensAfter(h, target) && mayStillOpenAWindow())
        return false;
    if (!target)
        return !commandRuns();
    sendKey(h, target);
    return true;
}

// The form that reads a key while its command runs (a long command's Cancel, a browser
// building its page), if any.
Form* readingWhileRunning(const Held& h)
{
    QKeyEvent ev(h.type, h.key, h.modifiers, h.text, h.autoRepeat, h.count);
    for (Form* f : Forms())
        if (f->isVisible() && !f->closing() && answeredWhileRunning(f, &ev))
            return f;
    return nullptr;
}

// While a command runs: the keys typed into a window it holds, and those typed behind the key
// that closed its box, go to the window it has opened since (its progress window), else to a
// window that reads input while it runs, in the order typed.
void deliverToTheCommandsWindow()
{
    while (!held().empty() && (held().front().nextWindow || held().front().afterClose)) {
        const Held h = held().front();
        Form* opened = openedByTheCommandSince(h.showSerial);
        // A key typed behind the key that closed a box goes to a window the command opened for
        // the person meanwhile (its progress window), never to a window a running command works
        // in and has shown again (the main window back after a screen capture): that one reads
        // it once the command has ended.
        if (opened && h.afterClose && std::any_of(scopes().begin(), scopes().end(), [opened](const Scope& c) { return c.command && c.window == opened; }))
            opened = nullptr;
        if (!opened)
            opened = readingWhileRunning(h);
        if (!opened)
            return;
        held().pop_front();
        if (QApplication::activeWindow() != opened && !QApplication::activePopupWidget())
            QApplication::setActiveWindow(opened);
        sendKey(h, opened->focusWidget() ? opened->focusWidget() : static_cast<QWidget*>(opened));
    }
}

void deliverHeld()
{
    g_posted = false;
    const int depth = int(scopes().size());
    if (depth > 0 && scopes().back().command && g_deliveringAt < depth) {
        const int outer = g_deliveringAt;
        g_deliveringAt = depth;
        const auto restore = qScopeGuard([outer] { g_deliveringAt = outer; });
        deliverToTheCommandsWindow();
        return;
    }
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

// The window system's keys, before Qt routes them:
//
// A key the window system sent to a window that a modal window now blocks was typed before
// the focus reached the modal one (under X the window manager moves it later): it is the
// modal window's, as where opening a window takes the focus at once. Qt would drop it unseen.
//
// A key typed at once behind the key that closed a window was typed into that window, also
// when the program closed it and the window manager moved the focus before the window system
// took the next key in (under X it then names the window behind): it goes where keys typed
// into a closing window go, never to the window behind. At once: closer to the key event
// before it than any person types.
//
// Under X a release and a press of the same key at the same moment are read as the key held
// down and repeating; keys typed at once look just the same. A key repeats only once it has
// been held for the keyboard's repeat delay, so a release sooner than that after its press is
// the key let go, and the press behind it a new one: each must land, key-ups included.
class WindowSystemKeys : public QWindowSystemEventHandler {
    // The shortest delay before a held key repeats (a keyboard's setting starts at a quarter
    // of a second).
    static constexpr ulong kShortestRepeatDelayMs = 200;
    // Key events closer than this to the one before come from one burst, faster than a
    // person moves from one key to the next.
    static constexpr ulong kBurstGapMs = 15;

    struct Down {
        ulong since = 0;         // when it went down, or last went down anew
        bool pressAgain = false; // let go: the next press is a new one
        QPointer<QWindow> sentTo, in; // the window its press was sent to, and went to
    };
    QHash<quint64, Down> down_;

    // The last key pressed: the window it went to, when, and the windows on screen then.
    struct Press {
        bool some = false; // a press went to a window, which may be gone since
        QPointer<QWidget> window;
        ulong time = 0; // of the last key event since, press or release
        quint64 serial = 0, loop = 0; // the forms and loops started by then
        std::vector<QPointer<QWindow>> shown;
    } last_;

    static quint64 identity(const QWindowSystemInterfacePrivate::KeyEvent& k) { return keyIdentity(k.nativeScanCode, k.key); }

    void typedNotRepeated(QWindowSystemInterfacePrivate::KeyEvent& k)
    {
        const quint64 id = identity(k);
        if (k.keyType == QEvent::KeyPress) {
            auto it = down_.find(id);
            if (!k.repeat || it == down_.end() || it->pressAgain) {
                k.repeat = false;
                down_[id] = Down{k.timestamp, false};
            }
        } else if (k.keyType == QEvent::KeyRelease) {
            auto it = down_.find(id);
            if (it == down_.end())
                return;
            if (!k.repeat) {
                down_.erase(it);
            } else if (k.timestamp - it->since < kShortestRepeatDelayMs) {
                k.repeat = false;
                it->pressAgain = true;
            }
        }
    }

    // A key held down acts in the window where it went down: once that window is going or
    // another has the keyboard, its repeats reach no window (held Esc closes a dialog, and
    // never then ends the program from the window beneath).
    bool repeatsWhereItWentDown(const QWindowSystemInterfacePrivate::KeyEvent& k) const
    {
        if (!k.repeat)
            return true;
        const auto it = down_.constFind(identity(k));
        if (it == down_.constEnd() || !it->in || it->sentTo != k.window || !it->in->isVisible())
            return false;
        const QWidget* w = widgetOf(it->in);
        return !w || !closing(w);
    }

    void notePressWindow(const QWindowSystemInterfacePrivate::KeyEvent& k, QWindow* sentTo)
    {
        if (k.keyType != QEvent::KeyPress || k.repeat)
            return;
        if (auto it = down_.find(identity(k)); it != down_.end()) {
            it->sentTo = sentTo;
            it->in = k.window;
        }
    }

    static QWidget* widgetOf(const QWindow* window)
    {
        if (!window)
            return nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window)
                return w;
        return nullptr;
    }

    // The modal window that blocks `window`, else `window`: Qt drops a key sent to a blocked window.
    static QWindow* pastModal(QWindow* window)
    {
        QWindow* modal = QGuiApplication::modalWindow();
        return modal && window && window != modal && QGuiApplicationPrivate::instance()->isWindowBlocked(window) ? modal : window;
    }

    // The newest form shown since `serial` that stands on its own on the screen (no tool
    // window beside it), other than `than`.
    static QWidget* openedSince(quint64 serial, const QWidget* than)
    {
        Form* newest = nullptr;
        for (Form* f : Forms())
            if (f != than && f->shownSerial() > serial && f->isVisible() && !f->closing() && f->windowHandle()
                && f->windowType() != Qt::Tool && (!newest || f->shownSerial() > newest->shownSerial()))
                newest = f;
        return newest;
    }

    bool shownAtLastPress(const QWindow* window) const
    {
        for (const QPointer<QWindow>& w : last_.shown)
            if (w == window)
                return true;
        return false;
    }

    // Sends the key to the window the last key closed when it was typed at once behind that
    // key; false when it is taken here.
    bool toTheClosedWindow(QWindowSystemInterfacePrivate::KeyEvent& k)
    {
        if (!last_.some || k.timestamp - last_.time >= kBurstGapMs || !shownAtLastPress(k.window))
            return true;
        QWidget* closed = last_.window;
        if (closed && closed->windowHandle() == k.window && !closing(closed)) {
            // The key before opened a window beside this one (a show, the package dialog)
            // before the window manager moved the focus: the keys typed behind it are its.
            if (QWidget* opened = openedSince(last_.serial, closed)) {
                // A modal box it has opened in turn (a name to type) blocks it: the keys are the box's.
                if (QWidget* box = widgetOf(pastModal(opened->windowHandle())))
                    opened = box;
                k.window = opened->windowHandle();
                // Its activation may still be on the way; its access keys need it.
                if (QApplication::activeWindow() != opened && !QApplication::activePopupWidget())
                    QApplication::setActiveWindow(opened);
            }
            return true;
        }
        if (closed && (closed->windowHandle() == k.window || !closing(closed)))
            return true;
        // A modal window the command opened since is where the keys typed into the closed
        // one go; Qt refuses keys to a window that it blocks.
        QWindow* modal = QGuiApplication::modalWindow();
        const bool modalSince = modal && !shownAtLastPress(modal);
        if (closed && closed->windowHandle()) {
            k.window = modalSince ? pastModal(closed->windowHandle()) : closed->windowHandle();
            return true;
        }
        // The closed window is gone already: the key waits for the next window as it would there.
        if (modalSince) {
            k.window = modal;
            return true;
        }
        {
            Held h;
            h.type = k.keyType;
            h.key = k.key;
            h.modifiers = k.modifiers;
            h.scanCode = k.nativeScanCode;
            h.virtualKey = k.nativeVirtualKey;
            h.nativeModifiers = k.nativeModifiers;
            h.text = k.unicode;
            h.autoRepeat = k.repeat;
            h.count = k.repeatCount;
            h.timestamp = k.timestamp;
            h.burst = g_burst;
            holdTypedIntoAClosingWindow(h, last_.serial, last_.loop);
        }
        return false;
    }

    // A key typed later than the burst that started the running command, sent to a window the
    // command holds busy, while a window the command opened waits beside it (its progress
    // window, a show): the window manager has not yet given that window the keyboard, which a
    // person typing at that moment would find it has. The key is that window's.
    static void toTheCommandsWindow(QWindowSystemInterfacePrivate::KeyEvent& k)
    {
        const auto top = pastClosingBoxes();
        if (top == scopes().rend() || !top->command)
            return;
        if (anyCommandWaitingFor([](const Scope& c) { return c.burst == g_burst || g_eventSerial <= c.queuedUntil; }))
            return;
        const auto* sentTo = qobject_cast<const Form*>(widgetOf(k.window));
        if (!sentTo || sentTo->shownSerial() > top->serial)
            return;
        Form* opened = openedByTheCommandSince(top->serial);
        if (!opened)
            return;
        k.window = opened->windowHandle();
        if (QApplication::activeWindow() != opened && !QApplication::activePopupWidget())
            QApplication::setActiveWindow(opened);
    }

    void notePress(const QWindowSystemInterfacePrivate::KeyEvent& k)
    {
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* into = popup ? popup : widgetOf(k.window);
        // Still the burst into the window on its way out: what was open then stays the mark.
        if (into && into == last_.window && closing(into))
            return;
        last_.window = into;
        last_.some = into != nullptr;
        last_.serial = Form::showSerialNow();
        last_.loop = g_loopSerial;
        last_.shown.clear();
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible())
                last_.shown.emplace_back(w);
        g_pressedInto = PressedInto{into, last_.serial, last_.loop};
    }

    // A close request for a window a running command holds busy (an edit in the main window)
    // waits for the command's end: what the command changed is then there to be asked about.
    // A window the command opened (a progress window), and one whose long command takes its
    // close box for Cancel, take it at once.
    static bool closeWaits(QWindow* window)
    {
        const auto top = pastClosingBoxes();
        if (top == scopes().rend() || !top->command)
            return false;
        auto* form = qobject_cast<Form*>(widgetOf(window));
        return form && !closeCancelsLongCommand(form) && form->shownSerial() <= top->serial;
    }

public:
    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* e) override
    {
        ++g_eventSerial;
        if (e->type == QWindowSystemInterfacePrivate::Close) {
            auto* c = static_cast<QWindowSystemInterfacePrivate::CloseEvent*>(e);
            if (c->window && (!g_closes.empty() || closeWaits(c->window))) {
                g_closes.emplace_back(c->window);
                return true;
            }
        }
        if (e->type == QWindowSystemInterfacePrivate::Key) {
            auto* k = static_cast<QWindowSystemInterfacePrivate::KeyEvent*>(e);
            if (g_burst == 0 || k->timestamp - last_.time >= kBurstGapMs)
                ++g_burst;
            // Typed ahead of the command that handed the keyboard to another program's window.
            if (g_awaitingElsewhere || (g_burstElsewhere != 0 && g_burst == g_burstElsewhere) || g_eventSerial <= g_queuedElsewhere) {
                last_.time = k->timestamp;
                if (k->nativeScanCode != 0)
                    g_forElsewhere.emplace_back(k->keyType == QEvent::KeyPress, k->nativeScanCode);
                return true;
            }
            typedNotRepeated(*k);
            if (!repeatsWhereItWentDown(*k)) {
                last_.time = k->timestamp;
                return true;
            }
            QWindow* sentTo = k->window;
            const bool goesOn = toTheClosedWindow(*k);
            last_.time = k->timestamp;
            if (!goesOn)
                return true;
            if (k->window == sentTo)
                k->window = pastModal(k->window);
            if (k->window == sentTo)
                toTheCommandsWindow(*k);
            if (k->keyType == QEvent::KeyPress)
                notePress(*k);
            notePressWindow(*k, sentTo);
            const quint64 outer = std::exchange(g_deliveringBurst, g_burst);
            const quint64 outerSerial = std::exchange(g_deliveringSerial, g_eventSerial);
            const quint64 outerKey = std::exchange(g_keyBurst, g_burst);
            const auto restore = qScopeGuard([outer, outerSerial, outerKey] {
                g_deliveringBurst = outer;
                g_deliveringSerial = outerSerial;
                g_keyBurst = outerKey;
            });
            return QWindowSystemEventHandler::sendEvent(e);
        }
        return QWindowSystemEventHandler::sendEvent(e);
    }
};

// The X server sends a key to the window that has the keyboard when it is typed. A popup menu
// has it, and Qt destroys the menu's native window as the menu closes: a key typed at once
// behind the item's access key, read only once the item's command runs, names a window Qt no
// longer knows, and Qt drops it. It comes in for a window still there, and WindowSystemKeys
// sends it where keys typed into a closed window go.
class KeysForAGoneWindow : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* e = static_cast<xcb_generic_event_t*>(message);
        const uint8_t t = e->response_type & ~0x80;
        if (t != XCB_KEY_PRESS && t != XCB_KEY_RELEASE)
            return false;
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
        if (g_keeper && k->event == g_keeper && g_keptFor && g_keptFor->windowHandle()) {
            k->event = xcb_window_t(g_keptFor->winId());
            return false;
        }
        if (known(k->event))
            return false;
        if (QWindow* w = standIn())
            k->event = xcb_window_t(w->winId());
        return false;
    }

private:
    static bool known(xcb_window_t id)
    {
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && xcb_window_t(w->winId()) == id)
                return true;
        return false;
    }

    static QWindow* standIn()
    {
        for (QWindow* w : {QGuiApplication::focusWindow(), QGuiApplication::modalWindow()})
            if (w && w->handle())
                return w;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && w->handle())
                return w;
        return nullptr;
    }
};

} // namespace

bool deliveringTypedAhead() { return anyCommandWaitingFor(typedAheadOf); }

KeyboardKept::KeyboardKept(QWidget* hidden)
{
    xcb_connection_t* c = x11Connection();
    if (!c || !hidden || g_keeper || QGuiApplication::focusWindow() != hidden->windowHandle())
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return;
    g_keeper = xcb_generate_id(c);
    g_keptFor = hidden;
    const uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, g_keeper, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, g_keeper);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, g_keeper, XCB_CURRENT_TIME);
    xcb_flush(c);
}

KeyboardKept::~KeyboardKept()
{
    if (!g_keeper)
        return;
    // The keyboard goes back to the window once the window manager has given it the focus
    // again; until then the keeper takes the keys for it. A window that stays hidden lets it go
    // at once.
    const xcb_window_t keeper = g_keeper;
    const auto released = std::make_shared<bool>(false);
    const auto release = [keeper, released] {
        if (std::exchange(*released, true))
            return;
        if (xcb_connection_t* c = x11Connection()) {
            xcb_destroy_window(c, keeper);
            xcb_flush(c);
        }
        if (g_keeper == keeper) {
            g_keeper = 0;
            g_keptFor = nullptr;
        }
    };
    QWidget* back = g_keptFor;
    if (!back || !back->isVisible() || !back->windowHandle()) {
        release();
        return;
    }
    back->activateWindow();
    auto* watch = new QObject(qApp);
    const auto done = [watch, release] {
        release();
        watch->deleteLater();
    };
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, watch, [back = QPointer<QWidget>(back), done](QWindow* w) {
        if (!back || (w && w == back->windowHandle()))
            done();
    });
    QTimer::singleShot(kOtherProgramStartMs, watch, done);
}

void typedAheadGoesToAnotherProgram()
{
    const auto top = std::find_if(scopes().rbegin(), scopes().rend(), [](const Scope& c) { return c.command; });
    if (top == scopes().rend())
        return;
    g_burstElsewhere = top->burst;
    g_queuedElsewhere = top->queuedUntil;
    g_forElsewhere.clear();
    const auto elsewhere = [&](const Held& h) { return isKey(h.type) && (h.typedAhead || (h.burst != 0 && h.burst == top->burst)); };
    for (const Held& h : held())
        if (elsewhere(h) && h.scanCode != 0)
            g_forElsewhere.emplace_back(h.type == QEvent::KeyPress, h.scanCode);
    held().erase(std::remove_if(held().begin(), held().end(), elsewhere), held().end());
    g_awaitingElsewhere = true;
    // They are typed once the other program's window has the keyboard. When none takes it
    // within a few seconds, they are typed where the keyboard is then: this program's window,
    // where the person typed them.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, deadline = QDeadlineTimer(kOtherProgramStartMs)] {
        const bool left = QGuiApplication::focusWindow() == nullptr;
        if (!left && !deadline.hasExpired())
            return;
        // What comes after is this program's again: keys typed into it are never sent on.
        g_burstElsewhere = g_queuedElsewhere = 0;
        g_awaitingElsewhere = false;
        if (!g_forElsewhere.empty())
            typeIntoTheFocusedWindow(g_forElsewhere);
        g_forElsewhere.clear();
        timer->deleteLater();
    });
    timer->start(kLookEveryMs);
}

void windowShown()
{
    if (!held().empty() && (held().front().nextWindow || held().front().afterClose))
        postDelivery();
}

bool deliveringKeyOf(quint64 burst) { return burst != 0 && g_deliveringBurst == burst; }

void install()
{
    static Filter* filter = nullptr;
    if (!filter && qApp) {
        filter = new Filter;
        filter->moveToThread(qApp->thread());
        qApp->installEventFilter(filter);
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(new WindowSystemKeys);
        qApp->installNativeEventFilter(new KeysForAGoneWindow);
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
    s.burst = g_keyBurst;
    s.queuedUntil = g_eventSerial + quint64(QWindowSystemInterfacePrivate::windowSystemEventQueue.count());
    s.window = actingForm();
    scopes().push_back(s);
}

CommandScope::~CommandScope()
{
    const quint64 serial = scopes().back().serial;
    scopes().pop_back();
    g_delivering = saved_;
    g_deliveringOverride = savedOverride_;
    if (const auto top = pastClosingBoxes(); !g_closes.empty() && (top == scopes().rend() || !top->command)) {
        for (const QPointer<QWindow>& w : std::exchange(g_closes, {}))
            if (w)
                QWindowSystemInterface::handleCloseEvent(w);
    }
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
    if (scopes().empty() || !scopes().back().command)
        postDelivery();
}

} // namespace ui::typeahead
