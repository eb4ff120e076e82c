#pragma once
// Copy Images To Floppy: pictures chosen in a folder of any drive are copied to the floppy
// root, once the selection is known to fit on a 1.44 megabyte disk and in the disk's free
// space.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class QLabel;
namespace ui {
class Label;
}

class frmPutOnFloppy : public ui::Form, public ui::SingleForm<frmPutOnFloppy>, public FolderPicker {
public:
    // The most a 1.44 megabyte disk holds for files: 2847 sectors of 512 bytes.
    static constexpr qint64 kFloppyLimit = 1457664;

    frmPutOnFloppy();

    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    QLabel* Image1 = nullptr;
    ui::CommandButton* CmdCopy = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdCopy_Click();
    void CmdHelp_Click();
    void CmdCancel_Click();

private:
    bool refuse(const QString& text);
};
