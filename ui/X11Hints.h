#pragma once
// Window manager hints that Qt has no property for, set on X11 and ignored elsewhere.
class QWidget;

namespace ui {

// Keeps a top-level window out of the task bar and the pager (or lets it back in).
void setSkipTaskbarAndPager(QWidget* window, bool skip);

// A fixed border on a top-level window: no resizing handle or maximise button, a minimise
// button and a close button only as asked (the Motif hints that window managers read). One
// without a minimise button is a dialog to the window manager too, which most managers draw
// with a close button alone.
void setFixedBorderHints(QWidget* window, bool minimise, bool close);

// A modal window is never left minimised behind the windows it blocks (some window managers
// offer minimise on every window): minimised, or its blocked owner clicked or focused, it
// comes back on top with the activation. Installed once for the application.
void keepModalWindowsInSight();

// Once a box or dialog has closed: the window that opened it gets the activation back and
// lies on top, whatever window the window manager chose to focus instead (a full-screen view
// kept out of the task bar is skipped by some managers' choice).
void returnActivationTo(QWidget* opener);

// Qt can be left with no active window while the display's input focus stays on one of our
// windows (a form hidden while its activation was on the way takes the activation along, and
// no new focus event comes for the window that kept the focus). Shortcuts and access keys
// would then do nothing until the user switched windows. These hand the activation back to
// the window that holds the input focus: at once after such a loss, and on every loss Qt
// reports.
void restoreActivationSoon();
void keepActivationWithInputFocus();

} // namespace ui
