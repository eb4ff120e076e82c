// System Information: memory, display and device lines, the temporary folder and the buttons.
#include <gtest/gtest.h>

#include "RecordingLauncher.h"
#include "ProgramFixture.h"
#include "UiSeams.h"
#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "mainwindow/SysInfoFrm.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"

#include <QCoreApplication>

using corvtest::RecordingLauncher;
using corvtest::UiSeams;

namespace {

// Checks the System Information window on a machine whose memory, display and device figures the
// tests dictate. Two plain tests cover the functions that turn a number into display text. The
// fixture tests put overrides and global device flags in place, open the form with instance() and
// read its labels at once, so the settings have to come before that first call. The button tests
// then call the click handlers directly, with message boxes and program launches recorded instead
// of shown or run.
class SysInfoTest : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The device flags start as True, so a test only clears those whose "No" it wants to see.
        gHasWaveOut = platform::True;
        gHasMidiOut = platform::True;
        gHasCdRom = platform::True;
    }
    void TearDown() override
    {
        // The memory and display overrides are set through free functions, not held by the
        // fixture, so they are dropped here rather than ending with it.
        platform::resetSystemState();
        ProgramTest::TearDown();
    }
};

TEST(SysInfoText, MemoryFigures)
{
    // The cast keeps the products below in 64 bits: 1 << 30 still fits an int, 16 times that does
    // not.
    const qint64 GiB = qint64(1) << 30;
    EXPECT_EQ(MemoryFigureText(0), "Unknown");
    // Less than one whole KB reads the same as zero or a negative figure; 1024 bytes is the first
    // amount shown as a number.
    EXPECT_EQ(MemoryFigureText(1023), "Unknown");
    EXPECT_EQ(MemoryFigureText(-1), "Unknown");
    EXPECT_EQ(MemoryFigureText(1024), "1 KB");
    EXPECT_EQ(MemoryFigureText(GiB), "1,048,576 KB");
    // 16 GiB is 2^34 bytes, which 32 bits cannot hold, although the 2^24 KB shown would fit. The
    // division must therefore work on the 64-bit byte count.
    EXPECT_EQ(MemoryFigureText(16 * GiB), "16,777,216 KB") << "beyond the 32-bit range";
}

TEST(SysInfoText, ColourDepths)
{
    EXPECT_EQ(ColorDepthText(4), "256 (8 bit color)");
    EXPECT_EQ(ColorDepthText(8), "256 (8 bit color)");
    EXPECT_EQ(ColorDepthText(15), "> 16 million (32 bit or higher)");
    EXPECT_EQ(ColorDepthText(16), "64,000 (16 bit, High Color)");
    EXPECT_EQ(ColorDepthText(24), "16 million (24 bit, True Color)");
    EXPECT_EQ(ColorDepthText(32), "> 16 million (32 bit or higher)");
}

TEST_F(SysInfoTest, ShowsTheMachine)
{
    const qint64 GiB = qint64(1) << 30;
    platform::MemoryStatus64 mem;
    mem.totalPhys = 8 * GiB;
    mem.availPhys = 3 * GiB;
    // Zero and 512 bytes are both under 1 KB, so lblTV and lblAV read "Unknown" for two different
    // reasons.
    mem.totalPageFile = 0;
    mem.availPageFile = 512;
    platform::setMemoryStatusOverride(mem);
    platform::DisplayOverride display;
    display.width = 1280;
    display.height = 1024;
    display.dpi = 96;
    display.bitsPerPixel = 24;
    platform::setDisplayOverride(display);
    // Only one flag is cleared, so a "No" beside two "Yes" shows that each label follows its own
    // flag.
    gHasMidiOut = platform::False;

    SysInfoFrm& s = SysInfoFrm::instance();
    EXPECT_EQ(s.Caption(), "System Information");
    EXPECT_EQ(s.HelpContextID(), 240);
    EXPECT_EQ(s.lblTP->Caption(), "8,388,608 KB");
    EXPECT_EQ(s.lblAP->Caption(), "3,145,728 KB");
    EXPECT_EQ(s.lblTV->Caption(), "Unknown");
    EXPECT_EQ(s.lblAV->Caption(), "Unknown");
    EXPECT_EQ(s.lblWidth->Caption(), "1280 pixels");
    EXPECT_EQ(s.lblHeight->Caption(), "1024 pixels");
    EXPECT_EQ(s.lblColors->Caption(), "16 million (24 bit, True Color)");
    EXPECT_FALSE(s.lblNote->Visible());
    EXPECT_EQ(s.lblMIDI->Caption(), "No");
    EXPECT_EQ(s.lblWaveAudio->Caption(), "Yes");
    EXPECT_EQ(s.lblCDAudio->Caption(), "Yes");
    EXPECT_EQ(s.lblTempDir->Caption(), GetTempDir());
    // Being both default and cancel button, OK answers Enter as well as Esc.
    EXPECT_TRUE(s.CmdOK->Default());
    EXPECT_TRUE(s.CmdOK->Cancel());

    ui::Screen::setMousePointer(ui::kHourglass);
    s.Form_Activate();
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(SysInfoTest, A256ColourDisplayShowsTheNote)
{
    platform::DisplayOverride display;
    // The depth is what brings up the note: at 24 bits, in the test before, lblNote stays hidden.
    display.bitsPerPixel = 8;
    platform::setDisplayOverride(display);
    gHasWaveOut = platform::False;
    gHasCdRom = platform::False;
    SysInfoFrm& s = SysInfoFrm::instance();
    EXPECT_EQ(s.lblColors->Caption(), "256 (8 bit color)");
    EXPECT_TRUE(s.lblNote->Visible());
    EXPECT_TRUE(s.lblNoteMsg->Visible());
    EXPECT_EQ(s.lblWaveAudio->Caption(), "No");
    EXPECT_EQ(s.lblCDAudio->Caption(), "No");
}

TEST_F(SysInfoTest, TempFolderClickShowsTheWholePath)
{
    SysInfoFrm& s = SysInfoFrm::instance();
    // The answer is queued first because the box opens and closes inside the click handler.
    UiSeams::answerMsgBox(ui::kOK);
    s.lblTempDir_Click();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Complete path to your temporary files folder:\r\n\r\n" + s.lblTempDir->Caption());
    EXPECT_EQ(UiSeams::msgBoxes()[0].icon(), ui::kInformation);
    EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala");
}

TEST_F(SysInfoTest, SettingsButtonsStartTheDesktopsSettings)
{
    SysInfoFrm& s = SysInfoFrm::instance();
    RecordingLauncher::instance().setInstalled({"pavucontrol", "arandr"});
    s.CmdSettings_Click();
    s.CmdMultimedia_Click();
    const auto calls = RecordingLauncher::instance().calls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_TRUE(calls.last().detached);
    EXPECT_TRUE(UiSeams::msgBoxes().empty());

    // Nothing to start: the display button says nothing, the multimedia button tells.
    RecordingLauncher::instance().setNothingInstalled();
    s.CmdSettings_Click();
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    // Only the multimedia click gets an answer. The list was still empty after the display button,
    // so the single box counted below belongs to this click.
    UiSeams::answerMsgBox(ui::kOK);
    s.CmdMultimedia_Click();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "An error occurred while trying to open the multimedia properties dialog...");
    EXPECT_EQ(UiSeams::msgBoxes()[0].icon(), ui::kInformation);
}

} // namespace
