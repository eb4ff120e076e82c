#pragma once
// Rename Image(s): renames one picture in its folder through an input box, keeping the
// favorites and the recent pictures in step. Never the picture the main window shows, and
// never onto a name that is taken.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

namespace ui {
class Label;
}

class RenameImgFrm : public ui::Form, public ui::SingleForm<RenameImgFrm>, public FolderPicker {
public:
    RenameImgFrm();

    ui::CommandButton* CmdRename = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdRename_Click();
    void File1_DblClick();
    void CmdHelp_Click();
    void CmdCancel_Click();
};
