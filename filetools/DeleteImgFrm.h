#pragma once
// Delete Image(s): deletes one picture or a selection of pictures of one folder through the
// shell (to the recycle bin when UseRecycleBin is on), never the picture the main window
// shows, and offers to remove the folder once it is empty.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class QLabel;
namespace ui {
class Label;
}

class DeleteImgFrm : public ui::Form, public ui::SingleForm<DeleteImgFrm>, public FolderPicker {
public:
    DeleteImgFrm();

    ui::CommandButton* CmdDelete = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load() override;
    void CmdDelete_Click();
    void Dir1_KeyUp(int& KeyCode, int Shift);
    void File1_KeyUp(int& KeyCode, int Shift);
    void CmdHelp_Click();
    void CmdCancel_Click();

private:
    bool folderIsEmpty();
    bool askRemoveFolder(const QString& folder);
    void finish();
};
