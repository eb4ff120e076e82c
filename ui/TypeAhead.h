#pragma once
// One queue for the person's input. Every key press and release, every click and every close
// request (the close box, Alt+F4) from the window system enters one queue in the order the
// person made it, and each is read, in that order, when a window waits for the person, by the
// window that waits then, whatever window the window system sent it to:
//   - a modal form or box in its loop (an active popup menu in its own);
//   - with no loop and no command running, the window the person is in: a window the program
//     has shown since the window manager last moved the keyboard (a desktop gives a new window
//     the keyboard as it shows), else the active window;
//   - while a command runs, nobody, with two exceptions: a window the command opened (its
//     progress window) and a window that reads input while its command runs (a long command's
//     Cancel, a browser building its page, a search) read what the person made once the command
//     was under way; what was made before (typed ahead of it) waits for the command's next loop
//     or its end.
// A key goes up in the window where it went down, and a key held down repeats only there. Input
// made under the hourglass into a window that reads nothing meanwhile does nothing once the
// command has ended, as the busy commands do.
#include <QPointer>

class QWidget;

namespace ui {

class Form;

namespace typeahead {

// The least time in which a person reacts to what the program shows (a window, the hourglass):
// input made sooner after a command started was typed ahead of it.
inline constexpr int kReactionMs = 250;

// Installs the window-system hook (once; the first form does it).
void install();

// The running command has started another program (its process number), whose window takes the
// keyboard: the keys typed ahead of that window (those waiting, and those that come before it has
// the keyboard) are typed into it once it has; if none takes the keyboard, into this program's
// window after all. Once it has ended, keys typed while no window has the keyboard are this
// program's.
void typedAheadGoesToAnotherProgram(qint64 pid);

// The program ends. Keys typed ahead of its end, read by nothing here, were meant for the window
// that gets the keyboard next: when this program was started by another of ours (Screen Saver
// Settings by the main window), they go to that program, whichever window has the keyboard.
void handBackUnreadKeys();

// A form has shown: it may be the window that reads what waits.
void windowShown();

// While `hidden` is out of sight for a moment of a command (the main window during a screen
// capture), a window of ours off the screen keeps the keyboard: what is typed meanwhile is read
// as typed into `hidden`, rather than reaching no window of ours. Afterwards the keyboard goes
// back to `hidden` once the window manager has shown it again. Nothing is kept unless `hidden`
// has the keyboard when it starts.
class KeyboardKept {
public:
    explicit KeyboardKept(QWidget* hidden);
    ~KeyboardKept();
    KeyboardKept(const KeyboardKept&) = delete;
    KeyboardKept& operator=(const KeyboardKept&) = delete;
};

// A handler the person started runs: what the person makes meanwhile waits in the queue.
class CommandScope {
public:
    CommandScope();
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
};

// A nested loop that waits for the person in `window` (a modal form or box; nullptr: the test
// seam that stands in for one, which reads nothing from the queue).
class LoopScope {
public:
    explicit LoopScope(QWidget* window);
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;
};

} // namespace typeahead
} // namespace ui
