// Capture Entire Desktop with a stand-in screen.
#include "EditTest.h"

#include "editing/Capture.h"

#include <QFile>

namespace edittest {
namespace {

// Checks the capture command from key press to saved file, with a replaced grabber in place of the
// real desktop. SetUp installs a lambda that runs inside the command: it notes whether the main
// window is hidden at that moment and returns the screen member as it then stands, so a test can
// change the picture after SetUp. The tests then compare the window, the committed file, the undo
// caption and the message boxes.
class Capture : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        screen = pattern(64, 48);
        editing::setDesktopGrabber([this] {
            grabbedWhileHidden = frm().isHidden();
            return screen;
        });
    }
    void TearDown() override
    {
        // The lambda holds a pointer to this fixture, so it is taken out before the fixture is
        // destroyed.
        editing::setDesktopGrabber({});
        EditTest::TearDown();
    }
    QImage screen;
    bool grabbedWhileHidden = false;
};

TEST_F(Capture, TheScreenBecomesAnUnsavedPicture)
{
    open(pattern(8, 8));
    key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_TRUE(grabbedWhileHidden);
    EXPECT_FALSE(frm().isHidden());
    EXPECT_EQ(shown(), screen);
    EXPECT_EQ(committed(), screen);
    EXPECT_EQ(gCurrentImage, tempUntitled());
    EXPECT_EQ(undoCaption(), "Can't Undo");
    EXPECT_FALSE(undoEnabled());
    EXPECT_TRUE(frm().mnuEdit->Visible());
}

TEST_F(Capture, AnUnsavedPictureIsKeptOnNo)
{
    open(pattern(8, 8));
    // The flip leaves an unsaved change, which is what makes the capture ask first.
    key(Qt::Key_H, Qt::ControlModifier);
    const QImage edited = shown();
    UiSeams::answerMsgBox(ui::kNo);
    key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(shown(), edited);
    EXPECT_EQ(committed(), edited);
    EXPECT_EQ(undoCaption(), "&Undo Flip Horizontally");
}

TEST_F(Capture, NoScreenToReadIsReported)
{
    open(pattern(8, 8));
    // A null image stands for a failed read.
    screen = QImage();
    UiSeams::answerMsgBox(ui::kOK);
    key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Unable to capture desktop window...");
    EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kCritical);
    EXPECT_TRUE(gCurrentImage.isEmpty());
    EXPECT_FALSE(frm().isHidden());
    EXPECT_FALSE(frm().mnuEdit->Visible());
}

TEST_F(Capture, ReadOnlyTemporaryPictureAndBusyPointer)
{
    open(pattern(8, 8));
    ASSERT_TRUE(pattern(2, 2).save(machine.host(tempUntitled()), "BMP"));
    QFile::setPermissions(machine.host(tempUntitled()), QFileDevice::ReadOwner);
    // Under the hourglass the same key changes nothing; once the pointer is back to default it
    // captures, and falls back to gAppPath because the temporary file is read-only.
    ui::Screen::setMousePointer(ui::kHourglass);
    key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(gCurrentImage, kPicture);
    ui::Screen::setMousePointer(ui::kDefault);
    key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(gCurrentImage, gAppPath + "Untitled.BMP");
    EXPECT_EQ(committed(), screen);
}

} // namespace
} // namespace edittest
