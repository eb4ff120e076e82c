#pragma once
// Copy Image(s) From Floppy Drive: the pictures in the floppy root on one side, a destination
// folder on the other; Copy (or a drag onto the destination folder list) copies the selected
// pictures there, asking before it replaces a file. The Delete key deletes the focused file.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

namespace ui {
class Frame;
class Label;
}
namespace filetools {
class ListDrag;
}

class frmCopyFloppy : public ui::Form, public ui::SingleForm<frmCopyFloppy>, public FolderPicker {
public:
    frmCopyFloppy();
    ~frmCopyFloppy() override;

    ui::Frame* Frame1 = nullptr;
    ui::Frame* Frame2 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* lblBack = nullptr;
    ui::CommandButton* CmdNewDisk = nullptr;
    ui::CommandButton* CmdCopy = nullptr;
    ui::CommandButton* CmdCancel = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void CmdCopy_Click();
    void CmdNewDisk_Click();
    void CmdCancel_Click();
    void File1_KeyUp(int& KeyCode, int Shift);
    void File1_MouseDown(int Button, int Shift, float X, float Y);
    void Dir2_DragDrop();

private:
    void ending(const QString& text, int icon);

    filetools::ListDrag* drag_ = nullptr;
    qint16 mDragKind = 0;
    bool mFloppyUnreadable = false;
};
