#pragma once
// Window manager hints that Qt has no property for, set on X11 and ignored elsewhere.
class QWidget;

namespace ui {

// Keeps a top-level window out of the task bar and the pager (or lets it back in).
void setSkipTaskbarAndPager(QWidget* window, bool skip);

// Qt can be left with no active window while the display's input focus stays on one of our
// windows (a form hidden while its activation was on the way takes the activation along, and
// no new focus event comes for the window that kept the focus). Shortcuts and access keys
// would then do nothing until the user switched windows. These hand the activation back to
// the window that holds the input focus: at once after such a loss, and on every loss Qt
// reports.
void restoreActivationSoon();
void keepActivationWithInputFocus();

} // namespace ui
