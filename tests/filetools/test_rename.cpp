// Rename Image(s): answers typed into the input box and what becomes of the file.
#include "FileToolsTest.h"
#include "filetools/RenameImgFrm.h"
#include "platform/Text.h"

using namespace filetest;

namespace {

// Fixture for driving the rename dialog with real mouse events. Answers are queued in UiSeams
// before a click, because the click runs the whole exchange of boxes before it returns; the test
// then compares the recorded boxes, the files on the host and the program's globals. Four files
// are set up, and gCurrentImage names shown.jpg, so photo.jpg can be renamed while shown.jpg is
// the one refused as open.
class RenameTest : public FileToolsTest {
protected:
    void SetUp() override
    {
        FileToolsTest::SetUp();
        pictures("C:\\pics\\", {"photo.jpg", "other.jpg", "shown.jpg"});
        // The name's leading period keeps this file out of the dialog's list, which is why row 1
        // is photo.jpg in the tests below.
        machine.writeFile("C:\\pics\\.secret.jpg", "hidden");
        gCurrentImage = QStringLiteral("C:\\pics\\shown.jpg");
    }
    RenameImgFrm& open()
    {
        RenameImgFrm& f = RenameImgFrm::instance();
        f.Show();
        QCoreApplication::processEvents();
        return f;
    }
    // The click goes to the viewport, since that is the child widget of a Qt item view that
    // receives mouse events.
    void pick(RenameImgFrm& f, int row) { QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, {}, itemPoint(f.File1, row)); }
};

TEST_F(RenameTest, AnswersAndTheirOutcome)
{
    const QString pathMessage = "You may not include a path in the filename, unable to rename file...";
    const QString control = "The filename may not hold control characters, unable to rename file...";
    const QString hidden = "The filename may not start with a period (.), unable to rename file...";
    const QString pattern = "The filename may not contain an asterisk (*) or a question mark (?), unable to rename file...";
    struct Case {
        const char* answer;
        // This also picks the answer queued for the message box and the set of checks that is run.
        const char* renamedTo;   // nullptr: refused
        QString message;
    } cases[] = {
        {"holiday", "holiday.jpg", {}},
        {"holiday.JPG", "holiday.JPG.jpg", {}},  // the extension test is case-sensitive
        {"sub\\holiday", nullptr, pathMessage},
        {"C:holiday", nullptr, pathMessage},
        {"a/b", nullptr, pathMessage},
        {"sub\x01x", nullptr, control},
        {".x", nullptr, hidden},
        {".jpg", nullptr, hidden},
        {"star*?", nullptr, pattern},
        {"a?b", nullptr, pattern},
        {"PHOTO.jpg", nullptr, "The new filename is the same as the current one, unable to rename file..."},
        {"other", nullptr, "The filename that was specified already exists, unable to rename file..."},
        // A name typed in another case than a file that is there is that file.
        {"OTHER", nullptr, "The filename that was specified already exists, unable to rename file..."},
        {"Other.jpg", nullptr, "The filename that was specified already exists, unable to rename file..."},
        {".secret", nullptr, hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // An accepted case leaves photo.jpg renamed, so the folder is rebuilt each time. Otherwise
        // row 1 and the count of four files would depend on the case before.
        QDir(machine.host("C:\\pics")).removeRecursively();
        pictures("C:\\pics\\", {"photo.jpg", "other.jpg", "shown.jpg"});
        machine.writeFile("C:\\pics\\.secret.jpg", "hidden");
        // Clears the boxes recorded for the previous case; the sizes and index 0 below count from
        // here.
        UiSeams::reset();
        RenameImgFrm& f = open();
        pick(f, 1); // photo.jpg (the list: other, photo, shown)
        ASSERT_EQ(f.File1->List(f.File1->ListIndex()), "photo.jpg");
        UiSeams::answerInputBox(QString::fromUtf8(c.answer));
        UiSeams::answerMsgBox(c.renamedTo ? ui::kYes : ui::kOK); // rename another, or the refusal
        click(f.CmdRename);
        ASSERT_EQ(UiSeams::inputBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::inputBoxes()[0].prompt, "Enter a new name for the file:\r\n\r\nC:\\pics\\photo.jpg");
        EXPECT_EQ(UiSeams::inputBoxes()[0].defaultText, "photo.jpg");
        if (c.renamedTo) {
            // The expected names stand in sorted order, with the new one second. A further
            // accepted answer has to sort between ".secret.jpg" and "other.jpg", as "holiday.jpg"
            // does, or the list must change.
            EXPECT_EQ(hostEntries("C:\\pics\\"),
                      QStringList({".secret.jpg", c.renamedTo, "other.jpg", "shown.jpg"}));
            // The old bytes under the new name show that the file itself moved and that nothing
            // was written afresh.
            EXPECT_EQ(machine.readFile(QString("C:\\pics\\") + c.renamedTo), QByteArray("bytes of photo.jpg"));
            EXPECT_EQ(f.Caption(), QString("Corvala - [C:\\pics\\") + c.renamedTo + "]");
            EXPECT_EQ(prompts(), QStringList{"Would you like to rename another file?"});
        } else {
            EXPECT_EQ(prompts(), QStringList{c.message});
            EXPECT_EQ(machine.readFile("C:\\pics\\photo.jpg"), QByteArray("bytes of photo.jpg"));
            EXPECT_EQ(machine.readFile("C:\\pics\\.secret.jpg"), QByteArray("hidden"));
            // Three pictures and the hidden file: a refusal may neither lose a file nor leave a
            // new one behind.
            EXPECT_EQ(hostEntries("C:\\pics\\").size(), 4);
        }
        for (const auto& b : UiSeams::msgBoxes())
            EXPECT_EQ(b.title, "Corvala - [Rename Image]");
        // The dialog stays open both after Yes to another rename and after a refusal.
        EXPECT_TRUE(RenameImgFrm::isLoaded());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        f.Unload();
        settle();
    }
}

TEST_F(RenameTest, KeepsFavoritesAndRecentInStepAndRefusesTheShownPicture)
{
    // A folder's case twin that is not there names no file; the drive letter's case is no matter.
    gFavoriteFile[2] = QStringLiteral("C:\\PICS\\photo.jpg");
    gFavoriteFile[3] = QStringLiteral("c:\\pics\\photo.jpg");
    gFavoriteFile[5] = QStringLiteral("C:\\pics\\photo.jpg");
    gKeepRecent = platform::True;
    gUseRecentDocuments = 0;
    gRecent1 = QStringLiteral("C:\\pics\\photo.jpg");
    RenameImgFrm& f = open();
    // On load the shown picture is the current entry: refused before any question.
    EXPECT_EQ(f.File1->List(f.File1->ListIndex()), "shown.jpg");
    // No input box answer is queued here, as the refusal has to come before the question.
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdRename);
    EXPECT_EQ(prompts(), QStringList{"Unable to rename selected file, image is currently open..."});
    EXPECT_TRUE(UiSeams::inputBoxes().empty());

    UiSeams::answerInputBox(QStringLiteral("holiday"));
    UiSeams::answerMsgBox(ui::kNo);
    // A double click on row 1 starts the same rename as the button. The No queued above then
    // closes the dialog, which the isLoaded check confirms once events have settled.
    QTest::mouseDClick(f.File1->viewport(), Qt::LeftButton, {}, itemPoint(f.File1, 1));
    settle();
    EXPECT_FALSE(RenameImgFrm::isLoaded());
    EXPECT_EQ(gFavoriteFile[2], "C:\\PICS\\photo.jpg");
    EXPECT_EQ(gFavoriteFile[3], "C:\\pics\\holiday.jpg");
    // Slots 3 and 5 both named the renamed file. The test pins that slot 3 takes the new path and
    // slot 5 keeps the old one.
    EXPECT_EQ(gFavoriteFile[5], "C:\\pics\\photo.jpg");
    EXPECT_EQ(gRecent1, "C:\\pics\\holiday.jpg");
    // The recent entry is replaced where it stands; the old path is not pushed down into the
    // second place.
    EXPECT_EQ(gRecent2, "");
}

// Takes write permission from the folder so that the rename itself fails after a valid answer.
// This needs an ordinary user, because mode bits do not stop root.
TEST_F(RenameTest, AFailedRenameKeepsTheFileAndTheDialog)
{
    RenameImgFrm& f = open();
    pick(f, 1);
    ::chmod(QFile::encodeName(machine.host("C:\\pics")).constData(), 0555);
    UiSeams::answerInputBox(QStringLiteral("holiday"));
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdRename);
    ::chmod(QFile::encodeName(machine.host("C:\\pics")).constData(), 0755);
    // The folder's mode is put back ahead of this ASSERT, which leaves the function at once on
    // failure and would otherwise leave a folder that cannot be cleaned up.
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    // Just the start is compared: the system's own reason follows the blank line. The name already
    // carries the extension added to "holiday".
    EXPECT_TRUE(prompts().at(0).startsWith("Unable to rename selected file to: holiday.jpg\r\n\r\n"));
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kCritical);
    EXPECT_TRUE(platform::fileExists("C:\\pics\\photo.jpg"));
    EXPECT_TRUE(RenameImgFrm::isLoaded());
}

} // namespace
