#pragma once
// Small routines that every window uses to ask the system for folders, disk space, desktop
// settings and metrics, to delete a file through the shell, to resolve a shortcut and to
// drive the help program. None shows a message; failures come back as special results.
#include <QString>
#include <QtGlobal>

#include "platform/System.h"

// The temporary folder with a trailing "\"; gAppPath when the system has none.
// gApiResult: characters returned.
QString GetTempDir();
// The Windows folder with a trailing "\". A failed query gives "C:\WINDOWS\", so that callers
// that build names from it never get a bare "\". gApiResult: characters returned.
QString GetWindowsDir();
// The system folder with a trailing "\"; empty when the system has none.
QString GetSystemDir();
// Which of the program's own folders a folder is: by its name, else by identity (device and
// inode), so that another spelling, a link, a bind mount or another drive letter is known too.
// Every protection of these folders asks this.
enum class OwnFolder { None, Program, Windows, System };
OwnFolder OwnFolderOf(const QString& folder);
// The system's short form of an existing path, trimmed, with a trailing "\"; empty when the
// path does not exist. This system has no 8.3 names: the path comes back as given.
using platform::GetShortPath;
// Free bytes of a drive root such as "A:\" (64-bit: a large drive gives its real figure).
// 0 when the query fails (drive not ready); -1 for any other error. gApiResult: the query's result.
qint64 GetDiskFreeBytes(const QString& root);
// The desktop wallpaper file; empty when none is set, the value is missing or it is "(None)".
QString GetWallpaperPath();
// The desktop pattern of win.ini, trimmed; empty when none or "(None)".
QString GetDesktopPattern();
// Height of a window caption plus a menu bar, twips.
qint32 GetTitleAndMenuHeight();
// Deletes one file through the shell: to the recycle bin when gUseRecycleBin is on, else for
// good; confirm False (0) deletes without asking. gApiResult: the shell's result (0 = success).
void ShellDeleteFile(const QString& path, qint16 confirm);
// The same for the current picture or a row of the program's own lists: the entry of exactly
// that name, never a file that only another spelling of it names (platform::toHost).
void ShellDeleteFileExact(const QString& path, qint16 confirm);
// The target path of a ".LNK" shortcut. Throws platform::Error when it cannot be resolved.
QString ResolveShortcutTarget(const QString& shortcutPath);

// Help: InitHelp sets the owner window (gMainHwnd) and the application's help file
// (gAppHelpFile = gAppPath & "CORVMAIN.HLP"); the others pass both to the help program.
void InitHelp(qint64 owner);
void ShowHelpContents();
void CloseHelp();

// The screen's size in twips.
qint64 ScreenWidthTwips();
qint64 ScreenHeightTwips();
