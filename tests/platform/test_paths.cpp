/*
 * Checks how drive-letter paths and host paths turn into each other, and how the drive table
 * behind them is read from its configuration file or built by default. The tests act on the
 * fixture's machine, whose drive folders are real host folders, and compare results with paths
 * built from them. The table and the current folders are reached through static calls on Drives,
 * so a test that edits or removes the configuration file has to call Drives::load before the
 * change counts. Failures are compared by error number.
 */
#include "support/TestMachine.h"
#include "platform/Error.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sys/stat.h>

using namespace platform;
using corvtest::MachineTest;

namespace {

// Turns a failing call into its error number, so that one comparison shows both that the call
// failed and with which error.
int errorOf(const std::function<void()>& f)
{
    return ignoreErrors(f);
}

} // namespace

using PathsTest = MachineTest;

TEST_F(PathsTest, MachineHasDrivesAndProgramFolder)
{
    EXPECT_TRUE(Drives::isReady('C'));
    EXPECT_TRUE(Drives::isReady('a'));
    // Z is missing from this machine's table; the default table built without a configuration file
    // does have it.
    EXPECT_FALSE(Drives::find('Z').has_value());
    auto a = Drives::find('A');
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->type, DriveType::Removable);
    EXPECT_EQ(a->capacity, corvtest::TestMachine::FloppyCapacity);
    EXPECT_EQ(toHost(machine.programDir()), machine.hostProgramDir());
    EXPECT_TRUE(QFileInfo(machine.hostProgramDir() + "/SLIDES").isDir());
    EXPECT_EQ(Drives::currentDrive(), QChar('C'));
    EXPECT_EQ(Drives::currentDir(), QString("C:\\"));
}

// Every name below the drive as written, the drive letter in any case: another spelling is
// another entry, whatever lies on disk.
TEST_F(PathsTest, HostPathsTakeEveryNameAsWritten)
{
    machine.writeFile("C:\\Pics\\Beach.JPG", "x");
    const QString root = machine.hostDrive('C');
    EXPECT_EQ(toHost("c:\\Pics\\Beach.JPG"), root + "/Pics/Beach.JPG");
    // No such entry exists on disk, yet toHost neither fails nor corrects it to Pics/Beach.JPG;
    // finding the real spelling is the work of spelledAsOnDisk.
    EXPECT_EQ(toHost("C:/PICS/BEACH.jpg"), root + "/PICS/BEACH.jpg");
    EXPECT_EQ(toHost("C:\\pics\\New\\File.TXT\\"), root + "/pics/New/File.TXT");
}

TEST_F(PathsTest, FullPathFoldsDotsAndUsesCurrentFolders)
{
    machine.makeDir("C:\\Pics\\Sub");
    Drives::setCurrentDir("c:\\Pics");
    EXPECT_EQ(Drives::currentDir('C'), QString("C:\\Pics"));
    // On a case-sensitive host, pics is not the folder Pics. The refused call must leave C:\Pics
    // current, since the relative cases below start from it.
    EXPECT_EQ(errorOf([] { Drives::setCurrentDir("C:\\pics"); }), err::PathNotFound);
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a.bmp", "C:\\Pics\\a.bmp"},
        {"C:b.bmp", "C:\\Pics\\b.bmp"},
        {"\\x\\y.bmp", "C:\\x\\y.bmp"},
        {"c:\\a\\.\\b\\..\\c.txt", "C:\\a\\c.txt"},
        {"C:\\..\\..\\x", "C:\\x"},
        {"C:\\a\\\\b\\", "C:\\a\\b\\"},
        {"a:", "A:\\"},
        {"c:", "C:\\Pics"},
        {"Sub\\..\\..\\z", "C:\\z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fullPath(c.in), QString(c.out)) << c.in;
    // The process's working directory is not touched.
    EXPECT_NE(QDir::currentPath(), machine.hostDrive('C') + "/Pics");
    EXPECT_EQ(errorOf([] { Drives::setCurrentDir("C:\\Nope"); }), err::PathNotFound);
}

TEST_F(PathsTest, NotReadyAndUnknownDrives)
{
    EXPECT_EQ(errorOf([] { toHost("Q:\\x"); }), err::DeviceUnavailable);
    EXPECT_EQ(errorOf([] { Drives::setCurrentDrive('Q'); }), err::DeviceUnavailable);
    EXPECT_EQ(errorOf([] { toHost("\\\\server\\share\\x"); }), err::BadFileName);
    EXPECT_EQ(errorOf([] { toHost(""); }), err::BadFileName);

    // Floppy without a medium: its folder is gone.
    QDir(machine.hostDrive('A')).removeRecursively();
    // A is still in the table, but a drive counts as ready only while its host folder is there.
    EXPECT_FALSE(Drives::isReady('A'));
    EXPECT_EQ(errorOf([] { toHost("A:\\"); }), err::DeviceUnavailable);
    EXPECT_EQ(errorOf([] { Drives::setCurrentDrive('A'); }), err::DeviceUnavailable);
    // The refused changes to Q and A must leave the current drive as it was.
    EXPECT_EQ(Drives::currentDrive(), QChar('C'));

    Drives::setCurrentDrive('c');
    EXPECT_EQ(Drives::currentDrive(), QChar('C'));
}

TEST_F(PathsTest, UnreadableDriveFolderIsNotReady)
{
    // Root can read a folder whatever its mode bits say, so mode 0 below would not make the drive
    // unreadable.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ::chmod(QFile::encodeName(machine.hostDrive('A')).constData(), 0);
    EXPECT_FALSE(Drives::isReady('A'));
    EXPECT_EQ(errorOf([] { toHost("A:\\x"); }), err::DeviceUnavailable);
}

TEST_F(PathsTest, HostPathsMapByLongestRoot)
{
    // This folder lies inside C's own, so both roots fit any path below it and the longer one must
    // win: Inner/x/y.bmp is D:\x\y.bmp, not C:\Inner\x\y.bmp.
    const QString inner = machine.hostDrive('C') + "/Inner";
    DriveInfo d;
    d.letter = 'D';
    d.hostRoot = inner;
    machine.addDrive(d);
    QDir().mkpath(inner);
    EXPECT_EQ(toWindows(machine.hostDrive('C') + "/Pics/a.bmp"), QString("C:\\Pics\\a.bmp"));
    EXPECT_EQ(toWindows(inner + "/x/y.bmp"), QString("D:\\x\\y.bmp"));
    EXPECT_EQ(toWindows(inner), QString("D:\\"));
    // A root has to match whole folder names: InnerX merely begins with the same letters as Inner
    // and therefore stays on C.
    EXPECT_EQ(toWindows(machine.hostDrive('C') + "/InnerX/a"), QString("C:\\InnerX\\a"));
    EXPECT_EQ(toWindows("/definitely/not/on/a/drive"), QString());
    // Dots are folded out of a host path too, so a/../b.txt comes back as C:\b.txt.
    EXPECT_EQ(toWindows(machine.hostDrive('C') + "/a/../b.txt"), QString("C:\\b.txt"));
}

TEST_F(PathsTest, ConfFileRules)
{
    machine.writeHostFile(machine.platformConfPath(),
                          "# comment\n[c:]\nroot=" + machine.hostDrive('C').toUtf8() + "/\ntype=fixed\nlabel=MAIN\n"
                          "[B]\ntype=removable\n"                                   // no folder: no drive
                          "[E:]\nroot=" + machine.hostRoot().toUtf8() + "\ntype=cdrom\n"
                          "[bad]\nroot=/\n");
    Drives::load();
    const auto t = Drives::table();
    // Only C and E remain: B names no root, and bad is not a drive letter although its root
    // exists. The section [c:] still yields the letter C, and the slash ending its root is
    // dropped. The size is asserted because t[1] is read below.
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].letter, QChar('C'));
    EXPECT_EQ(t[0].hostRoot, machine.hostDrive('C'));
    EXPECT_EQ(t[0].label, QString("MAIN"));
    EXPECT_EQ(t[1].type, DriveType::CdRom);
}

TEST_F(PathsTest, DefaultTableWhenNoConf)
{
    QFile::remove(machine.platformConfPath());
    Drives::load();
    const QString c = machine.hostDataDir() + "/corvala/drive_c";
    auto cd = Drives::find('C');
    ASSERT_TRUE(cd.has_value());
    EXPECT_EQ(cd->hostRoot, c);
    EXPECT_TRUE(QFileInfo(c + "/WINDOWS/SYSTEM").isDir());
    EXPECT_TRUE(QFileInfo(c + "/WINDOWS/TEMP").isDir());
    EXPECT_EQ(QFileInfo(c + "/My Documents").symLinkTarget(), machine.hostDocumentsDir());
    auto z = Drives::find('Z');
    ASSERT_TRUE(z.has_value());
    EXPECT_EQ(z->hostRoot, QString("/"));
    // A root that is itself a slash must not double it: the result is /tmp, not //tmp.
    EXPECT_EQ(toHost("Z:\\tmp"), QString("/tmp"));
    EXPECT_FALSE(Drives::find('A').has_value());
    EXPECT_TRUE(QFileInfo::exists(machine.platformConfPath())); // laid down for the user
    Drives::load();
    // This load reads the file the first one wrote, so the default table must survive being saved
    // and read back as the same two drives.
    EXPECT_EQ(Drives::table().size(), 2);
}

TEST_F(PathsTest, StringHelpers)
{
    EXPECT_EQ(withBackslash("C:\\A"), QString("C:\\A\\"));
    EXPECT_EQ(withBackslash("C:\\A\\"), QString("C:\\A\\"));
    EXPECT_EQ(parentFolder("C:\\A\\b.txt"), QString("C:\\A\\"));
    EXPECT_EQ(parentFolder("C:b.txt"), QString("C:"));
    EXPECT_EQ(fileNamePart("C:\\A\\b.txt"), QString("b.txt"));
    EXPECT_EQ(fileNamePart("C:b.txt"), QString("b.txt"));
    EXPECT_EQ(fileNamePart("b.txt"), QString("b.txt"));
    // Unlike toHost, this comparison ignores case and a trailing backslash.
    EXPECT_TRUE(samePath("c:\\pics\\", "C:\\PICS"));
    EXPECT_FALSE(samePath("C:\\pics\\a", "C:\\pics\\b"));
}

TEST_F(PathsTest, CaseLookupsSeeFolderChanges)
{
    machine.makeDir("C:\\Big");
    for (int i = 0; i < 50; ++i)
        machine.writeFile(QString("C:\\Big\\File%1.txt").arg(i), "x");
    // A folder left alone for a moment: its index is kept between lookups.
    QThread::msleep(150);
    EXPECT_EQ(spelledAsOnDisk("C:\\BIG\\FILE7.TXT"), "C:\\Big\\File7.txt");
    // The missing last name stays as given while the folder before it is still corrected. This
    // lookup also comes before the file exists, so a remembered miss would make the next check
    // fail.
    EXPECT_EQ(spelledAsOnDisk("C:\\BIG\\NEW.TXT"), "C:\\Big\\NEW.TXT");
    machine.writeFile("C:\\Big\\New.txt", "y");
    EXPECT_EQ(spelledAsOnDisk("C:\\BIG\\NEW.TXT"), "C:\\Big\\New.txt");
    // The rename goes straight to the host file system, so the index has to notice the change from
    // the folder itself; afterwards the old name must be gone and the new one found.
    QFile::rename(toHost("C:\\Big\\New.txt"), toHost("C:\\Big\\Other.txt"));
    EXPECT_EQ(spelledAsOnDisk("C:\\BIG\\NEW.TXT"), "C:\\Big\\NEW.TXT");
    EXPECT_EQ(spelledAsOnDisk("C:\\big\\other.TXT"), "C:\\Big\\Other.txt");
}
