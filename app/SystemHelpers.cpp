// The system helper routines shared by every window.
#include "app/SystemHelpers.h"
#include "ui/Core.h"

#include "app/MainModule.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Help.h"
#include "platform/Lnk.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "platform/Text.h"

namespace {

// Adds the backslash only where it is missing, so a root such as "C:\" stays as it is. An empty
// string would become a bare "\", which is why callers deal with emptiness before they come here.
QString withTrailingBackslash(const QString& s)
{
    return s.endsWith(QLatin1Char('\\')) ? s : s + QLatin1Char('\\');
}

const QString kNone = QStringLiteral("(None)");

} // namespace

QString GetTempDir()
{
    // Callers build the temporary picture names from this at once: never hand them "".
    QString dir;
    try {
        dir = platform::GetTempPath();
        // The length is taken before trimming and before the backslash is added, so it can differ
        // from the length of the returned path. When the query throws, gApiResult keeps its
        // earlier value.
        gApiResult = static_cast<qint32>(dir.size());
    } catch (const std::exception&) {
        return gAppPath;
    }
    if (dir.isEmpty())
        return gAppPath;
    return withTrailingBackslash(platform::Trim(dir));
}

QString GetWindowsDir()
{
    const QString dir = platform::GetWindowsDirectory();
    // Stored before the fallback below: a result of 0 tells a caller that "C:\WINDOWS\" was
    // assumed, not reported.
    gApiResult = static_cast<qint32>(dir.size());
    // Callers build file and folder names from the result at once; a bare "\" would point
    // at the root of whatever drive is current.
    if (dir.isEmpty())
        return QStringLiteral("C:\\WINDOWS\\");
    return withTrailingBackslash(dir);
}

QString GetSystemDir()
{
    QString dir = platform::GetSystemDirectory();
    // The cut must come before the backslash is added, or the backslash would land behind the NUL.
    const qsizetype nul = dir.indexOf(QChar(0));
    if (nul >= 0)
        dir.truncate(nul);
    if (dir.isEmpty())
        return QString();
    return withTrailingBackslash(dir);
}

// Compares in two passes, names first and identities second, so entryId is asked only when no
// spelling matches. Within a pass the order Program, Windows, System decides if two of them are
// the same folder.
OwnFolder OwnFolderOf(const QString& folder)
{
    if (folder.isEmpty())
        return OwnFolder::None;
    // Building this table calls GetWindowsDir, so gApiResult is overwritten as a side effect. The
    // Windows entry is never empty because of its fallback; the other two can be, hence the
    // isEmpty tests in both loops.
    const std::pair<OwnFolder, QString> own[] = {
        {OwnFolder::Program, gAppPath}, {OwnFolder::Windows, GetWindowsDir()}, {OwnFolder::System, GetSystemDir()}};
    // Both sides get the backslash and upper case: "c:\prog" and "C:\Prog\" both compare as
    // "C:\PROG\".
    const QString named = withTrailingBackslash(folder).toUpper();
    for (const auto& [which, path] : own)
        if (!path.isEmpty() && withTrailingBackslash(path).toUpper() == named)
            return which;
    const auto id = platform::entryId(folder);
    if (!id)
        return OwnFolder::None;
    for (const auto& [which, path] : own)
        if (!path.isEmpty() && platform::entryId(path) == id)
            return which;
    return OwnFolder::None;
}

qint64 GetDiskFreeBytes(const QString& root)
{
    qint64 sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    bool ok = false;
    try {
        ok = platform::GetDiskFreeSpace(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters);
    } catch (const platform::Error&) {
        // A drive that is unknown or not ready: a failed query.
        ok = false;
    } catch (const std::exception&) {
        gApiResult = 0;
        return -1;
    }
    // A full drive and a failed query both return 0; gApiResult tells them apart, 1 for the full
    // drive and 0 for the failure.
    gApiResult = ok ? 1 : 0;
    if (!ok)
        return 0;
    // The factors are 64-bit, so the product is too: 8 sectors of 512 bytes over 1,000,000 free
    // clusters give 4,096,000,000, more than a signed 32-bit value holds.
    return sectorsPerCluster * bytesPerSector * freeClusters;
}

QString GetWallpaperPath()
{
    QString path;
    // The return inside leaves only the lambda; path then stays empty and is what the function
    // gives back.
    platform::ignoreErrors([&] {
        const auto value = platform::registryRead(platform::kDesktopKey, platform::kWallpaper);
        gApiResult = value ? 0 : 2; // ERROR_SUCCESS / ERROR_FILE_NOT_FOUND
        if (!value)
            return;
        path = *value;
        const qsizetype nul = path.indexOf(QChar(0));
        if (nul >= 0)
            path.truncate(nul);
    });
    return path == kNone ? QString() : path;
}

QString GetDesktopPattern()
{
    QString pattern;
    platform::ignoreErrors([&] {
        const QString value = platform::GetPrivateProfileString(QStringLiteral("Desktop"), QStringLiteral("Pattern"),
                                                                QString(), GetWindowsDir() + QStringLiteral("win.ini"), 128);
        // GetWindowsDir in the call above has already written its own length to gApiResult, so
        // this assignment must follow it. The count is that of the untrimmed value.
        gApiResult = static_cast<qint32>(value.size());
        if (!value.isEmpty())
            pattern = platform::Trim(value);
    });
    return pattern == kNone ? QString() : pattern;
}

qint32 GetTitleAndMenuHeight()
{
    // The pixel heights are added first and converted once, so rounding happens only once: 23 + 20
    // pixels at 15 twips each give 645.
    const int pixels = platform::GetSystemMetrics(platform::SM_CYCAPTION) + platform::GetSystemMetrics(platform::SM_CYMENU);
    return platform::CLng(pixels * platform::twipsPerPixelY());
}

namespace {

// The two flags are independent: the recycle bin follows gUseRecycleBin, the question follows
// confirm, where any value but 0 leaves it on.
void shellDelete(const QString& path, qint16 confirm, int flags)
{
    if (gUseRecycleBin != 0)
        flags |= platform::FOF_ALLOWUNDO;
    if (confirm == 0)
        flags |= platform::FOF_NOCONFIRMATION;
    gApiResult = platform::SHFileOperationDelete(path, flags);
}

} // namespace

void ShellDeleteFile(const QString& path, qint16 confirm) { shellDelete(path, confirm, 0); }

void ShellDeleteFileExact(const QString& path, qint16 confirm) { shellDelete(path, confirm, platform::kReportNotFound); }

QString ResolveShortcutTarget(const QString& shortcutPath)
{
    // The reader hands back the bare target; only a stray terminating NUL is dropped, never a
    // character of the name. Failures go to the caller.
    QString target = platform::resolveShortcut(shortcutPath);
    while (target.endsWith(QChar(0)))
        target.chop(1);
    // A shortcut made elsewhere may name its target in any letter case.
    return platform::spelledAsOnDisk(target);
}

// gAppPath must already be set and end with a backslash, since the file name is joined to it
// directly. Run this before ShowHelpContents or CloseHelp, which read both variables set here.
void InitHelp(qint64 owner)
{
    gMainHwnd = static_cast<qint32>(owner);
    gAppHelpFile = gAppPath + QStringLiteral("CORVMAIN.HLP");
    // F1 in every form opens this file.
    ui::App::setHelpFile(gAppHelpFile);
}

void ShowHelpContents()
{
    platform::ignoreErrors([] { gApiResult = platform::WinHelp(gMainHwnd, gAppHelpFile, platform::HELP_CONTENTS, 0) ? 1 : 0; });
}

void CloseHelp()
{
    // Passes the same window and file as ShowHelpContents, so the request to quit comes from the
    // owner that opened the help.
    platform::ignoreErrors([] { gApiResult = platform::WinHelp(gMainHwnd, gAppHelpFile, platform::HELP_QUIT, 0) ? 1 : 0; });
}

qint64 ScreenWidthTwips()
{
    // Width uses the horizontal factor and height the vertical one, as the two may differ; 1920
    // pixels at 15 twips give 28800.
    return qRound64(platform::screenWidthPixels() * platform::twipsPerPixelX());
}

qint64 ScreenHeightTwips()
{
    return qRound64(platform::screenHeightPixels() * platform::twipsPerPixelY());
}
