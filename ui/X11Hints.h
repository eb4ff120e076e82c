#pragma once
// Window manager hints that Qt has no property for, set on X11 and ignored elsewhere.
#include <QMargins>
#include <QRect>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QObject;
class QWidget;
struct xcb_connection_t;

namespace ui {

// The program's connection to the X server (nullptr off X11).
xcb_connection_t* x11Connection();

// Keys typed while no window has the keyboard (between one window going and the window manager
// giving the keyboard to another) come to this program too, for the root window.
void hearKeysTypedIntoTheDesktop();

// Keeps a top-level window out of the task bar and the pager (or lets it back in).
void setSkipTaskbarAndPager(QWidget* window, bool skip);

// A fixed border on a top-level window: no resizing handle or maximise button, a minimise
// button and a close button only as asked (the Motif hints that window managers read). One
// without a minimise button is a dialog to the window manager too, which most managers draw
// with a close button alone.
void setFixedBorderHints(QWidget* window, bool minimise, bool close);

// The window manager keeps a window above its owner only, not above every window of the
// program: WM_TRANSIENT_FOR names the window's transient parent (or goes when it has none).
// Qt writes it for dialog-type windows alone, and anew on each show, so this follows a show.
void writeOwnerHint(QWidget* window);
// The same with the owner named apart from the transient parent Qt uses for input.
void writeOwnerHint(QWidget* window, QWidget* owner);

// Where the window manager's frame of a shown window lies on the screen, as the X server has
// it (Qt's own idea of the frame can lag behind); none off X11.
std::optional<QRect> outerFrameOnScreen(QWidget* window);

// The frame the window manager will draw around a window not yet on the screen, as it tells
// it for the window's own hints (_NET_REQUEST_FRAME_EXTENTS): a window placed by its frame is
// placed before it shows, not moved once it does. None off X11, without a window manager, or
// when the manager does not answer within a moment.
std::optional<QMargins> frameToCome(QWidget* window);

// Places a window not yet on the screen so that its frame, as the window manager will draw it,
// is centred over `over` (a frame on the screen), inside the work area; `guess` stands for the
// frame where the window manager tells none. Returns the frame's rectangle.
QRect placeFrameCentred(QWidget* window, const QRect& over, const QMargins& guess);

// A window that offers no minimise is never left minimised (some window managers minimise
// every window on request, or with its owner): it comes back at once, without the activation.
void bringBackSoon(QWidget* window);

// A modal window is never left minimised behind the windows it blocks (some window managers
// offer minimise on every window): minimised, or its blocked owner clicked or focused, it
// comes back on top with the activation. Installed once for the application.
void keepModalWindowsInSight();

// Runs `then` (on the GUI thread, context alive) once the window manager has handled every
// request made before the call: a minimise it was asked for before a window went has then
// reached the windows' states. At once where there is no window manager; after two seconds
// where it does not answer.
void afterWindowManager(QObject* context, std::function<void()> then);

// Once a box or dialog has closed: the window that opened it gets the activation back and
// lies on top, whatever window the window manager chose to focus instead (a full-screen view
// kept out of the task bar is skipped by some managers' choice).
void returnActivationTo(QWidget* opener);

// A window about to leave the screen while it has the keyboard passes the display's input
// focus to `next` (none, or one not on screen: the window it stands over) itself, before it
// goes: the window manager would move it only later, and keys typed in between would reach
// no window of the program.
void handKeyboardOn(QWidget* leaving, QWidget* next = nullptr);

// Qt can be left with no active window while the display's input focus stays on one of our
// windows (a form hidden while its activation was on the way takes the activation along, and
// no new focus event comes for the window that kept the focus; a box made active before the
// display gave it the focus, then closed). Shortcuts and access keys would then do nothing
// until the user switched windows. These hand the activation back to the window that holds
// the input focus: at once after such a loss, and whenever Qt is left with no active window.
void restoreActivationSoon();
void keepActivationWithInputFocus();

// Types the keys (press or release, by X key code) into whatever window has the keyboard now,
// as the keyboard would: keys typed ahead of a command that started another program are that
// program's. False where there is no X display that takes typed input.
bool typeIntoTheFocusedWindow(const std::vector<std::pair<bool, quint32>>& keys);

// A key as the person typed it: pressed or let go, its X key code, the server's time of it and
// the modifiers held.
struct TypedKey {
    bool press = false;
    quint32 code = 0;
    quint32 time = 0;
    quint16 state = 0;
};

// Returns once the X server has handled every request this program sent before.
void roundTrip();

// Gives the keys to a window of the program with that process number, as if typed into it,
// whichever window has the keyboard. False when it has no window on the screen or off X11.
bool handKeysToProgram(qint64 pid, const std::vector<TypedKey>& keys);

} // namespace ui
