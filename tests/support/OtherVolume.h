#pragma once
// File systems of a test's own: a folder on a second file system beside the machine's, or a
// small file system mounted in a child process (root only) that may then become an ordinary user.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include "platform/Paths.h"
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvtest {

// A fresh folder in shared memory, which Linux keeps as its own file system; isValid() is false
// where it is missing or lies on the same file system as `than`.
class OtherFileSystemDir : public QTemporaryDir {
public:
    explicit OtherFileSystemDir(const QString& than) : QTemporaryDir(QStringLiteral("/dev/shm/corvala-XXXXXX"))
    {
        struct stat a, b;
        other_ = QTemporaryDir::isValid() && ::stat(QFile::encodeName(than).constData(), &a) == 0
            && ::stat(QFile::encodeName(path()).constData(), &b) == 0 && a.st_dev != b.st_dev;
    }
    bool isValid() const { return other_; }

private:
    bool other_ = false;
};

// In a child: the drive table is drive M: alone, on the folder volume.
inline void onlyDriveM(const QString& volume, platform::DriveType type = platform::DriveType::Fixed)
{
    platform::DriveInfo m;
    m.letter = QLatin1Char('M');
    m.hostRoot = volume;
    m.type = type;
    platform::Drives::setTable({m});
}

// The exit code of a child that found the machine unable to do what it needs.
constexpr int kChildCannot = 77;
// The uid and gid an ordinary user runs under in a child.
constexpr uid_t kNobody = 65534;

// Runs body in a forked child with a mount namespace of its own and a tmpfs (mount options, such
// as "size=1m,mode=755") mounted on a fresh folder, which body gets; body's result is the child's
// exit code. Returns that code, kChildCannot where the machine allows no private mount (not
// root), -1 when the child did not end by itself.
inline int inChildWithVolume(const char* options, const std::function<int(const QString& volume)>& body)
{
    if (::geteuid() != 0)
        return kChildCannot;
    char volume[] = "/tmp/corvala-volume-XXXXXX";
    if (!::mkdtemp(volume))
        return kChildCannot;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", volume, "tmpfs", 0, options) != 0)
            ::_exit(kChildCannot);
        ::_exit(body(QString::fromLatin1(volume)));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::rmdir(volume);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same with a bind mount of the host folder `from` on the fresh folder in place of a tmpfs:
// one file system reached through a second mount.
inline int inChildWithBind(const QString& from, const std::function<int(const QString& at)>& body)
{
    if (::geteuid() != 0)
        return kChildCannot;
    char at[] = "/tmp/corvala-bind-XXXXXX";
    if (!::mkdtemp(at))
        return kChildCannot;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(QFile::encodeName(from).constData(), at, nullptr, MS_BIND, nullptr) != 0)
            ::_exit(kChildCannot);
        ::_exit(body(QString::fromLatin1(at)));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::rmdir(at);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A bind mount of the host folder `from` on the folder `onto` for one scope, in this thread's
// own mount namespace (made once, private, so nothing outside the test sees it); with readOnly
// the mount is read-only ("Read-only file system"). ok() is false where the machine allows none
// (not root).
// This thread's own private mount namespace, made once; false where the machine allows none.
inline bool ownMountNamespace()
{
    static const bool own = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0
        && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return own;
}

class BindMount {
public:
    BindMount(const QString& from, const QString& onto, bool readOnly = false) : onto_(QFile::encodeName(onto))
    {
        ok_ = ownMountNamespace() && ::mount(QFile::encodeName(from).constData(), onto_.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (ok_ && readOnly && ::mount("none", onto_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount2(onto_.constData(), MNT_DETACH);
            ok_ = false;
        }
    }
    ~BindMount()
    {
        if (ok_)
            ::umount2(onto_.constData(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;
    bool ok() const { return ok_; }

private:
    QByteArray onto_;
    bool ok_ = false;
};

// A small tmpfs (mount options such as "size=64k,mode=755") on the folder `onto` for one scope,
// in the same private namespace as BindMount: a file system the test can fill. ok() is false
// where the machine allows none (not root).
class TmpfsMount {
public:
    TmpfsMount(const QString& onto, const char* options) : onto_(QFile::encodeName(onto))
    {
        ok_ = ownMountNamespace() && ::mount("tmpfs", onto_.constData(), "tmpfs", 0, options) == 0;
    }
    ~TmpfsMount()
    {
        if (ok_)
            ::umount2(onto_.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool ok() const { return ok_; }

private:
    QByteArray onto_;
    bool ok_ = false;
};

// Fills the file system of a folder with a file of that name until it takes no more.
inline void fillUp(const QString& hostFile)
{
    QFile fill(hostFile);
    if (!fill.open(QIODevice::WriteOnly))
        return;
    while (fill.write(QByteArray(4096, 'f')) == 4096 && fill.flush()) {
    }
}

// In such a child: becomes the ordinary user kNobody for good; false where the machine refuses.
inline bool becomeNobody() { return ::setresgid(kNobody, kNobody, kNobody) == 0 && ::setresuid(kNobody, kNobody, kNobody) == 0; }

} // namespace corvtest
