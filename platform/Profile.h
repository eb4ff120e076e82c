#pragma once
// Profile (INI) files with the system's semantics: sections and keys without regard to case,
// a value replaced in place, a missing key appended at the end of its section, other lines
// (comments, unknown keys) kept, CRLF line ends. Every write replaces the file atomically
// under a lock, so neither a crash nor a second process corrupts it.
#include "platform/FileReplace.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// Paths are drive paths ("Z:\...\corvala.ini"; a bare file name means the Windows folder);
// hostProfile* take host paths (the layer's own files).
// Files are read as UTF-8 when valid, else Windows-1252, and written as Windows-1252 when
// every character fits, else UTF-8. A damaged or binary file reads as missing keys; a
// write keeps its other lines.
// Returns the value (text after "=", surrounding blanks removed) or def when the key is missing.
// bufferChars > 0 cuts the result to bufferChars - 1 characters, as a fixed buffer would.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file, int bufferChars = 0);
// Creates the file, the section or the key when missing. Returns false when the file cannot
// be written or section, key or value would break the line structure (a line break, a key
// with "=" or an empty section or key).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file);
// Returns true when the key is gone afterwards (also when it was missing).
bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& file);
// What keeps writes from reaching a profile: nothing, its folder (missing, not the user's to
// write, or read-only), or the file itself (read-only, or not a file). With AtLink::Replace a
// link at the file blocks nothing: the write replaces it.
enum class ProfileWriteBlock { None, Folder, File };
ProfileWriteBlock profileWriteBlock(const QString& file, AtLink atLink = AtLink::WriteThrough);
// Keys of a section in file order (first spelling of each).
QStringList profileSectionKeys(const QString& section, const QString& file);

// Gathers the writes and deletions this thread makes to one profile (drive path) while it
// lives, and replaces the file once when it commits: under the lock the file is read again and
// the changes applied to it in order, so keys another writer changed meanwhile are kept.
// Reads of the file in this thread see the pending values. A write that would be refused
// (bad text, a file or folder that cannot be written) is refused at once; a failed
// replacement is reported by commit(). A batch on a file that already has one open in this
// thread joins it: its commit() writes nothing and the outer batch writes all.
// A link at the file is written through to the file it names, or with AtLink::Replace (a
// package's INI files) replaced by a new file of the batch's changes alone, never reading or
// writing where it leads.
class ProfileBatch {
public:
    explicit ProfileBatch(const QString& file, AtLink atLink = AtLink::WriteThrough);
    ~ProfileBatch(); // commits unless commit() was called
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    // Writes the gathered changes and ends the batch (later writes go straight to the file).
    // True when the file holds them, also when there was nothing to write.
    bool commit();

    struct State;

private:
    std::unique_ptr<State> state_; // null when joined to an outer batch or the path is unusable
    bool result_ = true;
};

QString hostProfileRead(const QString& section, const QString& key, const QString& def, const QString& hostFile);
bool hostProfileWrite(const QString& section, const QString& key, const QString& value, const QString& hostFile);
bool hostProfileDelete(const QString& section, const QString& key, const QString& hostFile);
// Why this thread's last write or delete that found the file unwritable failed, in the system's
// words ("Permission denied", "Disk full"); empty when it did not get that far.
QString profileWriteRefusal();

} // namespace platform
