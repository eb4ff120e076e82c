#include "platform/Profile.h"

#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/WindowTable.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones map to the C1 control of the same number.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(const QByteArray& bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return s;
}

QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8(bytes);
    if (!utf8.hasError())
        return s;
    return decodeCp1252(bytes);
}

// One parsed file: its text, where each line lies in it, and an index of sections and keys.
// Edits never move the text or rebuild the index: a replaced line is kept beside the text and
// a key added to a section waits in that section's list of added lines; both take their places
// when the file is written. So a run of edits costs one index, however many keys it adds.
struct Section {
    QString name;             // as first spelled
    int header = -1;          // line of "[name]" (first occurrence); -1 for a section added by a write
    int end = -1;             // one past the last line of the first occurrence
    bool split = false;       // the section has further blocks later in the file
    int firstBlockKeys = 0;   // keys of keyOrder that stand in the first block
    QHash<QString, int> keys; // folded key -> line (first occurrence over all blocks); added line k is -(k + 1)
    QStringList keyOrder;     // keys in file order, first spelling
    QStringList added;        // lines added at the end of the first block, in order
};

struct Parsed {
    QString text;
    QList<qsizetype> starts;       // line i is text.mid(starts[i], lengths[i])
    QList<qsizetype> lengths;
    QHash<int, QString> replaced;  // lines of the text replaced by a write
    QHash<QString, int> sectionIndex; // folded name -> index into sections
    QList<Section> sections;

    int lineCount() const { return int(starts.size()); }
    QStringView line(int i) const
    {
        if (!replaced.isEmpty()) {
            const auto r = replaced.constFind(i);
            if (r != replaced.constEnd())
                return *r;
        }
        return QStringView(text).mid(starts[i], lengths[i]);
    }
    QStringView keyLineText(const Section& s, int id) const { return id >= 0 ? line(id) : QStringView(s.added[-id - 1]); }
};

QString fold(QStringView s) { return s.toString().toCaseFolded(); }

bool trimChar(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && trimChar(s[b]))
        ++b;
    while (e > b && trimChar(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QString trimBlanks(const QString& s) { return trimBlanks(QStringView(s)).toString(); }

// A section header "[name]" (blanks around allowed); false for other lines.
bool sectionName(QStringView line, QString* name)
{
    const QStringView t = trimBlanks(line);
    if (t.size() < 2 || t[0] != QLatin1Char('[') || t.back() != QLatin1Char(']') || line.contains(QChar(0)))
        return false;
    if (name)
        *name = trimBlanks(t.mid(1, t.size() - 2)).toString();
    return true;
}

// A key line "key=value"; comments, blank lines, lines without "=" and damaged lines are not.
bool keyLine(QStringView line, QString* key, QString* value)
{
    const QStringView t = trimBlanks(line);
    if (t.isEmpty() || t[0] == QLatin1Char(';') || t[0] == QLatin1Char('['))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    const QStringView k = trimBlanks(t.left(eq));
    if (k.isEmpty() || line.contains(QChar(0)))
        return false;
    *key = k.toString();
    if (value)
        *value = trimBlanks(t.mid(eq + 1)).toString();
    return true;
}

void index(Parsed& p)
{
    p.sections.clear();
    p.sectionIndex.clear();
    int current = -1;
    for (int i = 0; i < p.lineCount(); ++i) {
        const QStringView line = p.line(i);
        QString name, key;
        if (sectionName(line, &name)) {
            const QString f = fold(name);
            auto it = p.sectionIndex.find(f);
            if (it == p.sectionIndex.end()) {
                Section s;
                s.name = name;
                s.header = i;
                s.end = i + 1;
                p.sections.append(s);
                it = p.sectionIndex.insert(f, int(p.sections.size()) - 1);
            } else {
                p.sections[it.value()].split = true;
            }
            current = it.value();
            continue;
        }
        if (current < 0)
            continue;
        Section& s = p.sections[current];
        if (keyLine(line, &key, nullptr)) {
            const QString f = fold(key);
            if (!s.keys.contains(f)) {
                s.keys.insert(f, i);
                s.keyOrder.append(key);
                if (!s.split)
                    ++s.firstBlockKeys;
            }
        }
    }
    // End of each section's first block: the next header line after it, or the end of the file.
    for (Section& s : p.sections) {
        int e = s.header + 1;
        while (e < p.lineCount() && !sectionName(p.line(e), nullptr))
            ++e;
        s.end = e;
    }
}

// Makes lines the file's whole text, with nothing replaced or added, and indexes it.
void setLines(Parsed& p, const QStringList& lines)
{
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size() + 1;
    p.text.clear();
    p.text.reserve(total);
    p.starts.clear();
    p.lengths.clear();
    p.replaced.clear();
    for (const QString& l : lines) {
        p.starts.append(p.text.size());
        p.lengths.append(l.size());
        p.text += l;
        p.text += QLatin1Char('\n');
    }
    index(p);
}

std::shared_ptr<Parsed> parse(const QByteArray& bytes)
{
    auto p = std::make_shared<Parsed>();
    p->text = decodeText(bytes);
    const QString& text = p->text;
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar* d = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u'\r' || c == u'\n') {
            p->starts.append(start);
            p->lengths.append(i - start);
            if (c == u'\r' && i + 1 < n && d[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n) {
        p->starts.append(start);
        p->lengths.append(n - start);
    }
    index(*p);
    return p;
}

// Where a section's added lines go: after the last non-blank line of its first block, so a
// blank separator stays below them.
int insertionPoint(const Parsed& p, const Section& s)
{
    int at = s.end;
    while (at > s.header + 1 && trimBlanks(p.line(at - 1)).isEmpty())
        --at;
    return at;
}

// Calls f with every line of the file in order, replaced and added lines in their places.
template <class F>
void forEachLine(const Parsed& p, F f)
{
    QHash<int, int> tailAt; // line -> section whose added lines go before it
    for (int k = 0; k < p.sections.size(); ++k)
        if (p.sections[k].header >= 0 && !p.sections[k].added.isEmpty())
            tailAt.insert(insertionPoint(p, p.sections[k]), k);
    auto tail = [&](int at) {
        const auto t = tailAt.constFind(at);
        if (t != tailAt.constEnd())
            for (const QString& l : p.sections[t.value()].added)
                f(QStringView(l));
    };
    for (int i = 0; i < p.lineCount(); ++i) {
        if (!tailAt.isEmpty())
            tail(i);
        f(p.line(i));
    }
    tail(p.lineCount());
    for (const Section& s : p.sections) {
        if (s.header >= 0)
            continue;
        const QString header = QLatin1Char('[') + s.name + QLatin1Char(']');
        f(QStringView(header));
        for (const QString& l : s.added)
            f(QStringView(l));
    }
}

// Appends a line in Windows-1252; false when a character does not fit.
bool appendCp1252(QStringView s, QByteArray& out)
{
    const qsizetype at = out.size();
    out.resize(at + s.size());
    char* o = out.data() + at;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            o[i] = char(c);
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == c) {
                found = k;
                break;
            }
        if (found < 0)
            return false;
        o[i] = char(0x80 + found);
    }
    return true;
}

// The file's bytes: Windows-1252 when every character fits, else UTF-8; CRLF line ends.
QByteArray serialize(const Parsed& p)
{
    QByteArray out;
    out.reserve(p.text.size() + 64);
    bool fits = true;
    forEachLine(p, [&](QStringView l) {
        if (fits && !appendCp1252(l, out))
            fits = false;
        if (fits)
            out += "\r\n";
    });
    if (fits)
        return out;
    out.clear();
    forEachLine(p, [&](QStringView l) {
        out += l.toUtf8();
        out += "\r\n";
    });
    return out;
}

// Parsed files by host path, valid while the file's identity, size and time are unchanged.
struct CacheEntry {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    std::shared_ptr<Parsed> parsed;
};

std::mutex cacheMutex;
QHash<QString, CacheEntry>& cache()
{
    static QHash<QString, CacheEntry> c;
    return c;
}

bool statFile(const QString& host, struct stat* st)
{
    return ::stat(QFile::encodeName(host).constData(), st) == 0 && S_ISREG(st->st_mode);
}

bool sameStat(const CacheEntry& e, const struct stat& st)
{
    return e.dev == st.st_dev && e.ino == st.st_ino && e.size == st.st_size
        && e.mtimeNs == qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec
        && e.ctimeNs == qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

void remember(const QString& host, const struct stat& st, std::shared_ptr<Parsed> p)
{
    CacheEntry e;
    e.dev = st.st_dev;
    e.ino = st.st_ino;
    e.size = st.st_size;
    e.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    e.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    e.parsed = std::move(p);
    std::lock_guard<std::mutex> g(cacheMutex);
    if (cache().size() > 64)
        cache().clear();
    cache().insert(host, e);
}

// One shared empty file, so a batch's view of a missing file is not rebuilt on every read.
std::shared_ptr<const Parsed> emptyParsed()
{
    static const std::shared_ptr<const Parsed> empty = std::make_shared<const Parsed>();
    return empty;
}

// The parsed file for reading; an empty one when it is missing or unreadable.
std::shared_ptr<const Parsed> load(const QString& host)
{
    struct stat st;
    if (!statFile(host, &st))
        return emptyParsed();
    {
        std::lock_guard<std::mutex> g(cacheMutex);
        auto it = cache().constFind(host);
        if (it != cache().constEnd() && sameStat(*it, st))
            return it->parsed;
    }
    QFile f(host);
    if (!f.open(QIODevice::ReadOnly))
        return emptyParsed();
    const QByteArray bytes = f.readAll();
    struct stat st2;
    auto p = parse(bytes);
    if (::fstat(f.handle(), &st2) == 0 && st2.st_size == bytes.size())
        remember(host, st2, p);
    return p;
}

// Holds an exclusive lock for one write of a profile. The lock file lives in the user's runtime
// folder, named for the file's folder (links resolved) and name, so the profile's folder gets
// no extra file and every process of the user that writes the same file takes the same lock.
class WriteLock {
public:
    explicit WriteLock(const QString& host)
    {
        const QFileInfo fi(host);
        QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
        if (folder.isEmpty())
            folder = fi.absolutePath();
        const QByteArray id = QCryptographicHash::hash(QFile::encodeName(folder + QLatin1Char('/') + fi.fileName()),
                                                       QCryptographicHash::Sha1)
                                  .toHex();
        const QString lockPath = runtimeFolder(QStringLiteral("locks")) + QLatin1Char('/') + QString::fromLatin1(id);
        fd_ = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~WriteLock()
    {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool badText(const QString& s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}

bool validName(const QString& section, const QString& key)
{
    if (trimBlanks(section).isEmpty() || badText(section) || section.contains(QLatin1Char(']')))
        return false;
    if (key.isNull())
        return true;
    const QString k = trimBlanks(key);
    return !k.isEmpty() && !badText(key) && !k.contains(QLatin1Char('=')) && k[0] != QLatin1Char(';')
        && k[0] != QLatin1Char('[');
}

// A folder takes new files when the user may write it and it is not read-only (no write
// permission at all), as the system keeps a read-only folder even from its administrator.
bool writableFolder(const QString& hostFolder)
{
    const QByteArray f = QFile::encodeName(hostFolder);
    struct stat st;
    return ::access(f.constData(), W_OK | X_OK) == 0 && ::stat(f.constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

// A link at the file that the write replaces with a file of its own, never reading or writing
// where it leads.
bool replacedLink(const QString& host, AtLink atLink)
{
    struct stat st;
    return atLink == AtLink::Replace && ::lstat(QFile::encodeName(host).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Why a write to the file would fail: its folder, or the file itself (checked as modify() does).
// A link is followed to the file it names (a dangling one's file is created), or replaced.
ProfileWriteBlock writeBlock(const QString& host, AtLink atLink = AtLink::WriteThrough)
{
    const QByteArray h = QFile::encodeName(host);
    if (!writableFolder(QFileInfo(host).absolutePath()))
        return ProfileWriteBlock::Folder;
    struct stat st;
    if ((::stat(h.constData(), &st) != 0 && errno == ENOENT) || replacedLink(host, atLink))
        return ProfileWriteBlock::None;
    const bool ok = statFile(host, &st) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))
        && ::access(h.constData(), W_OK) == 0 && ::access(h.constData(), R_OK) == 0;
    return ok ? ProfileWriteBlock::None : ProfileWriteBlock::File;
}

bool writableTarget(const QString& host, AtLink atLink) { return writeBlock(host, atLink) == ProfileWriteBlock::None; }

// Why this thread's last write failed, in the system's words.
thread_local QString t_refusal;

// A refused write, with the system's reason for errno e.
bool refuse(int e)
{
    t_refusal = errnoError(e, QString(), err::PathNotFound).description();
    return false;
}

// The reason a folder takes no new file, as the system would give it.
bool refuseFolder(const QString& hostFolder)
{
    if (::access(QFile::encodeName(hostFolder).constData(), W_OK | X_OK) != 0)
        return refuse(errno);
    struct stat st;
    if (::stat(QFile::encodeName(hostFolder).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        return refuse(ENOTDIR);
    return refuse(EACCES); // read-only by its mode bits, kept from the administrator too
}

// Whether the file `h`, found with `st`, refuses a write; the system's reason then stays for
// profileWriteRefusal().
bool fileRefusesWrite(const QByteArray& h, const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return !refuse(EISDIR); // a folder or something else that is not a file
    // Read-only files stay as they are, as the system keeps them.
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        return !refuse(EACCES);
    if (::access(h.constData(), W_OK) != 0)
        return !refuse(errno);
    return false;
}

// A batch's write that writableTarget() refused, with the reason modify() would give.
bool refuseTarget(const QString& host)
{
    t_refusal.clear();
    const QString folder = QFileInfo(host).absolutePath();
    if (!writableFolder(folder))
        return refuseFolder(folder);
    const QByteArray h = QFile::encodeName(host);
    struct stat st;
    if (::stat(h.constData(), &st) != 0)
        return refuse(errno);
    if (fileRefusesWrite(h, st))
        return false;
    if (::access(h.constData(), R_OK) != 0)
        return refuse(errno);
    return refuse(EACCES);
}

// Sets a key in place, or adds it to its section (or a new one); false when nothing changed.
bool applyWrite(Parsed& p, const QString& section, const QString& key, const QString& value)
{
    const QString sec = trimBlanks(section);
    const QString k = trimBlanks(key);
    const QString line = k + QLatin1Char('=') + value;
    const auto si = p.sectionIndex.constFind(fold(sec));
    if (si == p.sectionIndex.constEnd()) {
        Section s;
        s.name = sec;
        s.keys.insert(fold(k), -1);
        s.keyOrder.append(k);
        s.added.append(line);
        p.sections.append(s);
        p.sectionIndex.insert(fold(sec), int(p.sections.size()) - 1);
        return true;
    }
    Section& s = p.sections[si.value()];
    const auto ki = s.keys.constFind(fold(k));
    if (ki != s.keys.constEnd()) {
        // The key keeps the spelling it has in the file.
        const int id = ki.value();
        const QStringView old = p.keyLineText(s, id);
        QString oldKey;
        keyLine(old, &oldKey, nullptr);
        const QString replacement = oldKey + QLatin1Char('=') + value;
        if (old == replacement)
            return false;
        if (id >= 0)
            p.replaced.insert(id, replacement);
        else
            s.added[-id - 1] = replacement;
        return true;
    }
    s.added.append(line);
    s.keys.insert(fold(k), -int(s.added.size()));
    // In file order: after the first block's keys and the keys added before it.
    s.keyOrder.insert(s.firstBlockKeys + s.added.size() - 1, k);
    return true;
}

bool hasKey(const Parsed& p, const QString& section, const QString& key)
{
    const auto si = p.sectionIndex.constFind(fold(trimBlanks(section)));
    return si != p.sectionIndex.constEnd() && p.sections[si.value()].keys.contains(fold(trimBlanks(key)));
}

// Removes every line of the key in every block of the section; false when there was none.
bool applyDelete(Parsed& p, const QString& section, const QString& key)
{
    if (!hasKey(p, section, key))
        return false;
    const QString fsec = fold(trimBlanks(section));
    const QString fkey = fold(trimBlanks(key));
    QStringList kept;
    kept.reserve(p.lineCount());
    bool inSection = false;
    forEachLine(p, [&](QStringView line) {
        QString name, k;
        if (sectionName(line, &name))
            inSection = fold(name) == fsec;
        else if (inSection && keyLine(line, &k, nullptr) && fold(k) == fkey)
            return;
        kept.append(line.toString());
    });
    setLines(p, kept);
    return true;
}

// The file as a write finds it under the lock: the parsed copy when the file is unchanged since,
// else read again. Null when it cannot be read.
std::shared_ptr<const Parsed> readForWrite(const QString& host, const struct stat& st)
{
    {
        std::lock_guard<std::mutex> g(cacheMutex);
        auto it = cache().constFind(host);
        if (it != cache().constEnd() && sameStat(*it, st))
            return it->parsed;
    }
    QFile f(host);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return nullptr;
    auto p = parse(bytes);
    struct stat st2;
    if (::fstat(f.handle(), &st2) == 0 && st2.st_size == bytes.size())
        remember(host, st2, p);
    return p;
}

// Reads the current file under the lock, lets edit make the new one from it, and replaces the
// file atomically when edit reports a change. edit(current, out) fills out and returns whether
// anything changed. A link at the file is written through to the file it names, or with
// AtLink::Replace replaced by a file of this write's keys alone. A refusal leaves its reason for
// profileWriteRefusal().
template <class Edit>
bool modify(const QString& host, Edit edit, AtLink atLink = AtLink::WriteThrough)
{
    t_refusal.clear();
    const QString folder = QFileInfo(host).absolutePath();
    if (!writableFolder(folder))
        return refuseFolder(folder);
    WriteLock lock(host);
    if (!lock.held())
        return refuse(errno ? errno : EIO);
    std::shared_ptr<const Parsed> current;
    const QByteArray h = QFile::encodeName(host);
    struct stat st;
    const int found = replacedLink(host, atLink) ? ENOENT : ::stat(h.constData(), &st) == 0 ? 0 : errno;
    if (found != ENOENT) {
        if (found)
            return refuse(found);
        if (fileRefusesWrite(h, st))
            return false;
        current = readForWrite(host, st);
        if (!current) {
            // Never replace what could not be read; the system's reason from a plain open.
            const int fd = ::open(h.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                return refuse(errno);
            ::close(fd);
            return refuse(EIO);
        }
    } else {
        current = emptyParsed();
    }
    std::shared_ptr<Parsed> p;
    if (!edit(current, p))
        return true;
    try {
        WholeFileWrite out(host, host, atLink);
        out.device().write(serialize(*p));
        out.commit();
    } catch (const Error& e) {
        t_refusal = e.description();
        return false;
    }
    if (statFile(host, &st))
        remember(host, st, p);
    return true;
}

// A bare file name means the Windows folder, as the system treats it. A settings file written
// in another letter case (CORVALA.INI, an older program's) is the same file; its folder is
// taken as written.
QString hostFor(const QString& file)
{
    QString path = file;
    if (!path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char(':')))
        path = GetWindowsDirectory() + QLatin1Char('\\') + path;
    path = fullPath(path);
    return toHost(spelledAsOnDisk(parentFolder(path), fileNamePart(path)));
}

} // namespace

// A batch's pending changes and its view of the file with them applied.
struct ProfileBatch::State {
    struct Op {
        bool remove;
        QString section, key, value;
    };
    QString host;
    AtLink atLink = AtLink::WriteThrough;
    QList<Op> ops;
    std::shared_ptr<const Parsed> base; // the file as the view was last built from
    std::shared_ptr<Parsed> view;
    bool changed = false; // the view differs from base
};

namespace {

// Open batches of this thread by host path.
QHash<QString, ProfileBatch::State*>& batches()
{
    thread_local QHash<QString, ProfileBatch::State*> open;
    return open;
}

ProfileBatch::State* batchFor(const QString& host)
{
    auto& open = batches();
    return open.isEmpty() ? nullptr : open.value(host, nullptr);
}

// The file as it is now with the batch's changes applied; rebuilt only when the file changed.
Parsed& batchView(ProfileBatch::State& b)
{
    auto current = replacedLink(b.host, b.atLink) ? emptyParsed() : load(b.host);
    if (!b.view || current != b.base) {
        b.base = current;
        b.view = std::make_shared<Parsed>(*current);
        b.changed = false;
        for (const auto& op : b.ops)
            b.changed |= op.remove ? applyDelete(*b.view, op.section, op.key)
                                   : applyWrite(*b.view, op.section, op.key, op.value);
    }
    return *b.view;
}

// What reads see: the batch's view when one is open in this thread, else the file.
std::shared_ptr<const Parsed> snapshot(const QString& host)
{
    if (ProfileBatch::State* b = batchFor(host)) {
        batchView(*b);
        return b->view;
    }
    return load(host);
}

} // namespace

QString hostProfileRead(const QString& section, const QString& key, const QString& def, const QString& hostFile)
{
    const auto p = snapshot(hostFile);
    const auto si = p->sectionIndex.constFind(fold(trimBlanks(section)));
    if (si == p->sectionIndex.constEnd())
        return def;
    const Section& s = p->sections[si.value()];
    const auto ki = s.keys.constFind(fold(trimBlanks(key)));
    if (ki == s.keys.constEnd())
        return def;
    QString k, v;
    keyLine(p->keyLineText(s, ki.value()), &k, &v);
    return v;
}

bool hostProfileWrite(const QString& section, const QString& key, const QString& value, const QString& hostFile)
{
    if (!validName(section, key) || badText(value))
        return false;
    if (ProfileBatch::State* b = batchFor(hostFile)) {
        if (!writableTarget(hostFile, b->atLink))
            return refuseTarget(hostFile);
        Parsed& view = batchView(*b);
        b->ops.append({false, section, key, value});
        b->changed |= applyWrite(view, section, key, value);
        return true;
    }
    return modify(hostFile, [&](const std::shared_ptr<const Parsed>& current, std::shared_ptr<Parsed>& p) {
        p = std::make_shared<Parsed>(*current);
        return applyWrite(*p, section, key, value);
    });
}

bool hostProfileDelete(const QString& section, const QString& key, const QString& hostFile)
{
    if (!validName(section, key))
        return false;
    if (ProfileBatch::State* b = batchFor(hostFile)) {
        Parsed& view = batchView(*b);
        if (!hasKey(view, section, key))
            return true;
        if (!writableTarget(hostFile, b->atLink))
            return refuseTarget(hostFile);
        b->ops.append({true, section, key, QString()});
        b->changed |= applyDelete(view, section, key);
        return true;
    }
    // Nothing to do (and nothing to write) when the key is not there.
    if (!hasKey(*load(hostFile), section, key))
        return true;
    return modify(hostFile, [&](const std::shared_ptr<const Parsed>& current, std::shared_ptr<Parsed>& p) {
        p = std::make_shared<Parsed>(*current);
        return applyDelete(*p, section, key);
    });
}

ProfileBatch::ProfileBatch(const QString& file, AtLink atLink)
{
    try {
        QString host;
        if (ignoreErrors([&] { host = hostFor(file); }) != 0 || batchFor(host))
            return;
        state_ = std::make_unique<State>();
        state_->host = host;
        state_->atLink = atLink;
        batches().insert(host, state_.get());
    } catch (...) {
        state_.reset();
    }
}

ProfileBatch::~ProfileBatch()
{
    commit();
}

bool ProfileBatch::commit()
{
    if (!state_)
        return result_;
    const std::unique_ptr<State> s = std::move(state_);
    batches().remove(s->host);
    if (s->ops.isEmpty())
        return result_ = true;
    try {
        result_ = modify(s->host, [&](const std::shared_ptr<const Parsed>& current, std::shared_ptr<Parsed>& p) {
            // The file is as the view was built from: the view is the new file.
            if (s->view && current == s->base) {
                p = s->view;
                return s->changed;
            }
            p = std::make_shared<Parsed>(*current);
            bool changed = false;
            for (const State::Op& op : s->ops)
                changed |= op.remove ? applyDelete(*p, op.section, op.key) : applyWrite(*p, op.section, op.key, op.value);
            return changed;
        }, s->atLink);
    } catch (...) {
        result_ = false;
    }
    return result_;
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file, int bufferChars)
{
    QString v = def;
    ignoreErrors([&] { v = hostProfileRead(section, key, def, hostFor(file)); });
    if (bufferChars > 0 && v.size() > bufferChars - 1)
        v.truncate(bufferChars - 1);
    return v;
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file)
{
    bool ok = false;
    ignoreErrors([&] { ok = hostProfileWrite(section, key, value, hostFor(file)); });
    return ok;
}

bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& file)
{
    bool ok = false;
    ignoreErrors([&] { ok = hostProfileDelete(section, key, hostFor(file)); });
    return ok;
}

QString profileWriteRefusal() { return t_refusal; }

ProfileWriteBlock profileWriteBlock(const QString& file, AtLink atLink)
{
    ProfileWriteBlock block = ProfileWriteBlock::Folder;
    ignoreErrors([&] { block = writeBlock(hostFor(file), atLink); });
    return block;
}

QStringList profileSectionKeys(const QString& section, const QString& file)
{
    QStringList keys;
    ignoreErrors([&] {
        const auto p = snapshot(hostFor(file));
        const auto si = p->sectionIndex.constFind(fold(trimBlanks(section)));
        if (si != p->sectionIndex.constEnd())
            keys = p->sections[si.value()].keyOrder;
    });
    return keys;
}

} // namespace platform
