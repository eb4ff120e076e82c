#pragma once
// Top-level windows of our programs by caption, across processes: each open top-level
// window registers its caption in a per-user table ($XDG_RUNTIME_DIR/corvala/windows/),
// so FindWindow in one program sees the windows of the other. Entries of processes that
// have ended are ignored and removed.
#include <QString>

namespace platform {

// Registers a window of this process with its caption; returns its handle (> 0).
qint64 registerWindow(const QString& caption);
// Changes the caption of a registered window; no effect for an unknown handle.
void setWindowCaption(qint64 hwnd, const QString& caption);
void unregisterWindow(qint64 hwnd);
// Removes every entry of this process (at exit).
void unregisterAllWindows();

// Handle of a window whose caption is exactly this text (of any of our live processes),
// 0 when none. The class name is not used; it is kept for the original's calls.
qint64 FindWindow(const QString& className, const QString& caption);
// True when no top-level window of ours has this caption.
bool WindowNotFound(const QString& caption);
// Whether a handle names a registered window of a live process.
bool IsWindow(qint64 hwnd);
// Process id of a handle's owner (0 when unknown).
qint64 windowProcessId(qint64 hwnd);

// The table's folder (host path), created with mode 0700 on first use.
QString windowTableFolder();
// A folder of this user's runtime folder ($XDG_RUNTIME_DIR/corvala/<name>), created with
// mode 0700 on first use.
QString runtimeFolder(const QString& name);

} // namespace platform
