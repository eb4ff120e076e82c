#pragma once
// Window manager hints that Qt has no property for, set on X11 and ignored elsewhere.
class QWidget;

namespace ui {

// Keeps a top-level window out of the task bar and the pager (or lets it back in).
void setSkipTaskbarAndPager(QWidget* window, bool skip);

} // namespace ui
