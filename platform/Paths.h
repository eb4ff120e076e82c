#pragma once
// The drive table and the mapping between the program's Windows paths and host paths.
//
// The program speaks "C:\Pictures\beach.jpg"; a path becomes a host path only at the
// moment of a system call (toHost), every name as written. A name from outside is given the
// folders' spelling once, where it enters (spelledAsOnDisk).
#include <QChar>
#include <QList>
#include <QString>
#include <optional>

namespace platform {

// Drive kinds with the system's drive-type numbers.
enum class DriveType { Unknown = 0, NoRootDir = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

struct DriveInfo {
    QChar letter;          // upper case, 'A'..'Z'
    QString hostRoot;      // host folder, absolute, no trailing '/'
    DriveType type = DriveType::Fixed;
    QString label;
    qint64 capacity = 0;   // removable drives: bytes the medium holds (0 = host's free space)
    QString device;        // CD-ROM drives: the device node ("" = /dev/cdrom)
};

class Drives {
public:
    // Reads $XDG_CONFIG_HOME/corvala/platform.conf, or lays down the defaults
    // (C: = $XDG_DATA_HOME/corvala/drive_c with WINDOWS\, WINDOWS\SYSTEM\, WINDOWS\TEMP\ and
    // "My Documents"; Z: = /). Resets the current drive to C: and every current folder to the root.
    static void load();
    static void setTable(const QList<DriveInfo>& drives);
    static QList<DriveInfo> table();
    static std::optional<DriveInfo> find(QChar letter);
    // A drive whose host folder is missing or unreadable is not ready; a CD-ROM drive is
    // also ready when its device reports a disc (an audio CD has no file system to mount).
    static bool isReady(QChar letter);

    static QChar currentDrive();
    // Throws Error(DeviceUnavailable) for an unknown or not-ready drive.
    static void setCurrentDrive(QChar letter);
    // Current folder of a drive ("C:\Pictures", the root as "C:\"); default: the current drive.
    static QString currentDir(QChar letter = QChar());
    // Makes a folder current on its drive (does not change the current drive).
    // Throws Error(PathNotFound) when the folder does not exist.
    static void setCurrentDir(const QString& winPath);
};

// "C:\A\b.txt" -> host path, every name below the drive exactly as written: a name that only
// another spelling matches is no entry, so "C:\PICS\x.bmp" never finds C:\Pics\x.bmp, nor
// "C:\Cur\CUR.BMP" cur.bmp. Relative paths and "C:rel" resolve against the current folders.
// Throws Error(DeviceUnavailable) for an unknown drive or a drive that is not ready,
// Error(BadFileName) for a path that is not a drive path (UNC, empty).
QString toHost(const QString& winPath);
// The one case-blind look-up, for a name that comes from outside (typed in a box, the command
// line, the settings file, a show's entries, a shortcut's target), called once where it enters:
// a full drive path ("C:\...") with each name as its folder spells it (exact match first, then
// the first entry that matches without regard to case, so CORVALA.INI finds corvala.ini); from
// the first name that finds nothing, the rest stays as written (a file about to be made).
// Other paths come back unchanged. Never throws.
QString spelledAsOnDisk(const QString& winPath);
// The same for a name typed into a folder the program lists: the folder is a kept name and
// taken exactly as written (once gone, it is gone, whatever its case twin holds); only the
// typed name (one or more names below it) takes its spelling from the folder. folder ends in
// "\" or not. Never throws.
QString spelledAsOnDisk(const QString& folder, const QString& name);
// Many look-ups in one command (information boxes, missing-slide checks, a show's entries):
// while one lives, a drive's readiness is read once and spelledAsOnDisk lists each folder
// once. Only for commands that change nothing on the drives themselves: the listings are not
// read again while it lives. GUI thread; scopes nest.
class LookupCache {
public:
    LookupCache();
    ~LookupCache();
    LookupCache(const LookupCache&) = delete;
    LookupCache& operator=(const LookupCache&) = delete;
    struct Impl;

private:
    friend QString toHost(const QString& winPath);
    friend QString spelledAsOnDisk(const QString& winPath);
    Impl* d_;
    LookupCache* outer_;
};

// The user's XDG folders (the variable, else its default under the home folder).
QString configHome();
QString dataHome();
QString cacheHome();

// Host path -> drive path by the longest matching drive root; empty when no drive holds it.
QString toWindows(const QString& hostPath);
// Absolute drive path for a possibly relative one, "." and ".." folded, separators as "\".
QString fullPath(const QString& winPath);

// String helpers on drive paths.
QString withBackslash(const QString& path);      // appends "\" when missing
QString parentFolder(const QString& winPath);    // "C:\A\b.txt" -> "C:\A\"
QString fileNamePart(const QString& winPath);    // "C:\A\b.txt" -> "b.txt"
bool samePath(const QString& a, const QString& b); // comparison without regard to case, after fullPath

} // namespace platform
