#pragma once
// The busy state of a long command of one form: a loop over many files that lets events run
// (DoEventsWhenDue) while its form stays open. While one lives the hourglass shows and the
// form takes no click, key, wheel or drop, so nothing changes what the command works on
// (the selection, the folder, the list) under it. Its Cancel (the button, its access key,
// Esc, the close box) only asks the command to stop: the command tests cancelled() between
// its steps and ends itself, closing the form where it should, so nothing runs on from a
// form that was closed under it.
//
//     ui::LongCommand run(*this, CmdCancel);
//     for (...) {
//         ui::DoEventsWhenDue();
//         if (run.cancelled())
//             break;
//         ... one file ...
//     }
#include <QKeyCombination>
#include <QtGlobal>
#include <QPointer>
#include <functional>
#include <initializer_list>

class QEvent;
class QWidget;

namespace ui {

class CommandButton;
class Form;

// A command of a form whose own steps answer input while it lets events run: an edit that
// Clear Screen cancels, a search that Esc or Cancel stops. While one lives, input to its form
// goes through at once instead of waiting for the command; given the keys it answers, only
// those do, and every other key waits for the command in the order typed, so that no busy
// guard refuses what the person typed ahead. Keys typed ahead of the command (at once behind
// the key that started it, or before it started: the answer to the box it ends with) wait too,
// also Esc and Cancel's keys; only keys typed later stop it.
class TakesInputWhileRunning {
public:
    explicit TakesInputWhileRunning(Form& form);
    TakesInputWhileRunning(Form& form, std::initializer_list<QKeyCombination> keys);
    ~TakesInputWhileRunning();
    TakesInputWhileRunning(const TakesInputWhileRunning&) = delete;
    TakesInputWhileRunning& operator=(const TakesInputWhileRunning&) = delete;
};

// Whether a long command of `window` runs: its close box is then that command's Cancel.
bool closeCancelsLongCommand(const QWidget* window);

class LongCommand {
public:
    // cancel may be nullptr: then only Esc and the close box ask to stop.
    LongCommand(Form& form, CommandButton* cancel);
    ~LongCommand();
    LongCommand(const LongCommand&) = delete;
    LongCommand& operator=(const LongCommand&) = delete;

    bool cancelled() const { return cancelled_; }

private:
    class Filter;
    friend class Filter;
    Filter* filter_ = nullptr;
    QPointer<CommandButton> cancel_;
    std::function<void()> click_; // the button's own Click, given back at the end
    bool cancelled_ = false;
    const TakesInputWhileRunning input_; // its own guard decides about the form's input
};

// Whether a long command, or a command that takes input while it runs, holds `window` busy
// and answers the input `e` itself at once.
bool answeredWhileRunning(const QWidget* window, const QEvent* e);

} // namespace ui
