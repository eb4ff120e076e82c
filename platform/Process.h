#pragma once
// Starting programs: always with an argument vector, never through a shell.
// Every start goes through the launcher, which tests replace with a recorder.
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// The outside-effect seam. Programs are host executables (absolute path, or a bare name
// looked up on PATH); handles are > 0 and stay valid until closeHandle.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Whether a program can be started (an executable file, or a name found on PATH).
    virtual bool available(const QString& program) = 0;
    // Starts a child that can be waited for; 0 when it cannot be started.
    virtual qint64 start(const QString& program, const QStringList& args) = 0;
    // Starts a program that runs on its own (never waited for); its process id, 0 on failure.
    virtual qint64 startDetached(const QString& program, const QStringList& args) = 0;
    // As startDetached, but a program that ends with an error within graceMs (a settings
    // program that refuses to run outside its own desktop) counts as not started: 0.
    virtual qint64 startDetachedWatched(const QString& program, const QStringList& args, int graceMs) = 0;
    // Waits for a started child; true when it has ended within timeoutMs (-1: no limit).
    virtual bool wait(qint64 handle, int timeoutMs = -1) = 0;
    // Ends a started child with the given exit code (the signal on Linux); true when sent.
    virtual bool terminate(qint64 handle, int exitCode = 0) = 0;
    virtual qint64 processId(qint64 handle) = 0;     // 0 for an unknown handle
    virtual int exitCode(qint64 handle) = 0;         // -1 while running or unknown
    virtual void closeHandle(qint64 handle) = 0;
};

// The real launcher (posix_spawn; detached starts are reaped by a double fork).
std::unique_ptr<Launcher> makeSystemLauncher();
// The launcher in use; the system launcher unless a test installed another.
Launcher& launcher();
// Installs a launcher (tests); nullptr returns to the system launcher.
void setLauncher(Launcher* l);

// Folder that holds our executables (CorvMain, CorvSCR); default: the running program's folder.
void setProgramFolder(const QString& hostFolder);
QString programFolder();

// Program names the program uses, mapped to our executables in the program folder:
// "CORVMAIN.EXE" -> CorvMain; "Corvala Screen Saver.SCR", "CorvSCR.SCR" -> CorvSCR
// (without regard to case). Empty for other names.
QString ourExecutableFor(const QString& fileName);

// Whether a folder (drive path, with or without "\") holds a program under one of the names
// the program uses: the file itself or our executable for that name ("CORVMAIN.EXE" is our
// CorvMain), as a normal file. Throws Error for a drive that is not ready.
bool programPresent(const QString& winFolder, const QString& fileName);

// A drive path of a program ("C:\Corvala\CORVMAIN.EXE") -> the host executable to run.
// A mapped name runs ours: beside it when present there, else the file itself when it is
// executable, else ours in the program folder. Any other name runs the file when it is
// executable; empty when not. Throws Error for a drive that is not ready.
QString hostProgramFor(const QString& winProgramPath);

// Splits a command line as the program writes them (no quotation marks): the program is
// the text up to the first ".EXE", ".SCR", ".COM" or ".BAT" followed by a blank or the end,
// else up to the first blank; the rest (leading blanks dropped) is one argument, so the
// started program sees the rest of the line as written.
struct CommandLine { QString program; QString rest; };
CommandLine splitCommandLine(const QString& commandLine);

// The toolkit's program start: a command line the program builds, such as
// "<path>CORVMAIN.EXE /C", "explorer.exe C:\Pictures\" or a control panel line of
// rundll32. System programs are mapped to host programs (see Shell.h), ours to our
// executables; the rest is started as a program of that drive path.
// Returns the task id (process id, > 0); throws Error(FileNotFound) when nothing can be started.
// windowStyle is accepted for the original's calls and otherwise ignored.
qint64 Shell(const QString& commandLine, int windowStyle = 1);

// CreateProcess for a command line: a child that can be waited for. 0 when it cannot
// be started (the reason in lastProcessError()).
qint64 CreateProcess(const QString& commandLine);
int lastProcessError();      // the system's error number of the last failed CreateProcess (2 = not found)
// WaitForSingleObject on a process handle: 0 (ended), 0x102 (timeout), -1 (bad handle).
enum : int { WAIT_OBJECT_0 = 0, WAIT_TIMEOUT = 0x102, WAIT_FAILED = -1 };
int WaitForSingleObject(qint64 handle, int timeoutMs = -1);
bool TerminateProcess(qint64 handle, int exitCode);
bool CloseHandle(qint64 handle);

qint64 GetCurrentProcessId();
// Whether a process id names a running process (zombies count as ended).
bool processAlive(qint64 pid);

} // namespace platform
