#pragma once
// Keys in the order pressed. Keys typed while the program is busy in a handler (one that yields
// with DoEvents, or sets up a modal window) are held and handled one at a time once it has
// returned, by the window that has the focus then; a modal window or box the handler opens
// takes the keys typed after the command that opened it, also those the window system still
// sends to the window it blocks; a form that has begun closing takes no more keys. One
// application filter applies these rules to every form.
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

// A form has shown: keys typed into a window a running command holds busy may be its.
void windowShown();
bool deliveringKeyOf(quint64 burst);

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
