// The seams of the blocking dialogs: queued answers, the record of what was shown, and
// failures for boxes nobody expected; the busy pointer; menus and popups.
#include <QGuiApplication>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "UiSeams.h"
#include "ui/Form.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

using corvtest::UiSeams;

namespace {

// Each test queues the answers it expects in UiSeams, calls the blocking ui function, which then
// returns without a person, and reads back what was recorded. The queue must be filled before the
// call, because a message or input box with no answer waiting is reported as a test failure. Queue
// and records are reached through static functions, so index 0 is the right entry only while a
// test starts with them empty. Menus are driven through a small form built in code, and the
// pointer is checked through Qt's application-wide override cursor.
class SeamsTest : public corvtest::MachineTest {};

TEST_F(SeamsTest, MessageBoxesTakeQueuedAnswersAndAreRecorded)
{
    UiSeams::answerMsgBox(ui::kNo);
    const int answer = ui::MsgBox(QStringLiteral("Discard changes and exit?"), ui::kYesNo | ui::kQuestion,
                                  QStringLiteral("Corvala"));
    EXPECT_EQ(answer, ui::kNo);
    // Stops the test here if nothing was recorded, as the next line indexes the first entry.
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    const auto& shown = UiSeams::msgBoxes()[0];
    EXPECT_EQ(shown.prompt, QStringLiteral("Discard changes and exit?"));
    // The one flags argument is recorded whole and split on reading: kYesNo | kQuestion gives
    // kYesNo as the style and kQuestion as the icon.
    EXPECT_EQ(shown.style(), ui::kYesNo);
    EXPECT_EQ(shown.icon(), ui::kQuestion);
    EXPECT_EQ(shown.title, QStringLiteral("Corvala"));
}

TEST_F(SeamsTest, HelpButtonBoxesCarryTheirFileAndContext)
{
    // The result of the box is ignored below, but an answer must still be queued or the box would
    // count as unexpected.
    UiSeams::answerMsgBox(ui::kOK);
    ui::MsgBox(QStringLiteral("x..."), ui::kInformation | ui::kMsgBoxHelpButton, QStringLiteral("Corvala"),
               QStringLiteral("C:\\Corvala\\CORVMAIN.HLP"), 42);
    EXPECT_EQ(UiSeams::msgBoxes().at(0).helpFile, QStringLiteral("C:\\Corvala\\CORVMAIN.HLP"));
    EXPECT_EQ(UiSeams::msgBoxes().at(0).context, 42);
}

TEST_F(SeamsTest, AnUnexpectedBoxFailsTheTestAndGetsItsDefaultButton)
{
    int answer = 0;
    // The macro passes only if the statement raises exactly one non-fatal failure containing this
    // text. The call still returns, so the assignment takes effect: the second of Yes, No, Cancel
    // is No.
    EXPECT_NONFATAL_FAILURE(answer = ui::MsgBox(QStringLiteral("surprise"), ui::kYesNoCancel | ui::kDefaultButton2),
                            "unexpected message box: \"surprise\"");
    EXPECT_EQ(answer, ui::kNo);
    EXPECT_NONFATAL_FAILURE(ui::InputBox(QStringLiteral("Name?")), "unexpected input box");
}

TEST_F(SeamsTest, LeftoverAnswersFailTheTest)
{
    UiSeams::answerModalForm(QStringLiteral("OpenFrm"));
    EXPECT_NONFATAL_FAILURE(UiSeams::verifyAllAnswered(), "OpenFrm was expected but not shown");
    UiSeams::answerMsgBox(ui::kOK);
    // Exactly one failure is allowed here too, so the form's leftover answer must have been
    // dropped by the check before; otherwise both would be reported.
    EXPECT_NONFATAL_FAILURE(UiSeams::verifyAllAnswered(), "a message box answer (1) was queued");
    EXPECT_EQ(UiSeams::pending(), 0);
}

TEST_F(SeamsTest, InputBoxCancelGivesEmptyText)
{
    UiSeams::answerInputBox(QStringLiteral("Summer"));
    // An empty optional stands for Cancel. Answers are used in the order queued, so the first call
    // gets "Summer" and the second is cancelled.
    UiSeams::answerInputBox(std::nullopt);
    EXPECT_EQ(ui::InputBox(QStringLiteral("Name?"), QStringLiteral("T"), QStringLiteral("x")), QStringLiteral("Summer"));
    EXPECT_EQ(ui::InputBox(QStringLiteral("Name?")), QString());
    EXPECT_EQ(UiSeams::inputBoxes().at(0).defaultText, QStringLiteral("x"));
}

TEST_F(SeamsTest, DefaultAnswersFollowStyleAndDefaultButton)
{
    // Each row pairs a flags value with the button expected from it; without a default-button flag
    // the first button is taken, as Retry in the last row.
    struct Case {
        int buttons, answer;
    } cases[] = {
        {ui::kOKOnly, ui::kOK},
        {ui::kOKCancel | ui::kDefaultButton2, ui::kCancel},
        {ui::kAbortRetryIgnore | ui::kDefaultButton3, ui::kIgnore},
        {ui::kYesNo | ui::kDefaultButton3, ui::kYes}, // no third button: the first
        {ui::kRetryCancel, ui::kRetry},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::defaultAnswer(c.buttons), c.answer) << c.buttons;
}

TEST_F(SeamsTest, MousePointerIsOneValueShownAsTheOverrideCursor)
{
    EXPECT_EQ(ui::Screen::MousePointer(), 0);
    ui::Screen::setMousePointer(ui::kHourglass);
    // Qt keeps override cursors on a stack, so a second set that pushed another entry would
    // outlive the single reset below.
    ui::Screen::setMousePointer(ui::kHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui::Screen::setCursorVisible(false); // the cursor count went below 0
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    // Hiding must not lose the pointer value: showing the cursor again brings the hourglass back
    // without setting it anew.
    ui::Screen::setCursorVisible(true);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui::Screen::setMousePointer(ui::kDefault); // one reset undoes any number of sets
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ui::Screen::MousePointer(), 0);
}

class MenuFrm : public ui::Form {
public:
    MenuFrm() : Form(QStringLiteral("MenuFrm"))
    {
        mnuFile = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
        mnuOpen = mnuFile->add(QStringLiteral("mnuOpen"), QStringLiteral("&Open Image..."), QStringLiteral("Ctrl+O"));
        mnuFile->add(QStringLiteral("mnuFileLine1"), QStringLiteral("-"));
        mnuExit = mnuFile->add(QStringLiteral("mnuExit"), QStringLiteral("E&xit"));
        mnuPopup = addMenu(QStringLiteral("mnuPopup"), QStringLiteral("Popup"), false);
        mnuCloseMenu = mnuPopup->add(QStringLiteral("mnuCloseMenu"), QStringLiteral(">>  Close Menu  <<          (Esc)"));
        mnuPopup->add(QStringLiteral("mnuLine1"), QStringLiteral("-"));
        // Names count from 1 and the array from 0, so mnuFolder[2] is the item named mnuFolder3.
        for (int k = 1; k <= 4; ++k)
            mnuFolder[k - 1] = mnuPopup->add(QStringLiteral("mnuFolder%1").arg(k), QStringLiteral("Folder%1").arg(k));
        // These three share one name and are told apart only by the index passed last.
        for (int i = 0; i < 3; ++i)
            mnuFavoritesList[i] = mnuFile->add(QStringLiteral("mnuFavoritesList"), QString(), {}, i);
    }
    ui::Menu *mnuFile, *mnuOpen, *mnuExit, *mnuPopup, *mnuCloseMenu;
    ui::Menu* mnuFolder[4];
    ui::Menu* mnuFavoritesList[3];
};

TEST_F(SeamsTest, PopupMenuShowsVisibleItemsWithDefaultAndRunsTheChoiceBeforeReturning)
{
    auto* f = new MenuFrm;
    f->Load();
    QStringList log;
    f->mnuFolder[2]->Click = [&] { log << QStringLiteral("folder3"); };
    f->mnuFolder[1]->setVisible(false);
    f->mnuFolder[2]->setCaption(QStringLiteral("Beach"));
    // The choice is given by item name, not caption: this item now reads "Beach" but is still
    // mnuFolder3.
    UiSeams::answerPopup(QStringLiteral("mnuFolder3"));
    f->PopupMenu(f->mnuPopup, 100, 200, f->mnuCloseMenu);
    log << QStringLiteral("after");
    // "folder3" before "after" shows that the handler ran inside PopupMenu, not from a later
    // event.
    EXPECT_EQ(log, (QStringList{"folder3", "after"}));
    const auto& shown = UiSeams::popups().at(0);
    // Folder2 is absent because it was hidden, and the separator is recorded as "-".
    EXPECT_EQ(shown.captions,
              (QStringList{">>  Close Menu  <<          (Esc)", "-", "Folder1", "Beach", "Folder4"}));
    EXPECT_EQ(shown.defaultItem, QStringLiteral("mnuCloseMenu"));
    EXPECT_DOUBLE_EQ(shown.x, 100);
    EXPECT_FALSE(f->mnuPopup->action()->isVisible()) << "a hidden menu stays out of the menu bar";
    f->destroyWithoutHandlers();
}

TEST_F(SeamsTest, MenuItemsKeepTheirStateAndArrayIndex)
{
    auto* f = new MenuFrm;
    f->Load();
    EXPECT_EQ(f->mnuOpen->action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_TRUE(f->mnuFile->items()[1]->action()->isSeparator());
    EXPECT_TRUE(f->mnuFile->items()[1]->action()->text().isEmpty()) << "a separator is a line, no \"-\" beside it";
    EXPECT_EQ(f->mnuFile->find(QStringLiteral("mnuFavoritesList"), 2), f->mnuFavoritesList[2]);
    int clicks = 0;
    f->mnuExit->Click = [&] { ++clicks; };
    // Qt toggles a checkable action when it is triggered, so starting from checked would expose a
    // click that clears the mark. Setting the mark must not run Click either, as the count below
    // is 1.
    f->mnuExit->setChecked(true);
    f->mnuExit->action()->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(f->mnuExit->Checked()) << "the program, not the menu, changes check marks";
    f->mnuExit->setEnabled(false);
    EXPECT_FALSE(f->mnuExit->action()->isEnabled());
    f->destroyWithoutHandlers();
}

} // namespace
