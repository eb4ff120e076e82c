#pragma once
// The desktop shell: delete to the trash, the recently-used list, the desktop's opener and
// the host programs that stand in for the system's own dialogs and explorer.
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// ---- Delete --------------------------------------------------------------------------
// Flags of the shell's file operation.
enum : int { FOF_NOCONFIRMATION = 0x10, FOF_ALLOWUNDO = 0x40, FOF_SILENT = 0x04, FOF_NOERRORUI = 0x400 };
// Our own flag, beyond the shell's: a file that is not there is a failure the box reports (the
// file not found), as for the current picture and the rows of the program's own lists, since
// the person asked for that very file. Without it a missing file is passed over in silence.
enum : int { kReportNotFound = 0x10000 };
// The confirmation box the ui layer installs: asked once per delete unless
// FOF_NOCONFIRMATION is given; true = go ahead. Without a handler a confirmation counts as No.
using DeleteConfirmHandler = std::function<bool(const QString& winPath, bool toTrash)>;
void setDeleteConfirmHandler(DeleteConfirmHandler handler);
// The shell's failure box, installed by the ui layer: every delete that fails (unless told to be
// silent) shows its title and a text naming the file and the system's reason. Without a handler
// nothing is shown.
using DeleteFailureHandler = std::function<void(const QString& title, const QString& text)>;
void setDeleteFailureHandler(DeleteFailureHandler handler);
// Deletes a file, a link (never what it names) or an (empty or not) folder by drive path: with
// FOF_ALLOWUNDO into the freedesktop trash (the volume's own trash, else the home trash), else
// for good. A write-protected disk or read-only folder refuses either way. A failure shows the
// failure box unless FOF_NOERRORUI or FOF_SILENT is given. Returns 0 on success; otherwise a non-zero result:
// 2 the path does not exist, 5 access denied / cannot move to the trash, 0x4C7 the user
// answered No (the operation aborted).
enum : int { SHELL_DELETE_OK = 0, SHELL_DELETE_NOT_FOUND = 2, SHELL_DELETE_DENIED = 5, SHELL_DELETE_ABORTED = 0x4C7 };
int SHFileOperationDelete(const QString& winPath, int flags);
// The same for a caller with a failure box of its own: no box is shown, and a failure's reason
// (the system's text) goes to *reason.
int SHFileOperationDelete(const QString& winPath, int flags, QString* reason);

// ---- Recent documents ----------------------------------------------------------------
enum : int { SHARD_PIDL = 1, SHARD_PATH = 2 };
// Adds a file (drive path) to the freedesktop recently-used list
// (~/.local/share/recently-used.xbel, or $XDG_DATA_HOME); an empty path clears our own
// entries and leaves those of other programs. The file is rewritten atomically and stays
// valid XML; an unreadable list is left alone.
void SHAddToRecentDocs(int flags, const QString& winPath);
// The list's file (host path).
QString recentlyUsedFile();

// ---- Opener --------------------------------------------------------------------------
// Opens a web address or a file/folder (drive path) with the desktop's opener
// (xdg-open, as an argument vector). The ShellExecute result: > 32 on success,
// 2 when the file is missing, 31 when no opener could be started.
int ShellExecute(const QString& verb, const QString& fileOrUrl);

// ---- Host programs -------------------------------------------------------------------
enum class HostProgram { DisplayProperties, ScreenSaverProperties, MultimediaProperties,
                         FloppyFormat, DiskCopy, FileExplorer };
// Candidate commands in the order they are tried (program, then fixed arguments): the
// current desktop's own (XDG_CURRENT_DESKTOP), then those of no desktop in particular, then
// other desktops' programs.
QList<QStringList> hostProgramCandidates(HostProgram program);
// Starts the first candidate that is available and keeps running, with the extra arguments
// appended (the file explorer takes a folder as a host path); one that ends with an error
// at once counts as not started and the next is tried. Returns its process id, 0 when no
// candidate could be started.
qint64 startHostProgram(HostProgram program, const QStringList& extraArgs = {});
// Maps a system command line ("explorer.exe C:\x\", "rundll32.exe shell32.dll,Control_RunDLL
// desk.cpl,@0,3") to its host program and extra arguments; false when it is none of them.
// The explorer's folder becomes a host path (the home folder when none is given); a folder
// on a drive that is not ready throws Error.
bool hostProgramForCommandLine(const QString& commandLine, HostProgram* program, QStringList* extraArgs);

} // namespace platform
