#pragma once
// Move Current Image: chooses the folder the current picture is to be moved into and hands
// it back in gReturnText (empty on every way out but Move). It moves nothing itself.
#include "filetools/CurrentPathLine.h"
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class QLabel;
namespace ui {
class Label;
}

class frmMoveCurrentImg : public ui::Form, public ui::SingleForm<frmMoveCurrentImg>, public FolderPicker, public filetools::CurrentPathLine {
    Q_OBJECT
public:
    frmMoveCurrentImg();

    ui::CommandButton* CmdMove = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* lblMsg = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdMove_Click();
    void CmdCancel_Click();

private:
    bool mMoveChosen = false;
};
