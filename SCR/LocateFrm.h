#pragma once
// The Locate dialog: the user picks the folder that holds CorvMain; the result is gExePath
// (empty when the user gives up).
#include "ui/Form.h"

namespace ui {
class CommandButton;
class DirListBox;
class DriveListBox;
class FileListBox;
class Image;
class Label;
}

class LocateFrm : public ui::Form, public ui::SingleForm<LocateFrm> {
public:
    LocateFrm();

    ui::Label* Label1 = nullptr;
    ui::Label* lblMsg = nullptr;
    ui::DriveListBox* Drive1 = nullptr;
    ui::DirListBox* Dir1 = nullptr;
    ui::Image* Image1 = nullptr;
    ui::FileListBox* File1 = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdOK = nullptr;

    void Form_Load() override;
    void Drive1_Change();
    void Dir1_Change();
    void CmdOK_Click();
    void CmdCancel_Click();
};

// Shows the dialog modally; returns when it has unloaded itself.
void ShowLocateFrm();
