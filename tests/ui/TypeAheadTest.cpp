// Keys typed at once are handled in the order pressed: a form that is closing takes no more
// keys, a dialog a key opens takes the keys typed after it, and a key pressed while a command
// yields is handled once, after it. Keys go through the window system's path (shortcuts, modal
// blocking), each queued so that they all wait while the one before is handled.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/LongCommand.h"
#include "ui/MsgBox.h"
#include "ui/TypeAhead.h"

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

QString textOf(Key k)
{
    if (k.mods & (Qt::AltModifier | Qt::ControlModifier))
        return {};
    if (k.key >= Qt::Key_A && k.key <= Qt::Key_Z)
        return QString(QChar(char16_t(k.key - Qt::Key_A + 'a')));
    if (k.key == Qt::Key_Return)
        return QStringLiteral("\r");
    if (k.key == Qt::Key_Escape)
        return QString(QChar(char16_t(27)));
    return {};
}

// The window system's clock: the monotonic one, in milliseconds, as X stamps input.
ulong nowMs()
{
    return ulong(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// Typed at once: the keys wait in the window system's queue while those before them are
// handled, and go to the window that had the focus when they were typed (shortcuts looked up,
// a window blocked by a modal one refused), as the platform queues them. They are stamped a
// millisecond apart, the last as it comes.
// `apart` milliseconds between one key and the next: keys a person typed at a person's pace
// while the program was held up, which it then reads all at once.
void typeTogether(QWidget* window, std::initializer_list<Key> keys, ulong apart = 1)
{
    QPointer<QWindow> w = window->windowHandle();
    QMetaObject::invokeMethod(
        qApp,
        [w, list = std::vector<Key>(keys), apart]() mutable {
            if (!w)
                return;
            ulong time = nowMs() - apart * list.size();
            for (const Key k : list) {
                for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                        w.data(), time++, t, k.key, k.mods, textOf(k), false, 1);
                time += apart - 1;
            }
        },
        Qt::QueuedConnection);
}

// A person reacts to what a command shows no sooner than this: what is made later was made
// once the command was under way, not typed ahead of it.
void personReacts() { QTest::qWait(ui::typeahead::kReactionMs + 50); }

// A click queued the same way, on a control where it lies in its window.
void clickLater(QWidget* control)
{
    QPointer<QWidget> c = control;
    QPointer<QWindow> w = control->window()->windowHandle();
    for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QMetaObject::invokeMethod(
            qApp,
            [c, w, t] {
                if (!c || !w)
                    return;
                const QPointF at = c->mapTo(c->window(), c->rect().center());
                const Qt::MouseButtons state = t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
                static ulong last = 0;
                last = std::max(last + 500, nowMs()); // never a double click
                QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    w.data(), last, at, w->mapToGlobal(at), state, Qt::LeftButton, t, {});
            },
            Qt::QueuedConnection);
}

std::string joined(const QStringList& log) { return log.join(QStringLiteral(" | ")).toStdString(); }

// Lets events run until `done` holds; a fault shows as a false return, not a hang.
bool runUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && !done(); ++i)
        QTest::qWait(10);
    return done();
}

// A dialog: Cancel (Esc) unloads it, OK (the default button, Enter) logs and unloads it.
class DialogFrm : public ui::Form {
public:
    DialogFrm(const QString& name, QStringList* log) : Form(name), log_(log)
    {
        Text1 = new ui::TextBox(this);
        Text1->Move(0, 0, 2000, 300);
        CmdOK = new ui::CommandButton(this, QStringLiteral("OK"));
        CmdOK->Move(0, 600, 1200, 400);
        CmdOK->setDefault(true);
        CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
        CmdCancel->Move(1400, 600, 1200, 400);
        CmdCancel->setCancel(true);
        CmdOK->Click = [this] {
            *log_ << Name() + QStringLiteral(" OK");
            Unload();
        };
        CmdCancel->Click = [this] {
            *log_ << Name() + QStringLiteral(" Cancel");
            Unload();
        };
        setTabOrder({Text1, CmdOK, CmdCancel});
    }
    // As the program's dialogs do on their way out (the pointer, settings), with events let in.
    void Form_Unload(int&) override { ui::DoEvents(); }
    ui::TextBox* Text1;
    ui::CommandButton* CmdOK;
    ui::CommandButton* CmdCancel;

private:
    QStringList* log_;
};

class TypeAheadTest : public corvtest::MachineTest {
protected:
    void SetUp() override
    {
        ui::setModalFormHandler(nullptr);
        ui::setMsgBoxHandler(nullptr);
        ui::setInputBoxHandler(nullptr);
        ui::setInteractiveDisplay(true);
        main = new DialogFrm(QStringLiteral("Main"), &log);
        main->Load();
        main->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    void TearDown() override
    {
        // A dialog left open by a fault must not hold the test in its loop.
        for (ui::Form* f : ui::Forms())
            if (f->isModal())
                f->Hide();
        for (ui::Form* f : ui::Forms())
            f->destroyWithoutHandlers();
        QCoreApplication::processEvents();
        ui::setInteractiveDisplay(std::nullopt);
    }
    // A fault must not hold the test in a window's loop: one still showing after `ms` is logged
    // as "left open" and hidden.
    void hideIfLeftOpen(ui::Form* form, int ms = 3000)
    {
        QTimer::singleShot(ms, form, [this, form] {
            if (form->isVisible()) {
                log << QStringLiteral("left open");
                form->Hide();
            }
        });
    }
    // A modal dialog whose loop ends by itself if a fault leaves it open.
    void showModal(DialogFrm& dlg, const std::function<void()>& inLoop)
    {
        QTimer::singleShot(0, [inLoop] { inLoop(); });
        hideIfLeftOpen(&dlg);
        dlg.Show(ui::kModal, main);
    }
    DialogFrm* main = nullptr;
    QStringList log;
};

// Esc (or Cancel) then a letter at once: the dialog goes with Cancel, and the letter is the
// window's beneath, as typed a moment later; the dialog takes none of it.
TEST_F(TypeAheadTest, AKeyTypedBehindOneThatClosesTheFormIsTheWindowsBeneath)
{
    struct Case {
        const char* what;
        Key first;
    } cases[] = {
        {"Esc", {Qt::Key_Escape}},
        {"Cancel's access key", {Qt::Key_C, Qt::AltModifier}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        main->Text1->setText({});
        main->Text1->SetFocus();
        auto* dlg = new DialogFrm(QStringLiteral("Wallpaper"), &log);
        QPointer<DialogFrm> p(dlg);
        showModal(*dlg, [&] { typeTogether(dlg, {c.first, {Qt::Key_Q}}); });
        EXPECT_EQ(joined(log), joined(QStringList{"Wallpaper Cancel"}));
        EXPECT_TRUE(!p || p->Text1->Text().isEmpty());
        EXPECT_TRUE(runUntil([&] { return main->Text1->Text() == QStringLiteral("q"); })) << main->Text1->Text().toStdString();
        delete p.data();
    }
}

// The window system may send a key typed at once behind Esc to the window behind, when the
// focus moved there before it took the key in: at once or a second later, the key is the
// window's behind, and it reaches it once.
TEST_F(TypeAheadTest, AKeyTypedAtOnceBehindTheKeyThatClosedADialogIsTheWindowBehindsOnce)
{
    struct Case {
        const char* what;
        ulong after; // milliseconds after Esc's release
        QStringList log;
    } cases[] = {
        {"at once", 1, {"Wallpaper Cancel", "Main OK"}},
        {"a second later", 1000, {"Wallpaper Cancel", "Main OK"}},
    };
    main->CmdOK->Click = [this] { log << QStringLiteral("Main OK"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const ulong esc = nowMs() - 2000;
        auto* dlg = new DialogFrm(QStringLiteral("Wallpaper"), &log);
        QPointer<DialogFrm> p(dlg);
        showModal(*dlg, [&] {
            for (const auto t : {QEvent::KeyPress, QEvent::KeyRelease})
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    dlg->windowHandle(), esc + (t == QEvent::KeyRelease), t, Qt::Key_Escape, Qt::NoModifier, textOf({Qt::Key_Escape}));
        });
        ASSERT_FALSE(p && p->isVisible());
        main->CmdOK->SetFocus();
        for (const auto t : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                main->windowHandle(), esc + 1 + c.after + (t == QEvent::KeyRelease), t, Qt::Key_Return, Qt::NoModifier, textOf({Qt::Key_Return}));
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(joined(log), joined(c.log));
        delete p.data();
    }
}

// A box or dialog a dialog's own command shows, answered or closed with keys typed at once behind
// it, the dialog itself opened by a key typed with them: the keys behind the answer are the
// dialog's, as typed a moment later, and the dialog goes on taking keys.
TEST_F(TypeAheadTest, KeysTypedAtOnceBehindTheKeyThatAnswersADialogsBoxNeverStopTheDialog)
{
    auto* resize = new ui::CommandButton(main, QStringLiteral("&Resize"));
    resize->Move(0, 1200, 1200, 400);
    QPointer<DialogFrm> dlg;
    bool subDialog = false;
    resize->Click = [&] {
        dlg = new DialogFrm(QStringLiteral("Resize"), &log);
        dlg->CmdOK->Click = [&] {
            if (dlg->Text1->Text() == QStringLiteral("x")) {
                if (subDialog) {
                    DialogFrm load(QStringLiteral("Load"), &log);
                    load.Show(ui::kModal, dlg);
                } else {
                    ui::MsgBox(QStringLiteral("Too small."), ui::kExclamation);
                }
                log << QStringLiteral("refused");
                // A second later, as a person types: the dialog's own.
                QTimer::singleShot(1000, dlg.data(), [d = dlg.data()] { typeTogether(d, {{Qt::Key_Escape}}); });
                return;
            }
            log << QStringLiteral("OK ") + dlg->Text1->Text();
            dlg->Unload();
        };
        hideIfLeftOpen(dlg, 4000);
        dlg->Show(ui::kModal, main);
    };
    struct Case {
        const char* what;
        bool subDialog;
        Key answer;
        QStringList log;
    } cases[] = {
        {"a box answered by Enter", false, {Qt::Key_Return}, {"refused", "OK xy"}},
        {"a box answered by Esc", false, {Qt::Key_Escape}, {"refused", "OK xy"}},
        {"a dialog closed by Esc", true, {Qt::Key_Escape}, {"Load Cancel", "refused", "OK xy"}},
        {"a dialog closed by Cancel's access key", true, {Qt::Key_C, Qt::AltModifier}, {"Load Cancel", "refused", "OK xy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        subDialog = c.subDialog;
        typeTogether(main, {{Qt::Key_R, Qt::AltModifier}, {Qt::Key_X}, {Qt::Key_Return}, c.answer, {Qt::Key_Y}, {Qt::Key_Return}});
        EXPECT_TRUE(runUntil([&] { return log.size() >= c.log.size(); }));
        EXPECT_EQ(joined(log), joined(c.log));
        delete dlg.data();
    }
}

// A key that opens a dialog, then Enter at once: the Enter is the dialog's.
TEST_F(TypeAheadTest, KeysTypedAfterTheKeyThatOpensADialogAreTheDialogs)
{
    auto* recent = new ui::CommandButton(main, QStringLiteral("&Recent"));
    recent->Move(0, 1200, 1200, 400);
    QPointer<DialogFrm> dlg;
    const auto open = [&] {
        dlg = new DialogFrm(QStringLiteral("Recent"), &log);
        hideIfLeftOpen(dlg);
        dlg->Show(ui::kModal, main);
    };
    recent->Click = open;
    struct Case {
        const char* what;
        Key opens;
    } cases[] = {
        {"access key", {Qt::Key_R, Qt::AltModifier}},
        {"function key through its control's key handler", {Qt::Key_F3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // F3 opens it through the control's own key handler.
        main->Text1->KeyDown = [&](int& code, int) {
            if (code == ui::kKeyF3) {
                code = 0;
                open();
            }
        };
        main->Text1->SetFocus();
        typeTogether(main, {c.opens, {Qt::Key_Return}});
        EXPECT_TRUE(runUntil([&] { return !log.isEmpty(); }));
        EXPECT_EQ(joined(log), joined(QStringList{"Recent OK"}));
        delete dlg.data();
    }
}

// The same for a box the command opens: what was typed after the key fills it and answers it.
TEST_F(TypeAheadTest, AnInputBoxACommandOpensTakesTheKeysTypedAfterIt)
{
    auto* rename = new ui::CommandButton(main, QStringLiteral("&Rename"));
    rename->Move(0, 1200, 1200, 400);
    QString answer = QStringLiteral("(none)");
    rename->Click = [&] {
        QTimer::singleShot(3000, main, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        answer = ui::InputBox(QStringLiteral("Enter a new name for the file:"), QStringLiteral("Rename"), QStringLiteral("old.bmp"));
        log << QStringLiteral("renamed to ") + answer;
    };
    typeTogether(main, {{Qt::Key_R, Qt::AltModifier}, {Qt::Key_N}, {Qt::Key_E}, {Qt::Key_W}, {Qt::Key_Return}});
    EXPECT_TRUE(runUntil([&] { return !log.isEmpty(); }));
    EXPECT_EQ(joined(log), joined(QStringList{"renamed to new"}));
}

// A command that asks first (New Image after an edit): Yes typed at once behind its key may come
// while it sets itself up, and answer its box once that shows, before the window system has moved
// the keyboard there. What is typed behind Yes, which still goes to the window beneath, is the
// dialog's the command opens next.
TEST_F(TypeAheadTest, KeysTypedBehindAnAnswerThatCameBeforeItsBoxAreTheNextDialogs)
{
    auto* newImage = new ui::CommandButton(main, QStringLiteral("&New"));
    newImage->Move(0, 1200, 1200, 400);
    QPointer<DialogFrm> dlg;
    static ulong time = 0;
    const auto send = [this](QEvent::Type t, Key k) {
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            main->windowHandle(), time = std::max(time + 1, nowMs()), t, k.key, k.mods, textOf(k), false, 1);
    };
    newImage->Click = [&] {
        send(QEvent::KeyPress, {Qt::Key_Y});
        ui::DoEvents();
        // Its release and the rest come once the box has taken it.
        send(QEvent::KeyRelease, {Qt::Key_Y});
        for (const Key k : {Key{Qt::Key_X}, Key{Qt::Key_Return}}) {
            send(QEvent::KeyPress, k);
            send(QEvent::KeyRelease, k);
        }
        if (ui::MsgBox(QStringLiteral("Discard the changes?"), ui::kYesNo | ui::kQuestion) != ui::kYes) {
            log << QStringLiteral("No");
            return;
        }
        dlg = new DialogFrm(QStringLiteral("New Image"), &log);
        dlg->CmdOK->Click = [&] {
            log << QStringLiteral("OK ") + dlg->Text1->Text();
            dlg->Unload();
        };
        hideIfLeftOpen(dlg);
        dlg->Show(ui::kModal, main);
    };
    typeTogether(main, {{Qt::Key_N, Qt::AltModifier}});
    EXPECT_TRUE(runUntil([&] { return !log.isEmpty(); }));
    QTest::qWait(20);
    EXPECT_EQ(joined(log), joined(QStringList{"OK x"}));
    delete dlg.data();
}

// A key or a click that comes while a command yields (DoEvents) is handled once, after it.
TEST_F(TypeAheadTest, InputThatComesWhileACommandYieldsIsHandledAfterIt)
{
    auto* all = new ui::CommandButton(main, QStringLiteral("Select &All"));
    all->Move(0, 1200, 1200, 400);
    bool busy = false;
    bool clickMeanwhile = false;
    all->Click = [&] {
        busy = true;
        log << QStringLiteral("all");
        if (clickMeanwhile)
            clickLater(main->CmdOK);
        for (int i = 0; i < 20; ++i)
            ui::DoEvents();
        busy = false;
        log << QStringLiteral("/all");
    };
    // OK stays: it logs whether it came while Select All was still busy.
    main->CmdOK->Click = [&] { log << (busy ? QStringLiteral("OK while busy") : QStringLiteral("OK")); };
    struct Case {
        const char* what;
        std::function<void()> input;
        QStringList log;
    } cases[] = {
        {"Enter", [&] { typeTogether(main, {{Qt::Key_A, Qt::AltModifier}, {Qt::Key_Return}}); }, {"all", "/all", "OK"}},
        {"the same access key twice", [&] { typeTogether(main, {{Qt::Key_A, Qt::AltModifier}, {Qt::Key_A, Qt::AltModifier}}); },
         {"all", "/all", "all", "/all"}},
        {"a click on OK",
         [&] {
             clickMeanwhile = true;
             typeTogether(main, {{Qt::Key_A, Qt::AltModifier}});
         },
         {"all", "/all", "OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        clickMeanwhile = false;
        main->Text1->SetFocus();
        c.input();
        EXPECT_TRUE(runUntil([&] { return log.size() >= c.log.size(); }));
        QTest::qWait(50);
        EXPECT_EQ(joined(log), joined(c.log));
        EXPECT_FALSE(busy);
    }
}

// What the command opened (a progress window) and a long command's Cancel still answer while
// the command yields, and the busy guard still takes the form's other input.
TEST_F(TypeAheadTest, CancelStillAnswersWhileACommandYields)
{
    auto* copy = new ui::CommandButton(main, QStringLiteral("C&opy"));
    copy->Move(0, 1200, 1200, 400);
    auto* stop = new ui::CommandButton(main, QStringLiteral("&Stop"));
    stop->Move(1400, 1200, 1200, 400);
    int steps = 0;
    bool progressCancelled = false;
    enum class Way { ProgressClick, ProgressEsc, ProgressEscSentBeneath, ProgressEscBeforeItShows, LongCommandClick, LongCommandEsc } way{};
    copy->Click = [&] {
        steps = 0;
        if (way != Way::LongCommandClick && way != Way::LongCommandEsc) {
            if (way == Way::ProgressEscBeforeItShows) {
                personReacts();
                typeTogether(main, {{Qt::Key_Escape}});
                for (int i = 0; i < 5; ++i) {
                    ui::DoEvents();
                    QTest::qSleep(2);
                }
            }
            auto* progress = new DialogFrm(QStringLiteral("Progress"), &log);
            progress->CmdCancel->Click = [&] { progressCancelled = true; };
            progress->Show(ui::kModeless, main);
            QTest::qWaitForWindowActive(progress);
            personReacts();
            if (way == Way::ProgressClick)
                clickLater(progress->CmdCancel);
            else
                if (way != Way::ProgressEscBeforeItShows)
                    typeTogether(way == Way::ProgressEsc ? static_cast<QWidget*>(progress) : main, {{Qt::Key_Escape}});
            while (!progressCancelled && steps < 300) {
                ++steps;
                ui::DoEvents();
                QTest::qSleep(2);
            }
            progress->Unload();
            delete progress;
            return;
        }
        ui::LongCommand run(*main, stop);
        personReacts();
        if (way == Way::LongCommandClick) {
            clickLater(main->CmdOK);
            clickLater(stop);
        } else {
            typeTogether(main, {{Qt::Key_Return}, {Qt::Key_Escape}});
        }
        while (!run.cancelled() && steps < 300) {
            ++steps;
            ui::DoEvents();
            QTest::qSleep(2);
        }
        log << QStringLiteral("stopped");
    };
    stop->Click = [&] { log << QStringLiteral("Stop clicked"); };
    main->CmdOK->Click = [&] { log << QStringLiteral("OK"); };
    struct Case {
        const char* what;
        Way way;
        QStringList log;
    } cases[] = {
        {"progress window's Cancel clicked", Way::ProgressClick, {}},
        {"progress window's Esc", Way::ProgressEsc, {}},
        // The window manager has not yet moved the keyboard to the progress window: a person
        // typing Esc now would find it there, and the window beneath never sees it.
        {"progress window's Esc sent to the window beneath", Way::ProgressEscSentBeneath, {}},
        // Typed after the command started (a question answered), before the progress window
        // showed: a person typing it a moment later would find the progress window there.
        {"Esc typed before the progress window shows", Way::ProgressEscBeforeItShows, {}},
        // The busy guard takes the click on OK and the Enter; Stop only asks the command to end.
        {"long command's Cancel clicked", Way::LongCommandClick, {"stopped"}},
        {"long command's Esc", Way::LongCommandEsc, {"stopped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        progressCancelled = false;
        way = c.way;
        main->Text1->SetFocus();
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, copy->mapTo(main, copy->rect().center()));
        EXPECT_LT(steps, 300) << "Cancel was not seen";
        QTest::qWait(20);
        EXPECT_EQ(joined(log), joined(c.log));
    }
}

// A key that opens a window beside the one typed in (a modeless dialog, a show), then a key
// at once: the window system still sends it to the first window, as the window manager has
// not moved the focus yet; it is the new window's.
TEST_F(TypeAheadTest, AKeyTypedAtOnceBehindTheKeyThatOpensAModelessWindowIsThatWindows)
{
    auto* open = new ui::CommandButton(main, QStringLiteral("&Open"));
    open->Move(0, 1200, 1200, 400);
    QPointer<DialogFrm> dlg;
    open->Click = [&] {
        dlg = new DialogFrm(QStringLiteral("Package"), &log);
        dlg->Show(ui::kModeless, main);
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        log.clear();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        typeTogether(main, {{Qt::Key_O, Qt::AltModifier}, {Qt::Key_C, Qt::AltModifier}});
        EXPECT_TRUE(runUntil([&] { return !log.isEmpty(); }));
        // Main's own Cancel would have closed it: no round after that.
        ASSERT_EQ(joined(log), joined(QStringList{"Package Cancel"}));
        delete dlg.data();
    }
}

// The key that starts a long command or a search, then the answer to the question it asks,
// typed at once: the answer comes while the command lets events run before the box shows, so
// it waits for the box and answers it, Esc too: only a key typed later stops the command.
TEST_F(TypeAheadTest, TheAnswerTypedBehindTheKeyThatStartsALongCommandAnswersItsQuestion)
{
    enum class Guard { LongCommand, Search };
    Guard guard = Guard::LongCommand;
    auto* del = new ui::CommandButton(main, QStringLiteral("&Delete"));
    del->Move(0, 1200, 1200, 400);
    del->Click = [&] {
        std::optional<ui::LongCommand> run;
        std::optional<ui::TakesInputWhileRunning> search;
        if (guard == Guard::LongCommand)
            run.emplace(*main, main->CmdCancel);
        else
            search.emplace(*main);
        for (int i = 0; i < 5; ++i) {
            ui::DoEvents();
            QTest::qSleep(2);
        }
        if (run && run->cancelled()) {
            log << QStringLiteral("stopped");
            return;
        }
        QTimer::singleShot(3000, main, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                log << QStringLiteral("left open");
                box->hide();
            }
        });
        const int answer = ui::MsgBox(QStringLiteral("You are about to delete the file. Are you sure?"), ui::kYesNo + ui::kQuestion);
        log << (answer == ui::kYes ? QStringLiteral("Yes") : answer == ui::kNo ? QStringLiteral("No") : QStringLiteral("none"));
    };
    struct Case {
        const char* what;
        Guard guard;
        Key answer;
        const char* logged;
        ulong apart = 1;
    } cases[] = {
        {"Enter", Guard::LongCommand, {Qt::Key_Return}, "Yes"},
        {"N", Guard::LongCommand, {Qt::Key_N}, "No"},
        {"Esc", Guard::LongCommand, {Qt::Key_Escape}, "No"},
        // Typed at a person's pace while the program was held up: read once it goes on, still
        // typed before the command started, so the question's.
        {"Esc typed later while held up", Guard::LongCommand, {Qt::Key_Escape}, "No", 150},
        {"Enter behind a search", Guard::Search, {Qt::Key_Return}, "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        guard = c.guard;
        main->Text1->SetFocus();
        typeTogether(main, {{Qt::Key_D, Qt::AltModifier}, c.answer}, c.apart);
        EXPECT_TRUE(runUntil([&] { return !log.isEmpty(); }));
        QTest::qWait(50);
        EXPECT_EQ(joined(log), joined(QStringList{QString::fromLatin1(c.logged)}));
    }
}

// Keys typed at once behind the key that opens a window beside the one typed in, while the
// command that opens it still runs: the one that came before the window showed waits for the
// command, the one after goes on to the window; they reach it in the order typed.
TEST_F(TypeAheadTest, KeysTypedAtOnceReachAWindowOpenedBesideInTheOrderTyped)
{
    auto* open = new ui::CommandButton(main, QStringLiteral("&Open"));
    open->Move(0, 1200, 1200, 400);
    QPointer<DialogFrm> dlg;
    ulong time = 0;
    QPointer<QWindow> w = main->windowHandle();
    const auto typeAt = [&w](Key k, ulong at) {
        for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(w.data(), at++, t, k.key, k.mods,
                                                                                                 textOf(k), false, 1);
    };
    const auto yield = [] {
        for (int i = 0; i < 5; ++i) {
            ui::DoEvents();
            QTest::qSleep(2);
        }
    };
    open->Click = [&] {
        typeAt({Qt::Key_X}, time + 2);
        yield();
        dlg = new DialogFrm(QStringLiteral("Package"), &log);
        dlg->Show(ui::kModeless, main);
        dlg->Text1->SetFocus();
        typeAt({Qt::Key_Y}, time + 4);
        yield();
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        time = nowMs() - 10;
        typeAt({Qt::Key_O, Qt::AltModifier}, time);
        EXPECT_TRUE(runUntil([&] { return dlg && dlg->Text1->Text().size() >= 2; }));
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->Text1->Text().toStdString(), "xy");
        delete dlg.data();
    }
}

// A window whose activation lets events run while it sets itself up (a full-screen view
// placing its first picture, busy meanwhile): Esc typed at once behind the key that opens it
// waits until the activation has returned, and then closes it.
TEST_F(TypeAheadTest, AKeyTypedWhileAFormsActivationRunsWaitsUntilItHasReturned)
{
    class ViewFrm : public ui::Form {
    public:
        explicit ViewFrm(QStringList* log) : Form(QStringLiteral("View")), log_(log) { setKeyPreview(true); }
        void Form_Activate() override
        {
            busy_ = true;
            for (int i = 0; i < 5; ++i) {
                ui::DoEvents();
                QTest::qSleep(2);
            }
            busy_ = false;
        }
        void Form_KeyDown(int& code, int) override
        {
            if (code != ui::kKeyEscape || busy_)
                return;
            *log_ << QStringLiteral("view closed");
            Unload();
        }

    private:
        QStringList* log_;
        bool busy_ = false;
    };
    auto* view = new ui::CommandButton(main, QStringLiteral("&View"));
    view->Move(0, 1200, 1200, 400);
    QPointer<ViewFrm> frm;
    view->Click = [&] {
        frm = new ViewFrm(&log);
        hideIfLeftOpen(frm);
        frm->Show(ui::kModal, main);
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        log.clear();
        typeTogether(main, {{Qt::Key_V, Qt::AltModifier}, {Qt::Key_Escape}});
        EXPECT_TRUE(runUntil([&] { return !log.isEmpty(); }));
        EXPECT_EQ(joined(log), joined(QStringList{"view closed"}));
        delete frm.data();
    }
}

// Under X a release and a press of the same key at the same moment come marked as the key
// repeating, also when the key was typed again at once: then every release is a key-up of its
// own. A key really held repeats its press only, and is let go once.
TEST_F(TypeAheadTest, AKeyTypedAgainAtOnceIsNotTakenForOneHeldDown)
{
    struct Step {
        QEvent::Type type;
        ulong time;
        bool markedRepeat;
    };
    using T = QEvent::Type;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* log;
    } cases[] = {
        {"typed three times at once",
         {{T::KeyPress, 1000, false}, {T::KeyRelease, 1001, true}, {T::KeyPress, 1001, true},
          {T::KeyRelease, 1002, true}, {T::KeyPress, 1002, true}, {T::KeyRelease, 1003, false}},
         "down down down up up up"},
        {"held until it repeats",
         {{T::KeyPress, 2000, false}, {T::KeyRelease, 2600, true}, {T::KeyPress, 2600, true},
          {T::KeyRelease, 2633, true}, {T::KeyPress, 2633, true}, {T::KeyRelease, 2650, false}},
         "down down down up"},
    };
    QStringList downs, ups;
    main->Text1->KeyDown = [&](int& code, int) {
        if (code == ui::kKeyEquals)
            downs << QStringLiteral("down");
    };
    main->Text1->KeyUp = [&](int& code, int) {
        if (code == ui::kKeyEquals)
            ups << QStringLiteral("up");
    };
    main->Text1->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        downs.clear();
        ups.clear();
        for (const Step& s : c.steps)
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                main->windowHandle(), s.time, s.type, Qt::Key_Equal, Qt::NoModifier, QStringLiteral("="), s.markedRepeat, 1);
        const qsizetype want = QString::fromLatin1(c.log).split(' ').size();
        EXPECT_TRUE(runUntil([&] { return downs.size() + ups.size() >= want; }));
        QTest::qWait(20);
        EXPECT_EQ((downs + ups).join(' ').toStdString(), c.log);
    }
}

// A key typed at once behind Esc into the closing dialog reaches the window beneath whole: its
// release too, for a form acts on some keys as they go up.
TEST_F(TypeAheadTest, AKeyTypedIntoAClosingDialogGoesUpWhereItWentDown)
{
    main->Text1->SetFocus();
    main->Text1->KeyUp = [this](int& code, int) {
        if (code == ui::kKeyF3)
            log << QStringLiteral("F3 up");
    };
    auto* dlg = new DialogFrm(QStringLiteral("Wallpaper"), &log);
    QPointer<DialogFrm> p(dlg);
    showModal(*dlg, [&] { typeTogether(dlg, {{Qt::Key_Escape}, {Qt::Key_F3}}); });
    EXPECT_TRUE(runUntil([&] { return log.size() >= 2; }));
    EXPECT_EQ(joined(log), joined(QStringList{"Wallpaper Cancel", "F3 up"}));
    delete p.data();
}

// A key held down acts in the window where it went down: Esc held on a dialog closes it, and its
// repeats, which the window system sends on to the window beneath once it has the keyboard, or
// still to the dialog's own window, reach no window.
TEST_F(TypeAheadTest, AKeyHeldDownRepeatsOnlyInTheWindowWhereItWentDown)
{
    main->CmdCancel->Click = [this] { log << QStringLiteral("Main Cancel"); };
    for (const bool toBeneath : {true, false}) {
        SCOPED_TRACE(toBeneath ? "repeats sent to the window beneath" : "repeats sent to the closed dialog");
        log.clear();
        const ulong time = nowMs() - 2000;
        auto* dlg = new DialogFrm(QStringLiteral("Preferences"), &log);
        QPointer<DialogFrm> p(dlg);
        QPointer<QWindow> beneath = main->windowHandle();
        showModal(*dlg, [&, w = QPointer<QWindow>(dlg->windowHandle()), t = time] {
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                w.data(), t, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, textOf({Qt::Key_Escape}));
        });
        ASSERT_FALSE(p && p->isVisible());
        QWindow* to = toBeneath ? beneath.data() : (p ? p->windowHandle() : beneath.data());
        for (ulong at = time + 500; at < time + 1000; at += 33)
            for (const auto t : {QEvent::KeyRelease, QEvent::KeyPress})
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    to, at, t, Qt::Key_Escape, Qt::NoModifier, textOf({Qt::Key_Escape}), true, 1);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            to, time + 1001, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, textOf({Qt::Key_Escape}));
        QWindowSystemInterface::flushWindowSystemEvents();
        QTest::qWait(50);
        EXPECT_EQ(joined(log), joined(QStringList{"Preferences Cancel"}));
        delete p.data();
    }
}

// A key typed later, while a command yields, into a window that reads nothing meanwhile: under
// the hourglass it does nothing, as the busy commands do then, and never acts once the command
// has ended; a dialog the command opens next still takes it; without the hourglass it is
// handled after the command, in order.
TEST_F(TypeAheadTest, AKeyTypedUnderTheHourglassDoesNothingThenNorAfterwards)
{
    auto* run = new ui::CommandButton(main, QStringLiteral("&Run"));
    run->Move(0, 1200, 1200, 400);
    bool hourglass = false;
    bool opensADialog = false;
    run->Click = [&] {
        log << QStringLiteral("run");
        if (hourglass)
            ui::Screen::setMousePointer(ui::kHourglass);
        personReacts();
        typeTogether(main, {{Qt::Key_Return}});
        for (int i = 0; i < 20; ++i) {
            ui::DoEvents();
            QTest::qSleep(1);
        }
        if (opensADialog) {
            auto* dlg = new DialogFrm(QStringLiteral("Import"), &log);
            hideIfLeftOpen(dlg);
            dlg->Show(ui::kModal, main);
        }
        ui::Screen::setMousePointer(ui::kDefault);
        log << QStringLiteral("/run");
    };
    main->CmdOK->Click = [&] { log << QStringLiteral("OK"); };
    struct Case {
        const char* what;
        bool hourglass, opensADialog;
        QStringList log;
    } cases[] = {
        {"under the hourglass", true, false, {"run", "/run"}},
        {"without it", false, false, {"run", "/run", "OK"}},
        {"under the hourglass, before the command's dialog", true, true, {"run", "Import OK", "/run"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        hourglass = c.hourglass;
        opensADialog = c.opensADialog;
        main->Text1->SetFocus();
        typeTogether(main, {{Qt::Key_R, Qt::AltModifier}});
        EXPECT_TRUE(runUntil([&] { return log.size() >= c.log.size(); }));
        QTest::qWait(100);
        EXPECT_EQ(joined(log), joined(c.log));
    }
}

// A close request (the close box, Alt+F4) that comes while a command of the window yields waits
// for the command's end, so that what the command changed is there to be asked about; it is
// asked once.
TEST_F(TypeAheadTest, ACloseRequestWhileACommandYieldsIsHandledAfterIt)
{
    class EditFrm : public DialogFrm {
    public:
        using DialogFrm::DialogFrm;
        void Form_QueryUnload(int& Cancel, int) override
        {
            *asked << (edited ? QStringLiteral("asked: discard the edit?") : QStringLiteral("closed unasked"));
            Cancel = 1;
        }
        bool edited = false;
        QStringList* asked = nullptr;
    };
    auto* frm = new EditFrm(QStringLiteral("Editing"), &log);
    frm->asked = &log;
    frm->Load();
    frm->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
    auto* rotate = new ui::CommandButton(frm, QStringLiteral("&Rotate"));
    rotate->Move(0, 1200, 1200, 400);
    rotate->setVisible(true);
    rotate->Click = [&] {
        log << QStringLiteral("rotate");
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(frm->windowHandle());
        for (int i = 0; i < 20; ++i)
            ui::DoEvents();
        frm->edited = true;
        log << QStringLiteral("/rotate");
    };
    typeTogether(frm, {{Qt::Key_R, Qt::AltModifier}});
    EXPECT_TRUE(runUntil([&] { return log.size() >= 3; }));
    QTest::qWait(50);
    EXPECT_EQ(joined(log), joined(QStringList{"rotate", "/rotate", "asked: discard the edit?"}));
    frm->destroyWithoutHandlers();
}

} // namespace
