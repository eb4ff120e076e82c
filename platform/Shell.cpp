#include "platform/Shell.h"

#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

#include <sys/stat.h>

namespace platform {

namespace {

DeleteConfirmHandler& confirmHandler()
{
    static DeleteConfirmHandler h;
    return h;
}

QString dataHome()
{
    QString d = qEnvironmentVariable("XDG_DATA_HOME");
    if (d.isEmpty())
        d = QDir::homePath() + QStringLiteral("/.local/share");
    return d;
}

// ---- A small XML tree, enough to rewrite the recently-used list without losing anything.
struct XNode {
    enum Kind { Element, Text, Comment, PI } kind = Element;
    QString name;                        // qualified name / PI target
    QXmlStreamNamespaceDeclarations ns;
    QList<QPair<QString, QString>> attrs; // qualified name, value
    QString text;                        // text, comment, PI data
    std::vector<std::unique_ptr<XNode>> children;

    QString attr(const QString& n) const
    {
        for (const auto& a : attrs)
            if (a.first == n)
                return a.second;
        return {};
    }
    void setAttr(const QString& n, const QString& v)
    {
        for (auto& a : attrs)
            if (a.first == n) {
                a.second = v;
                return;
            }
        attrs.append({n, v});
    }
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
    r.setNamespaceProcessing(false);
    auto root = std::make_unique<XNode>();
    root->name = QStringLiteral("#document");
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

QString nowStamp() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

XNode* applicationsOf(XNode* bookmark, bool create)
{
    XNode* info = bookmark->child(QStringLiteral("info"));
    if (!info && !create)
        return nullptr;
    if (!info)
        info = bookmark->addElement(QStringLiteral("info"));
    XNode* meta = nullptr;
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
    if (!edit(doc->child(QStringLiteral("xbel"))))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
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
    const char* argument = nullptr;
};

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

bool ofDesktop(const HostCommand& c, const QString& desktop)
{
    if (qstrcmp(c.desktops, "*") == 0)
        return true;
    return QString::fromLatin1(c.desktops).split(QLatin1Char(':'), Qt::SkipEmptyParts).contains(desktop);
}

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

bool moveToTrash(const QString& hostPath)
{
    // Qt moves into the working directory when the trash's data folder is missing.
    const QString trash = dataHome() + QStringLiteral("/Trash");
    QDir().mkpath(trash + QStringLiteral("/files"));
    QDir().mkpath(trash + QStringLiteral("/info"));
    ::chmod(QFile::encodeName(trash).constData(), 0700);
    QString where;
    if (!QFile::moveToTrash(hostPath, &where))
        return false;
    // Only a move into a trash counts; anything else is put back.
    if (!where.contains(QLatin1String("/Trash/files/")) && !where.contains(QLatin1String("/.Trash"))) {
        QFile::rename(where, hostPath);
        return false;
    }
    return true;
}

int SHFileOperationDelete(const QString& winPath, int flags)
{
    QString host;
    if (ignoreErrors([&] { host = toHost(winPath); }) != 0)
        return SHELL_DELETE_NOT_FOUND;
    struct stat sb;
    if (::lstat(QFile::encodeName(host).constData(), &sb) != 0)
        return SHELL_DELETE_NOT_FOUND;
    const bool toTrash = flags & FOF_ALLOWUNDO;
    if (!(flags & FOF_NOCONFIRMATION)) {
        const DeleteConfirmHandler h = confirmHandler();
        if (!h || !h(winPath, toTrash))
            return SHELL_DELETE_ABORTED;
    }
    if (toTrash)
        return moveToTrash(host) ? SHELL_DELETE_OK : SHELL_DELETE_DENIED;
    bool ok;
    if (S_ISDIR(sb.st_mode))
        ok = QDir(host).removeRecursively();
    else
        ok = QFile::remove(host);
    return ok ? SHELL_DELETE_OK : SHELL_DELETE_DENIED;
}

// ---- Recent documents ----------------------------------------------------------------

QString recentlyUsedFile() { return dataHome() + QStringLiteral("/recently-used.xbel"); }

void SHAddToRecentDocs(int flags, const QString& winPath)
{
    if (winPath.isEmpty()) {
        editRecent([](XNode* xbel) {
            bool changed = false;
            for (auto it = xbel->children.begin(); it != xbel->children.end();) {
                XNode* b = it->get();
                XNode* apps = b->kind == XNode::Element && b->name == QLatin1String("bookmark") ? applicationsOf(b, false) : nullptr;
                if (!apps) {
                    ++it;
                    continue;
                }
                for (auto a = apps->children.begin(); a != apps->children.end();) {
                    if ((*a)->kind == XNode::Element && (*a)->attr(QStringLiteral("name")) == kAppName) {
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
    if (flags != SHARD_PATH)
        return;
    QString host;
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
        XNode* apps = applicationsOf(bookmark, true);
        XNode* meta = nullptr;
        for (const auto& c : bookmark->child(QStringLiteral("info"))->children)
            if (c->kind == XNode::Element && c->name == QLatin1String("metadata"))
                meta = c.get();
        if (meta && !meta->child(QStringLiteral("mime:mime-type"))) {
            auto m = std::make_unique<XNode>();
            m->name = QStringLiteral("mime:mime-type");
            m->setAttr(QStringLiteral("type"), QMimeDatabase().mimeTypeForFile(host).name());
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
            app->setAttr(QStringLiteral("count"), QStringLiteral("0"));
        }
        app->setAttr(QStringLiteral("modified"), stamp);
        app->setAttr(QStringLiteral("count"), QString::number(app->attr(QStringLiteral("count")).toInt() + 1));
        return true;
    });
}

// ---- Opener --------------------------------------------------------------------------

int ShellExecute(const QString& verb, const QString& fileOrUrl)
{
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
    return launcher().startDetached(QStringLiteral("xdg-open"), {target}) > 0 ? 42 : 31;
}

// ---- Host programs -------------------------------------------------------------------

QList<QStringList> hostProgramCandidates(HostProgram program)
{
    // The running desktop's own programs first, in the order its names are given, then the rest
    // in the table's order.
    QList<QStringList> out;
    QList<const HostCommand*> rest;
    for (const HostCommand& c : kHostCommands)
        if (c.program == program)
            rest.append(&c);
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& d : desktops)
        for (qsizetype i = 0; i < rest.size();)
            if (ofDesktop(*rest[i], d))
                out.append(commandOf(*rest.takeAt(i)));
            else
                ++i;
    for (const HostCommand* c : rest)
        out.append(commandOf(*c));
    return out;
}

qint64 startHostProgram(HostProgram program, const QStringList& extraArgs)
{
    for (const QStringList& cand : hostProgramCandidates(program)) {
        if (!launcher().available(cand.first()))
            continue;
        const qint64 pid = launcher().startDetached(cand.first(), cand.mid(1) + extraArgs);
        if (pid > 0)
            return pid;
    }
    return 0;
}

bool hostProgramForCommandLine(const QString& commandLine, HostProgram* program, QStringList* extraArgs)
{
    const CommandLine c = splitCommandLine(commandLine);
    const QString prog = fileNamePart(c.program).toLower();
    extraArgs->clear();
    if (prog == QLatin1String("explorer.exe") || prog == QLatin1String("explorer")) {
        *program = HostProgram::FileExplorer;
        QString folder = c.rest;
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
