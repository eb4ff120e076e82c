/*
 * Joins a form, its single shared instance and the folder picker in one class, whose handlers take
 * the chosen directory from the inherited Dir1.
 */
#pragma once
// Favorite Folder: chooses gFavoriteFolder, the folder every favorite-folder button opens.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

namespace ui {
class Frame;
class Label;
}

class frmFavFolder : public ui::Form, public ui::SingleForm<frmFavFolder>, public FolderPicker {
    Q_OBJECT
public:
    frmFavFolder();

    ui::Frame* Frame1 = nullptr;
    // Filled from gFavoriteFolder in Form_Load, so it shows the stored favorite and not the
    // selection in Dir1.
    ui::Label* lblPath = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* lblSpace = nullptr;
    ui::Label* lblFreeSpace = nullptr;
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
