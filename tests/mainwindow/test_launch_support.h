#pragma once
// The main window loaded and shown, and a probe that notes how the main window stood
// (topmost, visible) and what the pointer was whenever a message box or a modal window came up.
#include "test_main_fixture.h"

#include "mainwindow/Launchers.h"
#include "ui/Menu.h"

namespace mwtest {

struct DialogMoment {
    QString what;        // message text or form name
    bool mainTopmost = false;
    bool mainVisible = false;
    int pointer = 0;
};

class DialogProbe {
public:
    DialogProbe()
        : msg_(ui::msgBoxHandler()), modal_(ui::modalFormHandler())
    {
        ui::setMsgBoxHandler([this](const ui::MsgBoxRequest& r) {
            note(r.prompt);
            return msg_(r);
        });
        ui::setModalFormHandler([this](ui::Form& f) {
            note(f.Name());
            modal_(f);
        });
    }
    ~DialogProbe()
    {
        ui::setMsgBoxHandler(msg_);
        ui::setModalFormHandler(modal_);
    }
    std::vector<DialogMoment> seen;

private:
    void note(const QString& what)
    {
        DialogMoment m{what};
        if (MainViewFrm::isLoaded()) {
            m.mainTopmost = MainViewFrm::instance().TopMost();
            m.mainVisible = MainViewFrm::instance().Visible();
        }
        m.pointer = ui::Screen::MousePointer();
        seen.push_back(m);
    }
    ui::MsgBoxHandler msg_;
    ui::ModalFormHandler modal_;
};

class ShownWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        gDefaultFloppy = QStringLiteral("A:\\");
        machine.installProgramFile(QStringLiteral("TIPOFDAY.DAT"));
        ASSERT_TRUE(loads());
        launch::pendingWindowLog().clear();
    }

    // A menu item of the main window by name.
    ui::Menu* item(const QString& name)
    {
        MainViewFrm& f = frm();
        for (ui::Menu* top : {f.mnuFile, f.mnuEdit, f.mnuSlideShowMenu, f.mnuFavorites, f.mnuOptions, f.mnuHelp}) {
            if (top->Name() == name)
                return top;
            if (ui::Menu* m = top->find(name))
                return m;
        }
        return nullptr;
    }

    void setTopmost(bool setting, bool windowOnTop)
    {
        gTopMostWindow = setting ? True : False;
        static_cast<ui::Form&>(frm()).setTopMost(windowOnTop);
    }
};

} // namespace mwtest
