#pragma once
// Delete Empty Folder: removes the folder open in the folder list when it holds no files.
// Only the one empty folder goes (never a tree, never through a link); roots are refused.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class QLabel;
namespace ui {
class Label;
}

class DeleteFolderFrm : public ui::Form, public ui::SingleForm<DeleteFolderFrm>, public FolderPicker {
public:
    DeleteFolderFrm();

    ui::CommandButton* CmdDelete = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* lblMsg = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdDelete_Click();
    void Dir1_KeyUp(int& KeyCode, int Shift);
    void CmdHelp_Click();
    void CmdCancel_Click();
};
