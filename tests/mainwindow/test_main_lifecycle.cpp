// Loading, first activation and closing of the main window.
#include "test_main_fixture.h"

#include "app/SystemHelpers.h"
#include "editor/SlideLoadFrm.h"
#include "mainwindow/Launchers.h"
#include "platform/Paths.h"
#include "RecordingLauncher.h"

namespace mwtest {
namespace {

using LifecycleTest = MainWindowTest;

// Starts the main window under different settings and command lines and checks what it shows, asks
// and stores until it closes. The window takes its input from globals such as gCommandLine and
// gCurrentImage, so a test sets these first and then loads. Message boxes and modal forms are
// answered from a queue that has to be filled before the step that opens them. Tests that load
// more than once destroy all forms in between, because the next load must build a new window from
// the changed globals.
TEST_F(LifecycleTest, CommandLines)
{
    struct Case {
        const char* commandLine;
        std::vector<int> answers;    // queued message box answers
        const char* message;         // start of the expected message ("" none)
        int icon;
        bool ends;
        int startupCommand;
        const char* caption;         // "" when the program ended
    } cases[] = {
        {"C:\\Pics\\a.jpeg", {}, "", 0, false, 0, "Corvala - [C:\\Pics\\a.jpeg]"},
        {"C:\\Pics\\b.JPEG", {}, "", 0, false, 0, "Corvala - [C:\\Pics\\b.JPEG]"},
        {"C:\\Pics\\a.bmpx", {ui::kOK}, "An invalid command (C:\\Pics\\a.bmpx) was passed at the command prompt...",
         ui::kExclamation, false, 0, "Corvala"},
        {"open", {}, "", 0, false, 3, "Corvala"},
        {"Open", {}, "", 0, false, 3, "Corvala"},
        {"O", {}, "", 0, false, 3, "Corvala"},
        {"about", {}, "", 0, false, 1, "Corvala"},
        {"slide show", {}, "", 0, false, 2, "Corvala"},
        {"T", {}, "", 0, false, 4, "Corvala"},
        {"?", {ui::kOK}, "Start the program normally (don't pass command line parameters) and press the F1 key",
         ui::kInformation, true, 0, ""},
        {"help", {ui::kOK}, "Start the program normally", ui::kInformation, true, 0, ""},
        {"A:\\.gif", {ui::kOK}, "A:\\.gif is not a valid filename...", ui::kInformation, true, 0, ""},
        {"a:\\x.gif", {ui::kCancel}, "Insert the disk that contains the file:\r\n\r\nx.gif\r\n\r\n...into Floppy Drive A:\\"
                                      "\r\n\r\nPress the \"OK\" button to continue.",
         ui::kInformation, true, 0, ""},
        {"a:\\x.gif", {ui::kOK}, "Insert the disk", ui::kInformation, false, 0, "Corvala"},
    };
    // The two files differ in the case of their extension, and both must be accepted as pictures
    // and keep their spelling in the caption.
    picture(QStringLiteral("C:\\Pics\\a.jpeg"), 40, 30, "JPG");
    picture(QStringLiteral("C:\\Pics\\b.JPEG"), 40, 30, "JPG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // Resetting for each case drops the boxes recorded by the case before, so the count of one
        // further down belongs to this command line alone.
        UiSeams::reset();
        ui::destroyAllForms();
        gCommandLine = QString::fromLatin1(c.commandLine);
        gCurrentImage.clear();
        for (int a : c.answers)
            UiSeams::answerMsgBox(a);
        // Asking for the instance creates and loads the window, and ends() tells whether the
        // program ended while doing so.
        const bool ended = ends([] { MainViewFrm::instance(); });
        EXPECT_EQ(ended, c.ends);
        // An empty message marks a case that must show no box at all. For the others only the
        // start of the prompt is compared, so the table can hold shortened texts.
        if (*c.message) {
            ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
            EXPECT_TRUE(UiSeams::msgBoxes()[0].prompt.startsWith(QString::fromLatin1(c.message)))
                << UiSeams::msgBoxes()[0].prompt.toStdString();
            EXPECT_EQ(UiSeams::msgBoxes()[0].icon(), c.icon);
            EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala");
        } else {
            EXPECT_TRUE(UiSeams::msgBoxes().empty());
        }
        // The window's fields are looked at only when the program went on. Cancelling the floppy
        // prompt ends it, while OK goes on with the plain caption when the picture still can't be
        // shown.
        if (!ended) {
            EXPECT_EQ(frm().mStartupCommand, c.startupCommand);
            EXPECT_EQ(frm().Caption(), QString::fromLatin1(c.caption));
        }
    }
}

TEST_F(LifecycleTest, APictureThatCannotLoadLeavesTheDefaultPicture)
{
    machine.writeFile(QStringLiteral("C:\\Pics\\broken.jpg"), QByteArray("not a picture at all"));
    // Three ways to fail: a file whose content is no picture, a missing file and a missing drive.
    // Each must load without a message box and leave the current picture and the recent list
    // empty.
    for (const char* path : {"C:\\Pics\\broken.jpg", "C:\\Pics\\missing.bmp", "Q:\\nodrive.gif"}) {
        SCOPED_TRACE(path);
        ui::destroyAllForms();
        gCommandLine = QString::fromLatin1(path);
        ASSERT_TRUE(loads());
        EXPECT_EQ(frm().Caption(), "Corvala");
        EXPECT_TRUE(gCurrentImage.isEmpty());
        EXPECT_FALSE(frm().mnuEdit->Visible());
        EXPECT_FALSE(frm().mnuFullScreen->Enabled());
        EXPECT_TRUE(frm().CmdFullScreen->isHidden());  // hidden, not disabled
        EXPECT_EQ(frm().MainImage->Picture().size(), QSize(201, 167));
        EXPECT_TRUE(gRecent1.isEmpty());
    }
}

// The drive letter is turned into upper case while the rest of the path keeps its spelling. The
// same corrected path must reach the current picture and the recent list.
TEST_F(LifecycleTest, ALowerCaseDriveStaysCurrentAndJoinsTheRecentList)
{
    picture(QStringLiteral("C:\\Pics\\Sea.bmp"), 50, 40);
    gCommandLine = QStringLiteral("c:\\Pics\\Sea.bmp");
    ASSERT_TRUE(loads());
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\Sea.bmp");
    EXPECT_EQ(gRecent1, "C:\\Pics\\Sea.bmp");
    EXPECT_EQ(gCurrentImageName, "Sea.bmp");
    EXPECT_TRUE(frm().mnuEdit->Visible());
    EXPECT_TRUE(frm().mnuFullScreen->Enabled());
    EXPECT_FALSE(frm().mnuAnimatedGIF->Enabled());
    EXPECT_EQ(frm().MainImage->Picture().size(), QSize(50, 40));
    EXPECT_EQ(platform::Drives::currentDir(QChar('C')), "C:\\Pics");
}

// The remembered picture is shown only when the setting is on and the command line is empty. Any
// command, even an invalid one, keeps it from being shown.
TEST_F(LifecycleTest, LastOpenedPicture)
{
    picture(QStringLiteral("C:\\Last\\l.bmp"), 30, 30);
    struct Case {
        qint16 displayLastOpened;
        const char* commandLine;
        bool shown;
    } cases[] = {{False, "", false}, {True, "", true}, {True, "open", false}, {True, "nonsense", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commandLine) + (c.displayLastOpened ? " on" : " off"));
        UiSeams::reset();
        // The cast to QByteArray compares the text, since comparing two const char pointers would
        // compare addresses.
        if (QByteArray(c.commandLine) == "nonsense")
            UiSeams::answerMsgBox(ui::kOK);
        // The "open" command brings up its form during the first activation, inside loads(), so
        // the answer that closes it is queued beforehand.
        if (QByteArray(c.commandLine) == "open")
            UiSeams::answerModalForm(QStringLiteral("OpenFrm"), [](ui::Form& f) { f.Unload(); });
        ui::destroyAllForms();
        platform::Drives::setCurrentDir(QStringLiteral("C:\\"));
        gDisplayLastOpened = c.displayLastOpened;
        gCommandLine = QString::fromLatin1(c.commandLine);
        // Set again for each case, because a load that doesn't show the picture empties
        // gCurrentImage.
        gCurrentImage = QStringLiteral("C:\\Last\\l.bmp");
        ASSERT_TRUE(loads());
        EXPECT_EQ(gCurrentImage.isEmpty(), !c.shown);
        EXPECT_EQ(frm().mnuEdit->Visible(), c.shown);
        EXPECT_EQ(frm().MainImage->Picture().size(), c.shown ? QSize(30, 30) : QSize(201, 167));
    }
    // Not shown, but its folder became current.
    ui::destroyAllForms();
    // Going back to the root first makes sure that the folder found at the end was set by this
    // load and not by an earlier case.
    platform::Drives::setCurrentDir(QStringLiteral("C:\\"));
    gDisplayLastOpened = False;
    gCommandLine.clear();
    gCurrentImage = QStringLiteral("C:\\Last\\l.bmp");
    ASSERT_TRUE(loads());
    EXPECT_EQ(platform::Drives::currentDir(QChar('C')), "C:\\Last");
}

// A saved placement is used whole or not at all: one bad value replaces all four numbers by 0, 0,
// 9510, 7110. The size must be at least 4565 x 4645, left and top must not be negative, and the
// window must end within the screen. 14635 + 4565 is exactly 19200 and is accepted, while 14636
// gives 19201 and is refused.
TEST_F(LifecycleTest, StartPlacementRules)
{
    const double SW = 19200, SH = 14400;
    struct Case {
        bool save;
        qint32 x, y, w, h;
        bool restored;
    } cases[] = {
        {true, 0, 0, 4565, 4645, true},
        {true, 0, 0, 4564, 4645, false},
        {true, 0, 0, 4565, 4644, false},
        {true, 14635, 0, 4565, 4645, true},   // right edge on the screen's edge
        {true, 14636, 0, 4565, 4645, false},  // one twip past it
        {true, -15, 0, 6000, 6000, false},
        {true, 0, -1, 6000, 6000, false},
        {true, 0, 0, 2000000000, 2000000000, false},
        {true, 2000000000, 2000000000, 6000, 6000, false},
        {false, 15, 15, 6000, 6000, false},
    };
    for (const Case& c : cases) {
        const WindowPlacement p = StartPlacement(c.save, c.x, c.y, c.w, c.h, SW, SH);
        if (c.restored)
            EXPECT_TRUE(p.left == c.x && p.top == c.y && p.width == c.w && p.height == c.h) << c.x << "," << c.w;
        else
            EXPECT_TRUE(p.left == 0 && p.top == 0 && p.width == 9510 && p.height == 7110) << c.x << "," << c.w;
    }
}

TEST_F(LifecycleTest, SavedPlacementAndMaximisedState)
{
    gSaveWindowSize = True;
    gMainPosX = 1500;
    gMainPosY = 750;
    gMainSizeX = 6000;
    gMainSizeY = 5010;
    ASSERT_TRUE(loads());
    EXPECT_EQ(frm().Left(), 1500);
    EXPECT_EQ(frm().Top(), 750);
    // The frame's share of the outer size is known only once the window is shown.
    EXPECT_NEAR(frm().Width(), 6000, 75);
    EXPECT_NEAR(frm().Height(), 5010, 75);

    ui::destroyAllForms();
    gMainPosX = -3000; // off screen: the default placement
    // The maximised state is kept separately from the position, so it still applies when the saved
    // position is refused.
    gWindowMaximized = True;
    ASSERT_TRUE(loads());
    EXPECT_EQ(frm().WindowState(), ui::kMaximized);
}

TEST_F(LifecycleTest, BackgroundColours)
{
    EXPECT_EQ(BackgroundColorFor(0), 0x000000);
    EXPECT_EQ(BackgroundColorFor(1), 0xFFFFFF);
    EXPECT_EQ(BackgroundColorFor(2), long(ui::kButtonFace));
    EXPECT_EQ(BackgroundColorFor(3), 0x400000);
    EXPECT_EQ(BackgroundColorFor(4), 0x000040);
    EXPECT_EQ(BackgroundColorFor(5), 0x404040);
    // Numbers outside the table, negative ones too, get the same colour as 5.
    EXPECT_EQ(BackgroundColorFor(9), 0x404040);
    EXPECT_EQ(BackgroundColorFor(-1), 0x404040);
    // The setting is read while loading, so it has to be in place before the window exists.
    gBackgroundColor = 5;
    ASSERT_TRUE(loads(false));
    EXPECT_EQ(frm().picFrame->BackColor(), 0x404040);
}

// A first run opens the About box whatever dialog is configured, and a command line goes before
// the configured dialog: "O" opens OpenFrm although the setting is 4. In every case at most one
// window may open.
TEST_F(LifecycleTest, FirstActivationRunsOneStartupRequest)
{
    // What each request opens: the About box, a stand-in for a window still to come, or a
    // stand-in command.
    struct Case {
        qint16 firstRun;
        qint16 startupDialog;
        const char* commandLine;
        const char* opened;  // "" none
    } cases[] = {
        {False, 0, "", ""},
        {True, 3, "", "frmAbout"},
        {False, 1, "", "frmAbout"},
        {False, 2, "", "SlideLoadFrm"},
        {False, 3, "", "OpenFrm"},
        {False, 4, "", "frmThumbFolder"},
        {False, 0, "T", "frmThumbFolder"},
        {False, 4, "O", "OpenFrm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startupDialog) + c.commandLine);
        ui::destroyAllForms();
        pendingCommandLog().clear();
        launch::pendingWindowLog().clear();
        // The list of modal forms keeps growing over the cases, so its length is noted here and
        // only the entries after it are counted.
        const qsizetype modalBefore = UiSeams::modalForms().size();
        const QString opened = QString::fromLatin1(c.opened);
        // These three open as modal forms and need a queued answer that unloads them.
        if (opened == QLatin1String("frmAbout") || opened == QLatin1String("OpenFrm") ||
            opened == QLatin1String("frmThumbFolder"))
            UiSeams::answerModalForm(opened, [](ui::Form& d) { d.Unload(); });
        else if (opened == QLatin1String("SlideLoadFrm"))
            ; // the editor opens modeless
        else if (opened.endsWith(QLatin1String("Frm")) || opened.startsWith(QLatin1String("frm")))
            UiSeams::answerMsgBox(ui::kOK);
        gFirstRun = c.firstRun;
        gStartupDialog = c.startupDialog;
        gCommandLine = QString::fromLatin1(c.commandLine);
        ASSERT_TRUE(loads());
        // Requests leave their traces in different places: two logs, the list of modal forms, and
        // for the slide editor only the loaded form. Joining them into one list lets a single
        // comparison catch both a missing window and an extra one.
        const auto seen = [&] {
            return pendingCommandLog() + launch::pendingWindowLog() + UiSeams::modalForms().mid(modalBefore)
                   + (SlideLoadFrm::isLoaded() ? QStringList{QStringLiteral("SlideLoadFrm")} : QStringList{});
        };
        const QStringList expected = opened.isEmpty() ? QStringList{} : QStringList{opened};
        EXPECT_EQ(seen(), expected);
        // Later activations do nothing.
        frm().Form_Activate();
        // The lists are read anew, so a second opening caused by the repeated activation would
        // show up as an additional entry.
        EXPECT_EQ(seen(), expected);
    }
}

// Only the value "0" turns the tip off. A missing key or an unexpected text such as "yes" counts
// as on.
TEST_F(LifecycleTest, TipOfTheDayFollowsTheSettingsKey)
{
    struct Case {
        const char* value;   // nullptr: missing
        bool tip;
    } cases[] = {{"0", false}, {"1", true}, {nullptr, true}, {"yes", true}};
    for (const Case& c : cases) {
        ui::destroyAllForms();
        const qsizetype modalBefore = UiSeams::modalForms().size();
        // The missing case has to delete the key, because the case before it has left "1" there.
        if (c.value)
            platform::SaveSetting("CorvMain", "Settings", "Show Tips at Startup", QString::fromLatin1(c.value));
        else
            platform::DeleteSetting("CorvMain", "Settings", "Show Tips at Startup");
        if (c.tip)
            UiSeams::answerModalForm("frmTip", [](ui::Form& f) { f.Unload(); });
        ASSERT_TRUE(loads());
        EXPECT_EQ(UiSeams::modalForms().mid(modalBefore).contains("frmTip"), c.tip) << (c.value ? c.value : "missing");
    }
}

TEST_F(LifecycleTest, FirstActivationTakesThePleaseWaitWindowDown)
{
    class WaitFrm : public ui::Form {
    public:
        WaitFrm() : ui::Form(QStringLiteral("WaitFrm")) {}
    };
    // After loads() the form is looked up by name and this pointer is no longer used, since the
    // first activation takes the form down.
    auto* wait = new WaitFrm;
    wait->Load();
    ASSERT_NE(ui::findForm("WaitFrm"), nullptr);
    ASSERT_TRUE(loads());
    EXPECT_EQ(ui::findForm("WaitFrm"), nullptr);
}

TEST_F(LifecycleTest, DisplaySettingsThatCannotStartAreReported)
{
    // With nothing installed the launch fails, and the failure must be reported in one box while
    // the window stays in its normal state.
    corvtest::RecordingLauncher::instance().setNothingInstalled();
    gShowDisplaySettings = True;
    gStartupDialog = 1;
    UiSeams::answerMsgBox(ui::kOK);
    ASSERT_TRUE(loads());
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "An error occurred while trying to open the display properties dialog...");
    EXPECT_EQ(frm().WindowState(), ui::kNormal);
    EXPECT_TRUE(pendingCommandLog().isEmpty());
}

TEST_F(LifecycleTest, TopmostWindowIsCheckedAtLoad)
{
    gTopMostWindow = True;
    ASSERT_TRUE(loads());
    EXPECT_TRUE(frm().mnuTopmost->Checked());
    // Loading a second time with the setting off shows that the check mark follows the global and
    // isn't carried over from the first window.
    ui::destroyAllForms();
    gTopMostWindow = False;
    ASSERT_TRUE(loads());
    EXPECT_FALSE(frm().mnuTopmost->Checked());
}

// The question is asked for Untitled.BMP in the temporary folder, which stands for a picture not
// yet saved. "No" keeps the window open and "Yes" ends the program, whether closing began in the
// menu or at the window itself.
TEST_F(LifecycleTest, ClosingAsksAboutAnUnsavedPictureOnly)
{
    const QString tempUntitled = GetTempDir() + QStringLiteral("Untitled.BMP");
    ASSERT_TRUE(loads());
    gCurrentImage = tempUntitled;
    UiSeams::answerMsgBox(ui::kNo);
    EXPECT_FALSE(ends([&] { frm().mnuExit_Click(); }));
    EXPECT_TRUE(MainViewFrm::isLoaded());
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "The current file has not been saved.\r\n\r\nDiscard changes and exit?");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kQuestion + ui::kYesNo);
    // A refused exit must not write the settings, so the position is still missing from the file.
    EXPECT_EQ(iniValue("MainPosX"), "<missing>");

    UiSeams::answerMsgBox(ui::kYes);
    // The width is read before closing, as the window can't be asked afterwards, and rounded
    // because the file holds a whole number.
    const QString width = QString::number(qRound(frm().Width()));
    EXPECT_TRUE(ends([&] { frm().closeByUser(); }));
    EXPECT_EQ(iniValue("MainSizeX"), width);

    // A picture called Untitled.BMP elsewhere is an ordinary picture.
    UiSeams::reset();
    ui::destroyAllForms();
    ASSERT_TRUE(loads());
    // Same file name in another folder: the whole path decides, so no question comes up and the
    // path is stored as the last opened file.
    gCurrentImage = QStringLiteral("C:\\Other\\Untitled.BMP");
    EXPECT_TRUE(ends([&] { frm().mnuExit_Click(); }));
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    EXPECT_EQ(iniValue("LastOpenedFile"), "C:\\Other\\Untitled.BMP");
}

TEST_F(LifecycleTest, ExitDoesNothingWhileBusy)
{
    ASSERT_TRUE(loads());
    // The hourglass pointer is what marks the program as busy, and both the menu command and the
    // Escape key respect it.
    ui::Screen::setMousePointer(ui::kHourglass);
    EXPECT_FALSE(ends([&] { frm().mnuExit_Click(); }));
    int key = ui::kKeyEscape;
    EXPECT_FALSE(ends([&] { frm().Form_KeyDown(key, 0); }));
    // The key is set to 0 even though nothing happens, so Escape is used up and not passed on.
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(MainViewFrm::isLoaded());
    ui::Screen::setMousePointer(ui::kDefault);
    // The call before has set key to 0, so it is assigned again within the argument, which still
    // passes the variable itself by reference.
    EXPECT_TRUE(ends([&] { frm().Form_KeyDown(key = ui::kKeyEscape, 0); }));
}

} // namespace
} // namespace mwtest
