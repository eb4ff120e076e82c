// Drive, folder and file lists on real temporary folders: the change chain, the folder
// list's negative indices, patterns and hidden files, and unavailable drives.
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "TestMachine.h"
#include "UiSeams.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "ui/FileControls.h"

using corvtest::errorOf;

namespace {

// A picker pane as the windows wire it: drive -> folder -> files.
class FileControlsTest : public corvtest::MachineTest {
protected:
    ui::Form* form = nullptr;
    ui::DriveListBox* Drive1 = nullptr;
    ui::DirListBox* Dir1 = nullptr;
    ui::FileListBox* File1 = nullptr;
    QStringList log;

    void SetUp() override
    {
        // The mixed case is on purpose: beach.JPG has to pass the pattern *.jpg, and a sort that
        // minds case would put Summer before autumn. The names with a leading dot are the hidden
        // ones, which neither list shows.
        machine.writeFile(QStringLiteral("C:\\Pics\\beach.JPG"), "x");
        machine.writeFile(QStringLiteral("C:\\Pics\\Alps.bmp"), "x");
        machine.writeFile(QStringLiteral("C:\\Pics\\notes.txt"), "x");
        machine.writeFile(QStringLiteral("C:\\Pics\\.hidden.bmp"), "x");
        machine.makeDir(QStringLiteral("C:\\Pics\\Summer"));
        machine.makeDir(QStringLiteral("C:\\Pics\\autumn"));
        machine.makeDir(QStringLiteral("C:\\Pics\\.cache"));
        machine.writeFile(QStringLiteral("A:\\floppy.gif"), "x");

        form = new ui::Form(QStringLiteral("PickerFrm"));
        form->Load();
        Drive1 = new ui::DriveListBox(form);
        Dir1 = new ui::DirListBox(form);
        File1 = new ui::FileListBox(form);
        File1->setPattern(QStringLiteral("*.bmp;*.jpg"));
        // Each handler logs before it sets the next control, so the log reads in chain order, and
        // a step that fails still leaves its own entry.
        Drive1->Change = [this] {
            log << QStringLiteral("drive");
            Dir1->setPath(Drive1->Drive());
        };
        Dir1->Change = [this] {
            log << QStringLiteral("dir");
            File1->setPath(Dir1->Path());
        };
    }
    void TearDown() override { delete form; }

    QStringList files() const
    {
        QStringList out;
        for (int i = 0; i < File1->ListCount(); ++i)
            out << File1->List(i);
        return out;
    }
};

TEST_F(FileControlsTest, SettingFromCodeRunsTheChainBeforeTheSetterReturns)
{
    Dir1->setPath(QStringLiteral("c:\\Pics"));
    EXPECT_EQ(log, QStringList{"dir"});
    EXPECT_EQ(File1->Path(), Dir1->Path());
    EXPECT_EQ(files(), (QStringList{"Alps.bmp", "beach.JPG"})) << "pattern without regard to case, hidden left out";

    log.clear();
    // The handler passes "a:" on to the folder list, which opens that drive's current folder, here
    // its root. The file list follows in turn.
    Drive1->setDrive(QStringLiteral("a:"));
    EXPECT_EQ(log, (QStringList{"drive", "dir"}));
    EXPECT_EQ(Drive1->Drive(), QStringLiteral("a:"));
    EXPECT_EQ(Dir1->Path(), QStringLiteral("A:\\"));
    EXPECT_EQ(files(), QStringList{}) << "a GIF is not in the pattern";

    log.clear();
    // Only the letter counts, in either case and whatever comes after it, so this names the drive
    // already chosen.
    Drive1->setDrive(QStringLiteral("A:\\anything"));
    EXPECT_TRUE(log.isEmpty()) << "the same drive is no change";
    Drive1->setDrive(QStringLiteral("C"));
    // The letter comes back in lower case, with the volume label in brackets after it; a: above
    // came back without one.
    EXPECT_EQ(Drive1->Drive(), QStringLiteral("c: [TESTDISK]"));
}

// A folder in another letter case is another folder: setting it is a change that the chain
// follows, and a folder that has gone is not found again in its case twin.
TEST_F(FileControlsTest, AnotherSpellingIsAnotherFolder)
{
    // PICS and Pics stand side by side here, so the host's file system has to tell letter case
    // apart.
    machine.writeFile(QStringLiteral("C:\\PICS\\y.bmp"), "x");
    Dir1->setPath(QStringLiteral("C:\\PICS"));
    EXPECT_EQ(files(), QStringList{"y.bmp"});
    log.clear();
    Dir1->setPath(QStringLiteral("C:\\Pics"));
    EXPECT_EQ(log, QStringList{"dir"});
    EXPECT_EQ(File1->Path(), QStringLiteral("C:\\Pics"));
    EXPECT_EQ(files(), (QStringList{"Alps.bmp", "beach.JPG"}));
    log.clear();
    File1->setPath(QStringLiteral("C:\\PICS"));
    EXPECT_EQ(files(), QStringList{"y.bmp"});
    QDir(machine.hostDrive('C') + "/PICS").removeRecursively();
    // C:\Pics still exists at this point, so a lookup that ignored case would succeed where an
    // error is wanted.
    EXPECT_EQ(errorOf([&] { Dir1->setPath(QStringLiteral("C:\\PICS")); }), platform::err::PathNotFound);
    EXPECT_EQ(errorOf([&] { File1->setPath(QStringLiteral("c:\\pics")); }), platform::err::PathNotFound);
    // A refused path leaves the old one in place, even though its folder has gone by now.
    EXPECT_EQ(File1->Path(), QStringLiteral("C:\\PICS"));
}

TEST_F(FileControlsTest, FolderListCountsParentsNegativeAndSubfoldersFromZero)
{
    Dir1->setPath(QStringLiteral("C:\\Pics\\"));
    EXPECT_EQ(Dir1->Path(), QStringLiteral("C:\\Pics"));
    EXPECT_EQ(Dir1->ListIndex(), -1);
    // Index -1 is the open folder, -2 its parent and so on up to the root. C:\Pics is one level
    // deep, so -3 gives an empty string; with Summer open, one level further down, -3 is the root.
    EXPECT_EQ(Dir1->List(-1), QStringLiteral("C:\\Pics"));
    EXPECT_EQ(Dir1->List(-2), QStringLiteral("C:\\"));
    EXPECT_EQ(Dir1->List(-3), QString());
    ASSERT_EQ(Dir1->ListCount(), 2);
    EXPECT_EQ(Dir1->List(0), QStringLiteral("C:\\Pics\\autumn"));
    EXPECT_EQ(Dir1->List(1), QStringLiteral("C:\\Pics\\Summer"));
    Dir1->setListIndex(-2);
    EXPECT_EQ(Dir1->Path(), QStringLiteral("C:\\Pics")) << "highlighting is not opening";
    // Reading past the root gives an empty string, but setting the index there is an error.
    EXPECT_EQ(errorOf([&] { Dir1->setListIndex(-3); }), platform::err::InvalidPropertyValue);
    Dir1->setPath(Dir1->List(1));
    EXPECT_EQ(Dir1->ListCount(), 0);
    EXPECT_EQ(Dir1->List(-3), QStringLiteral("C:\\"));
}

TEST_F(FileControlsTest, BareDriveOpensThatDrivesCurrentFolder)
{
    platform::Drives::setCurrentDir(QStringLiteral("C:\\Pics\\Summer"));
    // Without a backslash the path is relative to the drive's current folder; "C:\" would mean the
    // root.
    Dir1->setPath(QStringLiteral("c:"));
    EXPECT_EQ(Dir1->Path(), QStringLiteral("C:\\Pics\\Summer"));
}

TEST_F(FileControlsTest, UnavailableDrivesAndMissingFolders)
{
    Dir1->setPath(QStringLiteral("C:\\Pics"));
    // A letter that is no drive at all.
    EXPECT_EQ(errorOf([&] { Drive1->setDrive(QStringLiteral("q")); }), platform::err::DeviceUnavailable);
    // A letter with no drive behind it gives DeviceUnavailable, while a missing folder on a drive
    // that is there gives PathNotFound. Neither failure moves the list from C:\Pics.
    EXPECT_EQ(errorOf([&] { Dir1->setPath(QStringLiteral("Q:\\")); }), platform::err::DeviceUnavailable);
    EXPECT_EQ(errorOf([&] { Dir1->setPath(QStringLiteral("C:\\Gone")); }), platform::err::PathNotFound);
    EXPECT_EQ(Dir1->Path(), QStringLiteral("C:\\Pics"));

    // A listed drive that is not ready is selected, and its change handler meets the error.
    const QString host = machine.addDrive('E', platform::DriveType::Removable);
    // The drive lives in a host folder. Removing that folder leaves E among the drives with
    // nothing to read on it.
    QDir(host).removeRecursively();
    Drive1->Refresh();
    log.clear();
    // The error comes from Dir1->setPath() in the Change handler and passes out through
    // setDrive(). By then e: is selected and "drive" logged, but the folder list has not moved and
    // "dir" is missing.
    EXPECT_EQ(errorOf([&] { Drive1->setDrive(QStringLiteral("e")); }), platform::err::DeviceUnavailable);
    EXPECT_EQ(log, QStringList{"drive"});
    EXPECT_EQ(Drive1->Drive(), QStringLiteral("e:"));
    EXPECT_EQ(Dir1->Path(), QStringLiteral("C:\\Pics"));
}

TEST_F(FileControlsTest, FileListSelectionAndFileName)
{
    File1->setPath(QStringLiteral("C:\\Pics"));
    File1->setMultiSelect(ui::kMultiSelectExtended);
    EXPECT_EQ(File1->ListIndex(), -1);
    EXPECT_EQ(File1->FileName(), QString());
    // The name is matched without regard to case, and FileName() gives it back as it is spelled on
    // disk.
    File1->setFileName(QStringLiteral("BEACH.jpg"));
    EXPECT_EQ(File1->ListIndex(), 1);
    EXPECT_EQ(File1->FileName(), QStringLiteral("beach.JPG"));
    // The current row and the selection are separate in a multi-select list: setting the name
    // moves ListIndex without selecting, and selecting row 0 leaves ListIndex at 1.
    EXPECT_FALSE(File1->Selected(1));
    File1->setSelected(0, true);
    EXPECT_EQ(File1->ListIndex(), 1);

    machine.writeFile(QStringLiteral("C:\\Pics\\cliff.bmp"), "x");
    File1->Refresh();
    EXPECT_EQ(File1->ListCount(), 3);
    EXPECT_EQ(File1->ListIndex(), -1);

    // A name with a wildcard becomes the pattern instead of choosing a file.
    File1->setFileName(QStringLiteral("*.txt"));
    EXPECT_EQ(File1->Pattern(), QStringLiteral("*.txt"));
    EXPECT_EQ(files(), QStringList{"notes.txt"});
    EXPECT_EQ(errorOf([&] { File1->setPath(QStringLiteral("C:\\Nowhere")); }), platform::err::PathNotFound);
}

} // namespace

namespace {

TEST_F(FileControlsTest, ARefreshShowsTheFolderAsItIsNowAndDropsTheSelection)
{
    Dir1->setPath(QStringLiteral("c:\\Pics"));
    File1->setMultiSelect(ui::kMultiSelectSimple);
    // The first round catches a Refresh() that does nothing when the folder reads the same: the
    // selection has to go then too.
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "a file added" : "the folder as it was");
        File1->setListIndex(1);
        File1->setSelected(1, true);
        if (changed)
            machine.writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), "x");
        File1->Refresh();
        const QStringList expected = changed ? QStringList{"Alps.bmp", "beach.JPG", "cat.jpg"} : QStringList{"Alps.bmp", "beach.JPG"};
        EXPECT_EQ(files(), expected);
        EXPECT_EQ(File1->SelCount(), 0);
        EXPECT_EQ(File1->ListIndex(), -1);
    }
}

} // namespace

namespace {

// Enter on a row in a form without a default button opens it as a double-click does; a row
// whose folder went gives the list's own box naming it, and the list shows what is left. A
// drive that went with it leaves the list where it was.
TEST_F(FileControlsTest, EnterOnARowWhoseFolderWentNamesItAndShowsWhatIsLeft)
{
    Dir1->setPath(QStringLiteral("C:\\Pics"));
    ASSERT_EQ(Dir1->List(1), QStringLiteral("C:\\Pics\\Summer"));
    // Removed after the list was read, so the row for Summer is still there to press Enter on.
    ASSERT_TRUE(QDir(machine.host(QStringLiteral("C:\\Pics\\Summer"))).removeRecursively());
    Dir1->setFocus();
    // Rows count from the top with the parent folders among them, unlike List(), which counts
    // subfolders from 0. The last row is the last subfolder, List(1).
    Dir1->setCurrentRow(Dir1->count() - 1);
    log.clear();
    // The answer has to be ready before the key, because the box opens and closes within
    // keyClick().
    corvtest::UiSeams::answerMsgBox(ui::kOK);
    QTest::keyClick(Dir1, Qt::Key_Return);
    ASSERT_EQ(corvtest::UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(corvtest::UiSeams::msgBoxes()[0].prompt, "Unable to open the folder:\r\n\r\nC:\\Pics\\Summer\r\n\r\nPath not found...");
    EXPECT_EQ(Dir1->Path(), QStringLiteral("C:\\Pics"));
    // The list was read again although its path stayed the same, and only autumn is left.
    EXPECT_EQ(Dir1->ListCount(), 1);
    EXPECT_TRUE(log.isEmpty()) << "the folder is the same";

    // The floppy taken out: its own words, and nothing else moves.
    machine.makeDir(QStringLiteral("A:\\Sub\\Deeper"));
    Dir1->setPath(QStringLiteral("A:\\Sub"));
    ASSERT_TRUE(QDir(machine.hostDrive('A')).removeRecursively());
    Dir1->setCurrentRow(Dir1->count() - 1);
    corvtest::UiSeams::answerMsgBox(ui::kOK);
    QTest::keyClick(Dir1, Qt::Key_Return);
    // The boxes add up over the test, so this second one is at index 1.
    ASSERT_EQ(corvtest::UiSeams::msgBoxes().size(), 2u);
    EXPECT_EQ(corvtest::UiSeams::msgBoxes()[1].prompt, "Unable to open the folder:\r\n\r\nA:\\Sub\\Deeper\r\n\r\nDevice unavailable...");
    EXPECT_EQ(Dir1->Path(), QStringLiteral("A:\\Sub"));
}

} // namespace
