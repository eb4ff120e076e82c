// Keys, mouse buttons, popup menus and the selection rectangle.
#include "test_main_fixture.h"

#include <QTest>
#include <cmath>

namespace mwtest {
namespace {

// Sends keys, clicks and drags to the main window and checks the commands, scroll positions, popup
// menus and selection state that follow. Keys go straight to Form_KeyDown through press, while
// drag and click send Qt mouse events to the widgets, with points given in twips and turned into
// pixels. The picture is loaded through the command line, so its file and gCommandLine have to be
// ready before loads is called.
class KeysTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        picture(QStringLiteral("C:\\Pics\\p.bmp"), 120, 90);
        gCommandLine = QStringLiteral("C:\\Pics\\p.bmp");
        ASSERT_TRUE(loads());
        // The size checks and the selection tests rest on this picture, so setup stops here if it
        // was not loaded.
        ASSERT_EQ(gCurrentImage, "C:\\Pics\\p.bmp");
        pendingCommandLog().clear();
    }
    // Sets a bar up as visible with the given values.
    void bar(ui::ScrollBar* b, bool visible, int max, int value, int large = 300)
    {
        b->setVisible(visible);
        // The range is set before the value, so the value is applied under the new Max and not
        // under the one from the previous case.
        b->setMax(max);
        b->setLargeChange(large);
        b->setSmallChange(90);
        b->setValue(value);
    }
    // Real mouse events on a control, at a point in its twips.
    static QPoint px(float x, float y)
    {
        // Rounds to the nearest pixel instead of cutting off: at 15 twips to the pixel, 100 twips
        // are 6.67 pixels and give 7.
        return QPoint(int(std::lround(x / ui::Screen::TwipsPerPixelX())), int(std::lround(y / ui::Screen::TwipsPerPixelY())));
    }
    // Tests each bit on its own, so sums of masks work: kShiftMask + kCtrlMask gives both Qt
    // modifiers, and 0 gives none.
    static Qt::KeyboardModifiers mods(int shift)
    {
        Qt::KeyboardModifiers m;
        if (shift & ui::kShiftMask)
            m |= Qt::ShiftModifier;
        if (shift & ui::kCtrlMask)
            m |= Qt::ControlModifier;
        if (shift & ui::kAltMask)
            m |= Qt::AltModifier;
        return m;
    }
    // Press at (x0, y0), move through the points, release at the last.
    static void drag(QWidget* w, int shift, float x0, float y0, std::initializer_list<QPointF> moves)
    {
        QTest::mousePress(w, Qt::LeftButton, mods(shift), px(x0, y0));
        // With an empty list of moves this stays the press point, so the button is released where
        // it went down.
        QPoint last = px(x0, y0);
        for (const QPointF& m : moves) {
            last = px(float(m.x()), float(m.y()));
            // QTest::mouseMove takes no modifiers, so they are passed with the press and the
            // release only.
            QTest::mouseMove(w, last);
        }
        QTest::mouseRelease(w, Qt::LeftButton, mods(shift), last);
    }
    static void click(QWidget* w, Qt::MouseButton b, int shift, float x, float y)
    {
        QTest::mouseClick(w, b, mods(shift), px(x, y));
    }
    // Runs a key; returns the key code afterwards.
    int press(int key, int shift)
    {
        // Form_KeyDown writes 0 into its key argument when it has used the key. The result is
        // therefore 0 for a handled key and the unchanged code for one that goes on to the
        // controls.
        frm().Form_KeyDown(key, shift);
        return key;
    }
};

TEST_F(KeysTest, CommandKeys)
{
    // Shift selects the favorites commands only with the 1 and 2 of the main key row and only when
    // held alone: Shift+Ctrl+1 and Shift with the numpad 1 both run mnu25Smaller.
    struct Case {
        int key, shift;
        const char* command;
    } cases[] = {
        {ui::kKeyUp, ui::kAltMask, "mnuArbitrary"},
        {ui::kKeyDown, ui::kAltMask, "mnu180Degrees"},
        {ui::kKeyLeft, ui::kAltMask, "mnu90CCW"},
        {ui::kKeyRight, ui::kAltMask, "mnu90CW"},
        {ui::kKey1, ui::kShiftMask, "mnuViewFavorites"},
        {ui::kKey1, 0, "mnu25Smaller"},
        {ui::kKey1, ui::kCtrlMask, "mnu25Smaller"},
        {ui::kKey1, ui::kShiftMask + ui::kCtrlMask, "mnu25Smaller"},
        {ui::kKeyNumpad1, ui::kShiftMask, "mnu25Smaller"},
        {ui::kKey2, ui::kShiftMask, "mnuSaveFavoritesAsShow"},
        {ui::kKey2, ui::kAltMask, "mnu25Larger"},
        {ui::kKeyNumpad2, 7, "mnu25Larger"},
        {ui::kKey3, 0, "mnu50Smaller"},
        {ui::kKeyNumpad3, ui::kShiftMask, "mnu50Smaller"},
        {ui::kKey4, 0, "mnu50Larger"},
        {ui::kKeyNumpad4, 0, "mnu50Larger"},
        {ui::kKey5, 0, "mnuEditImageSize"},
        {ui::kKeyNumpad5, 0, "mnuEditImageSize"},
        {ui::kKey0, 0, "mnuCrop"},
        {ui::kKeyNumpad0, ui::kCtrlMask, "mnuCrop"},
    };
    // What each command visibly does: a dialog, an undo caption, a message, or (for the
    // commands not built yet) its stand-in's record.
    struct Effect {
        // Each row sets either dialog or undo and leaves the other null, and the loop picks its
        // check by that. mnuCrop and the two favorites commands have no row; they are told apart
        // by name and checked by their message.
        const char* command;
        const char* dialog;
        const char* undo;
    } effects[] = {
        {"mnuArbitrary", "frmRotateImg", nullptr},
        {"mnuEditImageSize", "frmImageSize", nullptr},
        {"mnu180Degrees", nullptr, "&Undo Rotate 180\u00B0"},
        {"mnu90CCW", nullptr, "&Undo Rotate 90\u00B0 CCW"},
        {"mnu90CW", nullptr, "&Undo Rotate 90\u00B0 CW"},
        {"mnu25Smaller", nullptr, "&Undo Resize 25% Smaller"},
        {"mnu25Larger", nullptr, "&Undo Resize 25% Larger"},
        {"mnu50Smaller", nullptr, "&Undo Resize 50% Smaller"},
        {"mnu50Larger", nullptr, "&Undo Resize 50% Larger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " key " + std::to_string(c.key) + " shift " + std::to_string(c.shift));
        const QString command = QString::fromLatin1(c.command);
        const Effect* effect = nullptr;
        for (const Effect& e : effects)
            if (command == QLatin1String(e.command))
                effect = &e;
        pendingCommandLog().clear();
        // A known caption is planted so that a command that leaves the undo entry alone cannot
        // pass on a caption from an earlier case.
        frm().mnuUndo->setCaption(QStringLiteral("Can't Undo"));
        const qsizetype modalBefore = UiSeams::modalForms().size();
        const size_t boxesBefore = UiSeams::msgBoxes().size();
        // The answers have to be queued before the key is pressed, because the dialog or message
        // comes up inside that call.
        if (effect && effect->dialog)
            UiSeams::answerModalForm(QString::fromLatin1(effect->dialog), [](ui::Form& f) { f.Unload(); });
        const bool favoritesShow = command == QLatin1String("mnuViewFavorites") || command == QLatin1String("mnuSaveFavoritesAsShow");
        if (command == QLatin1String("mnuCrop") || favoritesShow)
            UiSeams::answerMsgBox(ui::kOK);
        EXPECT_EQ(press(c.key, c.shift), 0);
        if (effect && effect->dialog) {
            EXPECT_EQ(UiSeams::modalForms().mid(modalBefore), QStringList{QString::fromLatin1(effect->dialog)});
        } else if (effect) {
            // The rotate captions hold a degree sign, so this text is read as UTF-8, unlike the
            // plain command names.
            EXPECT_EQ(frm().mnuUndo->Caption(), QString::fromUtf8(effect->undo));
            frm().mnuUndo->fireClick();   // back to the picture the next case starts from
            // A quarter turn left in place would give 90 by 120, and a resize another size again,
            // so a failed undo shows up here and not in a later case. A half turn keeps the size,
            // so it can't be noticed this way.
            EXPECT_EQ(frm().MainImage->Image().size(), QSize(120, 90));
        } else if (command == QLatin1String("mnuCrop")) {
            // Stops the test if no message came, since back() needs an entry and an older one
            // would prove nothing.
            ASSERT_EQ(UiSeams::msgBoxes().size(), boxesBefore + 1);
            EXPECT_EQ(UiSeams::msgBoxes().back().title, "Corvala - [Crop Image]");
        } else if (favoritesShow) {
            // No favorites: the command says there is nothing to play or save.
            ASSERT_EQ(UiSeams::msgBoxes().size(), boxesBefore + 1);
            EXPECT_TRUE(UiSeams::msgBoxes().back().prompt.startsWith("You don't have any files in your favorites list."));
            // Both favorites commands begin with the same sentence; only this part tells which of
            // them ran.
            EXPECT_TRUE(UiSeams::msgBoxes().back().prompt.contains(command == QLatin1String("mnuViewFavorites") ? "Nothing to view" : "Nothing to save"));
        } else {
            EXPECT_EQ(pendingCommandLog(), QStringList{command});
        }
    }
    // Keys outside the table reach the controls.
    pendingCommandLog().clear();
    const size_t boxes = UiSeams::msgBoxes().size();
    // A key without a command must come back unchanged and leave no trace: no log entry, no
    // message and no resized picture.
    EXPECT_EQ(press(ui::kKeyA, 0), ui::kKeyA);
    EXPECT_EQ(press(ui::kKey6, 0), ui::kKey6);
    EXPECT_EQ(press(ui::kKeyF2, 0), ui::kKeyF2);
    EXPECT_TRUE(pendingCommandLog().isEmpty());
    EXPECT_EQ(UiSeams::msgBoxes().size(), boxes);
    EXPECT_EQ(frm().MainImage->Image().size(), QSize(120, 90));
}

TEST_F(KeysTest, ScrollKeys)
{
    auto* v = frm().vsbPict;
    auto* h = frm().hsbPict;
    // The bars run to 1000 with a small step of 90 and a large one of 300. Page down from 900
    // would reach 1200 and stops at 1000, and down from 995 would reach 1085 and stops there too.
    // Ctrl alone turns an arrow into a page, 500 to 200, while Ctrl with Shift goes back to the
    // small step, 500 to 410.
    struct Case {
        const char* name;
        int key, shift;
        int vStart, hStart;
        int vExpected, hExpected;
    } cases[] = {
        {"page down stops at Max", ui::kKeyPageDown, 0, 900, 0, 1000, 0},
        {"page up stops at Min", ui::kKeyPageUp, 0, 100, 0, 0, 0},
        {"page down", ui::kKeyPageDown, ui::kCtrlMask, 100, 0, 400, 0},
        {"up", ui::kKeyUp, 0, 500, 0, 410, 0},
        {"ctrl up pages", ui::kKeyUp, ui::kCtrlMask, 500, 0, 200, 0},
        {"ctrl shift up is a small step", ui::kKeyUp, ui::kCtrlMask + ui::kShiftMask, 500, 0, 410, 0},
        {"alt shift up scrolls", ui::kKeyUp, ui::kAltMask + ui::kShiftMask, 500, 0, 410, 0},
        {"down", ui::kKeyDown, ui::kShiftMask, 995, 0, 1000, 0},
        {"right", ui::kKeyRight, 0, 0, 100, 0, 190},
        {"ctrl left", ui::kKeyLeft, ui::kCtrlMask, 0, 100, 0, 0},
        {"home", ui::kKeyHome, 0, 700, 600, 0, 0},
        {"end", ui::kKeyEnd, ui::kCtrlMask, 10, 20, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar(v, true, 1000, c.vStart);
        bar(h, true, 1000, c.hStart);
        EXPECT_EQ(press(c.key, c.shift), 0);
        // Both bars are compared, so a key that moves the wrong one fails; Home and End have to
        // move the two together.
        EXPECT_EQ(v->Value(), c.vExpected);
        EXPECT_EQ(h->Value(), c.hExpected);
        EXPECT_TRUE(pendingCommandLog().isEmpty());
    }
}

TEST_F(KeysTest, HiddenBars)
{
    auto* v = frm().vsbPict;
    auto* h = frm().hsbPict;
    bar(v, false, 1000, 500);
    bar(h, false, 1000, 500);
    // The keys still count as handled and return 0, even though the hidden bars stay at 500.
    EXPECT_EQ(press(ui::kKeyPageDown, 0), 0);
    EXPECT_EQ(press(ui::kKeyDown, 0), 0);
    EXPECT_EQ(press(ui::kKeyRight, 0), 0);
    EXPECT_EQ(press(ui::kKeyEnd, 0), 0);
    EXPECT_EQ(v->Value(), 500);
    EXPECT_EQ(h->Value(), 500);
    // Home moves even hidden bars.
    EXPECT_EQ(press(ui::kKeyHome, 0), 0);
    EXPECT_EQ(v->Value(), 0);
    EXPECT_EQ(h->Value(), 0);
}

TEST_F(KeysTest, SelectionDragsClampAndKeepTheirDirection)
{
    auto& f = frm();
    const float w = float(f.MainImage->Width()), h = float(f.MainImage->Height());
    // The first two drags leave the picture and are cut to its edges: -500 becomes 0 and w + 900
    // becomes w. The third ends above and to the left of its start, and the two corners must not
    // be swapped.
    struct Case {
        float x0, y0, x1, y1;
        float endX, endY;
    } cases[] = {
        {300, 300, -500, -40, 0, 0},
        {300, 300, w + 900, h + 1, w, h},
        {900, 600, 150, 75, 150, 75},
    };
    for (const Case& c : cases) {
        drag(f.MainImage, ui::kShiftMask, c.x0, c.y0, {QPointF(c.x1, c.y1)});
        EXPECT_TRUE(f.mSelectionDrawn);
        // The exact comparison needs points that fall on whole pixels: at 15 twips to the pixel,
        // 900 is pixel 60 and turns back into 900.
        EXPECT_EQ(f.mSelStartX, c.x0);
        EXPECT_EQ(f.mSelStartY, c.y0);
        EXPECT_EQ(f.mSelEndX, c.endX);
        EXPECT_EQ(f.mSelEndY, c.endY);
    }
}

TEST_F(KeysTest, SelectionIsDrawnInInvertModeAndErasedWithoutTrace)
{
    auto& f = frm();
    const QImage before = f.MainImage->Image();
    // Two moves, so the rectangle drawn for the first has to be erased before the second is drawn;
    // the comparison with the untouched picture at the end would find any remains.
    drag(f.MainImage, ui::kShiftMask, 150, 150, {QPointF(600, 450), QPointF(900, 750)});
    const QImage drawn = f.MainImage->Image();
    EXPECT_NE(drawn, before);
    // Inverting flips all colour bits, and the mask drops the alpha byte. The fill colour 10, 200,
    // 30 becomes 245, 55, 225 at this corner of the rectangle.
    EXPECT_EQ(drawn.pixel(10, 10) & 0xFFFFFF, (before.pixel(10, 10) ^ 0xFFFFFF) & 0xFFFFFF);
    // The draw mode has to be put back after the rectangle, or later drawing on the picture would
    // not be plain copying.
    EXPECT_EQ(f.MainImage->DrawMode(), ui::kCopyPen);

    // A press and release without a move, then a plain click: no trace either.
    drag(f.MainImage, ui::kShiftMask, 300, 300, {});
    click(f.MainImage, Qt::LeftButton, 0, 30, 30);
    EXPECT_FALSE(f.mSelectionDrawn);
    // Inverting a pixel twice restores it, so after the erase the whole image has to match, not
    // just the corner.
    EXPECT_EQ(f.MainImage->Image(), before);
}

TEST_F(KeysTest, NoSelectionWithoutAPictureOrWithOtherModifiers)
{
    auto& f = frm();
    for (int shift : {0, int(ui::kCtrlMask), ui::kShiftMask + ui::kCtrlMask}) {
        QTest::mousePress(f.MainImage, Qt::LeftButton, mods(shift), px(100, 100));
        // Checked between press and release, while a selection that had started would still be in
        // progress.
        EXPECT_FALSE(f.mSelecting);
        QTest::mouseRelease(f.MainImage, Qt::LeftButton, mods(shift), px(100, 100));
    }
    // Shift alone would start a selection, but an empty path counts as no picture, even though the
    // control was not cleared.
    gCurrentImage.clear();
    QTest::mousePress(f.MainImage, Qt::LeftButton, Qt::ShiftModifier, px(100, 100));
    EXPECT_FALSE(f.mSelecting);
    QTest::mouseRelease(f.MainImage, Qt::LeftButton, Qt::ShiftModifier, px(100, 100));
}

TEST_F(KeysTest, ClickToOpen)
{
    auto& f = frm();
    gClickScreenOpen = True;
    // Counts over the whole test, so the expected numbers add up from step to step.
    const auto opens = [] { return UiSeams::modalForms().count(QStringLiteral("OpenFrm")); };
    const auto expectOpen = [] { UiSeams::answerModalForm(QStringLiteral("OpenFrm"), [](ui::Form& d) { d.Unload(); }); };
    // A shown rectangle: the first click erases it, the next opens.
    drag(f.MainImage, ui::kShiftMask, 150, 150, {QPointF(600, 600)});
    click(f.MainImage, Qt::LeftButton, 0, 30, 30);
    EXPECT_EQ(opens(), 0);
    expectOpen();
    click(f.MainImage, Qt::LeftButton, 0, 30, 30);
    EXPECT_EQ(opens(), 1) << "one click, one dialog";

    // The bare window beside the picture, and the frame where no picture covers it.
    const double bareX = f.picFrame->Width() + 600, bareY = f.picFrame->Height() + 600;
    // The point must lie inside the window but outside the frame; in a smaller window the click
    // would miss the bare area, so the test stops here.
    ASSERT_LT(bareX, f.ScaleWidth());
    ASSERT_LT(bareY, f.ScaleHeight());
    click(f.client(), Qt::LeftButton, ui::kShiftMask, float(bareX), float(bareY));
    f.MainImage->setVisible(false);
    // Neither Shift with the left button nor the middle button may open the dialog, so no answer
    // is queued for these clicks. Ctrl and Shift together do open it below.
    click(f.picFrame, Qt::LeftButton, ui::kShiftMask, 150, 150);
    click(f.picFrame, Qt::MiddleButton, 0, 150, 150);
    EXPECT_EQ(opens(), 1);
    expectOpen();
    click(f.picFrame, Qt::LeftButton, ui::kCtrlMask + ui::kShiftMask, 150, 150);
    EXPECT_EQ(opens(), 2);
    f.MainImage->setVisible(true);

    gClickScreenOpen = False;
    // The same bare spot, clicked without modifiers, opens nothing once the option is off.
    click(f.client(), Qt::LeftButton, 0, float(bareX), float(bareY));
    EXPECT_EQ(opens(), 2);
}

TEST_F(KeysTest, RightClickPopups)
{
    auto& f = frm();
    UiSeams::answerPopup();
    click(f.MainImage, Qt::RightButton, 0, 300, 300);
    ASSERT_EQ(UiSeams::popups().size(), 1u) << "one release, one popup";
    EXPECT_EQ(UiSeams::popups()[0].menu, "mnuEdit");
    EXPECT_EQ(UiSeams::popups()[0].defaultItem, "mnuCopy");

    // With the image commands disabled, the same click has to bring up the File menu with Exit as
    // its default, placed at 0, 0.
    DisableImageCommands();
    UiSeams::answerPopup();
    click(f.MainImage, Qt::RightButton, 0, 300, 300);
    ASSERT_EQ(UiSeams::popups().size(), 2u);
    EXPECT_EQ(UiSeams::popups()[1].menu, "mnuFile");
    EXPECT_EQ(UiSeams::popups()[1].defaultItem, "mnuExit");
    EXPECT_EQ(UiSeams::popups()[1].x, 0);
    EXPECT_EQ(UiSeams::popups()[1].y, 0);

    // Busy: no popup, but a rectangle on the picture is still erased by the release.
    EnableImageCommands();
    drag(f.MainImage, ui::kShiftMask, 150, 150, {QPointF(600, 600)});
    // The hourglass is set only after the drag, so the rectangle is already there when the window
    // becomes busy. No popup answer is queued, and the count has to stay at 2.
    ui::Screen::setMousePointer(ui::kHourglass);
    click(f.MainImage, Qt::RightButton, 0, 300, 300);
    EXPECT_EQ(UiSeams::popups().size(), 2u);
    EXPECT_FALSE(f.mSelectionDrawn);
}

} // namespace
} // namespace mwtest
