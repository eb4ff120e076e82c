// Resizing: the percent keys, the limits and the Resize Image dialog.
#include "EditTest.h"

#include "editing/Resize.h"
#include "editing/frmImageSize.h"
#include "ui/Controls.h"

#include <QApplication>

namespace edittest {
namespace {

// Drives resizing at three levels: the percent keys 1 to 4, ResizeRefused called directly with
// sizes in twips, and the Resize Image dialog opened by key 5. The order of calls matters: a
// message box answer is queued with UiSeams::answerMsgBox, and a dialog script is registered with
// inDialog, before the key or call that needs it. Results are read from the shown picture, the
// committed file, the undo caption and the globals gCurrentImage and gImageSizeAspect.
class Resize : public EditTest {};

TEST_F(Resize, PercentKeys)
{
    struct Case {
        Qt::Key key;
        QSize from, to;
        const char* undo;
    } cases[] = {
        {Qt::Key_1, {100, 80}, {75, 60}, "&Undo Resize 25% Smaller"},
        {Qt::Key_2, {100, 80}, {125, 100}, "&Undo Resize 25% Larger"},
        {Qt::Key_3, {100, 80}, {50, 40}, "&Undo Resize 50% Smaller"},
        {Qt::Key_4, {100, 80}, {150, 120}, "&Undo Resize 50% Larger"},
        // 1515 x 1215 twips become 1136.25 x 911.25, rounded to 1136 x 911 twips.
        {Qt::Key_1, {101, 81}, {76, 61}, "&Undo Resize 25% Smaller"},
        // Only the height is below 16: allowed.
        {Qt::Key_3, {100, 20}, {50, 10}, "&Undo Resize 50% Smaller"},
        {Qt::Key_4, {8000, 100}, {12000, 150}, "&Undo Resize 50% Larger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undo);
        // One flat colour makes the centre pixel predictable whatever way the scaling blends
        // neighbours.
        QImage src(c.from, QImage::Format_RGB32);
        src.fill(qRgb(40, 90, 200));
        open(src);
        key(c.key);
        // For 101 x 81 the rounded twips are turned back into pixels: 1136 / 15 = 75.7 and 911 /
        // 15 = 60.7, giving 76 x 61.
        EXPECT_EQ(shown().size(), c.to);
        EXPECT_EQ(committed().size(), c.to);
        EXPECT_EQ(committed().pixel(c.to.width() / 2, c.to.height() / 2), qRgb(40, 90, 200));
        EXPECT_EQ(undoCaption(), c.undo);
        EXPECT_TRUE(undoEnabled());
        // Ctrl+X is the Undo key here; it must bring back the size from before the percent key.
        key(Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(shown().size(), c.from);
    }
}

TEST_F(Resize, RefusedSizesChangeNothingAndOfferNoUndo)
{
    // Half of 20 x 20 is 10 x 10, with both sides below 16, so key 3 is refused.
    open(pattern(20, 20));
    // Bytes of the file taken before the key, to show later that a refusal does not rewrite it.
    const QByteArray user = machine.readFile(kPicture);
    UiSeams::answerMsgBox(ui::kOK);
    key(Qt::Key_3);
    // Stops the test here if no box appeared, since the next lines index the first entry.
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "You may not make the current image any smaller...");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kInformation);
    EXPECT_EQ(shown(), pattern(20, 20));
    EXPECT_EQ(gCurrentImage, kPicture);
    EXPECT_EQ(undoCaption(), "Can't Undo");
    EXPECT_FALSE(undoEnabled());
    EXPECT_EQ(machine.readFile(kPicture), user);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(Resize, Limits)
{
    open(pattern(4, 4));
    // A size is too small when both sides are below 16 pixels and too large when both exceed
    // 10000, so 15 x 16 and 10001 x 100 pass. The later rows refuse on one side alone: 7 twips is
    // 7 / 15 = 0.47 pixel, which rounds to 0, and 70000 pixels is too long even with a height of
    // 20.
    struct Case {
        int w, h;            // pixels (15 twips each), or twips when twips is set
        bool twips;
        const char* message;  // nullptr: allowed
    } cases[] = {
        {16, 16, false, nullptr},
        {15, 15, false, "smaller"},
        {15, 16, false, nullptr},
        {10000, 10000, false, nullptr},
        {10001, 10001, false, "larger"},
        {10001, 100, false, nullptr},
        {7, 600, true, "smaller"},            // a side that rounds to no pixel
        {70000, 20, false, "larger"},          // a side longer than any picture's
        {20000, 20000, false, "larger"},
        {18000, 16000, false, "larger"},       // more pixels than a picture may have
    };
    for (const Case& c : cases) {
        const qint32 w = c.twips ? c.w : c.w * 15, h = c.twips ? c.h : c.h * 15;
        // An answer is queued only for rows expected to show a box, so none is left over for a
        // later row.
        if (c.message)
            UiSeams::answerMsgBox(ui::kOK);
        // The list of boxes grows over the rows, so a new box shows as a count one higher than
        // before.
        const size_t before = UiSeams::msgBoxes().size();
        EXPECT_EQ(ResizeRefused(w, h), c.message != nullptr) << c.w << "x" << c.h;
        if (c.message) {
            ASSERT_EQ(UiSeams::msgBoxes().size(), before + 1);
            EXPECT_TRUE(UiSeams::msgBoxes().back().prompt.contains(QString::fromLatin1(c.message)));
        }
    }
}

// ---- The dialog -----------------------------------------------------------------------------

class ResizeDialog : public EditTest {
protected:
    // Opens the dialog with key 5, types into both boxes, presses Resize.
    void resizeWith(const QString& width, const QString& height, std::function<void(frmImageSize&)> after = {})
    {
        // Captures by value, and is registered first because the form exists only once the key
        // below opens it.
        inDialog("frmImageSize", [=](ui::Form& form) {
            auto& d = static_cast<frmImageSize&>(form);
            d.txtWidth->setText(width);
            d.txtHeight->setText(height);
            QTest::mouseClick(d.CmdSize, Qt::LeftButton);
            if (after)
                after(d);
            // A refused entry can leave the form open, while a successful resize may already have
            // unloaded it; hence the check before closing it.
            if (ui::isLoaded<frmImageSize>())
                d.Unload();
        });
        key(Qt::Key_5);
    }
};

TEST_F(ResizeDialog, Checks)
{
    const QString again = "\r\n\r\nEnter another number and then try again...";
    // Here the limits hold for either side alone, unlike in ResizeRefused: 15 is too small and
    // 10001 too large even beside a valid 50. The last row sits exactly on both limits, 16 and
    // 10000, and is accepted. 40000 gets the "not valid" message, not the "too large" one.
    struct Case {
        const char* width;
        const char* height;
        QString message;  // "" resizes
    } cases[] = {
        {"", "50", "You need to enter the new width first, unable to resize image..."},
        {"50", "", "You need to enter the new height first, unable to resize image..."},
        {"40000", "50", "The width and/or height that was entered is not valid.\r\n\r\nEnter another size and then try again..."},
        {"1x", "50", "The width and/or height that was entered is not valid.\r\n\r\nEnter another size and then try again..."},
        {"10001", "50", "The width that was entered is too large." + again},
        {"50", "10001", "The height that was entered is too large." + again},
        {"15", "50", "The width that was entered is too small." + again},
        {"50", "15", "The height that was entered is too small." + again},
        {"40", "30", "The new size is the same as the current size.\r\n\r\nUnable to resize image..."},
        {"16", "10000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width + std::string("x") + c.height);
        // Opening the picture afresh resets the size and the undo state; the 40 x 30 row relies on
        // that to count as the current size.
        open(pattern(40, 30));
        if (!c.message.isEmpty())
            UiSeams::answerMsgBox(ui::kOK);
        resizeWith(QString::fromLatin1(c.width), QString::fromLatin1(c.height));
        if (c.message.isEmpty()) {
            EXPECT_EQ(shown().size(), QSize(16, 10000));
            EXPECT_EQ(undoCaption(), "&Undo Resize Arbitrary...");
            EXPECT_EQ(gCurrentImage, tempUntitled());
        } else {
            // Needed before back(), which has no defined result on an empty list.
            ASSERT_FALSE(UiSeams::msgBoxes().empty());
            EXPECT_EQ(UiSeams::msgBoxes().back().prompt, c.message);
            EXPECT_EQ(shown(), pattern(40, 30));
            EXPECT_EQ(undoCaption(), "Can't Undo");   // no undo step
        }
        // Holds for both outcomes: neither a resize nor a refusal may leave the hourglass on.
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
}

TEST_F(ResizeDialog, OpensWithTheCurrentSizeAndTypedLettersAreDropped)
{
    open(pattern(40, 30));
    inDialog("frmImageSize", [](ui::Form& form) {
        auto& d = static_cast<frmImageSize&>(form);
        EXPECT_EQ(d.lblCurrentWidth->Caption(), "40 (pixels)");
        EXPECT_EQ(d.lblCurrentHeight->Caption(), "30 (pixels)");
        EXPECT_EQ(d.txtWidth->Text(), "40");
        EXPECT_EQ(d.lblFileSize->Caption(), "3,654");   // 54 + 40 x 30 x 3
        d.txtWidth->clear();
        // Letters, the minus, the dot and the space are dropped, leaving 123456; the length limit
        // then cuts off the 6.
        QTest::keyClicks(d.txtWidth, "a1-2.b3 456");
        EXPECT_EQ(d.txtWidth->Text(), "12345");          // at most 5 characters
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
    key(Qt::Key_5);
    EXPECT_EQ(shown(), pattern(40, 30));
}

TEST_F(ResizeDialog, AspectLockFollowsTheBoxTypedIn)
{
    // A 4:3 picture keeps the locked values whole: width 200 gives height 200 x 3 / 4 = 150, and
    // height 90 gives width 90 x 4 / 3 = 120.
    QImage src(400, 300, QImage::Format_RGB32);
    src.fill(Qt::red);
    open(src);
    // Set before the dialog opens so that the box starts unchecked and the single click below
    // turns the lock on.
    gImageSizeAspect = platform::False;
    inDialog("frmImageSize", [](ui::Form& form) {
        auto& d = static_cast<frmImageSize&>(form);
        QApplication::setActiveWindow(&d);   // the focus moves only in the active window
        QTest::mouseClick(d.CheckAspect, Qt::LeftButton);
        ASSERT_EQ(d.CheckAspect->Value(), 1);
        d.txtWidth->setFocus();
        // Selecting the old text makes the typed digits replace it instead of adding to it.
        d.txtWidth->selectAll();
        QTest::keyClicks(d.txtWidth, "200");
        EXPECT_EQ(d.txtHeight->Text(), "150");
        d.txtHeight->setFocus();
        d.txtHeight->selectAll();
        QTest::keyClicks(d.txtHeight, "90");
        EXPECT_EQ(d.txtWidth->Text(), "120");
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
    key(Qt::Key_5);
    EXPECT_EQ(gImageSizeAspect, platform::False);   // Cancel stores nothing
    // Cancel kept the setting off, so the box starts unchecked again and one click locks the
    // ratio. Only the width is entered this time; the height follows as 100 x 3 / 4 = 75.
    inDialog("frmImageSize", [](ui::Form& form) {
        auto& d = static_cast<frmImageSize&>(form);
        QTest::mouseClick(d.CheckAspect, Qt::LeftButton);
        d.txtWidth->setText("100");
        QTest::mouseClick(d.CmdSize, Qt::LeftButton);
    });
    key(Qt::Key_5);
    EXPECT_EQ(shown().size(), QSize(100, 75));
    // Pressing Resize, unlike Cancel, stores the state of the check box.
    EXPECT_EQ(gImageSizeAspect, platform::True);
}

} // namespace
} // namespace edittest
