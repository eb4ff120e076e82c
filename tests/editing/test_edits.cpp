// Flips, crop, copy and paste, with selections dragged from every corner.
#include "EditTest.h"

#include "editing/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace edittest {
namespace {

// Drives the flip, crop, copy and paste commands by key press and compares the outcome with images
// computed from the source picture. Each test opens a picture, may drag a selection or fill the
// clipboard, presses the key, then reads back the shown picture and, where it matters, the
// committed one, the Undo caption and the message boxes. Where a box is expected its answer is
// queued before the key, because the command asks while it runs. The clipboard is state shared by
// the whole application, so the fixture empties it before each test.
class Edits : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        // The clipboard outlives a single test. A picture left on it by an earlier one would break
        // the test that expects nothing to paste.
        QGuiApplication::clipboard()->clear();
    }
    void clip(const QImage& img) { QGuiApplication::clipboard()->setImage(img); }
    QImage clipboard() { return rgb32(QGuiApplication::clipboard()->image()); }

    // The four ways to drag the rectangle with corners a and b.
    static std::vector<std::pair<QPoint, QPoint>> fourWays(QPoint a, QPoint b)
    {
        // For (2,3) and (14,11) the drags are (2,3) to (14,11), (14,11) to (2,3), (2,11) to (14,3)
        // and (14,3) to (2,11). All four span the same rectangle, so a command must give the same
        // result for each.
        return {{a, b}, {b, a}, {QPoint(a.x(), b.y()), QPoint(b.x(), a.y())}, {QPoint(b.x(), a.y()), QPoint(a.x(), b.y())}};
    }
};

TEST_F(Edits, Flips)
{
    const QImage src = pattern(4, 3);
    open(src);
    key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(shown(), src.mirrored(true, false));
    EXPECT_EQ(undoCaption(), "&Undo Flip Horizontally");
    EXPECT_EQ(committed(), shown());
    key(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(undoCaption(), "&Undo Flip Vertically");
    // Both flips together are a half turn: in the 4 x 3 picture, (0,0) now shows what was at
    // (3,2).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(shown().pixel(x, y), src.pixel(3 - x, 2 - y));
    // Each flip is its own inverse and the two can be done in either order, so repeating both
    // restores the source exactly.
    key(Qt::Key_J, Qt::ControlModifier);
    key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(shown(), src);

    open(pattern(1, 1));
    key(Qt::Key_H, Qt::ControlModifier);
    key(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(shown(), pattern(1, 1));

    open(src);
    // While the pointer is an hourglass the command is ignored: the picture is not flipped and
    // keeps the name it was opened under.
    ui::Screen::setMousePointer(ui::kHourglass);
    key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(shown(), src);
    EXPECT_EQ(gCurrentImage, kPicture);
}

TEST_F(Edits, FlipDropsTheSelection)
{
    const QImage src = pattern(12, 10);
    open(src);
    drag(QPoint(2, 2), QPoint(9, 7));
    ASSERT_NE(shown(), src);  // the outline is drawn on the picture
    key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(frm().mSelectionDrawn);
    // The expected image is made from the source without its outline, so outline pixels flipped
    // along with the picture would fail here.
    EXPECT_EQ(shown(), src.mirrored(true, false));
}

TEST_F(Edits, CropFromAnyCornerTakesTheInnerArea)
{
    const QImage src = pattern(20, 16);
    for (const auto& [from, to] : fourWays(QPoint(2, 3), QPoint(14, 11))) {
        SCOPED_TRACE(std::to_string(from.x()) + "," + std::to_string(from.y()));
        open(src);
        drag(from, to);
        key(Qt::Key_0);
        // The area starts one pixel inside the top left corner and measures the corner distance
        // less 2: 14 - 2 - 2 = 10 wide and 11 - 3 - 2 = 6 high.
        EXPECT_EQ(shown(), src.copy(3, 4, 10, 6));
        EXPECT_EQ(committed(), src.copy(3, 4, 10, 6));
        EXPECT_EQ(undoCaption(), "&Undo Crop");
        EXPECT_FALSE(frm().mSelectionDrawn);
        // Ctrl+X is Undo here. It brings back the full picture without the outline that was on it
        // when the crop began.
        key(Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(shown(), src);
    }
}

TEST_F(Edits, CropWithoutAnInnerPixelSaysNothingIsSelected)
{
    const QImage src = pattern(20, 16);
    // By the crop rule, corners 4 and 6 leave 6 - 4 - 2 = 0 columns, and the line leaves 5 - 5 - 2
    // = -2 rows, so neither has anything to cut out.
    struct Case {
        const char* name;
        QPoint from, to;  // from == to: no drag at all
    } cases[] = {{"no selection", {0, 0}, {0, 0}}, {"two pixels apart", {4, 4}, {6, 10}}, {"a line", {3, 5}, {12, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(src);
        // A drag of no length is not the same as no drag: it is a Shift + click, which the copy
        // test shows to have an effect of its own.
        if (c.from != c.to)
            drag(c.from, c.to);
        // Taken after the drag, so any outline is part of the comparison and the refusal must
        // leave it as it is.
        const QImage before = shown();
        UiSeams::answerMsgBox(ui::kOK);
        key(Qt::Key_0);
        const auto& box = UiSeams::msgBoxes().back();
        EXPECT_EQ(box.prompt, "Nothing is selected, unable to crop image.\r\n\r\nWhile holding the shift key and the left mouse "
                              "button, select the area that you would like to crop and then try again...");
        EXPECT_EQ(box.buttons, 16448);
        EXPECT_EQ(box.title, "Corvala - [Crop Image]");
        EXPECT_EQ(box.context, 1310);
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(gCurrentImage, kPicture);
        EXPECT_EQ(undoCaption(), "Can't Undo");
    }
}

TEST_F(Edits, CopyStretchesTheInnerAreaLessItsLastColumnAndRow)
{
    const QImage src = pattern(20, 16);
    for (const auto& [from, to] : fourWays(QPoint(2, 3), QPoint(14, 11))) {
        open(src);
        drag(from, to);
        key(Qt::Key_C, Qt::ControlModifier);
        const QImage copied = clipboard();
        ASSERT_EQ(copied.size(), QSize(10, 6));
        EXPECT_EQ(copied.pixel(0, 0), src.pixel(3, 4));
        // The copy is 10 x 6 but is filled from only 9 x 5 source pixels, starting at (3,4). Its
        // last pixel therefore comes from (11,8), not (12,9).
        EXPECT_EQ(copied.pixel(9, 5), src.pixel(3 + 8, 4 + 4));
        EXPECT_TRUE(frm().mSelectionDrawn);    // still selected: the copy can be repeated
        EXPECT_EQ(gCurrentImage, kPicture);
    }
    // Without a selection: the whole picture as shown.
    open(src);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), src);
    // A Shift + click without a drag: the copy fails and the clipboard stays empty.
    open(src);
    drag(QPoint(5, 5), QPoint(5, 5));
    UiSeams::answerMsgBox(ui::kOK);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(UiSeams::msgBoxes().back().prompt.startsWith("Unable to copy current image to the clipboard.\r\n\r\n"));
    // The copy before this one put the source on the clipboard, and opening a picture does not
    // clear it. A null image here means that the failing copy emptied it.
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

TEST_F(Edits, PasteNeedsAPictureOnTheClipboard)
{
    open(pattern(8, 8));
    // The empty clipboard has to come first, as the text set in the second pass stays there. Text
    // alone counts as nothing to paste.
    for (bool text : {false, true}) {
        if (text)
            QGuiApplication::clipboard()->setText("words");
        UiSeams::answerMsgBox(ui::kOK);
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt,
                  "There is nothing to paste.\r\n\r\nAn image has not been copied to the clipboard yet...");
        EXPECT_EQ(undoCaption(), "Can't Undo");
        EXPECT_EQ(gCurrentImage, kPicture);
    }
}

TEST_F(Edits, PasteIntoASelection)
{
    const QImage src = pattern(40, 30);
    const QImage pic = pattern(100, 50).mirrored(true, true);
    clip(pic);
    // The paste area is the corner distance less 1, 25 - 5 - 1 = 19 by 16 - 6 - 1 = 9, one more
    // each way than crop and copy would use. Yes stretches the clipboard picture less its last
    // column and row, 99 x 49 of 100 x 50. No takes 18 x 8 pixels from its top left and stretches
    // those slightly.
    struct Case {
        int answer;
        QImage expectedArea;  // the 19 x 9 paste area
    } cases[] = {
        {ui::kYes, pic.copy(0, 0, 99, 49).scaled(19, 9)},
        {ui::kNo, pic.copy(0, 0, 18, 8).scaled(19, 9)},
    };
    for (const Case& c : cases) {
        for (const auto& [from, to] : fourWays(QPoint(5, 6), QPoint(25, 16))) {
            open(src);
            drag(from, to);
            UiSeams::answerMsgBox(c.answer);
            key(Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Stretch clipboard data to fit the selected area?");
            EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kQuestion + ui::kYesNoCancel);
            const QImage out = shown();
            ASSERT_EQ(out.size(), src.size());
            EXPECT_EQ(out.copy(6, 7, 19, 9).size(), c.expectedArea.size());
            EXPECT_EQ(out.pixel(6, 7), c.expectedArea.pixel(0, 0));
            // The outline is gone: outside the area the picture is as it was.
            EXPECT_EQ(out.pixel(5, 6), src.pixel(5, 6));
            // The area covers columns 6 to 24 and rows 7 to 15, so column 25 and row 16 lie just
            // outside it, where the outline ran.
            EXPECT_EQ(out.pixel(25, 16), src.pixel(25, 16));
            EXPECT_EQ(out.pixel(25, 10), src.pixel(25, 10));
            EXPECT_EQ(undoCaption(), "&Undo Paste");
            EXPECT_EQ(committed(), out);
        }
    }
}

TEST_F(Edits, PasteCancelAndTooSmallSelectionsChangeNothing)
{
    const QImage src = pattern(40, 30);
    clip(pattern(10, 10));
    open(src);
    drag(QPoint(5, 6), QPoint(25, 16));
    const QImage withOutline = shown();
    UiSeams::answerMsgBox(ui::kCancel);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), withOutline);
    EXPECT_TRUE(frm().mSelectionDrawn);
    EXPECT_EQ(undoCaption(), "Can't Undo");  // the question comes before the undo step

    open(src);
    // These corners leave a paste area 7 - 5 - 1 = 1 pixel wide, which is refused before the
    // stretch question is asked.
    drag(QPoint(5, 6), QPoint(7, 16));
    const QImage tiny = shown();
    UiSeams::answerMsgBox(ui::kOK);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt,
              "The selected area is too small, unable to paste image.\r\n\r\nSelect a larger area and then try again...");
    EXPECT_EQ(shown(), tiny);
    EXPECT_EQ(gCurrentImage, kPicture);
}

TEST_F(Edits, PasteNoWithASmallerPictureDrawsOnlyTheOverlap)
{
    const QImage src = pattern(40, 30);
    QImage red(5, 4, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    clip(red);
    open(src);
    drag(QPoint(5, 6), QPoint(25, 16));   // paste area 19 x 9 at (6, 7), taking 18 x 8
    UiSeams::answerMsgBox(ui::kNo);
    key(Qt::Key_V, Qt::ControlModifier);
    const QImage out = shown();
    EXPECT_EQ(out.pixel(6, 7), qRgb(255, 0, 0));
    // This is column 4, row 3 of the area, the last pixel of the 5 x 4 red picture before the
    // slight stretch from 18 x 8 to 19 x 9.
    EXPECT_EQ(out.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(20, 14), src.pixel(20, 14));   // beyond the clipboard picture
}

TEST_F(Edits, PasteWithoutASelection)
{
    // A smaller picture lands unscaled in the middle, halves to the even pixel.
    QImage blue(50, 40, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    clip(blue);
    open(pattern(101, 100));
    key(Qt::Key_V, Qt::ControlModifier);
    QImage want = pattern(101, 100);
    // Left is (101 - 50) / 2 = 25.5, which goes to the even 26, and top is (100 - 40) / 2 = 30.
    // Blue fills columns 26 to 75 and rows 30 to 69.
    for (int y = 30; y < 70; ++y)
        for (int x = 26; x < 76; ++x)
            want.setPixel(x, y, qRgb(0, 0, 255));
    EXPECT_EQ(shown(), want);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), want);
    // Undo goes back one step, to the picture before the second paste, which already had the blue
    // in it.
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(shown(), want);

    // As wide but lower: it replaces the picture.
    clip(pattern(101, 20));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), pattern(101, 20));
    EXPECT_EQ(committed(), pattern(101, 20));
}

TEST_F(Edits, PasteTakesAForeignPictureAsLargeAsTheProgramHolds)
{
    // 7000 x 7000 in 32-bit pixels is beyond Qt's default allocation for its image readers.
    QGuiApplication::clipboard()->setMimeData(foreignPicture(7000, 7000, qRgb(200, 10, 10)));
    open(pattern(101, 100));
    key(Qt::Key_V, Qt::ControlModifier);
    // The streamed text is evaluated only when the check fails, when the list holds a box, so
    // back() is not called on an empty list.
    EXPECT_TRUE(UiSeams::msgBoxes().empty()) << UiSeams::msgBoxes().back().prompt.toStdString();
    const QImage out = shown();
    ASSERT_EQ(out.size(), QSize(7000, 7000));
    EXPECT_EQ(out.pixel(0, 0), qRgb(200, 10, 10));
    EXPECT_EQ(out.pixel(6999, 6999), qRgb(0, 0, 255));
    EXPECT_EQ(undoCaption(), "&Undo Paste");
}

// Another program's picture that cannot be read, or whose PNG chunk claims more than the data
// holds (refused before any reader allocates it): the picture and Undo stay as they were.
TEST_F(Edits, AFailedPasteKeepsThePicture)
{
    QByteArray lying;
    {
        // The inner block ends the buffer's life before the array it writes to is changed below.
        QBuffer buffer(&lying);
        buffer.open(QIODevice::WriteOnly);
        pattern(4, 4).save(&buffer, "PNG");
    }
    // A PNG signature takes 8 bytes and the IHDR chunk 25, so offset 33 is where the next chunk
    // begins. The length 15 is given because the bytes contain zeros, at which a plain C string
    // would end.
    lying.insert(33, QByteArray("\x5D\x00\x00\x25tEXtComment", 15) + QByteArray(200, 'x')); // 1,560,281,125 bytes
    for (const QByteArray& png : {QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(64, 'x'), lying}) {
        open(pattern(101, 100));
        // The clipboard takes ownership in setMimeData, so each pass needs a new object and must
        // not delete it.
        auto* foreign = new QMimeData;
        foreign->setData(QStringLiteral("image/png"), png);
        QGuiApplication::clipboard()->setMimeData(foreign);
        UiSeams::answerMsgBox(ui::kOK);
        key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Unable to get image from the clipboard.\r\n\r\nInvalid picture...");
        EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kCritical);
        EXPECT_EQ(shown(), pattern(101, 100));
        EXPECT_EQ(gCurrentImage, kPicture);
        EXPECT_EQ(undoCaption(), "Can't Undo");
        // An hourglass left behind by the failure would make later commands do nothing, as the
        // flip test shows.
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        // Clears the recorded boxes, so the next pass can again expect exactly one.
        UiSeams::reset();
    }
}

} // namespace
} // namespace edittest
