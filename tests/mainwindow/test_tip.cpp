// Tip of the Day: the tips file, the random first tip, Next Tip, and the start-up switch.
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "UiSeams.h"
#include "app/MainModule.h"
#include "app/StartupChecks.h"
#include "mainwindow/frmTip.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "ui/Controls.h"
#include "ui/Core.h"

#include <QCoreApplication>

namespace {

// Checks the tips window against a tips file and a stored start-up setting that each test
// controls. The file and the setting are written before frmTip::instance(), because the form loads
// its tips and sets its tick box as it opens. The tests then press its buttons by calling the
// handlers and read the label, the tick box and the stored value. CmdOK_Click() unloads the form,
// so the next instance() builds a new one that reads everything afresh.
class TipTest : public corvtest::MachineTest {
protected:
    void SetUp() override
    {
        ResetModuleVariables();
        // Set after the reset of the module's variables, so that the reset cannot overwrite it;
        // tipsFile() builds its path from it.
        gAppPath = machine.programDir();
    }
    void TearDown() override
    {
        // The forms go and pending events run before the variables are reset, so no form code is
        // left to run on reset values.
        ui::destroyAllForms();
        QCoreApplication::processEvents();
        ResetModuleVariables();
    }
    // The folder and the name are joined without a separator, so one of them must bring it.
    void tipsFile(const QByteArray& bytes) { machine.writeFile(gAppPath + TipsFileName, bytes); }
    QString stored()
    {
        // The default text tells a value that is absent from one stored as an empty string.
        return platform::GetSetting(ProgramKeyApp, ProgramKeySection, ShowTipsValueName, QStringLiteral("<missing>"));
    }
    void store(const QString& v) { platform::SaveSetting(ProgramKeyApp, ProgramKeySection, ShowTipsValueName, v); }
};

TEST(TipLines, LinesEndAtCarriageReturns)
{
    // A carriage return ends a tip, and a line feed right after it belongs to the break. A lone
    // line feed stays in the tip, a blank line between breaks is an empty tip, and a break at the
    // end adds none.
    struct Case {
        QString text;
        QStringList tips;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo", {"one", "two"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"line\nfeed\r\nnext", {"line\nfeed", "next"}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTipLines(c.text), c.tips) << c.text.toStdString();
}

TEST_F(TipTest, DesignAndARandomTipThatNextTipCyclesBackTo)
{
    tipsFile("first\r\nsecond\r\nthird\r\n");
    frmTip& t = frmTip::instance();
    EXPECT_EQ(t.Caption(), "Tip of the Day");
    EXPECT_EQ(t.HelpContextID(), 1250);
    EXPECT_EQ(t.Label1->Caption(), "Did you know...");
    EXPECT_EQ(t.chkLoadTipsAtStartup->Caption(), "&Show Tips at Startup");
    EXPECT_TRUE(t.CmdOK->Default());
    EXPECT_TRUE(t.CmdOK->Cancel());
    ASSERT_EQ(t.tips().size(), 3);
    // The tip number counts from 1. The start is random, so only its range can be checked.
    ASSERT_GE(t.currentTip(), 1);
    ASSERT_LE(t.currentTip(), 3);
    const QString first = t.lblTipText->Caption();
    EXPECT_TRUE(t.tips().contains(first));
    QStringList seen{first};
    // Three clicks on three tips lead back to the start: from "second" the captions run second,
    // third, first, second. Without the last, each tip is there once, and sorting makes the
    // comparison independent of the random start.
    for (int i = 0; i < 3; ++i) {
        t.cmdNextTip_Click();
        seen << t.lblTipText->Caption();
    }
    EXPECT_EQ(seen.last(), first);
    seen.removeLast();
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"first", "second", "third"})) << "file order, wrapping";
}

TEST_F(TipTest, OneTipAndNoTips)
{
    tipsFile("only & one");
    frmTip& t = frmTip::instance();
    EXPECT_EQ(t.lblTipText->Caption(), "only & one");
    // With a single tip the next one is the same tip again.
    t.cmdNextTip_Click();
    EXPECT_EQ(t.lblTipText->Caption(), "only & one");
    t.CmdOK_Click();
    EXPECT_FALSE(frmTip::isLoaded());

    tipsFile("");
    frmTip& empty = frmTip::instance();
    EXPECT_TRUE(empty.tips().isEmpty());
    EXPECT_EQ(empty.lblTipText->Caption(), "");
    // Next Tip has to cope with a count of zero, where there is no tip to wrap to.
    empty.cmdNextTip_Click();
    EXPECT_EQ(empty.lblTipText->Caption(), "");
}

TEST_F(TipTest, MissingFileShowsTheNotFoundTextAndTheSwitchStillWorks)
{
    store("1");
    frmTip& t = frmTip::instance();
    EXPECT_EQ(t.lblTipText->Caption(),
              "That the TIPOFDAY.DAT file was not found? \r\n\r\nCorvala may not have been properly installed or files "
              "could have since been damaged and/or deleted... ");
    t.cmdNextTip_Click();
    EXPECT_TRUE(t.lblTipText->Caption().startsWith("That the "));
    EXPECT_FALSE(t.LoadTips(QString()));
    // Changing the tick box stores the setting at once; OK is not needed for it and must not
    // change it back.
    t.chkLoadTipsAtStartup->setValue(ui::kUnchecked);
    EXPECT_EQ(stored(), "0");
    t.CmdOK_Click(); // Esc is the same button
    EXPECT_EQ(stored(), "0");
    EXPECT_EQ(ReadShowTipsAtStartup(), 0);
}

TEST_F(TipTest, ShowTipsValueIsReadAsANumberAndOnUnlessZero)
{
    // Only a value that reads as the number zero, blanks around it allowed, clears the tick;
    // missing, empty or non-numeric values count as on. Opening the form also writes the result
    // back in plain form, so "5" becomes "1" and " 0 " becomes "0".
    struct Case {
        const char* value; // nullptr: missing
        bool ticked;
        const char* afterLoad;
    } cases[] = {{nullptr, true, "1"}, {"1", true, "1"}, {"0", false, "0"}, {"5", true, "1"},
                 {"-1", true, "1"},    {"yes", true, "1"}, {"", true, "1"}, {" 0 ", false, "0"}};
    for (const Case& c : cases) {
        // The first case may find no value to delete, so an error from the deletion is ignored.
        if (c.value)
            store(QString::fromLatin1(c.value));
        else
            platform::ignoreErrors([] { platform::DeleteSetting(ProgramKeyApp, ProgramKeySection, ShowTipsValueName); });
        frmTip& t = frmTip::instance();
        EXPECT_EQ(t.chkLoadTipsAtStartup->Value(), c.ticked ? ui::kChecked : ui::kUnchecked) << (c.value ? c.value : "missing");
        EXPECT_EQ(gMsgAnswer != 0, c.ticked);
        EXPECT_EQ(stored(), c.afterLoad) << (c.value ? c.value : "missing");
        t.CmdOK_Click();
    }
}

TEST_F(TipTest, TheProgramsTipsFileHoldsOneTipPerLine)
{
    machine.installProgramFile(TipsFileName);
    const QByteArray bytes = machine.readFile(gAppPath + TipsFileName);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean that each line feed follows a carriage return. A lone one would not end a
    // tip but run two lines together.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "no lone line feeds";
    frmTip& t = frmTip::instance();
    EXPECT_GE(t.tips().size(), 20);
    for (const QString& tip : t.tips()) {
        EXPECT_FALSE(tip.trimmed().isEmpty());
        EXPECT_LT(tip.size(), 240) << tip.toStdString();
    }
}

} // namespace
