#pragma once
// The immutable flag (the administrator's chattr +i) on a host entry for one scope: no entry can
// be made in or removed from such a folder, and such a file cannot be removed. ok() is false
// where the machine refuses the flag (an ordinary user, a file system without it).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace corvtest {

class Immutable {
public:
    explicit Immutable(const QString& host) : path_(QFile::encodeName(host)) { ok_ = set(true); }
    ~Immutable()
    {
        if (ok_)
            set(false);
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool ok() const { return ok_; }

private:
    bool set(bool on)
    {
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    QByteArray path_;
    bool ok_ = false;
};

} // namespace corvtest
