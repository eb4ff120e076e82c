// The handler's command line, its settings values and its messages.
#include <QDir>
#include <optional>

#include "ErrorOf.h"
#include "SCR/Handler.h"
#include "SCR/PreviewFrm.h"
#include "ScrTestSupport.h"
#include "platform/Paths.h"
#include "platform/SaverPassword.h"
#include "platform/WindowTable.h"
#include "ui/Form.h"

using corvtest::UiSeams;
using namespace scrtest;

namespace {

// Serves twice: as the title expected on message boxes, and as the title of the marker window by
// which a handler notices another one.
const QString kTitle = QStringLiteral("Corvala - [Screen Saver Handler]");
const QString kM4 = QStringLiteral(
    "A screen saver has not been selected, nothing to preview.\r\n\r\n"
    "Use the screen saver configuration dialog to choose a screen saver file...");
// Differs from kM4 in its first sentence. With no show chosen, a bare /s or /S gives kM4, while a
// longer or unknown switch gives this one.
const QString kM5 = QStringLiteral(
    "Unable to activate screen saver, a file has not been selected.\r\n\r\n"
    "Use the screen saver configuration dialog to choose a screen saver file...");

class HandlerRun : public HandlerTest {
protected:
    // Runs the handler to its end; false when it returned without ending (the preview).
    bool run(const QString& commandLine, const QString& folder = kSystemFolder)
    {
        // The handler ends the program by throwing EndSignal, which makes an ending visible as a
        // return value here. Any other exception passes through and fails the test.
        try {
            HandleSaverCommand(commandLine, folder);
        } catch (const ui::EndSignal&) {
            return true;
        }
        return false;
    }
    QString show(const QString& name = QStringLiteral("my show.cvq"))
    {
        const QString path = machine.programDir() + "SLIDES\\" + name;
        // The file has to exist, since a stored show that is missing gets a message and is cleared
        // instead of being played.
        machine.writeFile(path, "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n");
        // Returns the drive path, the form in which the settings hold it, not the host path.
        return path;
    }
    // The launcher records host paths, so started programs are compared with this and not with the
    // drive path.
    QString corvMainHost() const { return machine.hostProgramDir() + "/CorvMain"; }
};

} // namespace

TEST_F(HandlerRun, CommandLineTable)
{
    struct Row {
        const char* line;
        bool showChosen;
        QStringList expectedArgs;   // empty: nothing started
        QString expectedMessage;    // "" : none
    };
    const QString showPath = show();
    // An empty line or /c opens the settings whether or not a show is chosen. Other lines play the
    // chosen show, even the unknown -x; without one they give a message and then open the
    // settings, so each row starts exactly one program.
    const std::vector<Row> rows = {
        {"", false, {"/C"}, {}},
        {"", true, {"/C"}, {}},
        {"/c", true, {"/C"}, {}},
        {"/C 1234", true, {"/C"}, {}},
        {"/s", false, {"/C"}, kM4},
        {"/S", false, {"/C"}, kM4},
        {"/S extra", false, {"/C"}, kM5},
        {"-x", false, {"/C"}, kM5},
        {"/s", true, {"SCRNSAVE", showPath}, {}},
        {"/Sanything", true, {"SCRNSAVE", showPath}, {}},
        {"-x", true, {"SCRNSAVE", showPath}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // Message boxes and launches are recorded across runs. Without clearing them the second
        // row would already find two launches.
        UiSeams::reset();
        launcher().clear();
        ResetScrModule();
        setSetting("EXEPath", machine.programDir());
        setSetting("CurrentSaver", r.showChosen ? showPath : QString());
        // The answer has to be waiting before the run, because the box opens and closes inside it.
        if (!r.expectedMessage.isEmpty())
            UiSeams::answerMsgBox(ui::kOK);
        EXPECT_TRUE(run(QString::fromUtf8(r.line)));
        // ASSERT leaves the test here when nothing was started, before the first call is indexed.
        ASSERT_EQ(launcher().calls().size(), 1);
        EXPECT_EQ(launcher().calls()[0].program, corvMainHost());
        EXPECT_EQ(launcher().calls()[0].args, r.expectedArgs);
        EXPECT_FALSE(launcher().calls()[0].detached);
        if (r.expectedMessage.isEmpty()) {
            EXPECT_TRUE(UiSeams::msgBoxes().empty());
        } else {
            ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
            EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, r.expectedMessage);
            EXPECT_EQ(UiSeams::msgBoxes()[0].title, kTitle);
            EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, 4160);
        }
        // Ended by the handler itself: the started program is not terminated.
        EXPECT_TRUE(launcher().terminated().isEmpty());
        EXPECT_FALSE(PreviewFrm::isLoaded());
    }
}

TEST_F(HandlerRun, PasswordChangeGetsTheParentAndStartsNothing)
{
    // Optional, so that a dialog never opened differs from one opened with parent 0, which a plain
    // /A gives.
    std::optional<qint64> owner;
    // Replaces both password dialogs. Each returns no password; the second, which changes the
    // password, also notes the parent window it was given.
    platform::setSaverPasswordDialogs({[](qint64) { return std::optional<QString>(); },
                                       [&](qint64 o, bool, const std::function<bool(const QString&)>&) {
                                           owner = o;
                                           return std::optional<QString>();
                                       }});
    // The number is read past leading spaces and up to the first character that is not a digit:
    // "/A  77x" gives 77.
    for (const auto& [line, parent] : std::vector<std::pair<QString, qint64>>{{"/a 123", 123}, {"/A", 0}, {"/A  77x", 77}}) {
        // Forgets the parent of the line before, which could otherwise hide a dialog that did not
        // open.
        owner.reset();
        EXPECT_TRUE(run(line));
        EXPECT_EQ(owner, parent) << line.toStdString();
    }
    EXPECT_TRUE(launcher().calls().isEmpty());
    // The dialogs set above refer to the local owner, so they must be gone before it is.
    platform::setSaverPasswordDialogs({});
}

TEST_F(HandlerRun, ExePathWithOrWithoutBackslashGivesOneCommand)
{
    const QString folder = machine.programDir(); // ends in "\"
    // The second form drops the final backslash. Both must lead to the same program path, with the
    // separator neither missing nor doubled.
    for (const QString& stored : {folder, folder.chopped(1)}) {
        launcher().clear();
        setSetting("EXEPath", stored);
        setSetting("CurrentSaver", QString());
        EXPECT_TRUE(run("/c"));
        ASSERT_EQ(launcher().calls().size(), 1);
        EXPECT_EQ(launcher().calls()[0].program, corvMainHost());
    }
}

TEST_F(HandlerRun, OutsideTheSystemFoldersItRefuses)
{
    UiSeams::answerMsgBox(ui::kOK);
    // No EXEPath is stored yet, but the only message is the refusal: the folder is checked before
    // the path setting.
    EXPECT_TRUE(run("/s", machine.programDir()));
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "Unable to start program...\r\n\r\nRun CORVMAIN.EXE to start Corvala.  This file is used by setup to "
              "install the screen saver handler and is not meant to be run from the command line.");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, 16);
    EXPECT_TRUE(launcher().calls().isEmpty());
    // The Windows folder itself is as good as the System folder.
    setSetting("EXEPath", machine.programDir());
    EXPECT_TRUE(run("/c", "C:\\WINDOWS\\"));
    EXPECT_EQ(launcher().calls().size(), 1);
}

TEST_F(HandlerRun, EmptyExePathAsksForTheFolder)
{
    // Cancel in the Locate dialog: nothing more is said or started.
    UiSeams::answerMsgBox(ui::kOK);
    // Registered ahead of the run, since the modal dialog opens inside it. Unloading the form
    // without a choice acts as Cancel.
    UiSeams::answerModalForm("LocateFrm", [](ui::Form& f) { f.Unload(); });
    EXPECT_TRUE(run("/s"));
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "Unable to locate Corvala executable.\r\n\r\nERROR: Path to .exe was not found in the system registry...");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, 4112);
    EXPECT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_TRUE(launcher().calls().isEmpty());
    // Cancel writes nothing, not even an empty value.
    EXPECT_EQ(setting("EXEPath"), "<absent>");
}

TEST_F(HandlerRun, ExePathWithoutCorvMainIsForgotten)
{
    // The folder exists and only the program file is missing from it, unlike the case of a drive
    // that is not ready.
    machine.makeDir("C:\\Elsewhere\\");
    setSetting("EXEPath", "C:\\Elsewhere");
    UiSeams::answerMsgBox(ui::kOK);
    EXPECT_TRUE(run("/s"));
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "Unable to locate Corvala executable, you may need to setup this software again.\r\n\r\n"
              "ERROR: Path did not point to the program file...");
    // The value is emptied, not deleted: a deleted one would read as <absent>.
    EXPECT_EQ(setting("EXEPath"), "");
    EXPECT_TRUE(launcher().calls().isEmpty());
}

TEST_F(HandlerRun, ADriveThatIsNotReadyKeepsTheStoredValues)
{
    // A floppy without a disk: its folder is gone.
    QDir(machine.hostDrive('A')).removeRecursively();
    // The first pair puts the program on the missing drive, the second only the show, with a
    // program path that is good.
    for (const auto& [exePath, saver] : std::vector<std::pair<QString, QString>>{
             {"A:\\Corvala", ""}, {machine.programDir(), "A:\\show.cvq"}}) {
        UiSeams::reset();
        launcher().clear();
        setSetting("EXEPath", exePath);
        setSetting("CurrentSaver", saver);
        UiSeams::answerMsgBox(ui::kOK);
        EXPECT_TRUE(run("/s"));
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        // Only the opening is compared; the rest of the text is left open.
        EXPECT_TRUE(UiSeams::msgBoxes()[0].prompt.startsWith("Unable to start Corvala...\r\n\r\n"));
        EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, 4112);
        EXPECT_TRUE(launcher().calls().isEmpty());
        // Unlike a path found to be wrong on a ready drive, both values survive, so they work
        // again once the disk is back.
        EXPECT_EQ(setting("EXEPath"), exePath);
        EXPECT_EQ(setting("CurrentSaver"), saver);
    }
}

TEST_F(HandlerRun, MissingShowIsToldOnceAndForgotten)
{
    // The file is never written, but its drive is ready, so the handler takes the show as gone and
    // clears the setting.
    const QString missing = machine.programDir() + "SLIDES\\gone.cvq";
    setSetting("EXEPath", machine.programDir());
    setSetting("CurrentSaver", missing);
    UiSeams::answerMsgBox(ui::kOK);
    EXPECT_TRUE(run("/s"));
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "The currently selected screen saver file appears to be missing:\r\n\r\n" + missing
                  + "\r\n\r\nYou will need to open your screen saver properties dialog and press the \"Settings\" "
                    "button to select a different screen saver file.  See your operating system documentation for "
                    "more information on selecting screen savers.");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, 4144);
    EXPECT_EQ(setting("CurrentSaver"), "");
    EXPECT_TRUE(launcher().calls().isEmpty());
    // The next start opens the settings after M4.
    UiSeams::answerMsgBox(ui::kOK);
    // Nothing is reset between the two runs, so this one works from the setting the first one
    // emptied. The message list also goes on growing, hence back() below.
    EXPECT_TRUE(run("/S"));
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, kM4);
    // value(0) gives an empty call when nothing was started, so the comparison fails instead of
    // indexing an empty list.
    EXPECT_EQ(launcher().calls().value(0).args, QStringList{"/C"});
}

TEST_F(HandlerRun, MarkerWindowsStopTheHandler)
{
    // Program and show are both valid, so only the marker windows can keep the launcher's list
    // empty.
    setSetting("EXEPath", machine.programDir());
    setSetting("CurrentSaver", show());
    // Another handler shows a message: this one ends silently.
    const qint64 marker = platform::registerWindow(kTitle);
    EXPECT_TRUE(run("/s"));
    EXPECT_TRUE(launcher().calls().isEmpty());
    // Removed before the next window is registered, so that each marker is tested alone.
    platform::unregisterWindow(marker);
    // A screen saver show already plays: nothing more is started.
    const qint64 player = platform::registerWindow("Screen Saver Main Form");
    EXPECT_TRUE(run("/s"));
    EXPECT_TRUE(launcher().calls().isEmpty());
    // The settings are still opened.
    EXPECT_TRUE(run("/c"));
    // The player's window is still registered here; it holds back /s but not /c.
    EXPECT_EQ(launcher().calls().size(), 1);
    platform::unregisterWindow(player);
}

TEST_F(HandlerRun, FailedStartIsToldWithTheErrorNumber)
{
    setSetting("EXEPath", machine.programDir());
    // No show is stored: /c does not need one, so the failed start is the only thing to report.
    launcher().setStartsFail(true);
    UiSeams::answerMsgBox(ui::kOK);
    EXPECT_TRUE(run("/c"));
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Unable to start Corvala.\r\n\r\nError: 2");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, 4112);
}
