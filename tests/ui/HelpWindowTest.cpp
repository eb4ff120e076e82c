// The help window: our help file format, topics by context id, contents, search, quit,
// and plain messages for a missing file or an unknown id.
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "UiSeams.h"
#include "platform/Help.h"
#include "ui/Form.h"
#include "ui/HelpWindow.h"

namespace {

// Runs one small help text through the parser, through ui::helpCommand, through platform::WinHelp
// and finally through a help window opened while a modal dialog waits. SetUp writes the text to
// the program directory before each test, and the expected titles, ids and keywords come straight
// from it. The tests reach the window through HelpWindow::current(), which is shared state, so
// TearDown quits it and the next test does not meet a window left open.
const char* kHelp =
    "#-- test help file\r\n"
    "#title Corvala Help\r\n"
    "ignored before the first topic\r\n"
    "#topic 10 Welcome\r\n"
    "#keywords welcome; Start\r\n"
    "Corvala shows pictures\r\n"
    "and slide shows.\r\n"
    "\r\n"
    "Second paragraph.\r\n"
    "#topic 20 Slide shows\r\n"
    "#keywords slide show; screen saver\r\n"
    "Build a show.\r\n"
    "#topic 20 Duplicate\r\n"
    "never shown\r\n";

class HelpWindowTest : public corvtest::MachineTest {
protected:
    QString file;
    void SetUp() override
    {
        file = machine.programDir() + QStringLiteral("CORVMAIN.HLP");
        machine.writeFile(file, kHelp);
    }
    void TearDown() override { ui::HelpWindow::quit(); }
};

TEST_F(HelpWindowTest, ParsesTopicsParagraphsAndKeywords)
{
    const auto doc = ui::HelpDocument::read(file);
    EXPECT_EQ(doc.title, QStringLiteral("Corvala Help"));
    // Stops the test here if the count is wrong, because the lines below index topics 0 and 1. The
    // text has three #topic lines, but the second one with id 20 adds nothing.
    ASSERT_EQ(doc.topics.size(), 2) << "a repeated id keeps the first topic";
    // Neighbouring lines are joined with one space, and the blank line between them becomes a
    // paragraph break of two newlines.
    EXPECT_EQ(doc.topics[0].text, QStringLiteral("Corvala shows pictures and slide shows.\n\nSecond paragraph."));
    EXPECT_EQ(doc.topics[1].keywords, (QStringList{"slide show", "screen saver"}));
}

TEST_F(HelpWindowTest, CommandsOpenTopicContentsSearchAndQuit)
{
    EXPECT_TRUE(ui::helpCommand(0, file, platform::HELP_CONTEXT, 20));
    ui::HelpWindow* w = ui::HelpWindow::current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->shownTopic(), 20);
    EXPECT_EQ(w->shownTitle(), QStringLiteral("Slide shows"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvala Help"));

    ui::helpCommand(0, file, platform::HELP_CONTENTS, 0);
    EXPECT_EQ(ui::HelpWindow::current(), w) << "one help window";
    // The contents page is the topic titles in file order, one to a line.
    EXPECT_EQ(w->shownText(), QStringLiteral("Welcome\nSlide shows"));

    ui::helpCommand(0, file, platform::HELP_PARTIALKEY, 0);
    EXPECT_TRUE(w->searchShown());
    // Start matches a small s and comes last, so both the match and the order ignore case; sorted
    // by character code, its capital would put it first.
    EXPECT_EQ(w->searchKeywords(QStringLiteral("s")), (QStringList{"screen saver", "slide show", "Start"}));

    ui::helpCommand(0, file, platform::HELP_QUIT, 0);
    EXPECT_EQ(ui::HelpWindow::current(), nullptr);
}

TEST_F(HelpWindowTest, MissingFileAndUnknownIdAreSaidPlainly)
{
    ui::helpCommand(0, file, platform::HELP_CONTEXT, 999);
    EXPECT_EQ(ui::HelpWindow::current()->shownTitle(), QStringLiteral("Topic not found"));
    EXPECT_TRUE(ui::HelpWindow::current()->shownText().contains(QStringLiteral("999")));

    const QString missing = machine.programDir() + QStringLiteral("NOHELP.HLP");
    ui::helpCommand(0, missing, platform::HELP_CONTEXT, 10);
    EXPECT_EQ(ui::HelpWindow::current()->shownTitle(), QStringLiteral("Help file not available"));
    EXPECT_TRUE(ui::HelpWindow::current()->shownText().contains(missing));
}

TEST_F(HelpWindowTest, InstalledAsTheHelpProgram)
{
    // Puts the help window behind platform::WinHelp, so the next call takes the platform's route
    // and not ui::helpCommand directly.
    ui::installHelpWindow();
    EXPECT_TRUE(platform::WinHelp(0, file, platform::HELP_CONTEXT, 10));
    EXPECT_EQ(ui::HelpWindow::current()->shownTopic(), 10);
}

// Help asked for from a modal dialog (its Help button) opens a window that a person can
// use while the dialog waits: a click on a topic of the contents shows that topic.
TEST_F(HelpWindowTest, UsableWhileAModalDialogIsOpen)
{
    ui::setModalFormHandler(nullptr);
    ui::setInteractiveDisplay(true);
    auto* dialog = new ui::Form(QStringLiteral("AskFrm"));
    int shownBefore = -1, shownAfter = -1;
    QWindow* ownerWhileOpen = nullptr;
    // Queued before Show(kModal), which does not return until the dialog is hidden; the steps run
    // inside its event loop, and Hide at their end lets Show return.
    QTimer::singleShot(0, [&] {
        ui::helpCommand(0, file, platform::HELP_CONTEXT, 10);
        ui::HelpWindow* w = ui::HelpWindow::current();
        ASSERT_NE(w, nullptr);
        shownBefore = w->shownTopic();
        QCoreApplication::processEvents();
        auto* contents = w->findChildren<QListWidget*>().value(0);
        ASSERT_NE(contents, nullptr);
        ASSERT_GE(contents->count(), 2);
        // Row 1 of the contents is the second topic, id 20, so shownTopic has to move from 10 to
        // 20.
        QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(contents->item(1)).center());
        shownAfter = w->shownTopic();
        // Read before Hide, since the owner is expected to be gone once the dialog closes.
        ownerWhileOpen = w->windowHandle()->transientParent();
        dialog->Hide();
    });
    dialog->Show(ui::kModal);
    EXPECT_EQ(shownBefore, 10);
    EXPECT_EQ(shownAfter, 20) << "the help window did not take the click";
    // It lies above the dialog while that is open, and belongs to no closed window afterwards.
    EXPECT_EQ(ownerWhileOpen, dialog->windowHandle());
    ASSERT_NE(ui::HelpWindow::current(), nullptr);
    EXPECT_EQ(ui::HelpWindow::current()->windowHandle()->transientParent(), nullptr);
    dialog->destroyWithoutHandlers();
}

} // namespace
