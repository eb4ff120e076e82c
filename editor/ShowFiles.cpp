// The rules the editor's file commands share.
#include "editor/ShowFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "filetools/FileChecks.h"
#include "mainwindow/ImageInfo.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

namespace showfiles {

EntryIndex::EntryIndex(const QStringList& entries, const std::function<QString(const QString&)>& resolve)
{
    byKey_.reserve(entries.size());
    paths_.reserve(entries.size());
    ids_.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const QString path = resolve(entries[i]);
        paths_.append(path);
        byKey_[path.toUpper()].append(i);
        const auto id = platform::entryId(path);
        ids_.append(id);
        if (id)
            byId_[*id].append(i);
    }
}

QList<int> EntryIndex::rowsNaming(const QString& path) const
{
    const auto id = platform::entryId(path);
    QList<int> rows;
    // The rows are kept names, each spelled as its folder spells it: a row spelled otherwise
    // names another file, and one whose file went names none (a.bmp gone beside A.BMP).
    for (int row : byKey_.value(path.toUpper()))
        if (id ? ids_[row] && *ids_[row] == *id : paths_[row] == path)
            rows.append(row);
    if (id) {
        const QList<int> same = byId_.value(*id);
        if (!same.isEmpty()) {
            rows += same;
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        }
    }
    return rows;
}

QList<int> EntryIndex::rowsOfEntry(const QString& path) const
{
    QList<int> rows;
    const auto id = platform::entryId(path);
    if (!id)
        return rows;
    // Only a row that finds the same file can name its entry: few are asked further.
    const auto moved = platform::namedEntry(path);
    for (int row : byId_.value(*id))
        if (platform::namedEntry(paths_[row]) == moved)
            rows.append(row);
    return rows;
}

namespace {
QString currentSaver()
{
    return platform::GetSetting(QStringLiteral("CorvMain"), QStringLiteral("Settings"), QStringLiteral("CurrentSaver"));
}
} // namespace

ShowFollowers::ShowFollowers(const QString& path, const QStringList& alsoNaming) : path_(path), show_(platform::namedEntry(path))
{
    if (!show_)
        return;
    QStringList texts = alsoNaming;
    texts << path << gLastSlideShow;
    for (int i = 1; i <= RecentShowCount; ++i)
        texts << gRecentShow[size_t(i)];
    for (const QString& t : texts)
        if (!t.isEmpty() && !naming_.contains(t) && platform::namedEntry(t) == show_)
            naming_.insert(t);
    // The screen saver's show comes from the settings store, where it may be written in any
    // letter case: it names the show its folders spell so. Kept as stored, to be compared so.
    platform::ignoreErrors([&] {
        const QString saver = currentSaver();
        if (!saver.isEmpty() && platform::namedEntry(platform::spelledAsOnDisk(saver)) == show_)
            naming_.insert(saver);
    });
}

void ShowFollowers::follow(const QString& newPath) const
{
    dropRecent();
    QString added = newPath;
    platform::ignoreErrors([&] { AddRecentShow(added); });
    platform::ignoreErrors([&] {
        if (names(currentSaver()))
            platform::SaveSetting(QStringLiteral("CorvMain"), QStringLiteral("Settings"), QStringLiteral("CurrentSaver"), newPath);
    });
    // The last show follows too, so the next load dialog finds it.
    if (names(gLastSlideShow))
        gLastSlideShow = newPath;
}

void ShowFollowers::forget() const
{
    // The screen saver's show is forgotten as the last show is, so no twin takes its place.
    platform::ignoreErrors([&] {
        if (names(currentSaver()))
            platform::SaveSetting(QStringLiteral("CorvMain"), QStringLiteral("Settings"), QStringLiteral("CurrentSaver"), QString());
    });
    dropRecent();
}

void ShowFollowers::dropRecent() const
{
    int kept = 1;
    for (int i = 1; i <= RecentShowCount; ++i)
        if (!names(gRecentShow[size_t(i)]))
            gRecentShow[size_t(kept++)] = gRecentShow[size_t(i)];
    for (; kept <= RecentShowCount; ++kept)
        gRecentShow[size_t(kept)].clear();
}

QString upperExtension(const QString& oldName)
{
    const int dot = oldName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : oldName.mid(dot).toUpper();
}

QString withOldExtension(const QString& newName, const QString& oldName)
{
    const QString ext = upperExtension(oldName);
    if (ext.isEmpty() || newName.toUpper().endsWith(ext))
        return newName;
    return newName + ext;
}

QString withShowExtension(const QString& newName)
{
    return newName.right(4).toUpper() == QLatin1String(".CVQ") ? newName : newName + QStringLiteral(".cvq");
}

QString typedName(const QString& folder, const QString& name)
{
    if (filetools::newNameProblem(name) != filetools::NameProblem::None)
        return name;
    return platform::fileNamePart(platform::spelledAsOnDisk(folder, name));
}

// The main window's Image Information has the same table; a GIF whose six signature
// characters cannot be read shows ".GIF" there too.
QString pictureTypeText(const QString& path) { return ImageFileTypeText(path); }

QString duplicateKey(const QString& entry, const std::function<QString(const QString&)>& resolve)
{
    return (entry.contains(QLatin1Char(':')) ? entry : resolve(entry)).toUpper();
}

QStringList findDuplicates(const QStringList& entries, const std::function<QString(const QString&)>& resolve)
{
    QSet<QString> seen, found;
    seen.reserve(entries.size());
    QStringList out;
    for (const QString& entry : entries) {
        QString key = duplicateKey(entry, resolve);
        if (!seen.contains(key)) {
            seen.insert(std::move(key));
        } else if (!found.contains(key)) {
            found.insert(key);
            out.append(key);
        }
    }
    return out;
}

QList<int> rowsOfKeys(const QStringList& entries, const QStringList& keys, const std::function<QString(const QString&)>& resolve)
{
    const QSet<QString> wanted(keys.begin(), keys.end());
    QList<int> rows;
    for (int i = 0; i < entries.size(); ++i)
        if (wanted.contains(duplicateKey(entries[i], resolve)))
            rows.append(i);
    return rows;
}

bool isEditorPictureName(const QString& name)
{
    static const char* const types[] = {".BMP", ".DIB", ".RLE", ".GIF", ".JPG", ".JPE", ".JIF", ".JPEG", ".ICO", ".CUR", ".WMF", ".EMF"};
    const QString upper = name.toUpper();
    for (const char* t : types)
        if (upper.endsWith(QLatin1String(t)))
            return true;
    return false;
}

} // namespace showfiles
