/*
 * Plays the user for dialog code that would otherwise wait for input, and records what that code
 * showed. SetUp installs handlers that take their answers from queues, front first, so a test
 * fills the queues before it calls a command and inspects the recorded requests afterwards. Popup
 * menus are answered by a function the test supplies. The handlers capture the fixture, so
 * TearDown removes them before it destroys the forms and resets the program's global variables.
 */
#pragma once
// The folder picker's test machine: answered message boxes, input boxes, popup menus and
// modal forms, a small host form for any row of the host table, and a few folders.
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ProgramFixture.h"
#include "app/MainModule.h"
#include "folderpicker/FolderPicker.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/Form.h"
#include "ui/Menu.h"

namespace pickertest {

struct Box {
    QString prompt;
    int buttons = 0;
    QString title;
};

// Any row of the host table on a plain form.
class TestHost : public ui::Form, public FolderPicker {
public:
    // The form is the first base, so it is already constructed when the picker receives the
    // pointer to it.
    explicit TestHost(const folderpicker::HostRow& row) : ui::Form(QStringLiteral("TestHost")), FolderPicker(this, row)
    {
        layoutPane(1, 120, 120, 4000, 2000, 2000);
        layoutPane(2, 4300, 120, 4000, 2000);
    }
    // Counts the click and does not pass it on.
    void File1_Click() override { ++file1Clicks; }
    void Dir1_Change() override
    {
        // Taken before the picker's own handler runs, so each entry is the pointer as it stood
        // when the change arrived.
        pointerAtFolderChange.push_back(ui::Screen::MousePointer());
        FolderPicker::Dir1_Change();
    }
    int file1Clicks = 0;
    std::vector<int> pointerAtFolderChange;
};

class PickerTest : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ui::Screen::setMousePointer(ui::kDefault);
        ui::setMsgBoxHandler([this](const ui::MsgBoxRequest& r) {
            boxes.push_back({r.prompt, r.buttons, r.title});
            // With no answer queued a box is answered OK, so plain messages need no preparation. A
            // Yes/No question needs a queued answer.
            if (msgAnswers.empty())
                return int(ui::kOK);
            const int a = msgAnswers.front();
            msgAnswers.pop_front();
            return a;
        });
        ui::setInputBoxHandler([this](const ui::InputBoxRequest& r) -> std::optional<QString> {
            inputs.push_back(r);
            if (inputAnswers.empty()) {
                // An unplanned input box is a failure, unlike an unplanned message box. Returning
                // no value acts as Cancel, which ends a command that would otherwise keep asking.
                ADD_FAILURE() << "unexpected input box";
                return std::nullopt;
            }
            auto a = inputAnswers.front();
            inputAnswers.pop_front();
            return a;
        });
        ui::setPopupHandler([this](const ui::PopupRequest& r) -> ui::Menu* {
            popups.push_back(r);
            // The request refers to the menu by pointer, so the visible captions are copied now,
            // before later code can change the menu.
            popupCaptions.push_back(r.menu->visibleCaptions());
            return popupChoice ? popupChoice(r) : nullptr;
        });
        // A bare drive that is not ready: no folder behind it.
        platform::DriveInfo b;
        b.letter = 'B';
        b.hostRoot = machine.hostRoot() + QStringLiteral("/no_disk");
        b.type = platform::DriveType::Removable;
        machine.addDrive(b);
    }
    void TearDown() override
    {
        ui::setMsgBoxHandler(nullptr);
        ui::setInputBoxHandler(nullptr);
        ui::setPopupHandler(nullptr);
        // Cleared here although SetUp does not install one: tests set their own modal handler, and
        // it may capture the fixture.
        ui::setModalFormHandler(nullptr);
        ui::destroyAllForms();
        // Carries out deletions still queued, so that no form from this test lives on into the
        // next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::Screen::setMousePointer(ui::kDefault);
        ResetModuleVariables();
    }

    TestHost& host(const QString& rowName)
    {
        auto* h = new TestHost(folderpicker::hostRow(rowName));
        // Load runs on the finished object, so virtual calls made from it reach the overrides in
        // TestHost.
        h->Load();
        return *h;
    }

    QStringList prompts() const
    {
        QStringList p;
        for (const Box& b : boxes)
            p.append(b.prompt);
        return p;
    }

    static QString desc(int number) { return platform::errorText(number); }

    std::deque<int> msgAnswers;
    std::vector<Box> boxes;
    // An entry without a value stands for Cancel; an entry holding an empty string stands for OK
    // on an empty box.
    std::deque<std::optional<QString>> inputAnswers;
    std::vector<ui::InputBoxRequest> inputs;
    std::vector<ui::PopupRequest> popups;
    std::vector<QStringList> popupCaptions;
    std::function<ui::Menu*(const ui::PopupRequest&)> popupChoice;
};

} // namespace pickertest
