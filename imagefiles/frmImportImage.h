#pragma once
// Import PCX / Import TGA: chooses one file of the caller's pattern and hands its path back in
// gImportFile (empty when cancelled).
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class QLabel;
namespace ui {
class Label;
}

class frmImportImage : public ui::Form, public ui::SingleForm<frmImportImage>, public FolderPicker {
    Q_OBJECT
public:
    frmImportImage();

    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::CommandButton* CmdImport = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    QLabel* Image1 = nullptr;
    ui::Label* lblBack = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void File1_PathChange();
    void File1_DblClick();
    void CmdImport_Click();
    void CmdCancel_Click();

private:
    void selectFirst();
};
