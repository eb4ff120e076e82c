#pragma once
// The screen saver password dialogs: asking for the password before the screen saver ends,
// and changing it. installSaverPasswordDialogs() hands them to the platform's password
// services (platform/SaverPassword.h); both programs call it before they use the services.
#include <functional>

#include "ui/Controls.h"
#include "ui/Form.h"

namespace ui {

class SaverPasswordDlg : public Form, public SingleForm<SaverPasswordDlg> {
public:
    SaverPasswordDlg();
    Label* lblPrompt = nullptr;
    TextBox* txtPassword = nullptr;
    CommandButton* CmdOK = nullptr;
    CommandButton* CmdCancel = nullptr;
    bool accepted = false;

    void Form_Load() override;
    void CmdOK_Click();
    void CmdCancel_Click();
};

class SaverPasswordChangeDlg : public Form, public SingleForm<SaverPasswordChangeDlg> {
public:
    SaverPasswordChangeDlg();
    Label* lblOld = nullptr;
    TextBox* txtOld = nullptr;
    Label* lblNew = nullptr;
    TextBox* txtNew = nullptr;
    Label* lblConfirm = nullptr;
    TextBox* txtConfirm = nullptr;
    CommandButton* CmdOK = nullptr;
    CommandButton* CmdCancel = nullptr;
    bool accepted = false;
    bool hasPassword = false;
    std::function<bool(const QString&)> checkOld;

    void Form_Load() override;
    void CmdOK_Click();
    void CmdCancel_Click();
};

void installSaverPasswordDialogs();

} // namespace ui
