#pragma once
// The rules the editor's file commands share: which slides name a file, the names a rename
// may give, the type text of a picture and the duplicate keys of a show. No windows here.
#include <QHash>
#include <optional>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/FileReplace.h"

namespace showfiles {

// Which slides of a show name a file: the entry as the editor resolves it, or the same file
// reached another way (a link, a subfolder step). Built once per command, so that a show of
// 30,000 slides is asked about many files quickly.
class EntryIndex {
public:
    EntryIndex(const QStringList& entries, const std::function<QString(const QString&)>& resolve);
    // The rows naming the file at path, ascending.
    QList<int> rowsNaming(const QString& path) const;
    bool names(const QString& path) const { return !rowsNaming(path).isEmpty(); }
    // The rows whose own entry names that very file (platform::namedEntry), ascending: those a
    // rename or move of it carries along. A hard link, a link to it or a spelling that finds
    // another file names another picture.
    QList<int> rowsOfEntry(const QString& path) const;

private:
    QStringList paths_; // per row: the entry as the editor resolves it
    QHash<QString, QList<int>> byKey_;
    QHash<platform::EntryId, QList<int>> byId_;
    QList<std::optional<platform::EntryId>> ids_; // per row: the file its entry finds
};

// Who follows a slide show file that a rename gives a new path or a delete takes away: the
// screen saver's show (CurrentSaver), the last show and the recent shows whose text names that
// very entry (platform::namedEntry), in any spelling that finds it. A show beside it whose name
// differs only in letter case (saver.cvq and SAVER.CVQ) is another show and stays. Asked before
// the file changes; alsoNaming adds texts the caller kept aside (a last show it will put back).
class ShowFollowers {
public:
    explicit ShowFollowers(const QString& path, const QStringList& alsoNaming = {});
    // The text named the show when asked (exact text; a text that was not asked is no follower).
    bool names(const QString& text) const { return naming_.contains(text); }
    // Renamed to newPath: the screen saver's show and the last show take newPath; the recent
    // shows lose the old texts and gain newPath on top.
    void follow(const QString& newPath) const;
    // Gone: the recent shows lose it, and the screen saver's show is emptied when it was it.
    void forget() const;
    // That very entry is no longer where it was (its path now finds nothing, or a twin).
    bool gone() const { return show_ && !(platform::namedEntry(path_) == show_); }

private:
    void dropRecent() const;
    QString path_;
    std::optional<platform::NamedEntry> show_;
    QSet<QString> naming_;
};

// The old name's extension, with its dot, upper-cased (".JPEG" for "Beach.jpeg"; "" without one).
QString upperExtension(const QString& oldName);
// A typed new name for a picture: the old extension is appended, dot included, when the new
// name does not already end in it (upper-cased compare). Sunset for Beach.jpeg: Sunset.JPEG.
QString withOldExtension(const QString& newName, const QString& oldName);
// A typed new name for a slide show: ".cvq" appended unless it ends in ".CVQ" in any case.
QString withShowExtension(const QString& newName);

// A bare file name typed for the folder (a new name, a name to save as): the name of the file
// it finds there in any letter case, so that it names that very file from then on; as typed
// when it finds none, or when it is no bare name (the caller refuses it).
QString typedName(const QString& folder, const QString& name);

// The type text of the picture information box, by the upper-cased end of the path; a GIF
// shows the first six characters of its file.
QString pictureTypeText(const QString& path);

// The key of an entry for the duplicate check, upper-cased: an entry holding a colon as it is
// spelled, any other as the editor resolves it, so that the key names the file the player
// shows (the dialog previews the key).
QString duplicateKey(const QString& entry, const std::function<QString(const QString&)>& resolve);
// The keys that occur more than once, each once, in the order of their second occurrence.
QStringList findDuplicates(const QStringList& entries, const std::function<QString(const QString&)>& resolve);
// The rows whose key is one of the keys.
QList<int> rowsOfKeys(const QStringList& entries, const QStringList& keys, const std::function<QString(const QString&)>& resolve);

// The picture types the editor's source list shows (upper-cased, with the dot).
bool isEditorPictureName(const QString& name);

} // namespace showfiles
