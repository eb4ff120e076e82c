#pragma once
// The file systems mounted on this machine, as the walks across a drive see them: a walk
// enters real storage mounted inside a drive (a home or data partition under Z:, a tmpfs, a
// network share) and stays out of the kernel's views (proc, sysfs, devtmpfs and the like).
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <utility>

namespace platform {

// True for the file system types that hold no files a person put there.
bool isPseudoFileSystem(const QString& type);

class MountTable {
public:
    // This process's mounts (/proc/self/mountinfo); empty when it cannot be read.
    static MountTable current();
    // A table in the format of /proc/self/mountinfo.
    static MountTable parse(const QByteArray& mountinfo);

    // The type of the file system on a device (st_dev); "" when no mount names it.
    QString type(quint64 device) const { return types_.value(device); }
    // Whether a walk enters a folder on this device. A device no mount names (a btrfs
    // subvolume) is storage.
    bool walkable(quint64 device) const;
    // A mount of the whole file system on the device (its own root, not one of its folders) has
    // this mount point (a host path without links): every folder on the device lies beneath it.
    bool mountedWholeAt(quint64 device, const QString& mountPoint) const
    {
        return whole_.contains({device, mountPoint});
    }

private:
    QHash<quint64, QString> types_;
    QSet<std::pair<quint64, QString>> whole_;
};

} // namespace platform
