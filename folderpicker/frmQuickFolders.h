#pragma once
// Select Quick Folders: edits the names and paths of the four quick folders. While it is open
// the name boxes and path labels are the working copy that Browse Quick Folder reads and writes.
#include <array>

#include "ui/Form.h"

namespace ui {
class Frame;
class Label;
class TextBox;
class Image;
}

class frmQuickFolders : public ui::Form, public ui::SingleForm<frmQuickFolders> {
    Q_OBJECT
public:
    frmQuickFolders();

    ui::Label* lblMsg = nullptr;
    ui::Image* Image1 = nullptr;
    ui::Frame* Frame1 = nullptr;
    ui::Frame* Frame2 = nullptr;
    ui::Frame* Frame3 = nullptr;
    ui::Frame* Frame4 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* Label7 = nullptr;
    ui::TextBox* txtName1 = nullptr;
    ui::TextBox* txtName2 = nullptr;
    ui::TextBox* txtName3 = nullptr;
    ui::TextBox* txtName4 = nullptr;
    ui::Label* lblPath1 = nullptr;
    ui::Label* lblPath2 = nullptr;
    ui::Label* lblPath3 = nullptr;
    ui::Label* lblPath4 = nullptr;
    ui::CommandButton* CmdBrowse1 = nullptr;
    ui::CommandButton* CmdBrowse2 = nullptr;
    ui::CommandButton* CmdBrowse3 = nullptr;
    ui::CommandButton* CmdBrowse4 = nullptr;
    ui::CommandButton* CmdClear1 = nullptr;
    ui::CommandButton* CmdClear2 = nullptr;
    ui::CommandButton* CmdClear3 = nullptr;
    ui::CommandButton* CmdClear4 = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;

    // Name box and path label of quick folder k (1..4; any other value counts as 4).
    ui::TextBox* txtName(int k) const;
    ui::Label* lblPath(int k) const;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdBrowse1_Click();
    void CmdBrowse2_Click();
    void CmdBrowse3_Click();
    void CmdBrowse4_Click();
    void lblPath1_Click();
    void lblPath2_Click();
    void lblPath3_Click();
    void lblPath4_Click();
    void CmdClear1_Click();
    void CmdClear2_Click();
    void CmdClear3_Click();
    void CmdClear4_Click();
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();

private:
    void browse(int k);
    void clear(int k);
};
