#include "ui/X11Hints.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QRect>
#include <QScreen>
#include <QThread>
#include <QElapsedTimer>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return a;
}

// The window last handed back the activation through the window manager, and since when: the
// manager gives it the focus a little later, maybe by way of another window.
QPointer<QWidget> g_activationAsked;
QElapsedTimer g_activationAskedAt;
// How long the focus is left to the manager: less than the last look of restoreActivationSoon,
// which moves it by hand if the manager never did.
constexpr int kManagerDeliversMs = 800;

// True while the focus is on its way to another window than `focus`.
bool activationInFlight(xcb_window_t focus)
{
    return g_activationAsked && g_activationAsked->isVisible() && g_activationAskedAt.elapsed() < kManagerDeliversMs
        && xcb_window_t(g_activationAsked->internalWinId()) != focus;
}

void restoreActivation()
{
    xcb_connection_t* c = x11Connection();
    if (!c || QApplication::activeWindow() || QApplication::activePopupWidget())
        return;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    free(reply);
    if (focus == XCB_NONE)
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || xcb_window_t(w->internalWinId()) != focus)
            continue;
        // Qt still takes it for its focus window (a box made active before the display moved
        // the focus to it, then closed): no focus event will come, so it is made active here.
        if (w->windowHandle() && w->windowHandle() == QGuiApplication::focusWindow()
            && !QGuiApplicationPrivate::instance()->isWindowBlocked(w->windowHandle())) {
            QApplication::setActiveWindow(w);
            return;
        }
        // The manager may have passed the focus to this window only on its way to the one asked
        // for: moving the focus by hand now would take it back from that one.
        if (activationInFlight(focus))
            return;
        // Off and back: the display reports the focus arriving, which Qt acts on.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, focus, XCB_CURRENT_TIME);
        xcb_flush(c);
        return;
    }
}
} // namespace

// A request about a window of ours, sent to the window manager through the root window.
static void askWindowManager(xcb_connection_t* c, xcb_window_t win, xcb_atom_t type,
                             std::initializer_list<uint32_t> data)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = win;
    ev.type = type;
    std::copy(data.begin(), data.end(), ev.data.data32);
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
}

void setSkipTaskbarAndPager(QWidget* window, bool skip)
{
    xcb_connection_t* c = window ? x11Connection() : nullptr;
    if (!c)
        return;
    const xcb_window_t win = xcb_window_t(window->winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t hints[2] = {atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), atom(c, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE)
        return;
    if (!window->isVisible()) {
        // Not mapped: the property itself. Qt adds its own states to it when it maps the window.
        std::vector<xcb_atom_t> atoms;
        const auto cookie = xcb_get_property(c, 0, win, state, XCB_ATOM_ATOM, 0, 1024);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
            if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
                const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
                atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
            }
            free(reply);
        }
        for (xcb_atom_t h : hints) {
            std::erase(atoms, h);
            if (skip)
                atoms.push_back(h);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                            atoms.data());
    } else {
        // Mapped: the window manager owns the property and takes requests
        // (_NET_WM_STATE_ADD / _REMOVE, the two states, from a normal application).
        askWindowManager(c, win, state, {skip ? 1u : 0u, hints[0], hints[1], 1u});
    }
    xcb_flush(c);
}

void setFixedBorderHints(QWidget* window, bool minimise, bool close)
{
    xcb_connection_t* c = window ? x11Connection() : nullptr;
    if (!c)
        return;
    const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE)
        return;
    enum : uint32_t { kFunctions = 1, kDecorations = 2 };
    enum : uint32_t { kFuncMove = 4, kFuncMinimize = 8, kFuncClose = 32 };
    enum : uint32_t { kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32 };
    uint32_t functions = kFuncMove, decorations = kDecorBorder | kDecorTitle | kDecorMenu;
    if (minimise) {
        functions |= kFuncMinimize;
        decorations |= kDecorMinimize;
    }
    if (close)
        functions |= kFuncClose;
    const uint32_t hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
    const xcb_window_t win = xcb_window_t(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, motif, motif, 32, 5, hints);
    // Managers that ignore the Motif functions still leave a dialog without minimise and
    // maximise buttons; "normal" stays as the fallback for those that know no dialogs.
    const xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t normal = atom(c, "_NET_WM_WINDOW_TYPE_NORMAL");
    const xcb_atom_t types[2] = {minimise ? normal : atom(c, "_NET_WM_WINDOW_TYPE_DIALOG"), normal};
    if (type != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, type, XCB_ATOM_ATOM, 32, minimise ? 1 : 2, types);
    xcb_flush(c);
}

namespace {
void writeTransientFor(QWidget* window, const QWindow* owner)
{
    xcb_connection_t* c = window ? x11Connection() : nullptr;
    if (!c || !window->isWindow() || !window->windowHandle() || !window->windowHandle()->handle())
        return;
    const xcb_window_t win = xcb_window_t(window->winId());
    // An owner not yet on screen is no window to the window manager: it is named once shown.
    if (owner && !owner->isVisible())
        return;
    if (owner && owner->handle()) {
        const xcb_window_t o = xcb_window_t(owner->winId());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &o);
    } else if (window->windowType() == Qt::Window) {
        xcb_delete_property(c, win, XCB_ATOM_WM_TRANSIENT_FOR);
    } else {
        return;
    }
    xcb_flush(c);
}
} // namespace

void writeOwnerHint(QWidget* window)
{
    if (window && window->windowHandle())
        writeTransientFor(window, window->windowHandle()->transientParent());
}

void writeOwnerHint(QWidget* window, QWidget* owner)
{
    if (owner)
        owner->winId();
    writeTransientFor(window, owner ? owner->windowHandle() : nullptr);
}

std::optional<QRect> outerFrameOnScreen(QWidget* window)
{
    xcb_connection_t* c = window ? x11Connection() : nullptr;
    if (!c || !window->isVisible())
        return std::nullopt;
    // The window manager's frame: the ancestor of the window that is a child of the root.
    xcb_window_t w = xcb_window_t(window->winId());
    for (int depth = 0; depth < 8; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return std::nullopt;
        const xcb_window_t parent = tree->parent, root = tree->root;
        free(tree);
        if (parent == root || parent == XCB_NONE)
            break;
        w = parent;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g)
        return std::nullopt;
    const QRect r(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    free(g);
    return r;
}

namespace {
bool windowManagerRuns(xcb_connection_t* c);

std::optional<QMargins> readFrameExtents(xcb_connection_t* c, xcb_window_t win, xcb_atom_t extents)
{
    xcb_get_property_reply_t* reply
        = xcb_get_property_reply(c, xcb_get_property(c, 0, win, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> m;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        m = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])); // left, right, top, bottom
    }
    free(reply);
    return m;
}
} // namespace

std::optional<QMargins> frameToCome(QWidget* window)
{
    // A manager that has never answered is not asked again once it let a request go by: each
    // box would wait for it. One that answers is waited for a while, as under load.
    enum class Answers { Unknown, Yes, Never };
    static Answers answers = Answers::Unknown;
    xcb_connection_t* c = window ? x11Connection() : nullptr;
    if (answers == Answers::Never || !c || !window->isWindow() || !windowManagerRuns(c))
        return std::nullopt;
    const xcb_window_t win = xcb_window_t(window->winId());
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE || request == XCB_ATOM_NONE)
        return std::nullopt;
    // An answer left from an earlier showing may no longer hold (other hints, another type):
    // the property goes, and the manager's answer for the hints of now is waited for.
    xcb_delete_property(c, win, extents);
    askWindowManager(c, win, request, {});
    xcb_flush(c);
    QElapsedTimer waited;
    waited.start();
    do {
        if (const auto m = readFrameExtents(c, win, extents)) {
            answers = Answers::Yes;
            return m;
        }
        QThread::msleep(2);
    } while (waited.elapsed() < (answers == Answers::Yes ? 1000 : 250));
    if (answers == Answers::Unknown)
        answers = Answers::Never;
    return std::nullopt;
}

QRect placeFrameCentred(QWidget* window, const QRect& over, const QMargins& guess)
{
    const QMargins m = frameToCome(window).value_or(guess);
    QRect frame(QPoint(), window->size().grownBy(m));
    frame.moveCenter(over.center());
    const QScreen* screen = QGuiApplication::screenAt(over.center());
    if (!screen)
        screen = window->screen();
    if (const QRect area = screen ? screen->availableGeometry() : QRect(); !area.isEmpty()) {
        // A frame larger than the area keeps its title bar in sight: its corner at the area's.
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    }
    // The client's own place: Qt takes a move of a window it knows no frame of for the client's.
    window->setGeometry(QRect(frame.topLeft() + QPoint(m.left(), m.top()), window->size()));
    return frame;
}

namespace {
bool isMinimised(const QWidget* w) { return w->windowState() & Qt::WindowMinimized; }

// Every modal window that is minimised comes back, the innermost last, with the activation.
void bringBackModalWindows()
{
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        return;
    bool any = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal() && isMinimised(w)) {
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            any = true;
        }
    }
    if (!any)
        return;
    top->show();
    top->raise();
    top->activateWindow();
}

// A minimised modal window comes back at once.
class ModalMinimiseWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::WindowStateChange) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow() && w->isModal() && isMinimised(w))
                QTimer::singleShot(0, qApp, bringBackModalWindows);
        }
        return false;
    }
};

// A click on, or the focus arriving at, one of our windows while a modal window is out of
// sight: the window manager let the user reach a blocked owner, so the modal comes back.
class BlockedOwnerWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const uint8_t kind = static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
        if (kind != XCB_BUTTON_PRESS && kind != XCB_FOCUS_IN)
            return false;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && isMinimised(modal))
            QTimer::singleShot(0, qApp, bringBackModalWindows);
        return false;
    }
};
} // namespace

namespace {
// A round trip through the window manager: it answers a frame-extents request for a window of
// ours by setting the window's _NET_FRAME_EXTENTS, after everything it was sent before.
class WindowManagerRoundTrip : public QAbstractNativeEventFilter {
public:
    struct Job {
        quint64 ticket = 0;
        QPointer<QObject> context;
        std::function<void()> then;
        bool done = false;
    };

    static WindowManagerRoundTrip* get(xcb_connection_t* c)
    {
        static WindowManagerRoundTrip* trip = nullptr;
        if (!trip) {
            trip = new WindowManagerRoundTrip(c);
            qApp->installNativeEventFilter(trip);
        }
        return trip;
    }

    void ask(QObject* context, std::function<void()> then)
    {
        std::erase_if(jobs_, [](const std::shared_ptr<Job>& j) { return j->done; });
        auto job = std::make_shared<Job>();
        job->ticket = ++sent_;
        job->context = context;
        job->then = std::move(then);
        jobs_.push_back(job);
        askWindowManager(c_, window_, request_, {});
        xcb_flush(c_);
        QTimer::singleShot(2000, qApp, [job] { run(job); });
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = static_cast<const xcb_property_notify_event_t*>(message);
        if (p->window != window_ || p->atom != answer_)
            return false;
        ++answered_;
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            const std::shared_ptr<Job> job = *it;
            if (!job->done && job->ticket > answered_) {
                ++it;
                continue;
            }
            // Later, so that the window states read before the answer are handled first.
            if (!job->done)
                QTimer::singleShot(0, qApp, [job] { run(job); });
            it = jobs_.erase(it);
        }
        return false;
    }

private:
    explicit WindowManagerRoundTrip(xcb_connection_t* c) : c_(c)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window_ = xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, 0, window_, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        request_ = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
        answer_ = atom(c, "_NET_FRAME_EXTENTS");
    }

    static void run(const std::shared_ptr<Job>& job)
    {
        if (job->done)
            return;
        job->done = true;
        // The window states the manager set before it answered are queued for Qt still: they
        // are handled first, whatever order the event loop's sources take.
        QWindowSystemInterface::flushWindowSystemEvents();
        if (job->context && job->then)
            job->then();
    }

    xcb_connection_t* c_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t request_ = XCB_ATOM_NONE;
    xcb_atom_t answer_ = XCB_ATOM_NONE;
    quint64 sent_ = 0;
    quint64 answered_ = 0;
    std::vector<std::shared_ptr<Job>> jobs_;
};

bool windowManagerRuns(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return false;
    xcb_get_property_reply_t* reply
        = xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool runs = reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) >= 4;
    free(reply);
    return runs;
}
} // namespace

void afterWindowManager(QObject* context, std::function<void()> then)
{
    xcb_connection_t* c = x11Connection();
    if (!c || !windowManagerRuns(c)) {
        QTimer::singleShot(0, context, std::move(then));
        return;
    }
    WindowManagerRoundTrip::get(c)->ask(context, std::move(then));
}

void bringBackSoon(QWidget* window)
{
    QTimer::singleShot(0, window, [window] {
        if (window->isVisible() && isMinimised(window)) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->show();
            window->raise();
        }
    });
}

void keepModalWindowsInSight()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    qApp->installEventFilter(new ModalMinimiseWatch);
    if (x11Connection())
        qApp->installNativeEventFilter(new BlockedOwnerWatch);
}

void returnActivationTo(QWidget* opener)
{
    if (!opener || !opener->isVisible() || isMinimised(opener))
        return;
    opener->raise();
    opener->activateWindow();
    g_activationAsked = opener;
    g_activationAskedAt.start();
}

void handKeyboardOn(QWidget* leaving, QWidget* next)
{
    if ((!next || next == leaving || !next->isVisible()) && leaving)
        if (QWindow* w = leaving->windowHandle(); w && w->transientParent())
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->windowHandle() == w->transientParent())
                    next = t;
    if (next == leaving)
        return;
    xcb_connection_t* c = x11Connection();
    if (!c || !leaving || !next || !next->isVisible() || isMinimised(next) || !next->windowHandle()
        || QGuiApplication::focusWindow() != leaving->windowHandle() || QApplication::activePopupWidget())
        return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(next->internalWinId()), XCB_CURRENT_TIME);
    xcb_flush(c);
}

void restoreActivationSoon()
{
    // The window manager gives the focus to the next window a little later, and Qt may have
    // taken that window's focus before it let the closed one go: look again for a while, so
    // the window with the focus is the one whose shortcuts the keys reach.
    for (const int ms : {0, 100, 300, 1000})
        QTimer::singleShot(ms, qApp, restoreActivation);
}

namespace {
// A window that loses Qt's activation with none taking it over (a box closing that Qt made
// active before the display gave it the focus): the focus may never have left the window
// beneath, so no focus change would ever tell Qt.
class DeactivationWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::WindowDeactivate && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow())
            QTimer::singleShot(0, qApp, restoreActivation);
        return false;
    }
};
} // namespace

void keepActivationWithInputFocus()
{
    if (!x11Connection())
        return;
    qApp->installEventFilter(new DeactivationWatch);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* now) {
        if (!now)
            restoreActivationSoon();
    });
}

bool typeIntoTheFocusedWindow(const std::vector<std::pair<bool, quint32>>& keys)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    for (const auto& [press, code] : keys)
        xcb_test_fake_input(c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, uint8_t(code), XCB_CURRENT_TIME, screen->root, 0, 0, 0);
    xcb_flush(c);
    return true;
}

namespace {
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The process a top-level window (or a window inside one) belongs to, as it tells; 0: none.
qint64 processOf(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_atom_t pid = atom(c, "_NET_WM_PID");
    for (int depth = 0; w != XCB_NONE && depth < 8; ++depth) {
        Reply<xcb_get_property_reply_t> p(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, pid, XCB_ATOM_CARDINAL, 0, 1), nullptr), &std::free);
        if (p && p->format == 32 && xcb_get_property_value_length(p.get()) == 4)
            return *static_cast<const quint32*>(xcb_get_property_value(p.get()));
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
        if (!tree || tree->parent == tree->root)
            return 0;
        w = tree->parent;
    }
    return 0;
}
} // namespace

namespace {
// The windows a property of the root window names (at most `most`), in its order.
std::vector<xcb_window_t> windowsNamedByRoot(xcb_connection_t* c, xcb_window_t root, const char* name, uint32_t most)
{
    Reply<xcb_get_property_reply_t> p(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom(c, name), XCB_ATOM_WINDOW, 0, most), nullptr), &std::free);
    if (!p || p->format != 32)
        return {};
    const auto* ws = static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
    return {ws, ws + xcb_get_property_value_length(p.get()) / 4};
}
} // namespace

void roundTrip()
{
    if (xcb_connection_t* c = x11Connection())
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool handKeysToProgram(qint64 pid, const std::vector<TypedKey>& keys)
{
    xcb_connection_t* c = x11Connection();
    const xcb_screen_t* screen = c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data : nullptr;
    if (!screen || pid <= 0)
        return false;
    // Its active window when it has the keyboard, else its newest one the window manager knows.
    std::vector<xcb_window_t> candidates = windowsNamedByRoot(c, screen->root, "_NET_ACTIVE_WINDOW", 1);
    const std::vector<xcb_window_t> managed = windowsNamedByRoot(c, screen->root, "_NET_CLIENT_LIST", 4096);
    candidates.insert(candidates.end(), managed.rbegin(), managed.rend());
    const auto to = std::find_if(candidates.begin(), candidates.end(),
                                 [c, pid](xcb_window_t w) { return w != XCB_NONE && processOf(c, w) == pid; });
    if (to == candidates.end())
        return false;
    for (const TypedKey& k : keys) {
        xcb_key_press_event_t e{};
        e.response_type = k.press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        e.detail = xcb_keycode_t(k.code);
        e.time = k.time;
        e.root = screen->root;
        e.event = *to;
        e.child = XCB_NONE;
        e.state = k.state;
        e.same_screen = 1;
        xcb_send_event(c, 0, *to, k.press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&e));
    }
    // A program that ends at once could leave them unsent: the server drops what it has not
    // read of a client that has gone. The round trip comes back once it has sent them.
    roundTrip();
    return true;
}

void hearKeysTypedIntoTheDesktop()
{
    static bool hearing = false;
    xcb_connection_t* c = x11Connection();
    const xcb_screen_t* screen = c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data : nullptr;
    if (!screen || std::exchange(hearing, true))
        return;
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, screen->root), nullptr), &std::free);
    if (!a)
        return;
    const uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

} // namespace ui
