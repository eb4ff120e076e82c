// Delivery of real mouse and key events: one control's handlers per event, the order of
// MouseDown, MouseUp and Click, and where the focus stays.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "ui/Controls.h"
#include "ui/PictureBox.h"

namespace {

// A form that logs its own mouse handlers.
class LogFrm : public ui::Form {
public:
    explicit LogFrm(QStringList* log) : Form(QStringLiteral("LogFrm")), log_(log) {}
    void Form_MouseDown(int b, int, float, float) override { *log_ << QStringLiteral("form.down%1").arg(b); }
    void Form_MouseMove(int, int, float, float) override { *log_ << QStringLiteral("form.move"); }
    void Form_MouseUp(int b, int, float, float) override { *log_ << QStringLiteral("form.up%1").arg(b); }
    void Form_Click() override { *log_ << QStringLiteral("form.click"); }
    void Form_DblClick() override { *log_ << QStringLiteral("form.dbl"); }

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
        QApplication::setActiveWindow(form);
        text->SetFocus();
    }
    void TearDown() override { delete form; }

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

    QStringList log;
    LogFrm* form = nullptr;
    ui::PictureBox* outer = nullptr;
    ui::PictureBox* inner = nullptr;
    ui::TextBox* text = nullptr;
};

TEST_F(DeliveryTest, EachEventRunsTheHandlersOfTheOneControlUnderThePointer)
{
    struct Case {
        const char* name;
        QWidget* target;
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
        const QPoint at = c.target == form->client() ? QPoint(350, 250) : QPoint(5, 5);
        QTest::mouseClick(c.target, c.button, Qt::NoModifier, at);
        EXPECT_EQ(log, c.expected);
    }
    log.clear();
    QTest::mouseMove(inner, QPoint(6, 6));
    EXPECT_EQ(log, QStringList{QStringLiteral("inner.move")});
}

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
            c.control->MouseUp = [&, moveFocus](int b, int, float, float) {
                log << QStringLiteral("c.up%1").arg(b);
                if (moveFocus)
                    text->SetFocus();
            };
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
    ASSERT_TRUE(text->hasFocus());
    QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(text->hasFocus()) << "picture box";
    QTest::mouseClick(form->client(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 250));
    EXPECT_TRUE(text->hasFocus()) << "bare form";
}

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
    auto* plain = new ui::Label(form, QStringLiteral("Tom && Jerry"));
    ASSERT_TRUE(text->hasFocus());

    QTest::keyClick(text, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(box->hasFocus()) << "the disabled box is passed over";
    QTest::keyClick(box, Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(button->hasFocus());
    QTest::qWait(300);
    EXPECT_EQ(clicks, 0) << "the button takes the focus without a click";
    EXPECT_EQ(plain->text(), QStringLiteral("Tom & Jerry"));
}

} // namespace
