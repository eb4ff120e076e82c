// The panel's change chain, its drive fallback, the favorite folder and the quick folders.
#include "PickerTest.h"

using namespace pickertest;

namespace {

// Drives the folder panel on test hosts and checks how a change passes from drive to folder to
// file list, and where a pane lands when the change fails. A: and C: are given content here, while
// B: serves as the drive that is not available. Messages and popups are recorded by the fixture,
// so a test that looks at several steps clears the messages in between. Tests of a failure first
// move the list to A:\, so that ending on C:\Corvala proves a real move.
class PanelTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        machine.writeFile("A:\\show.cvq", "x");
        machine.writeFile("A:\\zz.cvq", "x");
        machine.writeFile("C:\\Mixed\\a.cvq", "x");
        machine.writeFile("C:\\Mixed\\b.bmp", "x");
        machine.makeDir("C:\\Mixed\\Sub");
        machine.makeDir("C:\\Empty");
    }
};

} // namespace

TEST_F(PanelTest, DriveFolderAndFileListsFormAChain)
{
    TestHost& h = host("LoadSlideFile");
    EXPECT_EQ(h.Dir1->Path(), "C:\\");
    EXPECT_EQ(h.File1->Path(), "C:\\");

    // Only the drive is set; the folder list and the file list have to follow by themselves.
    h.Drive1->setDrive("A");
    EXPECT_EQ(h.Dir1->Path(), "A:\\");
    EXPECT_EQ(h.File1->Path(), "A:\\");
    ASSERT_EQ(h.File1->ListCount(), 2);
    EXPECT_EQ(h.File1->ListIndex(), 0) << "first entry becomes the current item";

    h.Dir1->setPath("C:\\Empty");
    EXPECT_EQ(h.File1->ListCount(), 0);
    // With no entries there is no first one to select, so the index stays at -1 and no message
    // appears.
    EXPECT_EQ(h.File1->ListIndex(), -1);
    EXPECT_TRUE(boxes.empty());
}

// The forms are told apart by three results of one folder change: the current item, the calls of
// the host's File1_Click, and the pointer seen while the file list changes its path.
TEST_F(PanelTest, FolderChangeFormsSetTheCurrentItemAndPointerAsTheirRowSays)
{
    struct Case {
        const char* host;
        int listIndex;
        int file1Clicks;
        int pointerWhileListing;
    };
    const Case cases[] = {
        {"frmRenameShow", -1, 0, ui::kDefault},   // plain
        {"LoadSlideFile", 0, 0, ui::kDefault},    // first entry
        {"frmCopyImages", 0, 0, ui::kDefault},    // yield, first entry
        {"PackageFrm", 0, 1, ui::kDefault},       // package: the host's File1_Click as well
        {"SlideLoadFrm", -1, 0, ui::kHourglass},  // busy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        TestHost& h = host(c.host);
        // No pointer has this value in the cases, so the comparison fails if PathChange never
        // runs.
        int pointer = -1;
        h.File1->PathChange = [&] { pointer = ui::Screen::MousePointer(); };
        h.Dir1->setPath("C:\\Mixed");
        EXPECT_EQ(h.File1->Path(), "C:\\Mixed");
        // C:\Mixed holds one show, one picture and a subfolder, so each pattern used here finds
        // exactly one file.
        EXPECT_EQ(h.File1->ListCount(), 1);
        EXPECT_EQ(h.File1->ListIndex(), c.listIndex);
        // Selecting the first entry does not by itself reach the host's File1_Click: LoadSlideFile
        // also ends on item 0 but counts no click, whereas PackageFrm counts one.
        EXPECT_EQ(h.file1Clicks, c.file1Clicks);
        EXPECT_EQ(pointer, c.pointerWhileListing);
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        h.Unload();
    }
}

TEST_F(PanelTest, BusyDriveChangeShowsTheHourglassWhileTheDriveIsRead)
{
    TestHost& h = host("frmCopyImages");
    h.Drive1->setDrive("A");
    // One sample means that setting the drive changed the folder once, and the pointer was noted
    // during that change. Afterwards it would already be back to the default.
    ASSERT_EQ(h.pointerAtFolderChange.size(), 1u);
    EXPECT_EQ(h.pointerAtFolderChange[0], ui::kHourglass);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    TestHost& plain = host("OpenFrm");
    plain.Drive1->setDrive("A");
    ASSERT_EQ(plain.pointerAtFolderChange.size(), 1u);
    EXPECT_EQ(plain.pointerAtFolderChange[0], ui::kDefault);
}

TEST_F(PanelTest, UnavailableDriveIsReportedAndThePaneReturnsToTheProgramFolder)
{
    struct Case {
        const char* host;
        int pane;
        const char* title;
    };
    const Case cases[] = {
        {"LoadSlideFile", 1, "Corvala"},
        {"SlideLoadFrm", 1, "Corvala"},   // busy form
        {"PackageFrm", 1, "Corvala - [Package Slide Show]"},
        {"PackageFrm", 2, "Corvala - [Package Slide Show]"},
        {"frmCopyFloppy", 2, "Corvala"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " pane " + std::to_string(c.pane));
        boxes.clear();
        TestHost& h = host(c.host);
        ui::DriveListBox* drive = c.pane == 1 ? h.Drive1 : h.Drive2;
        ui::DirListBox* dir = c.pane == 1 ? h.Dir1 : h.Dir2;
        dir->setPath("A:\\");
        drive->setDrive("B");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].prompt, "The selected drive is currently not available...");
        EXPECT_EQ(boxes[0].buttons, ui::kExclamation);
        EXPECT_EQ(boxes[0].title, c.title);
        // Only the letter and colon are compared, so whatever the drive list shows after them does
        // not matter.
        EXPECT_EQ(drive->Drive().left(2), "c:");
        EXPECT_EQ(dir->Path(), "C:\\Corvala");
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        h.Unload();
    }
}

TEST_F(PanelTest, QuickFolderMenuShowsOnlyNamedFoldersAndKeepsHiddenItemsHidden)
{
    gQuickFolder1 = "One";
    gQuickFolder3 = "Three";
    gQuickFolder4 = "Four";
    TestHost& h = host("OpenFrm");
    const QString close = ">>  Close Menu  <<          (Esc)";

    h.CmdFF_MouseDown(ui::kLeftButton, 0, 0, 0);
    h.CmdFF_MouseDown(ui::kMiddleButton, 0, 0, 0);
    EXPECT_TRUE(popups.empty()) << "only the right button opens the menu";

    h.CmdFF_MouseDown(ui::kRightButton, 0, 0, 0);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].menu, h.mnuPopup);
    EXPECT_EQ(popups[0].defaultItem, h.mnuCloseMenu);
    EXPECT_EQ(popupCaptions[0], QStringList({close, "-", "One", "Three", "Four"}));

    // Quick folder 2 was unnamed at the first right click, which hid its item. Naming it now does
    // not bring the item back in this window; the new window further down does show it.
    gQuickFolder2 = "Two";
    h.CmdFF_MouseDown(ui::kRightButton, 0, 0, 0);
    EXPECT_EQ(popupCaptions[1], QStringList({close, "-", "One", "Three", "Four"})) << "a hidden item stays hidden";

    // Choosing the close item does nothing.
    const QString before = h.Dir1->Path();
    popupChoice = [&](const ui::PopupRequest&) { return h.mnuCloseMenu; };
    h.CmdFF_MouseDown(ui::kRightButton, 0, 0, 0);
    EXPECT_EQ(h.Dir1->Path(), before);
    EXPECT_TRUE(boxes.empty());

    // A fresh window starts with all items visible.
    h.Unload();
    TestHost& again = host("OpenFrm");
    again.CmdFF_MouseDown(ui::kRightButton, 0, 0, 0);
    EXPECT_EQ(popupCaptions.back(), QStringList({close, "-", "One", "Two", "Three", "Four"}));
}

TEST_F(PanelTest, NoQuickFolderNamedOpensNoMenuAndHidesAllItems)
{
    TestHost& h = host("OpenFrm");
    h.CmdFF_MouseDown(ui::kRightButton, 0, 0, 0);
    EXPECT_TRUE(popups.empty());
    // The right click hides the unnamed items even though no menu opens in the end.
    for (ui::Menu* m : {h.mnuFolder1, h.mnuFolder2, h.mnuFolder3, h.mnuFolder4})
        EXPECT_FALSE(m->Visible());
}

TEST_F(PanelTest, QuickFolderFailuresReportAndReturnToTheProgramFolder)
{
    // %1 is the number of the quick folder and %2 the error text, to which the message adds three
    // dots.
    const QString quickMsg = "Unable to change directory to Quick Path %1.\r\n\r\n%2...";
    gQuickFolder2 = "Gone";
    gQuickFolderPath2 = "C:\\Gone\\";
    gQuickFolder3 = "No disk";
    gQuickFolderPath3 = "B:\\Pics\\";

    TestHost& h = host("OpenFrm");
    h.Dir1->setPath("A:\\");
    // The handler is called directly, so no menu has to be opened first.
    h.mnuFolder2_Click();
    ASSERT_EQ(boxes.size(), 1u) << "a missing folder on an available drive: one message";
    EXPECT_EQ(boxes[0].prompt, quickMsg.arg(2).arg(desc(platform::err::PathNotFound)));
    EXPECT_EQ(boxes[0].buttons, ui::kInformation);
    EXPECT_EQ(boxes[0].title, "Corvala");
    EXPECT_EQ(h.Drive1->Drive().left(2), "c:");
    EXPECT_EQ(h.Dir1->Path(), "C:\\Corvala");

    boxes.clear();
    h.Dir1->setPath("A:\\");
    h.mnuFolder3_Click();
    // On a drive that is not available two messages come in a fixed order, first the drive's own
    // and then the quick folder's with its error. A folder missing from a ready drive, as above,
    // gives just the second kind.
    ASSERT_EQ(boxes.size(), 2u) << prompts().join(" | ").toStdString();
    EXPECT_EQ(boxes[0].prompt, "The selected drive is currently not available...");
    EXPECT_EQ(boxes[1].prompt, quickMsg.arg(3).arg(desc(platform::err::DeviceUnavailable)));
    EXPECT_EQ(h.Dir1->Path(), "C:\\Corvala");
}

TEST_F(PanelTest, SecondPaneQuickFolderFailureMovesOnlyTheSecondPane)
{
    gQuickFolder3 = "Gone";
    gQuickFolderPath3 = "C:\\Gone\\";
    TestHost& h = host("frmCopyImages");
    h.Dir1->setPath("C:\\Mixed");
    h.Dir2->setPath("A:\\");
    // The first digit is the quick folder and the second the pane, so this is quick folder 3 for
    // pane 2. Pane 1 sits on C:\Mixed, away from C:\Corvala, so that a wrong move of it would
    // show.
    h.mnuFolder32_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].prompt.startsWith("Unable to change directory to Quick Path 3."));
    EXPECT_EQ(h.Dir2->Path(), "C:\\Corvala");
    EXPECT_EQ(h.Dir1->Path(), "C:\\Mixed");
}

TEST_F(PanelTest, FavoriteFolderOnAnUnavailableOrChangedDrive)
{
    // Not ready: only the drive message, both lists on the program folder.
    gFavoriteFolder = "B:\\Pics";
    TestHost& h = host("OpenFrm");
    h.Dir1->setPath("A:\\");
    h.CmdFF_Click();
    // Unlike a quick folder on such a drive, the favorite folder adds no message of its own.
    EXPECT_EQ(prompts(), QStringList({"The selected drive is currently not available..."}));
    EXPECT_EQ(h.Drive1->Drive().left(2), "c:");
    EXPECT_EQ(h.Dir1->Path(), "C:\\Corvala");
    EXPECT_TRUE(popups.empty());

    // Removed from an available drive: no message, the drive's current folder.
    boxes.clear();
    machine.makeDir("A:\\Sub");
    // A current folder below the root tells the two possible landing places apart: A:\Sub is
    // expected, not A:\.
    platform::Drives::setCurrentDir("A:\\Sub");
    gFavoriteFolder = "A:\\Removed";
    h.CmdFF_Click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(h.Dir1->Path(), "A:\\Sub");
}
