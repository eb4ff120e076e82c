// Delete Image(s) and Delete Empty Folder.
#include "FileToolsTest.h"
#include "filetools/DeleteFolderFrm.h"
#include "filetools/DeleteImgFrm.h"

using namespace filetest;

namespace {

// The fixture puts three pictures in C:\pics and makes the middle one current, so every test
// starts with two files that may go and one that the dialog refuses to delete. A test queues the
// answers to the coming boxes before the click that raises them, then compares three things: the
// boxes shown, the paths the shell asked about and the entries left on the host.
class DeleteTest : public FileToolsTest {
protected:
    void SetUp() override
    {
        FileToolsTest::SetUp();
        pictures("C:\\pics\\", {"a.jpg", "b.jpg", "c.jpg"});
        gCurrentImage = QStringLiteral("C:\\pics\\b.jpg");
    }
    // The reference is good only while the dialog stays loaded. A test that lets a dialog close
    // has to call this again, as the delete tests do for their next round.
    template <class F>
    F& open()
    {
        F& f = F::instance();
        f.Show();
        QCoreApplication::processEvents();
        return f;
    }
    // A click flips this one row and leaves the others as they are, so a second click on the same
    // row deselects it. The event goes to the viewport because that is the widget in which an item
    // view receives its mouse events.
    static void toggle(ui::ListBox* list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemPoint(list, row));
    }
};

TEST_F(DeleteTest, OneFileGoesThroughTheShellsQuestionSeveralThroughTheCount)
{
    DeleteImgFrm& f = open<DeleteImgFrm>();
    EXPECT_EQ(f.Dir1->Path(), "C:\\pics");
    EXPECT_EQ(f.File1->SelCount(), 0); // the folder opens; the picture is not selected

    // Only the shown picture: refused, nothing asked of the shell.
    toggle(f.File1, 1);
    // The box comes up and is answered inside the click, so its answer has to be in the queue
    // beforehand.
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdDelete);
    EXPECT_EQ(prompts(), QStringList{"Unable to delete this file, image is currently open..."});
    EXPECT_TRUE(shellAsked.isEmpty());

    // One other file: the shell asks; refused there, the file stays and the dialog closes.
    const size_t mark = shownSoFar();
    // The refusal left the dialog open with b.jpg still selected. This click takes b.jpg out and
    // the next puts a.jpg in, which makes the count one again; without it two files would be
    // selected and the count question would come instead of the shell's.
    toggle(f.File1, 1);
    toggle(f.File1, 0);
    shellAnswer = false;
    click(f.CmdDelete);
    settle();
    EXPECT_EQ(shellAsked, QStringList{"C:\\pics\\a.jpg"});
    EXPECT_TRUE(prompts(mark).isEmpty());
    EXPECT_EQ(hostEntries("C:\\pics\\").size(), 3);
    EXPECT_FALSE(DeleteImgFrm::isLoaded());

    // All three: the count question, the shown picture skipped with its own message.
    UiSeams::reset();
    // The list of shell questions belongs to the fixture and is emptied separately from the boxes.
    // With a.jpg still in it from the pass before, the check that the shell was not asked would
    // fail.
    shellAsked.clear();
    shellAnswer = true;
    DeleteImgFrm& g = open<DeleteImgFrm>();
    // Answers are taken in the order queued: Yes to the count question, then OK to the message
    // about b.jpg.
    UiSeams::answerMsgBox(ui::kYes);
    UiSeams::answerMsgBox(ui::kOK);
    click(g.CmdSelectAll);
    click(g.CmdDelete);
    settle();
    EXPECT_EQ(prompts(), QStringList({"You are about to delete 3 files from the directory:\r\n\r\nC:\\pics\\\r\n\r\nAre you sure?",
                                      "Unable to delete:\r\n\r\nC:\\pics\\b.jpg\r\n\r\nImage is currently open..."}));
    EXPECT_TRUE(shellAsked.isEmpty());
    EXPECT_EQ(hostEntries("C:\\pics\\"), QStringList{"b.jpg"});
    EXPECT_FALSE(DeleteImgFrm::isLoaded());
}

// Both rounds delete every file and differ only in the answer to the question about the empty
// folder. No keeps the folder and the dialog, Yes removes the folder and closes the dialog.
TEST_F(DeleteTest, AnEmptiedFolderIsOfferedForRemoval)
{
    // With no current picture nothing is skipped, so Select All can really empty the folder.
    gCurrentImage.clear();
    struct Case {
        int answer;
        bool folderStays;
        bool dialogStays;
    } cases[] = {{ui::kNo, true, true}, {ui::kYes, false, false}};
    for (const Case& c : cases) {
        pictures("C:\\pics\\", {"a.jpg", "b.jpg"});
        // SetUp() left this third file behind. In the second round it is already gone and the call
        // merely returns false.
        QFile::remove(machine.host("C:\\pics\\c.jpg"));
        UiSeams::reset();
        DeleteImgFrm& f = open<DeleteImgFrm>();
        f.Drive1->setDrive("C:");
        f.Dir1->setPath("C:\\pics");
        UiSeams::answerMsgBox(ui::kYes);
        UiSeams::answerMsgBox(c.answer);
        click(f.CmdSelectAll);
        click(f.CmdDelete);
        settle();
        EXPECT_EQ(prompts().back(), "This directory is empty:\r\n\r\nC:\\pics\\\r\n\r\nWould you like to delete it?");
        EXPECT_EQ(platform::folderExists("C:\\pics"), c.folderStays);
        EXPECT_EQ(DeleteImgFrm::isLoaded(), c.dialogStays);
        // After Yes the dialog is gone and f must not be touched, so everything that uses it stays
        // inside this branch. After No it has to be unloaded here, or the next round would open
        // the same dialog again.
        if (c.dialogStays) {
            EXPECT_EQ(f.File1->ListCount(), 0);
            f.Unload();
            settle();
        }
        machine.makeDir("C:\\pics");
    }
}

// A delete of many files holds the dialog: its Cancel (the button, its access key, Esc, the
// close box) stops the run after the file under way and closes the dialog, which asks nothing
// more, not even about the folder the whole selection would have emptied.
TEST_F(DeleteTest, CancelMidRunStopsAfterTheFileUnderWay)
{
    gCurrentImage.clear();
    struct Case {
        const char* how;
        std::function<void(DeleteImgFrm&)> cancel;
    } cases[] = {
        {"Cancel", [](DeleteImgFrm& f) { click(f.CmdCancel); }},
        {"Esc", [](DeleteImgFrm& f) { key(f.File1, Qt::Key_Escape); }},
        {"Alt+C", [](DeleteImgFrm& f) { QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier); }},
        {"close box", [](DeleteImgFrm& f) { f.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        pictures("C:\\many\\", {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
        UiSeams::reset();
        DeleteImgFrm& f = open<DeleteImgFrm>();
        f.Dir1->setPath("C:\\many");
        click(f.CmdSelectAll);
        // Two callbacks are chained. Answering Yes starts the watch on b.jpg, and the cancel under
        // test is carried out once that file has left the disk. Cancelling from the test body
        // would be too late, because the run goes on inside the click and settle() below.
        UiSeams::answerMsgBox(ui::kYes, [&] { whenGone("C:\\many\\b.jpg", [&] { c.cancel(f); }); });
        click(f.CmdDelete);
        settle();
        EXPECT_EQ(prompts(), QStringList{"You are about to delete 5 files from the directory:\r\n\r\nC:\\many\\\r\n\r\nAre you sure?"});
        // The files go in list order: a.jpg and b.jpg were deleted before the cancel, and c.jpg
        // was never begun.
        EXPECT_EQ(hostEntries("C:\\many\\"), QStringList({"c.jpg", "d.jpg", "e.jpg"}));
        EXPECT_FALSE(DeleteImgFrm::isLoaded());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
}

// While the run goes on, the hourglass shows and nothing else in the dialog acts: the
// selection, the folder and the list stay as the count question named them.
TEST_F(DeleteTest, OnlyCancelActsWhileALongDeleteRuns)
{
    gCurrentImage.clear();
    // Only the first four of the six files get selected. The other two show whether Select All,
    // Inverse or the click on row 5 managed to widen the selection during the run.
    pictures("C:\\many\\", {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"});
    // The subfolder gives the Down and Return keys below somewhere to go, so a folder list that
    // still acted would change the folder.
    machine.makeDir("C:\\many\\sub");
    DeleteImgFrm& f = open<DeleteImgFrm>();
    f.Dir1->setPath("C:\\many");
    for (int row : {0, 1, 2, 3})
        toggle(f.File1, row);
    // This start value differs from the hourglass, so the test also fails when the callback never
    // runs.
    int pointer = -1;
    UiSeams::answerMsgBox(ui::kYes, [&] {
        whenGone("C:\\many\\a.jpg", [&] {
            pointer = ui::Screen::MousePointer();
            click(f.CmdSelectNone);
            click(f.CmdSelectAll);
            click(f.CmdInverse);
            toggle(f.File1, 5);
            key(f.File1, Qt::Key_Delete);
            // A second run started from here would ask its own question, which the single expected
            // prompt rules out.
            click(f.CmdDelete);
            key(f.Dir1, Qt::Key_Down);
            key(f.Dir1, Qt::Key_Return);
        });
    });
    click(f.CmdDelete);
    settle();
    EXPECT_EQ(pointer, ui::kHourglass);
    EXPECT_EQ(prompts(), QStringList{"You are about to delete 4 files from the directory:\r\n\r\nC:\\many\\\r\n\r\nAre you sure?"});
    EXPECT_TRUE(shellAsked.isEmpty());
    EXPECT_EQ(hostEntries("C:\\many\\"), QStringList({"e.jpg", "f.jpg"}));
    EXPECT_TRUE(platform::folderExists("C:\\many\\sub"));
    EXPECT_FALSE(DeleteImgFrm::isLoaded());
}

TEST_F(DeleteTest, DeleteKeyInTheFileListTakesTheFocusedEntry)
{
    DeleteImgFrm& f = open<DeleteImgFrm>();
    // The order of the clicks matters. Both rows end up selected, but a.jpg was clicked last and
    // has the focus, so the key takes that one file and c.jpg stays although it is selected.
    toggle(f.File1, 2);
    toggle(f.File1, 0); // a selected and focused, c selected
    key(f.File1, Qt::Key_Delete);
    EXPECT_EQ(shellAsked, QStringList{"C:\\pics\\a.jpg"});
    EXPECT_EQ(hostEntries("C:\\pics\\"), QStringList({"b.jpg", "c.jpg"}));
    EXPECT_TRUE(DeleteImgFrm::isLoaded());
    // The shown picture: refused, the dialog stays.
    f.File1->setListIndex(0);
    // With a.jpg gone, row 0 is now b.jpg, the current picture.
    UiSeams::answerMsgBox(ui::kOK);
    key(f.File1, Qt::Key_Delete);
    EXPECT_EQ(prompts(), QStringList{"Unable to delete this file, image is currently open..."});
    EXPECT_TRUE(platform::fileExists("C:\\pics\\b.jpg"));
}

TEST_F(DeleteTest, DeleteKeyInTheFolderList)
{
    machine.makeDir("C:\\pics\\sub\\deeper");
    machine.makeDir("C:\\pics\\empty");
    DeleteImgFrm& f = open<DeleteImgFrm>();
    // A folder with only a subfolder: not empty, nothing deleted.
    f.Dir1->setPath("C:\\pics\\sub");
    UiSeams::answerMsgBox(ui::kOK);
    key(f.Dir1, Qt::Key_Delete);
    EXPECT_EQ(prompts(), QStringList{"Unable to delete the directory:\r\n\r\nC:\\pics\\sub\\\r\n\r\nThe selected path is not empty..."});
    EXPECT_TRUE(platform::folderExists("C:\\pics\\sub\\deeper"));

    // An empty folder: asked, removed, the list moves to the parent.
    f.Dir1->setPath("C:\\pics\\empty");
    UiSeams::answerMsgBox(ui::kYes);
    key(f.Dir1, Qt::Key_Delete);
    EXPECT_FALSE(platform::folderExists("C:\\pics\\empty"));
    EXPECT_EQ(f.Dir1->Path(), "C:\\pics");
}

// Each case gives a folder, the answer to the question if one is expected, the message that
// follows and whether the folder goes. The two cases for C:\empty must stay in this order, since
// the second removes it.
TEST_F(DeleteTest, DeleteEmptyFolderRemovesOnlyOneEmptyFolder)
{
    machine.makeDir("C:\\pics\\sub\\deeper");
    machine.makeDir("C:\\real");
    QFile::link(machine.host("C:\\real"), machine.host("C:\\pics") + "/alias");
    // The dot file does not stop the question from being asked, but it makes the removal itself
    // fail, because the folder is not really empty.
    machine.writeFile("C:\\hiddenonly\\.keep", "k");
    machine.makeDir("C:\\empty");
    const QString remove = "Unable to remove the selected folder.\r\n\r\n";
    struct Case {
        const char* folder;
        int answer;          // 0: no question
        QString message;     // the message, or its start for failures
        bool removed;
    } cases[] = {
        {"C:\\", 0, "You may not delete the root folder on your hard drive...", false},
        {"A:\\", 0, "You may not delete the root folder on your hard drive...", false},
        {"C:\\pics", 0, "The selected folder is not empty, unable to delete...", false},
        {"C:\\pics\\sub", ui::kYes, remove, false},   // subfolders only: asked, then refused
        {"C:\\pics\\alias", ui::kYes, remove, false}, // a link: never removed through
        {"C:\\hiddenonly", ui::kYes, remove, false},
        {"C:\\empty", ui::kNo, {}, false},
        {"C:\\empty", ui::kYes, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        UiSeams::reset();
        DeleteFolderFrm& f = open<DeleteFolderFrm>();
        f.Drive1->setDrive(QString(c.folder).left(2));
        f.Dir1->setPath(c.folder);
        // The queue follows the order of the boxes: the question first, if there is one, then the
        // message.
        if (c.answer)
            UiSeams::answerMsgBox(c.answer);
        if (!c.message.isEmpty())
            UiSeams::answerMsgBox(ui::kOK);
        key(f.Dir1, Qt::Key_Delete);
        settle();
        const QStringList shown = prompts();
        if (c.answer) {
            EXPECT_EQ(shown.value(0), QString("You are about to delete the folder:\r\n\r\n") + c.folder + "\r\n\r\nAre you sure?");
        }
        if (!c.message.isEmpty()) {
            // On an empty list value(-1) gives an empty string, so a missing message fails the
            // check and does not crash the test.
            EXPECT_TRUE(shown.value(shown.size() - 1).startsWith(c.message)) << shown.join("|").toStdString();
        }
        EXPECT_EQ(platform::pathExists(c.folder), !c.removed);
        EXPECT_EQ(DeleteFolderFrm::isLoaded(), !c.removed);
        if (DeleteFolderFrm::isLoaded()) {
            DeleteFolderFrm::instance().Unload();
            settle();
        }
    }
    EXPECT_TRUE(platform::folderExists("C:\\real"));
    EXPECT_TRUE(platform::folderExists("C:\\pics\\sub\\deeper"));
}

// A write-protected floppy (a read-only folder) and a read-only folder keep their empty
// folders, also for the administrator, as they keep their files; each refusal is one box.
TEST_F(DeleteTest, ProtectedFoldersStayWithOneBoxEach)
{
    enum How { FolderDialog, ImagesButton, ImagesFolderKey };
    const QString imagesBox = "Unable to delete the selected directory.\r\n\r\nPermission denied...";
    struct Case {
        How how;
        QString folder;
        const char* parent; // the host folder below the drive that is read-only
        QStringList boxes;
    } cases[] = {
        {FolderDialog, "A:\\empty", "",
         {"You are about to delete the folder:\r\n\r\nA:\\empty\r\n\r\nAre you sure?",
          "Unable to remove the selected folder.\r\n\r\nPermission denied..."}},
        {FolderDialog, "C:\\ro\\empty", "ro",
         {"You are about to delete the folder:\r\n\r\nC:\\ro\\empty\r\n\r\nAre you sure?",
          "Unable to remove the selected folder.\r\n\r\nPermission denied..."}},
        {ImagesButton, "A:\\empty", "",
         {"This directory is empty:\r\n\r\nA:\\empty\r\n\r\nWould you like to delete it?", imagesBox}},
        {ImagesFolderKey, "C:\\ro\\empty", "ro",
         {"This directory is empty:\r\n\r\nC:\\ro\\empty\\\r\n\r\nWould you like to delete it?", imagesBox}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " " + std::to_string(c.how));
        UiSeams::reset();
        machine.makeDir(c.folder);
        // On a POSIX system the right to remove a folder lies with the folder that holds it, so
        // the parent loses its write permission and not the empty folder. An empty parent text
        // gives the drive's own host folder, which makes the whole floppy write-protected. The
        // kernel does not hold root to these bits, so for root the refusal has to come from the
        // program.
        const QByteArray parent = QFile::encodeName(machine.hostDrive(c.folder[0]) + "/" + c.parent);
        ::chmod(parent.constData(), 0555);
        UiSeams::answerMsgBox(ui::kYes);
        UiSeams::answerMsgBox(ui::kOK);
        if (c.how == FolderDialog) {
            DeleteFolderFrm& f = open<DeleteFolderFrm>();
            f.Drive1->setDrive(c.folder.left(2));
            f.Dir1->setPath(c.folder);
            click(f.CmdDelete);
        } else {
            DeleteImgFrm& f = open<DeleteImgFrm>();
            f.Drive1->setDrive(c.folder.left(2));
            f.Dir1->setPath(c.folder);
            if (c.how == ImagesButton)
                click(f.CmdDelete);
            else
                key(f.Dir1, Qt::Key_Delete);
        }
        // Everything pending must run while the parent is still read-only. The mode is put back
        // straight afterwards, so that later rounds and the clean-up can change the folder again.
        settle();
        ::chmod(parent.constData(), 0755);
        EXPECT_EQ(prompts(), c.boxes);
        EXPECT_EQ(UiSeams::msgBoxes().back().icon(), ui::kCritical);
        EXPECT_TRUE(platform::folderExists(c.folder));
        if (DeleteFolderFrm::isLoaded())
            DeleteFolderFrm::instance().Unload();
        if (DeleteImgFrm::isLoaded())
            DeleteImgFrm::instance().Unload();
        settle();
    }
}

} // namespace
