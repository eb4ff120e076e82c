// The hidden Color Palette and Get Desktop Pattern commands.
#include "QStringPrint.h"
#include "editing/EditTest.h"

#include "app/SystemHelpers.h"
#include "imagefiles/OpenPaletteFrm.h"
#include "mainwindow/HelpCommands.h"
#include "platform/Shell.h"
#include "ui/FileControls.h"

#include <QFile>

namespace {

using corvtest::UiSeams;
using edittest::pattern;
using edittest::rgb32;

class Palette : public edittest::EditTest {
protected:
    void TearDown() override
    {
        // The first test's handler captures its local counter by reference, so it must be gone
        // before another test can trigger a delete.
        platform::setDeleteConfirmHandler({});
        EditTest::TearDown();
    }
};

TEST_F(Palette, ImportIsNotFinishedAndDeleteKeepsTheCurrentPicture)
{
    // The names sort as a.gif, p.bmp, z.dib, so the open picture sits at index 1 and index 0 is a
    // file that may be deleted.
    open(pattern(4, 4), "C:\\Pics\\p.bmp");
    machine.writeFile("C:\\Pics\\a.gif", "x");
    machine.writeFile("C:\\Pics\\z.dib", "x");
    gRecent1 = "C:\\Pics\\a.gif";
    int asked = 0;
    // Counts the questions and agrees to them: the first call raises asked to 1, and 1 > 0 is
    // true.
    platform::setDeleteConfirmHandler([&](const QString&, bool) { return ++asked > 0; });
    // The script is registered before the menu click further down, because that click opens the
    // form and runs it.
    UiSeams::answerModalForm("OpenPaletteFrm", [](ui::Form& f) {
        auto& d = static_cast<OpenPaletteFrm&>(f);
        EXPECT_EQ(d.File1->Items(), QStringList({"a.gif", "p.bmp", "z.dib"}));
        EXPECT_EQ(d.File1->FileName(), "p.bmp");  // the current picture, preselected
        // Delete on the current picture: refused.
        UiSeams::answerMsgBox(ui::kOK);
        QTest::keyClick(d.File1, Qt::Key_Delete);
        // An ASSERT here leaves just the lambda, but it keeps back() from being called on an empty
        // list.
        ASSERT_FALSE(UiSeams::msgBoxes().empty());
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Unable to delete this file, image is currently open...");
        // Another file: through the shell, gone from the list and the recent list.
        d.File1->setListIndex(0);
        QTest::keyClick(d.File1, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(d.File1->Items(), QStringList({"p.bmp", "z.dib"}));
        // With a.gif gone, index 0 is now p.bmp, the current picture.
        EXPECT_EQ(d.File1->ListIndex(), 0);
        UiSeams::answerMsgBox(ui::kOK);
        QTest::mouseClick(d.CmdOpen, Qt::LeftButton);
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Feature has not been finished...");
        EXPECT_FALSE(OpenPaletteFrm::isLoaded());
    });
    frm().mnuImportPalette_Click();
    // Two Deletes were pressed but one question is expected: the current picture is refused
    // without asking.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(machine.host("C:\\Pics\\a.gif")));
    EXPECT_EQ(gRecent1, "");
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\p.bmp");
    EXPECT_TRUE(frm().picFrame->Visible());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    EXPECT_FALSE(frm().mnuImportPalette->Visible());
}

TEST_F(Palette, DesktopPattern)
{
    open(pattern(6, 5), "C:\\Pics\\Sea.gif");
    // No win.ini: nothing to show.
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuGetDesktopPattern_Click();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Nothing to display, desktop pattern is currently not in use...");
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\Sea.gif");

    machine.writeFile(GetWindowsDir() + "win.ini", "[Desktop]\r\nPattern=170 85 170 85 170 85 170 85\r\n");
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuGetDesktopPattern_Click();
    // The boxes of both clicks are counted, because nothing resets the list in between.
    ASSERT_EQ(UiSeams::msgBoxes().size(), 2u);
    EXPECT_EQ(UiSeams::msgBoxes()[1].prompt, "Sorry, this command has not been finished yet -- check " + ProductWebAddress() +
                                                 " for a newer version of this software...");
    EXPECT_EQ(gCurrentImage, tempUntitled());
    EXPECT_EQ(frm().Caption(), "Corvala - [" + tempUntitled() + "]");
    // The temporary file holds the 6 x 5 picture that was open, not a drawing of the pattern.
    EXPECT_EQ(fileAt(tempUntitled()), rgb32(pattern(6, 5)));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

} // namespace
