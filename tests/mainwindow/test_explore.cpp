// File > Explore and the floppy programs: what is started, with which folder, and the failures.
#include "test_main_fixture.h"

#include "RecordingLauncher.h"
#include "app/SystemHelpers.h"
#include "folderpicker/frmFavFolder.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

namespace mwtest {
namespace {

using corvtest::RecordingLauncher;

// The commands run against a launcher that records each program, its arguments and whether it was
// detached, so the tests can check a start without a real file manager.
class ExploreTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(loads());
        // Both programs count as installed unless a test calls setNothingInstalled().
        RecordingLauncher::instance().setInstalled({"xdg-open", "gnome-disks"});
        // Cleared after the window has loaded, so that the counts in the tests cover only their
        // own commands.
        RecordingLauncher::instance().clear();
    }
    QList<RecordingLauncher::Call> calls() { return RecordingLauncher::instance().calls(); }
    // The tests name folders in the Windows way, but the launched program gets the host path, so
    // expected arguments go through this.
    QString host(const QString& winPath) { return platform::toHost(winPath); }
};

TEST_F(ExploreTest, EachCommandOpensTheFileManagerOnItsFolder)
{
    gDefaultFloppy = QStringLiteral("A:\\");
    gCurrentImage = picture(QStringLiteral("C:\\Pictures\\a.bmp"), 4, 4);
    // Pointers to the menu handlers let one loop run all the commands and compare each with its
    // folder.
    struct Case {
        void (MainViewFrm::*command)();
        QString folder; // host folder expected
    } cases[] = {
        {&MainViewFrm::mnuExplorer_Click, QDir::homePath()},
        {&MainViewFrm::mnuExploreFloppy_Click, host(QStringLiteral("A:\\"))},
        {&MainViewFrm::mnuExploreFolder_Click, host(QStringLiteral("C:\\Pictures\\"))},
        {&MainViewFrm::mnuWinFolder_Click, host(GetWindowsDir())},
    };
    for (const Case& c : cases) {
        // Each round starts with no calls, so a size of 1 means that this command started exactly
        // one program.
        RecordingLauncher::instance().clear();
        (frm().*c.command)();
        // This must stop the test, because calls()[0] is read next.
        ASSERT_EQ(calls().size(), 1) << c.folder.toStdString();
        EXPECT_EQ(calls()[0].program, "xdg-open");
        EXPECT_EQ(calls()[0].args, QStringList{c.folder});
        EXPECT_TRUE(calls()[0].detached);
    }
    EXPECT_EQ(gCurrentImageName, "a.bmp");
    EXPECT_NE(frm().WindowState(), ui::kMinimized) << "TopMostWindow is off";
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

TEST_F(ExploreTest, WithTopMostTheWindowIsMinimisedAfterAStart)
{
    // This is the setting that makes the difference: the test above leaves it off and the window
    // keeps its state.
    gTopMostWindow = True;
    frm().mnuExplorer_Click();
    EXPECT_EQ(frm().WindowState(), ui::kMinimized);
}

TEST_F(ExploreTest, BusyPointerBlocksTheExploreCommands)
{
    // An hourglass means that other work is under way. The commands must do nothing, and must also
    // leave the pointer alone, since it belongs to that work.
    ui::Screen::setMousePointer(ui::kHourglass);
    frm().mnuExplorer_Click();
    frm().mnuExploreFloppy_Click();
    frm().mnuWinFolder_Click();
    frm().mnuExploreMyDocuments_Click();
    frm().mnuExploreFavFolder_Click();
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kHourglass);
}

TEST_F(ExploreTest, StartFailuresAreReportedWithTheirTexts)
{
    // Topmost is on so that the last check means something: a start that worked would minimise the
    // window, a failed one must not.
    gTopMostWindow = True;
    RecordingLauncher::instance().setNothingInstalled();
    gCurrentImage = QStringLiteral("C:\\Pictures\\a.bmp");
    // The message names the Windows folder, so the expected text is built from the same call.
    const QString win = GetWindowsDir();
    struct Case {
        void (MainViewFrm::*command)();
        QString text;
    } cases[] = {
        {&MainViewFrm::mnuExplorer_Click, "Error, unable to start Windows Explorer."},
        {&MainViewFrm::mnuExploreFolder_Click, "Unable to start Windows Explorer to show the current image folder."},
        {&MainViewFrm::mnuWinFolder_Click, "Unable to start Windows Explorer to show the " + win + " folder."},
    };
    for (const Case& c : cases) {
        UiSeams::answerMsgBox(ui::kOK);
        (frm().*c.command)();
        const auto& box = UiSeams::msgBoxes().back();
        // The message is the command's own text, a blank line, then the system's text for a
        // missing file followed by three dots.
        EXPECT_EQ(box.prompt, c.text + "\r\n\r\n" + platform::errorText(platform::err::FileNotFound) + "...");
        EXPECT_EQ(box.icon(), ui::kCritical);
        EXPECT_EQ(box.title, "Corvala");
    }
    EXPECT_NE(frm().WindowState(), ui::kMinimized) << "a failure leaves the window as it was";
}

TEST_F(ExploreTest, FloppyNotReadyIsReported)
{
    gDefaultFloppy = QStringLiteral("B:\\"); // no such drive on this machine
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuExploreFloppy_Click();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_TRUE(UiSeams::msgBoxes()[0].prompt.startsWith("Error, unable to start Windows Explorer.\r\n\r\n"));
    // The file manager is installed here, so an empty list shows that the drive is looked at
    // before anything is started.
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(ExploreTest, MyDocumentsIsCreatedOnlyAfterYes)
{
    const QString folder = platform::Left(GetWindowsDir(), 3) + QStringLiteral("My Documents");
    ASSERT_TRUE(platform::folderExists(folder));
    frm().mnuExploreMyDocuments_Click();
    ASSERT_EQ(calls().size(), 1);
    EXPECT_EQ(calls()[0].args, QStringList{host(folder)});

    // Take the folder away.
    const QString link = machine.host(folder);
    // QFile::remove() takes files and symbolic links but not folders, so this relies on the test
    // machine having My Documents as a link. Only the link goes.
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_FALSE(platform::folderExists(folder));
    // The start made above is dropped, so that the empty list after No speaks for that command
    // alone.
    RecordingLauncher::instance().clear();

    UiSeams::answerMsgBox(ui::kNo);
    frm().mnuExploreMyDocuments_Click();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "The following directory does not exist:\r\n\r\n" + folder +
                                                     "\r\n\r\nWould you like to create it now?");
    EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kQuestion + ui::kYesNo);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(platform::folderExists(folder));

    // Yes has to do two things in the one command: make the folder and then open it.
    UiSeams::answerMsgBox(ui::kYes);
    frm().mnuExploreMyDocuments_Click();
    EXPECT_TRUE(platform::folderExists(folder));
    ASSERT_EQ(calls().size(), 1);
    EXPECT_EQ(calls()[0].args, QStringList{host(folder)});
}

TEST_F(ExploreTest, MissingFavoriteFolder)
{
    gFavoriteFolder = QStringLiteral("C:\\Gone");
    UiSeams::answerMsgBox(ui::kNo);
    frm().mnuExploreFavFolder_Click();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "The Favorite Folder that was selected does not exist:\r\n\r\nC:\\Gone"
                                                 "\r\n\r\nWould you like to specify another location now?");
    EXPECT_TRUE(calls().isEmpty());
    // The pointer must be back to normal on the way out through No as well, or the busy guard
    // would block the next command.
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    // Yes: the Favorite Folder dialog, then the file manager on the folder chosen there.
    machine.makeDir(QStringLiteral("C:\\Chosen"));
    // Both steps need an answer ready before the click: first the question, then the dialog it
    // leads to.
    UiSeams::answerMsgBox(ui::kYes);
    // Plays the user who picks a folder. The command has to read gFavoriteFolder again after the
    // dialog closes, or it would open C:\Gone.
    UiSeams::answerModalForm(QStringLiteral("frmFavFolder"), [](ui::Form& f) {
        gFavoriteFolder = QStringLiteral("C:\\Chosen");
        f.Unload();
    });
    frm().mnuExploreFavFolder_Click();
    // A single call in all, as the No above started nothing.
    ASSERT_EQ(calls().size(), 1);
    EXPECT_EQ(calls()[0].args, QStringList{host(QStringLiteral("C:\\Chosen"))});
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(ExploreTest, ExistingFavoriteFolderOpensAtOnce)
{
    machine.makeDir(QStringLiteral("C:\\Fav"));
    gFavoriteFolder = QStringLiteral("C:\\Fav");
    // No answer is queued, because an existing folder must not lead to a question.
    frm().mnuExploreFavFolder_Click();
    ASSERT_EQ(calls().size(), 1);
    EXPECT_EQ(calls()[0].args, QStringList{host(QStringLiteral("C:\\Fav"))});

    // The same folder is used again, so the only thing that can fail now is the start itself.
    RecordingLauncher::instance().setNothingInstalled();
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuExploreFavFolder_Click();
    EXPECT_TRUE(UiSeams::msgBoxes().back().prompt.startsWith(
        "Error, unable to start Windows Explorer to show the contents of your Favorite Folder.\r\n\r\n"));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(ExploreTest, FloppyProgramsStartWithoutGuardAndReportAMissingProgram)
{
    ui::Screen::setMousePointer(ui::kHourglass); // no busy guard here
    // The drive letter is in small letters and the drive need not be ready: the disk program is
    // started all the same, unlike the file manager in the floppy test above.
    gDefaultFloppy = QStringLiteral("b:\\");
    frm().mnuShellDiskcopy_Click();
    frm().mnuFormatFloppy_Click();
    ASSERT_EQ(calls().size(), 2);
    // Disk copy and format both open the same disk program.
    EXPECT_EQ(calls()[0].program, "gnome-disks");
    EXPECT_EQ(calls()[1].program, "gnome-disks");
    EXPECT_GT(gApiResult, 0);

    RecordingLauncher::instance().setNothingInstalled();
    // Each answer is queued just before the command that needs it, so each command has to show its
    // own message.
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuShellDiskcopy_Click();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "An error occurred while trying to open the diskcopy dialog...");
    EXPECT_EQ(UiSeams::msgBoxes().back().icon(), ui::kInformation);
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuFormatFloppy_Click();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "An error occurred while trying to open the format floppy dialog...");
}

} // namespace
} // namespace mwtest
