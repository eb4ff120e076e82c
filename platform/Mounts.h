#pragma once
// The file systems mounted on this machine, as the walks across a drive see them: a walk
// enters real storage mounted inside a drive (a home or data partition under Z:, a tmpfs, a
// network share) and stays out of the kernel's views (proc, sysfs, devtmpfs and the like).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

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
    // Where a host path (without links) on the device lies within its file system: the folder of
    // the file system that the mount holding the path shows (its root; "/" for a mount of the whole
    // file system, the bound folder for a bind mount), joined with the rest of the path below the
    // mount point. Two paths on one device with one such path are one folder, however each is
    // reached. A null string when no mount of the device holds the path.
    QString pathOnDevice(quint64 device, const QString& hostPath) const;
private:
    QHash<quint64, QString> types_;
    struct Mount {
        quint64 device;
        QString root;  // the folder of the file system shown
        QString point; // where
    };
    QList<Mount> mounts_;
};

} // namespace platform
