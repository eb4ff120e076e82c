/*
 * Gives each window a numeric handle that other processes can find by caption. This process keeps
 * its windows in a hash and mirrors each one as a small file in a per-user runtime folder; changes
 * go to the hash first, then to the file. Lookups answer for this process from the hash and for
 * others from their files. A file counts only while its process id and recorded start time match a
 * running process, and a lookup that meets a stale one deletes it.
 */
#include "platform/WindowTable.h"

#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A handle is the owner's process id and a number within that process.
constexpr qint64 kIdBits = 16;

// The windows of this process only. The start time is kept because it goes into every entry
// written and cannot change while the process runs.
struct OwnTable {
    QHash<qint64, QString> captions; // handle -> caption
    // The number handed out last, not the next one; registerWindow advances it before use.
    quint32 nextId = 0;
    QString startTime;
};

OwnTable& own()
{
    static OwnTable t;
    return t;
}

// The kernel's start time of a process: tells a live owner from a later process that got its id.
QString startTimeOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray s = f.readAll();
    // The process name stands in parentheses and may itself hold blanks or parentheses, so the
    // last ")" is its end. Skipping ") " makes index 0 field 3, hence index 19 for field 22.
    const int close = s.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = s.mid(close + 2).split(' ');
    // Field 22 of the line; fields after the name start at field 3.
    return fields.size() > 19 ? QString::fromLatin1(fields[19]) : QString();
}

QString ownStartTime()
{
    if (own().startTime.isEmpty())
        own().startTime = startTimeOf(GetCurrentProcessId());
    return own().startTime;
}

// Splits the handle into its two parts: process 4242 with number 3 has the handle 4242 * 65536 + 3
// = 278003715 and the file "4242-3".
QString entryPath(qint64 hwnd)
{
    return windowTableFolder() + QStringLiteral("/%1-%2").arg(hwnd >> kIdBits).arg(hwnd & ((1 << kIdBits) - 1));
}

// The entry appears whole (a temporary name, then a rename), but is never synced: the table
// records live windows only, and an entry that a crash leaves behind is dropped as stale.
void writeEntry(qint64 hwnd, const QString& caption)
{
    // The temporary name is the entry's with a dot in front, such as ".4242-3". parseName refuses
    // it because ".4242" is no whole number, so a lookup skips an unfinished file.
    const QString path = entryPath(hwnd);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = QFile::encodeName(path.left(slash + 1) + QLatin1Char('.') + path.mid(slash + 1));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // The start time takes the first line and the caption the rest; readers split at the first
    // line break, so a caption may contain more.
    const QByteArray data = ownStartTime().toLatin1() + '\n' + caption.toUtf8();
    const bool written = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    ::close(fd);
    // On failure only the temporary file goes; an earlier entry stays as it was.
    if (!written || ::rename(temp.constData(), target.constData()) != 0)
        ::unlink(temp.constData());
}

// Accepts numbers from 1 to 65535, so "4242-0" and "4242-70000" are refused.
bool parseName(const QString& name, qint64* pid, qint64* id)
{
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    if (dash <= 0)
        return false;
    bool ok1 = false, ok2 = false;
    *pid = name.left(dash).toLongLong(&ok1);
    *id = name.mid(dash + 1).toLongLong(&ok2);
    return ok1 && ok2 && *pid > 0 && *id > 0 && *id < (1 << kIdBits);
}

// Reads another process's entry; false (and the entry removed) when its owner has ended.
bool readLiveEntry(const QString& path, qint64 pid, QString* caption)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    f.close();
    const qsizetype nl = data.indexOf('\n');
    const QString started = QString::fromLatin1(nl < 0 ? data : data.left(nl));
    // A running process with the same id is not enough: the id may have been reused, which the
    // differing start time reveals.
    if (!processAlive(pid) || started != startTimeOf(pid)) {
        QFile::remove(path);
        return false;
    }
    if (caption)
        *caption = nl < 0 ? QString() : QString::fromUtf8(data.mid(nl + 1));
    return true;
}

} // namespace

QString runtimeFolder(const QString& name)
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString corv = base + QStringLiteral("/corvala");
    const QString dir = corv + QLatin1Char('/') + name;
    // The access rights are set only when the folder is created, because mkpath leaves them to the
    // umask.
    if (!QFileInfo::exists(dir)) {
        QDir().mkpath(dir);
        ::chmod(QFile::encodeName(corv).constData(), 0700);
        ::chmod(QFile::encodeName(dir).constData(), 0700);
    }
    return dir;
}

QString windowTableFolder() { return runtimeFolder(QStringLiteral("windows")); }

qint64 registerWindow(const QString& caption)
{
    OwnTable& t = own();
    const qint64 pid = GetCurrentProcessId();
    qint64 hwnd = 0;
    do {
        // Runs from 1 to 65535 and then starts again at 1 (65535 % 65535 + 1), never giving 0. The
        // loop skips numbers still in use after such a wrap.
        t.nextId = t.nextId % ((1u << kIdBits) - 1) + 1;
        hwnd = (pid << kIdBits) | t.nextId;
    } while (t.captions.contains(hwnd));
    t.captions.insert(hwnd, caption);
    writeEntry(hwnd, caption);
    return hwnd;
}

void setWindowCaption(qint64 hwnd, const QString& caption)
{
    // Unknown handles are ignored, and an unchanged caption causes no file write.
    auto it = own().captions.find(hwnd);
    if (it == own().captions.end() || *it == caption)
        return;
    *it = caption;
    writeEntry(hwnd, caption);
}

void unregisterWindow(qint64 hwnd)
{
    if (own().captions.remove(hwnd))
        QFile::remove(entryPath(hwnd));
}

void unregisterAllWindows()
{
    // Works on a copy of the keys, since unregisterWindow removes from the hash.
    const auto handles = own().captions.keys();
    for (qint64 h : handles)
        unregisterWindow(h);
}

// Own windows come first, the lowest handle winning because a hash has no fixed order. Other
// processes' entries follow in the text order of their names, so "10-1" comes before "9-1".
qint64 FindWindow(const QString& className, const QString& caption)
{
    Q_UNUSED(className);
    const qint64 self = GetCurrentProcessId();
    qint64 found = 0;
    for (auto it = own().captions.constBegin(); it != own().captions.constEnd(); ++it)
        if (it.value().compare(caption, Qt::CaseInsensitive) == 0 && (!found || it.key() < found))
            found = it.key();
    if (found)
        return found;
    const QDir dir(windowTableFolder());
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        qint64 pid = 0, id = 0;
        // Files under this process's id are skipped: the hash has already answered for them.
        if (!parseName(name, &pid, &id) || pid == self)
            continue;
        QString c;
        if (readLiveEntry(dir.filePath(name), pid, &c) && c.compare(caption, Qt::CaseInsensitive) == 0)
            return (pid << kIdBits) | id;
    }
    return 0;
}

bool WindowNotFound(const QString& caption) { return FindWindow(QString(), caption) == 0; }

bool IsWindow(qint64 hwnd)
{
    if (hwnd <= 0)
        return false;
    const qint64 pid = hwnd >> kIdBits;
    // Own handles need no file access; for others the entry must exist and its owner be alive.
    if (pid == GetCurrentProcessId())
        return own().captions.contains(hwnd);
    return readLiveEntry(entryPath(hwnd), pid, nullptr);
}

qint64 windowProcessId(qint64 hwnd) { return IsWindow(hwnd) ? hwnd >> kIdBits : 0; }

} // namespace platform
