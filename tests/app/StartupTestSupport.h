#pragma once
// Seams for the start-up tests: message boxes answered from a queue and recorded, the end of
// the program turned into ui::EndSignal, and the hand-over recorded instead of shown.
#include <QString>
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

#include "app/Handover.h"
#include "app/MainModule.h"
#include "mainwindow/WaitFrm.h"
#include "ui/Core.h"
#include "ui/Form.h"

namespace startuptest {

struct Box {
    QString prompt;
    int buttons = 0;
    QString title;
    QString helpFile;
    int context = 0;
    bool waitLoaded = false; // the Please Wait window was loaded when the box showed
    QString owner;           // the form the box belongs to, "" for none
    int escape = 0;          // the answer of Esc and the close box; 0: they do nothing
};

class Seams {
public:
    Seams()
    {
        ui::setMsgBoxHandler([this](const ui::MsgBoxRequest& r) {
            boxes.push_back({r.prompt, r.buttons, r.title, r.helpFile, r.context, WaitFrm::isLoaded(),
                             r.owner ? r.owner->Name() : QString(), r.escape});
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected message box: " << r.prompt.toStdString();
                return int(ui::kOK);
            }
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
        ui::setEndHandler([this] {
            ended = true;
            throw ui::EndSignal{};
        });
        setHandoverRecorder([this](const QString& w) {
            shown.append(w);
            waitLoadedAtHandover = WaitFrm::isLoaded();
        });
    }
    ~Seams()
    {
        ui::setMsgBoxHandler(nullptr);
        ui::setEndHandler(nullptr);
        setHandoverRecorder(nullptr);
        ui::destroyAllForms();
        ResetModuleVariables();
    }

    // Runs a routine that may end the program; returns true when it ended.
    template <class F>
    bool runs(F&& f)
    {
        try {
            f();
        } catch (const ui::EndSignal&) {
        }
        return ended;
    }

    QStringList prompts() const
    {
        QStringList p;
        for (const Box& b : boxes)
            p.append(b.prompt);
        return p;
    }

    std::deque<int> answers;
    std::vector<Box> boxes;
    QStringList shown;
    bool waitLoadedAtHandover = false;
    bool ended = false;
};

} // namespace startuptest
