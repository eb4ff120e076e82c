/*
 * Answers Windows-style system queries from Linux and Qt: version, memory, display, folders,
 * drives and cursor count. One process-wide record holds the values that tests fix, and the
 * version, memory and display getters consult it before the real source. Metrics and twips are
 * computed from the display getters, so one display override changes them all. Folder and drive
 * calls take drive paths and reach the host through toHost and the drive table, turning path
 * errors into empty or false results. resetSystemState() puts the record back to its defaults.
 */
#include "platform/System.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include <sys/stat.h>

namespace platform {

namespace {

// The cursor count and saver flag live only here; the cursor handler is the one way a change
// reaches the outside.
struct SystemState {
    int platformId = 0; // 0: not chosen
    DisplayOverride display;
    std::optional<MemoryStatus64> memory;
    int cursorCount = 0;
    bool saverRunning = false;
    std::function<void(bool)> cursorHandler;
};

SystemState& st()
{
    static SystemState s;
    return s;
}

// setPlatformId() wins over the environment. Only the environment value 1 has an effect: an unset
// variable or one that is not a number reads as 0 and gives NT, as does 2.
int effectivePlatformId()
{
    if (st().platformId)
        return st().platformId;
    if (qEnvironmentVariableIntValue("CORVALA_PLATFORM_ID") == VER_PLATFORM_WIN32_WINDOWS)
        return VER_PLATFORM_WIN32_WINDOWS;
    return VER_PLATFORM_WIN32_NT;
}

// Null while no QGuiApplication exists, as in a console program; the callers then use 1024 x 768,
// 32 bits and 96 dpi.
QScreen* screen()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}

// Rounds to the nearest pixel: 18 at 120 dpi is 22.5 and becomes 23. The vertical dpi serves for
// widths too.
int scaled(int pixelsAt96)
{
    return int(std::lround(pixelsAt96 * logicalDpiY() / 96.0));
}

// Makes the host folder of a drive path, errors ignored; mode applies to the last folder.
void ensureFolder(const QString& winPath, int mode = -1)
{
    ignoreErrors([&] {
        const QString host = toHost(winPath);
        QDir().mkpath(host);
        // Runs on every call, so a folder that already existed gets the mode as well. A mode of -1
        // leaves the permissions alone.
        if (mode >= 0)
            ::chmod(QFile::encodeName(host).constData(), mode_t(mode));
    });
}

// Clamps to 0..0xFFFFFFFF so that the cast to quint32 cannot wrap. 6442450944 bytes (6 GiB) would
// otherwise come out as 2147483648.
qint64 cap32(qint64 v)
{
    return v > qint64(0xFFFFFFFFu) ? qint64(0xFFFFFFFFu) : (v < 0 ? 0 : v);
}

} // namespace

// ---- Version -------------------------------------------------------------------------

bool GetVersionEx(OsVersionInfo& info)
{
    if (info.size != 148)
        return false;
    info.platformId = effectivePlatformId();
    if (info.platformId == VER_PLATFORM_WIN32_WINDOWS) {
        info.majorVersion = 4;
        info.minorVersion = 10;
        info.buildNumber = 2222;
    } else {
        info.majorVersion = 5;
        info.minorVersion = 1;
        info.buildNumber = 2600;
    }
    info.csdVersion.clear();
    return true;
}

void setPlatformId(int id) { st().platformId = id; }

// ---- Memory --------------------------------------------------------------------------

MemoryStatus64 parseMeminfo(const QByteArray& text)
{
    // The -1 marks a line that was not found, because 0 is a possible figure. The other fields
    // simply count as 0 when missing.
    qint64 total = -1, avail = -1, free = 0, buffers = 0, cached = 0, swapTotal = 0, swapFree = 0;
    for (const QByteArray& line : text.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        QByteArray rest = line.mid(colon + 1).trimmed();
        const bool kb = rest.endsWith(" kB");
        if (kb)
            rest.chop(3);
        bool ok = false;
        qint64 v = rest.trimmed().toLongLong(&ok);
        // An unreadable or negative figure is skipped, so its field keeps the starting value.
        if (!ok || v < 0)
            continue;
        // The shifted limit is the largest v whose product with 1024 still fits; anything above it
        // saturates and does not overflow.
        if (kb)
            v = v > (std::numeric_limits<qint64>::max() >> 10) ? std::numeric_limits<qint64>::max() : v * 1024;
        if (name == "MemTotal")
            total = v;
        else if (name == "MemAvailable")
            avail = v;
        else if (name == "MemFree")
            free = v;
        else if (name == "Buffers")
            buffers = v;
        else if (name == "Cached")
            cached = v;
        else if (name == "SwapTotal")
            swapTotal = v;
        else if (name == "SwapFree")
            swapFree = v;
    }
    MemoryStatus64 m;
    m.totalPhys = total < 0 ? 0 : total;
    // Without a MemAvailable line the sum stands in as an estimate: free 100, buffers 50 and
    // cached 200 give 350.
    m.availPhys = avail >= 0 ? avail : free + buffers + cached;
    // Keeps the used part from going negative, and so the load within 0 to 100.
    if (m.availPhys > m.totalPhys)
        m.availPhys = m.totalPhys;
    m.totalPageFile = swapTotal;
    m.availPageFile = std::min(swapFree, swapTotal);
    // Integer division drops the fraction: a total of 1000 with 350 available gives 65, a total of
    // 3 with 1 available gives 66. A total of 0 skips the division.
    m.memoryLoad = m.totalPhys > 0 ? int((m.totalPhys - m.availPhys) * 100 / m.totalPhys) : 0;
    // The address space a 32-bit program of the original system had.
    m.totalVirtual = 2147352576;
    m.availVirtual = m.totalVirtual;
    return m;
}

// An override is returned without the check on totalPhys. When the kernel file cannot be opened,
// status is left untouched.
bool memoryStatus(MemoryStatus64& status)
{
    if (st().memory) {
        status = *st().memory;
        return true;
    }
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    status = parseMeminfo(f.readAll());
    return status.totalPhys > 0;
}

void GlobalMemoryStatus(MemoryStatus& status)
{
    MemoryStatus64 m;
    // The result is not needed: if the kernel file cannot be opened, m keeps its zeros and every
    // figure below is 0.
    memoryStatus(m);
    status.length = 32;
    status.memoryLoad = quint32(m.memoryLoad);
    status.totalPhys = quint32(cap32(m.totalPhys));
    status.availPhys = quint32(cap32(m.availPhys));
    status.totalPageFile = quint32(cap32(m.totalPageFile));
    status.availPageFile = quint32(cap32(m.availPageFile));
    status.totalVirtual = quint32(cap32(m.totalVirtual));
    status.availVirtual = quint32(cap32(m.availVirtual));
}

void setMemoryStatusOverride(std::optional<MemoryStatus64> status) { st().memory = status; }

// ---- Display -------------------------------------------------------------------------

int displayBitsPerPixel()
{
    if (st().display.bitsPerPixel)
        return *st().display.bitsPerPixel;
    QScreen* s = screen();
    return s ? s->depth() : 32;
}

int screenWidthPixels()
{
    if (st().display.width)
        return *st().display.width;
    QScreen* s = screen();
    return s ? s->geometry().width() : 1024;
}

int screenHeightPixels()
{
    if (st().display.height)
        return *st().display.height;
    QScreen* s = screen();
    return s ? s->geometry().height() : 768;
}

int logicalDpiX()
{
    if (st().display.dpi)
        return *st().display.dpi;
    QScreen* s = screen();
    const int d = s ? int(std::lround(s->logicalDotsPerInchX())) : 96;
    // A screen that reports no usable dpi counts as 96, which also keeps zero out of the twips
    // division.
    return d > 0 ? d : 96;
}

int logicalDpiY()
{
    if (st().display.dpi)
        return *st().display.dpi;
    QScreen* s = screen();
    const int d = s ? int(std::lround(s->logicalDotsPerInchY())) : 96;
    return d > 0 ? d : 96;
}

double twipsPerPixelX() { return 1440.0 / logicalDpiX(); }
double twipsPerPixelY() { return 1440.0 / logicalDpiY(); }

void setDisplayOverride(const DisplayOverride& display) { st().display = display; }

int GetDeviceCaps(int index)
{
    switch (index) {
    case HORZRES: return screenWidthPixels();
    case VERTRES: return screenHeightPixels();
    case BITSPIXEL: return displayBitsPerPixel();
    case PLANES: return 1;
    case LOGPIXELSX: return logicalDpiX();
    case LOGPIXELSY: return logicalDpiY();
    default: return 0;
    }
}

int GetSystemMetrics(int index)
{
    // The classic desktop's sizes at 96 dpi, scaled to the screen's dpi.
    switch (index) {
    case SM_CXSCREEN: return screenWidthPixels();
    case SM_CYSCREEN: return screenHeightPixels();
    case SM_CXFULLSCREEN: return screenWidthPixels();
    // The screen height less one caption: 768 at 96 dpi gives 750.
    case SM_CYFULLSCREEN: return screenHeightPixels() - scaled(18);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return scaled(16);
    case SM_CYCAPTION: return scaled(18);
    case SM_CYMENU: return scaled(19);
    case SM_CXBORDER:
    // Borders stay one pixel wide at any dpi.
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return scaled(3);
    case SM_CXFRAME:
    case SM_CYFRAME: return scaled(4);
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return scaled(32);
    case SM_CXSMICON:
    case SM_CYSMICON: return scaled(16);
    case SM_CYSMCAPTION: return scaled(15);
    case SM_CXSIZE:
    case SM_CYSIZE: return scaled(18);
    case SM_CXMIN: return scaled(112);
    case SM_CYMIN: return scaled(27);
    case SM_MOUSEPRESENT: return 1;
    default: return 0;
    }
}

// ---- Folders -------------------------------------------------------------------------

QString GetWindowsDirectory()
{
    const QString dir = QStringLiteral("C:\\WINDOWS");
    // A failure to create the folder is ignored, and the path is returned all the same.
    ensureFolder(dir);
    return dir;
}

QString GetSystemDirectory()
{
    const QString dir = QStringLiteral("C:\\WINDOWS\\SYSTEM");
    ensureFolder(dir);
    return dir;
}

QString GetTempPath()
{
    const QString dir = QStringLiteral("C:\\WINDOWS\\TEMP");
    ensureFolder(dir, 0700);
    bool ok = false;
    // Checked after the attempt to create it, because ensureFolder() reports nothing. If the path
    // cannot be converted, ok stays false and the result is empty.
    ignoreErrors([&] { ok = QFileInfo(toHost(dir)).isDir(); });
    return ok ? dir + QLatin1Char('\\') : QString();
}

QString GetShortPathName(const QString& path)
{
    bool exists = false;
    ignoreErrors([&] {
        struct stat sb;
        // stat follows symbolic links, so a link to a missing target counts as missing. A path
        // that toHost rejects leaves exists false.
        exists = !path.isEmpty() && ::stat(QFile::encodeName(toHost(path)).constData(), &sb) == 0;
    });
    return exists ? path : QString();
}

QString GetShortPath(const QString& path)
{
    const QString shortPath = GetShortPathName(path);
    // The empty case is answered before withBackslash, so a missing path cannot turn into a lone
    // separator.
    return shortPath.isEmpty() ? QString() : withBackslash(Trim(shortPath));
}

// ---- Drives --------------------------------------------------------------------------

QStringList logicalDriveRoots()
{
    QStringList roots;
    for (const DriveInfo& d : Drives::table())
        roots.append(QString(d.letter.toUpper()) + QStringLiteral(":\\"));
    roots.sort();
    return roots;
}

QString GetLogicalDriveStrings()
{
    QString s;
    // QChar(0) is appended as a character because a QString can hold NULs inside. Roots A and C
    // give 9 characters: two times 4, and the closing NUL.
    for (const QString& r : logicalDriveRoots())
        s += r + QChar(0);
    if (!s.isEmpty())
        s += QChar(0);
    return s;
}

int GetDriveType(const QString& root)
{
    // Only the letter and the colon count, so "C:" is enough and text after it is not looked at.
    if (root.size() < 2 || root[1] != QLatin1Char(':') || !root[0].isLetter())
        return int(DriveType::NoRootDir);
    const auto d = Drives::find(root[0].toUpper());
    return d ? int(d->type) : int(DriveType::NoRootDir);
}

bool GetDiskFreeSpace(const QString& root, qint64* sectorsPerCluster, qint64* bytesPerSector,
                      qint64* freeClusters, qint64* totalClusters)
{
    // Fixed figures, not those of the host file system. A cluster is 4096 bytes, and a partial one
    // is dropped: 1000000 bytes make 244 clusters.
    constexpr qint64 sector = 512, perCluster = 8;
    qint64 freeBytes = 0, totalBytes = 0;
    bool ok = false;
    ignoreErrors([&] {
        if (root.size() >= 2 && Drives::isReady(root[0].toUpper()))
            ok = diskSpace(root.left(2) + QLatin1Char('\\'), &freeBytes, &totalBytes);
    });
    // On failure none of the outputs is written. On success each pointer may be null when the
    // caller does not want that figure.
    if (!ok)
        return false;
    if (sectorsPerCluster)
        *sectorsPerCluster = perCluster;
    if (bytesPerSector)
        *bytesPerSector = sector;
    if (freeClusters)
        *freeClusters = freeBytes / (sector * perCluster);
    if (totalClusters)
        *totalClusters = totalBytes / (sector * perCluster);
    return true;
}

// ---- Cursor and screen saver flags ---------------------------------------------------

int ShowCursor(bool show)
{
    SystemState& s = st();
    const int before = s.cursorCount;
    s.cursorCount += show ? 1 : -1;
    const bool wasVisible = before >= 0, visible = s.cursorCount >= 0;
    // Called only when the visible state flips: 0 to -1 reports false, -1 to -2 reports nothing.
    // The count is already stored, so the handler can read the new value.
    if (wasVisible != visible && s.cursorHandler)
        s.cursorHandler(visible);
    return s.cursorCount;
}

int cursorCount() { return st().cursorCount; }

void setCursorVisibilityHandler(std::function<void(bool visible)> handler) { st().cursorHandler = std::move(handler); }

bool setScreenSaverRunning(bool running)
{
    const bool before = st().saverRunning;
    st().saverRunning = running;
    return before;
}

bool screenSaverRunning() { return st().saverRunning; }

void resetSystemState()
{
    SystemState& s = st();
    s.platformId = 0;
    s.display = {};
    s.memory.reset();
    // A hidden pointer has to be shown again before the count is cleared, since setting the count
    // directly calls no handler. The handler itself stays installed.
    if (s.cursorCount < 0 && s.cursorHandler)
        s.cursorHandler(true);
    s.cursorCount = 0;
    s.saverRunning = false;
}

} // namespace platform
