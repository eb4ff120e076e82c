#include "platform/Files.h"
#include "platform/FileReplace.h"

#include <QFileInfo>

#include "platform/Error.h"
#include "platform/Mounts.h"
#include "platform/Paths.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

QByteArray enc(const QString& host) { return QFile::encodeName(host); }

[[noreturn]] void fail(int e, const QString& path, int notFound = err::FileNotFound)
{
    throw errnoError(e, path, notFound);
}

bool statHost(const QString& host, struct stat* st) { return ::stat(enc(host).constData(), st) == 0; }
bool lstatHost(const QString& host, struct stat* st) { return ::lstat(enc(host).constData(), st) == 0; }

QString hostParent(const QString& host)
{
    const int i = host.lastIndexOf(QLatin1Char('/'));
    return i <= 0 ? QStringLiteral("/") : host.left(i);
}

QString hostName(const QString& host) { return host.mid(host.lastIndexOf(QLatin1Char('/')) + 1); }

// Read-only: no write permission for us (mode bits count even where we could override them).
bool readOnlyStat(const QString& host, const struct stat& st)
{
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(enc(host).constData(), W_OK) != 0 && errno == EACCES;
}

bool isHiddenName(const QString& n) { return n.startsWith(QLatin1Char('.')) && n != QLatin1String(".") && n != QLatin1String(".."); }

bool hasWildcards(const QString& s) { return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?')); }

// Splits a drive path into folder and name part ("C:\A\*.jpg" -> "C:\A\", "*.jpg").
void splitPath(const QString& path, QString* folder, QString* name)
{
    int i = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (i < 0 && path.size() >= 2 && path[1] == QLatin1Char(':'))
        i = 1;
    *folder = path.left(i + 1);
    *name = path.mid(i + 1);
}

QString folderHost(const QString& folder)
{
    if (folder.isEmpty())
        return toHost(Drives::currentDir());
    return toHost(folder);
}

// ---- patterns ----

class Matcher {
public:
    explicit Matcher(const QString& patterns)
    {
        for (const QString& p : patterns.split(QLatin1Char(';'))) {
            const QString t = p.trimmed();
            if (t.isEmpty())
                continue;
            if (t == QLatin1String("*") || t == QLatin1String("*.*")) {
                all_ = true;
                continue;
            }
            pats_.push_back(t.toCaseFolded());
        }
        if (pats_.empty())
            all_ = true;
        // The common list of "*.ext" patterns is matched on the name's last extension alone,
        // without folding the whole name.
        extsOnly_ = !all_;
        for (const QString& p : pats_) {
            const QString ext = p.mid(2);
            if (!p.startsWith(QLatin1String("*.")) || ext.isEmpty() || ext.contains(QLatin1Char('*')) ||
                ext.contains(QLatin1Char('?')) || ext.contains(QLatin1Char('.'))) {
                extsOnly_ = false;
                break;
            }
            exts_.push_back(ext);
        }
    }
    bool matches(const QString& name) const
    {
        if (all_)
            return true;
        if (extsOnly_) {
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot < 0)
                return false;
            const QStringView ext = QStringView(name).mid(dot + 1);
            for (const QString& e : exts_)
                if (ext.size() == e.size() && ext.compare(e, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        }
        const QString n = name.toCaseFolded();
        for (const QString& p : pats_) {
            if (wild(p, n))
                return true;
            // "name.*" also matches "name", as the system's search did.
            if (p.endsWith(QLatin1String(".*")) && wild(p.left(p.size() - 2), n))
                return true;
        }
        return false;
    }

private:
    static bool wild(const QString& p, const QString& n)
    {
        int pi = 0, ni = 0, star = -1, mark = 0;
        while (ni < n.size()) {
            if (pi < p.size() && (p[pi] == QLatin1Char('?') || p[pi] == n[ni])) {
                ++pi;
                ++ni;
            } else if (pi < p.size() && p[pi] == QLatin1Char('*')) {
                star = pi++;
                mark = ni;
            } else if (star >= 0) {
                pi = star + 1;
                ni = ++mark;
            } else {
                return false;
            }
        }
        while (pi < p.size() && p[pi] == QLatin1Char('*'))
            ++pi;
        return pi == p.size();
    }
    std::vector<QString> pats_;
    std::vector<QString> exts_;
    bool all_ = false;
    bool extsOnly_ = false;
};

// ---- directory reading: one pass over the folder, no stat for plain entries ----

struct Entry {
    QString name;
    bool dir = false;
    bool link = false;
    bool otherFs = false;    // a folder where another file system is mounted
    bool pseudoFs = false;   // ... and `mounts` calls it a kernel view
};

// Returns false when the folder cannot be opened (errno set).
bool readFolder(const QString& host, std::vector<Entry>* out, bool checkDevice = false, struct stat* folderStat = nullptr,
                const MountTable* mounts = nullptr)
{
    DIR* d = ::opendir(enc(host).constData());
    if (!d)
        return false;
    dev_t dev = 0;
    if (checkDevice || folderStat) {
        struct stat st;
        if (::fstat(::dirfd(d), &st) != 0) {
            ::closedir(d);
            return false;
        }
        dev = st.st_dev;
        if (folderStat)
            *folderStat = st;
    }
    const int dfd = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
            continue;
        Entry en;
        // Names the program cannot spell are left out. Plain ASCII names, the usual case,
        // spell themselves.
        const size_t len = std::strlen(e->d_name);
        bool ascii = true;
        for (size_t i = 0; i < len && ascii; ++i)
            ascii = static_cast<unsigned char>(e->d_name[i]) < 0x80;
        if (ascii) {
            en.name = QString::fromLatin1(e->d_name, qsizetype(len));
            if (en.name.contains(QLatin1Char('\\')))
                continue;
        } else {
            en.name = QFile::decodeName(e->d_name);
            if (en.name.contains(QLatin1Char('\\')) || QFile::encodeName(en.name) != QByteArray(e->d_name, qsizetype(len)))
                continue;
        }
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        if (type == DT_LNK) {
            en.link = true;
            struct stat st;
            if (::fstatat(dfd, e->d_name, &st, 0) == 0)
                en.dir = S_ISDIR(st.st_mode);
        } else {
            en.dir = type == DT_DIR;
            if (checkDevice && en.dir) {
                struct stat st;
                if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev != dev) {
                    en.otherFs = true;
                    en.pseudoFs = mounts && !mounts->walkable(quint64(st.st_dev));
                }
            }
        }
        out->push_back(std::move(en));
    }
    ::closedir(d);
    return true;
}

QStringList sortedNoCase(std::vector<std::pair<QString, QString>>& keyed)
{
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        return c != 0 ? c < 0 : a.second < b.second;
    });
    QStringList out;
    out.reserve(int(keyed.size()));
    for (auto& k : keyed)
        out.append(std::move(k.second));
    return out;
}

// ---- the one program-wide directory search ----

struct Search {
    QStringList names;
    int next = 0;
};

Search& search()
{
    static Search s;
    return s;
}

// ---- writing ----

mode_t currentUmask()
{
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

struct TempFile {
    QString path;
    int fd = -1;
    ~TempFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!path.isEmpty())
            ::unlink(enc(path).constData());
    }
};

WriteFaults& writeFaults()
{
    static WriteFaults f;
    return f;
}

// A new file under a unique name in folder (no link followed); 0 or the errno.
int makeUnique(const QString& folder, const QString& name, TempFile* t)
{
    QByteArray tmpl = enc(folder + QLatin1Char('/') + name + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    t->fd = fd;
    t->path = QFile::decodeName(tmpl);
    return 0;
}

// A hidden temporary file beside target (same folder, so the rename stays on one file system);
// 0 or the errno.
int tryMakeTemp(const QString& targetHost, TempFile* t)
{
    if (writeFaults().makeBeside)
        return writeFaults().makeBeside;
    return makeUnique(hostParent(targetHost), QStringLiteral(".~") + hostName(targetHost).left(40), t);
}

void writeAll(int fd, const char* data, qint64 size, const QString& errPath)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qint64>(size, 1 << 20)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, errPath);
        }
        data += n;
        size -= n;
    }
}

// Closes the temporary file and renames it onto the target's entry. Durable: synced first (a
// command that writes many files syncs once at its end instead). False, the temporary file
// kept, where the folder lets no one but the target's owner replace it (EPERM: another user's
// file in a shared sticky folder): the caller writes the file in place.
bool commitTemp(TempFile* t, const QString& targetHost, const QString& errPath, bool durable = true)
{
    if (durable && ::fsync(t->fd) != 0 && errno != EINVAL)
        fail(errno, errPath);
    if (::close(t->fd) != 0) {
        t->fd = -1;
        fail(errno, errPath);
    }
    t->fd = -1;
    if (::rename(enc(t->path).constData(), enc(targetHost).constData()) != 0) {
        if (errno == EPERM)
            return false;
        fail(errno, errPath);
    }
    t->path.clear();
    return true;
}

qint64 usedBytes(const QString& host)
{
    std::vector<Entry> entries;
    if (!readFolder(host, &entries, true))
        return 0;
    qint64 sum = 0;
    for (const Entry& e : entries) {
        const QString p = host + QLatin1Char('/') + e.name;
        if (e.link || e.otherFs)
            continue;
        if (e.dir) {
            sum += usedBytes(p);
        } else {
            struct stat st;
            if (lstatHost(p, &st))
                sum += st.st_size;
        }
    }
    return sum;
}

// A removable drive with a capacity holds no more than that; `replaced` bytes go away with the write.
void checkCapacity(const QString& winPath, qint64 adding, qint64 replaced)
{
    const QString full = fullPath(winPath);
    if (full.size() < 2)
        return;
    const auto d = Drives::find(full[0]);
    if (!d || d->capacity <= 0)
        return;
    if (usedBytes(d->hostRoot) - replaced + adding > d->capacity)
        throw Error(err::DiskFull, winPath);
}

// An existing file that a write replaces: a read-only one stays (as the system keeps it), and
// one the user may not write says so with the system's reason.
void checkWritableFile(const QString& host, const struct stat& st, const QString& winPath)
{
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw Error(err::PathFileAccess, winPath);
    if (::access(enc(host).constData(), W_OK) != 0 && errno == EACCES)
        throw Error(err::PermissionDenied, winPath);
}

// The entry a whole-file write replaces (not followed): a folder of that name refuses, a file must
// be one the user may write, a link is replaced itself. Returns the bytes that go away with it.
qint64 checkReplaceable(const QString& host, const QString& winPath)
{
    struct stat st;
    if (!lstatHost(host, &st) || S_ISLNK(st.st_mode))
        return 0;
    if (S_ISDIR(st.st_mode))
        throw Error(err::PathFileAccess, winPath);
    if (S_ISREG(st.st_mode))
        checkWritableFile(host, st, winPath);
    return S_ISREG(st.st_mode) ? st.st_size : 0;
}

void checkParent(const QString& host, const QString& winPath)
{
    struct stat st;
    if (!statHost(hostParent(host), &st) || !S_ISDIR(st.st_mode))
        throw Error(err::PathNotFound, winPath);
}

// The file a whole-file write writes: the entry itself, or the file a link there names,
// followed link by link (also where it does not exist yet: a dangling link's file is created).
// Following is the system's to allow: it refuses a loop, and another user's link in a shared
// sticky folder. A link to a device, pipe or socket refuses: no file is written there.
// AtLink::Replace: the entry itself, whatever it is.
QString writeTarget(const QString& host, const QString& errPath, AtLink atLink = AtLink::WriteThrough)
{
    if (atLink == AtLink::Replace)
        return host;
    QString at = host;
    for (int depth = 0;; ++depth) {
        struct stat st;
        if (!lstatHost(at, &st) || !S_ISLNK(st.st_mode))
            break;
        if (depth == 40)
            fail(ELOOP, errPath);
        if (::stat(enc(at).constData(), &st) != 0 && errno != ENOENT)
            fail(errno, errPath, err::PathNotFound);
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(enc(at).constData(), buf, sizeof buf - 1);
        if (n <= 0)
            fail(n < 0 ? errno : ENOENT, errPath);
        const QString next = QFile::decodeName(QByteArray(buf, n));
        at = next.startsWith(QLatin1Char('/')) ? next : hostParent(at) + QLatin1Char('/') + next;
    }
    struct stat st;
    if (at != host && statHost(at, &st) && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        throw Error(err::NotAFile, errPath);
    return at;
}

// ---- Windows-1252 ----

const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                   0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                   0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(const QByteArray& b)
{
    QString s(b.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (int i = 0; i < b.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        out[i] = (c >= 0x80 && c < 0xA0) ? QChar(kCp1252High[c - 0x80]) : QChar(c);
    }
    return s;
}

// Empty optional when some character has no Windows-1252 code.
std::optional<QByteArray> encodeCp1252(const QString& s)
{
    QByteArray out(s.size(), Qt::Uninitialized);
    for (int i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out[i] = char(u);
            continue;
        }
        int code = -1;
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == u) {
                code = 0x80 + k;
                break;
            }
        if (code < 0)
            return std::nullopt;
        out[i] = char(code);
    }
    return out;
}

QString decodeText(QByteArray b)
{
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(b);
    if (!utf8.hasError())
        return s;
    return decodeCp1252(b);
}

QString toCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1String("\r\n");
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

// ---- search ----

bool matchesPattern(const QString& name, const QString& patterns) { return Matcher(patterns).matches(name); }

QString Dir(const QString& pattern, int attributes)
{
    Search& s = search();
    s.names.clear();
    s.next = 0;
    QString folder, name;
    splitPath(pattern, &folder, &name);

    if (attributes & Volume) {
        // Only the volume label is looked for.
        const QString full = fullPath(folder.isEmpty() ? Drives::currentDir() : folder);
        const auto d = Drives::find(full.isEmpty() ? Drives::currentDrive() : full[0]);
        if (!d || !Drives::isReady(d->letter))
            throw Error(err::DeviceUnavailable, pattern);
        return d->label;
    }

    const QString host = folderHost(folder);
    if (name.isEmpty())
        name = QStringLiteral("*");
    std::vector<Entry> entries;
    if (!readFolder(host, &entries))
        return {};
    const Matcher m(name);
    const bool wantDirs = attributes & Directory;
    const bool wantHidden = attributes & (Hidden | System);
    std::vector<std::pair<QString, QString>> keyed;
    for (Entry& e : entries) {
        if (e.dir && !wantDirs)
            continue;
        if (!wantHidden && isHiddenName(e.name))
            continue;
        if (!m.matches(e.name))
            continue;
        keyed.emplace_back(e.name.toCaseFolded(), std::move(e.name));
    }
    QStringList names = sortedNoCase(keyed);
    // "." and ".." in every folder but a drive's root.
    const QString full = fullPath(folder.isEmpty() ? Drives::currentDir() : folder);
    if (wantDirs && full.size() > 3) {
        for (const char* dots : {"..", "."})
            if (m.matches(QLatin1String(dots)))
                names.prepend(QLatin1String(dots));
    }
    s.names = names;
    return Dir();
}

QString Dir()
{
    Search& s = search();
    if (s.next >= s.names.size())
        return {};
    return s.names[s.next++];
}

using Keyed = std::vector<std::pair<QString, QString>>;

// Parts a folder's entries into its subfolders and its files that match, keyed for
// sortedNoCase; a walk leaves out links and the folders where a kernel view is mounted. A list
// not wanted is null.
static void partEntries(std::vector<Entry>& entries, bool includeHidden, bool walk, Keyed* subs, const Matcher* m, Keyed* files)
{
    if (files)
        files->reserve(entries.size());
    for (Entry& e : entries) {
        if (!includeHidden && isHiddenName(e.name))
            continue;
        // A walk takes no link of any kind: a link to a file would be a second copy of it.
        if (walk && e.link)
            continue;
        if (e.dir) {
            if (subs && !(walk && e.pseudoFs))
                subs->emplace_back(e.name.toCaseFolded(), std::move(e.name));
        } else if (files && m->matches(e.name)) {
            files->emplace_back(e.name.toCaseFolded(), std::move(e.name));
        }
    }
}

QStringList listFiles(const QString& folder, const QString& patterns, bool includeHidden)
{
    std::vector<Entry> entries;
    if (!readFolder(toHost(folder), &entries))
        return {};
    const Matcher m(patterns);
    Keyed files;
    partEntries(entries, includeHidden, false, nullptr, &m, &files);
    return sortedNoCase(files);
}

static QStringList folders(const QString& folder, bool includeHidden, bool walk)
{
    std::vector<Entry> entries;
    const MountTable mounts = walk ? MountTable::current() : MountTable();
    if (!readFolder(toHost(folder), &entries, walk, nullptr, &mounts))
        return {};
    Keyed subs;
    partEntries(entries, includeHidden, walk, &subs, nullptr, nullptr);
    return sortedNoCase(subs);
}

QStringList listFolders(const QString& folder, bool includeHidden) { return folders(folder, includeHidden, false); }

std::optional<std::pair<quint64, quint64>> entryIdentity(const QString& path)
{
    try {
        struct stat st;
        if (!statHost(toHost(path), &st))
            return std::nullopt;
        return std::make_pair(quint64(st.st_dev), quint64(st.st_ino));
    } catch (const Error&) {
        return std::nullopt;
    }
}
QStringList listWalkFolders(const QString& folder, bool includeHidden) { return folders(folder, includeHidden, true); }

struct WalkReader::Impl {
    Matcher matcher;
    bool includeHidden;
    MountTable mounts;
};

WalkReader::WalkReader(const QString& patterns, bool includeHidden)
    : d_(new Impl{Matcher(patterns), includeHidden, MountTable::current()})
{
}

WalkReader::WalkReader(const QString& patterns, const MountTable& mounts) : d_(new Impl{Matcher(patterns), false, mounts}) {}
WalkReader::~WalkReader() = default;

std::optional<WalkFolder> WalkReader::read(const QString& hostFolder) const
{
    std::vector<Entry> entries;
    struct stat st;
    if (!readFolder(hostFolder, &entries, true, &st, &d_->mounts))
        return std::nullopt;
    Keyed subs, files;
    partEntries(entries, d_->includeHidden, true, &subs, &d_->matcher, &files);
    return WalkFolder{{quint64(st.st_dev), quint64(st.st_ino)}, sortedNoCase(subs), sortedNoCase(files)};
}

std::optional<WalkFolder> readWalkFolder(const QString& folder, const QString& patterns, bool includeHidden)
{
    return WalkReader(patterns, includeHidden).read(toHost(folder));
}

static int existsKind(const QString& path)
{
    try {
        struct stat st;
        if (!statHost(toHost(path), &st))
            return 0;
        return S_ISDIR(st.st_mode) ? 2 : 1;
    } catch (const Error&) {
        return 0;
    }
}

bool fileExists(const QString& path) { return existsKind(path) == 1; }
bool folderExists(const QString& path) { return existsKind(path) == 2; }
bool pathExists(const QString& path) { return existsKind(path) != 0; }

// ---- file operations ----

// Opens a file for reading without blocking (a pipe without a writer would wait for one) and
// accepts only a regular file: a device never ends, a pipe may never end.
static int openRegular(const QString& host, const QString& errPath, struct stat* st)
{
    const int fd = ::open(enc(host).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(errno, errPath);
    if (::fstat(fd, st) != 0) {
        const int e = errno;
        ::close(fd);
        fail(e, errPath);
    }
    if (!S_ISREG(st->st_mode)) {
        ::close(fd);
        throw Error(S_ISDIR(st->st_mode) ? err::PathFileAccess : err::NotAFile, errPath);
    }
    return fd;
}

// Copies the bytes of in to out: in the kernel where the file systems allow it, else through a buffer.
static void copyBytes(int in, int out, qint64 size, const QString& errPath)
{
    qint64 left = size;
    while (left > 0) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(std::min<qint64>(left, 1 << 30)), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0 || errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF)
                break;
            fail(errno, errPath);
        }
        left -= n;
    }
    if (left == 0)
        return;
    static thread_local std::vector<char> buf(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, errPath);
        }
        if (n == 0)
            break;
        writeAll(out, buf.data(), n, errPath);
    }
}

namespace {
int openInPlace(const QString& target, const QString& errPath, int refusal);
void writeInPlace(int fd, const QString& target, const QByteArray& content, const QString& errPath);
} // namespace

// A copy onto a file in a folder that takes no new file: the file is written in place with the
// source's bytes and times.
static void copyInPlace(int in, const struct stat& srcSt, const QString& srcPath, const QString& tgtHost, const QString& errPath,
                        int refusal)
{
    const int fd = openInPlace(tgtHost, errPath, refusal);
    try {
        QByteArray content;
        content.reserve(qsizetype(srcSt.st_size));
        std::vector<char> buf(1 << 20);
        for (;;) {
            const ssize_t n = ::read(in, buf.data(), buf.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(errno, srcPath);
            if (n == 0)
                break;
            content.append(buf.data(), n);
        }
        if (content.size() != srcSt.st_size)
            throw Error(err::DeviceIO, srcPath);
        writeInPlace(fd, tgtHost, content, errPath);
        const struct timespec times[2] = {srcSt.st_atim, srcSt.st_mtim};
        ::futimens(fd, times);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

// The copy itself: a temporary file beside the target, filled, checked and renamed onto the
// target's entry. Durable: synced before the rename (else the command syncs once at its end).
// Where the folder takes no new file, or lets no one but its owner replace the target, but the
// target is a file we may write, in place.
static void copyHost(const QString& srcHost, const QString& srcPath, const QString& tgtHost, const QString& errPath,
                     bool durable)
{
    struct stat srcSt;
    const int in = openRegular(srcHost, srcPath, &srcSt);
    TempFile t;
    try {
        if (const int e = tryMakeTemp(tgtHost, &t)) {
            copyInPlace(in, srcSt, srcPath, tgtHost, errPath, e);
            ::close(in);
            return;
        }
        copyBytes(in, t.fd, srcSt.st_size, errPath);
        // The whole file or nothing: a copy shorter than its source never takes the name.
        struct stat written;
        if (::fstat(t.fd, &written) != 0 || written.st_size != srcSt.st_size)
            throw Error(err::DeviceIO, errPath);
        ::fchmod(t.fd, srcSt.st_mode & 0777);
        const struct timespec times[2] = {srcSt.st_atim, srcSt.st_mtim};
        ::futimens(t.fd, times);
        if (!commitTemp(&t, tgtHost, errPath, durable)) {
            if (::lseek(in, 0, SEEK_SET) != 0)
                fail(errno, srcPath);
            copyInPlace(in, srcSt, srcPath, tgtHost, errPath, EPERM);
        }
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}

static bool noWriteBits(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

static QString realHost(const QString& host)
{
    char* real = ::realpath(enc(host).constData(), nullptr);
    if (!real)
        return QString();
    const QString out = QFile::decodeName(real);
    ::free(real);
    return out;
}

// A write-protected floppy: the folder lies on a floppy drive of the table, known by identity
// (reached through a link, another drive letter or Z: it is the same disk), and the drive's
// folder - the write-protect tab - or the folder itself has no write permission. The tab keeps
// the disk's files also from the administrator. A folder of the disk mounted elsewhere (a bind
// mount), which no walk up from it reaches, is known by the mount table: its place within its
// file system lies at or below the drive folder's.
static bool writeProtected(const QString& hostFolder)
{
    struct stat folder;
    if (!statHost(hostFolder, &folder))
        return false;
    std::vector<std::pair<struct stat, QString>> floppies;
    for (const DriveInfo& d : Drives::table()) {
        struct stat root;
        // A disk is one file system: a folder on another one is not on it.
        if ((d.letter == QLatin1Char('A') || d.letter == QLatin1Char('B')) && d.type == DriveType::Removable
            && statHost(d.hostRoot, &root) && S_ISDIR(root.st_mode) && root.st_dev == folder.st_dev)
            floppies.emplace_back(root, d.hostRoot);
    }
    if (floppies.empty())
        return false;
    QString at = realHost(hostFolder);
    while (!at.isEmpty()) {
        struct stat st;
        if (statHost(at, &st))
            for (const auto& [root, rootHost] : floppies)
                if (st.st_dev == root.st_dev && st.st_ino == root.st_ino)
                    return noWriteBits(root) || noWriteBits(folder);
        if (at == QLatin1String("/"))
            break;
        at = hostParent(at);
    }
    const MountTable mounts = MountTable::current();
    const QString onDevice = mounts.pathOnDevice(folder.st_dev, realHost(hostFolder));
    if (onDevice.isNull())
        return false;
    for (const auto& [root, rootHost] : floppies) {
        const QString disk = mounts.pathOnDevice(root.st_dev, realHost(rootHost));
        if (!disk.isNull()
            && (disk == QLatin1String("/") || onDevice == disk || onDevice.startsWith(disk + QLatin1Char('/'))))
            return noWriteBits(root) || noWriteBits(folder);
    }
    return false;
}

// The one write-protect check of every write: copies, moves, renames, new folders, whole-file
// writes and deletes. Elsewhere the system's own answer decides.
static void checkNotWriteProtected(const QString& hostFolder, const QString& errPath)
{
    if (writeProtected(hostFolder))
        throw Error(err::PermissionDenied, errPath);
}

// A folder that takes new entries: write permission by its mode bits too, so that a
// read-only folder refuses a move also where we could override it.
static void checkFolderWritable(const QString& hostFolder, const QString& winPath)
{
    struct stat st;
    if (statHost(hostFolder, &st) && readOnlyStat(hostFolder, st))
        throw Error(err::PermissionDenied, winPath);
}

// Whether an entry of the folder may go (the folder part of the removal check, the same for
// every entry of it): a write-protected disk or read-only folder keeps its entries, also where
// we could override it; a read-only file system or a folder we may not write refuse with the
// system's reason.
static void checkFolderReleases(const QString& parent, const QString& path)
{
    checkNotWriteProtected(parent, path);
    checkFolderWritable(parent, path);
    if (::faccessat(AT_FDCWD, enc(parent).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        fail(errno, path, err::PathNotFound);
}

// Another user's entry in a sticky folder stays.
static void checkStickyOwner(const QString& host, const QString& parent, const QString& path)
{
    struct stat ps, st;
    const uid_t me = ::geteuid();
    if (me != 0 && statHost(parent, &ps) && (ps.st_mode & S_ISVTX) && ps.st_uid != me && lstatHost(host, &st)
        && st.st_uid != me)
        fail(EPERM, path);
}

// The one check of whether an entry can be removed, made before anything goes: by every delete
// and by every move, for its source (so a move never ends as a copy with the source left).
static void checkRemovable(const QString& host, const QString& path)
{
    const QString parent = hostParent(host);
    checkFolderReleases(parent, path);
    checkStickyOwner(host, parent, path);
}

// The source of a move across file systems would not go after its copy (the checks before
// passed, then something changed): a copy made under a new name goes again, so both stay as they
// were; one that replaced an entry stays, and the error says where.
[[noreturn]] static void keptSourceFailure(int e, const QString& source, const QString& tgtHost, const QString& target,
                                           bool replacedAnEntry)
{
    const Error err = errnoError(e, source);
    if (!replacedAnEntry && ::unlink(enc(tgtHost).constData()) == 0)
        throw err;
    throw Error(err.number(), source, err.description() + QStringLiteral("; its copy stays in ") + target);
}

// The entry a copy or move replaces: a link there is replaced itself, never written through
// (its target may lie in another folder). Returns the bytes that go away with it.
// linkToSource: a link naming the source is replaced by the copy too (a folder filled for
// handing on holds files, not links to where they came from).
static qint64 checkReplaceableEntry(const QString& host, const QString& winPath, const struct stat& src,
                                    bool linkToSource = false)
{
    struct stat lst;
    if (!lstatHost(host, &lst))
        return 0;
    if (S_ISLNK(lst.st_mode)) {
        struct stat tgt;
        // A link to the source itself: replacing it would still be the same picture.
        if (!linkToSource && statHost(host, &tgt) && tgt.st_dev == src.st_dev && tgt.st_ino == src.st_ino)
            throw Error(err::PermissionDenied, winPath);
        return 0;
    }
    if (lst.st_dev == src.st_dev && lst.st_ino == src.st_ino)
        throw Error(err::PermissionDenied, winPath);
    return checkReplaceable(host, winPath);
}

// What a copy or move checks before it touches anything: a regular source file (followed
// through a link; a move takes the entry itself), a target folder that takes it, and a target
// entry it may replace.
struct Transfer {
    QString srcHost, tgtHost;
    struct stat src;
    qint64 replaced = 0;
};

// Folders one command has checked already (host paths): each is checked once per command.
using CheckedFolders = QSet<QString>;

static Transfer checkTransfer(const QString& source, const QString& srcHost, const QString& target, const QString& tgtHost,
                              bool followSource, CheckedFolders* checked, bool linkToSource = false)
{
    Transfer t;
    t.srcHost = srcHost;
    if (!(followSource ? statHost(t.srcHost, &t.src) : lstatHost(t.srcHost, &t.src)))
        fail(errno, source);
    if (S_ISDIR(t.src.st_mode))
        throw Error(err::PathFileAccess, source);
    struct stat named = t.src;
    if (S_ISLNK(t.src.st_mode) && !statHost(t.srcHost, &named))
        fail(errno, source);
    if (!S_ISREG(named.st_mode))
        throw Error(S_ISDIR(named.st_mode) ? err::PathFileAccess : err::NotAFile, source);
    t.tgtHost = tgtHost;
    const QString folder = hostParent(t.tgtHost);
    const bool known = checked && checked->contains(folder);
    if (!known)
        checkParent(t.tgtHost, target);
    t.replaced = checkReplaceableEntry(t.tgtHost, target, t.src, linkToSource);
    if (!known) {
        // A copy asks the system (a file it may write is written in place); a move must make
        // an entry there.
        checkNotWriteProtected(folder, target);
        if (!followSource)
            checkFolderWritable(folder, target);
        if (checked)
            checked->insert(folder);
    }
    return t;
}

static void copyChecked(const QString& source, const QString& srcHost, const QString& target, const QString& tgtHost,
                        bool durable, CheckedFolders* checked = nullptr, bool linkToSource = false)
{
    const Transfer t = checkTransfer(source, srcHost, target, tgtHost, true, checked, linkToSource);
    checkCapacity(target, t.src.st_size, t.replaced);
    copyHost(t.srcHost, source, t.tgtHost, target, durable);
}

void FileCopy(const QString& source, const QString& target)
{
    copyChecked(source, toHost(source), target, toHost(target), true);
}

static void moveChecked(const QString& source, const QString& srcHost, const QString& target, const QString& tgtHost,
                        CheckedFolders* checked = nullptr)
{
    const Transfer t = checkTransfer(source, srcHost, target, tgtHost, false, checked);
    const struct stat& src = t.src;
    // The source must be able to go, else the move would end as a copy: the delete's own check.
    const QString srcFolder = hostParent(srcHost);
    const QString srcKey = QStringLiteral("source:") + srcFolder;
    if (!checked || !checked->contains(srcKey)) {
        checkFolderReleases(srcFolder, source);
        if (checked)
            checked->insert(srcKey);
    }
    checkStickyOwner(srcHost, srcFolder, source);
    const QString srcFull = fullPath(source), tgtFull = fullPath(target);
    const bool otherDrive = srcFull.left(1).compare(tgtFull.left(1), Qt::CaseInsensitive) != 0;
    if (otherDrive && S_ISREG(src.st_mode))
        checkCapacity(target, src.st_size, t.replaced);
    // One file system: the rename replaces the target entry in one step.
    if (::rename(enc(srcHost).constData(), enc(tgtHost).constData()) == 0)
        return;
    const int e = errno;
    if (e != EXDEV || !S_ISREG(src.st_mode))
        fail(e, target);
    // Another file system: a whole copy beside the target, checked, synced and renamed into
    // place; only then does the source go.
    struct stat before;
    const bool stood = lstatHost(tgtHost, &before);
    copyHost(srcHost, source, tgtHost, target, true);
    if (::unlink(enc(srcHost).constData()) == 0)
        return;
    keptSourceFailure(errno, source, tgtHost, target, stood);
}

void FileMove(const QString& source, const QString& target) { moveChecked(source, toHost(source), target, toHost(target)); }

// ---- the copies of one command into one folder ----

FolderCopies::FolderCopies(const QString& folder, bool handingOn) : folder_(withBackslash(folder)), handingOn_(handingOn) {}

FolderCopies::~FolderCopies() { ignoreErrors([this] { finish(); }); }

// The folder is read once for the whole command; its names and this object's own writes say
// how an entry is spelt, and the checks before each write look at the entry itself.
QString FolderCopies::hostOf(const QString& name)
{
    if (host_.isEmpty())
        host_ = toHost(folder_);
    if (!listed_) {
        listed_ = true;
        std::vector<Entry> entries;
        if (readFolder(host_, &entries))
            for (Entry& e : entries)
                remember(e.name);
    }
    if (!spelt_.contains(name))
        if (const auto it = names_.constFind(name.toCaseFolded()); it != names_.constEnd())
            return host_ + QLatin1Char('/') + *it;
    return host_ + QLatin1Char('/') + name;
}

void FolderCopies::remember(const QString& name)
{
    // Of several spellings the lowest, as every look-up of a drive path picks it.
    QString& slot = names_[name.toCaseFolded()];
    if (slot.isEmpty() || name < slot)
        slot = name;
    spelt_.insert(name);
}

// The sources of a command mostly lie in one folder, which is looked up once.
// Anything unusual takes the full look-up, whose errors name the source.
QString FolderCopies::sourceHost(const QString& source)
{
    try {
        const QString full = fullPath(source);
        const QString folder = parentFolder(full);
        if (folder != sourceFolder_) {
            sourceFolder_.clear();
            sourceFolderHost_ = toHost(folder);
            sourceFolder_ = folder;
        }
        const QString sep = sourceFolderHost_.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
        const QString direct = sourceFolderHost_ + sep + fileNamePart(full);
        struct stat st;
        if (lstatHost(direct, &st))
            return direct;
    } catch (const Error&) {
    }
    return toHost(source);
}

bool FolderCopies::taken(const QString& name)
{
    struct stat st;
    return lstatHost(hostOf(name), &st);
}

QString FolderCopies::onDisk(const QString& name)
{
    const QString host = hostOf(name);
    struct stat st;
    if (!lstatHost(host, &st))
        return QString();
    // A folder that ignores case finds any spelling: the listing or our own write knows the real one.
    QString found = hostName(host);
    if (!spelt_.contains(found))
        if (const auto it = names_.constFind(found.toCaseFolded()); it != names_.constEnd())
            found = *it;
    // A name this object has not written meets, of the entries that differ from it only in
    // letter case, the first it has not written either: with A.BMP and a.bmp there, a.BMP
    // after A.bmp meets a.bmp, not the A.BMP it wrote a moment ago. (Asked only in such a
    // clash, so the folder's names are gone through only then.)
    if (found != name && wrote_.contains(found)) {
        const QString key = name.toCaseFolded();
        QString other;
        for (const QString& n : spelt_)
            if (n.toCaseFolded() == key && !wrote_.contains(n) && (other.isEmpty() || n < other) &&
                lstatHost(host_ + QLatin1Char('/') + n, &st))
                other = n;
        if (!other.isEmpty())
            return other;
    }
    return found;
}

// By the exact name: a.bmp beside A.BMP is another file, whichever of them this object wrote.
bool FolderCopies::wrote(const QString& name) const { return wrote_.contains(name); }

QString FolderCopies::wroteFrom(const QString& name) const { return wrote_.value(name); }

bool FolderCopies::folderAt(const QString& name)
{
    struct stat st;
    return lstatHost(hostOf(name), &st) && S_ISDIR(st.st_mode);
}

// Errors name the entry as the folder spells it, the file the user will look for.
void FolderCopies::copy(const QString& source, const QString& name)
{
    const QString host = hostOf(name);
    dirty_ = true;
    copyChecked(source, sourceHost(source), folder_ + hostName(host), host, false, &checked_, handingOn_);
    remember(hostName(host));
    wrote_.insert(hostName(host), source);
}

void FolderCopies::move(const QString& source, const QString& name)
{
    const QString host = hostOf(name);
    moveChecked(source, sourceHost(source), folder_ + hostName(host), host, &checked_);
    remember(hostName(host));
    wrote_.insert(hostName(host), source);
}

void FolderCopies::finish()
{
    if (!dirty_ || host_.isEmpty())
        return;
    dirty_ = false;
    const int fd = ::open(enc(host_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(errno, folder_, err::PathNotFound);
    const int r = ::syncfs(fd);
    const int e = errno;
    ::close(fd);
    if (r != 0)
        fail(e, folder_);
}

bool entryExists(const QString& path)
{
    try {
        struct stat st;
        return lstatHost(toHost(path), &st);
    } catch (const Error&) {
        return false;
    }
}

bool isLink(const QString& path)
{
    try {
        struct stat st;
        return lstatHost(toHost(path), &st) && S_ISLNK(st.st_mode);
    } catch (const Error&) {
        return false;
    }
}

bool liesWithin(const QString& path, const QString& folder)
{
    // By identity, folder by folder up from the path's real place: the folder may be reached
    // through a bind mount or a link that no comparison of paths would see.
    try {
        struct stat fs, at;
        QString p = QFileInfo(toHost(path)).canonicalFilePath();
        if (p.isEmpty() || !statHost(toHost(folder), &fs))
            return false;
        for (;;) {
            if (statHost(p, &at) && at.st_dev == fs.st_dev && at.st_ino == fs.st_ino)
                return true;
            if (p == QLatin1String("/"))
                return false;
            p = hostParent(p);
        }
    } catch (const Error&) {
        return false;
    }
}

bool sameEntry(const QString& a, const QString& b)
{
    try {
        struct stat sa, sb;
        return statHost(toHost(a), &sa) && statHost(toHost(b), &sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    } catch (const Error&) {
        return false;
    }
}

std::optional<EntryId> entryId(const QString& path, bool followLinks)
{
    try {
        struct stat st;
        const QString host = toHost(path);
        if (!(followLinks ? statHost(host, &st) : lstatHost(host, &st)))
            return std::nullopt;
        return EntryId{quint64(st.st_dev), quint64(st.st_ino)};
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<NamedEntry> namedEntry(const QString& path)
{
    try {
        const QString host = toHost(path);
        struct stat st;
        if (!lstatHost(host, &st) || !statHost(hostParent(host), &st))
            return std::nullopt;
        return NamedEntry{{quint64(st.st_dev), quint64(st.st_ino)}, hostName(host)};
    } catch (const Error&) {
        return std::nullopt;
    }
}

int indexOfEntry(const QStringList& entries, const QString& path)
{
    if (path.isEmpty())
        return -1;
    const qsizetype exact = entries.indexOf(path);
    if (exact >= 0)
        return int(exact);
    if (entryExists(path)) {
        const auto own = namedEntry(path);
        if (!own)
            return -1;
        // Only an entry whose last name differs at most in letter case can find that entry:
        // a folder's listing of many rows is looked up for a few.
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (fileNamePart(entries[i]).compare(own->name, Qt::CaseInsensitive) == 0 && namedEntry(entries[i]) == own)
                return int(i);
        return -1;
    }
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].compare(path, Qt::CaseInsensitive) == 0 && !namedEntry(entries[i]))
            return int(i);
    return -1;
}

static void nameFrom(const QString& oldHost, const QString& oldPath, const QString& newPath)
{
    struct stat ost;
    if (!lstatHost(oldHost, &ost))
        fail(errno, oldPath);
    QString newHost = toHost(newPath);
    checkRemovable(oldHost, oldPath);
    checkNotWriteProtected(hostParent(newHost), newPath);
    checkFolderWritable(hostParent(newHost), newPath);
    struct stat nst;
    if (lstatHost(newHost, &nst)) {
        if (nst.st_dev != ost.st_dev || nst.st_ino != ost.st_ino)
            throw Error(err::FileAlreadyExists, newPath);
        // The same file under another spelling: take the new spelling of the name.
        newHost = hostParent(newHost) + QLatin1Char('/') + fileNamePart(fullPath(newPath));
        if (newHost == oldHost)
            return;
        if (::rename(enc(oldHost).constData(), enc(newHost).constData()) != 0)
            fail(errno, newPath);
        return;
    }
    checkParent(newHost, newPath);
    if (::renameat2(AT_FDCWD, enc(oldHost).constData(), AT_FDCWD, enc(newHost).constData(), RENAME_NOREPLACE) == 0)
        return;
    int e = errno;
    if (e == EINVAL || e == ENOSYS) {
        // File systems without no-replace renames: the existence test above stands.
        if (::rename(enc(oldHost).constData(), enc(newHost).constData()) == 0)
            return;
        e = errno;
    }
    if (e == EXDEV && S_ISREG(ost.st_mode)) {
        // Another file system: copy, then remove the original.
        struct stat src;
        if (!statHost(oldHost, &src))
            fail(errno, oldPath);
        checkCapacity(newPath, src.st_size, 0);
        copyHost(oldHost, oldPath, newHost, newPath, true);
        if (::unlink(enc(oldHost).constData()) != 0)
            keptSourceFailure(errno, oldPath, newHost, newPath, false);
        return;
    }
    if (e == EEXIST)
        throw Error(err::FileAlreadyExists, newPath);
    if (e == EINVAL) // a folder into itself
        throw Error(err::PathFileAccess, newPath);
    fail(e, oldPath);
}

void Name(const QString& oldPath, const QString& newPath) { nameFrom(toHost(oldPath), oldPath, newPath); }

static void killOne(const QString& host, const QString& winPath)
{
    struct stat st;
    if (!lstatHost(host, &st))
        fail(errno, winPath);
    if (S_ISDIR(st.st_mode))
        throw Error(err::FileNotFound, winPath);
    checkRemovable(host, winPath);
    if (!S_ISLNK(st.st_mode) && readOnlyStat(host, st))
        throw Error(err::PathFileAccess, winPath);
    if (::unlink(enc(host).constData()) != 0)
        fail(errno, winPath);
}

void checkDeletable(const QString& path) { checkRemovable(toHost(path), path); }

// A folder's content and then the folder, never following a link (a link goes, its target
// stays); a read-only folder inside keeps its content.
static void removeTree(const QString& host, const QString& winPath)
{
    struct stat st;
    if (!lstatHost(host, &st))
        fail(errno, winPath);
    if (!S_ISDIR(st.st_mode)) {
        if (::unlink(enc(host).constData()) != 0)
            fail(errno, winPath);
        return;
    }
    std::vector<Entry> entries;
    if (!readFolder(host, &entries))
        fail(errno, winPath, err::PathNotFound);
    if (!entries.empty())
        checkFolderWritable(host, winPath);
    for (const Entry& e : entries)
        removeTree(host + QLatin1Char('/') + e.name, winPath + QLatin1Char('\\') + e.name);
    if (::rmdir(enc(host).constData()) != 0)
        fail(errno, winPath);
}

void deleteEntryAt(const QString& host, const QString& path, bool recursive)
{
    struct stat st;
    if (!lstatHost(host, &st))
        fail(errno, path);
    checkRemovable(host, path);
    if (S_ISDIR(st.st_mode)) {
        if (!recursive)
            throw Error(err::PathFileAccess, path);
        removeTree(host, path);
        return;
    }
    if (::unlink(enc(host).constData()) != 0)
        fail(errno, path);
}

void deleteEntry(const QString& path, bool recursive) { deleteEntryAt(toHost(path), path, recursive); }

void Kill(const QString& pathPattern)
{
    QString folder, name;
    splitPath(pathPattern, &folder, &name);
    if (name.isEmpty())
        throw Error(err::FileNotFound, pathPattern);
    if (!hasWildcards(name)) {
        killOne(toHost(pathPattern), pathPattern);
        return;
    }
    const QString host = folderHost(folder);
    std::vector<Entry> entries;
    if (!readFolder(host, &entries))
        fail(errno, pathPattern, err::PathNotFound);
    const Matcher m(name);
    QStringList names;
    for (const Entry& e : entries)
        if (!e.dir && !isHiddenName(e.name) && m.matches(e.name))
            names.append(e.name);
    if (names.isEmpty())
        throw Error(err::FileNotFound, pathPattern);
    names.sort(Qt::CaseInsensitive);
    for (const QString& n : names)
        killOne(host + QLatin1Char('/') + n, folder + n);
}

void KillExact(const QString& path) { killOne(toHost(path), path); }

void MkDir(const QString& path)
{
    const QString host = toHost(path);
    struct stat st;
    if (lstatHost(host, &st))
        throw Error(err::PathFileAccess, path);
    checkParent(host, path);
    checkNotWriteProtected(hostParent(host), path);
    if (::mkdir(enc(host).constData(), 0777) != 0)
        fail(errno, path, err::PathNotFound);
}

void RmDir(const QString& path)
{
    const QString full = fullPath(path);
    const QString host = toHost(path);
    struct stat st;
    if (!lstatHost(host, &st) || !S_ISDIR(st.st_mode))
        throw Error(err::PathNotFound, path);
    if (full.size() <= 3)
        throw Error(err::PathFileAccess, path);
    checkRemovable(host, path);
    if (::rmdir(enc(host).constData()) != 0) {
        if (errno == ENOTEMPTY || errno == EEXIST)
            throw Error(err::PathFileAccess, path);
        fail(errno, path, err::PathNotFound);
    }
}

qint64 FileLen(const QString& path)
{
    struct stat st;
    if (!statHost(toHost(path), &st))
        fail(errno, path);
    if (S_ISDIR(st.st_mode))
        throw Error(err::FileNotFound, path);
    return st.st_size;
}

QDateTime FileDateTime(const QString& path)
{
    struct stat st;
    if (!statHost(toHost(path), &st))
        fail(errno, path);
    return QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

int GetAttr(const QString& path)
{
    const QString host = toHost(path);
    struct stat st;
    if (!statHost(host, &st))
        fail(errno, path);
    int a = Normal;
    if (S_ISDIR(st.st_mode))
        a |= Directory;
    if (readOnlyStat(host, st))
        a |= ReadOnly;
    if (isHiddenName(hostName(host)))
        a |= Hidden;
    return a;
}

void SetAttr(const QString& path, int attributes)
{
    const QString host = toHost(path);
    struct stat st;
    if (!statHost(host, &st))
        fail(errno, path);
    mode_t mode = st.st_mode & 07777;
    if (attributes & ReadOnly)
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    else if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        mode |= (0222 & ~currentUmask()) | S_IWUSR;
    if (mode != (st.st_mode & 07777) && ::chmod(enc(host).constData(), mode) != 0)
        fail(errno, path);
}

bool diskSpace(const QString& path, qint64* freeBytes, qint64* totalBytes)
{
    if (freeBytes)
        *freeBytes = 0;
    if (totalBytes)
        *totalBytes = 0;
    const QString full = fullPath(path);
    if (full.size() < 2 || full[1] != QLatin1Char(':'))
        return false;
    const auto d = Drives::find(full[0]);
    if (!d || !Drives::isReady(d->letter))
        return false;
    struct statvfs vfs;
    if (::statvfs(enc(d->hostRoot).constData(), &vfs) != 0)
        return false;
    qint64 freeB = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    qint64 total = qint64(vfs.f_blocks) * qint64(vfs.f_frsize);
    if (d->capacity > 0) {
        total = d->capacity;
        freeB = std::min(freeB, std::max<qint64>(0, d->capacity - usedBytes(d->hostRoot)));
    }
    if (freeBytes)
        *freeBytes = freeB;
    if (totalBytes)
        *totalBytes = total;
    return true;
}

// ---- whole files ----

// The whole of a regular file by host path; errors name errPath.
static QByteArray readHostBytes(const QString& host, const QString& errPath)
{
    struct stat st;
    const int fd = openRegular(host, errPath, &st);
    QByteArray out;
    out.reserve(qsizetype(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            fail(e, errPath);
        }
        if (n == 0)
            break;
        out.append(buf, n);
    }
    ::close(fd);
    return out;
}

QByteArray readFileBytes(const QString& path) { return readHostBytes(toHost(path), path); }

QByteArray readFileHead(const QString& path, int bytes)
{
    struct stat st;
    const int fd = openRegular(toHost(path), path, &st);
    QByteArray out(std::max(bytes, 0), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, size_t(out.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            fail(e, path);
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    out.truncate(got);
    return out;
}

// ---- whole-file writes ----

namespace {

// The temporary file as a device for writers that stream (picture encoders); the first failed
// write is kept for commit(). Written in place, the new content gathers in memory instead.
class TempDevice : public QIODevice {
public:
    int fd = -1;
    int error = 0;
    QByteArray* memory = nullptr;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (error)
            return -1;
        if (memory) {
            memory->append(data, size);
            return size;
        }
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, size_t(std::min<qint64>(size - done, 1 << 20)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = errno;
                return -1;
            }
            done += n;
        }
        return size;
    }
};

// Where a file's old content waits while the file is written in place: the user's cache folder.
QString keptFolder() { return cacheHome() + QStringLiteral("/corvala/kept"); }

// Writes size bytes at offset 0 on; 0 or the errno. limit (the test seam) fails the write with
// ENOSPC after that many bytes.
int writeFromStart(int fd, const char* data, qint64 size, qint64 limit = -1)
{
    qint64 done = 0;
    while (done < size) {
        qint64 chunk = std::min<qint64>(size - done, 1 << 20);
        if (limit >= 0 && done + chunk > limit)
            chunk = limit - done;
        if (chunk <= 0)
            return ENOSPC;
        const ssize_t n = ::pwrite(fd, data + done, size_t(chunk), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += n;
    }
    return 0;
}

// The old content back from the kept copy, cut to its length and synced; false when that fails.
bool putBack(int keptFd, int fd, qint64 size)
{
    std::vector<char> buf(1 << 20);
    for (qint64 at = 0; at < size;) {
        const ssize_t n = ::pread(keptFd, buf.data(), size_t(std::min<qint64>(size - at, qint64(buf.size()))), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        for (ssize_t w = 0; w < n;) {
            const ssize_t m = ::pwrite(fd, buf.data() + w, size_t(n - w), off_t(at + w));
            if (m < 0 && errno == EINTR)
                continue;
            if (m <= 0)
                return false;
            w += m;
        }
        at += n;
    }
    return ::ftruncate(fd, off_t(size)) == 0 && (::fsync(fd) == 0 || errno == EINVAL);
}

// Writes content over the file open in fd. The old content is kept whole and synced in the
// user's cache folder first; a disk that cannot hold the new length refuses before a byte
// changes; a write that fails puts the old content back. So the file is old or new, never half
// of each, and the kept copy goes once one of them is whole again (it stays only when even the
// putting back failed: then it is the one whole copy left).
void writeInPlace(int fd, const QString& target, const QByteArray& content, const QString& errPath)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        fail(errno, errPath);
    const qint64 oldSize = st.st_size;
    const QString folder = keptFolder();
    TempFile kept;
    // What fails here is the keeping, not the file: the box names the folder and its reason.
    try {
        for (qsizetype i = 1; i <= folder.size(); ++i)
            if ((i == folder.size() || folder[i] == QLatin1Char('/')) && ::mkdir(enc(folder.left(i)).constData(), 0700) != 0
                && errno != EEXIST)
                fail(errno, errPath);
        if (const int e = makeUnique(folder, hostName(target).left(40), &kept))
            fail(e, errPath);
        if (::lseek(fd, 0, SEEK_SET) != 0)
            fail(errno, errPath);
        copyBytes(fd, kept.fd, oldSize, errPath);
        struct stat ks;
        if (::fstat(kept.fd, &ks) != 0 || ks.st_size != oldSize)
            throw Error(err::DeviceIO, errPath);
        if (::fsync(kept.fd) != 0 && errno != EINVAL)
            fail(errno, errPath);
    } catch (const Error& e) {
        QString where = toWindows(folder);
        if (where.isEmpty())
            where = folder;
        throw Error(e.number(), errPath,
                    QStringLiteral("The old content could not be kept in ") + withBackslash(where) + QStringLiteral(": ")
                        + e.description());
    }

    if (content.size() > oldSize) {
        int r;
        while ((r = ::fallocate(fd, 0, 0, off_t(content.size()))) != 0 && errno == EINTR) {
        }
        if (r != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
            const int e = errno;
            ::ftruncate(fd, off_t(oldSize));
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            ::futimens(fd, times);
            fail(e, errPath);
        }
    }
    int e = writeFromStart(fd, content.constData(), content.size(), writeFaults().inPlaceLimit);
    if (!e && ::ftruncate(fd, off_t(content.size())) != 0)
        e = errno;
    if (!e && ::fsync(fd) != 0 && errno != EINVAL)
        e = errno;
    if (e) {
        if (!putBack(kept.fd, fd, oldSize))
            kept.path.clear();
        // The old content with its old times: nothing was written, as far as anyone can tell.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(fd, times);
        fail(e, errPath);
    }
}

} // namespace

struct WholeFileWrite::State {
    QString target, errPath;
    mode_t mode = 0;
    TempFile temp;
    TempDevice device;
    // Written in place: the target, open, and the new content.
    int targetFd = -1;
    QByteArray content;
    ~State()
    {
        if (targetFd >= 0)
            ::close(targetFd);
    }
};

namespace {

// No file can be made beside the target (a shared folder, an immutable one: errno e), or none
// may replace it (a shared sticky folder), but the target may be written: it is written in place.
// Nothing of that name, or a file we may not open, refuses with the folder's reason. Returns the
// target, open.
int openInPlace(const QString& target, const QString& errPath, int e)
{
    if (e != EACCES && e != EPERM)
        fail(e, errPath, err::PathNotFound);
    struct stat st;
    if (!lstatHost(target, &st) || !S_ISREG(st.st_mode))
        fail(e, errPath, err::PathNotFound);
    const int fd = ::open(enc(target).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(errno, errPath);
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
        ::close(fd);
        fail(e, errPath);
    }
    return fd;
}

} // namespace

WholeFileWrite::WholeFileWrite(const QString& hostPath, const QString& errPath, AtLink atLink)
    : s_(std::make_unique<State>())
{
    s_->errPath = errPath;
    s_->target = writeTarget(hostPath, errPath, atLink);
    checkParent(s_->target, errPath);
    checkReplaceable(s_->target, errPath);
    checkNotWriteProtected(hostParent(s_->target), errPath);
    // The new file keeps the permissions of the file it replaces, else the default ones.
    struct stat st;
    const bool existed = lstatHost(s_->target, &st) && S_ISREG(st.st_mode);
    s_->mode = existed ? (st.st_mode & 0777) : (0666 & ~currentUmask());
    if (const int e = tryMakeTemp(s_->target, &s_->temp)) {
        s_->targetFd = openInPlace(s_->target, errPath, e);
        s_->device.memory = &s_->content;
    } else {
        s_->device.fd = s_->temp.fd;
    }
    s_->device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

WholeFileWrite::~WholeFileWrite() = default;

QIODevice& WholeFileWrite::device() { return s_->device; }

bool WholeFileWrite::inPlace() const { return s_->targetFd >= 0; }

void WholeFileWrite::commit(bool durable)
{
    s_->device.close();
    if (s_->device.error)
        fail(s_->device.error, s_->errPath);
    if (s_->targetFd < 0) {
        ::fchmod(s_->temp.fd, s_->mode);
        if (commitTemp(&s_->temp, s_->target, s_->errPath, durable))
            return;
        s_->content = readHostBytes(s_->temp.path, s_->errPath);
        s_->targetFd = openInPlace(s_->target, s_->errPath, EPERM);
    }
    // Always durable: the kept copy may go only once the new content is on the disk.
    writeInPlace(s_->targetFd, s_->target, s_->content, s_->errPath);
}

void setWriteFaults(const WriteFaults& faults) { writeFaults() = faults; }

void writeWholeFile(const QString& path, const QByteArray& data, AtLink atLink)
{
    const QString host = toHost(path);
    const qint64 replaced = checkReplaceable(writeTarget(host, path, atLink), path);
    checkCapacity(path, data.size(), replaced);
    WholeFileWrite w(host, path, atLink);
    w.device().write(data);
    w.commit();
}

void writeFileAtomic(const QString& path, const QByteArray& data, AtLink atLink) { writeWholeFile(path, data, atLink); }

QString readText(const QString& path) { return decodeText(readFileBytes(path)); }

QStringList readTextLines(const QString& path)
{
    const QString text = readText(path);
    QStringList lines;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

void writeText(const QString& path, const QString& text, AtLink atLink)
{
    const QString crlf = toCrLf(text);
    if (auto cp = encodeCp1252(crlf))
        writeFileAtomic(path, *cp, atLink);
    else
        writeFileAtomic(path, crlf.toUtf8(), atLink);
}

void writeTextLines(const QString& path, const QStringList& lines, AtLink atLink)
{
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    writeText(path, text, atLink);
}

void checkDeletableAt(const QString& host, const QString& path) { checkRemovable(host, path); }

} // namespace platform
