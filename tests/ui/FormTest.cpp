// Form life cycle: single instance, Load once, QueryUnload/Unload cancel, destruction,
// the registry, modal shows, End, key preview, F1 help and twips geometry.
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "RecordingHelp.h"
#include "TestMachine.h"
#include "UiSeams.h"
#include "platform/Help.h"
#include "platform/WindowTable.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/Form.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

using corvtest::UiSeams;

namespace {

// Tallies what TestFrm's handlers were called with. Key lists hold KeyCode * 10 + Shift, so one
// int carries both values as long as Shift stays below 10. lastUnloadMode stays at -1 until
// Form_QueryUnload stores a mode.
struct Counts {
    int load = 0, activate = 0, query = 0, unload = 0, resize = 0;
    int lastUnloadMode = -1;
    QList<int> keys;
    QList<int> keysUp;
};
// One tally shared by all TestFrm instances and kept outside them, so it can still be read after a
// form has been destroyed and it adds up over successive instances.
Counts g;

// Passes itself to SingleForm, which supplies the static instance() and isLoaded() that the tests
// call on the class. OtherFrm goes without that base and is reached through the ui::instance and
// ui::isLoaded templates, which work for both.
class TestFrm : public ui::Form, public ui::SingleForm<TestFrm> {
public:
    TestFrm() : Form(QStringLiteral("TestFrm"))
    {
        Text1 = new ui::TextBox(this);
        Cmd1 = new ui::CommandButton(this, QStringLiteral("OK"));
    }
    // Copied into Cancel by Form_QueryUnload: 0 lets the unload go on, 1 refuses it. The flag
    // belongs to the instance, so a newly made form starts out willing to unload.
    int cancelQuery = 0;
    int cancelUnload = 0;
    std::function<void()> onLoad;
    ui::TextBox* Text1;
    ui::CommandButton* Cmd1;

    void Form_Load() override
    {
        ++g.load;
        if (onLoad)
            onLoad();
    }
    void Form_Activate() override { ++g.activate; }
    // The count and the mode are stored whether or not the handler refuses, so a cancelled attempt
    // shows up in the tally as well.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        ++g.query;
        g.lastUnloadMode = UnloadMode;
        Cancel = cancelQuery;
    }
    void Form_Unload(int& Cancel) override
    {
        ++g.unload;
        Cancel = cancelUnload;
    }
    void Form_Resize() override { ++g.resize; }
    void Form_KeyDown(int& KeyCode, int Shift) override
    {
        // Recorded before the key may be zeroed below, so a consumed key still appears in g.keys.
        g.keys << KeyCode * 10 + Shift;
        if (KeyCode == ui::kKey1)
            KeyCode = 0; // consumed: the text box never sees it
    }
    void Form_KeyUp(int& KeyCode, int Shift) override { g.keysUp << KeyCode * 10 + Shift; }
};

// A second form type with its own keysUp list, so that a test with two forms open can tell which
// of them saw a release. It leaves g alone.
class OtherFrm : public ui::Form {
public:
    OtherFrm() : Form(QStringLiteral("OtherFrm")) { Text1 = new ui::TextBox(this); }
    ui::TextBox* Text1;
    QList<int> keysUp;
    void Form_KeyUp(int& KeyCode, int Shift) override { keysUp << KeyCode * 10 + Shift; }
};

// Runs the deletions queued by deleteLater for all objects. The event type is named because an
// ordinary processEvents call made at the level where deleteLater was called leaves those
// deletions waiting.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class FormTest : public corvtest::MachineTest {
protected:
    // The tally outlives a test, so it has to go back to zero before the next one counts.
    void SetUp() override { g = Counts{}; }
    // Each form type is asked for with isLoaded first, because instance() would create and load a
    // form just to destroy it. Destroying without handlers also gets rid of a form whose cancel
    // flags are still set. The flush comes last so that no dead form is carried into the next
    // test.
    void TearDown() override
    {
        if (ui::isLoaded<TestFrm>())
            ui::instance<TestFrm>().destroyWithoutHandlers();
        if (ui::isLoaded<OtherFrm>())
            ui::instance<OtherFrm>().destroyWithoutHandlers();
        flushDeletes();
    }
};

TEST_F(FormTest, InstanceLoadsOnceAndIsLoadedNeverCreates)
{
    // Has to come before the first instance() call, since that call creates the form and runs
    // Form_Load.
    EXPECT_FALSE(TestFrm::isLoaded());
    EXPECT_EQ(g.load, 0);
    TestFrm& a = TestFrm::instance();
    TestFrm& b = ui::instance<TestFrm>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(g.load, 1);
    // Neither an explicit Load nor a Show may run Form_Load again on a form that instance() has
    // already loaded, so the count stays at 1.
    a.Load();
    a.Show();
    EXPECT_EQ(g.load, 1);
    EXPECT_TRUE(TestFrm::isLoaded());
    EXPECT_EQ(g.activate, 1);
}

TEST_F(FormTest, UnloadCasesTable)
{
    struct Case {
        const char* name;
        int cancelQuery, cancelUnload;
        bool unloaded;
        // How often each closing handler must have run. A refusal in Form_QueryUnload keeps
        // Form_Unload from running at all, hence 1 and 0 in the second row.
        int queries, unloads;
    } cases[] = {
        {"plain unload destroys", 0, 0, true, 1, 1},
        {"QueryUnload cancels before Form_Unload", 1, 0, false, 1, 0},
        {"Form_Unload cancels", 0, 1, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows run inside one test, so SetUp does not clear the counts between them.
        g = Counts{};
        TestFrm& f = TestFrm::instance();
        f.cancelQuery = c.cancelQuery;
        f.cancelUnload = c.cancelUnload;
        // Becomes null when the form object is really destroyed, which the reference f cannot
        // show.
        QPointer<TestFrm> p(&f);
        EXPECT_EQ(f.Unload(), c.unloaded);
        EXPECT_EQ(g.query, c.queries);
        EXPECT_EQ(g.unload, c.unloads);
        EXPECT_EQ(g.lastUnloadMode, ui::kFormCode);
        // Checked before the flush: an unloaded form has left the registry even while its object
        // may still be waiting for deletion. The pointer is checked after the flush, when the
        // object must be gone too.
        EXPECT_EQ(TestFrm::isLoaded(), !c.unloaded);
        flushDeletes();
        EXPECT_EQ(p.isNull(), c.unloaded);
        // A refused form is still loaded, and the next row's instance() would return it with its
        // counts already begun. f may be touched here only because the unload was refused; in the
        // other case it refers to a deleted object.
        if (!c.unloaded) {
            f.cancelQuery = f.cancelUnload = 0;
            f.destroyWithoutHandlers();
            flushDeletes();
        }
    }
}

TEST_F(FormTest, UnloadedFormComesBackFreshAndCloseBoxSaysControlMenu)
{
    TestFrm& first = TestFrm::instance();
    first.Text1->setText(QStringLiteral("old"));
    first.Show();
    // close() sends the form a close event, so the unload reports kFormControlMenu, where a call
    // of Unload() reports kFormCode.
    first.close(); // the close box
    EXPECT_EQ(g.lastUnloadMode, ui::kFormControlMenu);
    EXPECT_FALSE(TestFrm::isLoaded());
    // The first form is deleted here, so the reference first must not be used below this line.
    flushDeletes();
    TestFrm& second = TestFrm::instance();
    // One load for each of the two instances. The text "old" set on the first must not turn up in
    // the second.
    EXPECT_EQ(g.load, 2);
    EXPECT_EQ(second.Text1->Text(), QString());
}

TEST_F(FormTest, RegistryFindsLoadedFormsByNameInLoadOrder)
{
    EXPECT_EQ(ui::findForm(QStringLiteral("TestFrm")), nullptr);
    EXPECT_FALSE(TestFrm::isLoaded()) << "looking up must not create";
    ui::instance<OtherFrm>();
    TestFrm& t = TestFrm::instance();
    EXPECT_EQ(ui::findForm(QStringLiteral("TestFrm")), &t);
    const auto forms = ui::Forms();
    // Stops the test if the count is wrong, because the next line indexes the list. OtherFrm is at
    // index 0 since it was loaded before TestFrm.
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[0]->Name(), QStringLiteral("OtherFrm"));
    t.Unload();
    EXPECT_EQ(ui::findForm(QStringLiteral("TestFrm")), nullptr);
}

TEST_F(FormTest, LoadedFormsAreFoundByCaptionAcrossTheWindowTable)
{
    TestFrm& f = TestFrm::instance();
    f.setCaption(QStringLiteral("Screen Saver Main Form"));
    // FindWindow answers 0 when nothing matches, so without this check a form with no handle would
    // pass the comparison below as 0 == 0.
    EXPECT_NE(f.hWnd(), 0);
    EXPECT_EQ(platform::FindWindow({}, QStringLiteral("Screen Saver Main Form")), f.hWnd());
    f.Unload();
    EXPECT_EQ(platform::FindWindow({}, QStringLiteral("Screen Saver Main Form")), 0);
}

TEST_F(FormTest, ModalShowWaitsForTheSeamsAnswer)
{
    QStringList order;
    // The callback is registered before the modal Show and plays the user's part while the form is
    // up. It must end the show itself, here with Hide.
    UiSeams::answerModalForm(QStringLiteral("TestFrm"), [&](ui::Form& f) {
        order << QStringLiteral("shown");
        EXPECT_TRUE(f.isModal());
        EXPECT_TRUE(f.isVisible());
        f.Hide();
    });
    TestFrm::instance().Show(ui::kModal);
    // Appended once Show has returned, so the order list proves that the modal call waited for the
    // callback to finish.
    order << QStringLiteral("after");
    EXPECT_EQ(order, (QStringList{"shown", "after"}));
    EXPECT_EQ(g.activate, 1);
    // Hiding ends a modal show but does not unload: the same instance stays loaded and merely
    // invisible.
    EXPECT_TRUE(TestFrm::isLoaded());
    EXPECT_FALSE(TestFrm::instance().isVisible());
}

TEST_F(FormTest, RealModalLoopEndsOnHideAndOnUnload)
{
    // With no handler installed and the display marked interactive, Show(kModal) runs its real
    // event loop instead of asking a test callback.
    ui::setModalFormHandler(nullptr);
    ui::setInteractiveDisplay(true);
    // Hide goes first and leaves the form loaded, so the second pass gets the same instance back
    // and unloads it.
    for (bool unload : {false, true}) {
        SCOPED_TRACE(unload ? "unload" : "hide");
        TestFrm& f = TestFrm::instance();
        QPointer<TestFrm> p(&f);
        // Queued before Show because Show(kModal) does not return until the form is hidden or
        // unloaded; the zero timer fires inside that loop. The pointer is captured by value and
        // tested, as the form could be gone by then.
        QTimer::singleShot(0, [p, unload] {
            if (p) {
                if (unload)
                    p->Unload();
                else
                    p->Hide();
            }
        });
        f.Show(ui::kModal);
        EXPECT_EQ(TestFrm::isLoaded(), !unload);
        // f is read only after a hide. After an unload the object may already have been deleted.
        if (!unload) {
            EXPECT_FALSE(f.isVisible());
        }
        flushDeletes();
    }
}

// The platform activates a shown window late; a modal form that is gone by then must not
// be left as the application's active window (nor hold its focus) with no other window shown.
TEST_F(FormTest, ModalFormEndedWithNoOtherWindowIsNotLeftActive)
{
    ui::setModalFormHandler(nullptr);
    ui::setInteractiveDisplay(true);
    // Three ways out: an unload from a timer inside the loop, an unload from the Click handler of
    // the form's own button, and a hide followed by an unload once Show has returned.
    enum End { UnloadInLoop, ButtonUnloads, HideThenUnload };
    for (End end : {UnloadInLoop, ButtonUnloads, HideThenUnload}) {
        SCOPED_TRACE(int(end));
        g = Counts{};
        TestFrm& f = TestFrm::instance();
        QPointer<TestFrm> p(&f);
        f.Cmd1->Click = [&f] { f.Unload(); };
        QTimer::singleShot(0, [p, end] {
            // Puts the focus inside the form, so that there is a focus to be left behind when the
            // form goes.
            p->Text1->setFocus();
            if (end == UnloadInLoop)
                p->Unload();
            else if (end == ButtonUnloads)
                p->Cmd1->click();
            else
                p->Hide();
        });
        f.Show(ui::kModal);
        if (end == HideThenUnload) {
            // After a mere hide the form must still exist, since the next line calls it.
            ASSERT_TRUE(p);
            p->Unload();
        }
        EXPECT_EQ(g.unload, 1);
        EXPECT_FALSE(TestFrm::isLoaded());
        QWidget* active = QApplication::activeWindow();
        QWidget* focus = QApplication::focusWidget();
        // p.data() is null once the form is deleted, so with no active window both sides would be
        // null and compare equal. The first test lets that case pass.
        EXPECT_TRUE(!active || active != p.data()) << "an unloaded form is still the active window";
        EXPECT_TRUE(!focus || !p || !p->isAncestorOf(focus)) << "focus left inside an unloaded form";
        // Gives a late activation from the platform the chance to arrive before the final checks
        // that nothing is active or focused.
        QCoreApplication::processEvents();
        flushDeletes();
        EXPECT_TRUE(p.isNull());
        EXPECT_EQ(QApplication::activeWindow(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), nullptr);
    }
    // A new instance comes up and takes the activation as usual.
    TestFrm& next = TestFrm::instance();
    next.Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &next);
    EXPECT_EQ(ui::Screen::ActiveForm(), &next);
}

// When a box or a modal form closes, the window that opened it is active again, though the
// window manager gave the activation to another window meanwhile; a window the dialog opened
// on its way out keeps the activation it was given.
TEST_F(FormTest, ClosedDialogsGiveTheActivationBackToTheirOpener)
{
    ui::setModalFormHandler(nullptr);
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    // Made with new rather than through ui::instance, so TearDown does not look after these two
    // and the test deletes them itself at the end.
    auto* opener = new ui::Form(QStringLiteral("OpenerFrm"));
    auto* opened = new ui::Form(QStringLiteral("OpenedFrm"));
    opener->Load();
    opened->Load();
    OtherFrm& other = ui::instance<OtherFrm>();
    other.Show();
    enum Kind { Box, ModalForm, ModalFormOpensAWindow };
    for (Kind kind : {Box, ModalForm, ModalFormOpensAWindow}) {
        SCOPED_TRACE(int(kind));
        opener->Show();
        // Activation arrives asynchronously, so the test polls for it. The opener must really be
        // active before the dialog opens, or there would be nothing to give back.
        QTRY_COMPARE(QApplication::activeWindow(), opener);
        // Runs inside the loop of the box or modal form opened below, and finds that dialog as the
        // active modal widget without needing to know its type.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            // Where the window manager's focus went while the dialog was up.
            other.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &other);
            if (kind == Box) {
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            } else {
                // The new window is shown before the form unloads, so it already has a claim to
                // the activation when the dialog closes and must keep it.
                if (kind == ModalFormOpensAWindow)
                    opened->Show();
                TestFrm::instance().Unload();
            }
        });
        if (kind == Box)
            ui::MsgBox(QStringLiteral("Pause key has been disabled."), ui::kInformation);
        else
            TestFrm::instance().Show(ui::kModal);
        // The opener is expected back for the box and the plain modal form; the third kind expects
        // the window that was shown on the way out.
        QWidget* const want = kind == ModalFormOpensAWindow ? opened : opener;
        QTRY_COMPARE(QApplication::activeWindow(), want);
        opened->Hide();
    }
    delete opened;
    delete opener;
}

// A modal dialog that gets minimised (the window manager offers it on every window) comes
// back at once: its owner would be left blocked with nothing in sight.
TEST_F(FormTest, MinimisedModalDialogsComeBack)
{
    ui::setModalFormHandler(nullptr);
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    for (bool box : {true, false}) {
        SCOPED_TRACE(box ? "message box" : "modal form");
        // Stays false if the timer's code never gets as far as its check, so the test then fails
        // instead of passing unnoticed.
        bool back = false;
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->setWindowState(Qt::WindowMinimized);
            QElapsedTimer waited;
            waited.start();
            // Pumps events in slices of at most 20 ms until the dialog is no longer minimised, and
            // gives up after 2000 ms. The QPointer ends the wait if the dialog is destroyed
            // meanwhile.
            while (dialog && (dialog->windowState() & Qt::WindowMinimized) && waited.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ASSERT_TRUE(dialog);
            back = dialog->isVisible() && !(dialog->windowState() & Qt::WindowMinimized);
            // The dialog has to be closed here, or the blocking call below would not return.
            if (box)
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            else
                TestFrm::instance().Unload();
        });
        if (box)
            ui::MsgBox(QStringLiteral("Remove the picture?"), ui::kYesNo);
        else
            TestFrm::instance().Show(ui::kModal);
        EXPECT_TRUE(back);
    }
}

// A window whose border has no minimise box (a progress window) does not stay minimised,
// whoever minimised it; a window with one does.
TEST_F(FormTest, WindowsWithoutAMinimiseBoxComeBack)
{
    const struct {
        const char* name;
        Qt::WindowFlags flags;
        bool back;
    } cases[] = {
        {"tool window with a title only", Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint, true},
        {"frameless window", Qt::Window | Qt::FramelessWindowHint, true},
        {"ordinary window", Qt::Window, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form f(QStringLiteral("ProgressFrm"));
        f.setWindowFlags(c.flags);
        f.Show();
        f.setWindowState(Qt::WindowMinimized);
        QElapsedTimer waited;
        waited.start();
        // A window that comes back ends the wait early. The ordinary window is expected to stay
        // minimised, so its row uses up the full 300 ms to show that nothing restores it.
        while ((f.windowState() & Qt::WindowMinimized) && waited.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(!(f.windowState() & Qt::WindowMinimized), c.back);
        EXPECT_TRUE(f.isVisible());
        f.destroyWithoutHandlers();
    }
}

// A modal form and a tool window (a progress window) belong to the window the person acted in
// to open them, so that the window manager keeps them above that window only; a window that
// can be minimised to nobody.
TEST_F(FormTest, DialogsBelongToTheWindowThatOpenedThem)
{
    ui::setModalFormHandler(nullptr);
    ui::setInteractiveDisplay(true);
    OtherFrm& opener = ui::instance<OtherFrm>();
    opener.Show();
    std::function<void()> act;
    // Runs the current act from within the opener's own key handler, so whatever act shows is
    // opened while the person is acting in that window. The handler stays the same and each case
    // only replaces act.
    opener.Text1->KeyDown = [&](int& KeyCode, int) {
        if (KeyCode == ui::kKeyF2 && act)
            act();
    };
    const struct {
        const char* name;
        Qt::WindowFlags flags;
        bool owned;
    } cases[] = {
        {"tool window", Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint, true},
        {"plain window", Qt::Window, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form f(QStringLiteral("ProgressFrm"));
        f.setWindowFlags(c.flags);
        // Captures the f of this pass by reference, so act must be replaced before F2 is sent
        // again after the pass has ended.
        act = [&] { f.Show(); };
        QTest::keyClick(opener.Text1, Qt::Key_F2);
        // The window system's owner is the transient parent: the opener's window for the tool
        // window, none for the plain one.
        EXPECT_EQ(f.windowHandle()->transientParent(), c.owned ? opener.windowHandle() : nullptr);
        f.destroyWithoutHandlers();
        opener.Show();
    }
    // Filled in while the modal form is up, because the form is unloaded straight afterwards and
    // its window can no longer be asked.
    QWindow* owner = nullptr;
    act = [&] {
        QTimer::singleShot(0, [&] {
            owner = TestFrm::instance().windowHandle()->transientParent();
            TestFrm::instance().Unload();
        });
        TestFrm::instance().Show(ui::kModal);
    };
    QTest::keyClick(opener.Text1, Qt::Key_F2);
    EXPECT_EQ(owner, opener.windowHandle());
}

TEST_F(FormTest, EndDestroysEveryFormWithoutClosingHandlers)
{
    TestFrm::instance().Show();
    ui::instance<OtherFrm>();
    // End leaves by throwing EndSignal. By then both forms must be gone, including OtherFrm, which
    // was loaded but not shown, and neither closing handler of TestFrm may have run.
    EXPECT_THROW(ui::End(), ui::EndSignal);
    EXPECT_EQ(UiSeams::endCount(), 1);
    EXPECT_EQ(g.query, 0);
    EXPECT_EQ(g.unload, 0);
    EXPECT_TRUE(ui::Forms().empty());
    EXPECT_FALSE(TestFrm::isLoaded());
}

TEST_F(FormTest, EndDuringLoadLeavesNoInstance)
{
    // A form that ends the program from its Form_Load.
    struct EndingFrm : ui::Form {
        EndingFrm() : Form(QStringLiteral("EndingFrm")) {}
        bool after = false;
        void Form_Load() override
        {
            ui::End();
            after = true;
        }
    };
    // ui::instance loads the form it creates, so the signal thrown in Form_Load comes out through
    // this call. The half-loaded form must not stay behind as an instance or in the registry.
    EXPECT_THROW(ui::instance<EndingFrm>(), ui::EndSignal);
    EXPECT_FALSE(ui::isLoaded<EndingFrm>());
    EXPECT_EQ(ui::findForm(QStringLiteral("EndingFrm")), nullptr);
}

TEST_F(FormTest, KeyPreviewSeesShiftedDigitsFirstAndMayConsumeThem)
{
    TestFrm& f = TestFrm::instance();
    f.setKeyPreview(true);
    f.Show();
    // Qt reports Shift+1 as the exclamation mark key, not as the digit. The form must still be
    // given kKey1 with the Shift mask.
    QKeyEvent shift1(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"));
    QApplication::sendEvent(f.Text1, &shift1);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(f.Text1, &a);
    EXPECT_EQ(g.keys, (QList<int>{ui::kKey1 * 10 + ui::kShiftMask, ui::kKeyA * 10}));
    // Only the "a" arrives: Form_KeyDown set the digit's KeyCode to 0, which kept the "!" out of
    // the text box.
    EXPECT_EQ(f.Text1->Text(), QStringLiteral("a"));

    f.setKeyPreview(false);
    QApplication::sendEvent(f.Text1, &a);
    // The third key press went by without the form being asked, so the count stays at the two
    // recorded while key preview was on.
    EXPECT_EQ(g.keys.size(), 2);
}

TEST_F(FormTest, EnterAndEscClickTheDefaultAndCancelButtons)
{
    TestFrm& f = TestFrm::instance();
    auto* cancel = new ui::CommandButton(&f, QStringLiteral("Cancel"));
    int ok = 0, cancelled = 0;
    f.Cmd1->Click = [&] { ++ok; };
    cancel->Click = [&] { ++cancelled; };
    f.Cmd1->setDefault(true);
    cancel->setCancel(true);
    // With preview on, the form would record keys that reach it, which gives the empty list
    // checked below its meaning.
    f.setKeyPreview(true);
    f.Show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(f.Text1, &enter);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f.Text1, &esc);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(g.keys.isEmpty()) << "the buttons take Enter and Esc before the form sees them";
}

TEST_F(FormTest, F1OpensHelpAtTheControlsOrTheFormsContext)
{
    ui::App::setHelpFile(QStringLiteral("C:\\Corvala\\CORVMAIN.HLP"));
    TestFrm& f = TestFrm::instance();
    f.setHelpContextID(120);
    f.Show();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(f.Text1, &f1);
    // The first F1 found no context on the text box and fell back to the form's 120. Now that the
    // control has its own, 130 must win.
    f.Text1->setHelpContextID(130);
    QApplication::sendEvent(f.Text1, &f1);
    const auto calls = corvtest::RecordingHelp::calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].command, platform::HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, 120);
    EXPECT_EQ(calls[0].helpFile, QStringLiteral("C:\\Corvala\\CORVMAIN.HLP"));
    EXPECT_EQ(calls[1].data, 130);
    // The help file belongs to the application, not to the form, so it would otherwise stay set
    // for later tests.
    ui::App::setHelpFile({});
}

TEST_F(FormTest, GeometryIsInTwips)
{
    TestFrm& f = TestFrm::instance();
    f.Show();
    QCoreApplication::processEvents();
    f.Move(0, 0, 9510, 7110);
    EXPECT_DOUBLE_EQ(f.Width(), 9510);
    EXPECT_DOUBLE_EQ(f.Height(), 7110);
    // Width is the outer window; the client area is that less the frame.
    const int frame = f.frameGeometry().width() - f.width();
    // The frame is measured in pixels and converted to twips before it is taken off. At 15 twips
    // per pixel, a frame 2 pixels wide would leave 9510 - 30 = 9480.
    EXPECT_DOUBLE_EQ(f.ScaleWidth(), 9510 - frame * ui::Screen::TwipsPerPixelX());
    f.Text1->Move(150, 300, 1500, 300);
    EXPECT_DOUBLE_EQ(f.Text1->Left(), 150);
    EXPECT_DOUBLE_EQ(f.Text1->Width(), 1500);
    // The lower-case width() is Qt's, in pixels: 1500 twips / 15 = 100.
    EXPECT_EQ(f.Text1->width(), 100);
    f.setScaleMode(ui::kPixels);
    // Changing the scale mode changes the unit of the answer, not the place: 150 twips / 15 = 10
    // pixels.
    EXPECT_DOUBLE_EQ(f.Text1->Left(), 10);
}

TEST_F(FormTest, TopMostFollowsSetWindowPosWithoutEndingAModalLoop)
{
    TestFrm& f = TestFrm::instance();
    UiSeams::answerModalForm(QStringLiteral("TestFrm"), [&](ui::Form& form) {
        EXPECT_EQ(ui::SetWindowPos(form.hWnd(), ui::HWND_TOPMOST, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE), 1);
        EXPECT_TRUE(form.TopMost());
        // Changing a QWidget's window flags hides it, and hiding is what ends a modal show, so the
        // form must still be visible after the switch to topmost.
        EXPECT_TRUE(form.isVisible());
        ui::SetWindowPos(form.hWnd(), ui::HWND_NOTOPMOST, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE);
        EXPECT_FALSE(form.TopMost());
        form.Hide();
    });
    f.Show(ui::kModal);
    // A handle that belongs to no window gives 0, where the successful call above gave 1.
    EXPECT_EQ(ui::SetWindowPos(123456789, ui::HWND_TOPMOST, 0, 0, 0, 0, 3), 0);
}

} // namespace

namespace {

// The close box pressed while a handler of the form waits in DoEvents: the form is unloaded
// at once (its closing handlers run, a new instance may come), but the object the handler
// holds lives until the handler has ended; its timers stay still meanwhile.
TEST_F(FormTest, FormUnloadedWhileItsHandlerSitsInDoEventsLivesUntilTheHandlerEnds)
{
    TestFrm& f = TestFrm::instance();
    f.Show();
    auto* timer = new ui::Timer(&f, 1);
    int ticksAfterUnload = 0;
    bool unloaded = false;
    // Ticks before the unload are allowed and add 0; only those after the handler has seen the
    // unload are counted.
    timer->OnTimer = [&] { ticksAfterUnload += unloaded ? 1 : 0; };
    QPointer<TestFrm> p(&f);
    bool aliveAfterDoEvents = false, loadedAfterDoEvents = true;
    f.Cmd1->Click = [&] {
        // The event is queued, not sent, so the close reaches the form inside the DoEvents call
        // below, while this Click handler is still running. Qt's queue takes ownership of the
        // event.
        QCoreApplication::postEvent(&f, new QCloseEvent);
        ui::DoEvents();
        unloaded = !f.Loaded();
        aliveAfterDoEvents = !p.isNull();
        loadedAfterDoEvents = TestFrm::isLoaded();
        // A later pass (the handler goes on with its work) still leaves the form in place.
        QElapsedTimer clock;
        clock.start();
        // Keeps pumping events for 30 ms, which gives both a deferred deletion and the form's
        // timer the opportunity to act too early.
        while (clock.elapsed() < 30)
            ui::DoEvents();
        f.Text1->setText(QStringLiteral("still here")); // the handler's own form
        aliveAfterDoEvents = aliveAfterDoEvents && !p.isNull();
    };
    // The click is handled before this call returns, so the locals the handler captured by
    // reference are still there and its results can be checked directly afterwards.
    QTest::mouseClick(f.Cmd1, Qt::LeftButton);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(g.query, 1);
    EXPECT_EQ(g.lastUnloadMode, ui::kFormControlMenu);
    EXPECT_EQ(g.unload, 1);
    EXPECT_FALSE(loadedAfterDoEvents) << "unloaded: the next use makes a new instance";
    EXPECT_TRUE(aliveAfterDoEvents) << "deleted under its own running handler";
    EXPECT_EQ(ticksAfterUnload, 0) << "an unloaded form's timer ticked";
    QCoreApplication::processEvents();
    flushDeletes();
    EXPECT_TRUE(p.isNull()) << "deleted once the handler has ended";
}

// A key whose press went to another window (the press opened this one) is no key of this
// form: neither its KeyUp nor its key preview sees the release.
TEST_F(FormTest, KeyUpOnlyForKeysThatWentDownInTheForm)
{
    TestFrm& first = TestFrm::instance();
    first.setKeyPreview(true);
    first.Show();
    auto& second = ui::instance<OtherFrm>();
    second.setKeyPreview(true);
    second.Show();

    QTest::keyPress(first.Text1, Qt::Key_F4);
    QTest::keyRelease(second.Text1, Qt::Key_F4);
    EXPECT_TRUE(second.keysUp.isEmpty()) << "a release without its press";

    QTest::keyClick(second.Text1, Qt::Key_F4);
    EXPECT_EQ(second.keysUp, QList<int>{ui::kKeyF4 * 10});
    // Shift let go before the key: still the key that went down.
    QTest::keyPress(second.Text1, Qt::Key_1, Qt::ShiftModifier);
    // The release carries no Shift, so kKey1 * 10 + 0 is recorded, although the press came with
    // Shift held.
    QTest::keyRelease(second.Text1, Qt::Key_1, Qt::NoModifier);
    EXPECT_EQ(second.keysUp, (QList<int>{ui::kKeyF4 * 10, ui::kKey1 * 10}));
    // Each press answers one release.
    QTest::keyRelease(second.Text1, Qt::Key_F4);
    // F4 was already released once by the keyClick above, so this second release has no press to
    // answer and adds nothing.
    EXPECT_EQ(second.keysUp.size(), 2);
    EXPECT_TRUE(g.keysUp.isEmpty()) << "the first form's press was released elsewhere";
}

// A key the form acts on itself, from its key table or as a menu's shortcut, is the form's
// whichever control has the focus: F4 in a drive list runs the form's command and opens no
// drop-down (which would keep the release, and every key after it, from the form). Where the
// form has no use for F4, the drop-down opens as before.
TEST_F(FormTest, TheFormsOwnKeysAreNoControlsOwn)
{
    struct Case {
        const char* name;
        bool formKey;
        bool menuShortcut;
        // True also means that the drop-down must stay shut: the key goes either to the form or to
        // the drive list.
        bool formSeesF4;
    } cases[] = {
        {"a key of the form's table", true, false, true},
        {"a menu's shortcut", false, true, true},
        {"no key of the form", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g = Counts{};
        TestFrm& f = TestFrm::instance();
        f.setKeyPreview(true);
        if (c.formKey)
            f.setFormKeys({ui::kKeyF4});
        int chosen = 0;
        if (c.menuShortcut)
            f.addMenu(QStringLiteral("mnuEdit"), QStringLiteral("&Edit"))
                ->add(QStringLiteral("mnuClear"), QStringLiteral("C&lear"), QStringLiteral("F4"))
                ->Click = [&] { ++chosen; };
        auto* drive = new ui::DriveListBox(&f);
        f.Show();
        // A menu shortcut works only in the active window, so the key must not be sent before the
        // form has been activated.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        drive->setFocus();
        QTest::keyClick(drive, Qt::Key_F4);
        // Read before the popup is hidden, since hiding it would wipe out the answer.
        const bool dropped = drive->view()->isVisible();
        if (dropped)
            drive->hidePopup();
        EXPECT_EQ(dropped, !c.formSeesF4);
        if (c.formKey) {
            EXPECT_EQ(g.keysUp, QList<int>{ui::kKeyF4 * 10});
        }
        if (c.menuShortcut) {
            EXPECT_EQ(chosen, 1);
        }
        // Removes the form with its key table and menu, so that the next row starts with neither.
        f.destroyWithoutHandlers();
        flushDeletes();
    }
}

} // namespace
