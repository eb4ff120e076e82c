#pragma once
// The recent pictures (gRecent1..gRecent7), the recent slide shows (gRecentShow) and the
// two menus of the main window that show lists: the recent-picture items of the File menu
// and the favorites items. Opened files are mirrored into the system's recent documents.
//
// An entry is matched to the file it names (platform::indexOfEntry), never by upper-cased text:
// a case twin whose own file exists is another entry. The menu routines touch the main window only
// while it is loaded; they never create it.
#include <QString>

// Adds a picture to the system's recent documents (UseRecentDocuments) and to the top of the
// recent pictures (KeepRecent). When it adds, the first character of `path` is upper-cased
// (the caller's variable too) and the recent items are rebuilt. A listed path keeps its place.
void AddRecentFile(QString& path);
// The same for a slide show and gRecentShow; only full paths longer than 7 characters join.
void AddRecentShow(QString& path);
// Drops a picture from the recent pictures when its file no longer exists (the entry that named
// it; later entries move up) and rebuilds the recent items.
void RemoveRecentIfMissing(QString& path);
void RemoveRecentIfMissing(const QString& path);
// The same for the recent slide shows; no menu.
void RemoveRecentShowIfMissing(QString& path);
void RemoveRecentShowIfMissing(const QString& path);

// Empties gRecent1..gRecent7; the menu is left as it is.
void ClearRecentFiles();

// Rebuilds mnuLast1..mnuLast7 and the separator below them from gRecent1..gRecent7.
void UpdateRecentMenu();
// Rebuilds mnuFavoritesList(0..19), the separator above them and Organize from gFavoriteFile.
void UpdateFavoritesMenu();

// Captions of the list items: a path of more than 60 characters shows as "..." and its
// last 57 characters. Recent items carry two leading blanks, favorites none.
QString RecentItemCaption(const QString& path);
QString FavoriteItemCaption(const QString& path);

// The system's recent documents: adds one file (drive path).
void AddToRecentDocuments(const QString& path);
