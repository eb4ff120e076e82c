// The recent lists, the favorites menu and the system's recent documents.
#include "app/RecentLists.h"

#include "app/MainModule.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/Menu.h"

#include <array>

namespace {

constexpr int RecentCount = 7;
constexpr int LongestShownPath = 60;
constexpr int ShortenedTail = 57;

// The pointers let the shifting loops change gRecent1..gRecent7 in place. Index 0 is gRecent1, the
// newest entry.
std::array<QString*, RecentCount> recentEntries()
{
    return {&gRecent1, &gRecent2, &gRecent3, &gRecent4, &gRecent5, &gRecent6, &gRecent7};
}

// Three dots and the 57 kept characters make 60 again: a path of 61 characters loses its first 4,
// and its end with the file name stays in view.
QString shortened(const QString& path)
{
    if (path.size() <= LongestShownPath)
        return path;
    return QStringLiteral("...") + platform::Right(path, ShortenedTail);
}

void upperFirst(QString& path)
{
    // An empty string has no first character to read.
    if (!path.isEmpty())
        path[0] = path.at(0).toUpper();
}

// A plain directory search for the file: ordinary files only. A search that fails (a drive
// that is not ready) cannot tell that the file is gone, so the entry is kept.
bool fileMissing(const QString& path)
{
    QString found;
    const int error = platform::ignoreErrors([&] { found = platform::Dir(path, platform::Normal); });
    if (error != 0)
        return false;
    // A name that only a case twin answers is gone: the list named that very entry.
    return found.isEmpty() || !platform::fileExists(path);
}

// The order is that of recentEntries(), so an index found in this list also addresses the pointer
// array.
QStringList recentTexts()
{
    QStringList texts;
    for (const QString* r : recentEntries())
        texts << *r;
    return texts;
}

// gRecentShow[1..RecentShowCount] as a list from index 0.
QStringList recentShowTexts()
{
    // Slot i lands at index i - 1; callers add 1 to get back to the slot.
    QStringList texts;
    for (int i = 1; i <= RecentShowCount; ++i)
        texts << gRecentShow[size_t(i)];
    return texts;
}

MainViewFrm* loadedMainWindow()
{
    return ui::isLoaded<MainViewFrm>() ? &MainViewFrm::instance() : nullptr;
}

} // namespace

QString RecentItemCaption(const QString& path)
{
    return QStringLiteral("  ") + shortened(path);
}

QString FavoriteItemCaption(const QString& path)
{
    return shortened(path);
}

void ClearRecentFiles()
{
    for (QString* r : recentEntries())
        r->clear();
}

void AddToRecentDocuments(const QString& path)
{
    platform::SHAddToRecentDocs(platform::SHARD_PATH, path);
}

void AddRecentFile(QString& path)
{
    // This comes before the checks below, so the system's list gets the file even when KeepRecent
    // is off or the path is already listed.
    if (gUseRecentDocuments) {
        AddToRecentDocuments(path);
        ui::DoEvents();
    }
    if (path.isEmpty() || !gKeepRecent)
        return;
    // An entry that names that very file keeps its place; a case twin's is another entry.
    if (platform::indexOfEntry(recentTexts(), path) >= 0)
        return;
    const auto entries = recentEntries();
    upperFirst(path);
    // Copying starts at the oldest slot so that no entry is overwritten before it has moved: A to
    // G with a new H becomes H, A to F, and G drops out.
    for (int k = RecentCount - 1; k > 0; --k)
        *entries[k] = *entries[k - 1];
    *entries[0] = path;
    UpdateRecentMenu();
}

void AddRecentShow(QString& path)
{
    if (gUseRecentDocuments) {
        AddToRecentDocuments(path);
        ui::DoEvents();
    }
    // The length test refuses "C:\a.xy" with 7 characters and takes "C:\ab.xy" with 8.
    if (path.isEmpty() || !path.contains(QLatin1Char(':')) || path.size() <= 7 || !gKeepRecent)
        return;
    if (platform::indexOfEntry(recentShowTexts(), path) >= 0)
        return;
    // Slot 1 is the newest. The loop ends at slot 2, which takes the old slot 1 before the new
    // path replaces it.
    for (int i = RecentShowCount; i > 1; --i)
        gRecentShow[i] = gRecentShow[i - 1];
    upperFirst(path);
    gRecentShow[1] = path;
}

void RemoveRecentIfMissing(QString& path)
{
    // With KeepRecent off the list is left alone, even when the file is gone.
    if (path.isEmpty() || !gKeepRecent)
        return;
    ui::DoEvents();
    if (!fileMissing(path))
        return;
    // The file is gone: the entry of that text, else one in another case whose file is gone too.
    const auto entries = recentEntries();
    const int k = platform::indexOfEntry(recentTexts(), path);
    if (k < 0)
        return;
    // With k = 2, entries 3 to 6 move to 2 to 5; the last slot is then emptied, or its text would
    // stand there twice.
    for (int j = k; j < RecentCount - 1; ++j)
        *entries[j] = *entries[j + 1];
    *entries[RecentCount - 1] = QString();
    // The list is already correct here, so an error in the menu does not reach the caller.
    platform::ignoreErrors([] { UpdateRecentMenu(); });
}

void RemoveRecentIfMissing(const QString& path)
{
    // The copy is not const, so the call below picks the other overload instead of this one again,
    // and the caller's string cannot change.
    QString copy = path;
    RemoveRecentIfMissing(copy);
}

void RemoveRecentShowIfMissing(QString& path)
{
    if (path.isEmpty() || !gKeepRecent)
        return;
    if (!fileMissing(path))
        return;
    // The lookup gives a negative index for no match and counts from 0, while the slots count from
    // 1; no match therefore ends below 1.
    const int i = platform::indexOfEntry(recentShowTexts(), path) + 1;
    if (i < 1)
        return;
    for (int j = i; j < RecentShowCount; ++j)
        gRecentShow[j] = gRecentShow[j + 1];
    gRecentShow[RecentShowCount] = QString();
}

void RemoveRecentShowIfMissing(const QString& path)
{
    QString copy = path;
    RemoveRecentShowIfMissing(copy);
}

void UpdateRecentMenu()
{
    MainViewFrm* f = loadedMainWindow();
    if (!f)
        return;
    const auto entries = recentEntries();
    bool any = false;
    for (QString* s : entries)
        any = any || !s->isEmpty();
    f->mnuFileLine3->setVisible(any);
    // Each slot is judged alone, so an empty one between filled ones hides just its own item.
    for (int k = 0; k < RecentCount; ++k) {
        ui::Menu* item = f->mnuLast(k + 1);
        if (entries[k]->isEmpty()) {
            item->setVisible(false);
            continue;
        }
        item->setCaption(RecentItemCaption(*entries[k]));
        item->setVisible(true);
    }
}

void UpdateFavoritesMenu()
{
    MainViewFrm* f = loadedMainWindow();
    if (!f)
        return;
    bool any = false;
    for (int i = 1; i <= FavoriteFileCount; ++i) {
        // Each item has its own guard: an error skips that item and the loop goes on. The return
        // inside leaves only the lambda.
        platform::ignoreErrors([&] {
            ui::Menu* item = f->mnuFavoritesList(i - 1);
            if (gFavoriteFile[i].isEmpty()) {
                item->setVisible(false);
                return;
            }
            any = true;
            item->setCaption(FavoriteItemCaption(gFavoriteFile[i]));
            item->setVisible(true);
        });
    }
    platform::ignoreErrors([&] {
        f->mnuFavoritesLine1->setVisible(any);
        f->mnuOrganize->setEnabled(any);
    });
}
