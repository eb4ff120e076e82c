#pragma once
// The favorites list (gFavoriteFile, slots 1..20): its rules shared by every command that
// changes a slot, and the Remove Favorite File(s) dialog.
#include <QString>

#include "ui/Form.h"

namespace ui {
class CommandButton;
class Label;
class ListBox;
}

namespace favorites {

// The used slots in slot order.
QStringList usedSlots();

} // namespace favorites

class frmFavorites : public ui::Form, public ui::SingleForm<frmFavorites> {
    Q_OBJECT
public:
    frmFavorites();

    ui::Label* Label1 = nullptr;
    ui::ListBox* ListRemove = nullptr;
    ui::Label* lblMsg = nullptr;
    ui::CommandButton* CmdRemove = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    ui::Label* lblBack = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdRemove_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();
    void ListRemove_DblClick();
    void ListRemove_MouseMove(int Button, int Shift, float X, float Y);
};
