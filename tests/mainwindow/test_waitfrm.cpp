// The Please Wait window: caption, message line, blink and its end.
#include "TestMachine.h"
#include "mainwindow/WaitFrm.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/PictureBox.h"

namespace {

// Follows the Please Wait window from loading, through the blink of its two pictures, to
// unloading. The tests call the timer and unload handlers directly, so none waits for real time,
// and the tear-down removes a window a test leaves loaded.
class WaitFrmTest : public corvtest::MachineTest {
protected:
    void TearDown() override { ui::destroyAllForms(); }
};

} // namespace

TEST_F(WaitFrmTest, LoadsWithItsCaptionAndTheDesignMessage)
{
    WaitFrm& w = WaitFrm::instance();
    EXPECT_EQ(w.Caption(), "Corvala - [Please Wait...]");
    EXPECT_EQ(w.lblMsg->Caption(), "Error...") << "no opener set the message";
    EXPECT_EQ(w.lblMsg->ToolTipText(), "Please wait...");
    EXPECT_EQ(w.ImageShow->ToolTipText(), "Please wait...");
    EXPECT_EQ(w.HelpContextID(), 10);
    EXPECT_TRUE(w.TimerAnimate->Enabled());
    EXPECT_EQ(w.TimerAnimate->Interval(), 333);
    EXPECT_FALSE(w.ImageOn->Picture().isNull());
    // Two equal frames would make the blink invisible.
    EXPECT_NE(w.ImageOn->Picture(), w.ImageOff->Picture());
}

TEST_F(WaitFrmTest, TicksAlternateTheFramesStartingWithOff)
{
    WaitFrm& w = WaitFrm::instance();
    // Both frames are noted before the first tick, so four ticks can be compared with them over
    // two full rounds.
    const QImage on = w.ImageOn->Picture();
    const QImage off = w.ImageOff->Picture();
    for (const QImage& expected : {off, on, off, on}) {
        w.TimerAnimate_Timer();
        EXPECT_EQ(w.ImageShow->Picture(), expected);
    }
}

TEST_F(WaitFrmTest, UnloadStopsTheBlinkAndUnloadByNameIsSafe)
{
    UnloadWaitFrm(); // never loaded: nothing happens
    EXPECT_FALSE(WaitFrm::isLoaded());

    WaitFrm& w = WaitFrm::instance();
    w.Show(ui::kModeless);
    int cancel = 0;
    // The handler is called by itself and only the timer is checked here; UnloadWaitFrm() below is
    // what takes the window away.
    w.Form_Unload(cancel);
    EXPECT_FALSE(w.TimerAnimate->Enabled());

    UnloadWaitFrm();
    EXPECT_FALSE(WaitFrm::isLoaded());
    EXPECT_EQ(ui::findForm("WaitFrm"), nullptr);
}
