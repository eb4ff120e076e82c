// The shared system helper routines: folders, disk space, desktop values, delete, shortcuts, help.
#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "RecordingHelp.h"
#include "TestMachine.h"
#include "platform/Error.h"
#include "platform/Help.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/System.h"
#include "platform/Text.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

using platform::False;
using platform::True;

namespace {

// Fixture that starts each test with cleared module variables and gAppPath set to the test
// machine's program folder. The routines called here take settings from globals and leave results
// in them, gApiResult above all, so a value left over from one test would change the next.
class HelpersTest : public corvtest::MachineTest {
protected:
    void SetUp() override
    {
        ResetModuleVariables();
        gAppPath = machine.programDir();
    }
    void TearDown() override
    {
        // Tests install handlers that capture their own locals by reference. Dropping the handler
        // here keeps a later delete from calling into a test that has already returned.
        platform::setDeleteConfirmHandler({});
        ResetModuleVariables();
    }
};

TEST_F(HelpersTest, SystemFoldersEndInABackslash)
{
    EXPECT_EQ(GetTempDir().toUpper(), "C:\\WINDOWS\\TEMP\\");
    // The call leaves the length of the text it returned in gApiResult, closing backslash
    // included: 16 for C:\WINDOWS\TEMP\.
    EXPECT_EQ(gApiResult, GetTempDir().size());
    EXPECT_EQ(GetWindowsDir().toUpper(), "C:\\WINDOWS\\");
    EXPECT_EQ(GetSystemDir().toUpper(), "C:\\WINDOWS\\SYSTEM\\");
}

TEST_F(HelpersTest, TempDirFallsBackToTheProgramFolder)
{
    // No drive C: at all: the system has no temporary folder to give.
    const QString floppy = machine.hostDrive('A');
    // Replaces the whole drive list, so A: is the only drive left. It keeps the host folder it had
    // before.
    machine.setDrives({platform::DriveInfo{'A', floppy, platform::DriveType::Removable, {}, 0}});
    gAppPath = "A:\\Corvala\\";
    EXPECT_EQ(GetTempDir(), "A:\\Corvala\\");
}

TEST_F(HelpersTest, ShortPathOfExistingAndMissingPaths)
{
    machine.makeDir("C:\\Pictures\\Summer");
    // Both folder names fit in eight characters, so the short form equals the path itself. The
    // answer ends in one backslash whether or not the input had one, and a path that does not
    // exist gives an empty text instead of an error.
    EXPECT_EQ(GetShortPath("C:\\Pictures\\Summer"), "C:\\Pictures\\Summer\\");
    EXPECT_EQ(GetShortPath("C:\\Pictures\\Summer\\"), "C:\\Pictures\\Summer\\");
    EXPECT_EQ(GetShortPath("C:\\Pictures\\Winter"), "");
    EXPECT_EQ(GetShortPath("Q:\\nowhere"), "");
}

TEST_F(HelpersTest, DiskFreeBytes)
{
    // An empty floppy has (nearly) its whole capacity free.
    const qint64 floppy = GetDiskFreeBytes("A:\\");
    // The free figure may fall short of the capacity by less than 65536 bytes, which leaves room
    // for some overhead without fixing its exact size.
    EXPECT_GT(floppy, corvtest::TestMachine::FloppyCapacity - 64 * 1024);
    EXPECT_LE(floppy, corvtest::TestMachine::FloppyCapacity);
    EXPECT_NE(gApiResult, 0);

    // Far beyond 2 GB: the real figure, not an overflow marker.
    const qint64 big = 6LL * 1024 * 1024 * 1024;
    // The size is 6442450944 bytes, well past the signed 32-bit limit of 2147483647. The LL suffix
    // makes the multiplication run in 64 bits.
    machine.addDrive('R', platform::DriveType::Removable, big);
    const qint64 free = GetDiskFreeBytes("R:\\");
    EXPECT_GT(free, big - 1024 * 1024);
    EXPECT_LE(free, big);

    // A drive that is not ready, and one that does not exist.
    const QString host = machine.addDrive('S', platform::DriveType::Removable, 1457664);
    // Removing the host folder behind the letter makes the drive not ready while S: stays in the
    // drive list.
    QDir(host).removeRecursively();
    // Zero bytes could also mean a full disk. What marks the failure is gApiResult at 0, where the
    // successful call above left it nonzero.
    EXPECT_EQ(GetDiskFreeBytes("S:\\"), 0);
    EXPECT_EQ(gApiResult, 0);
    EXPECT_EQ(GetDiskFreeBytes("Q:\\"), 0);
}

TEST_F(HelpersTest, WallpaperPath)
{
    EXPECT_EQ(GetWallpaperPath(), "");
    // A value that is absent, the text (None) and an empty text all count as no wallpaper and give
    // an empty answer.
    platform::registryWrite(platform::kDesktopKey, platform::kWallpaper, "(None)");
    EXPECT_EQ(GetWallpaperPath(), "");
    platform::registryWrite(platform::kDesktopKey, platform::kWallpaper, "");
    EXPECT_EQ(GetWallpaperPath(), "");
    platform::registryWrite(platform::kDesktopKey, platform::kWallpaper, "C:\\WINDOWS\\Corvala Wallpaper.BMP");
    EXPECT_EQ(GetWallpaperPath(), "C:\\WINDOWS\\Corvala Wallpaper.BMP");
}

TEST_F(HelpersTest, DesktopPatternFromWinIni)
{
    EXPECT_EQ(GetDesktopPattern(), "");
    machine.writeFile("C:\\WINDOWS\\WIN.INI", "[Desktop]\r\nPattern=(None)\r\n");
    EXPECT_EQ(GetDesktopPattern(), "");
    // The section is found whatever its case, and the blanks around the value are trimmed while
    // those between the numbers stay.
    machine.writeFile("C:\\WINDOWS\\WIN.INI", "[desktop]\r\nPattern= 170 85 170 85 170 85 170 85 \r\n");
    EXPECT_EQ(GetDesktopPattern(), "170 85 170 85 170 85 170 85");
}

TEST_F(HelpersTest, TitleAndMenuHeightFollowsTheDpi)
{
    platform::DisplayOverride display;
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, hence the factor below: a caption and menu of 40
    // pixels together would give 600.
    display.dpi = 96;
    platform::setDisplayOverride(display);
    const int pixels = platform::GetSystemMetrics(platform::SM_CYCAPTION) + platform::GetSystemMetrics(platform::SM_CYMENU);
    EXPECT_GT(pixels, 0);
    EXPECT_EQ(GetTitleAndMenuHeight(), pixels * 15);
    // The override outlives the test unless it is taken back here, as TearDown does not touch it.
    platform::setDisplayOverride({});
}

// Adds a look into the host's trash, so that a test can tell a file moved there from one deleted
// for good.
class ShellDeleteTest : public HelpersTest {
protected:
    QString trashFile(const QString& name) const { return machine.hostDataDir() + "/Trash/files/" + name; }
};

TEST_F(ShellDeleteTest, RecycleBinOnMovesToTheTrashWithoutAsking)
{
    int asked = 0;
    // The handler would answer yes, so a question asked by mistake shows up in the counter and not
    // as a file left behind.
    platform::setDeleteConfirmHandler([&](const QString&, bool) { ++asked; return true; });
    const QString host = machine.writeFile("C:\\Pics\\a.bmp", "BM picture");
    gUseRecycleBin = True;
    ShellDeleteFile("C:\\Pics\\a.bmp", False);
    // For deletes 0 means success, the reverse of the disk space and help routines, where 0 is the
    // failure.
    EXPECT_EQ(gApiResult, 0);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFileInfo::exists(host));
    EXPECT_TRUE(QFileInfo::exists(trashFile("a.bmp")));
}

TEST_F(ShellDeleteTest, RecycleBinOffDeletesForGood)
{
    const QString host = machine.writeFile("C:\\Pics\\b.bmp", "BM picture");
    gUseRecycleBin = False;
    ShellDeleteFile("C:\\Pics\\b.bmp", False);
    EXPECT_EQ(gApiResult, 0);
    EXPECT_FALSE(QFileInfo::exists(host));
    EXPECT_FALSE(QFileInfo::exists(trashFile("b.bmp")));
}

TEST_F(ShellDeleteTest, ConfirmAsksAndNoKeepsTheFile)
{
    QString askedFor;
    bool askedTrash = false;
    // Returning false is the user's No. The handler receives the path in its C: form and whether
    // the file would go to the trash.
    platform::setDeleteConfirmHandler([&](const QString& path, bool toTrash) {
        askedFor = path;
        askedTrash = toTrash;
        return false;
    });
    const QString host = machine.writeFile("C:\\Pics\\c.bmp", "BM picture");
    gUseRecycleBin = True;
    ShellDeleteFile("C:\\Pics\\c.bmp", True);
    EXPECT_EQ(askedFor, "C:\\Pics\\c.bmp");
    EXPECT_TRUE(askedTrash);
    // A declined delete leaves a nonzero result just as a failed one does, so 0 is kept for a
    // delete that was carried out.
    EXPECT_NE(gApiResult, 0);
    EXPECT_TRUE(QFileInfo::exists(host));
}

TEST_F(ShellDeleteTest, MissingFileIsAFailureResult)
{
    ShellDeleteFile("C:\\Pics\\none.bmp", False);
    EXPECT_NE(gApiResult, 0);
}

// A minimal shell link: header, then a LinkInfo with a local base path.
QByteArray shellLink(const QByteArray& localBasePath)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // Shell link fields are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(0x4C) << quint32(0x00021401) << quint16(0) << quint16(0);
    // The loop variable is a quint8 so that each value goes out as one byte; as plain ints they
    // would take four bytes each.
    for (quint8 b : {0xC0, 0, 0, 0, 0, 0, 0, 0x46})
        out << b;
    out << quint32(0x02) /* HasLinkInfo */ << quint32(0x20);
    for (int i = 0; i < 3; ++i)
        out << quint64(0);
    // Completes the header at 20 + 8 + 24 + 24 = 76 bytes, the 0x4C written as its first field.
    // The LinkInfo must start right after it.
    out << quint32(0) << quint32(0) << quint32(1) << quint16(0) << quint16(0) << quint32(0) << quint32(0);
    const QByteArray volume = QByteArray::fromHex("11000000" "03000000" "78563412" "10000000") + QByteArray(1, '\0');
    const quint32 header = 0x1C;
    // Offsets count from the start of the LinkInfo. For C:\Pics\a.bmp, 13 characters, the volume
    // part starts at 28, the path at 28 + 17 = 45, the suffix at 45 + 13 + 1 = 59, and the size is
    // 60.
    const quint32 volumeOffset = header;
    const quint32 baseOffset = volumeOffset + volume.size();
    const quint32 suffixOffset = baseOffset + localBasePath.size() + 1;
    const quint32 size = suffixOffset + 1;
    out << size << header << quint32(1) << volumeOffset << baseOffset << quint32(0) << suffixOffset;
    // Raw writes add no length prefix. Streaming the QByteArray with << would put four extra bytes
    // in front and shift the offsets.
    out.writeRawData(volume.constData(), volume.size());
    out.writeRawData(localBasePath.constData(), localBasePath.size());
    // The first zero ends the base path and the second is the empty suffix; they are the two + 1
    // terms in the offsets above.
    out << quint8(0) << quint8(0);
    out << quint32(0); // no extra data blocks
    return data;
}

TEST_F(HelpersTest, ShortcutTargetComesBackWhole)
{
    machine.writeFile("C:\\Links\\a.lnk", shellLink("C:\\Pics\\a.bmp"));
    EXPECT_EQ(ResolveShortcutTarget("C:\\Links\\a.lnk"), "C:\\Pics\\a.bmp");
    // No character of the name is dropped.
    machine.writeFile("C:\\Links\\b.LNK", shellLink("C:\\Pics\\b"));
    EXPECT_EQ(ResolveShortcutTarget("C:\\Links\\b.LNK"), "C:\\Pics\\b");
}

TEST_F(HelpersTest, ShortcutFailuresGoToTheCaller)
{
    // Shortcut failures come back as an exception and not through gApiResult, so callers need a
    // catch.
    EXPECT_THROW(ResolveShortcutTarget("C:\\Links\\missing.lnk"), platform::Error);
    machine.writeFile("C:\\Links\\bad.lnk", "not a shortcut at all");
    EXPECT_THROW(ResolveShortcutTarget("C:\\Links\\bad.lnk"), platform::Error);
    // 90 bytes keep the 76-byte header and 14 of the 28 bytes of LinkInfo fields, so the cut falls
    // before the offset of the path.
    machine.writeFile("C:\\Links\\cut.lnk", shellLink("C:\\Pics\\a.bmp").left(90));
    EXPECT_THROW(ResolveShortcutTarget("C:\\Links\\cut.lnk"), platform::Error);
}

TEST_F(HelpersTest, HelpCallsPassTheOwnerAndTheHelpFile)
{
    // Must come before the other help calls: it stores the owner window and builds the help file
    // path from gAppPath, and both are passed on with each request.
    InitHelp(0x1234);
    EXPECT_EQ(gMainHwnd, 0x1234);
    EXPECT_EQ(gAppHelpFile, gAppPath + "CORVMAIN.HLP");
    ShowHelpContents();
    EXPECT_EQ(gApiResult, 1);
    CloseHelp();
    const auto calls = corvtest::RecordingHelp::calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].owner, 0x1234);
    EXPECT_EQ(calls[0].helpFile, "C:\\Corvala\\CORVMAIN.HLP");
    EXPECT_EQ(calls[0].command, platform::HELP_CONTENTS);
    EXPECT_EQ(calls[1].command, platform::HELP_QUIT);
    EXPECT_EQ(calls[1].data, 0);

    // The owner moves to the window that takes help over.
    InitHelp(0x5678);
    ShowHelpContents();
    EXPECT_EQ(corvtest::RecordingHelp::calls().last().owner, 0x5678);

    // A help program that fails leaves its answer in gApiResult.
    corvtest::RecordingHelp::setAnswer(false);
    CloseHelp();
    EXPECT_EQ(gApiResult, 0);
}

TEST_F(HelpersTest, ResetModuleVariablesClearsEverything)
{
    gSlideFile[30000] = "x";
    gRecentShow[20] = "C:\\a.cvq";
    gFavoriteFile[1] = "C:\\a.bmp";
    gStretchImages = True;
    gMainSizeX = 9510;
    gCurrentImage = "C:\\a.bmp";
    ResetModuleVariables();
    EXPECT_TRUE(gSlideFile[30000].isEmpty());
    EXPECT_TRUE(gRecentShow[20].isEmpty());
    EXPECT_TRUE(gFavoriteFile[1].isEmpty());
    EXPECT_EQ(gStretchImages, 0);
    EXPECT_EQ(gMainSizeX, 0);
    EXPECT_TRUE(gCurrentImage.isEmpty());
    // The reset clears gAppPath too, which is why SetUp assigns it after the reset and not before.
    EXPECT_TRUE(gAppPath.isEmpty());
}

} // namespace
