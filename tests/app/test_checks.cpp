// The start-up checks: display colours, devices, the program settings key, the system
// version, the screen saver password option and the single-instance test.
#include <QFile>
#include <QFileDevice>

#include "ProgramFixture.h"
#include "StartupTestSupport.h"
#include "app/MainModule.h"
#include "app/Settings.h"
#include "app/StartupChecks.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/Sound.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "platform/WindowTable.h"

using namespace platform;
using startuptest::Seams;

namespace {

// Exercises the start-up checks singly: a test overrides a system reading or stores registry and
// ini values, calls the check, then looks at the globals, the stored values and the recorded
// message boxes. Answers are queued in seams before the call, and a box that finds the queue empty
// fails the test. A check that ends the program does so by an exception, so such calls go through
// seams.runs(). TearDown clears the display, sound and system overrides, which are set through
// free functions and would otherwise outlive the fixture.
class ChecksTest : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        setDisplayOverride({.bitsPerPixel = 24, .width = {}, .height = {}, .dpi = 96});
    }
    void TearDown() override
    {
        setDisplayOverride({});
        setSoundDeviceOverride(std::nullopt, std::nullopt);
        resetSystemState();
    }
    // Being a member of the derived class, it is destroyed after TearDown but before the
    // ProgramTest base, so the forms it unloads and the variables it resets go while the base
    // fixture still exists.
    Seams seams;
};

// Reads the registry and not a global, so the tests see what a check has really stored.
QString exePath() { return GetSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("EXEPath")); }
void setExePath(const QString& v) { SaveSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("EXEPath"), v); }

} // namespace

TEST_F(ChecksTest, BelowTwoHundredFiftySixColoursRefusesToStart)
{
    setDisplayOverride({.bitsPerPixel = 4, .width = {}, .height = {}, .dpi = 96});
    // Loads the window first; otherwise waitLoaded would be false below whether or not the check
    // unloads it.
    WaitFrm::instance();
    seams.answers = {ui::kOK};
    EXPECT_TRUE(seams.runs([] { CheckDisplayColors(); }));
    ASSERT_EQ(seams.boxes.size(), 1u);
    const auto& b = seams.boxes[0];
    EXPECT_EQ(b.prompt, "Corvala requires at least 256 colors, unable to start program...");
    EXPECT_EQ(b.buttons, ui::kSystemModal + ui::kInformation + ui::kOKOnly + ui::kMsgBoxHelpButton);
    EXPECT_EQ(b.title, "Corvala");
    EXPECT_EQ(b.context, 1320);
    EXPECT_EQ(b.helpFile, "C:\\Corvala\\CORVMAIN.HLP");
    EXPECT_FALSE(b.waitLoaded) << "the Please Wait window goes before the message";
}

TEST_F(ChecksTest, TwoHundredFiftySixColourQuestionAnswers)
{
    struct Case {
        int answer;
        qint16 showDisplaySettings;
        QString storedColor256Msg; // in corvala.ini afterwards
    };
    // Only Yes asks for the display settings. No and Cancel both turn them off, and Cancel alone
    // also stores the setting that silences the question in later runs.
    const Case cases[] = {
        {ui::kYes, True, QString()},
        {ui::kNo, False, QString()},
        {ui::kCancel, False, QStringLiteral("False")},
    };
    setDisplayOverride({.bitsPerPixel = 8, .width = {}, .height = {}, .dpi = 96});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case starts without the ini file, so an empty Color256Msg afterwards means that
        // this answer wrote nothing.
        QFile::remove(machine.host(SettingsFilePath()));
        seams.boxes.clear();
        gColor256Msg = True;
        // Starts from the opposite of the expected result, so the check has to set the variable
        // both ways and cannot pass by leaving it alone.
        gShowDisplaySettings = c.showDisplaySettings ? False : True;
        seams.answers = {c.answer};
        CheckDisplayColors();
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].prompt,
                  "This computer appears to be running in 256 color mode.\r\n"
                  "( Press \"Cancel\" to stop showing this message in the future. )\r\n\r\n"
                  "NOTE: Corvala performs best with more than 256 colors, you may need to adjust your current "
                  "display settings to get photo-realistic image quality...\r\n\r\n"
                  "Show the \"Display Properties\" dialog after the program starts, so you can make changes?");
        EXPECT_EQ(seams.boxes[0].buttons, ui::kInformation + ui::kYesNoCancel + ui::kMsgBoxHelpButton);
        EXPECT_EQ(seams.boxes[0].escape, ui::kNo) << "Esc writes nothing; Cancel writes the setting";
        EXPECT_EQ(seams.boxes[0].context, 1320);
        EXPECT_EQ(gShowDisplaySettings, c.showDisplaySettings);
        EXPECT_EQ(gColor256Msg, True) << "this run keeps its setting";
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Tessaly"), QStringLiteral("Color256Msg"), QString(),
                                          SettingsFilePath()),
                  c.storedColor256Msg);
    }
}

TEST_F(ChecksTest, NoQuestionAboveTwoHundredFiftySixColoursOrWithTheNoteOff)
{
    // The question needs both conditions: here 8 bits come with the note off, and below the note
    // is on but the display has 16 bits. No answer is queued, so a box in either call would fail
    // the test.
    setDisplayOverride({.bitsPerPixel = 8, .width = {}, .height = {}, .dpi = 96});
    gColor256Msg = False;
    CheckDisplayColors();
    setDisplayOverride({.bitsPerPixel = 16, .width = {}, .height = {}, .dpi = 96});
    gColor256Msg = True;
    CheckDisplayColors();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(gShowDisplaySettings, False);
    // Two sizing frames in twips at 15 twips a pixel.
    EXPECT_EQ(gFrameWidth, GetSystemMetrics(SM_CXFRAME) * 30);
    // The factor 30 rests on the 96 dpi of the override: 1440 twips an inch / 96 = 15 a pixel,
    // times two frames. A frame of 4 pixels would give 120.
    EXPECT_EQ(gFrameHeight, GetSystemMetrics(SM_CYFRAME) * 30);
    EXPECT_GT(gFrameWidth, 0);
}

TEST_F(ChecksTest, SoundDevices)
{
    gSoundMode = 1;
    setSoundDeviceOverride(0, 0);
    DetectMediaDevices();
    EXPECT_EQ(gHasWaveOut, False);
    EXPECT_EQ(gHasMidiOut, False);
    EXPECT_EQ(gSoundMode, 0) << "no wave device: no sound this run";

    gSoundMode = 2;
    // A count of 2 must end up as plain True, not as the count, and with a wave device present the
    // sound mode stays as it was.
    setSoundDeviceOverride(2, 1);
    DetectMediaDevices();
    EXPECT_EQ(gHasWaveOut, True);
    EXPECT_EQ(gHasMidiOut, True);
    EXPECT_EQ(gSoundMode, 2);
}

TEST_F(ChecksTest, CdRomDrives)
{
    EXPECT_EQ(FindCdRomDrive(), "");
    DetectMediaDevices();
    EXPECT_EQ(gHasCdRom, False);
    EXPECT_EQ(gCdRomDriveLetter, "");

    // G: is added before E: to show that the letter decides and not the order of adding. D: comes
    // earlier still, but a network drive does not count.
    machine.addDrive('G', DriveType::CdRom);
    machine.addDrive('E', DriveType::CdRom);
    machine.addDrive('D', DriveType::Remote);
    EXPECT_EQ(FindCdRomDrive(), "E:\\") << "the first CD-ROM drive by letter";
    DetectMediaDevices();
    EXPECT_EQ(gHasCdRom, True);
    EXPECT_EQ(gCdRomDriveLetter, "E:\\");

    // The machine's first CD-ROM drive is still E:, so keeping G: shows that detection fills in
    // the letter only when it is empty.
    gCdRomDriveLetter = QStringLiteral("G:\\");
    DetectMediaDevices();
    EXPECT_EQ(gCdRomDriveLetter, "G:\\") << "a configured drive is never replaced";
}

TEST_F(ChecksTest, MissingExePathIsWrittenAfterANotice)
{
    seams.answers = {ui::kOK};
    CheckRegistryPath();
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].prompt,
              "The path to this program was not found in the system registry, Corvala features may not have "
              "worked properly as a result.\r\n\r\nRegistry entries have been updated...");
    EXPECT_EQ(seams.boxes[0].buttons, ui::kExclamation + ui::kOKOnly + ui::kMsgBoxHelpButton);
    EXPECT_EQ(seams.boxes[0].context, 410);
    EXPECT_EQ(exePath(), "C:\\Corvala\\");
    // First start: ProgramRun is written.
    EXPECT_EQ(gFirstRun, True);
    EXPECT_EQ(GetSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("ProgramRun")), "1");

    // The first call stored both the path and ProgramRun, so the second has nothing to ask. The
    // answer queue is used up, and a further box would be a failure.
    seams.boxes.clear();
    CheckRegistryPath();
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(gFirstRun, False) << "the second start finds ProgramRun";
}

TEST_F(ChecksTest, StoredExePathThatNamesThisFolderIsAccepted)
{
    // The folder is compared without regard to case or to a missing final backslash. A match is
    // not rewritten into the standard form, which is why each spelling must come back unchanged.
    for (const QString& stored : {QStringLiteral("C:\\Corvala\\"), QStringLiteral("c:\\corvala"),
                                  QStringLiteral("C:\\CORVALA\\")}) {
        setExePath(stored);
        CheckRegistryPath();
        EXPECT_EQ(exePath(), stored) << "left as stored";
    }
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(ChecksTest, StoredExePathOfAnotherFolderIsQuestioned)
{
    struct Case {
        int answer;
        QString after;
        bool ends;
    };
    // Yes stores this program's folder and goes on, No goes on with the old path left in place,
    // and Cancel leaves the path too but ends the program.
    const Case cases[] = {
        {ui::kYes, QStringLiteral("C:\\Corvala\\"), false},
        {ui::kNo, QStringLiteral("D:\\Old\\Corvala"), false},
        {ui::kCancel, QStringLiteral("D:\\Old\\Corvala"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        setExePath(QStringLiteral("D:\\Old\\Corvala"));
        // ProgramRun may not exist yet on the first pass, so an error from the deletion is
        // ignored. It has to be absent for Yes and No to come out as a first start.
        ignoreErrors([] { DeleteSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("ProgramRun")); });
        seams.boxes.clear();
        // runs() returns this flag, which stays set once the program has ended, so it must be
        // cleared or a later case would report an end that did not happen.
        seams.ended = false;
        // False beforehand makes the result telling: it turns True only if the check got as far as
        // ProgramRun.
        gFirstRun = False;
        seams.answers = {c.answer};
        EXPECT_EQ(seams.runs([] { CheckRegistryPath(); }), c.ends);
        ASSERT_EQ(seams.boxes.size(), 1u);
        EXPECT_EQ(seams.boxes[0].prompt,
                  "The path to this program is not the same as the path found in the system registry, Corvala may "
                  "have been re-installed and/or moved.\r\n\r\nC:\\Corvala\\CORVMAIN.EXE\r\n\r\n"
                  "Do you want to make this your default one?");
        EXPECT_EQ(seams.boxes[0].buttons, ui::kQuestion + ui::kYesNoCancel + ui::kMsgBoxHelpButton);
        EXPECT_EQ(exePath(), c.after);
        EXPECT_EQ(gFirstRun, c.ends ? False : True) << "Cancel ends before ProgramRun is read";
    }
}

TEST_F(ChecksTest, SettingsKeyValuesOfTheWrongKind)
{
    // A number where text is expected: read as its digits, questioned like any other folder.
    registryWriteDword(appSettingsKey(QStringLiteral("CorvMain"), QStringLiteral("Settings")),
                       QStringLiteral("EXEPath"), 7);
    registryWriteDword(appSettingsKey(QStringLiteral("CorvMain"), QStringLiteral("Settings")),
                       QStringLiteral("ProgramRun"), 1);
    // No keeps the number in EXEPath and lets the check go on to ProgramRun, which is what the
    // next lines look at.
    seams.answers = {ui::kNo};
    CheckRegistryPath();
    EXPECT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(gFirstRun, False) << "the number 1 reads as \"1\"";

    // Text that is not "1" is a first start.
    SaveSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("ProgramRun"), QStringLiteral("yes"));
    // A path that matches this folder avoids a second question, for which no answer is queued.
    setExePath(gAppPath);
    CheckRegistryPath();
    EXPECT_EQ(gFirstRun, True);
}

TEST_F(ChecksTest, SystemVersion)
{
    ReadOsVersion();
    EXPECT_EQ(gOsVersion.size, 148);
    EXPECT_EQ(gPlatformId, 2);
    // The second reading must replace the first, so gPlatformId follows the system state and is
    // not kept from the earlier call.
    setPlatformId(1);
    ReadOsVersion();
    EXPECT_EQ(gPlatformId, 1);
}

TEST_F(ChecksTest, ScreenSaverPasswordOption)
{
    ReadSaverPasswordSetting();
    EXPECT_EQ(gSaverUsesPassword, True) << "a missing value counts as on";

    struct Case {
        QString text;
        qint16 expected;
    };
    // Only the exact text "0" turns the option off. The text is not converted to a number, so "00"
    // counts as on, and so does an empty value.
    for (const Case& c : {Case{QStringLiteral("0"), False}, Case{QStringLiteral("1"), True},
                          Case{QStringLiteral(""), True}, Case{QStringLiteral("00"), True}}) {
        registryWrite(kDesktopKey, kScreenSaveUsePassword, c.text);
        ReadSaverPasswordSetting();
        EXPECT_EQ(gSaverUsesPassword, c.expected) << c.text.toStdString();
    }
    registryWriteDword(kDesktopKey, kScreenSaveUsePassword, 0);
    ReadSaverPasswordSetting();
    EXPECT_EQ(gSaverUsesPassword, True) << "a number value is not text, so the option counts as on";
}

TEST_F(ChecksTest, WindowByCaption)
{
    EXPECT_TRUE(WindowNotFound(ScreenSaverCaption));
    // The lookup goes by caption alone; the handle is needed just to take the entry out again,
    // after which the caption must count as not found.
    const qint64 h = registerWindow(ScreenSaverCaption);
    EXPECT_FALSE(WindowNotFound(ScreenSaverCaption));
    unregisterWindow(h);
    EXPECT_TRUE(WindowNotFound(ScreenSaverCaption));
}
