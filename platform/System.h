#pragma once
// System information: version, memory, display, metrics, twips, the system folders,
// drive list, cursor count and the screen saver flags.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

// ---- Version -------------------------------------------------------------------------
enum : int { VER_PLATFORM_WIN32s = 0, VER_PLATFORM_WIN32_WINDOWS = 1, VER_PLATFORM_WIN32_NT = 2 };

struct OsVersionInfo {
    qint32 size = 148;          // set by the caller before GetVersionEx, as the system wants
    qint32 majorVersion = 0;
    qint32 minorVersion = 0;
    qint32 buildNumber = 0;
    qint32 platformId = 0;
    QString csdVersion;         // service-pack text, at most 127 characters
};
// Fills the record; false (record untouched) when size is not 148.
// Platform id: 2 (NT family, 5.1 build 2600) by default, 1 (9x family, 4.10 build 2222)
// when chosen by setPlatformId or the environment value CORVALA_PLATFORM_ID=1.
bool GetVersionEx(OsVersionInfo& info);
// 0 returns to the default (environment, else NT).
void setPlatformId(int id);

// ---- Memory --------------------------------------------------------------------------
// Figures from the kernel in bytes (page file = swap).
struct MemoryStatus64 {
    qint32 memoryLoad = 0;      // percent in use
    qint64 totalPhys = 0, availPhys = 0;
    qint64 totalPageFile = 0, availPageFile = 0;
    qint64 totalVirtual = 0, availVirtual = 0;
};
bool memoryStatus(MemoryStatus64& status);
// The 32-bit record of GlobalMemoryStatus: a figure that does not fit 32 bits is all bits
// set (0xFFFFFFFF), as the system reports it.
struct MemoryStatus {
    quint32 length = 32;
    quint32 memoryLoad = 0;
    quint32 totalPhys = 0, availPhys = 0;
    quint32 totalPageFile = 0, availPageFile = 0;
    quint32 totalVirtual = 0, availVirtual = 0;
};
void GlobalMemoryStatus(MemoryStatus& status);
// Parses the text of /proc/meminfo (exposed for tests).
MemoryStatus64 parseMeminfo(const QByteArray& text);
// Tests fix the figures; nullopt returns to the kernel's.
void setMemoryStatusOverride(std::optional<MemoryStatus64> status);

// ---- Display -------------------------------------------------------------------------
// Device capabilities of the display with the system's index numbers.
enum : int { HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, LOGPIXELSX = 88, LOGPIXELSY = 90 };
int GetDeviceCaps(int index);       // 0 for an unknown index
int displayBitsPerPixel();          // QScreen depth
int screenWidthPixels();
int screenHeightPixels();
int logicalDpiX();
int logicalDpiY();
// Twips per pixel: 1440 / logical dpi (15 at 96 dpi).
double twipsPerPixelX();
double twipsPerPixelY();

// Tests choose the display; unset fields come from the primary screen.
struct DisplayOverride {
    std::optional<int> bitsPerPixel;
    std::optional<int> width, height;
    std::optional<int> dpi;
};
void setDisplayOverride(const DisplayOverride& display);   // {} returns to the screen

// System metrics with the system's index numbers; values in pixels, scaled to the dpi.
enum : int {
    SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
    SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8,
    SM_CXICON = 11, SM_CYICON = 12, SM_CXCURSOR = 13, SM_CYCURSOR = 14, SM_CYMENU = 15,
    SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17, SM_MOUSEPRESENT = 19,
    SM_CXMIN = 28, SM_CYMIN = 29, SM_CXSIZE = 30, SM_CYSIZE = 31, SM_CXFRAME = 32, SM_CYFRAME = 33,
    SM_CXSMICON = 49, SM_CYSMICON = 50, SM_CYSMCAPTION = 51,
};
int GetSystemMetrics(int index);    // 0 for an unknown index

// ---- Folders -------------------------------------------------------------------------
// Drive paths on C:, created on the host when missing.
QString GetWindowsDirectory();      // "C:\WINDOWS" (no trailing "\", as the system gives it)
QString GetSystemDirectory();       // "C:\WINDOWS\SYSTEM"
// "C:\WINDOWS\TEMP\" (trailing "\"); per-user and private (mode 0700).
// Empty when the folder cannot be made (drive C: missing or not ready).
QString GetTempPath();
// Linux has no 8.3 names: the path as given for an existing file or folder, empty when missing.
QString GetShortPathName(const QString& path);
// The short form of an existing path, trimmed, with a trailing "\"; empty when the path does
// not exist. Both programs build their folder comparisons on it.
QString GetShortPath(const QString& path);

// ---- Drives --------------------------------------------------------------------------
// Roots of the drive table in letter order, each "C:\".
QStringList logicalDriveRoots();
// The system's list: each root followed by a NUL, the list ended by one more NUL
// ("A:\<NUL>C:\<NUL><NUL>"); empty when there are no drives.
QString GetLogicalDriveStrings();
// Drive type number of a root ("C:\", "c:"): 0 unknown, 1 no such root, 2 removable,
// 3 fixed, 4 remote, 5 CD-ROM, 6 RAM disk.
int GetDriveType(const QString& root);
// Sectors per cluster, bytes per sector, free and total clusters of a drive root, as the
// system reports them (512-byte sectors, 8 sectors per cluster). False when not ready.
bool GetDiskFreeSpace(const QString& root, qint64* sectorsPerCluster, qint64* bytesPerSector,
                      qint64* freeClusters, qint64* totalClusters);

// ---- Cursor and screen saver flags ---------------------------------------------------
// The display counter: +1 / -1, returns the new count; the cursor shows while it is >= 0.
int ShowCursor(bool show);
int cursorCount();
// The ui layer hides and shows the mouse pointer when the count crosses 0.
void setCursorVisibilityHandler(std::function<void(bool visible)> handler);

// SystemParametersInfo actions this system answers.
enum : int { SPI_SETDESKWALLPAPER = 20, SPI_SCREENSAVERRUNNING = 97, SPI_SETSCREENSAVERRUNNING = 97 };
// The screen-saver-running flag: sets it, returns the previous state.
bool setScreenSaverRunning(bool running);
bool screenSaverRunning();

// The per-user desktop values of the settings store ("Control Panel\desktop").
inline const QString kDesktopKey = QStringLiteral("Control Panel\\desktop");
inline const QString kScreenSaveUsePassword = QStringLiteral("ScreenSaveUsePassword");
inline const QString kWallpaper = QStringLiteral("Wallpaper");
inline const QString kTileWallpaper = QStringLiteral("TileWallpaper");

// Resets the test choices and counters (platform id, display, memory, cursor, saver flag).
void resetSystemState();

} // namespace platform
