// The real message box: sized to its text and title, answered by Enter and Esc as styled.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <memory>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>
#include <utility>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "RecordingHelp.h"
#include "TestMachine.h"
#include "platform/Shell.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/MsgBox.h"

namespace {

class MsgBoxTest : public corvtest::MachineTest {};

// The lines of a label as laid out at its width.
int linesOf(const QLabel* label)
{
    const int lineHeight = QFontMetrics(label->font()).lineSpacing();
    return label->heightForWidth(label->contentsRect().width()) / lineHeight;
}

TEST_F(MsgBoxTest, LinesKeepTheirBreaksAndOnlyVeryLongOnesWrap)
{
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    const QString sixty = QStringLiteral("Visit http://www.example.com/pictures/viewer/updates.html now");
    ASSERT_GE(sixty.size(), 60);
    const QString longLine = QString(QStringLiteral("word ")).repeated(80);
    struct Case {
        const char* name;
        QString prompt;
        int lines;
    } cases[] = {
        {"a line of sixty characters", sixty, 1},
        {"two lines of the text", QStringLiteral("Unable to view image:\r\nC:\\Pictures\\beach.jpg"), 2},
        {"a line wider than the screen allows", longLine, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int lines = 0;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            box->adjustSize();
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->text() == QString(c.prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
                    lines = linesOf(l);
            box->close();
        });
        ui::MsgBox(c.prompt, ui::kOKOnly, QStringLiteral("Title"));
        if (c.lines > 0)
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_GT(lines, 1) << "wraps at words instead of leaving the screen";
    }
}

// Enter answers the button the style names as default (it holds the focus); Esc answers
// Cancel, or the only button, or No in a question without Cancel, whichever button has the
// focus, and does nothing in Abort/Retry/Ignore.
TEST_F(MsgBoxTest, EnterAnswersTheStylesDefaultButtonAndEscCancelNoOrTheOnlyButton)
{
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    constexpr int kStays = 0;
    struct Case {
        const char* name;
        int style;
        const char* focused;
        int enter;
        int escape;
    } cases[] = {
        {"OK", ui::kOKOnly, "OK", ui::kOK, ui::kOK},
        {"OK Cancel", ui::kOKCancel, "OK", ui::kOK, ui::kCancel},
        {"OK Cancel, second default", ui::kOKCancel | ui::kDefaultButton2, "Cancel", ui::kCancel, ui::kCancel},
        {"Yes No", ui::kYesNo | ui::kQuestion, "&Yes", ui::kYes, ui::kNo},
        {"Yes No, second default", ui::kYesNo | ui::kQuestion | ui::kDefaultButton2, "&No", ui::kNo, ui::kNo},
        {"Yes No, third default (none)", ui::kYesNo | ui::kDefaultButton3, "&Yes", ui::kYes, ui::kNo},
        {"Yes No, exclamation", ui::kYesNo | ui::kExclamation, "&Yes", ui::kYes, ui::kNo},
        {"Yes No Cancel", ui::kYesNoCancel | ui::kQuestion, "&Yes", ui::kYes, ui::kCancel},
        {"Yes No Cancel, second default", ui::kYesNoCancel | ui::kDefaultButton2, "&No", ui::kNo, ui::kCancel},
        {"Yes No Cancel, third default", ui::kYesNoCancel | ui::kDefaultButton3, "Cancel", ui::kCancel, ui::kCancel},
        {"Abort Retry Ignore, second default", ui::kAbortRetryIgnore | ui::kDefaultButton2, "&Retry", ui::kRetry, kStays},
        {"Retry Cancel", ui::kRetryCancel, "&Retry", ui::kRetry, ui::kCancel},
    };
    for (const Case& c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Return ? ", Enter" : ", Esc"));
            QString focused;
            bool stayed = false;
            QTimer::singleShot(0, [&] {
                QPointer<QWidget> box = QApplication::activeModalWidget();
                ASSERT_NE(box, nullptr);
                QWidget* target = box->focusWidget();
                if (auto* b = qobject_cast<QPushButton*>(target))
                    focused = b->text();
                QTest::keyClick(target ? target : box.data(), key);
                if (box && box->isVisible()) {
                    stayed = true;
                    QTest::keyClick(target ? target : box.data(), Qt::Key_Return);
                }
            });
            const int answer = ui::MsgBox(QStringLiteral("Load a new slide show anyway?"), c.style, QStringLiteral("Title"));
            EXPECT_EQ(focused, QString::fromLatin1(c.focused));
            if (key == Qt::Key_Return) {
                EXPECT_EQ(answer, c.enter);
            } else {
                EXPECT_EQ(stayed, c.escape == kStays);
                EXPECT_EQ(answer, c.escape == kStays ? c.enter : c.escape);
            }
        }
    }
}

// Esc and the title bar's close box take one answer: the one the caller names as losing nothing
// (Yes where No throws something away, No where Cancel writes a setting), else Cancel, No or the
// lone OK. Where the caller names none, and in Abort/Retry/Ignore, both leave the box open, and
// it offers no close box. The seam sees the style without our flags, and Esc's answer apart.
TEST_F(MsgBoxTest, EscAndTheCloseBoxTakeTheAnswerThatLosesNothingOrNone)
{
    constexpr int kStays = 0;
    struct Case {
        const char* name;
        int style;
        int escape;
    } cases[] = {
        {"OK", ui::kOKOnly, ui::kOK},
        {"OK Cancel", ui::kOKCancel | ui::kExclamation, ui::kCancel},
        {"Yes No", ui::kYesNo | ui::kQuestion, ui::kNo},
        {"Yes No, No default", ui::kYesNo | ui::kQuestion | ui::kDefaultButton2, ui::kNo},
        {"Yes No, Esc answers Yes", ui::kYesNo | ui::kQuestion | ui::kEscAnswersYes, ui::kYes},
        {"Yes No, No default, Esc answers Yes", ui::kYesNo | ui::kDefaultButton2 | ui::kEscAnswersYes, ui::kYes},
        {"Yes No, Esc does nothing", ui::kYesNo | ui::kQuestion | ui::kEscDoesNothing, kStays},
        {"Yes No Cancel", ui::kYesNoCancel | ui::kQuestion, ui::kCancel},
        {"Yes No Cancel, Help, Esc answers No", ui::kYesNoCancel | ui::kInformation | ui::kMsgBoxHelpButton | ui::kEscAnswersNo,
         ui::kNo},
        {"Yes No Cancel, Esc does nothing", ui::kYesNoCancel | ui::kEscDoesNothing, kStays},
        {"OK Cancel, Esc answers Yes (no Yes there)", ui::kOKCancel | ui::kEscAnswersYes, ui::kCancel},
        {"Abort Retry Ignore", ui::kAbortRetryIgnore, kStays},
        {"Retry Cancel", ui::kRetryCancel, ui::kCancel},
    };
    constexpr int ourFlags = ui::kEscAnswersYes | ui::kEscAnswersNo | ui::kEscDoesNothing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::MsgBoxRequest seen;
        ui::setMsgBoxHandler([&](const ui::MsgBoxRequest& r) {
            seen = r;
            return int(ui::kOK);
        });
        ui::MsgBox(QStringLiteral("Keep it?"), c.style, QStringLiteral("Title"));
        EXPECT_EQ(seen.buttons, c.style & ~ourFlags);
        EXPECT_EQ(seen.escape, c.escape);
    }
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    for (const Case& c : cases) {
        for (const bool closeBox : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (closeBox ? ", close box" : ", Esc"));
            bool offered = false, stayed = false;
            int enter = 0;
            QTimer::singleShot(0, [&] {
                QPointer<QWidget> box = QApplication::activeModalWidget();
                ASSERT_NE(box, nullptr);
                offered = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
                // The close box asks the window to close, as the window manager does.
                if (closeBox)
                    box->windowHandle()->close();
                else
                    QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
                if (box && box->isVisible()) {
                    stayed = true;
                    enter = ui::defaultAnswer(c.style);
                    QTest::keyClick(box->focusWidget(), Qt::Key_Return);
                }
            });
            const int answer = ui::MsgBox(QStringLiteral("Keep it?"), c.style, QStringLiteral("Title"));
            EXPECT_EQ(offered, c.escape != kStays);
            EXPECT_EQ(stayed, c.escape == kStays);
            EXPECT_EQ(answer, stayed ? enter : c.escape);
        }
    }
}

// The shell's question before a delete (bin on and off) is a question box like the others: Esc
// and the close box answer No and the file stays; Enter answers Yes and the file goes.
TEST_F(MsgBoxTest, EscAnswersNoInTheShellsDeleteQuestion)
{
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    ui::installDeleteBoxes();
    auto& m = *corvtest::TestMachine::current();
    constexpr Qt::Key kCloseBox = Qt::Key_unknown;
    struct Case {
        const char* name;
        int flags;
        Qt::Key key;
        bool deleted;
    } cases[] = {
        {"for good, Esc", 0, Qt::Key_Escape, false},
        {"to the bin, Esc", platform::FOF_ALLOWUNDO, Qt::Key_Escape, false},
        {"for good, close box", 0, kCloseBox, false},
        {"for good, Enter", 0, Qt::Key_Return, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QStringLiteral("C:\\Pics\\a.bmp");
        m.writeFile(file, "BM");
        QString title;
        bool stayed = false;
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            QWidget* target = box->focusWidget() ? box->focusWidget() : box.data();
            if (c.key == kCloseBox)
                box->windowHandle()->close();
            else
                QTest::keyClick(target, c.key);
            if (box && box->isVisible()) {
                stayed = true;
                QTest::keyClick(target, Qt::Key_N);
            }
        });
        const int result = platform::SHFileOperationDelete(file, c.flags);
        EXPECT_EQ(title, QStringLiteral("Confirm File Delete"));
        EXPECT_FALSE(stayed) << "the key left the question open";
        EXPECT_EQ(QFileInfo::exists(m.host(file)), !c.deleted);
        EXPECT_EQ(result, c.deleted ? platform::SHELL_DELETE_OK : platform::SHELL_DELETE_ABORTED);
    }
    platform::setDeleteConfirmHandler({});
    platform::setDeleteFailureHandler({});
}

// Enter presses the box's button that has the focus, Help too: it opens its topic and the box
// stays open for its answer.
TEST_F(MsgBoxTest, EnterOnTheFocusedHelpButtonOpensHelpAndTheBoxStays)
{
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    corvtest::RecordingHelp::clear();
    QList<qint64> topics;
    bool helpDrawnAsDefault = false;
    bool stayed = false;
    QTimer::singleShot(0, [&] {
        QPointer<QWidget> box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
        auto* help = qobject_cast<QPushButton*>(box->focusWidget());
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->text(), QStringLiteral("Help"));
        helpDrawnAsDefault = help->isDefault();
        QTest::keyClick(help, Qt::Key_Return);
        for (const auto& call : corvtest::RecordingHelp::calls())
            topics << call.data;
        stayed = box && box->isVisible();
        if (!stayed)
            return;
        QTest::keyClick(help, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(box->focusWidget(), Qt::Key_Return);
    });
    const int answer = ui::MsgBox(QStringLiteral("Image Information..."), ui::kInformation | ui::kMsgBoxHelpButton,
                                  QStringLiteral("Title"), QStringLiteral("C:\\Corvala\\CORVMAIN.HLP"), 280);
    EXPECT_TRUE(helpDrawnAsDefault);
    EXPECT_EQ(topics, QList<qint64>{280});
    EXPECT_TRUE(stayed) << "Enter on Help answered the box";
    EXPECT_EQ(answer, ui::kOK);
}

// A box and an input box are as wide as their title in the title bar's bold font (with
// room for its buttons), and their border is fixed.
TEST_F(MsgBoxTest, BoxesFitTheirTitleAndCannotBeResized)
{
    ui::setMsgBoxHandler(nullptr);
    ui::setInputBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    const QString title = QStringLiteral("Corvala - [Remove Missing Slides]");
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(title);
    for (bool input : {false, true}) {
        SCOPED_TRACE(input ? "input box" : "message box");
        QSize shown, minimum, maximum;
        Qt::WindowFlags flags;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            shown = box->size();
            minimum = box->minimumSize();
            maximum = box->maximumSize();
            flags = box->windowFlags();
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
        });
        if (input)
            ui::InputBox(QStringLiteral("Name:"), title);
        else
            ui::MsgBox(QStringLiteral("No."), ui::kOKOnly, title);
        EXPECT_GT(shown.width(), titleWidth);
        EXPECT_EQ(minimum, maximum);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
}

// While a button has the focus, its underlined letter answers without Alt (either case), and
// with Alt as before; a letter of no button leaves the box open.
TEST_F(MsgBoxTest, UnderlinedLettersAnswerWithoutAlt)
{
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    constexpr int kStays = 0;
    struct Case {
        const char* name;
        int style;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int answer;
    } cases[] = {
        {"Yes No, Y", ui::kYesNo | ui::kQuestion, Qt::Key_Y, Qt::NoModifier, ui::kYes},
        {"Yes No, N", ui::kYesNo | ui::kQuestion, Qt::Key_N, Qt::NoModifier, ui::kNo},
        {"Yes No, Shift+N", ui::kYesNo, Qt::Key_N, Qt::ShiftModifier, ui::kNo},
        {"Yes No, Alt+Y", ui::kYesNo | ui::kDefaultButton2, Qt::Key_Y, Qt::AltModifier, ui::kYes},
        {"Yes No, X", ui::kYesNo, Qt::Key_X, Qt::NoModifier, kStays},
        {"Yes No, Ctrl+Y", ui::kYesNo | ui::kDefaultButton2, Qt::Key_Y, Qt::ControlModifier, kStays},
        {"Yes No Cancel, N", ui::kYesNoCancel | ui::kExclamation, Qt::Key_N, Qt::NoModifier, ui::kNo},
        {"Yes No Cancel, Y, Cancel focused", ui::kYesNoCancel | ui::kDefaultButton3, Qt::Key_Y, Qt::NoModifier, ui::kYes},
        {"Abort Retry Ignore, R", ui::kAbortRetryIgnore, Qt::Key_R, Qt::NoModifier, ui::kRetry},
        {"Abort Retry Ignore, I", ui::kAbortRetryIgnore, Qt::Key_I, Qt::NoModifier, ui::kIgnore},
        {"Abort Retry Ignore, A", ui::kAbortRetryIgnore | ui::kDefaultButton3, Qt::Key_A, Qt::NoModifier, ui::kAbort},
        {"Retry Cancel, R", ui::kRetryCancel | ui::kDefaultButton2, Qt::Key_R, Qt::NoModifier, ui::kRetry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool stayed = false;
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QWidget* target = box->focusWidget();
            ASSERT_NE(qobject_cast<QPushButton*>(target), nullptr);
            // Access keys with Alt are shortcuts of the active window.
            QElapsedTimer waited;
            waited.start();
            while (QApplication::activeWindow() != box && waited.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::keyClick(target, c.key, c.mods);
            // Only a key that answers nothing leaves the box open.
            waited.restart();
            while (box && box->isVisible() && waited.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (box && box->isVisible()) {
                stayed = true;
                QTest::keyClick(target, Qt::Key_Return);
            }
        });
        const int answer = ui::MsgBox(QStringLiteral("Save changes?"), c.style, QStringLiteral("Title"));
        if (c.answer == kStays) {
            EXPECT_TRUE(stayed);
        } else {
            EXPECT_FALSE(stayed);
            EXPECT_EQ(answer, c.answer);
        }
    }
}

// An access key answers at once: the Enter typed right behind it (keys typed at once, both sent
// to the box by the window system) finds the box answered, and never presses the default button.
TEST_F(MsgBoxTest, AnAccessKeyAnswersBeforeAnEnterTypedAtOnceBehindIt)
{
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    // A form of the program: the filter that keeps keys in order is in place, as in the program.
    ui::Form owner(QStringLiteral("OwnerFrm"));
    owner.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    struct Case {
        const char* name;
        int style;
        Qt::Key key;
        int answer;
    } cases[] = {
        {"Yes No, Alt+N", ui::kYesNo | ui::kQuestion, Qt::Key_N, ui::kNo},
        {"Yes No, No default, Alt+Y", ui::kYesNo | ui::kQuestion | ui::kDefaultButton2, Qt::Key_Y, ui::kYes},
        {"Yes No Cancel, Alt+N", ui::kYesNoCancel | ui::kExclamation, Qt::Key_N, ui::kNo},
        {"Abort Retry Ignore, Alt+I", ui::kAbortRetryIgnore, Qt::Key_I, ui::kIgnore},
        {"Retry Cancel, Cancel default, Alt+R", ui::kRetryCancel | ui::kDefaultButton2, Qt::Key_R, ui::kRetry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool stayed = false;
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(box));
            // Queued as the window system queues keys typed at once: both wait while the first is read.
            QWindow* window = box->windowHandle();
            for (const auto& [key, mods] : {std::pair{c.key, Qt::KeyboardModifiers(Qt::AltModifier)}, std::pair{Qt::Key_Return, Qt::KeyboardModifiers()}})
                for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                        window, t, key, mods, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
            // Only a box that took neither key is still open.
            QElapsedTimer waited;
            waited.start();
            while (box && box->isVisible() && waited.elapsed() < 500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (box && box->isVisible()) {
                stayed = true;
                static_cast<QDialog*>(box.data())->done(0);
            }
        });
        EXPECT_EQ(ui::MsgBox(&owner, QStringLiteral("Replace this file?"), c.style, QStringLiteral("Title")), c.answer);
        EXPECT_FALSE(stayed);
        // The Enter typed behind the answer is the owner's, as typed a moment later: it reaches
        // it before the next box comes.
        QTest::qWait(20);
    }
}

// A click on the box's text, or on its bare face, leaves the focus with the buttons: a
// letter typed next still answers.
TEST_F(MsgBoxTest, LettersStillAnswerAfterAClickInTheBox)
{
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    const QString prompt = QStringLiteral("Discard changes and exit?");
    for (const bool onText : {true, false}) {
        SCOPED_TRACE(onText ? "click on the text" : "click on the box");
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QWidget* target = box;
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->text() == prompt)
                    target = l;
            ASSERT_TRUE(!onText || target != box);
            QTest::mouseClick(target, Qt::LeftButton, {}, onText ? QPoint(4, target->height() / 2) : QPoint(2, 2));
            QWidget* focus = box->focusWidget();
            EXPECT_NE(qobject_cast<QPushButton*>(focus), nullptr) << "the focus went to " << (focus ? focus->metaObject()->className() : "nothing");
            QTest::keyClick(focus ? focus : box.data(), Qt::Key_N);
            if (auto* dialog = qobject_cast<QDialog*>(box.data()); dialog && dialog->isVisible())
                dialog->done(0);
        });
        EXPECT_EQ(ui::MsgBox(prompt, ui::kYesNo | ui::kQuestion, QStringLiteral("Title")), ui::kNo);
    }
}

// A box opens over the middle of the form the person acted in; over a tool window (the
// navigation toolbar of a show) or with no form, in the middle of the screen.
TEST_F(MsgBoxTest, BoxesOpenOverTheirOwnerOrTheMiddleOfTheScreen)
{
    ui::setMsgBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    const QPoint screenMiddle = QGuiApplication::primaryScreen()->availableGeometry().center();
    const struct {
        const char* name;
        Qt::WindowFlags flags; // of the form shown before the box; none for no form
        QRect place;
        QPoint middle;
    } cases[] = {
        {"over a form", Qt::Window, QRect(100, 100, 400, 300), QRect(100, 100, 400, 300).center()},
        {"over a toolbar", Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint, QRect(0, 0, 300, 60), screenMiddle},
        {"no form", {}, {}, screenMiddle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ui::Form> form;
        ui::CommandButton* button = nullptr;
        if (c.flags) {
            form = std::make_unique<ui::Form>(QStringLiteral("OwnerFrm"));
            form->setWindowFlags(c.flags);
            form->setGeometry(c.place);
            button = new ui::CommandButton(form.get(), QStringLiteral("Go"));
            button->Move(60, 60, 600, 300);
            button->Click = [] {
                ui::MsgBox(QStringLiteral("Pause key has been disabled."), ui::kInformation, QStringLiteral("Corvala"));
            };
            form->Show();
        }
        QPoint middle;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            middle = box->geometry().center();
            QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        });
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            ui::MsgBox(QStringLiteral("Pause key has been disabled."), ui::kInformation, QStringLiteral("Corvala"));
        EXPECT_LE((middle - c.middle).manhattanLength(), 4) << middle.x() << "," << middle.y();
        if (form)
            form->destroyWithoutHandlers();
    }
}

// An input box's prompt keeps to the lines its text gives, as a message box's text does.
TEST_F(MsgBoxTest, InputBoxPromptsBreakOnlyWhereTheirTextDoes)
{
    ui::setInputBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    const struct {
        QString prompt;
        int lines;
    } cases[] = {
        {QStringLiteral("Enter the name of the folder to create:"), 1},
        {QStringLiteral("Enter a new name for the file:\r\n\r\nC:\\Pictures\\beach.jpg"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt.toStdString());
        int lines = 0;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->text() == QString(c.prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
                    lines = linesOf(l);
            QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
        });
        ui::InputBox(c.prompt, QStringLiteral("Corvala"), QStringLiteral("New Folder"));
        EXPECT_EQ(lines, c.lines);
    }
}

// Letters typed into an input box are its text, even those of a button's access key.
TEST_F(MsgBoxTest, LettersTypedIntoAnInputBoxStayText)
{
    ui::setInputBoxHandler(nullptr);
    ui::setInteractiveDisplay(true);
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QWidget* edit = box->focusWidget();
        ASSERT_NE(qobject_cast<QLineEdit*>(edit), nullptr);
        QTest::keyClicks(edit, QStringLiteral("Nancy Oak"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(ui::InputBox(QStringLiteral("Name:"), QStringLiteral("Title"), QStringLiteral("old")), QStringLiteral("Nancy Oak"));
}

} // namespace
