/*
 * Stands in for the user at the ui layer's blocking dialogs, so that a test runs through them
 * without waiting. Tests push answers to the back of queues in one shared state, the handlers
 * installed in the ui layer pop the front one as each dialog comes up, and the accessors hand out
 * what was recorded. Popping happens before any queued action runs, so dialogs may nest. A reset
 * discards the whole state and has to come before a test queues anything; the check at machine
 * teardown turns leftovers into failures.
 */
#include "UiSeams.h"

#include <deque>
#include <gtest/gtest.h>

#include "TestMachine.h"
#include <QCoreApplication>

#include "ui/Form.h"
#include "ui/HelpWindow.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

namespace corvtest {

namespace {

struct FormAnswer {
    QString name;
    std::function<void(ui::Form&)> action;
};

struct State {
    std::deque<int> msgAnswers;
    // Pushed and popped together with msgAnswers, an empty function standing for no action.
    // onMsgBox tests only msgAnswers for emptiness before it takes the front of both, so an entry
    // missing here would be undefined behaviour.
    std::deque<std::function<void()>> msgActions; // beside msgAnswers
    // A nullopt entry is a queued Cancel, which is different from an empty queue: that one fails
    // the test.
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<FormAnswer> formAnswers;
    std::deque<QString> popupAnswers;
    std::vector<ShownMsgBox> msgShown;
    std::vector<ShownInputBox> inputShown;
    QStringList formsShown;
    std::vector<ShownPopup> popupsShown;
    int ends = 0;
};

State& state()
{
    // Built on first use, so the state is usable even from another source file's static
    // initialisers.
    static State s;
    return s;
}

int onMsgBox(const ui::MsgBoxRequest& r)
{
    auto& s = state();
    ShownMsgBox shown{r.prompt, r.buttons, r.title, r.helpFile, r.context, 0, r.owner ? r.owner->Name() : QString(), r.escape};
    if (s.msgAnswers.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << r.prompt.toStdString() << "\" (title \""
                      << r.title.toStdString() << "\")";
        shown.answer = ui::defaultAnswer(r.buttons);
    } else {
        shown.answer = s.msgAnswers.front();
        s.msgAnswers.pop_front();
        // kEscape is translated into the box's own Esc answer, so the caller and the record get a
        // real button value and not -1. A box with escape 0 cannot be left that way: the test
        // fails and the default answer lets the caller go on.
        if (shown.answer == UiSeams::kEscape) {
            if (r.escape == 0)
                ADD_FAILURE() << "Esc does not answer the box \"" << r.prompt.toStdString() << "\"";
            shown.answer = r.escape != 0 ? r.escape : ui::defaultAnswer(r.buttons);
        }
        // Taken off the queue before it runs, so a box brought up by the action gets the next
        // answer. Such an inner box is also recorded ahead of this one, which is appended once the
        // action returns.
        const std::function<void()> action = std::move(s.msgActions.front());
        s.msgActions.pop_front();
        if (action)
            action();
    }
    s.msgShown.push_back(shown);
    return shown.answer;
}

std::optional<QString> onInputBox(const ui::InputBoxRequest& r)
{
    auto& s = state();
    ShownInputBox shown{r.prompt, r.title, r.defaultText, std::nullopt, r.owner ? r.owner->Name() : QString()};
    if (s.inputAnswers.empty())
        ADD_FAILURE() << "unexpected input box: \"" << r.prompt.toStdString() << "\"";
    else {
        shown.answer = s.inputAnswers.front();
        s.inputAnswers.pop_front();
    }
    s.inputShown.push_back(shown);
    return shown.answer;
}

void onModalForm(ui::Form& form)
{
    auto& s = state();
    // Recorded before the checks, so modalForms() also lists forms that came unexpectedly.
    s.formsShown << form.Name();
    if (s.formAnswers.empty()) {
        ADD_FAILURE() << "unexpected modal form: " << form.Name().toStdString();
        return;
    }
    FormAnswer a = s.formAnswers.front();
    s.formAnswers.pop_front();
    // A mismatch has already used up the queued answer, and its action is not run on the wrong
    // form.
    if (a.name.compare(form.Name(), Qt::CaseInsensitive) != 0) {
        ADD_FAILURE() << "modal form " << form.Name().toStdString() << " shown where " << a.name.toStdString()
                      << " was expected";
        return;
    }
    if (a.action)
        a.action(form);
}

ui::Menu* onPopup(const ui::PopupRequest& r)
{
    auto& s = state();
    ShownPopup shown;
    shown.menu = r.menu ? r.menu->Name() : QString();
    shown.captions = r.menu ? r.menu->visibleCaptions() : QStringList();
    shown.defaultItem = r.defaultItem ? r.defaultItem->Name() : QString();
    shown.x = r.x;
    shown.y = r.y;
    ui::Menu* chosen = nullptr;
    if (s.popupAnswers.empty()) {
        ADD_FAILURE() << "unexpected popup menu: " << shown.menu.toStdString();
    } else {
        const QString name = s.popupAnswers.front();
        s.popupAnswers.pop_front();
        if (!name.isEmpty() && r.menu) {
            chosen = r.menu->find(name);
            // A choice the user could not click counts as a failure and closes the menu as if
            // nothing was chosen.
            if (!chosen || !chosen->Visible() || !chosen->Enabled()) {
                ADD_FAILURE() << "popup menu " << shown.menu.toStdString() << " has no visible, enabled item "
                              << name.toStdString();
                chosen = nullptr;
            }
        }
        shown.chosen = chosen ? chosen->Name() : QString();
    }
    s.popupsShown.push_back(shown);
    return chosen;
}

void onEnd()
{
    ++state().ends;
    ui::destroyAllForms();
    throw ui::EndSignal{};
}

void install()
{
    ui::setMsgBoxHandler(&onMsgBox);
    ui::setInputBoxHandler(&onInputBox);
    ui::setModalFormHandler(&onModalForm);
    ui::setPopupHandler(&onPopup);
    ui::setEndHandler(&onEnd);
    ui::setInteractiveDisplay(std::nullopt);
}

// Every test starts with empty queues and the seams in place, machine or not.
class SeamListener : public ::testing::EmptyTestEventListener {
    // GoogleTest calls this before it constructs the fixture, so answers queued in SetUp survive.
    void OnTestStart(const ::testing::TestInfo&) override { UiSeams::reset(); }
};

// Runs during static initialisation for its side effects. GoogleTest takes ownership of the
// appended listener.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamListener);
    TestMachine::addResetHook([] { UiSeams::reset(); });
    TestMachine::addTeardownHook([] { UiSeams::verifyAllAnswered(); });
    return true;
}();

} // namespace

void UiSeams::answerMsgBox(int answer) { answerMsgBox(answer, {}); }

void UiSeams::answerMsgBox(int answer, std::function<void()> action)
{
    state().msgAnswers.push_back(answer);
    state().msgActions.push_back(std::move(action));
}
void UiSeams::answerInputBox(std::optional<QString> text) { state().inputAnswers.push_back(std::move(text)); }
void UiSeams::answerModalForm(const QString& formName, std::function<void(ui::Form&)> action)
{
    state().formAnswers.push_back({formName, std::move(action)});
}
void UiSeams::answerPopup(const QString& itemName) { state().popupAnswers.push_back(itemName); }

const std::vector<ShownMsgBox>& UiSeams::msgBoxes() { return state().msgShown; }
const std::vector<ShownInputBox>& UiSeams::inputBoxes() { return state().inputShown; }
const QStringList& UiSeams::modalForms() { return state().formsShown; }
const std::vector<ShownPopup>& UiSeams::popups() { return state().popupsShown; }
int UiSeams::endCount() { return state().ends; }

int UiSeams::pending()
{
    const auto& s = state();
    // msgActions is left out because each entry belongs to a message box answer: one box with an
    // action counts as 1.
    return int(s.msgAnswers.size() + s.inputAnswers.size() + s.formAnswers.size() + s.popupAnswers.size());
}

void UiSeams::reset()
{
    (void)registered;
    state() = State{};
    install();
    // Every test starts like a fresh program: no forms, default pointer, no help window.
    ui::destroyAllForms();
    ui::HelpWindow::quit();
    // Carries out pending deleteLater() calls now, or those objects would live on into the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::Screen::setMousePointer(ui::kDefault);
    ui::Screen::setCursorVisible(true);
    ui::App::setHelpFile({});
    ui::App::setTitle({});
}

void UiSeams::verifyAllAnswered()
{
    auto& s = state();
    for (int a : s.msgAnswers)
        ADD_FAILURE() << "a message box answer (" << a << ") was queued but no box was shown";
    for (const auto& a : s.inputAnswers)
        ADD_FAILURE() << "an input box answer (" << (a ? a->toStdString() : std::string("Cancel"))
                      << ") was queued but no box was shown";
    for (const auto& f : s.formAnswers)
        ADD_FAILURE() << "modal form " << f.name.toStdString() << " was expected but not shown";
    for (const auto& p : s.popupAnswers)
        ADD_FAILURE() << "a popup menu (choice \"" << p.toStdString() << "\") was expected but not shown";
    // Clearing keeps a second call from reporting the same leftovers again; the records of shown
    // dialogs stay readable.
    s.msgAnswers.clear();
    s.msgActions.clear();
    s.inputAnswers.clear();
    s.formAnswers.clear();
    s.popupAnswers.clear();
}

} // namespace corvtest
