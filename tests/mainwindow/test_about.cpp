// The about box: caption, version line, activation and the icon animation.
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "app/MainModule.h"
#include "mainwindow/frmAbout.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

#include <QCoreApplication>

namespace {

// The tests here share one frmAbout, reached through instance(), and the global mouse pointer, so
// both are put back after each test.
class AboutTest : public corvtest::MachineTest {
protected:
    void TearDown() override
    {
        // The animation test never clicks OK, so its form is still loaded at this point.
        ui::Screen::setMousePointer(ui::kDefault);
        ui::destroyAllForms();
        QCoreApplication::processEvents();
    }
};

TEST(AboutVersion, NumbersWithoutLeadingZeros)
{
    // Each part is read as a number, so "004" gives 4, while a missing part counts as 0, so "1.10"
    // becomes 1.10.0.
    EXPECT_EQ(AboutVersionLine("2.5.4"), "Version 2.5.4");
    EXPECT_EQ(AboutVersionLine("02.05.004"), "Version 2.5.4");
    EXPECT_EQ(AboutVersionLine("1.10"), "Version 1.10.0");
    EXPECT_EQ(AboutVersionLine(""), "Version 0.0.0");
}

TEST_F(AboutTest, LoadAndActivation)
{
    frmAbout& a = frmAbout::instance();
    EXPECT_EQ(a.Caption(), "About Corvala");
    EXPECT_EQ(a.HelpContextID(), 200);
    EXPECT_TRUE(a.lblVersion->Caption().startsWith("Version "));
    EXPECT_TRUE(a.Timer1->Enabled());
    EXPECT_EQ(a.Timer1->Interval(), 777);
    EXPECT_TRUE(a.CmdOK->Default());
    EXPECT_TRUE(a.CmdOK->Cancel());
    EXPECT_EQ(a.CmdOK->ToolTipText(), "Click here to continue.");
    EXPECT_EQ(a.picIcon->ToolTipText(), "Corvala");
    EXPECT_FALSE(a.lblVersion->Visible());
    EXPECT_FALSE(a.picIcon->Visible());
    EXPECT_EQ(a.imgArtwork->Picture().size(), QSize(377, 173));

    // The hourglass is set first, so that the default pointer checked below can only come from the
    // activation.
    ui::Screen::setMousePointer(ui::kHourglass);
    a.Form_Activate();
    EXPECT_TRUE(a.lblVersion->Visible());
    EXPECT_TRUE(a.picIcon->Visible());
    EXPECT_EQ(a.lblVersion->Left(), 32);
    EXPECT_EQ(a.lblVersion->Top(), 104);
    EXPECT_EQ(a.picIcon->Left(), 304);
    EXPECT_EQ(a.picIcon->Top(), 24);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    a.CmdOK_Click();
    EXPECT_FALSE(frmAbout::isLoaded());
}

TEST_F(AboutTest, FirstTickShowsTheSecondFrameThenTheyAlternate)
{
    frmAbout& a = frmAbout::instance();
    const QImage one = a.Image1->Picture();
    const QImage two = a.Image2->Picture();
    // With two equal frames the loop below would pass even if the icon never changed.
    ASSERT_NE(one, two);
    // The ticks are called by hand and the loop runs no events, so the 777 interval plays no part.
    for (const QImage& expected : {two, one, two}) {
        a.Timer1_Timer();
        EXPECT_EQ(a.picIcon->Picture(), expected);
    }
}

} // namespace
