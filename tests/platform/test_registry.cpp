// The per-user settings store.
#include "NoFileOverride.h"
#include "OtherVolume.h"
#include "TestMachine.h"

#include "platform/Error.h"
#include "platform/Registry.h"
#include "platform/SaverPassword.h"

#include <optional>
#include <sys/stat.h>

using namespace platform;
using corvtest::MachineTest;

namespace {

using RegistryTest = MachineTest;

// Walks one setting through save, read, delete and second delete. A read of a missing value falls
// back to the caller's default, while deleting a missing value throws.
TEST_F(RegistryTest, ApplicationSettingsRoundTripInTheSharedFile)
{
    EXPECT_EQ(GetSetting("CorvMain", "Settings", "EXEPath", "none"), "none");
    SaveSetting("CorvMain", "Settings", "EXEPath", "C:\\Corvala\\");
    SaveSetting("CorvMain", "Settings", "Show Tips at Startup", "1");
    // Section and key names match without regard to case, so values saved under "CorvMain" and
    // "EXEPath" are found in lower case too.
    EXPECT_EQ(GetSetting("corvmain", "settings", "exepath"), "C:\\Corvala\\");
    EXPECT_EQ(registryFile(), machine.hostConfigDir() + "/corvala/registry.ini");
    EXPECT_TRUE(machine.readHostFile(registryFile()).contains("Show Tips at Startup=1"));
    DeleteSetting("CorvMain", "Settings", "EXEPath");
    EXPECT_EQ(GetSetting("CorvMain", "Settings", "EXEPath", "gone"), "gone");
    EXPECT_THROW(DeleteSetting("CorvMain", "Settings", "EXEPath"), Error);
    // The store keeps one name=value entry per line, so a value holding a line feed is refused
    // instead of being split over two lines.
    EXPECT_THROW(SaveSetting("CorvMain", "Settings", "CurrentSaver", "a\nb"), Error);
}

TEST_F(RegistryTest, DesktopValuesKeepTheirType)
{
    EXPECT_FALSE(registryRead("Control Panel\\desktop", "ScreenSaveUsePassword"));
    ASSERT_TRUE(registryWrite("Control Panel\\desktop", "Wallpaper", "C:\\WINDOWS\\Corvala Wallpaper.BMP"));
    ASSERT_TRUE(registryWriteDword("Control Panel\\desktop", "ScreenSaveUsePassword", 1));
    // This text looks like a number entry. It must come back as the same text, which shows that
    // the store keeps the type apart from the spelling.
    ASSERT_TRUE(registryWrite("Control Panel\\desktop", "Odd", "dword:00000001"));
    EXPECT_EQ(registryRead("control panel\\DESKTOP", "wallpaper").value_or("?"), "C:\\WINDOWS\\Corvala Wallpaper.BMP");
    // A number value is not text: the text query fails, the typed one sees the number.
    EXPECT_FALSE(registryRead("Control Panel\\desktop", "ScreenSaveUsePassword"));
    const auto n = registryQuery("Control Panel\\desktop", "ScreenSaveUsePassword");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->type, REG_DWORD);
    EXPECT_EQ(n->number, 1u);
    EXPECT_EQ(registryRead("Control Panel\\desktop", "Odd").value_or("?"), "dword:00000001");
    EXPECT_TRUE(registryDelete("Control Panel\\desktop", "Odd"));
    EXPECT_FALSE(registryQuery("Control Panel\\desktop", "Odd"));
}

TEST_F(RegistryTest, ForeignStoreReadsEmptyAndKeepsItsContent)
{
    // The content begins with a NUL byte, so the length has to be passed explicitly: sizeof(raw) -
    // 1 covers all of it except the closing terminator.
    static const char raw[] = "\0\x01garbage\xFF\nnot=ini\n";
    // Saving rewrites line ends as CRLF, so the foreign lines survive in order but not byte for
    // byte.
    static const char kept[] = "\0\x01garbage\xFF\r\nnot=ini\r\n";
    machine.writeHostFile(registryFile(), QByteArray(raw, sizeof(raw) - 1));
    EXPECT_EQ(GetSetting("CorvMain", "Settings", "ProgramRun", "0"), "0");
    SaveSetting("CorvMain", "Settings", "ProgramRun", "1");
    EXPECT_EQ(GetSetting("CorvMain", "Settings", "ProgramRun", "0"), "1");
    EXPECT_TRUE(machine.readHostFile(registryFile()).startsWith(QByteArray(kept, sizeof(kept) - 1)));
}

// A password the store cannot take says why, in the system's words, and the old one stays:
// a read-only store (for the administrator too), a store the user may not write, a full home.
TEST_F(RegistryTest, APasswordTheStoreRefusesGivesTheSystemsReason)
{
    ASSERT_TRUE(setSaverPassword("old"));
    EXPECT_EQ(saverPasswordRefusal(), "");
    const QByteArray store = QFile::encodeName(registryFile());
    // Root normally passes over mode bits, so the first round shows that mode 0444 alone makes the
    // store refuse. The second round depends on another user owning a 0600 file.
    for (bool asUser : {false, true}) {
        SCOPED_TRACE(asUser ? "an ordinary user" : "the administrator");
        ::chmod(store.constData(), asUser ? 0600 : 0444);
        // An ordinary user's store that another user owns.
        if (asUser) {
            ASSERT_EQ(::chown(store.constData(), corvtest::kNobody, corvtest::kNobody), 0);
        }
        {
            // Being optional, the object exists only in the ordinary user's round, and the block
            // ends its life before ownership and mode are put back.
            std::optional<corvtest::NoFileOverride> user;
            if (asUser)
                user.emplace();
            EXPECT_FALSE(setSaverPassword("new"));
            EXPECT_EQ(saverPasswordRefusal(), "Permission denied");
        }
        ::chown(store.constData(), 0, 0);
        ::chmod(store.constData(), 0644);
        // Checked after both attempts, since a refused write must leave the earlier password
        // usable.
        EXPECT_TRUE(checkSaverPassword("old"));
    }

    // The lambda reports its outcome as a number: 0 for the expected refusal, 2 or 3 for a
    // failure, kChildCannot for a skip.
    const int code = corvtest::inChildWithVolume("size=64k,mode=755", [&](const QString& v) {
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(v).constData(), 1);
        ::mkdir(QFile::encodeName(v + "/corvala").constData(), 0700);
        QFile fill(v + "/fill");
        if (!fill.open(QIODevice::WriteOnly))
            return corvtest::kChildCannot;
        // Flushing each block brings the full volume to light here instead of leaving data in
        // QFile's buffer. With 64k and 4096-byte blocks, at most 16 rounds succeed.
        while (fill.write(QByteArray(4096, 'f')) == 4096 && fill.flush()) {
        }
        fill.close();
        if (setSaverPassword("new"))
            return 2;
        return saverPasswordRefusal() == "Disk full" ? 0 : 3;
    });
    if (code == corvtest::kChildCannot)
        GTEST_SKIP() << "the machine allows no private mount";
    EXPECT_EQ(code, 0) << "2: stored, 3: not the full disk's reason";
}

} // namespace
