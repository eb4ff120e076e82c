// The mount table for the walks.
#include "platform/Mounts.h"

#include <QFile>
#include <QList>
#include <sys/sysmacros.h>

namespace platform {

bool isPseudoFileSystem(const QString& type)
{
    // Kernel views, control files and automount triggers. An autofs folder that is not yet
    // mounted is left alone: going in would mount it (perhaps a share that is away). The three
    // FUSE views show files that lie elsewhere, so a walk would meet them twice. tmpfs, ramfs
    // and overlay are storage: /tmp and a container's root hold real files.
    static const QStringList pseudo = {
        QStringLiteral("proc"),        QStringLiteral("sysfs"),          QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),      QStringLiteral("cgroup"),         QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"),  QStringLiteral("debugfs"),        QStringLiteral("tracefs"),
        QStringLiteral("pstore"),      QStringLiteral("bpf"),            QStringLiteral("autofs"),
        QStringLiteral("mqueue"),      QStringLiteral("hugetlbfs"),      QStringLiteral("fusectl"),
        QStringLiteral("configfs"),    QStringLiteral("binfmt_misc"),    QStringLiteral("efivarfs"),
        QStringLiteral("rpc_pipefs"),  QStringLiteral("nsfs"),           QStringLiteral("selinuxfs"),
        QStringLiteral("smackfs"),     QStringLiteral("nfsd"),           QStringLiteral("binder"),
        QStringLiteral("fuse.lxcfs"),  QStringLiteral("fuse.portal"),    QStringLiteral("fuse.gvfsd-fuse"),
    };
    return pseudo.contains(type);
}

MountTable MountTable::current()
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    // A proc file has no size: read it to its end, never by its length.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return parse(f.readAll());
}

// A path field of the mount table, whose blanks, tabs, line ends and backslashes are octal
// escapes ("\040").
static QString unescapeField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(c));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QFile::decodeName(out);
}

MountTable MountTable::parse(const QByteArray& mountinfo)
{
    // "36 35 98:0 /root /mnt rw,noatime master:1 - ext3 /dev/root rw": the device is the
    // third field, the type the one after the lone "-" that ends the optional fields.
    MountTable t;
    for (const QByteArray& line : mountinfo.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 8)
            continue;
        const QList<QByteArray> majMin = f[2].split(':');
        qsizetype dash = 6;
        while (dash < f.size() && f[dash] != "-")
            ++dash;
        if (majMin.size() != 2 || dash + 1 >= f.size())
            continue;
        bool okMaj = false, okMin = false;
        const uint maj = majMin[0].toUInt(&okMaj);
        const uint min = majMin[1].toUInt(&okMin);
        if (!okMaj || !okMin)
            continue;
        const quint64 device = quint64(makedev(maj, min));
        t.types_.insert(device, QString::fromLatin1(f[dash + 1]));
        // The fourth field is the folder of the file system that is mounted, the fifth where.
        t.mounts_.append({device, unescapeField(f[3]), unescapeField(f[4])});
    }
    return t;
}

// Whether path lies at or below folder; rest is then the part below it ("" for the folder itself).
static bool below(const QString& path, const QString& folder, QString* rest = nullptr)
{
    qsizetype from = -1;
    if (folder == QLatin1String("/") && path.startsWith(QLatin1Char('/')))
        from = 1;
    else if (path == folder)
        from = path.size();
    else if (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'))
        from = folder.size() + 1;
    if (from < 0)
        return false;
    if (rest)
        *rest = path.mid(from);
    return true;
}

QString MountTable::pathOnDevice(quint64 device, const QString& hostPath) const
{
    // The mount nearest the path holds it; of mounts on one point the last made is on top.
    const Mount* holder = nullptr;
    for (const Mount& m : mounts_)
        if (m.device == device && below(hostPath, m.point) && (!holder || m.point.size() >= holder->point.size()))
            holder = &m;
    QString rest;
    if (!holder || !below(hostPath, holder->point, &rest))
        return QString();
    if (rest.isEmpty())
        return holder->root;
    return holder->root.endsWith(QLatin1Char('/')) ? holder->root + rest : holder->root + QLatin1Char('/') + rest;
}

bool MountTable::walkable(quint64 device) const
{
    const auto it = types_.constFind(device);
    return it == types_.constEnd() || !isPseudoFileSystem(*it);
}

} // namespace platform
