// The focus rules of forms: where the focus opens, scroll bars that take it by a click and by
// Tab and step with the keys, Enter on a control that is not a button, the button drawn as
// default, access keys and Alt chords, arrow keys in an option group.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "TestMachine.h"
#include "platform/Error.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/ListControls.h"
#include "ui/TextArea.h"

using corvtest::errorOf;

namespace {

// Created in another order than its tab order, as the dialogs are: the bar first, then a
// preset, then the two buttons; the bar is last in the tab order.
class DialogFrm : public ui::Form {
public:
    DialogFrm() : Form(QStringLiteral("DialogFrm"))
    {
        Label1 = new ui::Label(this, QStringLiteral("&Red"));
        Bar = new ui::HScrollBar(this);
        CmdPreset = new ui::CommandButton(this, QStringLiteral("&Black"));
        Text1 = new ui::TextBox(this);
        Check1 = new ui::CheckBox(this, QStringLiteral("&Keep"));
        CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
        CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
        Bar->setMax(255);
        Bar->setSmallChange(1);
        Bar->setLargeChange(5);
        Bar->Move(0, 1500, 3000, 375);
        CmdCancel->setCancel(true);
        CmdOK->setDefault(true);
        CmdCancel->Click = [this] { ++cancelled; };
        CmdOK->Click = [this] { ++confirmed; };
        CmdPreset->Click = [this] { ++preset; };
        Bar->Change = [this] { changes << Bar->Value(); };
        setTabOrder({CmdCancel, CmdOK, CmdPreset, Text1, Check1, Bar});
    }
    void Form_Load() override
    {
        // Refused: the form is not shown yet.
        loadFocusError = errorOf([this] { CmdOK->SetFocus(); });
        if (onLoad)
            onLoad(*this);
    }
    void Form_Activate() override
    {
        if (onActivate)
            onActivate(*this);
    }
    ui::Label* Label1;
    ui::CommandButton* CmdPreset;
    ui::TextBox* Text1;
    ui::CheckBox* Check1;
    ui::CommandButton* CmdCancel;
    ui::CommandButton* CmdOK;
    ui::HScrollBar* Bar;
    std::function<void(DialogFrm&)> onLoad, onActivate;
    int loadFocusError = 0, cancelled = 0, confirmed = 0, preset = 0;
    QList<int> changes;
};

class FocusTest : public corvtest::MachineTest {
protected:
    DialogFrm* open(std::function<void(DialogFrm&)> onLoad = {}, std::function<void(DialogFrm&)> onActivate = {})
    {
        auto* f = new DialogFrm;
        f->onLoad = std::move(onLoad);
        f->onActivate = std::move(onActivate);
        forms.emplace_back(f);
        f->Show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    void TearDown() override { forms.clear(); }
    std::vector<std::unique_ptr<DialogFrm>> forms;
};

TEST_F(FocusTest, OpeningFocusIsTheFirstControlOfTheTabOrderThatCanTakeIt)
{
    using Step = std::function<void(DialogFrm&)>;
    struct Case {
        const char* name;
        Step onLoad, onActivate;
        std::function<QWidget*(DialogFrm&)> want;
    };
    const Case cases[] = {
        {"first of the tab order, though made later", {}, {}, [](DialogFrm& f) { return f.CmdCancel; }},
        {"the first is disabled", [](DialogFrm& f) { f.CmdCancel->setEnabled(false); }, {},
         [](DialogFrm& f) { return f.CmdOK; }},
        {"the first two are hidden", [](DialogFrm& f) { f.CmdCancel->setVisible(false); f.CmdOK->setVisible(false); }, {},
         [](DialogFrm& f) { return f.CmdPreset; }},
        {"Form_Activate sets it elsewhere", {}, [](DialogFrm& f) { f.Text1->SetFocus(); },
         [](DialogFrm& f) { return f.Text1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFrm* f = open(c.onLoad, c.onActivate);
        EXPECT_EQ(f->loadFocusError, platform::err::InvalidCall);
        EXPECT_EQ(QApplication::focusWidget(), c.want(*f));
        f->Hide();
    }
}

// A dialog made to take a typed text opens in that box, though the box stands later in the tab
// order, with its text selected: what the form selected at load, else all of it.
TEST_F(FocusTest, ADialogOpensInItsTypedTextBoxWithTheTextSelected)
{
    using Step = std::function<void(DialogFrm&)>;
    struct Case {
        const char* name;
        Step onLoad;
        QWidget* (*want)(DialogFrm&);
        const char* selected;
    };
    const Case cases[] = {
        {"the whole text", [](DialogFrm& f) { f.Text1->setText(QStringLiteral("Trip.cvq")); },
         [](DialogFrm& f) -> QWidget* { return f.Text1; }, "Trip.cvq"},
        {"the part the form selected",
         [](DialogFrm& f) {
             f.Text1->setText(QStringLiteral("Trip.cvq"));
             f.Text1->setSelStart(0);
             f.Text1->setSelLength(4);
         },
         [](DialogFrm& f) -> QWidget* { return f.Text1; }, "Trip"},
        {"disabled: the first of the tab order", [](DialogFrm& f) { f.Text1->setEnabled(false); },
         [](DialogFrm& f) -> QWidget* { return f.CmdCancel; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFrm* f = open([&](DialogFrm& d) {
            d.setTypedTextBox(d.Text1);
            c.onLoad(d);
        });
        EXPECT_EQ(QApplication::focusWidget(), c.want(*f));
        EXPECT_EQ(f->Text1->selectedText(), c.selected);
        // Typed at once, the text replaces the selection.
        if (c.want(*f) == f->Text1) {
            QTest::keyClicks(QApplication::focusWidget(), "Holiday");
            EXPECT_TRUE(f->Text1->Text().startsWith("Holiday")) << f->Text1->Text().toStdString();
        }
        f->Hide();
    }
    // Shown again, it keeps the control that had the focus.
    DialogFrm* f = open([](DialogFrm& d) { d.setTypedTextBox(d.Text1); });
    f->CmdOK->setFocus();
    f->Hide();
    f->Show();
    EXPECT_EQ(f->focusWidget(), f->CmdOK);
}

TEST_F(FocusTest, AFormShownAgainKeepsTheControlThatHadTheFocus)
{
    DialogFrm* f = open();
    QTest::keyClick(f->CmdCancel, Qt::Key_Tab);
    QTest::keyClick(f->CmdOK, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->CmdPreset);
    f->Hide();
    f->Show();
    EXPECT_EQ(f->focusWidget(), f->CmdPreset) << "the control the window gives the focus to when it is active";
}

TEST_F(FocusTest, ScrollBarTakesTheFocusByTabAndByAClick)
{
    DialogFrm* f = open();
    // Tab walks the tab order to the bar and on round to the first control.
    QList<QWidget*> walked;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget();
    }
    EXPECT_EQ(walked, (QList<QWidget*>{f->CmdOK, f->CmdPreset, f->Text1, f->Check1, f->Bar, f->CmdCancel}));
    QTest::keyClick(f->CmdCancel, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Bar) << "Shift+Tab goes back";

    // A click in the track right of the thumb takes the focus and steps by LargeChange.
    f->CmdCancel->setFocus();
    QTest::mouseClick(f->Bar, Qt::LeftButton, {}, QPoint(f->Bar->width() * 3 / 4, f->Bar->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), f->Bar);
    EXPECT_EQ(f->changes, QList<int>{5});
}

TEST_F(FocusTest, ScrollBarKeysStepBySmallAndLargeChangeWithinItsRange)
{
    DialogFrm* f = open();
    f->Bar->SetFocus();
    struct Case {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {100, Qt::Key_Right, 101}, {100, Qt::Key_Down, 101}, {100, Qt::Key_Left, 99}, {100, Qt::Key_Up, 99},
        {100, Qt::Key_PageDown, 105}, {100, Qt::Key_PageUp, 95}, {100, Qt::Key_Home, 0}, {100, Qt::Key_End, 255},
        {255, Qt::Key_Right, 255}, {253, Qt::Key_PageDown, 255}, {0, Qt::Key_Left, 0}, {3, Qt::Key_PageUp, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QTest::toString(c.key));
        f->Bar->setValue(c.from);
        f->changes.clear();
        QTest::keyClick(f->Bar, c.key);
        EXPECT_EQ(f->Bar->Value(), c.to);
        EXPECT_EQ(f->changes, c.to == c.from ? QList<int>{} : QList<int>{c.to}) << "Change runs once for a step";
    }
    // Min above Max: the keys still step toward Min with Left and toward Max with Right.
    f->Bar->setValue(0);
    f->Bar->setMin(100);
    f->Bar->setMax(0);
    f->Bar->setValue(50);
    QTest::keyClick(f->Bar, Qt::Key_Right);
    EXPECT_EQ(f->Bar->Value(), 49);
    QTest::keyClick(f->Bar, Qt::Key_PageUp);
    EXPECT_EQ(f->Bar->Value(), 54);
}

TEST_F(FocusTest, EnterOnAControlThatIsNotAButtonAnswersTheDefaultButton)
{
    DialogFrm* f = open();
    for (QWidget* w : {static_cast<QWidget*>(f->Bar), static_cast<QWidget*>(f->Text1), static_cast<QWidget*>(f->Check1)}) {
        SCOPED_TRACE(w->metaObject()->className());
        w->setFocus();
        const int before = f->confirmed;
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_EQ(f->confirmed, before + 1);
        QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(f->confirmed, before + 2);
    }
    // A button with the focus answers Enter itself.
    f->CmdPreset->setFocus();
    QTest::keyClick(f->CmdPreset, Qt::Key_Return);
    EXPECT_EQ(f->preset, 1);
    EXPECT_EQ(f->cancelled, 0);
    EXPECT_EQ(f->confirmed, 6);
}

TEST_F(FocusTest, TabStopsAtTheSelectedOptionOfAGroupOnly)
{
    ui::Form f(QStringLiteral("OptionsFrm"));
    auto* before = new ui::CommandButton(&f, QStringLiteral("&Before"));
    auto* frame = new ui::Frame(&f, QStringLiteral("Direction:"));
    auto* first = new ui::OptionButton(frame, QStringLiteral("&First"));
    auto* second = new ui::OptionButton(frame, QStringLiteral("&Second"));
    auto* after = new ui::CommandButton(&f, QStringLiteral("&After"));
    second->move(0, 30);
    f.Load();
    second->setValue(true);
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(QApplication::focusWidget(), before);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), second);
    // A click selects the other and moves the stop with it.
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(first->Value());
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// An option chosen by an arrow key runs Click once it has the focus, as after a click, so a
// Click that sends the focus back to the text box the options qualify keeps it there.
TEST_F(FocusTest, AnOptionChosenByAnArrowKeyCanSendTheFocusElsewhere)
{
    ui::Form f(QStringLiteral("OptionsFrm"));
    auto* text = new ui::TextBox(&f, QStringLiteral("180"));
    auto* frame = new ui::Frame(&f, QStringLiteral("Direction:"));
    frame->Move(0, 600, 3000, 1200);
    auto* cw = new ui::OptionButton(frame, QStringLiteral("Cloc&kwise"));
    auto* ccw = new ui::OptionButton(frame, QStringLiteral("C&ounter-clockwise"));
    cw->Move(100, 300, 2500, 300);
    ccw->Move(100, 700, 2500, 300);
    QStringList clicks;
    bool backToText = false;
    for (ui::OptionButton* o : {cw, ccw})
        o->Click = [&, o] {
            clicks << o->Caption();
            if (backToText)
                text->SetFocus();
        };
    f.Load();
    cw->setValue(true);
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    struct Case {
        const char* what;
        bool backToText;
        ui::OptionButton* from;
        Qt::Key key;
        ui::OptionButton* chosen;
        QWidget* focus;
    } cases[] = {
        {"Down, Click to the text", true, cw, Qt::Key_Down, ccw, text},
        {"Up, Click to the text", true, ccw, Qt::Key_Up, cw, text},
        {"Down, Click leaves the focus", false, cw, Qt::Key_Down, ccw, ccw},
        {"Up, Click leaves the focus", false, ccw, Qt::Key_Up, cw, cw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backToText = c.backToText;
        c.from->setFocus();
        clicks.clear();
        QTest::keyClick(c.from, c.key);
        EXPECT_TRUE(c.chosen->Value());
        EXPECT_EQ(clicks, QStringList{c.chosen->Caption()});
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
    }
}

// A text box keeps its selection while the focus is elsewhere and shows it again when code
// gives the focus back; Tab selects the whole text and a click places the caret, as ever.
TEST_F(FocusTest, ATextBoxKeepsItsSelectionWhileTheFocusIsAway)
{
    ui::Form f(QStringLiteral("TextFrm"));
    auto* text = new ui::TextBox(&f, QStringLiteral("180"));
    auto* button = new ui::CommandButton(&f, QStringLiteral("&Other"));
    text->Move(0, 0, 2000, 300);
    button->Move(0, 600, 2000, 400);
    f.Load();
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    struct Case {
        const char* what;
        std::function<void()> select;        // with the focus in the box
        std::function<void()> whileAway;
        std::function<void()> back;
        const char* typed;
        const char* after;
    } cases[] = {
        {"whole text, back by code", [&] { text->selectAll(); }, [] {}, [&] { text->SetFocus(); }, "45", "45"},
        {"part selected backwards, back by code", [&] { text->setSelection(3, -2); }, [] {}, [&] { text->SetFocus(); }, "2",
         "12"},
        {"text set while away", [&] { text->selectAll(); }, [&] { text->setText("90"); }, [&] { text->SetFocus(); }, "5",
         "905"},
        {"caret only, back by code", [&] { text->setCursorPosition(1); }, [] {}, [&] { text->SetFocus(); }, "2", "1280"},
        {"back by Tab", [&] { text->setSelection(0, 1); }, [] {},
         [&] { QTest::keyClick(button, Qt::Key_Tab, Qt::ShiftModifier); }, "7", "7"},
        {"back by a click", [&] { text->selectAll(); }, [] {},
         [&] { QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 3, text->height() / 2)); }, "5",
         "1805"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text->setText("180");
        text->SetFocus();
        c.select();
        button->SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), button);
        c.whileAway();
        c.back();
        ASSERT_EQ(QApplication::focusWidget(), text);
        QTest::keyClicks(text, c.typed);
        EXPECT_EQ(text->Text(), QString::fromLatin1(c.after));
    }
}

// The button Enter presses is the one drawn as default: the command button that has the focus,
// else the form's default button.
TEST_F(FocusTest, TheButtonEnterPressesIsTheOneDrawnAsDefault)
{
    DialogFrm* f = open();
    const auto drawn = [f] {
        QList<ui::CommandButton*> out;
        for (ui::CommandButton* b : {f->CmdCancel, f->CmdOK, f->CmdPreset})
            if (b->isDefault())
                out << b;
        return out;
    };
    struct Stop {
        QWidget* focus;
        ui::CommandButton* drawn;
    } stops[] = {{f->CmdCancel, f->CmdCancel}, {f->CmdOK, f->CmdOK}, {f->CmdPreset, f->CmdPreset},
                 {f->Text1, f->CmdOK},         {f->Check1, f->CmdOK}, {f->Bar, f->CmdOK},
                 {f->CmdCancel, f->CmdCancel}};
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.focus->metaObject()->className());
        if (&s != stops)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), s.focus);
        EXPECT_EQ(drawn(), QList<ui::CommandButton*>{s.drawn});
        EXPECT_TRUE(f->CmdOK->Default()) << "the form's default button stays the default";
    }
    // Back on Cancel, where the form opened: Enter cancels, as it looks.
    QTest::keyClick(f->CmdCancel, Qt::Key_Return);
    EXPECT_EQ(f->cancelled, 1);
    EXPECT_EQ(f->confirmed, 0);
}

// Set Desktop Wallpaper's keys: an access key chooses at once, so that an Enter typed right
// after it (before any event of the form has run) answers with the choice made.
TEST_F(FocusTest, AnAccessKeyActsBeforeTheNextKey)
{
    ui::Form f(QStringLiteral("WallpaperFrm"));
    auto* tile = new ui::OptionButton(&f, QStringLiteral("&Tile Image"));
    auto* center = new ui::OptionButton(&f, QStringLiteral("C&enter Image"));
    auto* stretch = new ui::CheckBox(&f, QStringLiteral("&Strech Image"));
    auto* black = new ui::CommandButton(&f, QStringLiteral("&Black"));
    auto* ok = new ui::CommandButton(&f, QStringLiteral("&OK"));
    tile->Move(0, 0, 2000, 300);
    center->Move(0, 400, 2000, 300);
    stretch->Move(0, 800, 2000, 300);
    black->Move(0, 1200, 2000, 400);
    ok->Move(0, 1700, 2000, 400);
    ok->setDefault(true);
    QStringList log;
    tile->Click = [&] { log << "Tile"; };
    center->Click = [&] { log << "Center"; };
    stretch->Click = [&] { log << "Stretch"; };
    black->Click = [&] { log << "Black"; };
    ok->Click = [&] {
        log << QStringLiteral("OK %1 %2").arg(QLatin1String(tile->Value() ? "tiled" : "centred")).arg(stretch->Value());
    };
    f.setTabOrder({tile, center, stretch, black, ok});
    f.Load();
    tile->setValue(true);
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    struct Case {
        const char* what;
        Qt::Key key;
        QStringList log;
        QWidget* focus;
    } cases[] = {
        {"option", Qt::Key_E, {"Center", "OK centred 0"}, center},
        {"check box", Qt::Key_S, {"Stretch", "OK tiled 1"}, stretch},
        {"command button", Qt::Key_B, {"Black", "OK tiled 0"}, tile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tile->setValue(true);
        stretch->setValue(0);
        tile->SetFocus();
        log.clear();
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
    }
}

// Every arrow key moves through an option group in its order, round past the ends, skipping
// an option that cannot be chosen, and chooses the option it reaches.
TEST_F(FocusTest, ArrowKeysGoRoundTheOptionGroup)
{
    ui::Form f(QStringLiteral("OptionsFrm"));
    auto* frame = new ui::Frame(&f, QStringLiteral("Direction:"));
    frame->Move(0, 0, 3000, 1500);
    auto* first = new ui::OptionButton(frame, QStringLiteral("&First"));
    auto* second = new ui::OptionButton(frame, QStringLiteral("&Second"));
    auto* third = new ui::OptionButton(frame, QStringLiteral("&Third"));
    auto* after = new ui::CommandButton(&f, QStringLiteral("&After"));
    first->Move(100, 300, 2500, 300);
    second->Move(100, 650, 2500, 300);
    third->Move(100, 1000, 2500, 300);
    after->Move(0, 1600, 2000, 400);
    QStringList clicks;
    for (ui::OptionButton* o : {first, second, third})
        o->Click = [&, o] { clicks << o->Caption(); };
    f.Load();
    first->setValue(true);
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    struct Case {
        const char* what;
        ui::OptionButton* from;
        Qt::Key key;
        ui::OptionButton* chosen;
        bool secondDisabled;
    } cases[] = {
        {"Down", first, Qt::Key_Down, second, false},
        {"Right", first, Qt::Key_Right, second, false},
        {"Up", third, Qt::Key_Up, second, false},
        {"Left", third, Qt::Key_Left, second, false},
        {"Down from the last", third, Qt::Key_Down, first, false},
        {"Right from the last", third, Qt::Key_Right, first, false},
        {"Up from the first", first, Qt::Key_Up, third, false},
        {"Left from the first", first, Qt::Key_Left, third, false},
        {"Down past a disabled option", first, Qt::Key_Down, third, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        second->setEnabled(!c.secondDisabled);
        c.from->setValue(true);
        c.from->setFocus();
        clicks.clear();
        QTest::keyClick(c.from, c.key);
        EXPECT_TRUE(c.chosen->Value());
        EXPECT_EQ(clicks, QStringList{c.chosen->Caption()});
        EXPECT_EQ(QApplication::focusWidget(), c.chosen);
    }
}

// An Alt chord that is no access key types nothing into any text box and gives KeyPress
// nothing; AltGr, which keyboards need for some characters (read as Ctrl+Alt or as the group
// switch), still types.
TEST_F(FocusTest, AnAltChordTypesNothingButAltGrStillTypes)
{
    ui::Form f(QStringLiteral("TextFrm"));
    auto* text = new ui::TextBox(&f);
    auto* area = new ui::MultiLineTextBox(&f);
    auto* combo = new ui::ComboBox(&f);
    text->Move(0, 0, 3000, 300);
    area->Move(0, 400, 3000, 900);
    combo->Move(0, 1400, 3000, 300);
    QList<int> pressed, down;
    text->KeyPress = [&](int& k) { pressed << k; };
    text->KeyDown = [&](int& k, int shift) { down << k << shift; };
    f.Load();
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const auto textOf = [&](QWidget* w) {
        return w == text ? text->Text() : w == area ? area->Text() : combo->Text();
    };
    struct Case {
        const char* what;
        QWidget* box;
        Qt::Key key;
        const char* typed;
        Qt::KeyboardModifiers mods;
        QString after;
    } cases[] = {
        {"Alt+Q in a text box", text, Qt::Key_Q, "q", Qt::AltModifier, QStringLiteral("C:\\CD\\tone.wav")},
        {"Alt+W over a selection", area, Qt::Key_W, "w", Qt::AltModifier, QStringLiteral("C:\\CD\\tone.wav")},
        {"Alt+Q in a combo box", combo, Qt::Key_Q, "q", Qt::AltModifier, QStringLiteral("C:\\CD\\tone.wav")},
        {"Shift+Q", text, Qt::Key_Q, "Q", Qt::ShiftModifier, QStringLiteral("C:\\CD\\tone.wavQ")},
        {"AltGr read as Ctrl+Alt", text, Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier,
         QStringLiteral("C:\\CD\\tone.wav@")},
        {"AltGr read as the group switch", area, Qt::Key_E, "\xe2\x82\xac", Qt::GroupSwitchModifier | Qt::AltModifier,
         QString::fromUtf8("\xe2\x82\xac")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text->setText(QStringLiteral("C:\\CD\\tone.wav"));
        area->setText(QStringLiteral("C:\\CD\\tone.wav"));
        combo->setText(QStringLiteral("C:\\CD\\tone.wav"));
        text->end(false);
        area->selectAll();
        combo->lineEdit()->end(false);
        QWidget* target = c.box == combo ? static_cast<QWidget*>(combo->lineEdit()) : c.box;
        target->setFocus();
        pressed.clear();
        down.clear();
        QTest::sendKeyEvent(QTest::Click, target, c.key, QString::fromUtf8(c.typed), c.mods);
        EXPECT_EQ(textOf(c.box), c.after);
        if (c.box == text && c.mods == Qt::AltModifier) {
            EXPECT_TRUE(pressed.isEmpty()) << "KeyPress saw an Alt chord";
            EXPECT_EQ(down, (QList<int>{ui::kKeyMenu, ui::kAltMask, ui::kKeyQ, ui::kAltMask})) << "KeyDown sees it as ever";
        }
    }
}

} // namespace
