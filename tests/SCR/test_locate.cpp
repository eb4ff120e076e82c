// The Locate dialog, driven by keys and by its lists.
#include <QApplication>
#include <QTest>

#include "SCR/LocateFrm.h"
#include "ScrTestSupport.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"

using namespace scrtest;

namespace {

// Drives the folder dialog through its directory list, mouse clicks and key presses, then reads
// back whether OK is enabled, what gExePath holds and whether the form is still loaded. open()
// sets the application folder before it asks for the form, and the tests lay out their folders
// before calling it.
class LocateTest : public HandlerTest {
protected:
    LocateFrm& open()
    {
        gAppPath = kSystemFolder;
        LocateFrm& f = LocateFrm::instance();
        f.Show(ui::kModeless);
        return f;
    }
};

} // namespace

TEST_F(LocateTest, OkOnlyOnAFolderThatHoldsCorvMain)
{
    machine.makeDir("C:\\Empty\\");
    LocateFrm& f = open();
    EXPECT_EQ(f.Caption(), "Corvala - [Screen Saver Handler]");
    f.Dir1->setPath("C:\\Empty");
    EXPECT_FALSE(f.CmdOK->isEnabled());
    // programDir() ends in a backslash, which chopped(1) removes to match the form the list and
    // gExePath use below a drive's root.
    f.Dir1->setPath(machine.programDir().chopped(1));
    EXPECT_TRUE(f.CmdOK->isEnabled());
    f.Dir1->setPath("C:\\Empty");
    EXPECT_FALSE(f.CmdOK->isEnabled());
    f.Dir1->setPath(machine.programDir().chopped(1));
    QTest::mouseClick(f.CmdOK, Qt::LeftButton);
    EXPECT_EQ(gExePath, machine.programDir().chopped(1));
    EXPECT_FALSE(LocateFrm::isLoaded());
}

TEST_F(LocateTest, OkAtTheRootGivesTheRootWithItsBackslash)
{
    installCorvMain("C:\\");
    machine.makeDir("C:\\Empty\\");
    LocateFrm& f = open();
    f.Dir1->setPath("C:\\Empty");
    f.Dir1->setPath("C:\\");
    ASSERT_TRUE(f.CmdOK->isEnabled());
    QTest::keyClick(f.CmdOK, Qt::Key_Return);
    EXPECT_EQ(gExePath, "C:\\");
}

TEST_F(LocateTest, StartsInProgramFilesWhenThereAndEscapeCancels)
{
    machine.makeDir("C:\\Program Files\\CorvMain\\");
    // With a leftover value in place, the empty gExePath below shows that opening the dialog
    // clears it.
    gExePath = "stale";
    LocateFrm& f = open();
    EXPECT_EQ(f.Dir1->Path().toUpper(), "C:\\PROGRAM FILES\\CORVMAIN");
    EXPECT_EQ(gExePath, "");
    QTest::keyClick(f.Dir1, Qt::Key_Escape);
    EXPECT_FALSE(LocateFrm::isLoaded());
    EXPECT_EQ(gExePath, "");
}

TEST_F(LocateTest, FocusOpensOnTheDriveListAndTabPassesADisabledOK)
{
    machine.makeDir("C:\\Empty\\");
    LocateFrm& f = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), f.Drive1);
    // Each walk starts where the last one left the focus. The first goes Dir1, Cancel and round to
    // Drive1, so the second starts at Drive1 again and has the same three steps.
    const auto walk = [] {
        QList<QWidget*> seen;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget();
        }
        return seen;
    };
    f.Dir1->setPath("C:\\Empty");
    ASSERT_FALSE(f.CmdOK->isEnabled());
    EXPECT_EQ(walk(), (QList<QWidget*>{f.Dir1, f.CmdCancel, f.Drive1}));
    f.Dir1->setPath(machine.programDir().chopped(1));
    ASSERT_TRUE(f.CmdOK->isEnabled());
    EXPECT_EQ(walk(), (QList<QWidget*>{f.Dir1, f.CmdOK, f.CmdCancel}));
}
