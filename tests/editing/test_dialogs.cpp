// New Image, Background Color and Rotate Image, played as a user would.
#include "EditTest.h"

#include "editing/BackColorFrm.h"
#include "editing/NewImageFrm.h"
#include "editing/Rotate.h"
#include "editing/frmRotateImg.h"
#include "ui/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

namespace edittest {
namespace {

// Plays the user in the New Image, Background Color and Rotate Image dialogs and checks what they
// leave behind. A test queues a function under a dialog's name and then sends the key or click
// that opens it; the function runs inside that call, so the checks after it see the finished
// result in the window, the file and the global settings. Those globals also supply the values a
// dialog opens with, so a test that checks opening values sets them first.
class Dialogs : public EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        // The clipboard outlives a single test, and a picture left on it would enable CheckPaste
        // and could change the sizes that New Image proposes.
        QGuiApplication::clipboard()->clear();
    }
    // Opens New Image with Ctrl+N and plays the user in it.
    template <class F>
    void newImage(F&& play)
    {
        // The function is queued before the key is sent, because the key call does not return
        // until the dialog has been played. The cast relies on the form's name matching its class.
        inDialog("NewImageFrm", [play](ui::Form& f) { play(static_cast<NewImageFrm&>(f)); });
        key(Qt::Key_N, Qt::ControlModifier);
    }
    // setText puts the text in directly, past the key filter of the width box, so that entries
    // such as "ab" reach the check behind OK. A successful OK unloads the dialog, so a caller must
    // not use d afterwards without checking that it is still loaded.
    static void typeSize(NewImageFrm& d, const QString& w, const QString& h)
    {
        d.txtWidth->setText(w);
        d.txtHeight->setText(h);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    }
    // RGB32 is the format that shown() and committed() convert to; QImage treats pictures of
    // different formats as unequal even when their colours agree.
    QImage filled(int w, int h, QRgb c)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(c);
        return img;
    }
};

TEST_F(Dialogs, NewImageChecks)
{
    const QString useDefault = "\r\n\r\nUse the default resolution of 640 x 480 pixels?";
    // The accepted range is 4 to 10000 on both sides, so 3 and 10001 are the nearest refusals. "
    // 12.6 " shows that blanks are ignored and fractions rounded, giving 13. Answering Yes
    // replaces both sides, not just the wrong one: 3 x 50 becomes 640 x 480. An empty box gets a
    // plain notice without the offer of a default size, and 40000 gets the general message instead
    // of the "too large" one.
    struct Case {
        const char* width;
        const char* height;
        QString message;
        int answer;     // to a question
        QSize created;  // empty: the dialog stays open (then cancelled)
    } cases[] = {
        {"4", "10000", "", 0, {4, 10000}},
        {" 12.6 ", "7", "", 0, {13, 7}},
        {"", "", "You need to specify the WIDTH of the new image to create.", ui::kOK, {}},
        {"30", "", "You need to specify the HEIGHT of the new image to create.", ui::kOK, {}},
        {"3", "50", "The specified WIDTH is too small..." + useDefault, ui::kNo, {}},
        {"3", "50", "The specified WIDTH is too small..." + useDefault, ui::kYes, {640, 480}},
        {"10001", "50", "The specified WIDTH is too large..." + useDefault, ui::kNo, {}},
        {"50", "-5", "The specified HEIGHT is too small..." + useDefault, ui::kNo, {}},
        {"50", "10001", "The specified HEIGHT is too large..." + useDefault, ui::kYes, {640, 480}},
        {"ab", "50", "The specified WIDTH is invalid..." + useDefault, ui::kNo, {}},
        {"50", "x9", "The specified HEIGHT is invalid..." + useDefault, ui::kYes, {640, 480}},
        {"40000", "50",
         "An invalid size was entered for the width and/or height of the new image to create..." + useDefault, ui::kNo, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width + std::string(" x ") + c.height);
        open(pattern(8, 8));
        // An answer is queued only where a message is expected, so that none is left over for a
        // later case.
        if (!c.message.isEmpty())
            UiSeams::answerMsgBox(c.answer);
        bool stayedOpen = false;
        newImage([&](NewImageFrm& d) {
            typeSize(d, QString::fromLatin1(c.width), QString::fromLatin1(c.height));
            // An accepted size has already unloaded the dialog here, so Cancel may be clicked only
            // if the form is still loaded.
            stayedOpen = ui::isLoaded<NewImageFrm>();
            if (stayedOpen)
                QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
        });
        // back() needs a list that is not empty, and only a case with a message is sure to have
        // added to it.
        if (!c.message.isEmpty())
            EXPECT_EQ(UiSeams::msgBoxes().back().prompt, c.message);
        EXPECT_EQ(stayedOpen, c.created.isEmpty());
        if (!c.created.isEmpty()) {
            EXPECT_EQ(shown().size(), c.created);
            EXPECT_EQ(gCurrentImage, tempUntitled());
            EXPECT_EQ(committed().size(), c.created);
            EXPECT_EQ(gNewImageX, c.created.width());
            EXPECT_EQ(gNewImageY, c.created.height());
            EXPECT_EQ(undoCaption(), "Can't Undo");
            EXPECT_TRUE(frm().mnuEdit->Visible());
        } else {
            EXPECT_EQ(gCurrentImage, kPicture);
        }
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
}

TEST_F(Dialogs, NewImageStartsFromTheStoredSizeAndFiltersTheWidth)
{
    open(pattern(8, 8));
    // These are the smallest and the largest accepted side, so the stored values must come back
    // unchanged in the boxes.
    gNewImageX = 4;
    gNewImageY = 10000;
    newImage([](NewImageFrm& d) {
        EXPECT_EQ(d.txtWidth->Text(), "4");
        EXPECT_EQ(d.txtHeight->Text(), "10000");
        EXPECT_FALSE(d.CheckPaste->isEnabled());
        EXPECT_EQ(d.Image1->ToolTipText(), "Nothing is currently in the clipboard to paste.");
        d.txtWidth->clear();
        // Typed keys, unlike setText, pass through the filter: the letters are dropped and "x1y2"
        // leaves "12".
        QTest::keyClicks(d.txtWidth, "x1y2");
        EXPECT_EQ(d.txtWidth->Text(), "12");
        d.txtHeight->clear();
        QTest::keyClicks(d.txtHeight, "a3");
        EXPECT_EQ(d.txtHeight->Text(), "a3");   // the height box has no key filter
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(gCurrentImage, kPicture);
}

TEST_F(Dialogs, NewImageFillsWithTheChosenColour)
{
    open(pattern(8, 8));
    // Starting from black shows that the final colour comes from the dialog: White sets all three
    // parts to 255, then the bar lowers green to 128, which gives (255, 128, 255).
    gBackColorR = 0;
    gBackColorG = 0;
    gBackColorB = 0;
    newImage([](NewImageFrm& d) {
        // The inner dialog's function is queued from within the outer one's, before the click on
        // CmdBackground that opens it.
        UiSeams::answerModalForm("BackColorFrm", [](ui::Form& f) {
            auto& b = static_cast<BackColorFrm&>(f);
            QTest::mouseClick(b.CmdWhite, Qt::LeftButton);
            b.HScrollG->setValue(128);
            QTest::mouseClick(b.CmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(d.CmdBackground, Qt::LeftButton);
        typeSize(d, "300", "200");
    });
    EXPECT_EQ(shown(), filled(300, 200, qRgb(255, 128, 255)));
    EXPECT_EQ(committed(), shown());
    EXPECT_EQ(gBackColorG, 128);
    EXPECT_EQ(frm().Caption(), "Corvala - [" + tempUntitled() + "]");
}

TEST_F(Dialogs, NewImageCentresTheClipboardPicture)
{
    // The offset is half the difference between the new size and the clipboard's. For 800 x 100 on
    // 640 x 480 that is (640 - 800) / 2 = -80 and (480 - 100) / 2 = 190, so the sides are cut off
    // and bands of background stay above and below. For 100 on 101 the odd pixel gives 1 / 2 = 0,
    // so the spare column and row lie at the right and bottom.
    struct Case {
        QSize clip, created;
        QPoint at;  // where the clipboard's pixel (0, 0) lands (may be outside)
    } cases[] = {{{800, 100}, {640, 480}, {-80, 190}}, {{100, 100}, {101, 101}, {0, 0}}, {{300, 200}, {300, 200}, {0, 0}}};
    for (const Case& c : cases) {
        open(pattern(8, 8));
        const QImage clip = pattern(c.clip.width(), c.clip.height());
        QGuiApplication::clipboard()->setImage(clip);
        // With this setting on, the dialog opens with CheckPaste ticked and the clipboard's size
        // in the boxes instead of the stored size.
        gNewGetsClipboard = platform::True;
        gBackColorR = 10;
        gBackColorG = 20;
        gBackColorB = 30;
        newImage([&](NewImageFrm& d) {
            EXPECT_EQ(d.txtWidth->Text(), QString::number(c.clip.width()));
            EXPECT_EQ(d.txtHeight->Text(), QString::number(c.clip.height()));
            EXPECT_EQ(d.CheckPaste->Value(), 1);
            typeSize(d, QString::number(c.created.width()), QString::number(c.created.height()));
        });
        // The expected picture starts as plain background, and each pixel that falls inside the
        // clipboard picture after subtracting the offset is copied from it. In the first case (0,
        // 190) takes the clipboard's pixel (80, 0), while (0, 0) maps to a negative row and stays
        // background.
        QImage want = filled(c.created.width(), c.created.height(), qRgb(10, 20, 30));
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                if (QRect(QPoint(0, 0), c.clip).contains(QPoint(x, y) - c.at))
                    want.setPixel(x, y, clip.pixel(QPoint(x, y) - c.at));
        EXPECT_EQ(shown(), want) << c.clip.width();
        EXPECT_EQ(gNewGetsClipboard, platform::True);
    }
}

// The clipboard holds PNG file data here, not an image set by this program, and the dialog must
// still find its size. Decoded at four bytes a pixel the picture takes 196,000,000 bytes, so this
// also covers a picture far larger than those in the other tests.
TEST_F(Dialogs, NewImageOffersALargeForeignClipboardPicture)
{
    // Another program's 7000 x 7000 picture.
    QGuiApplication::clipboard()->setMimeData(foreignPicture(7000, 7000, qRgb(1, 2, 3)));
    open(pattern(8, 8));
    gNewGetsClipboard = platform::True;
    newImage([](NewImageFrm& d) {
        EXPECT_TRUE(d.CheckPaste->isEnabled());
        EXPECT_EQ(d.CheckPaste->Value(), 1);
        EXPECT_EQ(d.txtWidth->Text(), "7000");
        EXPECT_EQ(d.txtHeight->Text(), "7000");
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
}

TEST_F(Dialogs, NewImageAsksBeforeDiscardingAnUnsavedPicture)
{
    open(pattern(8, 8));
    // The flip leaves an unsaved change. Answering No must stop the command before the dialog, so
    // no function is queued for one.
    key(Qt::Key_H, Qt::ControlModifier);
    UiSeams::answerMsgBox(ui::kNo);
    key(Qt::Key_N, Qt::ControlModifier);   // no dialog expected
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt,
              "The current file has not been saved.\r\n\r\nDiscard changes and continue?");
    EXPECT_EQ(UiSeams::modalForms().size(), 0);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(Dialogs, NewImageThatCannotBeSavedRecovers)
{
    open(pattern(8, 8));
    // New Image falls back from the temporary folder to gAppPath, so both files are made read-only
    // to leave it nowhere to write.
    for (const QString& p : {tempUntitled(), gAppPath + "Untitled.BMP"}) {
        ASSERT_TRUE(pattern(2, 2).save(machine.host(p), "BMP"));
        QFile::setPermissions(machine.host(p), QFileDevice::ReadOwner);
    }
    // The value differs from the 30 typed below, so the last check can tell a kept setting from an
    // overwritten one.
    gNewImageX = 123;
    UiSeams::answerMsgBox(ui::kOK);
    newImage([](NewImageFrm& d) { typeSize(d, "30", "20"); });
    EXPECT_TRUE(UiSeams::msgBoxes().back().prompt.startsWith(
        "Error, unable to create an image with the specified attributes.\r\n\r\n"));
    EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kExclamation);
    // The failure comes after the old picture has been given up: no picture is open afterwards,
    // and the dialog is gone as well.
    EXPECT_TRUE(gCurrentImage.isEmpty());
    EXPECT_FALSE(ui::isLoaded<NewImageFrm>());
    EXPECT_EQ(gNewImageX, 123);   // kept after a failure
}

TEST_F(Dialogs, BackgroundColorOpensFromTheStoredColour)
{
    open(pattern(8, 8));
    gBackColorR = 255;
    gBackColorG = 0;
    gBackColorB = 128;
    const long before = ui::RGB(1, 2, 3);
    inDialog("frmRotateImg", [&](ui::Form& f) {
        auto& r = static_cast<frmRotateImg&>(f);
        // A colour unlike the stored one, so an unwanted update of the swatch on Cancel would
        // show.
        r.Picture1->setBackColor(before);
        // Cancel keeps everything.
        UiSeams::answerModalForm("BackColorFrm", [](ui::Form& b) {
            auto& c = static_cast<BackColorFrm&>(b);
            EXPECT_EQ(c.lblValueR->Caption(), "255");
            EXPECT_EQ(c.lblValueG->Caption(), "0");
            EXPECT_EQ(c.lblValueB->Caption(), "128");
            // Red is the lowest byte, green the next and blue the third, so (255, 0, 128) is 255 +
            // 0 * 256 + 128 * 65536.
            EXPECT_EQ(c.Picture1->BackColor(), 255 + 65536 * 128);
            // The preset changes the dialog's own colour only; after Cancel the stored red is
            // still 255, not 0.
            QTest::mouseClick(c.CmdBlack, Qt::LeftButton);
            QTest::mouseClick(c.CmdCancel, Qt::LeftButton);
        });
        QTest::mouseClick(r.CmdBackground, Qt::LeftButton);
        EXPECT_EQ(r.Picture1->BackColor(), before);
        EXPECT_EQ(gBackColorR, 255);
        // OK recolours the Rotate dialog's swatch, whatever non-zero caller value.
        UiSeams::answerModalForm("BackColorFrm", [](ui::Form& b) {
            auto& c = static_cast<BackColorFrm&>(b);
            EXPECT_EQ(c.Picture1->BackColor(), 255 + 65536 * 128);  // the stored colour again
            QTest::mouseClick(c.CmdSystem, Qt::LeftButton);
            EXPECT_EQ(c.lblValueG->Caption(), "192");
            QTest::mouseClick(c.CmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(r.CmdBackground, Qt::LeftButton);
        EXPECT_EQ(gBackColorCaller, 1);
        EXPECT_EQ(r.Picture1->BackColor(), ui::RGB(192, 192, 192));
        QTest::mouseClick(r.CmdCancel, Qt::LeftButton);
    });
    // Everything queued above runs during this call, which is why its lambda can refer to locals
    // of the test.
    key(Qt::Key_Up, Qt::AltModifier);
    // The colour was stored by OK in the colour dialog, so cancelling the Rotate dialog afterwards
    // does not take it back.
    EXPECT_EQ(gBackColorR, 192);
    EXPECT_EQ(gBackColorB, 192);
}

// The user sets Red with the mouse and the arrows and presses Enter: OK, not the preset that
// had the focus before.
TEST_F(Dialogs, BackgroundColorOpensOnCancelAndEnterOnABarConfirms)
{
    open(pattern(8, 8));
    gBackColorR = 0;
    gBackColorG = 0;
    gBackColorB = 0;
    newImage([](NewImageFrm& d) {
        EXPECT_EQ(d.focusWidget(), d.txtWidth);
        UiSeams::answerModalForm("BackColorFrm", [](ui::Form& f) {
            auto& b = static_cast<BackColorFrm&>(f);
            EXPECT_EQ(b.focusWidget(), b.CmdCancel);
            // At value 0 the handle is at the left end, so a click three quarters along hits the
            // trough beyond it. That moves the bar by a page step rather than to the clicked spot,
            // and together with the Right key the value comes to 6.
            QTest::mouseClick(b.HScrollR, Qt::LeftButton, {}, QPoint(b.HScrollR->width() * 3 / 4, b.HScrollR->height() / 2));
            EXPECT_EQ(b.focusWidget(), b.HScrollR);
            QTest::keyClick(b.HScrollR, Qt::Key_Right);
            EXPECT_EQ(b.lblValueR->Caption(), "6");
            QTest::keyClick(b.HScrollR, Qt::Key_Return);
        });
        QTest::mouseClick(d.CmdBackground, Qt::LeftButton);
        EXPECT_EQ(d.Picture1->BackColor(), ui::RGB(6, 0, 0));
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
    // Had Enter gone to Cancel, which held the focus at first, red would still be 0. Cancelling
    // New Image afterwards leaves the new colour stored.
    EXPECT_EQ(gBackColorR, 6);
}

// ---- Rotate Image ---------------------------------------------------------------------------

TEST_F(Dialogs, RotateImageChecks)
{
    // 0 and 181 lie just outside the range of 1 to 180, and the refused text stays in the box to
    // be corrected. "1e" is not a number at all, and the box is reset to 180.
    struct Case {
        const char* typed;
        const char* message;  // nullptr: turned
        const char* after;    // the box's text after a refusal
    } cases[] = {
        {"", "You need to enter the angle of rotation first...", ""},
        {"0", "You must enter a number between 1 and 180, unable to rotate image...", "0"},
        {"181", "You must enter a number between 1 and 180, unable to rotate image...", "181"},
        {"999", "You must enter a number between 1 and 180, unable to rotate image...", "999"},
        {"1e", "The number that was entered is not valid.\r\n\r\nEnter a number between 1 and 180 and then try again...",
         "180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open(pattern(9, 7));
        UiSeams::answerMsgBox(ui::kOK);
        inDialog("frmRotateImg", [&](ui::Form& f) {
            auto& r = static_cast<frmRotateImg&>(f);
            r.txtAngle->setText(QString::fromLatin1(c.typed));   // as if pasted
            QTest::mouseClick(r.CmdRotate, Qt::LeftButton);
            EXPECT_TRUE(ui::isLoaded<frmRotateImg>());
            EXPECT_EQ(r.txtAngle->Text(), QString::fromLatin1(c.after));
            QTest::mouseClick(r.CmdCancel, Qt::LeftButton);
        });
        key(Qt::Key_Up, Qt::AltModifier);
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, QString::fromLatin1(c.message));
        // A refusal followed by Cancel must leave both the picture and the undo state untouched.
        EXPECT_EQ(shown(), pattern(9, 7));
        EXPECT_EQ(undoCaption(), "Can't Undo");
    }
}

TEST_F(Dialogs, RotateImageKeysAndSettings)
{
    open(pattern(9, 7));
    gRotateAngle = 45;
    gRotateDirection = 1;
    gRotatePreserve = platform::True;
    inDialog("frmRotateImg", [](ui::Form& f) {
        auto& r = static_cast<frmRotateImg&>(f);
        EXPECT_EQ(r.txtAngle->Text(), "45");
        EXPECT_TRUE(r.OptionCCW->Value());
        EXPECT_EQ(r.CheckPreserveSize->Value(), 1);
        r.txtAngle->clear();
        // Only digits pass the filter, and the box stops at three: of "-1.2a 345" the digits 1, 2
        // and 3 stay, while 4 and 5 no longer fit. Backspace still has to get through.
        QTest::keyClicks(r.txtAngle, "-1.2a 345");
        EXPECT_EQ(r.txtAngle->Text(), "123");
        QTest::keyClick(r.txtAngle, Qt::Key_Backspace);
        EXPECT_EQ(r.txtAngle->Text(), "12");
        QTest::mouseClick(r.Cmd135, Qt::LeftButton);
        EXPECT_EQ(r.txtAngle->Text(), "135");
        // The choice is changed from the stored counter-clockwise before Cancel, so the last check
        // would notice if it were saved.
        QTest::mouseClick(r.OptionCW, Qt::LeftButton);
        QTest::mouseClick(r.CmdCancel, Qt::LeftButton);
    });
    key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(gRotateAngle, 45);             // Cancel stores nothing
    EXPECT_EQ(gRotateDirection, 1);
}

// A direction chosen by the arrow keys sends the focus back to the angle, as a click does: the
// digits typed next are the angle.
TEST_F(Dialogs, RotateImageDirectionByKeysGivesTheAngleBoxTheFocus)
{
    struct Case {
        const char* what;
        int storedDirection;
        Qt::Key arrow;
        int direction;
    } cases[] = {
        {"Down to counter-clockwise", 0, Qt::Key_Down, 1},
        {"Up to clockwise", 1, Qt::Key_Up, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(pattern(20, 10));
        gRotateAngle = 180;
        gRotateDirection = qint16(c.storedDirection);
        gRotatePreserve = platform::False;
        inDialog("frmRotateImg", [&](ui::Form& f) {
            auto& r = static_cast<frmRotateImg&>(f);
            ASSERT_EQ(QApplication::focusWidget(), r.txtAngle);
            // Tab past the presets to the selected direction.
            ui::OptionButton* stored = c.storedDirection == 0 ? r.OptionCW : r.OptionCCW;
            // Each Tab moves the focus, so the receiver is looked up again every time instead of
            // being kept in a variable.
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), stored);
            QTest::keyClick(stored, c.arrow);
            EXPECT_EQ(r.OptionCCW->Value(), c.direction == 1);
            EXPECT_EQ(QApplication::focusWidget(), r.txtAngle);
            // The box still held 180. The result must be "45" alone, so the old angle has to give
            // way to the first digit typed.
            QTest::keyClicks(QApplication::focusWidget(), "45");
            EXPECT_EQ(r.txtAngle->Text(), "45");
            // Enter in the angle box acts as Rotate: the dialog closes, and the angle and
            // direction are stored.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        key(Qt::Key_Up, Qt::AltModifier);
        EXPECT_FALSE(ui::isLoaded<frmRotateImg>());
        EXPECT_EQ(gRotateAngle, 45);
        EXPECT_EQ(gRotateDirection, c.direction);
        EXPECT_EQ(undoCaption(), "&Undo Rotate Arbitrary...");
    }
}

TEST_F(Dialogs, RotateImageTurnsOntoAFilledCanvas)
{
    const QImage src = pattern(200, 100);
    gBackColorR = 0;
    gBackColorG = 255;
    gBackColorB = 0;
    // At 30 degrees a 200 x 100 picture spans 200 * 0.866 + 100 * 0.5 = 223.2 across and 200 * 0.5
    // + 100 * 0.866 = 186.6 down; the canvas is slightly larger at 225 x 189. Turning 150
    // clockwise gives the same tilt, half a turn apart, and so the same canvas. A quarter turn
    // swaps the sides exactly, and with preserve on the canvas stays 200 x 100 at any angle.
    struct Case {
        const char* angle;
        bool clockwise, preserve;
        QSize canvas;
    } cases[] = {
        {"30", false, false, {225, 189}}, {"150", true, false, {225, 189}}, {"90", true, false, {100, 200}},
        {"90", true, true, {200, 100}},   {"180", false, true, {200, 100}}, {"120", false, true, {200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        open(src);
        // The drag made before the command must not limit the turn: the expected sizes are those
        // of the whole picture.
        drag(QPoint(10, 10), QPoint(50, 50));
        inDialog("frmRotateImg", [&](ui::Form& f) {
            auto& r = static_cast<frmRotateImg&>(f);
            r.txtAngle->setText(QString::fromLatin1(c.angle));
            QTest::mouseClick(c.clockwise ? r.OptionCW : r.OptionCCW, Qt::LeftButton);
            // A click toggles the box, and its opening state follows what the previous case
            // stored, so it is clicked only when it differs from the wanted state.
            if ((r.CheckPreserveSize->Value() == 1) != c.preserve)
                QTest::mouseClick(r.CheckPreserveSize, Qt::LeftButton);
            QTest::mouseClick(r.CmdRotate, Qt::LeftButton);
        });
        key(Qt::Key_Up, Qt::AltModifier);
        EXPECT_FALSE(ui::isLoaded<frmRotateImg>());
        const QImage out = shown();
        EXPECT_EQ(out.size(), c.canvas);
        EXPECT_EQ(committed(), out);
        EXPECT_EQ(undoCaption(), "&Undo Rotate Arbitrary...");
        EXPECT_EQ(gRotateAngle, QString::fromLatin1(c.angle).toInt());
        EXPECT_EQ(gRotateDirection, c.clockwise ? 0 : 1);
        EXPECT_EQ(gRotatePreserve != 0, c.preserve);
        // At these tilts the turned picture does not reach the canvas corner, so the background
        // colour must show there.
        if (QString::fromLatin1(c.angle) == "30" || QString::fromLatin1(c.angle) == "150")
            EXPECT_EQ(out.pixel(0, 0), qRgb(0, 255, 0));
        if (QString::fromLatin1(c.angle) == "90" && !c.preserve) {
            // The same picture as the fixed clockwise command.
            QImage fixed(100, 200, QImage::Format_RGB32);
            // A new QImage has undefined pixels, so the canvas gets the same background as the
            // dialog's before the two are compared.
            fixed.fill(qRgb(0, 255, 0));
            // The angle is in radians and negative for clockwise, so 90 degrees clockwise is -pi /
            // 2.
            editing::RotateImage(src, fixed, float(-(3.14159265359 / 2)));
            EXPECT_EQ(out, fixed);
        }
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
}

} // namespace
} // namespace edittest
