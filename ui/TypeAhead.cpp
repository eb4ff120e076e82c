#include "ui/TypeAhead.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qdnd_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/LongCommand.h"
#include "ui/X11Hints.h"
#include "platform/Process.h"

namespace ui::typeahead {

namespace {

using WSI = QWindowSystemInterfacePrivate;

// When the person made an input. X stamps it with the milliseconds of the monotonic clock, which
// is ours, wrapping at 32 bits; a stamp from another clock (a window system elsewhere, a test's
// own count) is no guide, and the moment the input came stands in for it.
qint64 madeAt(ulong stamp)
{
    constexpr quint32 kLongestHold = 60000;
    const qint64 now = monotonicMs();
    const quint32 ago = quint32(now) - quint32(stamp);
    return ago <= kLongestHold ? now - ago : now;
}

struct Scope {
    quint64 id = 0;
    bool command = false;
    quint64 serial = 0;        // forms shown after this one were opened in it
    qint64 startedAt = 0;      // a command: when it started, on our clock
    bool answered = false;     // a command: the person has dealt with a window waiting in it
    QPointer<QWidget> window;  // a command: the form acted in; a loop: the window that waits
};

// One input of the person's, taken from the window system.
struct Input {
    std::unique_ptr<WSI::WindowSystemEvent> event;
    qint64 madeAt = 0;
    // Made under the hourglass of this command into a window that read nothing meanwhile: it does
    // nothing once that command has ended (0: none).
    quint64 underHourglassOf = 0;

    WSI::KeyEvent* key() const { return event->type == WSI::Key ? static_cast<WSI::KeyEvent*>(event.get()) : nullptr; }
    WSI::MouseEvent* click() const
    {
        return event->type == WSI::Mouse ? static_cast<WSI::MouseEvent*>(event.get()) : nullptr;
    }
    QWindow* window() const
    {
        if (event->type == WSI::Close)
            return static_cast<WSI::CloseEvent*>(event.get())->window;
        return static_cast<WSI::UserEvent*>(event.get())->window;
    }
};

std::deque<Input> g_queue;
std::vector<Scope> g_scopes;
quint64 g_scopeIds = 0;
bool g_posted = false;
// The forms shown by the time the window manager last gave one of our windows the keyboard.
quint64 g_focusSerial = 0;
// The window each key down went to, for its repeats and its release.
QHash<quint64, QPointer<QWidget>> g_wentDownIn;
// Keys typed ahead of another program's window, still to be typed into it once it has the
// keyboard (press or release, X key code); meanwhile the keys that reach this program are its too.
bool g_awaitingElsewhere = false;
std::vector<std::pair<bool, quint32>> g_forElsewhere;
// A window of ours off the screen that keeps the keyboard while `g_keptFor` is out of sight for
// a moment (0: none); its keys are read as typed into that window.
xcb_window_t g_keeper = 0;
QPointer<QWidget> g_keptFor;
constexpr int kOtherProgramStartMs = 5000, kLookEveryMs = 20;
// The program of ours that started this one (0: a person did), and whether this one is ending:
// then input is only gathered, for the program that started it.
qint64 g_startedBy = 0;
bool g_ending = false;
// Keys that came for a window of this program once it was ending.
std::vector<TypedKey> g_lateKeys;
// The program the last command started (0: none, or this program has had the keyboard again
// since it ended). Once it has ended, keys typed while no window has the keyboard are this
// program's; the keys it hands back may then come twice, as it heard them too.
qint64 g_started = 0;
std::deque<TypedKey> g_fromTheDesktop;
constexpr char kStartedBy[] = "CORVALA_STARTED_BY";

// One physical key, press and release alike: its scan code, else its key.
quint64 keyIdentity(const WSI::KeyEvent& k)
{
    return k.nativeScanCode ? (quint64(1) << 32) | k.nativeScanCode : quint64(uint(k.key));
}

QWidget* widgetOf(const QWindow* window)
{
    if (!window)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// A form, box or menu that has been shown and is going (or gone) out of sight.
bool closing(const QWidget* window)
{
    if (const auto* f = qobject_cast<const Form*>(window))
        return f->closing();
    return (qobject_cast<const QDialog*>(window) || qobject_cast<const QMenu*>(window)) && window->isHidden()
        && window->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

bool staying(const QWidget* w) { return w && w->isVisible() && !closing(w) && w->windowHandle(); }

// Whether `form` is the form a running command acts in.
bool worksIn(const QWidget* form)
{
    for (const Scope& s : g_scopes)
        if (s.command && s.window == form)
            return true;
    return false;
}

// The newest form shown after `serial`; only one that stands on its own on the screen, unless
// `tools` (a tool window beside another takes the keyboard only when clicked).
Form* newestShownSince(quint64 serial, bool tools = false)
{
    Form* newest = nullptr;
    for (Form* f : Forms())
        if (f->shownSerial() > serial && staying(f) && (tools || f->windowType() != Qt::Tool)
            && (!newest || f->shownSerial() > newest->shownSerial()))
            newest = f;
    return newest;
}

bool running(quint64 command)
{
    for (const Scope& s : g_scopes)
        if (s.id == command)
            return true;
    return false;
}

Scope* runningCommand() { return !g_scopes.empty() && g_scopes.back().command ? &g_scopes.back() : nullptr; }

// Made before the person could have reacted to command `c`: at once behind the key that started
// it, or while the program was held up, before the person dealt with any window of it.
bool typedAheadOf(const Scope& c, const Input& in) { return !c.answered && in.madeAt < c.startedAt + kReactionMs; }

// The window the person is in when no loop waits and no command runs.
QWidget* personsWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget(); staying(modal))
        return modal;
    if (Form* shown = newestShownSince(g_focusSerial))
        return shown;
    if (QWidget* active = QApplication::activeWindow(); staying(active))
        return active;
    return newestShownSince(0);
}

// The window that reads `in` while command `c` runs, or nullptr: it waits.
QWidget* readerWhileRunning(const Scope& c, const Input& in)
{
    if (typedAheadOf(c, in))
        return nullptr;
    if (!in.key()) {
        // A close request or a click goes to its own window: one the command opened, or one whose
        // command reads it meanwhile (a close box that is a long command's Cancel).
        auto* form = qobject_cast<Form*>(widgetOf(in.window()));
        if (!form || !staying(form))
            return nullptr;
        if (form->shownSerial() > c.serial && !worksIn(form))
            return form;
        if (const WSI::MouseEvent* m = in.click()) {
            QMouseEvent probe(m->buttonType, m->localPos, m->globalPos, m->button, m->buttons, m->modifiers);
            return answeredWhileRunning(form, &probe) ? form : nullptr;
        }
        return closeCancelsLongCommand(form) ? form : nullptr;
    }
    // A window the command opened for the person (its progress window), never one it works in and
    // has only shown again (the main window back after a screen capture).
    if (Form* opened = newestShownSince(c.serial, true); opened && !worksIn(opened))
        return opened;
    const WSI::KeyEvent* k = in.key();
    QKeyEvent probe(k->keyType, k->key, k->modifiers, k->unicode, k->repeat, k->repeatCount);
    for (Form* f : Forms())
        if (staying(f) && answeredWhileRunning(f, &probe))
            return f;
    return nullptr;
}

// The window that reads `in` now, or nullptr: it waits.
QWidget* reader(const Input& in)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (g_scopes.empty())
        return personsWindow();
    const Scope& s = g_scopes.back();
    if (s.command)
        return readerWhileRunning(s, in);
    // A loop: its window reads, unless the person is in a window it leaves usable beside it (help
    // over a dialog); on its way out, what comes next waits for what its command does.
    if (!staying(s.window))
        return nullptr;
    if (QWindow* focus = QGuiApplication::focusWindow(); in.key() && focus && focus != s.window->windowHandle()
        && !QGuiApplicationPrivate::instance()->isWindowBlocked(focus))
        if (QWidget* beside = widgetOf(focus); staying(beside))
            return beside;
    return s.window;
}

void activate(QWidget* window)
{
    // Its activation from the window system may still be on the way; access keys and the default
    // button need it.
    if (QApplication::activeWindow() != window && !QApplication::activePopupWidget() && !qobject_cast<QMenu*>(window))
        QApplication::setActiveWindow(window);
}

// A window made active here before the window manager gave it the keyboard, and gone before it
// did: the window that kept the keyboard all along is the active one again, its focus control too.
void activeWhereTheKeyboardIs()
{
    if (staying(QApplication::activeWindow()) || QApplication::activePopupWidget())
        return;
    QWindow* focus = QGuiApplication::focusWindow();
    QWidget* w = widgetOf(focus);
    if (staying(w) && !QGuiApplicationPrivate::instance()->isWindowBlocked(focus))
        QApplication::setActiveWindow(w);
}

void deliver(Input& in, QWidget* reader)
{
    if (WSI::KeyEvent* k = in.key()) {
        const quint64 id = keyIdentity(*k);
        QWidget* to = reader;
        if (k->keyType == QEvent::KeyPress && !k->repeat) {
            g_wentDownIn.insert(id, reader);
        } else {
            // A key goes up, and repeats, only in the window where it went down.
            const auto it = g_wentDownIn.constFind(id);
            if (it != g_wentDownIn.constEnd())
                to = it->data();
            else if (k->repeat)
                to = nullptr;
            if (k->keyType == QEvent::KeyRelease && !k->repeat)
                g_wentDownIn.remove(id);
            if (!staying(to) || (k->repeat && to != reader))
                return;
        }
        k->window = to->windowHandle();
        if (to == reader)
            activate(to);
    } else if (!in.window()) {
        return;
    }
    QGuiApplicationPrivate::processWindowSystemEvent(in.event.get());
}

void pump()
{
    g_posted = false;
    if (g_ending)
        return;
    while (!g_queue.empty()) {
        Input& front = g_queue.front();
        if (front.underHourglassOf && !running(front.underHourglassOf)) {
            g_queue.pop_front();
            continue;
        }
        QWidget* r = reader(front);
        if (!r)
            break;
        Input in = std::move(front);
        g_queue.pop_front();
        deliver(in, r);
    }
    activeWhereTheKeyboardIs();
}

void postPump()
{
    if (g_posted || g_queue.empty())
        return;
    g_posted = true;
    QMetaObject::invokeMethod(qApp, [] { pump(); }, Qt::QueuedConnection);
}

// Under X a release and a press of the same key at the same moment are read as the key held
// down and repeating; keys typed at once look just the same. A key repeats only once it has been
// held for the keyboard's repeat delay, so a release sooner than that after its press is the key
// let go, and the press behind it a new one.
class RepeatsTold {
public:
    void tell(WSI::KeyEvent& k)
    {
        const quint64 id = keyIdentity(k);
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

private:
    // The shortest delay before a held key repeats (a keyboard's setting starts at a quarter of a
    // second).
    static constexpr ulong kShortestRepeatDelayMs = 200;
    struct Down {
        ulong since = 0;         // when it went down, or last went down anew
        bool pressAgain = false; // let go: the next press is a new one
    };
    QHash<quint64, Down> down_;
};

// Takes the person's input from the window system into the queue.
class Queue : public QWindowSystemEventHandler {
public:
    bool sendEvent(WSI::WindowSystemEvent* e) override
    {
        Input in;
        switch (e->type) {
        case WSI::Close: {
            auto* c = static_cast<WSI::CloseEvent*>(e);
            if (!c->window)
                return QWindowSystemEventHandler::sendEvent(e);
            in.event = std::make_unique<WSI::CloseEvent>(*c);
            in.madeAt = monotonicMs();
            break;
        }
        case WSI::Key: {
            auto* k = static_cast<WSI::KeyEvent*>(e);
            if (g_awaitingElsewhere) {
                if (k->nativeScanCode != 0)
                    g_forElsewhere.emplace_back(k->keyType == QEvent::KeyPress, k->nativeScanCode);
                return true;
            }
            repeats_.tell(*k);
            in.event = std::make_unique<WSI::KeyEvent>(*k);
            in.madeAt = madeAt(k->timestamp);
            break;
        }
        case WSI::Mouse: {
            auto* m = static_cast<WSI::MouseEvent*>(e);
            const bool button = m->buttonType == QEvent::MouseButtonPress || m->buttonType == QEvent::MouseButtonRelease
                || m->buttonType == QEvent::MouseButtonDblClick;
            // A drag runs its own loop on the pointer's moves and release.
            if (!button || m->nonClientArea || (QDragManager::self() && QDragManager::self()->object()))
                return QWindowSystemEventHandler::sendEvent(e);
            in.event = std::make_unique<WSI::MouseEvent>(*m);
            in.madeAt = madeAt(m->timestamp);
            break;
        }
        default:
            return QWindowSystemEventHandler::sendEvent(e);
        }
        // Made once the person could see the hourglass of a command under way, for a window that
        // reads nothing meanwhile. A button let go is never lost: the window it went down in sees
        // it go up.
        const bool release = in.click() && in.click()->buttonType == QEvent::MouseButtonRelease;
        if (const Scope* c = runningCommand(); c && e->type != WSI::Close && !release && !typedAheadOf(*c, in)
            && Screen::MousePointer() != kDefault && in.madeAt >= Screen::MousePointerSince() + kReactionMs
            && !readerWhileRunning(*c, in) && !QApplication::activePopupWidget())
            in.underHourglassOf = c->id;
        g_queue.push_back(std::move(in));
        pump();
        return true;
    }

private:
    RepeatsTold repeats_;
};

// The X server sends a key to the window that has the keyboard when it is typed. A popup menu
// has it, and Qt destroys the menu's native window as the menu closes: a key typed at once
// behind the item's access key, read only once the item's command runs, names a window Qt no
// longer knows, and Qt drops it. It comes in for a window still there, and the queue gives it to
// the window that reads it.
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
        const TypedKey typed{t == XCB_KEY_PRESS, k->detail, k->time, k->state};
        const auto same = [&typed](const TypedKey& o) {
            return o.press == typed.press && o.code == typed.code && o.time == typed.time;
        };
        if ((e->response_type & 0x80) && std::any_of(g_fromTheDesktop.begin(), g_fromTheDesktop.end(), same))
            return true;
        // Keys for the desktop are this program's on its way out, when no window of its own is
        // up (typed at once behind the key that closed its last window), and once the program it
        // started has ended, until it has the keyboard back.
        const bool forTheDesktop = k->event == k->root;
        if (g_ending || (forTheDesktop && !anyWindowUp())) {
            g_lateKeys.push_back(typed);
            return true;
        }
        if (forTheDesktop) {
            if (!g_started || platform::processAlive(g_started))
                return true;
            g_fromTheDesktop.push_back(typed);
            if (g_fromTheDesktop.size() > 64)
                g_fromTheDesktop.pop_front();
            k->event = XCB_NONE;
        }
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
    static bool anyWindowUp()
    {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible())
                return true;
        return false;
    }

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

// The keys made here that nothing read, for the program that started this one, each with its
// release (the person let go of it before this program went); a key that went down here goes up
// here.
std::vector<TypedKey> unreadKeys()
{
    std::vector<TypedKey> made;
    for (const Input& in : g_queue)
        if (const WSI::KeyEvent* k = in.key(); k && k->nativeScanCode && !k->repeat)
            made.push_back({k->keyType == QEvent::KeyPress, k->nativeScanCode, quint32(k->timestamp),
                            quint16(k->nativeModifiers)});
    made.insert(made.end(), g_lateKeys.begin(), g_lateKeys.end());
    std::vector<TypedKey> keys;
    QHash<quint32, TypedKey> down;
    for (const TypedKey& k : made)
        if (k.press ? (down.insert(k.code, k), true) : down.remove(k.code) > 0)
            keys.push_back(k);
    for (TypedKey k : std::as_const(down)) {
        k.press = false;
        keys.push_back(k);
    }
    return keys;
}

} // namespace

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

void typedAheadGoesToAnotherProgram(qint64 pid)
{
    g_started = pid;
    if (pid > 0)
        hearKeysTypedIntoTheDesktop();
    g_forElsewhere.clear();
    std::deque<Input> stay;
    for (Input& in : g_queue) {
        if (const WSI::KeyEvent* k = in.key()) {
            if (k->nativeScanCode != 0)
                g_forElsewhere.emplace_back(k->keyType == QEvent::KeyPress, k->nativeScanCode);
        } else {
            stay.push_back(std::move(in));
        }
    }
    g_queue = std::move(stay);
    g_awaitingElsewhere = true;
    // They are typed once the other program's window has the keyboard. When none takes it
    // within a few seconds, they are typed where the keyboard is then: this program's window,
    // where the person typed them.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, deadline = QDeadlineTimer(kOtherProgramStartMs)] {
        const bool left = QGuiApplication::focusWindow() == nullptr;
        if (!left && !deadline.hasExpired())
            return;
        // What comes after is this program's again.
        g_awaitingElsewhere = false;
        if (!g_forElsewhere.empty())
            typeIntoTheFocusedWindow(g_forElsewhere);
        g_forElsewhere.clear();
        timer->deleteLater();
    });
    timer->start(kLookEveryMs);
}

void windowShown() { postPump(); }

void handBackUnreadKeys()
{
    if (g_startedBy <= 0 || !x11Connection())
        return;
    g_ending = true;
    // What the server sent before now, this program has read: the round trip comes back behind it.
    roundTrip();
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    if (const std::vector<TypedKey> keys = unreadKeys(); !keys.empty())
        handKeysToProgram(g_startedBy, keys);
}

void install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    // The programs this one starts hand back to it the keys typed ahead of their end.
    g_startedBy = qEnvironmentVariableIntValue(kStartedBy);
    qputenv(kStartedBy, QByteArray::number(QCoreApplication::applicationPid()));
    if (g_startedBy > 0)
        hearKeysTypedIntoTheDesktop();
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(new Queue);
    qApp->installNativeEventFilter(new KeysForAGoneWindow);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* w) {
        if (w && widgetOf(w))
            g_focusSerial = Form::showSerialNow();
        if (w && g_started && !platform::processAlive(g_started)) {
            g_started = 0;
            g_fromTheDesktop.clear();
        }
    });
}

CommandScope::CommandScope()
{
    Scope s;
    s.id = ++g_scopeIds;
    s.command = true;
    s.serial = Form::showSerialNow();
    s.startedAt = monotonicMs();
    s.window = actingForm();
    g_scopes.push_back(s);
}

CommandScope::~CommandScope()
{
    g_scopes.pop_back();
    postPump();
}

LoopScope::LoopScope(QWidget* window)
{
    Scope s;
    s.id = ++g_scopeIds;
    s.window = window;
    g_scopes.push_back(s);
    postPump();
}

LoopScope::~LoopScope()
{
    g_scopes.pop_back();
    // The person has dealt with a window of the command (by key, click or otherwise): what comes
    // now was made knowing the command runs.
    for (auto it = g_scopes.rbegin(); it != g_scopes.rend(); ++it)
        if (it->command) {
            it->answered = true;
            break;
        }
    activeWhereTheKeyboardIs();
    postPump();
}

} // namespace ui::typeahead
