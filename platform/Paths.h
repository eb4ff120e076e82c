#pragma once
// The drive table and the mapping between the program's Windows paths and host paths.
//
// The program speaks "C:\Pictures\beach.jpg"; a path becomes a host path only at the
// moment of a system call (toHost). Resolution is per component: exact match first, then
// the first entry that matches without regard to case; components that do not exist are
// kept as written, so a path to a file about to be created maps too.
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

// "C:\A\b.txt" -> host path. Relative paths and "C:rel" resolve against the current folders.
// Throws Error(DeviceUnavailable) for an unknown drive or a drive that is not ready,
// Error(BadFileName) for a path that is not a drive path (UNC, empty).
QString toHost(const QString& winPath);
// The same for an entry the program itself listed or shows (the current picture, a row of a
// list): every name below the drive is taken exactly as written, so a name that only another
// spelling matches is no entry. "C:\Cur\CUR.BMP" never finds cur.bmp, nor "C:\PICS\x.bmp"
// C:\Pics\x.bmp once C:\PICS is gone.
QString toHostExact(const QString& winPath);
// A full drive path ("C:\...") with each name as its folder spells it (the entry the case-blind
// look-up finds), so a name the program keeps later names that very entry; from the first name
// that finds nothing, the rest stays as written. Other paths come back unchanged. Never throws.
QString spelledAsOnDisk(const QString& winPath);
// Look-ups of many paths in one command (information boxes, missing-slide checks): while one
// lives, toHost resolves each folder once and lists it once, and a file in it is resolved
// from that listing with no further system call. Only for commands that change nothing on
// the drives themselves: the listings are not read again while it lives. GUI thread; scopes
// nest.
class LookupCache {
public:
    LookupCache();
    ~LookupCache();
    LookupCache(const LookupCache&) = delete;
    LookupCache& operator=(const LookupCache&) = delete;
    struct Impl;

private:
    friend QString toHost(const QString& winPath);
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
