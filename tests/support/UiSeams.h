#pragma once
// Answers for the program's blocking dialogs, and a record of what they showed.
//
// Message boxes, input boxes, modal forms and popup menus all go through the ui layer's
// seams; in every test binary those seams answer from the queues below. A test queues the
// answers it expects, in order, runs the code, and reads what was shown:
//
//     UiSeams::answerMsgBox(ui::kYes);
//     window.mnuExit_Click();
//     EXPECT_EQ(UiSeams::msgBoxes().at(0).title, "Corvala");
//
// A dialog that no queued answer expects fails the test (ADD_FAILURE) and gets its default
// answer; answers left over when the test machine goes away fail the test too. End()
// is recorded and throws ui::EndSignal, so the code after it does not run.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "ui/Core.h"

namespace ui {
class Form;
class Menu;
}

namespace corvtest {

struct ShownMsgBox {
    QString prompt;
    int buttons = 0;
    QString title;
    QString helpFile;
    int context = 0;
    int answer = 0;
    QString owner;             // name of the form the box belongs to, "" when none
    int escape = 0;            // the answer of Esc and the close box; 0: they do nothing
    int icon() const { return buttons & 0x70; }
    int style() const { return buttons & 7; }
};

struct ShownInputBox {
    QString prompt;
    QString title;
    QString defaultText;
    std::optional<QString> answer;
    QString owner;             // name of the form the box belongs to, "" when none
};

struct ShownPopup {
    QString menu;              // the menu's name
    QStringList captions;      // visible items in order ("-" for separators)
    QString defaultItem;       // name of the bold item, "" when none
    double x = 0, y = 0;
    QString chosen;            // name of the chosen item, "" when closed
};

class UiSeams {
public:
    // An answer to queue: the one the box gives to Esc and its close box.
    static constexpr int kEscape = -1;
    // Queues the answer to the next message box (kOK .. kNo, or kEscape).
    static void answerMsgBox(int answer);
    // The same, and `action` runs while the box is shown (the user swaps a disk, say).
    static void answerMsgBox(int answer, std::function<void()> action);
    // Queues the text typed into the next input box; nullopt answers Cancel.
    static void answerInputBox(std::optional<QString> text);
    // Expects the next modal form by name; the action plays the user (it should hide or
    // unload the form; one that leaves it open is hidden afterwards).
    static void answerModalForm(const QString& formName, std::function<void(ui::Form&)> action = {});
    // Expects the next popup menu; chooses the item of that name ("" closes the menu).
    static void answerPopup(const QString& itemName = {});

    static const std::vector<ShownMsgBox>& msgBoxes();
    static const std::vector<ShownInputBox>& inputBoxes();
    static const QStringList& modalForms();
    static const std::vector<ShownPopup>& popups();
    static int endCount();

    // Answers still queued.
    static int pending();
    // Clears queues and records, installs the seams, and puts the ui back as a program
    // starts: no loaded forms, default pointer, no help window (done for every test).
    static void reset();
    // Fails the running test for each answer nobody asked for, then clears them.
    static void verifyAllAnswered();
};

} // namespace corvtest
