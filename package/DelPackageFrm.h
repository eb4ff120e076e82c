#pragma once
// Delete Slide Show Package: recognises a package folder (our main program and a show in its
// SLIDES folder) and deletes the package's slides, program files and folders.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class QLabel;
namespace ui {
class Label;
}

class DelPackageFrm : public ui::Form, public ui::SingleForm<DelPackageFrm>, public FolderPicker {
public:
    DelPackageFrm();

    ui::CommandButton* CmdDelete = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::Label* lblMsg = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Dir1_Change() override;
    void CmdDelete_Click();
    void CmdCancel_Click();

private:
    QString mPackageFolder;
};
