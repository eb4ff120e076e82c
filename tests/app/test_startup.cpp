// Main from end to end through its seams: which window takes over, which messages show,
// when the program ends, and the command line built from the process arguments.
#include <QDir>
#include <QFile>

#include "StartupTestSupport.h"
#include "TestMachine.h"
#include "app/MainModule.h"
#include "app/Startup.h"
#include "app/StartupChecks.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Sound.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "platform/WindowTable.h"
#include "ui/Controls.h"
#include "ui/Core.h"

using namespace platform;
using startuptest::Seams;

namespace {

// Runs Main with a chosen command line on a test machine and checks where start-up leads. Seams
// stands in for the user and the windows: it hands queued answers to message boxes, records each
// box and the name of the window that takes over, and notes whether the program ended. A test sets
// the command line through start(), then compares these records with the globals Main has filled.
// Records build up over several starts in one test, so the loops clear them, and the globals,
// before the next start. Two tests at the end call buildCommandLine and ShowSaverSetupModal
// directly.
const QByteArray kShow = "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n0\r\n\"\"\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n"
                         "\"one.jpg\"\r\n\"first\"\r\n\"two.jpg\"\r\n\"second\"\r\n";
// The messages are spelled out here instead of being taken from the program, so a change of
// wording there makes the tests fail.
const QString kNoPicturesShow = QStringLiteral("There are no pictures in this slide show to view...");
const QString kNoPicturesSaver = QStringLiteral("There are no pictures in this screen saver to view...");
const QString kStartupError = QStringLiteral("An error occurred while starting Corvala, will try to continue anyway.");

// Prepares a machine on which start-up meets no obstacle: enough colours, a fixed set of sound
// devices, a known program path and a readable show. A test then spoils just the part it is about.
class StartupTest : public corvtest::MachineTest {
protected:
    void SetUp() override
    {
        ResetModuleVariables();
        setProgramFolder(machine.hostProgramDir());
        // 24 bits per pixel pass the colour check, which would otherwise end the program before
        // any window.
        setDisplayOverride({.bitsPerPixel = 24, .width = {}, .height = {}, .dpi = 96});
        setSoundDeviceOverride(1, 1);
        // A returning user: no notices about the settings key.
        SaveSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("EXEPath"), machine.programDir());
        SaveSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("ProgramRun"), QStringLiteral("1"));
        // A show with two pictures. After twelve header lines, kShow holds a file name and a
        // description for each picture.
        machine.writeFile(QStringLiteral("C:\\Shows\\good.cvq"), kShow);
    }
    // These overrides and tables belong to the process, not to the fixture. A window left
    // registered under the screen saver's caption, for example, would make a later screen saver
    // start end at once.
    void TearDown() override
    {
        setDisplayOverride({});
        setSoundDeviceOverride(std::nullopt, std::nullopt);
        resetSystemState();
        unregisterAllWindows();
    }
    // Runs Main on a command line; true when it ended the program.
    bool start(const QString& raw)
    {
        setCommandLine(raw);
        // Nothing is cleared here, so a test that starts twice must empty the records itself and
        // queue new answers before the second call.
        return seams.runs([] { Main(); });
    }
    Seams seams;
};

// Answers every box; true when one of them contains the text.
bool anyPromptContains(const Seams& s, const QString& text)
{
    // Searches only the boxes recorded so far, so it is of use after start() has returned.
    for (const auto& b : s.boxes)
        if (b.prompt.contains(text))
            return true;
    return false;
}

} // namespace

// One leading slash is removed before the line is judged, so /c opens the settings while //C
// leaves "/C" and opens the main window. The word SCRNSAVE is cut off as a plain prefix, with no
// blank needed after it: SCRNSAVEX leaves "X", which is no show and ends the program. A lone C is
// recognised between blanks, but gCommandLine keeps them.
TEST_F(StartupTest, CommandLinesChooseTheWindowThatTakesOver)
{
    struct Case {
        QString raw;
        QString window;      // "" when the program ends without a window
        QString commandLine; // gCommandLine afterwards
        qint16 screenSaverMode;
    };
    const Case cases[] = {
        {"", "MainViewFrm", "", False},
        {"/", "MainViewFrm", "", False},
        {"HELP", "MainViewFrm", "HELP", False},
        {"/thumbnail", "MainViewFrm", "thumbnail", False},
        {"//C", "MainViewFrm", "/C", False},
        {"C:\\Pictures\\beach.jpg", "MainViewFrm", "C:\\Pictures\\beach.jpg", False},
        {"/c", "SaverSetup", "c", True},
        {"c", "SaverSetup", "c", True},
        {"  C  ", "SaverSetup", "  C  ", True},
        {"SCRNSAVE C", "SaverSetup", "C", True},
        {"SCRNSAVE   C:\\Shows\\good.cvq  ", "FullViewFrm", "C:\\Shows\\good.cvq", True},
        {"/SCRNSAVE C:\\Shows\\good.cvq", "FullViewFrm", "C:\\Shows\\good.cvq", True},
        {"C:\\Shows\\good.cvq", "FullViewFrm", "C:\\Shows\\good.cvq", False},
        // A name typed in another letter case takes its folders' spelling where it enters.
        {"c:\\shows\\GOOD.CVQ", "FullViewFrm", "c:\\Shows\\good.cvq", False},
        {"SCRNSAVE", "", "", True},
        {"SCRNSAVE C:\\Pictures\\beach.jpg", "", "C:\\Pictures\\beach.jpg", True},
        {"SCRNSAVEX", "", "X", True},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        ResetModuleVariables();
        seams.shown.clear();
        seams.ended = false;
        const bool ended = start(c.raw);
        EXPECT_TRUE(seams.boxes.empty());
        // Cleared even after the check, so that one unexpected box does not make the following
        // rows fail as well.
        seams.boxes.clear();
        // The whole list is compared, which also rules out a second window taking over.
        EXPECT_EQ(seams.shown, c.window.isEmpty() ? QStringList() : QStringList{c.window});
        EXPECT_EQ(gCommandLine, c.commandLine);
        EXPECT_EQ(gScreenSaverMode, c.screenSaverMode);
        // The Settings dialog and every end of the program stop start-up; the windows stay.
        EXPECT_EQ(ended, c.window.isEmpty() || c.window == "SaverSetup");
        EXPECT_EQ(seams.waitLoadedAtHandover, c.window == "MainViewFrm")
            << "the Please Wait window stays only for the main window";
        // Main leaves the hourglass on in each of these rows. ShowSaverSetupModal, tested at the
        // end, is where the default pointer comes back for the settings dialog.
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kHourglass);
        EXPECT_EQ(gAppPath, "C:\\Corvala\\");
        // Resetting the variables does not close windows, and a Please Wait window left loaded
        // would falsify the next row.
        ui::destroyAllForms();
    }
}

// The pictures in the show are named without a folder, so the show's own folder has to become the
// current one for them to be found.
TEST_F(StartupTest, ShowFromTheCommandLineIsLoadedAndItsFolderMadeCurrent)
{
    EXPECT_FALSE(start(QStringLiteral("C:\\Shows\\good.cvq")));
    EXPECT_EQ(seams.shown, QStringList{"FullViewFrm"});
    // Slides count from 0, unlike the recent and favorite lists, which start at 1.
    EXPECT_EQ(gSlideFile[0], "one.jpg");
    EXPECT_EQ(gSlideFile[1], "two.jpg");
    EXPECT_EQ(gFullViewIsShow, True);
    // This flag also matters at the end: SaveSettings asks no clipboard question after a show
    // started this way.
    EXPECT_EQ(gShowStartedDirect, True);
    EXPECT_EQ(gCurrentImageName, "good.cvq");
    EXPECT_EQ(Drives::currentDrive(), QChar('C'));
    // Compared in capitals because only the folder matters here, not its spelling.
    EXPECT_EQ(UCase(Drives::currentDir('C')), "C:\\SHOWS");
}

// A show without pictures ends the program after a message, which is system modal and worded
// differently when the screen saver was started.
TEST_F(StartupTest, ShowWithoutPicturesEndsTheProgram)
{
    // The same twelve header lines as in kShow, but no picture after them, so the file is a valid
    // show with nothing in it.
    machine.writeFile(QStringLiteral("C:\\Shows\\empty.cvq"),
                      "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n0\r\n\"\"\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n");
    struct Case {
        QString raw;
        QString message;
        int style;
    };
    const Case cases[] = {
        {"C:\\Shows\\empty.cvq", kNoPicturesShow, ui::kInformation},
        {"SCRNSAVE C:\\Shows\\empty.cvq", kNoPicturesSaver, ui::kInformation + ui::kSystemModal},
        // A show that cannot be read is reported by the reader first.
        {"C:\\Shows\\missing.cvq", kNoPicturesShow, ui::kInformation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        ResetModuleVariables();
        seams.boxes.clear();
        seams.ended = false;
        // More answers than needed: an unreadable show brings the reader's box before the final
        // one, an empty show does not.
        seams.answers = {ui::kOK, ui::kOK, ui::kOK};
        EXPECT_TRUE(start(c.raw));
        ASSERT_FALSE(seams.boxes.empty());
        // The last box is checked, since for missing.cvq the reader has already spoken first.
        EXPECT_EQ(seams.boxes.back().prompt, c.message);
        EXPECT_EQ(seams.boxes.back().buttons, c.style);
        EXPECT_EQ(seams.boxes.back().title, "Corvala");
        EXPECT_TRUE(seams.shown.isEmpty());
        ui::destroyAllForms();
    }
}

TEST_F(StartupTest, ShowOnAFloppy)
{
    // Too short to name a file.
    seams.answers = {ui::kOK};
    // A:\.CVQ has 7 characters, one fewer than the shortest name that works, such as A:\x.cvq.
    EXPECT_TRUE(start(QStringLiteral("A:\\.CVQ")));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].prompt, "A:\\.CVQ is not a valid filename...");
    EXPECT_EQ(seams.boxes[0].buttons, ui::kSystemModal + ui::kInformation + ui::kOKOnly);
    // The program must not end with the Please Wait window still loaded.
    EXPECT_FALSE(WaitFrm::isLoaded());

    // An empty disk: the prompt; Cancel ends.
    const QString prompt = QStringLiteral("Please be sure the disk that contains the file:\r\n\r\nshows\\x.cvq\r\n\r\n"
                                          "...is in Floppy Drive A:\\\r\n\r\nPress the \"OK\" button to continue.");
    ResetModuleVariables();
    seams.boxes.clear();
    seams.ended = false;
    seams.answers = {ui::kCancel};
    EXPECT_TRUE(start(QStringLiteral("a:\\shows\\x.cvq")));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].prompt, prompt);
    EXPECT_EQ(seams.boxes[0].buttons, ui::kSystemModal + ui::kInformation + ui::kOKCancel);
    EXPECT_EQ(gMsgAnswer, ui::kCancel);
    EXPECT_TRUE(seams.shown.isEmpty());

    // OK goes on without looking again: here the user put the disk in meanwhile.
    ResetModuleVariables();
    seams.boxes.clear();
    seams.ended = false;
    // Replaces the queued answers, because the file has to appear while the box is open. It adds
    // to seams.boxes itself so that the checks below still see the box.
    ui::setMsgBoxHandler([&](const ui::MsgBoxRequest& r) {
        seams.boxes.push_back({r.prompt, r.buttons, r.title, r.helpFile, r.context, false});
        machine.writeFile(QStringLiteral("A:\\x.cvq"), kShow);
        return int(ui::kOK);
    });
    // A single box shows that the drive is not searched again after OK. Start-up simply tries to
    // read the show, and the file is there by now.
    EXPECT_FALSE(start(QStringLiteral("A:\\x.cvq")));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_TRUE(seams.boxes[0].prompt.startsWith("Please be sure the disk"));
    EXPECT_EQ(seams.shown, QStringList{"FullViewFrm"});

    // A disk with files: no prompt.
    ResetModuleVariables();
    seams.boxes.clear();
    seams.shown.clear();
    // The file written during the previous start is still on A:, so the disk counts as present
    // from the outset.
    EXPECT_FALSE(start(QStringLiteral("A:\\x.cvq")));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(seams.shown, QStringList{"FullViewFrm"});
    EXPECT_EQ(Drives::currentDrive(), QChar('A'));
}

// An error in the search costs only that step. Start-up continues and ends later for the ordinary
// reason that the show has no pictures to view.
TEST_F(StartupTest, MissingFloppyDriveIsReportedAndStartUpGoesOn)
{
    // B: is not in the drive table: the search fails, is reported, and the show cannot be read.
    seams.answers = {ui::kOK, ui::kOK, ui::kOK, ui::kOK};
    EXPECT_TRUE(start(QStringLiteral("B:\\show.cvq")));
    // At least two boxes, since the failed step and the missing pictures are both reported; the
    // reader may add its own between them.
    ASSERT_GE(seams.boxes.size(), 2u);
    EXPECT_TRUE(seams.boxes[0].prompt.startsWith(kStartupError + "\r\n\r\n"));
    EXPECT_TRUE(seams.boxes[0].prompt.endsWith("..."));
    EXPECT_EQ(seams.boxes[0].buttons, ui::kSystemModal + ui::kCritical + ui::kOKOnly);
    // The error came before the question could be asked, so the user is not told to insert a disk
    // into a drive that is missing.
    EXPECT_FALSE(anyPromptContains(seams, "Please be sure the disk"));
    EXPECT_EQ(seams.boxes.back().prompt, kNoPicturesShow);
}

// The notice names the folder or the file by its host path, because the user has to find it
// outside the program. It appears once, whatever window follows, except on a screen saver start,
// which stays silent.
TEST_F(StartupTest, SettingsThatCannotBeKeptAreToldOnceAndStartUpGoesOn)
{
    const QString folderText = QStringLiteral(
        "Corvala cannot write to its program folder:\r\n\r\n%1\r\n\r\n"
        "Your settings, the recent lists, the favorites and the window position will not be kept, and no SLIDES "
        "folder can be made there.\r\n\r\n"
        "To keep them, copy the whole program folder to a place where you may write (such as your home folder) "
        "and start Corvala from that copy.").arg(machine.hostProgramDir());
    const QString fileText = QStringLiteral(
        "Corvala cannot write its settings file:\r\n\r\n%1/corvala.ini\r\n\r\n"
        "Your settings, the recent lists, the favorites and the window position will not be kept.\r\n\r\n"
        "To keep them, make this file writable (it is read-only now).").arg(machine.hostProgramDir());
    const QString ini = machine.hostProgramDir() + "/corvala.ini";
    machine.writeHostFile(ini, "[Tessaly]\r\nQualityJPG=3\r\n");
    // The execute bits stay set because a folder needs them to be entered. Files in it can still
    // be read, and only creating or removing them fails.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    const auto writable = readOnly | QFileDevice::WriteOwner;
    const struct {
        const char* name;
        bool folderReadOnly, fileReadOnly;
        const char* commandLine;
        QString expected; // empty: no word
        const char* window;
    } cases[] = {
        {"folder", true, false, "", folderText, "MainViewFrm"},
        {"folder, picture on the command line", true, false, "C:\\Pics\\a.jpg", folderText, "MainViewFrm"},
        {"folder, show", true, false, "C:\\Shows\\good.cvq", folderText, "FullViewFrm"},
        {"folder, screen saver start", true, false, "SCRNSAVE C:\\Shows\\good.cvq", QString(), "FullViewFrm"},
        {"file", false, true, "", fileText, "MainViewFrm"},
        {"both writable", false, false, "", QString(), "MainViewFrm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each pass, so a row does not inherit the read-only state of the one before.
        QFile::setPermissions(ini, c.fileReadOnly ? QFileDevice::ReadOwner : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::setPermissions(machine.hostProgramDir(), c.folderReadOnly ? readOnly : writable);
        seams.boxes.clear();
        seams.shown.clear();
        ResetModuleVariables();
        if (!c.expected.isEmpty())
            seams.answers = {ui::kOK};
        EXPECT_FALSE(start(QString::fromLatin1(c.commandLine)));
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(seams.boxes.empty());
        } else {
            ASSERT_EQ(seams.boxes.size(), 1u);
            EXPECT_EQ(seams.boxes[0].prompt.toStdString(), c.expected.toStdString());
            EXPECT_EQ(seams.boxes[0].buttons, ui::kExclamation + ui::kOKOnly);
            EXPECT_EQ(seams.boxes[0].title, "Corvala");
        }
        // Start-up goes on as before: the settings are read and the same window takes over.
        EXPECT_EQ(gQualityJPG, 3);
        EXPECT_EQ(seams.shown, QStringList{QString::fromLatin1(c.window)});
        ui::destroyAllForms();
    }
    // Files cannot be removed from a read-only folder, so write permission returns before the test
    // machine is cleaned up.
    QFile::setPermissions(machine.hostProgramDir(), writable);
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(StartupTest, PleaseWaitWindowSaysCorvalaIsLoading)
{
    QString message;
    bool shown = false;
    // Runs at the moment the next window takes over. Caption and visibility are copied there,
    // because that is the state the user would see while waiting.
    setHandoverRecorder([&](const QString&) {
        if (!WaitFrm::isLoaded())
            return;
        message = WaitFrm::instance().lblMsg->Caption();
        shown = WaitFrm::instance().isVisible();
    });
    EXPECT_FALSE(start(QString()));
    EXPECT_EQ(message, "Loading Corvala, please wait...");
    EXPECT_TRUE(shown);
}

TEST_F(StartupTest, FailingStepIsReportedAndStartUpGoesOn)
{
    // A settings store that cannot be written (a folder where its file should be): the
    // notice, then the failure, then the main window.
    QFile::remove(registryFile());
    machine.makeHostDir(registryFile());
    seams.answers = {ui::kOK, ui::kOK};
    const bool ended = start(QString());
    EXPECT_FALSE(ended);
    ASSERT_EQ(seams.boxes.size(), 2u);
    EXPECT_TRUE(seams.boxes[0].prompt.startsWith("The path to this program was not found"));
    // The second box joins the general sentence, a blank line and the text of the error raised by
    // the failed write.
    EXPECT_EQ(seams.boxes[1].prompt, kStartupError + "\r\n\r\n" + errorText(err::InvalidCall) + "...");
    EXPECT_TRUE(seams.boxes[1].waitLoaded);
    // Both belong to the Please Wait window, so they lie above it.
    EXPECT_EQ(seams.boxes[0].owner, "WaitFrm");
    EXPECT_EQ(seams.boxes[1].owner, "WaitFrm");
    EXPECT_EQ(gFirstRun, False) << "the rest of the failing step is skipped";
    EXPECT_EQ(gPlatformId, 2) << "the next step runs";
    EXPECT_EQ(seams.shown, QStringList{"MainViewFrm"});
}

// The registered caption stands for a saver already on screen. A second start must leave without a
// word and before any other work, which the empty gAppPath shows.
TEST_F(StartupTest, ScreenSaverStartWhileAShowRuns)
{
    registerWindow(ScreenSaverCaption);
    EXPECT_TRUE(start(QStringLiteral("SCRNSAVE C:\\Shows\\good.cvq")));
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_TRUE(seams.shown.isEmpty());
    EXPECT_EQ(gSaverUsesPassword, False) << "ended before the password option was read";
    EXPECT_TRUE(gAppPath.isEmpty()) << "ended before any start-up step";
}

// A start by the screen saver handler loads no Please Wait window, so its boxes have no owner. The
// password option is read on this path only.
TEST_F(StartupTest, ScreenSaverStartReadsThePasswordOptionWithoutPleaseWait)
{
    seams.answers = {ui::kOK, ui::kOK};
    EXPECT_TRUE(start(QStringLiteral("SCRNSAVE C:\\Shows\\missing.cvq")));
    ASSERT_FALSE(seams.boxes.empty());
    for (const auto& b : seams.boxes) {
        EXPECT_FALSE(b.waitLoaded) << b.prompt.toStdString();
        EXPECT_EQ(b.owner, "") << b.prompt.toStdString();
    }
    EXPECT_EQ(gSaverUsesPassword, True);

    // The same line behind a "/" is no start by the screen saver handler.
    ResetModuleVariables();
    seams.boxes.clear();
    seams.answers = {ui::kOK, ui::kOK};
    // With the slash the show is still treated as a screen saver, but the start counts as one by
    // the user: the Please Wait window is loaded and the password option stays unread.
    start(QStringLiteral("/SCRNSAVE C:\\Shows\\missing.cvq"));
    ASSERT_FALSE(seams.boxes.empty());
    EXPECT_TRUE(seams.boxes.front().waitLoaded);
    EXPECT_EQ(gSaverUsesPassword, False);
}

// Either a running saver or a settings dialog that is already open keeps a second dialog away.
// Unlike the SCRNSAVE start, this check comes after the start-up steps, so gAppPath is already
// filled.
TEST_F(StartupTest, ScreenSaverSettingsOnlyOnce)
{
    for (const QString& caption : {ScreenSaverCaption, QStringLiteral("Corvala - [Screen Saver Settings]")}) {
        SCOPED_TRACE(caption.toStdString());
        ResetModuleVariables();
        const qint64 h = registerWindow(caption);
        EXPECT_TRUE(start(QStringLiteral("/C")));
        // Taken out before the next pass, so that each caption is shown to block the dialog
        // without the other.
        unregisterWindow(h);
        EXPECT_TRUE(seams.shown.isEmpty());
        EXPECT_EQ(gAppPath, "C:\\Corvala\\") << "the checks ran first";
        EXPECT_FALSE(WaitFrm::isLoaded());
    }
}

// 4 bits per pixel give 16 colours, and 256 need 8 bits. The message comes before the Please Wait
// window is loaded, so the box stands alone.
TEST_F(StartupTest, DisplayBelowTwoHundredFiftySixColoursEndsBeforeAnyWindow)
{
    setDisplayOverride({.bitsPerPixel = 4, .width = {}, .height = {}, .dpi = 96});
    seams.answers = {ui::kOK};
    EXPECT_TRUE(start(QString()));
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_FALSE(seams.boxes[0].waitLoaded);
    EXPECT_TRUE(seams.shown.isEmpty());
}

// None of these lines is a command or a show: one is very long, one is quoted, one has letters
// outside ASCII, one is a single tab and one lacks the last letter of SCRNSAVE. They must reach
// gCommandLine unchanged.
TEST_F(StartupTest, OddCommandLinesOpenTheMainWindow)
{
    const QString cases[] = {
        QString(20000, QLatin1Char('x')),
        QStringLiteral("\"C:\\My Pictures\\beach.jpg\""),
        QStringLiteral("C:\\Bilder\\Straße 東京.jpg"),
        QStringLiteral("\t"),
        QStringLiteral("SCRNSAV"),
    };
    for (const QString& raw : cases) {
        SCOPED_TRACE(raw.left(40).toStdString());
        ResetModuleVariables();
        seams.shown.clear();
        EXPECT_FALSE(start(raw));
        EXPECT_EQ(seams.shown, QStringList{"MainViewFrm"});
        EXPECT_EQ(gCommandLine, raw);
        ui::destroyAllForms();
    }
}

TEST_F(StartupTest, QuotedShowNameIsNotAShow)
{
    // The last four characters decide: a closing quote hides ".CVQ".
    EXPECT_FALSE(start(QStringLiteral("\"C:\\Shows\\good.cvq\"")));
    EXPECT_EQ(seams.shown, QStringList{"MainViewFrm"});
}

// Arguments are joined with one blank, and a host path on a known drive turns into the program's
// drive form. A relative name becomes a full path if the file exists, with the spelling found on
// disk. A show name is completed even without a file, as new.cvq is, while missing.jpg stays as
// typed.
TEST(CommandLine, BuiltFromTheProcessArguments)
{
    corvtest::TestMachine machine;
    const QString cwd = machine.hostDrive('C') + "/Corvala";
    // Only these three files exist. The other names in the table are absent on purpose and show
    // what happens to a name that cannot be found.
    machine.writeHostFile(cwd + "/beach.jpg", "x");
    machine.writeHostFile(machine.hostDrive('C') + "/My Shows/a b.cvq", "x");
    machine.writeHostFile(cwd + "/Cur/cur.bmp", "x");
    const QString cDrive = machine.hostDrive('C');
    struct Case {
        QStringList args;
        QString expected;
    };
    // In ../my shows/NEW.CVQ the folder exists and the file does not, so the folder takes its
    // spelling from disk and the file name stays as typed. A share path and a quoted name pass
    // through unchanged.
    const Case cases[] = {
        {{}, ""},
        {{"/C"}, "/C"},
        {{"/c"}, "/c"},
        {{"HELP"}, "HELP"},
        {{"SLIDE", "SHOW"}, "SLIDE SHOW"},
        {{"SCRNSAVE"}, "SCRNSAVE"},
        {{"C:\\Shows\\x.cvq"}, "C:\\Shows\\x.cvq"},
        {{"SCRNSAVE", "C:\\My Shows\\a b.cvq"}, "SCRNSAVE C:\\My Shows\\a b.cvq"},
        // The screen saver handler passes the rest of its line as one argument.
        {{"SCRNSAVE " + cDrive + "/My Shows/a b.cvq"}, "SCRNSAVE C:\\My Shows\\a b.cvq"},
        {{cDrive + "/My Shows/a b.cvq"}, "C:\\My Shows\\a b.cvq"},
        {{"beach.jpg"}, "C:\\Corvala\\beach.jpg"},
        {{"./beach.jpg"}, "C:\\Corvala\\beach.jpg"},
        {{"new.cvq"}, "C:\\Corvala\\new.cvq"},
        {{"../My Shows/a b.cvq"}, "C:\\My Shows\\a b.cvq"},
        {{"missing.jpg"}, "missing.jpg"},
        // A relative name typed in another letter case names the file its folders spell so.
        {{"BEACH.JPG"}, "C:\\Corvala\\beach.jpg"},
        {{"./Beach.jpg"}, "C:\\Corvala\\beach.jpg"},
        {{"../MY SHOWS/A B.CVQ"}, "C:\\My Shows\\a b.cvq"},
        {{"../my shows/NEW.CVQ"}, "C:\\My Shows\\NEW.CVQ"},
        {{"MISSING.JPG"}, "MISSING.JPG"},
        // The program's own separator in a relative name: the full path, spelled as on disk.
        {{"CUR\\Cur.bmp"}, "C:\\Corvala\\Cur\\cur.bmp"},
        {{"Cur\\cur.bmp"}, "C:\\Corvala\\Cur\\cur.bmp"},
        {{".\\cur/CUR.BMP"}, "C:\\Corvala\\Cur\\cur.bmp"},
        {{"..\\MY SHOWS\\A B.CVQ"}, "C:\\My Shows\\a b.cvq"},
        {{"..\\my shows\\NEW.CVQ"}, "C:\\My Shows\\NEW.CVQ"},
        {{"\\CORVALA\\cur\\cur.bmp"}, "C:\\Corvala\\Cur\\cur.bmp"}, // from the root of the drive
        {{"Cur\\missing.jpg"}, "Cur\\missing.jpg"},
        {{"\\\\server\\share\\x.jpg"}, "\\\\server\\share\\x.jpg"},
        {{"A:\\x.cvq"}, "A:\\x.cvq"},
        {{"/tmp-does-not-exist/x.jpg"}, "/tmp-does-not-exist/x.jpg"}, // no drive holds it
        {{"\"quoted.cvq\""}, "\"quoted.cvq\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join('|').toStdString());
        // The working folder is passed in, so relative names are resolved against the test machine
        // and not against the folder the tests run in.
        EXPECT_EQ(buildCommandLine(c.args, cwd), c.expected);
    }
}

// The dialog has to carry this exact caption, because an open settings dialog is recognised by it
// when the settings are requested again.
TEST(Handover, ScreenSaverSettingsStandInIsModalAndNamed)
{
    corvtest::TestMachine machine;
    QString shownName, shownCaption;
    // Takes the place of the modal loop. The form is unloaded here to end the dialog, so its name
    // and caption are copied first.
    ui::setModalFormHandler([&](ui::Form& f) {
        shownName = f.Name();
        shownCaption = f.Caption();
        f.Unload();
    });
    // The pointer as Main leaves it; without this the change back to the default could not be
    // seen.
    ui::Screen::setMousePointer(ui::kHourglass);
    ShowSaverSetupModal();
    // The handler refers to local variables of this test, so it is removed before they go out of
    // scope.
    ui::setModalFormHandler(nullptr);
    EXPECT_EQ(shownName, "SaverSetup");
    EXPECT_EQ(shownCaption, "Corvala - [Screen Saver Settings]");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    // No form may remain after the dialog has closed.
    EXPECT_EQ(ui::findForm("SaverSetup"), nullptr);
}
