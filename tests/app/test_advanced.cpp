// The Advanced Settings dialog: its lists, what it selects, what OK writes, Default and help.
#include <gtest/gtest.h>

#include "RecordingHelp.h"
#include "ProgramFixture.h"
#include "UiSeams.h"
#include "app/AdvancedFrm.h"
#include "app/MainModule.h"
#include "app/Settings.h"
#include "platform/Help.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/ListControls.h"

#include <QCoreApplication>

using corvtest::UiSeams;
using platform::False;
using platform::True;

namespace {

// Runs the settings dialog on a simulated machine: a test sets globals and drives, gets the form
// through dlg(), changes list entries and calls the click handlers directly, then reads the ini
// file and the globals. The form takes its selections from the globals as it loads, so these must
// be set before dlg(). OK and Cancel both unload it, which is how the looping tests get a fresh
// form for the next case.
class AdvancedTest : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        gDefaultFloppy = QStringLiteral("A:\\");
        gOpenPreviewTimer = 500;
        // Kept from the machine's first drive list, so that setDrives can give A: and C: the same
        // host folders when it builds a new one.
        hostA = machine.hostDrive('A');
        hostC = machine.hostDrive('C');
    }
    frmAdvanced& dlg() { return frmAdvanced::instance(); }
    QString ini(const QString& key)
    {
        // The default text separates a key that was never written, which reads as <missing>, from
        // one stored with empty text, which reads as "".
        return platform::GetPrivateProfileString(SettingsSection, key, QStringLiteral("<missing>"), SettingsFilePath());
    }
    // The machine's A: and C:, with or without a CD-ROM drive.
    void setDrives(QChar cdLetter = QChar())
    {
        // The list handed over is the complete set of drives, so A: and C: are entered again each
        // time. A null letter leaves the machine without a CD-ROM drive.
        QList<platform::DriveInfo> d;
        d.append({QChar('A'), hostA, platform::DriveType::Removable, QString(), corvtest::TestMachine::FloppyCapacity});
        d.append({QChar('C'), hostC, platform::DriveType::Fixed, QString(), 0});
        if (!cdLetter.isNull())
            d.append({cdLetter, machine.makeHostDir(machine.hostRoot() + QStringLiteral("/cd")), platform::DriveType::CdRom,
                      QString(), 0});
        machine.setDrives(d);
    }
    QString hostA, hostC;
};

TEST_F(AdvancedTest, ListsAndDesignTexts)
{
    frmAdvanced& d = dlg();
    EXPECT_EQ(d.Caption(), "Advanced Settings");
    EXPECT_EQ(d.HelpContextID(), 920);
    ASSERT_EQ(d.ComboFloppy->ListCount(), 2);
    EXPECT_EQ(d.ComboFloppy->List(1), "B:\\");
    // One entry for no drive plus the 23 letters D to Z. An entry's index is therefore the
    // letter's distance from C: D is 1, K is 8 and Z is 23.
    ASSERT_EQ(d.ComboCDROM->ListCount(), 24);
    EXPECT_EQ(d.ComboCDROM->List(0), "No CD-ROM");
    EXPECT_EQ(d.ComboCDROM->List(1), "D:\\");
    EXPECT_EQ(d.ComboCDROM->List(23), "Z:\\");
    ASSERT_EQ(d.ComboDelay->ListCount(), 8);
    EXPECT_EQ(d.ComboDelay->List(0), "No Delay");
    EXPECT_EQ(d.ComboDelay->List(7), "5 Seconds");
    EXPECT_EQ(d.Label3->Caption(), "See \"Help\" for more information on these advanced settings.");
    EXPECT_EQ(d.lblMiscMsg->Caption(), "(1/2 Second is the default setting.)");
    EXPECT_EQ(d.CmdOK->ToolTipText(), "Save the current settings.");
    EXPECT_TRUE(d.CmdOK->Default());
    EXPECT_TRUE(d.CmdCancel->Cancel());
}

TEST_F(AdvancedTest, FloppyAndDelayShownForStoredValues)
{
    // A stored delay selects the highest entry that does not exceed it: 499 stays on the 250 entry
    // at index 1, and 4999 on index 6. Anything below 250, negative numbers included, gives index
    // 0, while 5001 is past the last entry and falls back to the half second at index 2. The
    // floppy letter is matched without regard to case, and a drive not in the list gives the first
    // entry.
    struct Case {
        const char* floppy;
        int floppyIndex;
        qint16 delay;
        int delayIndex;
    } cases[] = {{"A:\\", 0, 1, 0},      {"b:\\", 1, 249, 0},   {"B:\\", 1, 250, 1},  {"C:\\", 0, 499, 1},
                 {"", 0, 500, 2},        {"A:\\", 0, 750, 2},   {"A:\\", 0, 1000, 3}, {"A:\\", 0, 2999, 4},
                 {"A:\\", 0, 3500, 5},   {"A:\\", 0, 4999, 6},  {"A:\\", 0, 5000, 7}, {"A:\\", 0, 5001, 2},
                 {"A:\\", 0, -5, 0}};
    for (const Case& c : cases) {
        gDefaultFloppy = QString::fromLatin1(c.floppy);
        gOpenPreviewTimer = c.delay;
        frmAdvanced& d = dlg();
        EXPECT_EQ(d.ComboFloppy->ListIndex(), c.floppyIndex) << c.floppy;
        EXPECT_EQ(d.ComboDelay->ListIndex(), c.delayIndex) << c.delay;
        d.CmdCancel_Click();
    }
}

TEST_F(AdvancedTest, CdRomEntryForConfiguredAndDetectedDrives)
{
    // A configured letter from D on wins over detection, with or without its colon's backslash and
    // in either case. With nothing configured, the present drive is shown only if one was also
    // found at start: rows five and six each lack one of the two conditions.
    struct Case {
        bool driveThere;  // a CD-ROM drive E: exists now
        bool hasCdRom;    // one was found at start
        const char* configured;
        const char* shown;
    } cases[] = {
        {true, true, "", "E:\\"},
        {true, true, "F:", "F:\\"},
        {true, true, "g:\\", "G:\\"},
        {true, true, "C:\\", "No CD-ROM"},  // A, B and C have no entry
        {false, true, "", "No CD-ROM"},
        {true, false, "", "No CD-ROM"},
        // A configured drive that was not there at start stays chosen.
        {false, false, "F:\\", "F:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        setDrives(c.driveThere ? QChar('E') : QChar());
        gHasCdRom = platform::CBoolInt(c.hasCdRom);
        gCdRomDriveLetter = QString::fromLatin1(c.configured);
        frmAdvanced& d = dlg();
        EXPECT_EQ(d.ComboCDROM->Text(), c.shown);
        d.CmdCancel_Click();
    }
}

TEST_F(AdvancedTest, OkWritesTheFiveKeysAndSetsTheVariables)
{
    gCdRomDriveLetter = QStringLiteral("F:\\");
    gHasCdRom = False;
    gUseRecycleBin = True;
    frmAdvanced& d = dlg();
    d.ComboFloppy->setListIndex(1);
    d.CheckRecycleBin->setValue(ui::kUnchecked);
    d.CheckRecentDocs->setValue(ui::kChecked);
    d.ComboDelay->setListIndex(0);
    d.CmdOK_Click();
    EXPECT_FALSE(frmAdvanced::isLoaded());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kHourglass) << "the opener sets the default pointer";

    EXPECT_EQ(ini(QStringLiteral("DefaultFloppy")), "B:\\");
    EXPECT_EQ(ini(QStringLiteral("CdRomDriveLetter")), "F:\\") << "an undetected drive is kept";
    EXPECT_EQ(ini(QStringLiteral("UseRecycleBin")), "False");
    EXPECT_EQ(ini(QStringLiteral("UseRecentDocuments")), "True");
    EXPECT_EQ(ini(QStringLiteral("OpenPreviewTimer")), "1") << "No Delay is stored as 1";
    EXPECT_EQ(gDefaultFloppy, "B:\\");
    EXPECT_EQ(gCdRomDriveLetter, "F:\\");
    EXPECT_EQ(gUseRecycleBin, False);
    EXPECT_EQ(gUseRecentDocuments, True);
    EXPECT_EQ(gOpenPreviewTimer, 1);
}

TEST_F(AdvancedTest, OkStoresTheEntryValuesNotTheOldNumbers)
{
    // OK writes the value of the selected entry even if the user touched nothing. A stored 750 is
    // shown as the half second and so becomes 500, and 9000, being out of range, becomes 500 as
    // well.
    struct Case {
        qint16 stored;
        const char* written;
    } cases[] = {{750, "500"}, {3500, "3000"}, {9000, "500"}, {5000, "5000"}};
    for (const Case& c : cases) {
        gOpenPreviewTimer = c.stored;
        dlg().CmdOK_Click();
        EXPECT_EQ(ini(QStringLiteral("OpenPreviewTimer")), c.written) << c.stored;
    }
    // Index -1 yields the longest delay, unlike a stored number out of range, which leads to 500.
    EXPECT_EQ(PreviewDelayValue(-1), 5000) << "no entry selected";
}

TEST_F(AdvancedTest, NoCdRomSelectedStoresEmptyText)
{
    // C: has no entry in the list, so the dialog opens on "No CD-ROM" and OK replaces the
    // configured letter with empty text, in the file and in the variable.
    gCdRomDriveLetter = QStringLiteral("C:\\");
    gHasCdRom = True;
    dlg().CmdOK_Click();
    EXPECT_EQ(ini(QStringLiteral("CdRomDriveLetter")), "");
    EXPECT_TRUE(gCdRomDriveLetter.isEmpty());
}

TEST_F(AdvancedTest, CancelWritesNothing)
{
    frmAdvanced& d = dlg();
    d.ComboFloppy->setListIndex(1);
    d.CmdCancel_Click();
    EXPECT_EQ(ini(QStringLiteral("DefaultFloppy")), "<missing>");
    EXPECT_EQ(gDefaultFloppy, "A:\\");
}

TEST_F(AdvancedTest, DefaultButtonSelectsTheDetectedDrive)
{
    gCdRomDriveLetter = QStringLiteral("F:\\");
    frmAdvanced& d = dlg();
    // The answer must be waiting before the click, because the handler shows its message and goes
    // on from the reply within the same call.
    UiSeams::answerMsgBox(ui::kOK);
    d.CmdDefaultCD_Click();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt,
              "This computer does not appear to have a CD-ROM drive, unable to set default...");
    EXPECT_EQ(UiSeams::msgBoxes().back().icon(), ui::kInformation);
    // The configured F: is given up in the list at once, but the ini file changes only with the OK
    // that follows.
    EXPECT_EQ(d.ComboCDROM->ListIndex(), 0);
    d.CmdOK_Click();
    EXPECT_EQ(ini(QStringLiteral("CdRomDriveLetter")), "");

    // OK has closed the first form, so dlg() loads a new one. No global is set for K:, which
    // leaves the changed drive list as the place to find it.
    setDrives('K');
    frmAdvanced& again = dlg();
    UiSeams::answerMsgBox(ui::kOK);
    again.CmdDefaultCD_Click();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "K:\\ is your default CD-ROM drive...");
    EXPECT_EQ(again.ComboCDROM->Text(), "K:\\");
}

TEST_F(AdvancedTest, HelpOpensTopic920)
{
    // An arbitrary handle that the help call must pass on as its owner, showing that the main
    // window's handle is used and not the dialog's own.
    gMainHwnd = 5;
    gAppHelpFile = gAppPath + QStringLiteral("CORVMAIN.HLP");
    dlg().CmdHelp_Click();
    const auto calls = corvtest::RecordingHelp::calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].command, platform::HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, 920);
    EXPECT_EQ(calls[0].owner, 5);
}

} // namespace
