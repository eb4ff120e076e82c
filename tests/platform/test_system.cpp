// System figures: version, memory, display, metrics, folders, drives, cursor count.
#include "TestMachine.h"

#include "platform/System.h"

#include <QFileInfo>
#include <cstdlib>

using namespace platform;
using corvtest::MachineTest;

namespace {

using SystemTest = MachineTest;

TEST_F(SystemTest, VersionIsTheNtFamilyUnlessChosenOtherwise)
{
    OsVersionInfo v;
    ASSERT_TRUE(GetVersionEx(v));
    EXPECT_EQ(v.platformId, VER_PLATFORM_WIN32_NT);
    // A platform chosen here replaces the NT default, and the major version reported with it is 4.
    setPlatformId(VER_PLATFORM_WIN32_WINDOWS);
    ASSERT_TRUE(GetVersionEx(v));
    EXPECT_EQ(v.platformId, 1);
    EXPECT_EQ(v.majorVersion, 4);
    // Setting 0 drops the choice made above. NT would be the answer again, so the 1 read below
    // comes from the environment variable.
    setPlatformId(0);
    setenv("CORVALA_PLATFORM_ID", "1", 1);
    ASSERT_TRUE(GetVersionEx(v));
    unsetenv("CORVALA_PLATFORM_ID");
    EXPECT_EQ(v.platformId, 1);
    // A new record already carries the right size, as the calls above show. With a wrong one the
    // call fails and leaves the other fields as they were.
    OsVersionInfo wrongSize;
    wrongSize.size = 0;
    EXPECT_FALSE(GetVersionEx(wrongSize));
    EXPECT_EQ(wrongSize.platformId, 0);
}

TEST_F(SystemTest, MemoryFiguresFromTheKernel)
{
    const MemoryStatus64 m = parseMeminfo("MemTotal:       16303136 kB\nMemFree:  100 kB\n"
                                          "MemAvailable:    8151568 kB\nSwapTotal: 2097148 kB\nSwapFree: 1048574 kB\n");
    // The kernel's kB figures are turned into bytes. MemAvailable wins over the much smaller
    // MemFree, the swap lines fill the page file fields, and with 8151568 of 16303136 kB available
    // the load is exactly 50 percent.
    EXPECT_EQ(m.totalPhys, 16303136LL * 1024);
    EXPECT_EQ(m.availPhys, 8151568LL * 1024);
    EXPECT_EQ(m.totalPageFile, 2097148LL * 1024);
    EXPECT_EQ(m.availPageFile, 1048574LL * 1024);
    EXPECT_EQ(m.memoryLoad, 50);
    // Older kernels without MemAvailable; garbage lines are skipped.
    const MemoryStatus64 old = parseMeminfo("junk\nMemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: x kB\n");
    // Without MemAvailable the free, buffer and cache figures are added up. The unreadable Cached
    // value counts as nothing, which leaves 100 + 50 = 150 kB.
    EXPECT_EQ(old.availPhys, 150 * 1024);

    MemoryStatus64 real;
    ASSERT_TRUE(memoryStatus(real));
    EXPECT_GT(real.totalPhys, 0);
    EXPECT_LE(real.availPhys, real.totalPhys);

    // The 32-bit record: figures beyond 32 bits read as all bits set.
    MemoryStatus64 big;
    // 8 GiB does not fit in 32 bits and is capped, while 3 GiB still fits because the field is
    // unsigned. The page file figures stay 0 as they were never set.
    big.totalPhys = 8LL << 30;
    big.availPhys = 3LL << 30;
    setMemoryStatusOverride(big);
    MemoryStatus s;
    GlobalMemoryStatus(s);
    EXPECT_EQ(s.totalPhys, 0xFFFFFFFFu);
    EXPECT_EQ(s.availPhys, quint32(3u << 30));
    EXPECT_EQ(s.totalPageFile, 0u);
}

TEST_F(SystemTest, DisplayFiguresAndTwips)
{
    // The offscreen screen answers with sane figures.
    EXPECT_GE(displayBitsPerPixel(), 8);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(GetDeviceCaps(HORZRES), GetSystemMetrics(SM_CXSCREEN));

    // The values are bits per pixel, width, height and dots per inch. An inch has 1440 twips, so
    // 96 dots give 15 twips a pixel and 120 dots give 12 further down.
    setDisplayOverride({8, 640, 480, 96});
    EXPECT_EQ(GetDeviceCaps(BITSPIXEL), 8);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    EXPECT_DOUBLE_EQ(twipsPerPixelX(), 15.0);
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU), 37);
    setDisplayOverride({32, 1920, 1080, 120});
    EXPECT_DOUBLE_EQ(twipsPerPixelY(), 12.0);
    // Frame sizes grow with the resolution: 4 pixels at 96 dots per inch become 4 * 120 / 96 = 5.
    EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), 5);
    EXPECT_EQ(GetSystemMetrics(9999), 0);
}

TEST_F(SystemTest, SystemFoldersLiveOnDriveC)
{
    EXPECT_EQ(GetWindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(GetSystemDirectory(), "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(GetTempPath(), "C:\\WINDOWS\\TEMP\\");
    const QFileInfo temp(machine.hostDrive('C') + "/WINDOWS/TEMP");
    EXPECT_TRUE(temp.isDir());
    // Qt keeps the group's rights in 0x0070 and those of others in 0x0007. Both must be empty, so
    // only the owner can get in.
    EXPECT_EQ(int(temp.permissions() & 0x0FFF) & 0x0077, 0) << "others may read the temporary folder";

    EXPECT_EQ(GetShortPathName("C:\\Corvala"), "C:\\Corvala");
    // The path comes back as it was spelled, closing backslash included. The drive letter may be
    // in either case, but folder names must match exactly, or the result is empty as on the next
    // line.
    EXPECT_EQ(GetShortPathName("c:\\Corvala\\SLIDES\\"), "c:\\Corvala\\SLIDES\\");
    EXPECT_EQ(GetShortPathName("C:\\corvala\\slides\\"), "");
    EXPECT_EQ(GetShortPathName("C:\\No Such Folder"), "");
    EXPECT_EQ(GetShortPathName("Q:\\"), "");

    // Without a drive C: there is no temporary folder to give.
    machine.setDrives({});
    EXPECT_EQ(GetTempPath(), "");
}

TEST_F(SystemTest, DriveListAndTypes)
{
    machine.addDrive('E', DriveType::CdRom);
    const QString list = GetLogicalDriveStrings();
    // Each root ends with a null character and one more closes the list. The string is joined
    // piece by piece because a plain literal would end at its first null.
    EXPECT_EQ(list, QString("A:\\") + QChar(0) + "C:\\" + QChar(0) + "E:\\" + QChar(0) + QChar(0));
    EXPECT_EQ(GetDriveType("E:\\"), 5);
    EXPECT_EQ(GetDriveType("a:"), 2);
    EXPECT_EQ(GetDriveType("C:\\"), 3);
    EXPECT_EQ(GetDriveType("Q:\\"), 1);
    EXPECT_EQ(GetDriveType(""), 1);

    qint64 spc = 0, bps = 0, freeC = 0, totalC = 0;
    ASSERT_TRUE(GetDiskFreeSpace("C:\\", &spc, &bps, &freeC, &totalC));
    // Sectors per cluster times bytes per sector is the cluster size, and only this product is
    // fixed here.
    EXPECT_EQ(spc * bps, 4096);
    EXPECT_GT(totalC, 0);
    EXPECT_FALSE(GetDiskFreeSpace("Q:\\", &spc, &bps, &freeC, &totalC));
}

TEST_F(SystemTest, CursorCountCallsTheUiWhenItCrossesZero)
{
    // The count goes down to -6 and up again to 6, yet the handler hears of it only twice, once
    // for hiding and once for showing.
    QList<bool> seen;
    setCursorVisibilityHandler([&](bool visible) { seen.append(visible); });
    int c = 0;
    while (c > -6)
        c = ShowCursor(false);
    EXPECT_EQ(c, -6);
    while (c <= 5)
        c = ShowCursor(true);
    EXPECT_EQ(cursorCount(), 6);
    EXPECT_EQ(seen, QList<bool>({false, true}));
    // The handler refers to the local list seen, so it must be removed before this test returns.
    setCursorVisibilityHandler(nullptr);

    // The call returns the previous state: false at first, then true when the flag is put back.
    EXPECT_FALSE(setScreenSaverRunning(true));
    EXPECT_TRUE(screenSaverRunning());
    EXPECT_TRUE(setScreenSaverRunning(false));
}

} // namespace
