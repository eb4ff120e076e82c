#pragma once
// File services on drive paths. Failures throw platform::Error.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

class MountTable;

// File attributes with the system's bit values.
enum Attr : int { Normal = 0, ReadOnly = 1, Hidden = 2, System = 4, Volume = 8, Directory = 16, Archive = 32 };

// Directory search, one search at a time program-wide, as the program expects:
// Dir(pattern, attrs) starts a search and returns the first name (name only, no folder),
// Dir() the next, "" at the end. Patterns: "*", "?", several joined by ";", without regard
// to case. Attributes add hidden files and folders (Directory also lists "." and "..").
// A missing folder gives ""; a drive that is not ready throws Error(DeviceUnavailable).
QString Dir(const QString& pattern, int attributes = Normal);
QString Dir();

// Names (not paths) in a folder, sorted without regard to case. A missing folder gives an
// empty list; a drive that is not ready throws Error(DeviceUnavailable).
QStringList listFiles(const QString& folder, const QString& patterns = QStringLiteral("*"), bool includeHidden = false);
QStringList listFolders(const QString& folder, bool includeHidden = false);
// Subfolders for a walk across a drive: links to folders are left out, so a walk never
// loops, and so are folders where a kernel view (proc, sysfs, devtmpfs...) is mounted; real
// file systems mounted inside the drive are walked (see MountTable).
QStringList listWalkFolders(const QString& folder, bool includeHidden = false);
// A walk lists no links at all (to folders or files) and no broken links, so that it never
// offers a link as a second copy of its target.
bool matchesPattern(const QString& name, const QString& patterns);
// One read of a folder for a walk: its identity (as entryIdentity gives it), its subfolders
// as listWalkFolders gives them and its files matching the patterns as listFiles gives them.
// nullopt when the folder cannot be read; a drive that is not ready throws.
struct WalkFolder {
    std::pair<quint64, quint64> identity;
    QStringList folders;
    QStringList files;
};
std::optional<WalkFolder> readWalkFolder(const QString& folder, const QString& patterns, bool includeHidden = false);
// The same read on a host folder (toHost of the walk's root, then names joined with "/"),
// for a walk that runs off the GUI thread: it touches neither the drive table nor the
// current folders, so one reader may serve a worker thread.
class WalkReader {
public:
    // The mounts are read once, when the reader is made.
    explicit WalkReader(const QString& patterns, bool includeHidden = false);
    WalkReader(const QString& patterns, const MountTable& mounts);
    ~WalkReader();
    WalkReader(const WalkReader&) = delete;
    WalkReader& operator=(const WalkReader&) = delete;
    std::optional<WalkFolder> read(const QString& hostFolder) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
// Which folder (or file) a path is, however it is reached (device and inode), so that a walk
// can visit each folder once; nullopt when there is none or the drive is not ready.
std::optional<std::pair<quint64, quint64>> entryIdentity(const QString& path);

// The existence tests answer false (never throw) for drives that are not ready and bad paths.
bool fileExists(const QString& path);    // a file (not a folder)
bool folderExists(const QString& path);
bool pathExists(const QString& path);    // either

// Copies through a temporary name in the target folder and a rename: a failed copy leaves
// neither half a file nor a damaged old target. Replaces an existing target.
// Copying a file onto itself (the same file by any path) throws Error(PermissionDenied). Where
// the folder takes no new file but the target is a file we may write, it is written in place
// (as WholeFileWrite does).
void FileCopy(const QString& source, const QString& target);
// Renames or moves; throws Error(FileAlreadyExists) when the target exists.
void Name(const QString& oldPath, const QString& newPath);
// Deletes files; the name part may hold wildcards. No match throws Error(FileNotFound).
void Kill(const QString& pathPattern);
// Deletes the one file of exactly that name: "*" and "?" in it are plain characters.
void KillExact(const QString& path);
void MkDir(const QString& path);
// Only an empty folder, never a drive's root; the delete's protection check (checkDeletable)
// refuses it on a write-protected disk or in a read-only folder, also for the administrator.
void RmDir(const QString& path);
qint64 FileLen(const QString& path);
QDateTime FileDateTime(const QString& path);
int GetAttr(const QString& path);
void SetAttr(const QString& path, int attributes); // ReadOnly is the one that changes anything here

// Free and total bytes of the file system that holds a drive path (64-bit).
// Removable drives with a capacity report against that capacity.
bool diskSpace(const QString& path, qint64* freeBytes, qint64* totalBytes);

// What a whole-file write does with a symbolic link at its name: writes the file the link names
// (a person's own saves, which may be kept elsewhere and linked), or replaces the link with the
// file itself (whatever the program writes into a folder it fills for handing on, a package:
// nothing of it may land outside that folder).
enum class AtLink { WriteThrough, Replace };

// Text files: read as UTF-8 when valid, else Windows-1252; lines split on CRLF, LF or CR.
QStringList readTextLines(const QString& path);
QString readText(const QString& path);
// Written as Windows-1252 when every character fits, else UTF-8, with CRLF line ends;
// replaced atomically (temporary name and rename).
void writeTextLines(const QString& path, const QStringList& lines, AtLink atLink = AtLink::WriteThrough);
void writeText(const QString& path, const QString& text, AtLink atLink = AtLink::WriteThrough);
// Writes bytes atomically (temporary name in the same folder, then rename).
void writeFileAtomic(const QString& path, const QByteArray& data, AtLink atLink = AtLink::WriteThrough);
QByteArray readFileBytes(const QString& path);

} // namespace platform
