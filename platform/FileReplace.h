#pragma once
// File services for commands that replace the user's files: whole-file writes, the copies and
// moves of one command into one folder, the move that replaces its target in one step, the
// delete that every caller shares, and the tests by entry and by identity that come before them.
// (FileCopy in Files.h replaces a link at the target as an entry, never its target; a whole-file
// write keeps the link and writes the file it names unless told to replace it, AtLink in Files.h.)
#include "platform/Files.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QHashFunctions>
#include <memory>
#include <optional>

namespace platform {

// Moves a file, replacing the target entry as one step: a rename on one file system, else a
// whole copy beside the target renamed into place before the source goes. A failed move
// leaves both files as they were. The same file (by a link, another drive letter case) throws
// Error(PermissionDenied); a read-only target or folder refuses; only regular files move.
void FileMove(const QString& source, const QString& target);
// Any entry of exactly that name, hidden names and dangling links included: whether the entry
// the program listed or shows is still there, which another spelling never answers; never throws.
bool entryExists(const QString& path);
// Both paths name one file or folder (through links, bind mounts); never throws.
bool sameEntry(const QString& a, const QString& b);

// The entry itself is a symbolic link (not followed); never throws.
bool isLink(const QString& path);
// The path is the folder or lies below it, by identity (through links and bind
// mounts); never throws.
bool liesWithin(const QString& path, const QString& folder);
// The identity of an entry (device and inode): of what a link names, or with followLinks
// false of the link itself. nullopt when nothing is there; never throws.
struct EntryId {
    quint64 dev = 0, ino = 0;
    bool operator==(const EntryId& o) const { return dev == o.dev && ino == o.ino; }
};
std::optional<EntryId> entryId(const QString& path, bool followLinks = true);
inline size_t qHash(const EntryId& id, size_t seed = 0) { return ::qHash(id.ino, seed) ^ ::qHash(id.dev, seed); }
// The very entry a path names, every name as written: its folder by identity (links in the
// folder part followed) and its name. A hard link or a link to the file is another entry.
// nullopt when nothing is there; never throws.
struct NamedEntry {
    EntryId folder;
    QString name;
    bool operator==(const NamedEntry& o) const { return folder == o.folder && name == o.name; }
};
std::optional<NamedEntry> namedEntry(const QString& path);
// The entry of a list the program keeps (recent pictures and shows, favourites, the rows of a
// folder's listing) that names the very file a kept path names: the entry of exactly that text
// first. Else, while the path's own entry is there (entryExists), the first entry whose own
// look-up finds that very entry (namedEntry): an entry in another spelling with no twin on disk
// finds its file, a twin whose own file exists is another entry. Else (the file is gone, as after
// a delete) the first entry in another letter case whose look-up finds nothing either. -1 for
// none. The path is a name the program keeps (spelled as its folder spells it, or gone); a name
// from outside is spelled as on disk first. Never throws.
int indexOfEntry(const QStringList& entries, const QString& path);

// A whole file written under a hidden temporary name beside its target (host path) and renamed
// onto the target's entry by commit(), so the target is whole or as it was. A link at the target
// stays: the file it names is written (beside that file, in its folder; a dangling link's file is
// created), as far as the system lets the link be followed; a link to a device, pipe or socket
// refuses. With AtLink::Replace the link itself is replaced by the new file and nothing is
// written where it leads (nor in place through it). A folder of that name, a file the user may not write, or a write-protected floppy (a
// folder of the table's floppy drives without write permission) refuses before anything is
// written; elsewhere the system's own answer decides. Failures throw Error with errPath as its
// detail; a write that is never committed leaves nothing behind.
// Where the folder takes no new file (EACCES, EPERM: a shared, immutable or read-only folder) but
// the target is a file the user may write, the file is written in place: the new content gathers
// in memory, the old one is kept in the user's cache folder until the new one is whole and
// synced, and is put back with its times when the write fails. A failure to keep it names that
// folder and the reason. The same where the folder takes the new file but refuses to let it
// replace the old one (EPERM: another user's file in a shared sticky folder such as /tmp).
class WholeFileWrite {
public:
    WholeFileWrite(const QString& hostPath, const QString& errPath, AtLink atLink = AtLink::WriteThrough);
    ~WholeFileWrite();
    WholeFileWrite(const WholeFileWrite&) = delete;
    WholeFileWrite& operator=(const WholeFileWrite&) = delete;
    // The temporary file, open for writing. A failed write shows at commit().
    QIODevice& device();
    // Makes the file durable (unless told not to), gives it the old file's permissions (else
    // the default ones) and renames it into place.
    void commit(bool durable = true);
    // The target is written in place (the folder takes no new file).
    bool inPlace() const;

    struct State;

private:
    std::unique_ptr<State> s_;
};
// Test seam: failures the whole-file writer cannot be brought to otherwise without privileges.
// makeBeside: the errno that making a file beside a target fails with (0: none); inPlaceLimit:
// the bytes an in-place write takes before it fails with ENOSPC (-1: no limit).
struct WriteFaults {
    int makeBeside = 0;
    qint64 inPlaceLimit = -1;
};
void setWriteFaults(const WriteFaults& faults);

// Writes bytes as a whole file by drive path, as WholeFileWrite does.
void writeWholeFile(const QString& path, const QByteArray& data, AtLink atLink = AtLink::WriteThrough);

// The copies or moves of one command into one folder (drive path): the folder is read at most
// once for names that differ only in letter case, and what was copied is made durable by one
// sync of its file system at finish() (or when the object goes), as cp followed by sync. Each
// file is written under a temporary name and renamed, so it is whole or absent under its name.
// The folder is looked up at the first call (a drive that is not ready throws there).
// A link at a target is replaced, never written through. handingOn: the folder is one the
// program fills for handing on (a package), so a copy replaces even a link that names its
// source, which elsewhere refuses as a copy onto itself.
class FolderCopies {
public:
    explicit FolderCopies(const QString& folder, bool handingOn = false);
    ~FolderCopies();
    FolderCopies(const FolderCopies&) = delete;
    FolderCopies& operator=(const FolderCopies&) = delete;
    // An entry of that name is in the folder (any letter case, hidden names and links count).
    bool taken(const QString& name);
    // The entry a write of that name meets, as the folder spells it; empty when there is none.
    // The entry of exactly that name; else of those whose names differ from it only in letter
    // case the first this object has not written, else the first.
    QString onDisk(const QString& name);
    // This object copied or moved onto the entry of exactly that name (a.bmp is not A.BMP).
    bool wrote(const QString& name) const;
    // The source this object wrote onto that entry (exact name); empty when none.
    QString wroteFrom(const QString& name) const;
    // That entry is a folder (not a link to one, which a copy replaces like a file).
    bool folderAt(const QString& name);
    // FileCopy and FileMove onto the folder's entry of that name.
    void copy(const QString& source, const QString& name);
    void move(const QString& source, const QString& name);
    // One sync of what was written; later copies need another.
    void finish();

private:
    QString hostOf(const QString& name);
    void remember(const QString& name);
    QString sourceHost(const QString& source);
    QString folder_, host_;
    QString sourceFolder_, sourceFolderHost_;
    bool listed_ = false, dirty_ = false, handingOn_ = false;
    QHash<QString, QString> names_; // case-folded name -> name as the folder spells it
    QSet<QString> spelt_;           // the names as the folder spells them
    QHash<QString, QString> wrote_; // names this object wrote, as spelt there -> their sources
    QSet<QString> checked_;         // folders whose checks this command made
};

// The one delete of the layer (files, links and, with recursive, folders with their content,
// never following a link): a write-protected disk or read-only folder refuses, for every caller
// and also where we could override it; a read-only file system or a folder we may not write
// refuses with the system's reason. checkDeletable is that check alone (Kill and RmDir make it
// too). Throws Error with the path as detail.
void checkDeletable(const QString& path);
void deleteEntry(const QString& path, bool recursive);
// The same on the entry at a host path already looked up (either way), path naming it in errors:
// what a command checked is what it deletes.
void checkDeletableAt(const QString& host, const QString& path);
void deleteEntryAt(const QString& host, const QString& path, bool recursive);

// The first bytes of a regular file (fewer when it is shorter); a folder, device, pipe or socket
// throws Error(NotAFile) without blocking.
QByteArray readFileHead(const QString& path, int bytes);

} // namespace platform
