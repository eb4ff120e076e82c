#pragma once
// File services for commands that replace the user's files: the move that replaces its
// target in one step, and the tests by entry and by identity that come before it.
// (FileCopy in Files.h also replaces a link at the target as an entry, never its target.)
#include <QString>
#include <QtGlobal>
#include <QHashFunctions>
#include <optional>

namespace platform {

// Moves a file, replacing the target entry as one step: a rename on one file system, else a
// whole copy beside the target renamed into place before the source goes. A failed move
// leaves both files as they were. The same file (any spelling, a link to it) throws
// Error(PermissionDenied); a read-only target or folder refuses.
void FileMove(const QString& source, const QString& target);
// Any entry of that name, hidden names and dangling links included; never throws.
bool entryExists(const QString& path);
// Both paths name one file or folder (any spelling, through links); never throws.
bool sameEntry(const QString& a, const QString& b);

// The entry itself is a symbolic link (not followed); never throws.
bool isLink(const QString& path);
// The path is the folder or lies below it, by the real paths of both (any spelling, through
// links); never throws.
bool liesWithin(const QString& path, const QString& folder);
// The identity of an entry (device and inode): of what a link names, or with followLinks
// false of the link itself. nullopt when nothing is there; never throws.
struct EntryId {
    quint64 dev = 0, ino = 0;
    bool operator==(const EntryId& o) const { return dev == o.dev && ino == o.ino; }
};
std::optional<EntryId> entryId(const QString& path, bool followLinks = true);
inline size_t qHash(const EntryId& id, size_t seed = 0) { return ::qHash(id.ino, seed) ^ ::qHash(id.dev, seed); }

} // namespace platform
