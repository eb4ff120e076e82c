#pragma once
// Keys typed at once do what the same keys typed one by one do: each is read in order by the
// window that would have it had the person waited, before typing it, for the window the key
// before it asked for. So a key typed ahead of a command (at once behind the key that started
// it, or before it started while the program was held up) waits for the command's next window
// that waits for the person (its dialog, its question) or for its end, whatever window the
// window system sent it to, Esc and Cancel's keys too; a key typed into a window on its way out
// goes to the window the person is back in once it has gone; a key typed later, while the
// command runs, goes to the window the command opened (its progress window) or to a window that
// reads input while it runs (a long command's Cancel, a browser building its page); typed while
// the hourglass shows into a window that reads nothing meanwhile, it does nothing, as the busy
// commands do, and never acts once the command has ended. A key held down repeats only in the
// window where it went down. A close request (the close box, Alt+F4) for a window a running
// command holds waits for the command's end, so an edit under way is asked about. Where the
// window manager has not yet moved the keyboard, the window system's window is not the answer.
// One application filter and one window-system hook apply this to every form.
#include <QPointer>

class QEvent;
class QWidget;

namespace ui {

class Form;

namespace typeahead {

// Installs the filter (once; the first form does it).
void install();

// Whether the key the window system delivers now was typed ahead of a running command that has
// not yet opened a window waiting for the person: typed at once behind the key that started it
// (keys come in bursts, each key closer to the one before than any person types), or queued
// before it started, while the program was too busy to read it. Such a key waits for the
// command's next window, or its end, as typed one by one; it does not stop the command.
bool deliveringTypedAhead();

// The running command has started another program, whose window takes the keyboard: the keys
// typed ahead of the command were meant for that window, which this program cannot type into;
// they go nowhere here (never to the window beneath, where Esc would end the program).
void typedAheadGoesToAnotherProgram();

// A form has shown: keys typed into a window a running command holds busy may be its.
void windowShown();
bool deliveringKeyOf(quint64 burst);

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

// A handler the person started runs: keys for the forms that were open before it, and
// clicks on its own form, are held until it returns; keys typed at once with the key that
// started it are held for the next window it opens that waits for the person (or its end),
// whatever window they were sent to.
class CommandScope {
public:
    CommandScope();
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    const QEvent* saved_ = nullptr;
    bool savedOverride_ = false;
};

// A nested loop that waits for the person (a modal form or box, or the test seam that stands
// in for one): input runs as usual inside it, and the keys held for the command that opened
// it go to `window` (nullptr: held keys stay held until the command returns).
class LoopScope {
public:
    explicit LoopScope(QWidget* window);
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;
};

} // namespace typeahead
} // namespace ui
