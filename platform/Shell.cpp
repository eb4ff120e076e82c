/*
 * Carries out shell services on host files: it trashes or deletes entries, keeps the desktop's
 * recently-used list, opens files and links, and starts the desktop's own settings programs. A
 * delete maps the drive path to a host path, asks the confirm handler, then goes through
 * trashEntry(), which picks a folder for trashInto(), or straight to deleteEntryAt(). The recent
 * list is parsed into an XNode tree, changed by a callback in editRecent() and written back whole.
 * Host programs come from one table, are sorted by the running desktop and tried in turn. The two
 * delete handlers are process-wide statics and have to be installed before a delete can ask or
 * report.
 */
#include "platform/Shell.h"

#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

DeleteConfirmHandler& confirmHandler()
{
    static DeleteConfirmHandler h;
    return h;
}

// While no handler is installed this is empty, and reportDeleteFailure() then shows nothing.
DeleteFailureHandler& failureHandler()
{
    static DeleteFailureHandler h;
    return h;
}

// ---- A small XML tree, enough to rewrite the recently-used list without losing anything.
struct XNode {
    // The root of a tree is an Element named "#document". serializeXml() writes only its children,
    // so that name does not reach the file.
    enum Kind { Element, Text, Comment, PI } kind = Element;
    QString name;                        // qualified name / PI target
    QXmlStreamNamespaceDeclarations ns;
    QList<QPair<QString, QString>> attrs; // qualified name, value
    QString text;                        // text, comment, PI data
    // Children in file order, owned here. Plain XNode pointers into the tree stay good while this
    // vector grows or shifts, because only the unique_ptrs move; they dangle once their node is
    // erased.
    std::vector<std::unique_ptr<XNode>> children;

    // An absent attribute and an empty one both read as an empty string.
    QString attr(const QString& n) const
    {
        for (const auto& a : attrs)
            if (a.first == n)
                return a.second;
        return {};
    }
    // A known attribute is changed in its place, so the order in the file stays; a new one goes to
    // the end.
    void setAttr(const QString& n, const QString& v)
    {
        for (auto& a : attrs)
            if (a.first == n) {
                a.second = v;
                return;
            }
        attrs.append({n, v});
    }
    // Looks at direct children only and gives the first match, or null.
    XNode* child(const QString& n) const
    {
        for (const auto& c : children)
            if (c->kind == Element && c->name == n)
                return c.get();
        return nullptr;
    }
    XNode* addElement(const QString& n)
    {
        auto c = std::make_unique<XNode>();
        c->name = n;
        children.push_back(std::move(c));
        return children.back().get();
    }
};

std::unique_ptr<XNode> parseXml(const QByteArray& data)
{
    QXmlStreamReader r(data);
    // Names stay as written, prefix included. Elements are therefore looked up as
    // "bookmark:applications", and they go back out under the same name.
    r.setNamespaceProcessing(false);
    auto root = std::make_unique<XNode>();
    root->name = QStringLiteral("#document");
    // The chain of open elements with the root at the bottom; a new node becomes a child of the
    // last. The reader reports an end tag only for an element that is open, so the root is not
    // popped.
    std::vector<XNode*> stack{root.get()};
    bool sawElement = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            XNode* n = stack.back()->addElement(r.qualifiedName().toString());
            n->ns = r.namespaceDeclarations();
            for (const auto& a : r.attributes())
                n->attrs.append({a.qualifiedName().toString(), a.value().toString()});
            stack.push_back(n);
            sawElement = true;
            break;
        }
        case QXmlStreamReader::EndElement:
            stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Blank text between elements is dropped, since serializeXml() indents the output
            // itself. Keeping it would add more blank space with each rewrite.
            if (!r.isWhitespace()) {
                auto t = std::make_unique<XNode>();
                t->kind = XNode::Text;
                t->text = r.text().toString();
                stack.back()->children.push_back(std::move(t));
            }
            break;
        case QXmlStreamReader::Comment: {
            auto t = std::make_unique<XNode>();
            t->kind = XNode::Comment;
            t->text = r.text().toString();
            stack.back()->children.push_back(std::move(t));
            break;
        }
        default:
            break;
        }
    }
    // A tree read only in part must not be written back, so an error anywhere, or a document
    // without an element, gives null.
    if (r.hasError() || !sawElement)
        return nullptr;
    return root;
}

void writeNode(QXmlStreamWriter& w, const XNode& n)
{
    switch (n.kind) {
    case XNode::Text:
        w.writeCharacters(n.text);
        return;
    case XNode::Comment:
        w.writeComment(n.text);
        return;
    case XNode::PI:
        return;
    case XNode::Element:
        break;
    }
    w.writeStartElement(n.name);
    // The default namespace has an empty prefix and becomes "xmlns"; the prefix "mime" becomes
    // "xmlns:mime".
    for (const auto& d : n.ns)
        w.writeAttribute(d.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + d.prefix().toString(),
                         d.namespaceUri().toString());
    for (const auto& a : n.attrs)
        w.writeAttribute(a.first, a.second);
    for (const auto& c : n.children)
        writeNode(w, *c);
    w.writeEndElement();
}

QByteArray serializeXml(const XNode& doc)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument(QStringLiteral("1.0"));
    for (const auto& c : doc.children)
        writeNode(w, *c);
    w.writeEndDocument();
    return out;
}

const QString kAppName = QStringLiteral("Corvala");
const QString kBookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

// Builds the list for a user who has none yet. Both namespaces are declared on the root, because
// the nodes added later use the bookmark: and mime: prefixes.
std::unique_ptr<XNode> emptyXbel()
{
    auto doc = std::make_unique<XNode>();
    doc->name = QStringLiteral("#document");
    XNode* x = doc->addElement(QStringLiteral("xbel"));
    x->setAttr(QStringLiteral("version"), QStringLiteral("1.0"));
    x->ns.append(QXmlStreamNamespaceDeclaration(QStringLiteral("bookmark"), kBookmarkNs));
    x->ns.append(QXmlStreamNamespaceDeclaration(QStringLiteral("mime"), kMimeNs));
    return doc;
}

// In UTC, so the stamp ends in "Z" and does not depend on the user's time zone.
QString nowStamp() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

// Goes down from a bookmark through info and the freedesktop metadata to its list of applications.
// With create the missing steps are added and the result is not null; without it the tree is left
// as it is, and null means that one of the steps is absent.
XNode* applicationsOf(XNode* bookmark, bool create)
{
    XNode* info = bookmark->child(QStringLiteral("info"));
    if (!info && !create)
        return nullptr;
    if (!info)
        info = bookmark->addElement(QStringLiteral("info"));
    XNode* meta = nullptr;
    // Programs may add metadata under their own owner, so the owner has to match. There is no
    // break: with several matches the last one counts.
    for (const auto& c : info->children)
        if (c->kind == XNode::Element && c->name == QLatin1String("metadata")
            && c->attr(QStringLiteral("owner")) == QLatin1String("http://freedesktop.org"))
            meta = c.get();
    if (!meta && !create)
        return nullptr;
    if (!meta) {
        meta = info->addElement(QStringLiteral("metadata"));
        meta->setAttr(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    }
    XNode* apps = meta->child(QStringLiteral("bookmark:applications"));
    if (!apps && create)
        apps = meta->addElement(QStringLiteral("bookmark:applications"));
    return apps;
}

// Rewrites the list through edit; leaves a list it cannot read alone.
template <class Edit>
void editRecent(Edit edit)
{
    const QString path = recentlyUsedFile();
    std::unique_ptr<XNode> doc;
    QFile f(path);
    // Only a list that does not exist is started afresh. Doing so for one that cannot be read
    // would wipe out what other programs recorded in it.
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            return;
        doc = parseXml(f.readAll());
        f.close();
        if (!doc || !doc->child(QStringLiteral("xbel")))
            return;
    } else {
        doc = emptyXbel();
    }
    // edit tells whether it changed anything; on false the file and its time stay untouched.
    if (!edit(doc->child(QStringLiteral("xbel"))))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes beside the target and renames on commit(), so another program reads the old
    // list or the new one, not half of each. After a failed write commit() keeps the old list.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.write(serializeXml(*doc));
    out.commit();
}

// The host programs that stand in for the system's dialogs: for each, the candidate commands
// with the desktops (XDG_CURRENT_DESKTOP names, upper case, ':' between them) whose own
// program each is; "" is a program of no desktop in particular, "*" one of every desktop.
struct HostCommand {
    HostProgram program;
    const char* desktops;
    const char* command;
    // Null when the command takes no argument of its own.
    const char* argument = nullptr;
};

// Names are compared whole after the split at ':', so "GNOME" alone would not cover
// "GNOME-CLASSIC".
constexpr const char* kGnome = "GNOME:UNITY:GNOME-FLASHBACK:GNOME-CLASSIC";
constexpr const char* kCinnamon = "X-CINNAMON:CINNAMON";

const HostCommand kHostCommands[] = {
    {HostProgram::DisplayProperties, kGnome, "gnome-control-center", "display"},
    {HostProgram::DisplayProperties, "XFCE", "xfce4-display-settings"},
    {HostProgram::DisplayProperties, "KDE", "systemsettings", "kcm_kscreen"},
    {HostProgram::DisplayProperties, "LXQT", "lxqt-config-monitor"},
    {HostProgram::DisplayProperties, "MATE", "mate-display-properties"},
    {HostProgram::DisplayProperties, kCinnamon, "cinnamon-settings", "display"},
    {HostProgram::DisplayProperties, "", "arandr"},

    {HostProgram::ScreenSaverProperties, "", "xscreensaver-settings"},
    {HostProgram::ScreenSaverProperties, "", "xscreensaver-demo"},
    {HostProgram::ScreenSaverProperties, "XFCE", "xfce4-screensaver-preferences"},
    {HostProgram::ScreenSaverProperties, "MATE", "mate-screensaver-preferences"},
    {HostProgram::ScreenSaverProperties, kGnome, "gnome-control-center", "privacy"},
    {HostProgram::ScreenSaverProperties, "KDE", "systemsettings", "kcm_screenlocker"},
    {HostProgram::ScreenSaverProperties, kCinnamon, "cinnamon-settings", "screensaver"},

    {HostProgram::MultimediaProperties, kGnome, "gnome-control-center", "sound"},
    {HostProgram::MultimediaProperties, "", "pavucontrol"},
    {HostProgram::MultimediaProperties, "LXQT", "pavucontrol-qt"},
    {HostProgram::MultimediaProperties, "XFCE", "xfce4-mixer"},
    {HostProgram::MultimediaProperties, "KDE", "systemsettings", "kcm_pulseaudio"},
    {HostProgram::MultimediaProperties, "MATE", "mate-volume-control"},
    {HostProgram::MultimediaProperties, kCinnamon, "cinnamon-settings", "sound"},

    {HostProgram::FloppyFormat, kGnome, "gnome-disks"},
    {HostProgram::FloppyFormat, "KDE", "partitionmanager"},
    {HostProgram::DiskCopy, kGnome, "gnome-disks"},

    // The desktop's opener belongs to every desktop: it opens the desktop's own explorer.
    {HostProgram::FileExplorer, "*", "xdg-open"},
    {HostProgram::FileExplorer, kGnome, "nautilus"},
    {HostProgram::FileExplorer, "XFCE", "thunar"},
    {HostProgram::FileExplorer, "LXDE", "pcmanfm"},
    {HostProgram::FileExplorer, "KDE", "dolphin"},
    {HostProgram::FileExplorer, "MATE", "caja"},
    {HostProgram::FileExplorer, kCinnamon, "nemo"},
};

// A program that ends with an error within this time did not start: the next one is tried.
constexpr int kHostProgramGraceMs = 500;

// The comparison minds case, so desktop must come in upper case. An empty list splits into nothing
// and matches no desktop.
bool ofDesktop(const HostCommand& c, const QString& desktop)
{
    if (qstrcmp(c.desktops, "*") == 0)
        return true;
    return QString::fromLatin1(c.desktops).split(QLatin1Char(':'), Qt::SkipEmptyParts).contains(desktop);
}

// The program comes first and its argument after it; startHostProgram() relies on this when it
// takes the list apart.
QStringList commandOf(const HostCommand& c)
{
    QStringList l{QString::fromLatin1(c.command)};
    if (c.argument)
        l.append(QString::fromLatin1(c.argument));
    return l;
}

} // namespace

// ---- Delete --------------------------------------------------------------------------

void setDeleteConfirmHandler(DeleteConfirmHandler handler) { confirmHandler() = std::move(handler); }

void setDeleteFailureHandler(DeleteFailureHandler handler) { failureHandler() = std::move(handler); }

namespace {

QByteArray encName(const QString& host) { return QFile::encodeName(host); }

// "/a/b" gives "/a", and "/a" gives "/". "/" gives itself, which is how volumeTop() knows that it
// has reached the root.
QString parentOf(const QString& host)
{
    const qsizetype i = host.lastIndexOf(QLatin1Char('/'));
    return i <= 0 ? QStringLiteral("/") : host.left(i);
}

[[noreturn]] void failErrno(int e, const QString& winPath) { throw errnoError(e, winPath); }

// A folder of the trash that is ours: made when missing (only for us), never a link.
bool ownFolder(const QString& host)
{
    struct stat st;
    if (::lstat(encName(host).constData(), &st) != 0) {
        // The second lstat() fills st for the new folder, so the checks below apply to it as well.
        if (::mkdir(encName(host).constData(), 0700) != 0 || ::lstat(encName(host).constData(), &st) != 0)
            return false;
    }
    // lstat() does not follow links, so a link to a folder fails the first test. Write and search
    // permission are both needed to create entries inside.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && ::access(encName(host).constData(), W_OK | X_OK) == 0;
}

// The folder at the top of the file system that holds an entry (its mount point).
QString volumeTop(const QString& host, dev_t dev)
{
    QString at = parentOf(host);
    for (;;) {
        const QString up = parentOf(at);
        struct stat st;
        // Climbs while the folder above is on the same device. With a disk mounted at /mnt/disk,
        // the entry /mnt/disk/a/b goes from /mnt/disk/a to /mnt/disk and stops there, because /mnt
        // is on another device.
        if (up == at || ::stat(encName(up).constData(), &st) != 0 || st.st_dev != dev)
            return at;
        at = up;
    }
}

// An entry copied whole into the trash (a file, a link as a link, a folder with its content);
// for the home trash of an entry on another file system.
void copyInto(const QString& from, const QString& to, const QString& winPath)
{
    struct stat st;
    if (::lstat(encName(from).constData(), &st) != 0)
        failErrno(errno, winPath);
    if (S_ISLNK(st.st_mode)) {
        // readlink() does not end the text with a NUL; the byte held back in the call leaves room
        // for it.
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(encName(from).constData(), buf, sizeof buf - 1);
        if (n < 0)
            failErrno(errno, winPath);
        buf[n] = 0;
        // The target text is copied as it stands, so a relative or dangling link stays just that.
        if (::symlink(buf, encName(to).constData()) != 0)
            failErrno(errno, winPath);
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        // Made private and writable to be filled. The original's mode is set only after the
        // content, since a folder with mode 0555 would refuse its own entries. A folder already at
        // this place is an error; nothing is merged.
        if (::mkdir(encName(to).constData(), 0700) != 0)
            failErrno(errno, winPath);
        // System brings in dangling links and special files. An entry left out here would be
        // missing from the copy and then go with the original.
        const QStringList names = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& n : names)
            copyInto(from + QLatin1Char('/') + n, to + QLatin1Char('/') + n, winPath + QLatin1Char('\\') + n);
        ::chmod(encName(to).constData(), st.st_mode & 07777);
        return;
    }
    // A pipe, socket or device cannot be copied as a file. The error makes trashInto() drop the
    // copy, and the original stays.
    if (!S_ISREG(st.st_mode))
        throw Error(err::NotAFile, winPath);
    // O_NONBLOCK keeps the open from hanging should a pipe have taken the file's place since the
    // lstat(); for a regular file it changes nothing.
    const int in = ::open(encName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        failErrno(errno, winPath);
    // O_EXCL refuses an existing file, so a copy does not overwrite anything.
    const int out = ::open(encName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        // Saved first, because close() may change errno.
        const int e = errno;
        ::close(in);
        failErrno(e, winPath);
    }
    std::vector<char> buf(1 << 20);
    int e = 0;
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            e = n < 0 ? errno : 0;
            break;
        }
        // write() may take fewer bytes than asked, so the loop goes on from done. An interrupted
        // call leaves done and e unchanged and is tried again.
        for (ssize_t done = 0; done < n && !e;) {
            const ssize_t w = ::write(out, buf.data() + done, size_t(n - done));
            if (w < 0 && errno != EINTR)
                e = errno;
            else if (w > 0)
                done += w;
        }
        if (e)
            break;
    }
    // The original is deleted after this copy, so the data must have reached the disk first.
    // EINVAL means that the file does not support syncing and is not counted as a failure.
    if (!e && ::fsync(out) != 0 && errno != EINVAL)
        e = errno;
    ::close(in);
    // Some file systems report a failed write only on close. An earlier error is kept, as it is
    // nearer to the cause.
    if (::close(out) != 0 && !e)
        e = errno;
    // Set after the last write, which would change the time again, so the trashed file keeps the
    // times of the original.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, encName(to).constData(), times, AT_SYMLINK_NOFOLLOW);
    if (e)
        failErrno(e, winPath);
}

// The entries inside a folder, at every depth (links not followed).
qint64 entriesBelow(const QString& host)
{
    // The folder itself is not counted, so an empty one gives 0. trashInto() compares two such
    // counts to see whether a failed removal took anything.
    qint64 n = 0;
    QDirIterator it(host, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

// Puts an entry into one trash folder (with files/ and info/): the info file first, under a
// name no other entry has, then the entry itself, by rename or (another file system or mount, or
// a rename refused as across one) by copy and then removal. A failure leaves the entry where it
// was and no info file behind.
void trashInto(const QString& trash, const QString& host, const QString& infoPath, bool byCopy, const QString& winPath)
{
    if (!ownFolder(trash) || !ownFolder(trash + QStringLiteral("/files")) || !ownFolder(trash + QStringLiteral("/info")))
        failErrno(errno ? errno : EACCES, winPath);
    const QString base = host.mid(host.lastIndexOf(QLatin1Char('/')) + 1);
    // The path is percent-encoded with its slashes kept, so "a b/c" becomes "a%20b/c" and a line
    // break in a name cannot split the line. The deletion date is local time.
    const QByteArray info = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(infoPath, "/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + "\n";
    // The names tried for "a.txt" are "a.txt", "a.txt.2", "a.txt.3" and so on; the first suffix is
    // 2.
    for (int k = 1; k < 100000; ++k) {
        const QString name = k == 1 ? base : base + QLatin1Char('.') + QString::number(k);
        const QString infoFile = trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
        const QString filesEntry = trash + QStringLiteral("/files/") + name;
        // Creating the info file with O_EXCL reserves the name: of two programs trashing entries
        // of the same name, only one gets it, and the other moves on to the next.
        const int fd = ::open(encName(infoFile).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            failErrno(errno, winPath);
        }
        struct stat st;
        // An entry may lie in files/ without an info file, and rename() could replace it. The
        // reserved name is given up and the next one tried.
        if (::lstat(encName(filesEntry).constData(), &st) == 0) {
            ::close(fd);
            ::unlink(encName(infoFile).constData());
            continue;
        }
        const bool written = ::write(fd, info.constData(), size_t(info.size())) == info.size();
        const int writeErr = errno;
        ::close(fd);
        bool keep = false; // the trash entry stays although the move failed
        try {
            if (!written)
                failErrno(writeErr, winPath);
            // A rename is refused across mounts as across file systems (a bind mount of the
            // trash's own disk): then the entry goes by copy like any other.
            bool copy = byCopy;
            if (!copy && ::rename(encName(host).constData(), encName(filesEntry).constData()) != 0) {
                if (errno != EXDEV)
                    failErrno(errno, winPath);
                copy = true;
            }
            if (copy) {
                const auto dropCopy = [&] {
                    QDir(filesEntry).removeRecursively();
                    QFile::remove(filesEntry);
                };
                struct stat orig;
                if (::lstat(encName(host).constData(), &orig) != 0)
                    failErrno(errno, winPath);
                // A file or link cannot be removed in part, so only a folder needs the count.
                const qint64 before = S_ISDIR(orig.st_mode) ? entriesBelow(host) : 0;
                try {
                    copyInto(host, filesEntry, winPath);
                } catch (const Error&) {
                    dropCopy();
                    throw;
                }
                // Copied whole: only now does the original go. Where it cannot, the copy goes
                // again: a copy beside its original is no move, and one without its info file is
                // never seen. Only a folder that lost part of its content keeps its copy, with its
                // info, as the one whole copy left.
                try {
                    deleteEntryAt(host, winPath, true);
                } catch (const Error&) {
                    struct stat left;
                    // The removal reported an error, yet the original is gone: the move is
                    // complete, so copy and info file both stay and no error is thrown.
                    if (::lstat(encName(host).constData(), &left) != 0)
                        return;
                    // With 12 entries before and 9 now, three exist only in the copy, so it is
                    // kept together with its info file. The error still goes to the caller,
                    // because part of the original remains.
                    keep = S_ISDIR(orig.st_mode) && entriesBelow(host) != before;
                    if (!keep)
                        dropCopy();
                    throw;
                }
            }
        } catch (const Error&) {
            if (!keep)
                ::unlink(encName(infoFile).constData());
            throw;
        }
        return;
    }
    // Reached only when all 99999 names are taken.
    throw Error(err::FileAlreadyExists, winPath);
}

// The freedesktop trash, as the desktop's file managers use it: the home trash for entries on
// its file system; else the volume's own trash ($topdir/.Trash/$uid when the administrator made
// .Trash sticky, else $topdir/.Trash-$uid); where neither can be made, the home trash by copy
// and removal. Throws the last reason when no trash takes the entry.
void trashEntry(const QString& host, const QString& winPath)
{
    struct stat st;
    // lstat(), so that a link is trashed itself and its own device decides, not that of its
    // target.
    if (::lstat(encName(host).constData(), &st) != 0)
        failErrno(errno, winPath);
    const QString home = dataHome() + QStringLiteral("/Trash");
    QDir().mkpath(dataHome());
    // Remembered because the home trash is also the last resort further down, when the volume's
    // own trash fails.
    const bool homeReady = ownFolder(home);
    struct stat hs;
    // On the same device a rename normally does the whole move, with no data copied.
    if (homeReady && ::stat(encName(home).constData(), &hs) == 0 && hs.st_dev == st.st_dev) {
        trashInto(home, host, QFileInfo(host).absoluteFilePath(), false, winPath);
        return;
    }
    const QString top = volumeTop(host, st.st_dev);
    const QString uid = QString::number(::geteuid());
    // With the top at /mnt/disk, the entry /mnt/disk/a/b.txt is recorded as "a/b.txt", so the info
    // stays right when the disk is later mounted elsewhere.
    const QString relative = host.startsWith(top + QLatin1Char('/')) ? host.mid(top.size() + 1) : host;
    struct stat ts;
    const QString shared = top + QStringLiteral("/.Trash");
    // The sticky bit keeps users from removing each other's folders in the shared .Trash. Without
    // it, or when .Trash is a link, the user's own folder at the top is used instead.
    if (::lstat(encName(shared).constData(), &ts) == 0 && S_ISDIR(ts.st_mode) && (ts.st_mode & S_ISVTX)) {
        // An error here is swallowed, as it only means that the next place has to be tried.
        // trashInto() has by then taken back its info file unless it had to keep the copy.
        if (ignoreErrors([&] { trashInto(shared + QLatin1Char('/') + uid, host, relative, false, winPath); }) == 0)
            return;
    }
    if (ignoreErrors([&] { trashInto(top + QStringLiteral("/.Trash-") + uid, host, relative, false, winPath); }) == 0)
        return;
    if (!homeReady)
        throw Error(err::PermissionDenied, winPath);
    // The entry is on another device than the home trash, so the copy is asked for at once instead
    // of trying a rename. Its info holds the absolute path.
    trashInto(home, host, QFileInfo(host).absoluteFilePath(), true, winPath);
}

void reportDeleteFailure(const QString& winPath, bool toTrash, const Error& e)
{
    // A copy of the handler, so it stays alive even if another one is installed while it runs.
    const DeleteFailureHandler h = failureHandler();
    if (!h)
        return;
    const QString what = toTrash ? QStringLiteral("Cannot move '%1' to the Recycle Bin: %2.")
                                 : QStringLiteral("Cannot delete '%1': %2.");
    // Both texts go into one arg() call. With two calls in a row, a "%2" inside the file name
    // would be taken for the second placeholder.
    h(QStringLiteral("Error Deleting File"), what.arg(winPath, e.description()));
}

} // namespace

int SHFileOperationDelete(const QString& winPath, int flags) { return SHFileOperationDelete(winPath, flags, nullptr); }

int SHFileOperationDelete(const QString& winPath, int flags, QString* reason)
{
    const bool reportNotFound = flags & kReportNotFound;
    const bool toTrash = flags & FOF_ALLOWUNDO;
    // The failure goes to the caller's reason, else to the box unless told to be silent.
    const auto failed = [&](const Error& e, int result) {
        if (reason)
            *reason = e.description();
        else if (!(flags & (FOF_NOERRORUI | FOF_SILENT)))
            reportDeleteFailure(winPath, toTrash, e);
        return result;
    };
    // Without kReportNotFound a missing entry gives only its result code: neither the caller's
    // reason text nor the box is touched.
    const auto notFound = [&](const Error& e) { return reportNotFound ? failed(e, SHELL_DELETE_NOT_FOUND) : SHELL_DELETE_NOT_FOUND; };
    QString host;
    try {
        host = toHost(winPath);
    } catch (const Error& e) {
        return notFound(e);
    }
    struct stat sb;
    // lstat() also finds a link whose target is gone, so such a link can be deleted.
    if (::lstat(QFile::encodeName(host).constData(), &sb) != 0)
        return notFound(notFoundError(winPath));
    if (!(flags & FOF_NOCONFIRMATION)) {
        const DeleteConfirmHandler h = confirmHandler();
        // Without an installed handler the delete is aborted: nothing goes unasked unless the
        // caller passed FOF_NOCONFIRMATION.
        if (!h || !h(winPath, toTrash))
            return SHELL_DELETE_ABORTED;
    }
    try {
        // A write-protected disk keeps its files whichever way they would go.
        checkDeletableAt(host, winPath);
        if (toTrash)
            trashEntry(host, winPath);
        else
            deleteEntryAt(host, winPath, true);
    } catch (const Error& e) {
        return failed(e, SHELL_DELETE_DENIED);
    }
    return SHELL_DELETE_OK;
}

// ---- Recent documents ----------------------------------------------------------------

QString recentlyUsedFile() { return dataHome() + QStringLiteral("/recently-used.xbel"); }

void SHAddToRecentDocs(int flags, const QString& winPath)
{
    // An empty path asks to clear: this program's records are taken out of the list.
    if (winPath.isEmpty()) {
        editRecent([](XNode* xbel) {
            bool changed = false;
            for (auto it = xbel->children.begin(); it != xbel->children.end();) {
                XNode* b = it->get();
                // Called without create, so looking at a bookmark adds nothing to it. Other nodes
                // and bookmarks without an applications list are stepped over.
                XNode* apps = b->kind == XNode::Element && b->name == QLatin1String("bookmark") ? applicationsOf(b, false) : nullptr;
                if (!apps) {
                    ++it;
                    continue;
                }
                for (auto a = apps->children.begin(); a != apps->children.end();) {
                    if ((*a)->kind == XNode::Element && (*a)->attr(QStringLiteral("name")) == kAppName) {
                        // erase() returns the position after the removed node, so the iterator is
                        // stepped on only in the other branch.
                        a = apps->children.erase(a);
                        changed = true;
                    } else {
                        ++a;
                    }
                }
                bool othersLeft = false;
                for (const auto& a : apps->children)
                    othersLeft |= a->kind == XNode::Element;
                if (!othersLeft && changed) {
                    it = xbel->children.erase(it);
                    continue;
                }
                ++it;
            }
            return changed;
        });
        return;
    }
    // The argument is read as a path, so a call with another kind of argument does nothing.
    if (flags != SHARD_PATH)
        return;
    QString host;
    // A path that cannot be mapped, or whose file is gone, is dropped without an error.
    if (ignoreErrors([&] { host = toHost(winPath); }) != 0 || !QFileInfo::exists(host))
        return;
    host = QFileInfo(host).absoluteFilePath();
    const QString href = QString::fromUtf8(QUrl::fromLocalFile(host).toEncoded());
    const QString stamp = nowStamp();
    editRecent([&](XNode* xbel) {
        XNode* bookmark = nullptr;
        for (const auto& c : xbel->children)
            if (c->kind == XNode::Element && c->name == QLatin1String("bookmark") && c->attr(QStringLiteral("href")) == href)
                bookmark = c.get();
        if (!bookmark) {
            bookmark = xbel->addElement(QStringLiteral("bookmark"));
            bookmark->setAttr(QStringLiteral("href"), href);
            bookmark->setAttr(QStringLiteral("added"), stamp);
        }
        bookmark->setAttr(QStringLiteral("modified"), stamp);
        bookmark->setAttr(QStringLiteral("visited"), stamp);
        // With create set this also adds info and metadata where they are missing, so the info
        // element looked up below is not null.
        XNode* apps = applicationsOf(bookmark, true);
        XNode* meta = nullptr;
        for (const auto& c : bookmark->child(QStringLiteral("info"))->children)
            if (c->kind == XNode::Element && c->name == QLatin1String("metadata"))
                meta = c.get();
        if (meta && !meta->child(QStringLiteral("mime:mime-type"))) {
            auto m = std::make_unique<XNode>();
            m->name = QStringLiteral("mime:mime-type");
            m->setAttr(QStringLiteral("type"), QMimeDatabase().mimeTypeForFile(host).name());
            // Inserting at the front shifts only the owning pointers; apps still points to its
            // node.
            meta->children.insert(meta->children.begin(), std::move(m));
        }
        XNode* app = nullptr;
        for (const auto& a : apps->children)
            if (a->kind == XNode::Element && a->attr(QStringLiteral("name")) == kAppName)
                app = a.get();
        if (!app) {
            app = apps->addElement(QStringLiteral("bookmark:application"));
            app->setAttr(QStringLiteral("name"), kAppName);
            app->setAttr(QStringLiteral("exec"), QStringLiteral("'CorvMain %u'"));
            // Starts at 0 because the step below adds one for new and known records alike, so the
            // first use gives 1.
            app->setAttr(QStringLiteral("count"), QStringLiteral("0"));
        }
        app->setAttr(QStringLiteral("modified"), stamp);
        // "4" becomes "5"; a missing or unreadable count is taken as 0 and becomes "1".
        app->setAttr(QStringLiteral("count"), QString::number(app->attr(QStringLiteral("count")).toInt() + 1));
        return true;
    });
}

// ---- Opener --------------------------------------------------------------------------

int ShellExecute(const QString& verb, const QString& fileOrUrl)
{
    // Whatever the verb, the target is opened.
    Q_UNUSED(verb);
    QString target = fileOrUrl.trimmed();
    const bool isUrl = target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
        || target.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
    if (isUrl) {
        if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            target.prepend(QLatin1String("http://"));
    } else {
        QString host;
        if (ignoreErrors([&] { host = toHost(target); }) != 0 || !QFileInfo::exists(host))
            return 2;
        target = host;
    }
    // Callers of the system's ShellExecute take a result above 32 as success, hence 42 when the
    // opener was started and 31 when it was not. Whether the opener could then show the target is
    // not known here.
    return launcher().startDetached(QStringLiteral("xdg-open"), {target}) > 0 ? 42 : 31;
}

// ---- Host programs -------------------------------------------------------------------

QList<QStringList> hostProgramCandidates(HostProgram program)
{
    // The running desktop's own programs first, in the order its names are given; then the
    // programs of no desktop in particular; other desktops' programs last (a newer one may
    // refuse to run outside its desktop). The table's order holds within each group.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QList<const HostCommand*> own, neutral, others;
    for (const QString& d : desktops)
        for (const HostCommand& c : kHostCommands)
            if (c.program == program && ofDesktop(c, d) && !own.contains(&c))
                own.append(&c);
    for (const HostCommand& c : kHostCommands) {
        if (c.program != program || own.contains(&c))
            continue;
        // Reached only when XDG_CURRENT_DESKTOP names no desktop; otherwise the loop above has
        // already taken the "*" entries.
        if (qstrcmp(c.desktops, "*") == 0)
            own.append(&c);
        else if (*c.desktops == '\0')
            neutral.append(&c);
        else
            others.append(&c);
    }
    // For the screen saver settings under XFCE this gives xfce4-screensaver-preferences, then the
    // two xscreensaver programs, then those of MATE, GNOME, KDE and Cinnamon.
    QList<QStringList> out;
    for (const HostCommand* c : own + neutral + others)
        out.append(commandOf(*c));
    return out;
}

qint64 startHostProgram(HostProgram program, const QStringList& extraArgs)
{
    for (const QStringList& cand : hostProgramCandidates(program)) {
        if (!launcher().available(cand.first()))
            continue;
        // The caller's arguments come after the candidate's own one, so "kcm_kscreen" stays
        // directly behind systemsettings. A result of 0 or less moves on to the next candidate.
        const qint64 pid = launcher().startDetachedWatched(cand.first(), cand.mid(1) + extraArgs, kHostProgramGraceMs);
        if (pid > 0)
            return pid;
    }
    // No candidate is installed and started.
    return 0;
}

// Maps the command lines of a few known system programs to their host counterparts. On false
// program is left as it was, but extraArgs has been emptied.
bool hostProgramForCommandLine(const QString& commandLine, HostProgram* program, QStringList* extraArgs)
{
    const CommandLine c = splitCommandLine(commandLine);
    // Only the file name counts, in lower case, so the folder and the spelling in the command line
    // do not matter.
    const QString prog = fileNamePart(c.program).toLower();
    extraArgs->clear();
    if (prog == QLatin1String("explorer.exe") || prog == QLatin1String("explorer")) {
        *program = HostProgram::FileExplorer;
        QString folder = c.rest;
        // "/e,C:\docs" leaves "C:\docs": each switch is three characters long, and only one is
        // taken off.
        if (folder.startsWith(QLatin1String("/e,"), Qt::CaseInsensitive) || folder.startsWith(QLatin1String("/n,"), Qt::CaseInsensitive))
            folder = folder.mid(3);
        // Without a folder the explorer shows the drives; the nearest here is the home folder.
        extraArgs->append(folder.isEmpty() ? QDir::homePath() : toHost(folder));
        return true;
    }
    if (prog != QLatin1String("rundll32.exe") && prog != QLatin1String("rundll32"))
        return false;
    const QString rest = c.rest.toLower();
    if (rest.contains(QLatin1String("desk.cpl"))) {
        // The number at the end picks the page: "desk.cpl,,1" opens the screen saver settings,
        // while "desk.cpl,,3" or no number opens the display settings.
        const bool saverPage = rest.endsWith(QLatin1String(",1"));
        *program = saverPage ? HostProgram::ScreenSaverProperties : HostProgram::DisplayProperties;
        return true;
    }
    if (rest.contains(QLatin1String("mmsys.cpl"))) {
        *program = HostProgram::MultimediaProperties;
        return true;
    }
    if (rest.contains(QLatin1String("shformatdrive"))) {
        *program = HostProgram::FloppyFormat;
        return true;
    }
    if (rest.contains(QLatin1String("diskcopy"))) {
        *program = HostProgram::DiskCopy;
        return true;
    }
    return false;
}

} // namespace platform
