// Delivery of real mouse and key events: one control's handlers per event, the order of
// MouseDown, MouseUp and Click, and where the focus stays.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "ui/Controls.h"
#include "ui/Drag.h"
#include "ui/ListControls.h"
#include "ui/PictureBox.h"

namespace {

// Mouse events as the window system sends them: to the window at a point of it, so the
// control under the pointer is chosen as it would be on the screen.
QPoint inWindow(QWidget* w, QPoint at) { return w->mapTo(w->window(), at); }
// Goes to the native window, not to the widget, so Qt does the hit test and w only gives the
// origin of at. A control lying over w at that point gets the press instead. The form has to be
// shown first, because the window has no handle to send to before that.
void pressAt(QWidget* w, QPoint at, Qt::KeyboardModifiers keys = {})
{
    QTest::mousePress(w->window()->windowHandle(), Qt::LeftButton, keys, inWindow(w, at));
}
void moveTo(QWidget* w, QPoint at) { QTest::mouseMove(w->window()->windowHandle(), inWindow(w, at)); }
// The widget need not be the one that was pressed: the drag tests press on one list and release on
// another control to make a drop.
void releaseAt(QWidget* w, QPoint at) { QTest::mouseRelease(w->window()->windowHandle(), Qt::LeftButton, {}, inWindow(w, at)); }
void clickAt(QWidget* w, QPoint at)
{
    pressAt(w, at);
    releaseAt(w, at);
}

// A form that logs its own mouse handlers.
class LogFrm : public ui::Form {
public:
    // The log is borrowed from the fixture and must outlive the form; the fixture deletes the form
    // in TearDown() while its own members still stand.
    explicit LogFrm(QStringList* log) : Form(QStringLiteral("LogFrm")), log_(log) {}
    // Only the button number goes into the entry, so the left button reads form.down1 and the
    // right one form.down2; shift state and position are left out.
    void Form_MouseDown(int b, int, float, float) override { *log_ << QStringLiteral("form.down%1").arg(b); }
    void Form_MouseMove(int, int, float, float) override { *log_ << QStringLiteral("form.move"); }
    void Form_MouseUp(int b, int, float, float) override { *log_ << QStringLiteral("form.up%1").arg(b); }
    void Form_Click() override { *log_ << QStringLiteral("form.click"); }
    void Form_DblClick() override { *log_ << QStringLiteral("form.dbl"); }
    void Form_DragDrop(ui::Control*, float, float) override { *log_ << QStringLiteral("form.drop"); }

private:
    QStringList* log_;
};

class DeliveryTest : public corvtest::MachineTest {
protected:
    void SetUp() override
    {
        form = new LogFrm(&log);
        form->Load();
        form->resize(400, 300);
        // A picture box inside a picture box, as a picture sits in its frame.
        outer = new ui::PictureBox(form);
        outer->setScaleMode(ui::kPixels);
        outer->Move(10, 10, 200, 150);
        inner = new ui::PictureBox(outer);
        inner->setScaleMode(ui::kPixels);
        inner->Move(0, 0, 100, 80);
        text = new ui::TextBox(form);
        text->Move(3600, 150, 1200, 300);
        logMouse(outer, "outer");
        logMouse(inner, "inner");
        form->Show();
        // hasFocus() can be true only for a widget of the active window, so without this the focus
        // checks could fail for a reason that has nothing to do with the clicks.
        QApplication::setActiveWindow(form);
        // Has to follow Show(), since a form that is not shown refuses SetFocus(). The text box
        // then holds the focus at the start of each test, which lets a test see whether a click
        // moved it.
        text->SetFocus();
    }
    // The controls were made with the form, or a control on it, as their parent and go with it.
    // Their handlers capture this, so they must be gone before the fixture is.
    void TearDown() override { delete form; }

    // A template so that it takes a concrete control as well as a plain ui::Control pointer. Each
    // assignment replaces the handler that was there, so a test that needs its own MouseUp sets it
    // after this call. The name is copied into the lambdas and need not live on.
    template <class C>
    void logMouse(C* c, const char* name)
    {
        const QString n = QString::fromLatin1(name);
        c->MouseDown = [this, n](int b, int, float, float) { log << n + QStringLiteral(".down%1").arg(b); };
        c->MouseMove = [this, n](int, int, float, float) { log << n + QStringLiteral(".move"); };
        c->MouseUp = [this, n](int b, int, float, float) { log << n + QStringLiteral(".up%1").arg(b); };
        c->Click = [this, n] { log << n + QStringLiteral(".click"); };
        c->DblClick = [this, n] { log << n + QStringLiteral(".dbl"); };
    }

    // Two lists of three entries, the source above the target; a drop on the target is logged
    // in drops ("source at item 2").
    void makeDragLists()
    {
        source = new ui::ListBox(form);
        source->Move(3600, 600, 1800, 1200);
        target = new ui::ListBox(form);
        // The source ends at 600 + 1200 = 1800, so the two lists do not overlap and a release
        // point belongs to one of them only.
        target->Move(3600, 2000, 1800, 1200);
        for (ui::ListBox* l : {source, target})
            for (const char* item : {"one", "two", "three"})
                l->AddItem(QString::fromLatin1(item));
        // The qualifier is needed because QAbstractItemView has an enumerator that is also called
        // DragDrop, which would make the bare name ambiguous.
        target->ui::Control::DragDrop = [this](ui::Control* from, float, float y) {
            // The drop position comes in twips while indexAt() wants pixels. An x of 5 is enough
            // to hit a row, as rows run across the list. A drop below the last entry would read
            // "item -1", since indexAt() then gives an invalid index.
            drops << QStringLiteral("%1 at item %2").arg(from == source ? "source" : "other").arg(target->indexAt(QPoint(5, ui::twipsToPixelsY(y))).row());
        };
    }

    QStringList log;
    LogFrm* form = nullptr;
    ui::PictureBox* outer = nullptr;
    ui::PictureBox* inner = nullptr;
    ui::TextBox* text = nullptr;
    // Both lists stay null until a test calls makeDragLists().
    ui::ListBox* source = nullptr;
    ui::ListBox* target = nullptr;
    QStringList drops;
};

// The whole log is compared, so an event that ran on to a container would show as an extra entry:
// a click on inner must add neither outer.down1 nor form.down1.
TEST_F(DeliveryTest, EachEventRunsTheHandlersOfTheOneControlUnderThePointer)
{
    struct Case {
        const char* name;
        QWidget* target;
        // Only the left button makes a Click, so the right-button cases end with their up2 entry.
        Qt::MouseButton button;
        QStringList expected;
    } cases[] = {
        {"left click on the inner picture", inner, Qt::LeftButton,
         {"inner.down1", "inner.up1", "inner.click"}},
        {"right click on the inner picture", inner, Qt::RightButton, {"inner.down2", "inner.up2"}},
        {"left click on the container", outer, Qt::LeftButton, {"outer.down1", "outer.up1", "outer.click"}},
        {"left click on the bare form", form->client(), Qt::LeftButton, {"form.down1", "form.up1", "form.click"}},
        {"right click on the bare form", form->client(), Qt::RightButton, {"form.down2", "form.up2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The point (350, 250) is bare form, clear of the picture boxes and of the text box near
        // the top; at 15 twips a pixel that box spans 240 to 320 across and 10 to 30 down.
        const QPoint at = c.target == form->client() ? QPoint(350, 250) : QPoint(5, 5);
        QTest::mouseClick(c.target, c.button, Qt::NoModifier, at);
        EXPECT_EQ(log, c.expected);
    }
    log.clear();
    QTest::mouseMove(inner, QPoint(6, 6));
    EXPECT_EQ(log, QStringList{QStringLiteral("inner.move")});
}

// A Qt button that loses the focus while it is held down drops its pressed state, and the click
// with it. A MouseUp handler that moves the focus runs at just that moment, and Click must still
// follow it.
TEST_F(DeliveryTest, ClickComesAfterMouseUpEvenWhenMouseUpMovesTheFocus)
{
    auto* button = new ui::CommandButton(form, QStringLiteral("F"));
    button->Move(3600, 1500, 600, 400);
    auto* check = new ui::CheckBox(form, QStringLiteral("Check"));
    check->Move(3600, 2100, 1500, 300);
    auto* label = new ui::Label(form, QStringLiteral("Label"));
    label->Move(3600, 2700, 1500, 300);
    struct Case {
        const char* name;
        ui::Control* control;
    } cases[] = {{"command button", button}, {"check box", check}, {"label", label}};
    for (const Case& c : cases) {
        for (bool moveFocus : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (moveFocus ? ", MouseUp moves the focus" : ""));
            logMouse(c.control, "c");
            // Replaces the MouseUp that logMouse() has just set. It logs before it moves the
            // focus, so the entry stands whatever the move sets off.
            c.control->MouseUp = [&, moveFocus](int b, int, float, float) {
                log << QStringLiteral("c.up%1").arg(b);
                if (moveFocus)
                    text->SetFocus();
            };
            // Gives the focus to a control that can take it, so that SetFocus() in the handler
            // really takes it away. The log is cleared only after this, which leaves nothing but
            // the click in it.
            c.control->widget()->setFocus();
            log.clear();
            QTest::mouseClick(c.control->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            EXPECT_EQ(log, (QStringList{"c.down1", "c.up1", "c.click"}));
        }
    }
    EXPECT_EQ(check->Value(), ui::kUnchecked) << "two clicks toggle the box twice";
}

TEST_F(DeliveryTest, ClickingAPictureOrTheFormLeavesTheFocusWhereItIs)
{
    // The checks below mean something only if the text box has the focus to begin with.
    ASSERT_TRUE(text->hasFocus());
    QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(text->hasFocus()) << "picture box";
    QTest::mouseClick(form->client(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 250));
    EXPECT_TRUE(text->hasFocus()) << "bare form";
}

// Each case gives five entries: the first press logs down1, its release up1 and click, the
// double-click event dbl, and the last release up1 alone. A second down1 or click would mean that
// the double-click event was also treated as a press.
TEST_F(DeliveryTest, ADoubleClickGivesOneMouseDownAndOneClick)
{
    // What the window system sends for a double click: the second press arrives as the
    // double-click event alone.
    auto doubleClick = [](QWidget* w, QPoint at) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(w, &dbl);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
    };
    auto* label = new ui::Label(form, QStringLiteral("Label"));
    label->Move(3600, 2700, 1500, 300);
    logMouse(label, "label");
    struct Case {
        const char* name;
        QWidget* target;
        QPoint at;
        QStringList expected;
    } cases[] = {
        {"picture", inner, {5, 5}, {"inner.down1", "inner.up1", "inner.click", "inner.dbl", "inner.up1"}},
        {"label", label, {5, 5}, {"label.down1", "label.up1", "label.click", "label.dbl", "label.up1"}},
        {"bare form", form->client(), {350, 250}, {"form.down1", "form.up1", "form.click", "form.dbl", "form.up1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        QTest::qWait(QApplication::doubleClickInterval() + 10); // the next click starts afresh
        doubleClick(c.target, c.at);
        EXPECT_EQ(log, c.expected);
    }
}

// No tab order is set, so the order of creation counts. Alt+N starts from the first label, passes
// the disabled box and stops at box; Alt+G starts from the second label and stops at the button.
TEST_F(DeliveryTest, ALabelsAccessKeyFocusesTheNextControlThatTakesTheFocus)
{
    auto* label = new ui::Label(form, QStringLiteral("&Name:"));
    label->Move(120, 2400, 1000, 300);
    auto* disabled = new ui::TextBox(form);
    disabled->Move(1200, 2400, 1000, 300);
    disabled->setEnabled(false);
    auto* box = new ui::TextBox(form);
    box->Move(2400, 2400, 1000, 300);
    auto* other = new ui::Label(form, QStringLiteral("&Go"));
    other->Move(120, 2800, 1000, 300);
    auto* button = new ui::CommandButton(form, QStringLiteral("Button"));
    button->Move(1200, 2800, 1000, 400);
    int clicks = 0;
    button->Click = [&] { ++clicks; };
    // A doubled ampersand stands for a literal one and marks no access key, so this caption shows
    // a single "&".
    auto* plain = new ui::Label(form, QStringLiteral("Tom && Jerry"));
    ASSERT_TRUE(text->hasFocus());

    QTest::keyClick(text, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(box->hasFocus()) << "the disabled box is passed over";
    QTest::keyClick(box, Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(button->hasFocus());
    // Qt's animateClick() reports its click only after a short delay, so a count taken straight
    // after the key could miss one. The wait gives such a click time to show up.
    QTest::qWait(300);
    EXPECT_EQ(clicks, 0) << "the button takes the focus without a click";
    EXPECT_EQ(plain->text(), QStringLiteral("Tom & Jerry"));
}

TEST_F(DeliveryTest, LabelsFramesAndImagesLieBeneathWindowedControlsWhateverTheirOrder)
{
    // Made first: a list and a button; then a grey back label over all of them, a frame over
    // the button, a caption label on the back label and an image beside it.
    auto* list = new ui::ListBox(form);
    list->Move(3600, 600, 1800, 1200);
    for (const char* item : {"one", "two", "three"})
        list->AddItem(QString::fromLatin1(item));
    auto* button = new ui::CommandButton(form, QStringLiteral("Button"));
    button->Move(3600, 2000, 1200, 400);
    logMouse(button, "button");
    auto* back = new ui::Label(form);
    back->setBackStyle(1);
    // At 15 twips a pixel this is 400 by 300 pixels, the size the form was given, so the label
    // reaches across all the other controls.
    back->Move(0, 0, 6000, 4500);
    logMouse(back, "back");
    auto* frame = new ui::Frame(form, QStringLiteral("Frame"));
    // Encloses the button, which spans 3600 to 4800 by 2000 to 2400. The frame logs nothing, so if
    // it lay on top the button's three entries would be missing.
    frame->Move(3500, 1900, 1500, 700);
    auto* caption = new ui::Label(form, QStringLiteral("Caption"));
    caption->Move(120, 3000, 1500, 300);
    logMouse(caption, "caption");
    auto* image = new ui::Image(form);
    image->setStretch(true);
    image->Move(1800, 3000, 600, 600);
    logMouse(image, "image");
    QCoreApplication::processEvents();

    // The list's rows are painted on its viewport, and visualItemRect() gives coordinates of that
    // viewport, so the point has to be mapped from there and not from the list itself.
    clickAt(list->viewport(), list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(list->ListIndex(), 1) << "the list takes the click, not the back label made after it";
    log.clear();
    clickAt(button, QPoint(10, 10));
    clickAt(caption, QPoint(5, 5));
    clickAt(image, QPoint(5, 5));
    // At 15 twips a pixel the caption ends at y 220 and the image at y 240, so (20, 250) meets the
    // back label alone.
    clickAt(back, QPoint(20, 250));
    // Going from control to control can bring move entries as well. They say nothing about which
    // control lies on top, so they are dropped before the comparison.
    log.removeIf([](const QString& e) { return e.endsWith(QLatin1String(".move")); });
    EXPECT_EQ(log, (QStringList{"button.down1", "button.up1", "button.click", "caption.down1", "caption.up1", "caption.click",
                                "image.down1", "image.up1", "image.click", "back.down1", "back.up1", "back.click"}))
        << "a later label lies over an earlier one";
}

TEST_F(DeliveryTest, AFrameHoldingWindowedControlsLiesAmongThemInTheOrderTheyWereMade)
{
    // Built while the form is hidden, as a dialog is: a picture box, then a frame over it
    // holding a text box, then a button over the frame.
    form->Hide();
    auto* picture = new ui::PictureBox(form);
    picture->Move(120, 120, 1500, 1500);
    auto* frame = new ui::Frame(form, QStringLiteral("Attributes:"));
    frame->Move(240, 240, 3000, 1500);
    // This child sets the frame apart from the one in the test before, which held no windowed
    // control and lay beneath a button made earlier. A frame with such a child keeps its place in
    // the order of creation.
    auto* box = new ui::TextBox(frame);
    box->Move(1200, 300, 1000, 300);
    auto* later = new ui::CommandButton(form, QStringLiteral("Later"));
    later->Move(2000, 1000, 1200, 400);
    form->Show();
    QCoreApplication::processEvents();

    QWidget* client = frame->parentWidget();
    // childAt() gives the deepest widget at the point, such as the text box inside the frame. The
    // climb goes up to the direct child of client, which is the level where the stacking is
    // decided; a point with no child gives null.
    const auto topAt = [client](QPoint p) {
        QWidget* w = client->childAt(p);
        while (w && w->parentWidget() != client)
            w = w->parentWidget();
        return w;
    };
    // At 15 twips a pixel the picture box spans 8 to 108 both ways and the frame starts at 16, so
    // (30, 30) lies in both and the later one must win.
    EXPECT_EQ(topAt(QPoint(30, 30)), frame) << "the frame's caption is not under the earlier picture box";
    // The button starts at about (133, 67) and the frame reaches to (216, 116), so this point too
    // lies in both.
    EXPECT_EQ(topAt(QPoint(150, 80)), later) << "the later button lies over the frame";
    // The text box starts at 16 + 80 = 96 across and 16 + 20 = 36 down, so (100, 45) is inside it
    // and still over the picture box. The hit may be the box itself or a child of it.
    EXPECT_TRUE(box->isAncestorOf(client->childAt(QPoint(100, 45))) || client->childAt(QPoint(100, 45)) == box);
}

TEST_F(DeliveryTest, ARealDragDropsOnTheControlUnderTheRelease)
{
    makeDragLists();
    // A press with Shift or Ctrl begins the drag, as the program's lists do; without, it clicks.
    source->MouseDown = [&](int, int shift, float, float) {
        if (shift == ui::kShiftMask || shift == ui::kCtrlMask)
            source->Drag(ui::kBeginDrag);
    };
    const QPoint item1 = source->visualItemRect(source->item(1)).center();
    const QPoint onTarget = target->visualItemRect(target->item(2)).center();
    for (Qt::KeyboardModifier key : {Qt::ShiftModifier, Qt::ControlModifier}) {
        SCOPED_TRACE(key == Qt::ShiftModifier ? "Shift" : "Ctrl");
        drops.clear();
        pressAt(source->viewport(), item1, key);
        // The drag begins inside the press, because the MouseDown handler calls Drag() before
        // pressAt() returns.
        EXPECT_EQ(ui::dragSource(), source);
        moveTo(source->viewport(), item1 + QPoint(0, 20));
        moveTo(target->viewport(), onTarget);
        releaseAt(target->viewport(), onTarget);
        // Rows count from 0, so item 2 is the entry "three", whose centre the button was released
        // on.
        EXPECT_EQ(drops, QStringList{"source at item 2"});
        EXPECT_EQ(ui::dragSource(), nullptr);
    }
    // Released over the bare form: the form's drop; then a plain press selects as a click.
    drops.clear();
    log.clear();
    pressAt(source->viewport(), item1, Qt::ShiftModifier);
    releaseAt(form->client(), QPoint(20, 250));
    EXPECT_TRUE(drops.isEmpty());
    // The release belongs to the drag: the form gets its drop and no form.up1 or form.click beside
    // it.
    EXPECT_EQ(log, QStringList{"form.drop"});
    clickAt(source->viewport(), item1);
    EXPECT_EQ(source->ListIndex(), 1);
    EXPECT_EQ(ui::dragSource(), nullptr);
}

// A press handler that lets events run (DoEvents) may see the press's own release before it
// begins the drag, on a loaded machine or with a quick click: the drag then ends at once where
// the button went up, and the next click, Esc or press is no part of it.
TEST_F(DeliveryTest, ADragWhoseButtonWentUpWhileItsPressWasHandledEndsThere)
{
    makeDragLists();
    auto* cancel = new ui::CommandButton(form, QStringLiteral("&Cancel"));
    cancel->Move(120, 3300, 1200, 400);
    cancel->setCancel(true);
    int cancels = 0;
    cancel->Click = [&] { ++cancels; };
    source->MouseDown = [&](int, int shift, float, float) {
        if (shift == ui::kShiftMask || shift == ui::kCtrlMask) {
            // Runs the zero timer that the loop below starts, so the button goes up inside this
            // handler and Drag() is called with no button held.
            ui::DoEvents();
            source->Drag(ui::kBeginDrag);
        }
    };
    const QPoint item1 = source->visualItemRect(source->item(1)).center();
    struct Case {
        const char* what;
        Qt::KeyboardModifier key;
        QWidget* releasedOn;
        QPoint at;
        // What the fixture's own drops should hold afterwards. The source has no DragDrop handler,
        // so a release on the source itself leaves it empty.
        QStringList drops;
    } cases[] = {
        {"Ctrl, released on the entry", Qt::ControlModifier, source->viewport(), item1, {}},
        {"Shift, released on the entry", Qt::ShiftModifier, source->viewport(), item1, {}},
        {"Ctrl, released over the target", Qt::ControlModifier, target->viewport(),
         target->visualItemRect(target->item(2)).center(), {"source at item 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drops.clear();
        cancels = 0;
        // The release comes in while the press is being handled.
        QTimer::singleShot(0, [&] { releaseAt(c.releasedOn, c.at); });
        pressAt(source->viewport(), item1, c.key);
        EXPECT_EQ(ui::dragSource(), nullptr);
        EXPECT_EQ(drops, c.drops);
        // Esc is sent to the list. With no drag left to end, it reaches the form's Cancel button
        // and runs its Click.
        QTest::keyClick(source, Qt::Key_Escape);
        EXPECT_EQ(cancels, 1) << "Esc went to the drag";
        clickAt(cancel, QPoint(5, 5));
        EXPECT_EQ(cancels, 2) << "the click went to the drag";
        // The list took no half press: a plain click selects as ever.
        clickAt(source->viewport(), source->visualItemRect(source->item(0)).center());
        EXPECT_EQ(source->ListIndex(), 0);
        // Clears the choice, so that the click on entry 0 in the next case has to select it anew.
        source->setListIndex(-1);
    }
}

} // namespace
