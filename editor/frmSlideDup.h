#pragma once
// Found Duplicate Slides: the pictures the editor's show names more than once, a preview of
// each, and the option to select every slide of them in the View List on OK.
#include "ui/Form.h"

namespace ui {
class CheckBox;
class CommandButton;
class Label;
class ListBox;
}

class frmSlideDup : public ui::Form, public ui::SingleForm<frmSlideDup> {
    Q_OBJECT
public:
    frmSlideDup();

    ui::Label* lblMsg = nullptr;
    ui::ListBox* List1 = nullptr;
    ui::CheckBox* CheckSelectDup = nullptr;
    ui::CommandButton* CmdPreview = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdHelp = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void CmdHelp_Click();
    void CmdOK_Click();
    void CmdPreview_Click();
    void List1_DblClick();
};
