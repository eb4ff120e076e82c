/*
 * Starts host programs from Windows-style command lines and manages the handles by which callers
 * wait for them, end them and let them go. Shell and CreateProcess both split the line, find a
 * host executable and hand it to the current launcher. Shell returns the process id of a detached
 * program, while CreateProcess returns a handle to a child that the launcher has to collect. Such
 * a handle means something only to the launcher that gave it out, until CloseHandle. The launcher
 * in use, the program folder and the last error code live in one static state.
 */
#include "platform/Process.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed on as it stands, so programs started here inherit this process's environment.
extern char** environ;

namespace platform {

namespace {

// The start check of a program lasts up to its grace time: the program's own windows go on
// repainting meanwhile, while the user's input waits for the answer.
void awaitReadable(int fd)
{
    // Without an application, or off its thread, there are no windows to keep alive; the caller's
    // blocking read then does the waiting.
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    QEventLoop loop;
    QSocketNotifier ready(qintptr(fd), QSocketNotifier::Read);
    QObject::connect(&ready, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    // User input is held back and handled after this loop, so a second command cannot begin in the
    // middle of a start.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// A program and its arguments as the system's start calls take them, made before any fork.
class ArgVector {
public:
    // The pointers are taken after the last append, because a growing list may move its elements.
    // The closing null pointer marks the end of the arguments for exec and posix_spawn.
    ArgVector(const QString& exe, const QStringList& args)
    {
        store_.append(QFile::encodeName(exe));
        for (const QString& a : args)
            store_.append(a.toLocal8Bit());
        for (QByteArray& b : store_)
            pointers_.push_back(b.data());
        pointers_.push_back(nullptr);
    }
    const char* program() const { return pointers_[0]; }
    char* const* data() { return pointers_.data(); }

private:
    // Owns the bytes that pointers_ refers to, so it has to live as long as they are used.
    QList<QByteArray> store_;
    std::vector<char*> pointers_;
};

// exitCode stays -1 until the program is collected, and also when its status can no longer be had.
struct Child {
    pid_t pid = 0;
    bool ended = false;
    int exitCode = -1;
    int requestedExit = -1; // the code TerminateProcess asked for
};

// A started program is in children_ while its handle is open. If it still runs at closing, its
// process id moves to orphans_ until it can be collected.
class SystemLauncher : public Launcher {
public:
    // Makes one pass without blocking: programs that still run are neither ended nor waited for.
    ~SystemLauncher() override
    {
        for (const Child& c : children_)
            if (!c.ended)
                orphans_.append(c.pid);
        reapOrphans();
    }

    bool available(const QString& program) override { return !resolve(program).isEmpty(); }

    qint64 start(const QString& program, const QStringList& args) override
    {
        reapOrphans();
        const QString exe = resolve(program);
        if (exe.isEmpty())
            return 0;
        ArgVector argv(exe, args);
        pid_t pid = 0;
        if (::posix_spawn(&pid, argv.program(), nullptr, nullptr, argv.data(), environ) != 0)
            return 0;
        // Handles count up from 1 and are not reused, which leaves 0 free to mean failure.
        const qint64 handle = ++next_;
        children_.insert(handle, Child{pid});
        return handle;
    }

    // The result is a process id and not a handle, so wait() and the other handle calls do not
    // know it.
    qint64 startDetached(const QString& program, const QStringList& args) override
    {
        const QString exe = resolve(program);
        if (exe.isEmpty())
            return 0;
        qint64 pid = 0;
        return QProcess::startDetached(exe, args, QString(), &pid) ? pid : 0;
    }

    // A double fork as startDetached's, with the middle process watching the program for the
    // grace time before it ends and leaves the program to init. Between fork and exec only
    // async-signal-safe calls: the program may have other threads.
    qint64 startDetachedWatched(const QString& program, const QStringList& args, int graceMs) override
    {
        const QString exe = resolve(program);
        if (exe.isEmpty())
            return 0;
        ArgVector argv(exe, args);
        // Close-on-exec keeps the program from holding the write end; otherwise the read could
        // hang if the middle process died without answering.
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return 0;
        const pid_t middle = ::fork();
        if (middle < 0) {
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            return 0;
        }
        if (middle == 0) {
            ::setsid();
            pid_t result = 0;
            const pid_t child = ::fork();
            // A failed execve ends with 127, which the watch below sees as a failed start.
            if (child == 0) {
                ::execve(argv.program(), argv.data(), environ);
                ::_exit(127);
            }
            if (child > 0) {
                result = child;
                const struct timespec step = {0, 10 * 1000 * 1000};
                // Looks first and sleeps afterwards, in steps of 10 ms: a grace time of 25 gives
                // looks at about 0, 10 and 20 ms.
                for (int waited = 0; waited < graceMs; waited += 10) {
                    int status = 0;
                    if (::waitpid(child, &status, WNOHANG) == child) {
                        // A program that finishes with code 0 within the grace time still counts
                        // as started. A signal or another code turns the answer into 0.
                        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                            result = 0;
                        break;
                    }
                    ::nanosleep(&step, nullptr);
                }
            }
            // Repeats only when a signal interrupts the write. Leaving by _exit then skips the
            // exit handlers and buffers copied from the parent.
            while (::write(pipeFds[1], &result, sizeof result) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        // The parent has closed its own write end by now, so the end of the middle process shows
        // as end of file.
        awaitReadable(pipeFds[0]);
        pid_t started = 0;
        ssize_t n;
        while ((n = ::read(pipeFds[0], &started, sizeof started)) < 0 && errno == EINTR) {
        }
        ::close(pipeFds[0]);
        // The middle process ends right after its answer, so this is short; it keeps a zombie from
        // staying behind.
        while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
        // End of file or a failed read gives no complete process id and counts as a failed start.
        return n == sizeof started ? started : 0;
    }

    // A negative timeout blocks until the program ends, 0 takes one look, and a positive one looks
    // about every 5 ms. An unknown handle also gives false, so callers that must tell it from a
    // timeout check processId first.
    bool wait(qint64 handle, int timeoutMs) override
    {
        auto it = children_.find(handle);
        if (it == children_.end())
            return false;
        QElapsedTimer t;
        t.start();
        while (!it->ended) {
            int status = 0;
            const pid_t r = ::waitpid(it->pid, &status, timeoutMs < 0 ? 0 : WNOHANG);
            if (r == it->pid) {
                it->ended = true;
                // A code asked for through terminate() wins over the real status. Otherwise a
                // signal is reported as 128 plus its number, so SIGTERM, 15, gives 143.
                it->exitCode = it->requestedExit >= 0 ? it->requestedExit
                    : WIFEXITED(status)                ? WEXITSTATUS(status)
                                                       : 128 + WTERMSIG(status);
                break;
            }
            if (r < 0 && errno == EINTR)
                continue;
            // There is nothing left to wait for, so it counts as ended with exitCode still at -1.
            if (r < 0) { // not our child any more
                it->ended = true;
                break;
            }
            if (timeoutMs >= 0) {
                if (t.elapsed() >= timeoutMs)
                    return false;
                QThread::msleep(5);
            }
        }
        return true;
    }

    // Sends a request that the program may delay or ignore, so true does not mean it has ended;
    // wait() tells that.
    bool terminate(qint64 handle, int exitCode) override
    {
        auto it = children_.find(handle);
        if (it == children_.end())
            return false;
        // Once collected, the process id may belong to another program, which must not get the
        // signal.
        if (it->ended)
            return false;
        // Kept for wait() to report later. A negative code counts as none, and the real status is
        // used.
        it->requestedExit = exitCode;
        return ::kill(it->pid, SIGTERM) == 0;
    }

    // Still answers for a program that has ended, until its handle is closed. The 0 for an unknown
    // handle serves the callers below as a validity test.
    qint64 processId(qint64 handle) override
    {
        auto it = children_.constFind(handle);
        return it == children_.constEnd() ? 0 : it->pid;
    }

    int exitCode(qint64 handle) override
    {
        auto it = children_.find(handle);
        if (it == children_.end())
            return -1;
        // One look without blocking, so a program that has just ended is collected here; one still
        // running gives -1.
        if (!it->ended)
            wait(handle, 0);
        return it->ended ? it->exitCode : -1;
    }

    // Gives up the handle and leaves the program running.
    void closeHandle(qint64 handle) override
    {
        auto it = children_.find(handle);
        if (it == children_.end())
            return;
        if (!it->ended)
            orphans_.append(it->pid); // reaped later, so no zombie stays behind
        children_.erase(it);
        reapOrphans();
    }

private:
    static QString resolve(const QString& program)
    {
        if (program.isEmpty())
            return {};
        // A name with a slash is taken as a path and must be an executable file; a bare name is
        // searched for on the PATH.
        if (program.contains(QLatin1Char('/'))) {
            const QFileInfo fi(program);
            return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
        }
        return QStandardPaths::findExecutable(program);
    }

    void reapOrphans()
    {
        // Runs backwards, so removing an entry does not shift those still to be visited.
        for (qsizetype i = orphans_.size() - 1; i >= 0; --i) {
            int status;
            const pid_t r = ::waitpid(orphans_[i], &status, WNOHANG);
            // ECHILD means there is no such child to collect. A result of 0 means it still runs,
            // and it stays listed for the next pass.
            if (r == orphans_[i] || (r < 0 && errno == ECHILD))
                orphans_.removeAt(i);
        }
    }

    QHash<qint64, Child> children_;
    QList<pid_t> orphans_;
    qint64 next_ = 0;
};

struct ProcessState {
    std::unique_ptr<Launcher> system;
    // Not owned; null selects the system launcher.
    Launcher* current = nullptr;
    QString programFolder;
    int lastError = 0;
};

ProcessState& ps()
{
    static ProcessState s;
    return s;
}

// The file test matters because folders carry execute permission too.
bool executableFile(const QString& host)
{
    const QFileInfo fi(host);
    return fi.isFile() && fi.isExecutable();
}

// The host executable for the program part of a command line; empty when there is none.
// Throws Error for a drive that is not ready.
QString hostProgramForPart(const QString& program)
{
    // A backslash or colon marks a drive path, which goes through the drive table. A bare name is
    // tried first as one of our programs and then as a host program.
    if (program.contains(QLatin1Char('\\')) || program.contains(QLatin1Char(':')))
        return hostProgramFor(program);
    const QString ours = ourExecutableFor(program);
    if (!ours.isEmpty())
        return programFolder() + QLatin1Char('/') + ours;
    // The name goes back unresolved; the launcher finds its path when it starts it.
    return launcher().available(program) ? program : QString();
}

} // namespace

std::unique_ptr<Launcher> makeSystemLauncher() { return std::make_unique<SystemLauncher>(); }

// The system launcher is made on first need and kept, so its handles survive while another
// launcher is set.
Launcher& launcher()
{
    ProcessState& s = ps();
    if (s.current)
        return *s.current;
    if (!s.system)
        s.system = makeSystemLauncher();
    return *s.system;
}

// The caller keeps ownership and must set another launcher, or null, before destroying this one.
void setLauncher(Launcher* l) { ps().current = l; }

void setProgramFolder(const QString& hostFolder) { ps().programFolder = hostFolder; }

QString programFolder()
{
    // A folder set explicitly wins. The application's own folder can be asked for only once an
    // application object exists.
    if (!ps().programFolder.isEmpty())
        return ps().programFolder;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

// Maps Windows file names to host executable names without regard to case; an empty result means
// the program is not ours.
QString ourExecutableFor(const QString& fileName)
{
    const QString n = fileName.trimmed();
    if (n.compare(QLatin1String("CORVMAIN.EXE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CorvMain");
    if (n.compare(QLatin1String("Corvala Screen Saver.SCR"), Qt::CaseInsensitive) == 0
        || n.compare(QLatin1String("CorvSCR.SCR"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CorvSCR");
    return {};
}

// One of our programs counts as present under either its Windows name or its host name in that
// folder.
bool programPresent(const QString& winFolder, const QString& fileName)
{
    const QString folder = withBackslash(winFolder);
    if (!Dir(folder + fileName, Normal).isEmpty())
        return true;
    const QString ours = ourExecutableFor(fileName);
    return !ours.isEmpty() && !Dir(folder + ours, Normal).isEmpty();
}

// With C: at /d, "C:\Apps\CORVMAIN.EXE" is tried as /d/Apps/CorvMain, then as
// /d/Apps/CORVMAIN.EXE, and last taken from the program folder. Other programs must be executable
// files at the given place. Errors from toHost pass through to the caller.
QString hostProgramFor(const QString& winProgramPath)
{
    const QString host = toHost(winProgramPath);
    const QString ours = ourExecutableFor(fileNamePart(winProgramPath));
    if (!ours.isEmpty()) {
        const QString beside = QFileInfo(host).absolutePath() + QLatin1Char('/') + ours;
        if (executableFile(beside))
            return beside;
        if (executableFile(host))
            return host;
        // Whether it is really there is the launcher's answer.
        return programFolder() + QLatin1Char('/') + ours;
    }
    return executableFile(host) ? host : QString();
}

// Cuts after a program extension and not at the first space, so folders may hold spaces: "C:\My
// Apps\VIEW.EXE /s a.bmp" gives "C:\My Apps\VIEW.EXE" and "/s a.bmp".
CommandLine splitCommandLine(const QString& commandLine)
{
    const QString line = commandLine.trimmed();
    static const char* const exts[] = {".EXE", ".SCR", ".COM", ".BAT"};
    qsizetype cut = -1;
    for (const char* e : exts) {
        qsizetype from = 0;
        while (true) {
            const qsizetype i = line.indexOf(QLatin1String(e), from, Qt::CaseInsensitive);
            if (i < 0)
                break;
            const qsizetype end = i + 4;
            // The extension must end the line or be followed by a space. In "A.EXEC B.EXE x" the
            // first .EXE is passed over, and the cut falls after B.EXE.
            if (end == line.size() || line[end] == QLatin1Char(' ')) {
                // The earliest end among the extensions wins, so "A.BAT B.EXE" runs A.BAT with
                // B.EXE as its argument.
                if (cut < 0 || end < cut)
                    cut = end;
                break;
            }
            from = i + 1;
        }
    }
    // Without a known extension the first space ends the program name, or the whole line is the
    // name.
    if (cut < 0) {
        cut = line.indexOf(QLatin1Char(' '));
        if (cut < 0)
            cut = line.size();
    }
    CommandLine c;
    c.program = line.left(cut);
    c.rest = line.mid(cut).trimmed();
    return c;
}

qint64 Shell(const QString& commandLine, int windowStyle)
{
    Q_UNUSED(windowStyle);
    HostProgram hp;
    QStringList extra;
    // Tried first; the split below applies only to lines it does not take.
    if (hostProgramForCommandLine(commandLine, &hp, &extra)) {
        const qint64 pid = startHostProgram(hp, extra);
        if (pid <= 0)
            throw Error(err::FileNotFound, commandLine);
        return pid;
    }
    const CommandLine c = splitCommandLine(commandLine);
    const QString exe = hostProgramForPart(c.program);
    if (exe.isEmpty())
        throw Error(err::FileNotFound, commandLine);
    // Everything after the program goes over as one argument, inner spaces included.
    QStringList args;
    if (!c.rest.isEmpty())
        args.append(c.rest);
    const qint64 pid = launcher().startDetached(exe, args);
    if (pid <= 0)
        throw Error(err::FileNotFound, commandLine);
    return pid;
}

// Reports failure by returning 0 and setting a code for lastProcessError(), where Shell throws.
qint64 CreateProcess(const QString& commandLine)
{
    // Cleared first, so a success does not leave an older failure's code behind.
    ps().lastError = 0;
    const CommandLine c = splitCommandLine(commandLine);
    QString exe;
    // A non-zero result means that finding the program raised an error, such as a drive that is
    // not ready; a program merely not found leaves exe empty.
    if (ignoreErrors([&] { exe = hostProgramForPart(c.program); }) != 0) {
        ps().lastError = 21; // device not ready
        return 0;
    }
    if (exe.isEmpty()) {
        ps().lastError = 2; // file not found
        return 0;
    }
    QStringList args;
    if (!c.rest.isEmpty())
        args.append(c.rest);
    const qint64 h = launcher().start(exe, args);
    if (h <= 0)
        ps().lastError = 2;
    return h;
}

int lastProcessError() { return ps().lastError; }

int WaitForSingleObject(qint64 handle, int timeoutMs)
{
    // With unknown handles ruled out here, a false from wait() can be reported as a timeout.
    if (handle <= 0 || launcher().processId(handle) == 0)
        return WAIT_FAILED;
    return launcher().wait(handle, timeoutMs) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

bool TerminateProcess(qint64 handle, int exitCode)
{
    return handle > 0 && launcher().terminate(handle, exitCode);
}

bool CloseHandle(qint64 handle)
{
    // A handle the launcher no longer knows gives false, so closing the same one twice fails the
    // second time.
    if (handle <= 0 || launcher().processId(handle) == 0)
        return false;
    launcher().closeHandle(handle);
    return true;
}

qint64 GetCurrentProcessId() { return qint64(::getpid()); }

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 sends nothing and only checks that the process exists. EPERM means it exists but
    // belongs to someone else.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // A program that has ended but is not yet collected still answers the check above, so its
    // state is read as well. If the file cannot be opened, the process counts as alive.
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray s = f.readAll();
        // The program's name stands in parentheses and may itself hold one, so the last one is
        // taken. In "42 (view) Z 1" it is at index 8 and the state at index 10.
        const int close = s.lastIndexOf(')');
        if (close > 0 && close + 2 < s.size() && (s[close + 2] == 'Z' || s[close + 2] == 'X'))
            return false;
    }
    return true;
}

} // namespace platform
