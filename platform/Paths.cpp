/*
 * Keeps one table of drive letters and their host folders, and translates Windows-style paths to
 * host paths and back through it. The table, the current drive and the current folders share one
 * static state, filled on first use from the configuration file or from defaults. On the way to
 * the host, a path is folded to an absolute drive path by fullPath, its drive is checked for
 * readiness, and its names are joined to the drive's root as written. Matching names without
 * regard to case is a separate step for callers, served by a long-lived folder index or by the
 * LookupCache active on the thread. toWindows goes the other way and picks the longest root that
 * holds the path.
 */
#include "platform/Paths.h"
#include "platform/CdAudio.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// A drive without an entry in curDirs is at its root. loaded turns true in load() or setTable(),
// before either of them looks up a drive.
struct State {
    QList<DriveInfo> drives;       // sorted by letter
    // Stays C even when the table is empty, so it need not name an existing drive.
    QChar current = QLatin1Char('C');
    QHash<QChar, QString> curDirs; // letter -> "C:\Pictures" (root: "C:\")
    bool loaded = false;
};

State& state()
{
    static State s;
    return s;
}

// A table given through setTable() counts as loaded, so the configuration file is then not read
// here.
void ensureLoaded()
{
    if (!state().loaded)
        Drives::load();
}

// A variable that is set but empty counts as unset. underHome is appended directly, so it has to
// begin with a slash.
QString xdgHome(const char* variable, const char* underHome)
{
    QString d = qEnvironmentVariable(variable);
    if (d.isEmpty())
        d = QDir::homePath() + QLatin1String(underHome);
    return d;
}

// Brings a root into the form the path code relies on: with home /home/u, "~/pics/" becomes
// "/home/u/pics". toWindows expects a slash right after the root's last character, which a
// trailing slash would break.
QString cleanRoot(QString root)
{
    if (root.startsWith(QLatin1Char('~')))
        root = QDir::homePath() + root.mid(1);
    root = QDir::cleanPath(root);
    // The size test keeps the host's top folder "/" from being cut down to nothing.
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

// Accepts several spellings per kind, in either case; an unknown or empty word falls through to
// Fixed.
DriveType parseType(const QString& s)
{
    const QString t = s.trimmed().toLower();
    if (t == QLatin1String("removable") || t == QLatin1String("floppy"))
        return DriveType::Removable;
    if (t == QLatin1String("network") || t == QLatin1String("remote"))
        return DriveType::Remote;
    if (t == QLatin1String("cdrom") || t == QLatin1String("cd-rom") || t == QLatin1String("optical"))
        return DriveType::CdRom;
    if (t == QLatin1String("ramdisk") || t == QLatin1String("ram"))
        return DriveType::RamDisk;
    return DriveType::Fixed;
}

// Gives words that parseType reads back to the same kind. Unknown and NoRootDir have no word of
// their own, so they are written as fixed and come back as Fixed.
QString typeWord(DriveType t)
{
    switch (t) {
    case DriveType::Removable: return QStringLiteral("removable");
    case DriveType::Remote: return QStringLiteral("network");
    case DriveType::CdRom: return QStringLiteral("cdrom");
    case DriveType::RamDisk: return QStringLiteral("ramdisk");
    default: return QStringLiteral("fixed");
    }
}

// The drive table file: one section per drive letter ("[C:]" or "[C]") with
// root=, type= (fixed, removable, network, cdrom, ramdisk), label=, capacity= (bytes).
QList<DriveInfo> parseConf(const QByteArray& data)
{
    QList<DriveInfo> out;
    DriveInfo* cur = nullptr;
    const auto lines = data.split('\n');
    for (QByteArray raw : lines) {
        // Trimming also removes the carriage return of a file with Windows line ends.
        const QString line = QString::fromUtf8(raw).trimmed();
        // A comment takes a whole line; a # or ; after a key belongs to its value.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            QString name = line.mid(1, line.size() - 2).trimmed();
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            // Cleared before the name is checked, so the keys under a bad heading are dropped and
            // do not land in the drive above it.
            cur = nullptr;
            if (name.size() == 1 && name[0].isLetter() && name[0].unicode() < 128) {
                DriveInfo d;
                d.letter = name[0].toUpper();
                out.append(d);
                // Appending may move the list's elements, so the pointer is taken again after each
                // append. It stays valid until the next heading.
                cur = &out.last();
            }
            continue;
        }
        // Splits at the first equals sign, so a value may hold more of them: "label=a=b" gives the
        // label "a=b".
        const int eq = line.indexOf(QLatin1Char('='));
        if (!cur || eq < 0)
            continue;
        // Keys match in any case and unknown ones are ignored. A capacity that is negative or no
        // number ends up as 0.
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("root"))
            cur->hostRoot = value.isEmpty() ? QString() : cleanRoot(value);
        else if (key == QLatin1String("type"))
            cur->type = parseType(value);
        else if (key == QLatin1String("label"))
            cur->label = value;
        else if (key == QLatin1String("capacity"))
            cur->capacity = std::max<qint64>(0, value.toLongLong());
        else if (key == QLatin1String("device"))
            cur->device = value;
    }
    // A drive without a folder does not exist; the last section of a letter wins.
    QList<DriveInfo> result;
    // Sections without an absolute root are skipped before the duplicate check, so they cannot
    // push out an earlier good one. With D at /a, then D at /b, then D without a root, the result
    // is D at /b.
    for (const DriveInfo& d : out) {
        if (d.hostRoot.isEmpty() || !d.hostRoot.startsWith(QLatin1Char('/')))
            continue;
        result.erase(std::remove_if(result.begin(), result.end(), [&](const DriveInfo& e) { return e.letter == d.letter; }),
                     result.end());
        result.append(d);
    }
    return result;
}

// Writes the text that parseConf reads. Label, capacity and device are left out when unset,
// because reading fills in the same defaults.
QByteArray formatConf(const QList<DriveInfo>& drives)
{
    QByteArray out = "# Corvala drive table: one section per drive letter.\n"
                     "# root = host folder; type = fixed, removable, network, cdrom or ramdisk;\n"
                     "# label = volume label; capacity = bytes of a removable medium (optional);\n"
                     "# device = the device node of a cdrom drive (default /dev/cdrom).\n";
    for (const DriveInfo& d : drives) {
        out += "\n[" + QString(d.letter).toUtf8() + ":]\nroot=" + d.hostRoot.toUtf8() + "\ntype="
            + typeWord(d.type).toUtf8() + '\n';
        if (!d.label.isEmpty())
            out += "label=" + d.label.toUtf8() + '\n';
        if (d.capacity > 0)
            out += "capacity=" + QByteArray::number(d.capacity) + '\n';
        if (!d.device.isEmpty())
            out += "device=" + d.device.toUtf8() + '\n';
    }
    return out;
}

// Also prepares the C: folder on disk, so calling it has side effects beyond the returned list.
QList<DriveInfo> defaultDrives()
{
    const QString c = dataHome() + QStringLiteral("/corvala/drive_c");
    // mkpath creates missing parents too, so drive_c and WINDOWS come into being here.
    QDir().mkpath(c + QStringLiteral("/WINDOWS/SYSTEM"));
    QDir().mkpath(c + QStringLiteral("/WINDOWS/TEMP"));
    const QString link = c + QStringLiteral("/My Documents");
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    struct stat st;
    // lstat looks at the link itself, so a "My Documents" link whose target is gone still counts
    // as present and is left alone.
    if (!docs.isEmpty() && ::lstat(QFile::encodeName(link).constData(), &st) != 0 && QFileInfo(docs).isDir())
        QFile::link(docs, link);

    DriveInfo cd;
    cd.letter = QLatin1Char('C');
    cd.hostRoot = c;
    cd.type = DriveType::Fixed;
    DriveInfo z;
    z.letter = QLatin1Char('Z');
    // With "/" as its root, Z: holds any absolute host path, so toWindows can fall back on it when
    // no longer root fits.
    z.hostRoot = QStringLiteral("/");
    z.type = DriveType::Fixed;
    return {cd, z};
}

// The order matters beyond display: the first drive becomes the current one when the wanted letter
// is missing.
void sortDrives(QList<DriveInfo>& d)
{
    std::sort(d.begin(), d.end(), [](const DriveInfo& a, const DriveInfo& b) { return a.letter < b.letter; });
}

// The pointer leads into the shared table and is good only until the table is replaced, so use it
// at once or copy the drive.
const DriveInfo* findDrive(QChar letter)
{
    ensureLoaded();
    letter = letter.toUpper();
    for (const DriveInfo& d : state().drives)
        if (d.letter == letter)
            return &d;
    return nullptr;
}

// Reading is needed to list the folder and execute permission to reach what lies in it. stat
// follows links, so a link to a folder is accepted.
bool rootReady(const QString& root)
{
    const QByteArray r = QFile::encodeName(root);
    struct stat st;
    return ::stat(r.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(r.constData(), R_OK | X_OK) == 0;
}


// Tests just the first two characters, so "C:rel" passes as well as "C:\rel". The limit of 128
// keeps out letters beyond ASCII.
bool hasDrive(const QString& p)
{
    return p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].unicode() < 128 && p[0].isLetter();
}

// Joins a host folder and a relative part.
QString joinHost(const QString& root, const QString& rel)
{
    if (rel.isEmpty())
        return root;
    // Avoids a doubled slash for the root "/": "/" and "etc" give "/etc".
    if (root.endsWith(QLatin1Char('/')))
        return root + rel;
    return root + QLatin1Char('/') + rel;
}

// Case-insensitive lookups read a folder once and keep its index while the folder's
// change time stays the same, so a wrongly-cased path in a big folder is no rescan each time.
struct FolderIndex {
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    // Inode and device reveal that another folder now stands under the same path, for instance
    // after a rename or a mount, even if the times agree.
    ino_t ino = 0;
    dev_t dev = 0;
    QHash<QString, QString> byFolded; // folded name -> lowest matching name
};

// Keyed by host folder path and shared by the drives; findNoCase limits it to 64 folders.
QHash<QString, FolderIndex>& folderIndexes()
{
    static QHash<QString, FolderIndex> cache;
    return cache;
}

// The entry of a host folder that matches name without regard to case; the lowest such
// name in code-point order, so the choice does not depend on directory order.
QString findNoCase(const QString& hostDir, const QString& name)
{
    const QString dir = hostDir.isEmpty() ? QStringLiteral("/") : hostDir;
    struct stat st;
    // The folder is checked on each call, so even a cached answer costs one stat, and a vanished
    // folder gives no match.
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    const qint64 mt = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    const qint64 ct = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    auto& cache = folderIndexes();
    auto it = cache.find(dir);
    // A difference in any one of the four marks makes the index stale, and the folder is read
    // again.
    if (it == cache.end() || it->mtimeNs != mt || it->ctimeNs != ct || it->ino != st.st_ino || it->dev != st.st_dev) {
        DIR* d = ::opendir(QFile::encodeName(dir).constData());
        if (!d)
            return {};
        FolderIndex idx;
        idx.mtimeNs = mt;
        idx.ctimeNs = ct;
        idx.ino = st.st_ino;
        idx.dev = st.st_dev;
        while (dirent* e = ::readdir(d)) {
            const QString n = QFile::decodeName(e->d_name);
            auto& slot = idx.byFolded[n.toCaseFolded()];
            if (slot.isEmpty() || n < slot)
                slot = n;
        }
        ::closedir(d);
        // File times are coarse: a folder changed in the last moments may change again
        // without a new time, so its index is not kept.
        struct timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        const qint64 nowNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
        // The limit is 100 ms in nanoseconds. A folder time ahead of the clock gives a negative
        // difference and is not cached either. The answer then comes straight from the fresh
        // index.
        if (nowNs - std::max(mt, ct) < 100000000)
            return idx.byFolded.value(name.toCaseFolded());
        // Clearing makes the iterator from the earlier find useless; the insert below sets it
        // anew.
        if (cache.size() >= 64)
            cache.clear();
        it = cache.insert(dir, std::move(idx));
    }
    // An empty result means no match, as a folder entry cannot have an empty name.
    return it->byFolded.value(name.toCaseFolded());
}

// Looks at the entry itself, so a link with a missing target still counts as an existing name.
bool lexists(const QString& host)
{
    struct stat st;
    return ::lstat(QFile::encodeName(host).constData(), &st) == 0;
}

} // namespace

QString configHome() { return xdgHome("XDG_CONFIG_HOME", "/.config"); }
QString dataHome() { return xdgHome("XDG_DATA_HOME", "/.local/share"); }
QString cacheHome() { return xdgHome("XDG_CACHE_HOME", "/.cache"); }

// Replaces the whole state even when a table is already loaded, so current folders are lost.
void Drives::load()
{
    State& s = state();
    const QString confPath = configHome() + QStringLiteral("/corvala/platform.conf");
    QFile f(confPath);
    QList<DriveInfo> drives;
    // A file that opens but holds no usable section gives an empty table; the defaults step in
    // only when it cannot be opened.
    if (f.open(QIODevice::ReadOnly)) {
        drives = parseConf(f.readAll());
    } else {
        drives = defaultDrives();
        // Lay the table down so the user can see and change it.
        if (QDir().mkpath(QFileInfo(confPath).absolutePath())) {
            QFile out(confPath);
            // NewOnly fails when the file exists, so one that could not be read is not overwritten
            // with the defaults.
            if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                out.write(formatConf(drives));
        }
    }
    sortDrives(drives);
    s.drives = drives;
    // Must come before findDrive below: it calls ensureLoaded, which would otherwise enter load()
    // again without end.
    s.loaded = true;
    s.curDirs.clear();
    s.current = QLatin1Char('C');
    // Without a C: drive the lowest letter becomes current.
    if (!findDrive(s.current) && !s.drives.isEmpty())
        s.current = s.drives.first().letter;
}

// Replaces the table in memory and leaves the configuration file as it is. Unlike load(), it keeps
// the current drive and the current folders of letters that still exist.
void Drives::setTable(const QList<DriveInfo>& drives)
{
    State& s = state();
    QList<DriveInfo> d;
    // Each drive is taken by value, so letter and root can be brought into the table's form
    // without touching the caller's list.
    for (DriveInfo info : drives) {
        info.letter = info.letter.toUpper();
        info.hostRoot = cleanRoot(info.hostRoot);
        d.append(info);
    }
    sortDrives(d);
    s.drives = d;
    s.loaded = true;
    // erase hands back the next entry, so the iterator advances by itself only when nothing was
    // removed.
    for (auto it = s.curDirs.begin(); it != s.curDirs.end();) {
        if (!findDrive(it.key()))
            it = s.curDirs.erase(it);
        else
            ++it;
    }
    if (!findDrive(s.current))
        s.current = s.drives.isEmpty() ? QLatin1Char('C') : s.drives.first().letter;
}

// The caller gets its own list; changes to it take effect only through setTable().
QList<DriveInfo> Drives::table()
{
    ensureLoaded();
    return state().drives;
}

// Returns a copy, which stays valid when the table is replaced later.
std::optional<DriveInfo> Drives::find(QChar letter)
{
    if (const DriveInfo* d = findDrive(letter))
        return *d;
    return std::nullopt;
}

bool Drives::isReady(QChar letter)
{
    const DriveInfo* d = findDrive(letter);
    // The device is asked only when the folder test fails. A drive that is ready by its disc alone
    // has no usable folder, so toHost still throws for it.
    return d && (rootReady(d->hostRoot) || (d->type == DriveType::CdRom && cdDiscPresent(*d)));
}

QChar Drives::currentDrive()
{
    ensureLoaded();
    return state().current;
}

void Drives::setCurrentDrive(QChar letter)
{
    letter = letter.toUpper();
    // An unknown letter fails here too, and the current drive stays unchanged on a throw.
    if (!isReady(letter))
        throw Error(err::DeviceUnavailable, QString(letter) + QLatin1Char(':'));
    state().current = letter;
}

QString Drives::currentDir(QChar letter)
{
    // Needed before the state is read, since the default argument takes the current drive from it.
    ensureLoaded();
    if (letter.isNull())
        letter = state().current;
    letter = letter.toUpper();
    const auto it = state().curDirs.constFind(letter);
    if (it != state().curDirs.constEnd())
        return *it;
    // The letter is not checked against the table: 'q' gives "Q:\" whether or not there is such a
    // drive.
    return QString(letter) + QStringLiteral(":\\");
}

// The folder is stored only after all checks passed, so a throw leaves the old one. A drive that
// is not ready raises toHost's own error.
void Drives::setCurrentDir(const QString& winPath)
{
    QString full = fullPath(winPath);
    if (!hasDrive(full))
        throw Error(err::PathNotFound, winPath);
    const QString host = toHost(full);
    struct stat st;
    if (::stat(QFile::encodeName(host).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Error(err::PathNotFound, winPath);
    // "C:\Pictures\" is stored as "C:\Pictures", while the three characters of "C:\" keep their
    // backslash.
    if (full.size() > 3 && full.endsWith(QLatin1Char('\\')))
        full.chop(1);
    state().curDirs[full[0]] = full;
}

// Works on the text alone and does not look at the disk. With C:\Pictures current, "..\A\.\b.txt"
// is first extended to "\Pictures\..\A\.\b.txt" and then folded to "C:\A\b.txt".
QString fullPath(const QString& winPath)
{
    if (winPath.isEmpty())
        return {};
    QString p = winPath;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (p.startsWith(QStringLiteral("\\\\")))
        return p; // UNC: not ours to fold
    QChar letter;
    QString rest;
    // "C:" alone names the drive's current folder, without a trailing separator.
    const bool driveOnly = p.size() == 2 && hasDrive(p);
    if (hasDrive(p)) {
        letter = p[0].toUpper();
        rest = p.mid(2);
        // "C:x.bmp" has no separator after the colon, so the drive's current folder goes in front;
        // mid(2) drops that folder's own "C:".
        if (!rest.startsWith(QLatin1Char('\\')))
            rest = withBackslash(Drives::currentDir(letter).mid(2)) + rest;
    } else {
        letter = Drives::currentDrive();
        if (p.startsWith(QLatin1Char('\\')))
            rest = p;
        else
            rest = withBackslash(Drives::currentDir(letter).mid(2)) + p;
    }
    // For "C:" alone the last backslash was added just above and not by the caller, so it is not
    // kept.
    const bool trailing = rest.endsWith(QLatin1Char('\\')) && !driveOnly;
    QStringList parts;
    for (const QString& c : rest.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (c == QLatin1String("."))
            continue;
        if (c == QLatin1String("..")) {
            // Going up from the root stays at the root: "C:\..\a" gives "C:\a".
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(c);
    }
    QString out = QString(letter) + QStringLiteral(":\\") + parts.join(QLatin1Char('\\'));
    // A bare root already ends in a backslash, so a second one is not added.
    if (trailing && !parts.isEmpty())
        out += QLatin1Char('\\');
    return out;
}

namespace {

// Returns a reference so that LookupCache can swap the pointer. It is kept per thread, so a scope
// on one thread does not change look-ups on another.
LookupCache*& activeLookupCache()
{
    thread_local LookupCache* active = nullptr;
    return active;
}

// Names a look-up can respell: none empty, none "." or "..".
bool plainNames(const QStringList& parts)
{
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

// The host path of a full drive path, every name below the drive as written.
QString hostBelow(const QString& hostRoot, const QString& full)
{
    // mid(3) skips "C:\", and skipping empty parts drops a trailing backslash. With the root /d,
    // "C:\A\b.txt" gives "/d/A/b.txt".
    const QStringList parts = full.mid(3).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? hostRoot : joinHost(hostRoot, parts.join(QLatin1Char('/')));
}

// Each name of parts below the host folder as the case-blind look-up finds it (exact first,
// then the first that matches without regard to case), respelled in place; from the first that
// finds nothing the rest stays as written (a file about to be created). The host path they name.
QString followNoCase(QString host, QStringList& parts)
{
    // With only a folder Pics below /d, the names PICS and X.BMP become Pics and X.BMP, and
    // /d/Pics/X.BMP is returned. If a name on the way is a file, nothing is found below it and the
    // rest stays as written.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString exact = joinHost(host, parts[i]);
        // The exact test comes first: it prefers the written spelling among case twins and saves
        // reading the folder.
        if (lexists(exact)) {
            host = exact;
            continue;
        }
        const QString match = findNoCase(host, parts[i]);
        if (match.isEmpty())
            return joinHost(host, parts.mid(i).join(QLatin1Char('/')));
        parts[i] = match;
        host = joinHost(host, match);
    }
    return host;
}

} // namespace

struct LookupCache::Impl {
    struct Listing {
        // The spellings as read from the folder, so an exact match is found without a system call.
        QSet<QString> names;
        QHash<QString, QString> byFolded; // folded name -> lowest matching name
    };
    QHash<QChar, QString> roots;          // drive letter -> ready host folder ("" = not ready)
    QHash<QString, Listing> listings;     // host folder -> its entries

    // A drive that is not ready is remembered as an empty string, so its folder is not tested
    // again either. The reference is into the hash and should be used before another drive is
    // added.
    const QString& root(QChar letter)
    {
        auto it = roots.find(letter);
        if (it == roots.end()) {
            const DriveInfo* d = findDrive(letter);
            it = roots.insert(letter, d && rootReady(d->hostRoot) ? d->hostRoot : QString());
        }
        return *it;
    }

    // full must already be a folded drive path, since its first character picks the drive. winPath
    // serves only as the error's text.
    QString host(const QString& full, const QString& winPath)
    {
        const QString& r = root(full[0].toUpper());
        if (r.isEmpty())
            throw Error(err::DeviceUnavailable, winPath);
        return hostBelow(r, full);
    }

    // A folder that cannot be opened is stored with an empty listing, so no name matches in it and
    // it is not opened again. The reference may become invalid once another folder is added.
    const Listing& listing(const QString& hostDir)
    {
        auto it = listings.find(hostDir);
        if (it != listings.end())
            return *it;
        Listing l;
        if (DIR* d = ::opendir(QFile::encodeName(hostDir.isEmpty() ? QStringLiteral("/") : hostDir).constData())) {
            while (dirent* e = ::readdir(d)) {
                const QString n = QFile::decodeName(e->d_name);
                l.names.insert(n);
                auto& slot = l.byFolded[n.toCaseFolded()];
                // The same choice between case twins as in findNoCase, so results agree with and
                // without a cache.
                if (slot.isEmpty() || n < slot)
                    slot = n;
            }
            ::closedir(d);
        }
        return *listings.insert(hostDir, std::move(l));
    }

    // As followNoCase, each folder listed once while the cache lives. False when the drive
    // is not ready.
    bool respell(const QString& drive, QStringList& parts)
    {
        // A copy, because the path grows by one name per round while the stored root must stay as
        // it is.
        QString hostDir = root(drive[0].toUpper());
        if (hostDir.isEmpty())
            return false;
        for (QString& part : parts) {
            const Listing& l = listing(hostDir);
            if (!l.names.contains(part)) {
                const QString match = l.byFolded.value(part.toCaseFolded());
                // Still a success: the names before this one are respelled, and this one and the
                // rest stay as written.
                if (match.isEmpty())
                    return true;
                part = match;
            }
            hostDir = joinHost(hostDir, part);
        }
        return true;
    }
};

// Installs this cache and remembers the one active before. An inner scope starts with its own
// empty tables.
LookupCache::LookupCache() : d_(new Impl), outer_(activeLookupCache()) { activeLookupCache() = this; }

// Puts the outer cache back, so scopes on a thread have to end in the reverse order of their
// creation, as local objects do.
LookupCache::~LookupCache()
{
    activeLookupCache() = outer_;
    delete d_;
}

QString toHost(const QString& winPath)
{
    // A system call would take the path only up to a null character and so name another file.
    if (winPath.isEmpty() || winPath.contains(QChar(0)))
        throw Error(err::BadFileName, winPath);
    const QString full = fullPath(winPath);
    // A UNC path leaves fullPath without a drive letter and is refused here.
    if (!hasDrive(full))
        throw Error(err::BadFileName, winPath);
    // The active cache remembers readiness, so a drive that changes state during the scope is not
    // noticed.
    if (LookupCache* c = activeLookupCache())
        return c->d_->host(full, winPath);
    const DriveInfo* d = findDrive(full[0]);
    if (!d || !rootReady(d->hostRoot))
        throw Error(err::DeviceUnavailable, winPath);
    return hostBelow(d->hostRoot, full);
}

QString spelledAsOnDisk(const QString& winPath)
{
    if (winPath.size() < 3 || !hasDrive(winPath) || winPath[2] != QLatin1Char('\\') || winPath.contains(QChar(0)))
        return winPath;
    // Empty parts are kept on purpose: a doubled backslash inside the path then fails plainNames,
    // and the path comes back unchanged.
    QStringList parts = winPath.mid(3).split(QLatin1Char('\\'));
    // "C:\Pics\" splits into "Pics" and an empty part, which is removed here and put back at the
    // end. "C:\" yields one empty part and is returned as it came.
    const bool folder = parts.size() > 1 && parts.last().isEmpty(); // the folder's own backslash
    if (folder)
        parts.removeLast();
    if (!plainNames(parts))
        return winPath;
    if (LookupCache* c = activeLookupCache()) {
        if (!c->d_->respell(winPath.left(3), parts))
            return winPath;
    } else {
        const DriveInfo* d = findDrive(winPath[0]);
        if (!d || !rootReady(d->hostRoot))
            return winPath;
        // Most names are spelled as on disk already: one look-up tells.
        if (lexists(joinHost(d->hostRoot, parts.join(QLatin1Char('/')))))
            return winPath;
        // The returned host path is not needed, as the names are respelled in parts.
        followNoCase(d->hostRoot, parts);
    }
    return winPath.left(3) + parts.join(QLatin1Char('\\')) + (folder ? QStringLiteral("\\") : QString());
}

// The folder goes through toHost as written, and the case-blind walk starts below it. An active
// LookupCache affects only the drive check here; the names are matched through the long-lived
// index.
QString spelledAsOnDisk(const QString& folder, const QString& name)
{
    const QString path = withBackslash(folder) + name;
    if (name.isEmpty() || folder.isEmpty() || name.contains(QChar(0)) || folder.contains(QChar(0)))
        return path;
    QStringList parts = name.split(QLatin1Char('\\'));
    if (!plainNames(parts))
        return path;
    QString host;
    // Turns a drive or path error into the plain joined path, which keeps the promise not to
    // throw.
    try {
        host = toHost(folder);
    } catch (const Error&) {
        return path;
    }
    if (!lexists(host))
        return path;
    followNoCase(host, parts);
    return withBackslash(folder) + parts.join(QLatin1Char('\\'));
}

QString toWindows(const QString& hostPath)
{
    if (hostPath.isEmpty())
        return {};
    ensureLoaded();
    // With C: at /d/drive_c and Z: at /, the path /d/drive_c/A/b.txt fits both, and the longer
    // root makes it "C:\A\b.txt".
    auto map = [](const QString& p) -> QString {
        const DriveInfo* best = nullptr;
        for (const DriveInfo& d : state().drives) {
            const QString& r = d.hostRoot;
            // The slash after the root keeps /home/user2 from counting as a folder below
            // /home/user.
            const bool under = p == r || r == QLatin1String("/")
                || (p.startsWith(r) && p.size() > r.size() && p[r.size()] == QLatin1Char('/'));
            // Of two drives with the same root the first in the table wins, since a later one must
            // be strictly longer.
            if (under && (!best || r.size() > best->hostRoot.size()))
                best = &d;
        }
        if (!best)
            return {};
        QString rel = best->hostRoot == QLatin1String("/") ? p.mid(1) : p.mid(best->hostRoot.size() + 1);
        // A host name holding a backslash has no drive path.
        if (rel.contains(QLatin1Char('\\')))
            return {};
        rel.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return QString(best->letter) + QStringLiteral(":\\") + rel;
    };
    // A relative host path is resolved against the process's working folder, not a drive's current
    // folder.
    const QString abs = QDir::cleanPath(QDir::isAbsolutePath(hostPath) ? hostPath : QDir::current().absoluteFilePath(hostPath));
    QString w = map(abs);
    if (w.isEmpty()) {
        // The second try follows links, for a path that reaches a drive's folder by another way.
        // The canonical path is empty when the file does not exist, and the result then stays
        // empty.
        const QString canon = QFileInfo(abs).canonicalFilePath();
        if (!canon.isEmpty() && canon != abs)
            w = map(canon);
    }
    return w;
}

QString withBackslash(const QString& path)
{
    if (path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('\\');
}

// The backslash stays on the result. "C:b.txt" gives "C:", and a bare name gives an empty string.
QString parentFolder(const QString& winPath)
{
    const int i = winPath.lastIndexOf(QLatin1Char('\\'));
    if (i >= 0)
        return winPath.left(i + 1);
    if (hasDrive(winPath))
        return winPath.left(2);
    return {};
}

QString fileNamePart(const QString& winPath)
{
    int i = winPath.lastIndexOf(QLatin1Char('\\'));
    // Index 1 is the colon, so "C:b.txt" gives "b.txt". With neither backslash nor drive the index
    // stays -1 and the whole text is returned.
    if (i < 0 && hasDrive(winPath))
        i = 1;
    return winPath.mid(i + 1);
}

// Compares text only, so two links to one file count as different. "C:\PICS\" and "c:/pics" are
// equal, as a closing backslash is ignored except at a root.
bool samePath(const QString& a, const QString& b)
{
    QString fa = fullPath(a), fb = fullPath(b);
    if (fa.size() > 3 && fa.endsWith(QLatin1Char('\\')))
        fa.chop(1);
    if (fb.size() > 3 && fb.endsWith(QLatin1Char('\\')))
        fb.chop(1);
    return fa.compare(fb, Qt::CaseInsensitive) == 0;
}

} // namespace platform
