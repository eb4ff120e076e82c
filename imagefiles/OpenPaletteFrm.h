#pragma once
// Import Color Palette: a file chooser whose Import is not finished; its file list deletes the
// selected file with the Delete key.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class QLabel;
namespace ui {
class Label;
}

class OpenPaletteFrm : public ui::Form, public ui::SingleForm<OpenPaletteFrm>, public FolderPicker {
    Q_OBJECT
public:
    OpenPaletteFrm();

    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::CommandButton* CmdOpen = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void File1_DblClick();
    void File1_KeyUp(int& KeyCode, int Shift);
    void CmdOpen_Click();
    void CmdCancel_Click();
};
