/*
 * Checks the test machine itself: building one sets up the environment, the drives and a host root
 * of its own, and destroying it removes that root. Reset and teardown hooks are registered while
 * the program's globals are initialized and report through the counters and the path kept here.
 * The test builds two machines in turn to show that nothing carries over.
 */
#include "support/TestMachine.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QStandardPaths>

using corvtest::TestMachine;

namespace {
int g_resets = 0;
int g_teardowns = 0;
QString g_seenConf;
// True only if both hooks were accepted, as the second is registered only after the first
// succeeds. It is defined last so that the string the hook writes to is already constructed.
const bool g_registered = TestMachine::addResetHook([] {
    ++g_resets;
    // Hooks run on a machine that is already set up.
    g_seenConf = TestMachine::current() ? TestMachine::current()->platformConfPath() : QString();
}) && TestMachine::addTeardownHook([] { ++g_teardowns; });
} // namespace

TEST(TestMachineSupport, FreshMachinePerTestWithHooks)
{
    ASSERT_TRUE(g_registered);
    // The hooks also run for machines of other tests in the same program, so only the difference
    // from these counts is meaningful.
    const int resets = g_resets, teardowns = g_teardowns;
    QString firstRoot;
    {
        TestMachine m;
        EXPECT_EQ(g_resets, resets + 1);
        EXPECT_EQ(g_seenConf, m.platformConfPath());
        EXPECT_EQ(qEnvironmentVariable("HOME"), m.hostHome());
        EXPECT_EQ(qEnvironmentVariable("XDG_CONFIG_HOME"), m.hostConfigDir());
        EXPECT_EQ(qEnvironmentVariable("XDG_DATA_HOME"), m.hostDataDir());
        EXPECT_EQ(qEnvironmentVariable("XDG_CACHE_HOME"), m.hostCacheDir());
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), m.hostRuntimeDir());
        EXPECT_EQ(qEnvironmentVariable("SDL_AUDIODRIVER"), QString("dummy"));
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), m.hostDocumentsDir());
        EXPECT_TRUE(platform::folderExists("C:\\My Documents"));
        EXPECT_TRUE(platform::folderExists("C:\\WINDOWS\\TEMP"));
        EXPECT_EQ(m.readFile("C:\\Corvala\\x.txt"), QByteArray());
        m.writeFile("C:\\Corvala\\x.txt", "data");
        // Written by drive path and read by host path, which shows that C:\Corvala and the host
        // program folder are the same place.
        EXPECT_EQ(m.readHostFile(m.hostProgramDir() + "/x.txt"), QByteArray("data"));
        const QString e = m.addDrive('E', platform::DriveType::CdRom);
        EXPECT_EQ(platform::toHost("E:\\"), e);
        EXPECT_TRUE(platform::Drives::isReady('A'));
        // Copied out because the machine is destroyed at the end of this block, and the checks
        // after it need the path.
        firstRoot = m.hostRoot();
    }
    EXPECT_EQ(g_teardowns, teardowns + 1);
    EXPECT_FALSE(QFileInfo::exists(firstRoot));
    TestMachine second;
    EXPECT_NE(second.hostRoot(), firstRoot);
    EXPECT_FALSE(platform::Drives::find('E').has_value());
}
