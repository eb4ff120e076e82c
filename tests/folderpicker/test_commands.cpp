// New Folder, the selection commands and drag-select.
#include "PickerTest.h"

using namespace pickertest;

namespace {

class CommandsTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        // Exists is there to collide with a new folder name, Four gives list indexes 0 to 3, and
        // Empty triggers the messages for lists without files.
        machine.makeDir("C:\\Work\\Exists");
        for (const char* f : {"1.bmp", "2.bmp", "3.bmp", "4.bmp"})
            machine.writeFile(QStringLiteral("C:\\Four\\") + f, "x");
        machine.makeDir("C:\\Empty");
    }
    // Returns the selected indexes in ascending order, so tests can compare them with a literal
    // list.
    static QList<int> selected(ui::ListBox* f)
    {
        QList<int> s;
        for (int i = 0; i < f->ListCount(); ++i)
            if (f->Selected(i))
                s << i;
        return s;
    }
};

const QString kBackslash = "You may not use the \\ character in a folder name, enter folder name again...";
const QString kColon = "You may not use the : character in a folder name, enter folder name again...";
const QString kEmpty = "A folder name was not entered, try again...";
const QString kSlash = "You may not use the / character in a folder name, enter folder name again...";
const QString kDots = "A folder may not be named . or .., enter folder name again...";
const QString kControl = "You may not use control characters in a folder name, enter folder name again...";

} // namespace

// Each row drives the command's ask-again loop. A refused name brings one message and then another
// input box that proposes the cleaned name, until a name is accepted or the user gives up.
TEST_F(CommandsTest, NewFolderCleansChecksAndCreatesTheName)
{
    struct Case {
        const char* label;
        std::vector<std::optional<QString>> answers; // the last one ends the command
        QStringList messages;
        // The default text of each input box in order. The first is "New Folder", later ones are
        // the refused name after cleaning: three spaces come back as "", and two backslashes
        // before Two come back as one.
        QStringList proposals;
        QString created;                              // "" when nothing is created
    };
    // Holds no value, which means Cancel. The first two rows show that Cancel and OK on an empty
    // box both end the command silently, while a name of spaces alone is refused with a message.
    const std::optional<QString> cancel;
    const Case cases[] = {
        {"cancel", {cancel}, {}, {"New Folder"}, ""},
        {"ok on empty", {QString("")}, {}, {"New Folder"}, ""},
        {"spaces only", {QString("   "), cancel}, {kEmpty}, {"New Folder", ""}, ""},
        {"one backslash each side", {QString("  \\Holiday\\ ")}, {}, {"New Folder"}, "C:\\Work\\Holiday"},
        {"two leading backslashes", {QString("\\\\Two"), cancel}, {kBackslash}, {"New Folder", "\\Two"}, ""},
        {"drive colon", {QString("C:Bad"), cancel}, {kColon}, {"New Folder", "C:Bad"}, ""},
        {"parent", {QString(".."), cancel}, {kDots}, {"New Folder", ".."}, ""},
        {"self", {QString("."), cancel}, {kDots}, {"New Folder", "."}, ""},
        {"slash", {QString("a/b"), cancel}, {kSlash}, {"New Folder", "a/b"}, ""},
        {"control character", {QString("tab\there"), cancel}, {kControl}, {"New Folder", "tab\there"}, ""},
        {"refused then good", {QString("x:y"), QString("Good.Name")}, {kColon}, {"New Folder", "x:y"}, "C:\\Work\\Good.Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The records live as long as the fixture, so they are emptied for each row; otherwise the
        // comparisons would include earlier rows.
        boxes.clear();
        inputs.clear();
        TestHost& h = host("SaveCopyFrm");
        h.Dir1->setPath("C:\\Work");
        for (const auto& a : c.answers)
            inputAnswers.push_back(a);
        h.CmdNew_Click();
        // Proves that the command asked often enough to use up the answers. Asking once too often
        // fails in the input box handler instead.
        EXPECT_TRUE(inputAnswers.empty());
        QStringList proposals;
        for (const auto& r : inputs) {
            EXPECT_EQ(r.prompt, "Enter the name of the folder to create:");
            EXPECT_EQ(r.title, "Corvala");
            proposals << r.defaultText;
        }
        EXPECT_EQ(proposals, c.proposals);
        EXPECT_EQ(prompts(), c.messages);
        for (const Box& b : boxes)
            EXPECT_EQ(b.buttons, ui::kExclamation);
        // After a success the list moves into the new folder; after a refusal or Cancel it stays
        // where it was.
        EXPECT_EQ(h.Dir1->Path(), c.created.isEmpty() ? QString("C:\\Work") : c.created);
        if (!c.created.isEmpty()) {
            EXPECT_TRUE(platform::folderExists(c.created));
        }
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        h.Unload();
    }
    // Nothing escaped the target folder.
    EXPECT_FALSE(platform::pathExists("C:\\Bad"));
    // These are the places that "C:Bad" and "a/b" would have reached if taken as paths.
    EXPECT_FALSE(platform::pathExists("C:\\Work\\a"));
    // Relies on the order of the table: the last row is the one that ends by creating Good.Name.
    EXPECT_EQ(gReturnText, "Good.Name");
}

TEST_F(CommandsTest, NewFolderThatExistsIsReportedAndTheListStays)
{
    TestHost& h = host("SaveCopyFrm");
    h.Dir1->setPath("C:\\Work");
    inputAnswers.push_back(QString("Exists"));
    h.CmdNew_Click();
    // Stops the test here if no box was shown, since the next lines index the first entry.
    ASSERT_EQ(boxes.size(), 1u);
    // The middle part comes from the platform's error text, so only the frame around it is spelled
    // out here.
    EXPECT_EQ(boxes[0].prompt, "Unable to create folder.\r\n\r\n" + desc(platform::err::PathFileAccess) + "...");
    EXPECT_EQ(boxes[0].buttons, ui::kCritical);
    EXPECT_EQ(h.Dir1->Path(), "C:\\Work");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(CommandsTest, NewFolderAtADriveRootAndOnThePackageDestination)
{
    TestHost& h = host("SaveCopyFrm");
    h.Dir1->setPath("C:\\");
    inputAnswers.push_back(QString("Top"));
    h.CmdNew_Click();
    EXPECT_EQ(h.Dir1->Path(), "C:\\Top");

    // This host has two folder lists. The new folder must go to the second one, the destination,
    // and leave the source list alone.
    TestHost& p = host("PackageFrm");
    p.Dir1->setPath("C:\\Work");
    p.Dir2->setPath("A:\\");
    inputAnswers.push_back(QString("Pack"));
    p.CmdNewFolder_Click();
    // The first host's input box is still on record, so the newest entry is the one to check.
    EXPECT_EQ(inputs.back().title, "Corvala - [Package Slide Show]");
    EXPECT_EQ(p.Dir2->Path(), "A:\\Pack");
    EXPECT_EQ(p.Dir1->Path(), "C:\\Work");
}

TEST_F(CommandsTest, StandardSelectionCommands)
{
    TestHost& h = host("frmCopyImages");
    h.Dir1->setPath("C:\\Four");
    ASSERT_EQ(h.File1->ListCount(), 4);
    h.File1->setSelected(0, true);
    h.File1->setSelected(2, true);
    // With 0 and 2 selected out of four items, the inverse is 1 and 3.
    h.CmdInverse_Click();
    EXPECT_EQ(selected(h.File1), QList<int>({1, 3}));
    h.CmdAll_Click();
    EXPECT_EQ(selected(h.File1), QList<int>({0, 1, 2, 3}));
    h.CmdNone_Click();
    EXPECT_TRUE(selected(h.File1).isEmpty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(CommandsTest, EmptyListMessagesOfEachVariant)
{
    struct Case {
        const char* host;
        // The three clicks are recorded together, so a row with a single message means that the
        // other two clicks stay silent.
        QStringList messages; // of Select All, Select None, Inverse in turn
    };
    const Case cases[] = {
        {"frmCopyImages", {"There are no files in the source directory to select..."}},
        {"DeleteImgFrm", {"There are no image files in the current directory to select..."}},
        {"frmThumbSelect",
         {"There are no files in the selected directory to select...", "There are no files in the selected directory to de-select...",
          "There are no files in the selected directory, nothing to select and/or de-select..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        boxes.clear();
        TestHost& h = host(c.host);
        h.Dir1->setPath("C:\\Empty");
        ASSERT_EQ(h.File1->ListCount(), 0);
        // A host has one pair of buttons or the other, and the pointers of the missing pair are
        // null. Clicking the buttons, not calling the handlers, also tests that they are
        // connected.
        if (h.CmdSelectAll) {
            h.CmdSelectAll->Click();
            h.CmdSelectNone->Click();
        } else {
            h.CmdAll->Click();
            h.CmdNone->Click();
        }
        h.CmdInverse->Click();
        EXPECT_EQ(prompts(), c.messages);
        for (const Box& b : boxes) {
            EXPECT_EQ(b.buttons, ui::kInformation);
            EXPECT_EQ(b.title, "Corvala");
        }
        h.Unload();
    }
}

// These windows have no picker, so the selection function is called directly with a list and the
// window's wording.
TEST_F(CommandsTest, SelectionOfWindowsWithoutThePanel)
{
    ui::Form form("Floppy");
    // Declared after its parent so that it is destroyed first; in the other order the form would
    // try to delete a child that lives on the stack.
    ui::ListBox list(&form);
    folderpicker::selectAll(list, *folderpicker::selectionSpec("frmDeleteFloppy"));
    EXPECT_EQ(prompts(), QStringList({"There are no image files on the current floppy to select..."}));
    // Both items can be selected together only when the list allows multiple selection. The
    // empty-list message above did not need it.
    list.setMultiSelect(ui::kMultiSelectSimple);
    list.AddItem("a");
    list.AddItem("b");
    folderpicker::selectAll(list, *folderpicker::selectionSpec("frmDiskcopy"));
    EXPECT_EQ(selected(&list), QList<int>({0, 1}));
}

TEST_F(CommandsTest, DragSelectTakesTheCurrentItemWithTheLeftButtonAlone)
{
    TestHost& h = host("frmPutOnFloppy");
    h.Dir1->setPath("C:\\Four");
    h.File1->setSelected(0, false);
    h.File1->setListIndex(2);
    // Clears the item again after it was made current, so a selection seen later can only come
    // from MouseMove.
    h.File1->setSelected(2, false);
    h.File1->MouseMove(ui::kRightButton, 0, 0, 0);
    // Left together with another button does not count; the button state must be the left button
    // and nothing else.
    h.File1->MouseMove(ui::kLeftButton | ui::kRightButton, 0, 0, 0);
    EXPECT_TRUE(selected(h.File1).isEmpty());
    h.File1->MouseMove(ui::kLeftButton, 0, 0, 0);
    EXPECT_EQ(selected(h.File1), QList<int>({2}));
    // Index -1 means no current item. The move must then change nothing, and item 2 stays selected
    // from before.
    h.File1->setListIndex(-1);
    h.File1->MouseMove(ui::kLeftButton, 0, 0, 0);
    EXPECT_EQ(selected(h.File1), QList<int>({2})) << "never unselects, nothing without a current item";
}
