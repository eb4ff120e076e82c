#pragma once
// The two choosers of the thumbnail browser's list: all pictures of one folder
// (frmThumbFolder) or the pictures selected in one folder (frmThumbSelect). Both fill the
// browse list (gThumbFile, gThumbCount, gThumbSource, gThumbsShown) on OK and close.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

namespace ui {
class Label;
}

class frmThumbFolder : public ui::Form, public ui::SingleForm<frmThumbFolder>, public FolderPicker {
    Q_OBJECT
public:
    frmThumbFolder();

    ui::Label* lblNumFiles = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void File1_PathChange();
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();
};

class frmThumbSelect : public ui::Form, public ui::SingleForm<frmThumbSelect>, public FolderPicker {
    Q_OBJECT
public:
    frmThumbSelect();

    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();
};

namespace browse {
// The most files the browse list takes at one time.
constexpr int kThumbLimit = 5000;
// The count text of the folder chooser for n listed pictures.
QString folderCountText(int n);
}
