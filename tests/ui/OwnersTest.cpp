// Who owns a window: the window the person acted in to open it (the caller may name it), and,
// once that window has closed, the window it belonged to. Boxes, dialogs, modeless dialogs,
// help and full-screen views alike; the help never above a full-screen view; a window that
// goes while minimised leaves no owner minimised.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "UiSeams.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/HelpWindow.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

using corvtest::UiSeams;

namespace {

// A window with one button and one menu item, each running `onClick`.
class ActFrm : public ui::Form {
public:
    explicit ActFrm(const QString& name, Qt::WindowFlags flags = {}) : Form(name)
    {
        if (flags)
            setWindowFlags(flags);
        Cmd = new ui::CommandButton(this, QStringLiteral("Go"));
        Cmd->Move(120, 120, 1200, 400);
        Cmd->Click = [this] { if (onClick) onClick(); };
        Tick = new ui::Timer(this, 0, false);
        Tick->OnTimer = [this] {
            Tick->setEnabled(false);
            if (onClick)
                onClick();
        };
        ui::Menu* m = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
        mnuGo = m->add(QStringLiteral("mnuGo"), QStringLiteral("&Go"), QStringLiteral("Ctrl+G"));
        mnuGo->Click = [this] { if (onClick) onClick(); };
    }
    ui::CommandButton* Cmd;
    ui::Timer* Tick;
    ui::Menu* mnuGo;
    std::function<void()> onClick;
};

QWindow* transientOf(QWidget* w) { return w && w->windowHandle() ? w->windowHandle()->transientParent() : nullptr; }

void waitFor(const std::function<bool()>& done, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class OwnersTest : public corvtest::MachineTest {
protected:
    void TearDown() override
    {
        ui::HelpWindow::quit();
        for (ui::Form* f : ui::Forms())
            f->destroyWithoutHandlers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A box belongs to the window whose event opened it, whatever window is active: a click, a
// shortcut of a menu item and a timer's tick alike; called outside every event, to none.
TEST_F(OwnersTest, ABoxBelongsToTheWindowWhoseEventOpenedIt)
{
    ActFrm a(QStringLiteral("AFrm")), b(QStringLiteral("BFrm"));
    a.Show();
    b.Show();
    b.activateWindow(); // the active window is not what decides
    a.onClick = [] { ui::MsgBox(QStringLiteral("From A...")); };
    b.onClick = [] { ui::MsgBox(QStringLiteral("From B...")); };
    const struct {
        const char* how;
        std::function<void()> act;
        const char* owner;
    } cases[] = {
        {"a click on A's button", [&] { QTest::mouseClick(a.Cmd, Qt::LeftButton); }, "AFrm"},
        {"A's menu shortcut", [&] { a.mnuGo->action()->trigger(); }, "AFrm"},
        {"B's timer", [&] { b.Tick->setInterval(1); b.Tick->setEnabled(true); waitFor([] { return UiSeams::pending() == 0; }); }, "BFrm"},
        {"no event", [] { ui::MsgBox(QStringLiteral("At start...")); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const size_t before = UiSeams::msgBoxes().size();
        UiSeams::answerMsgBox(ui::kOK);
        c.act();
        ASSERT_EQ(UiSeams::msgBoxes().size(), before + 1);
        EXPECT_EQ(UiSeams::msgBoxes().back().owner, QString::fromLatin1(c.owner));
    }
    // A window named by the caller wins over the event's.
    UiSeams::answerMsgBox(ui::kOK);
    a.onClick = [&] { ui::MsgBox(&b, QStringLiteral("For B...")); };
    QTest::mouseClick(a.Cmd, Qt::LeftButton);
    EXPECT_EQ(UiSeams::msgBoxes().back().owner, QStringLiteral("BFrm"));
}

// A dialog's OK closes the dialog and then reports: the box belongs to the window the dialog
// belonged to (and that window's owner when it has closed too), and opens over its middle.
TEST_F(OwnersTest, ABoxAfterItsDialogClosedBelongsToTheDialogsOwnerAndOpensOverIt)
{
    ui::setModalFormHandler(nullptr);
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    ActFrm main(QStringLiteral("MainFrm"));
    main.setGeometry(60, 80, 500, 360);
    main.Show();
    auto* dialog = new ActFrm(QStringLiteral("MoveFrm"), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setGeometry(700, 500, 200, 120);
    QWidget* boxParent = nullptr;
    QPoint boxMiddle;
    dialog->onClick = [&] {
        dialog->Unload();
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            boxParent = box->parentWidget();
            boxMiddle = box->geometry().center();
            QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        });
        ui::MsgBox(QStringLiteral("The new file location is the same..."), ui::kInformation);
    };
    QWindow* dialogOwner = nullptr;
    main.onClick = [&] {
        QTimer::singleShot(0, [&] {
            dialogOwner = transientOf(dialog);
            QTest::mouseClick(dialog->Cmd, Qt::LeftButton);
        });
        dialog->Show(ui::kModal);
    };
    QTest::mouseClick(main.Cmd, Qt::LeftButton);
    EXPECT_EQ(dialogOwner, main.windowHandle());
    EXPECT_EQ(boxParent, &main);
    EXPECT_LE((boxMiddle - main.geometry().center()).manhattanLength(), 4)
        << boxMiddle.x() << "," << boxMiddle.y();
}

// A dialog that its own command hides and then shows again (Open Image after "already open"
// answered No) still belongs to the window it was opened from, and so does a full view its
// next command opens; closed while that window lies minimised with it, it brings it back.
TEST_F(OwnersTest, AFormShownAgainFromItsOwnHandlerKeepsItsOwner)
{
    ui::setModalFormHandler(nullptr);
    ui::setInteractiveDisplay(true);
    ActFrm main(QStringLiteral("MainFrm"));
    main.Show();
    const Qt::WindowFlags dialogFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    auto* dialog = new ActFrm(QStringLiteral("OpenFrm"), dialogFlags);
    auto* view = new ui::Form(QStringLiteral("FullViewFrm"));
    view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    int clicks = 0;
    QWindow* ownerShownAgain = nullptr;
    QWindow* viewOwner = nullptr;
    dialog->onClick = [&] {
        dialog->Hide();
        if (++clicks == 1) {
            QTimer::singleShot(0, [&] {
                ownerShownAgain = transientOf(dialog);
                QTest::mouseClick(dialog->Cmd, Qt::LeftButton);
            });
            dialog->Show(ui::kModal);
            return;
        }
        QTimer::singleShot(0, [&] {
            viewOwner = transientOf(view);
            view->Unload();
        });
        view->Show(ui::kModal);
        dialog->Unload();
    };
    main.onClick = [&] {
        QTimer::singleShot(0, [&] { QTest::mouseClick(dialog->Cmd, Qt::LeftButton); });
        dialog->Show(ui::kModal);
    };
    QTest::mouseClick(main.Cmd, Qt::LeftButton);
    EXPECT_EQ(ownerShownAgain, main.windowHandle());
    EXPECT_EQ(viewOwner, main.windowHandle());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Shown again, then minimised with the main window (as the window manager does) and
    // cancelled: the main window comes back.
    dialog = new ActFrm(QStringLiteral("OpenFrm"), dialogFlags);
    bool shownAgain = false;
    dialog->onClick = [&] {
        if (shownAgain) {
            dialog->Unload();
            return;
        }
        shownAgain = true;
        dialog->Hide();
        QTimer::singleShot(0, [&] {
            main.QWidget::setWindowState(Qt::WindowMinimized);
            dialog->QWidget::setWindowState(Qt::WindowMinimized);
            QTest::mouseClick(dialog->Cmd, Qt::LeftButton);
        });
        dialog->Show(ui::kModal);
    };
    QTest::mouseClick(main.Cmd, Qt::LeftButton);
    waitFor([&] { return !(main.windowState() & Qt::WindowMinimized); }, 500);
    EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(main.isVisible());
}

// A window opened while its owner loads (the navigator, as the view starts the show) belongs
// through that owner to the window the owner was opened from: a dialog its click opens once
// both have gone (the description editor) belongs to that window and lies above it.
TEST_F(OwnersTest, AWindowOpenedWhileItsOwnerLoadsBelongsToThatOwnersOwnersToo)
{
    ui::setModalFormHandler(nullptr);
    ui::setInteractiveDisplay(true);
    struct ViewFrm : ui::Form {
        ActFrm* navigator = new ActFrm(QStringLiteral("frmToolbar"), Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        ViewFrm() : Form(QStringLiteral("FullViewFrm")) { setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }
        void Form_Load() override { navigator->Show(ui::kModeless, this); }
        void Form_Unload(int&) override { navigator->Unload(); }
    };
    ActFrm editor(QStringLiteral("SlideLoadFrm"));
    editor.Show();
    auto* view = new ViewFrm;
    ActFrm* navigator = view->navigator;
    auto* descriptions = new ui::Form(QStringLiteral("frmDescription"));
    descriptions->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QWindow* descriptionsOwner = nullptr;
    navigator->onClick = [&] {
        view->Hide();
        navigator->Hide();
        view->Unload();
        QTimer::singleShot(0, [&] {
            descriptionsOwner = transientOf(descriptions);
            descriptions->Unload();
        });
        descriptions->Show(ui::kModal);
    };
    editor.onClick = [&] {
        QTimer::singleShot(0, [&] { QTest::mouseClick(navigator->Cmd, Qt::LeftButton); });
        view->Show(ui::kModal);
    };
    QTest::mouseClick(editor.Cmd, Qt::LeftButton);
    EXPECT_EQ(descriptionsOwner, editor.windowHandle());
}

// Shown from a click: a modeless dialog, a tool window and a full-screen view belong to the
// window clicked; a window that can be minimised stands on its own.
TEST_F(OwnersTest, ModelessDialogsBelongToTheirOpenerAsModalOnesDo)
{
    ActFrm opener(QStringLiteral("OpenerFrm"));
    opener.Show();
    const struct {
        const char* name;
        Qt::WindowFlags flags;
        bool owned;
    } cases[] = {
        {"dialog without minimise", Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, true},
        {"tool window", Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint, true},
        {"full-screen view", Qt::Window | Qt::FramelessWindowHint, true},
        {"window with a minimise box", Qt::Window, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form f(QStringLiteral("ShownFrm"));
        f.setWindowFlags(c.flags);
        opener.onClick = [&] { f.Show(); };
        QTest::mouseClick(opener.Cmd, Qt::LeftButton);
        EXPECT_EQ(transientOf(&f), c.owned ? opener.windowHandle() : nullptr);
        f.destroyWithoutHandlers();
    }
}

// F1 in a window opens help that belongs to that window; a full-screen view opened later from
// it does not take the help, so the view covers it; F1 in a box with a Help button opens the
// box's topic, and the help takes the keys at once.
TEST_F(OwnersTest, HelpBelongsToTheWindowItWasAskedFromAndNeverToAFullScreenView)
{
    ui::installHelpWindow();
    ui::setModalFormHandler(nullptr);
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    const QString file = machine.programDir() + QStringLiteral("CORVMAIN.HLP");
    machine.writeFile(file, "#topic 10 Main\r\nThe main window.\r\n#topic 280 Information\r\nAbout the picture.\r\n");
    ui::App::setHelpFile(file);
    ActFrm main(QStringLiteral("MainFrm"));
    main.setHelpContextID(10);
    main.Show();
    QTest::keyClick(main.Cmd, Qt::Key_F1);
    ui::HelpWindow* help = ui::HelpWindow::current();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(transientOf(help), main.windowHandle());

    ui::Form view(QStringLiteral("FullViewFrm"));
    view.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QWindow* helpOwnerDuringView = nullptr;
    QWindow* viewOwner = nullptr;
    main.onClick = [&] {
        QTimer::singleShot(0, [&] {
            helpOwnerDuringView = transientOf(help);
            viewOwner = transientOf(&view);
            view.Hide();
        });
        view.Show(ui::kModal);
    };
    QTest::mouseClick(main.Cmd, Qt::LeftButton);
    EXPECT_EQ(viewOwner, main.windowHandle());
    EXPECT_EQ(helpOwnerDuringView, main.windowHandle()) << "the help went above the full-screen view";

    // F1 in a box with a Help button: the box's topic, in a window that belongs to the box
    // and has the keys.
    int topic = 0;
    QWindow* helpOwner = nullptr;
    QWindow* boxWindow = nullptr;
    bool keysInHelp = false;
    main.onClick = [&] {
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            boxWindow = box->windowHandle();
            QTest::keyClick(box->focusWidget(), Qt::Key_F1);
            topic = ui::HelpWindow::current()->shownTopic();
            helpOwner = transientOf(ui::HelpWindow::current());
            waitFor([] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == ui::HelpWindow::current(); }, 500);
            keysInHelp = QApplication::focusWidget() && QApplication::focusWidget()->window() == ui::HelpWindow::current();
            box->activateWindow();
            QTest::keyClick(box, Qt::Key_Return);
        });
        ui::MsgBox(QStringLiteral("Image Information..."), ui::kInformation | ui::kMsgBoxHelpButton, {}, file, 280);
    };
    QTest::mouseClick(main.Cmd, Qt::LeftButton);
    EXPECT_EQ(topic, 280);
    EXPECT_NE(boxWindow, nullptr);
    EXPECT_EQ(helpOwner, boxWindow);
    EXPECT_TRUE(keysInHelp) << "the help window did not take the keys";
    // The box has gone: the help belongs to the window the box belonged to.
    EXPECT_EQ(transientOf(ui::HelpWindow::current()), main.windowHandle());
    ui::App::setHelpFile({});
}

// A window that stands on its own in the place of the one it was opened from (the Package
// dialog hides the main window): help left open in it goes, once it has closed, to the window
// it was opened from, shown again in its place.
TEST_F(OwnersTest, HelpLeftOpenGoesToTheWindowItsStandAloneOwnerWasOpenedFrom)
{
    ui::installHelpWindow();
    ui::setInteractiveDisplay(true);
    const QString file = machine.programDir() + QStringLiteral("CORVMAIN.HLP");
    machine.writeFile(file, "#topic 860 Package\r\nThe package.\r\n");
    ui::App::setHelpFile(file);
    ActFrm main(QStringLiteral("MainFrm"));
    ActFrm package(QStringLiteral("PackageFrm"));
    package.setHelpContextID(860);
    main.onClick = [&] {
        main.Hide();
        package.Show();
    };
    package.onClick = [&] {
        package.Hide();
        main.Show();
    };
    main.Show();
    QTest::mouseClick(main.Cmd, Qt::LeftButton);
    ASSERT_TRUE(package.isVisible());
    EXPECT_EQ(package.OwnerOnScreen(), nullptr);
    QTest::keyClick(package.Cmd, Qt::Key_F1);
    ui::HelpWindow* help = ui::HelpWindow::current();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(transientOf(help), package.windowHandle());

    QTest::mouseClick(package.Cmd, Qt::LeftButton);
    ASSERT_TRUE(main.isVisible());
    ASSERT_EQ(ui::HelpWindow::current(), help);
    EXPECT_EQ(help->ownerOnScreen(), &main);
    EXPECT_EQ(transientOf(help), main.windowHandle());
    ui::App::setHelpFile({});
}

// The window manager minimises a window with its owners; when the window goes before it is
// brought back (a copy ends), its owners come back.
TEST_F(OwnersTest, AWindowThatGoesMinimisedBringsItsMinimisedOwnersBack)
{
    ActFrm main(QStringLiteral("MainFrm"));
    main.Show();
    for (bool minimisable : {false, true}) {
        SCOPED_TRACE(minimisable ? "window with a minimise box" : "progress window");
        auto* progress = new ui::Form(QStringLiteral("WaitCopyFrm"));
        progress->setWindowFlags(minimisable ? Qt::Window : Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        main.onClick = [&] { progress->Show(ui::kModeless, &main); };
        QTest::mouseClick(main.Cmd, Qt::LeftButton);
        ASSERT_EQ(transientOf(progress), main.windowHandle());
        // As the window manager does: the owner and the window go down together.
        main.QWidget::setWindowState(Qt::WindowMinimized);
        progress->QWidget::setWindowState(Qt::WindowMinimized);
        progress->Unload();
        waitFor([&] { return !(main.windowState() & Qt::WindowMinimized); }, 500);
        EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);
        EXPECT_TRUE(main.isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A minimised main window stays so when a window that was not minimised with it goes.
    auto* plain = new ui::Form(QStringLiteral("PlainFrm"));
    main.onClick = [&] { plain->Show(ui::kModeless, &main); };
    QTest::mouseClick(main.Cmd, Qt::LeftButton);
    main.QWidget::setWindowState(Qt::WindowMinimized);
    plain->Unload();
    EXPECT_TRUE(main.windowState() & Qt::WindowMinimized);
}

// A minimise that reaches a window only after the window went (the program read it late): the
// owners the window manager minimised with it come back; an owner the program minimised
// itself stays so.
TEST_F(OwnersTest, OwnersMinimisedWithAWindowAfterItWentComeBack)
{
    ActFrm main(QStringLiteral("MainFrm"));
    main.Show();
    for (bool byProgram : {false, true}) {
        SCOPED_TRACE(byProgram ? "minimised by the program" : "minimised by the window manager");
        auto* progress = new ui::Form(QStringLiteral("WaitCopyFrm"));
        progress->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        main.onClick = [&] { progress->Show(ui::kModeless, &main); };
        QTest::mouseClick(main.Cmd, Qt::LeftButton);
        progress->Unload();
        if (byProgram)
            main.setWindowState(ui::kMinimized);
        else
            main.QWidget::setWindowState(Qt::WindowMinimized);
        waitFor([&] { return !(main.windowState() & Qt::WindowMinimized); }, 500);
        EXPECT_EQ(bool(main.windowState() & Qt::WindowMinimized), byProgram);
        EXPECT_TRUE(main.isVisible());
        main.setWindowState(ui::kNormal);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A dialog opens centred over the window it belongs to, kept inside the work area, unless the
// program gave it a place; a size alone is no place. Shown again, it comes back where it was.
TEST_F(OwnersTest, DialogsOpenCentredOverTheirOwnerUnlessPlaced)
{
    ActFrm main(QStringLiteral("MainFrm"));
    main.setGeometry(60, 80, 500, 360);
    main.Show();
    const QRect area = main.screen()->availableGeometry();
    const struct {
        const char* name;
        std::function<void(ui::Form&)> setUp;
        QPoint at; // the corner asked for; (0, 0): over the owner's middle
    } cases[] = {
        {"sized by width and height", [](ui::Form& f) { f.setWidth(3000); f.setHeight(1500); }, {}},
        {"sized by its client area", [](ui::Form& f) { f.setClientArea(3000, 1500); }, {}},
        {"placed by Move", [](ui::Form& f) { f.Move(ui::pixelsToTwipsX(20), ui::pixelsToTwipsY(30), 3000, 1500); }, {20, 30}},
        {"placed by its own code", [](ui::Form& f) { f.resize(200, 100); f.move(400, 300); }, {400, 300}},
        {"wider than the room left of the owner's middle", [](ui::Form& f) { f.setClientArea(ui::pixelsToTwipsX(700), 1500); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form f(QStringLiteral("DialogFrm"));
        f.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        c.setUp(f);
        main.onClick = [&] { f.Show(); };
        QTest::mouseClick(main.Cmd, Qt::LeftButton);
        const QRect r = f.frameGeometry();
        if (!c.at.isNull()) {
            EXPECT_EQ(r.topLeft(), c.at);
        } else {
            EXPECT_TRUE(area.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            // Centred as far as the work area lets it be.
            const QPoint off = r.center() - main.frameGeometry().center();
            EXPECT_LE(std::abs(off.y()), 1);
            EXPECT_TRUE(std::abs(off.x()) <= 1 || r.left() == area.left()) << off.x();
        }
        f.Hide();
        main.move(main.pos() + QPoint(30, 20));
        const QPoint before = f.pos();
        QTest::mouseClick(main.Cmd, Qt::LeftButton);
        EXPECT_EQ(f.pos(), before);
        f.destroyWithoutHandlers();
        main.move(60, 80);
    }
}

} // namespace
