#pragma once
// Browse Quick Folder: chooses the folder of one quick folder for Select Quick Folders.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class frmBrowseQuick : public ui::Form, public ui::SingleForm<frmBrowseQuick>, public FolderPicker {
    Q_OBJECT
public:
    frmBrowseQuick();

    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdMyDocuments = nullptr;
    ui::CommandButton* CmdExplore = nullptr;
    ui::CommandButton* CmdHelp = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdMyDocuments_Click();
    void CmdExplore_Click();
    void CmdHelp_Click();
};
