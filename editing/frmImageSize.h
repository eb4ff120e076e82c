/*
 * Shows the picture's present size beside two entry fields and turns an accepted entry into an
 * edit of the main window. Form_Load fills the fields and the ratio; while the check box is
 * ticked, the change handler of the field being edited works out the other. CmdSize_Click makes
 * all the checks and starts the resize, and both it and Cancel end in Unload.
 */
#pragma once
// Resize Image: a new width and height in pixels for the current picture.
#include "ui/Form.h"

namespace ui {
class CheckBox;
class Frame;
class Image;
class Label;
class TextBox;
}

class frmImageSize : public ui::Form, public ui::SingleForm<frmImageSize> {
    Q_OBJECT
public:
    frmImageSize();

    ui::Label* lblBack = nullptr;
    ui::Frame* Frame1 = nullptr;
    ui::Label* lblWidthMsg = nullptr;
    ui::Label* lblCurrentWidth = nullptr;
    ui::Label* lblHeightMsg = nullptr;
    ui::Label* lblCurrentHeight = nullptr;
    ui::Label* lblFileSizeMsg = nullptr;
    ui::Label* lblFileSize = nullptr;
    ui::Label* lblBytes = nullptr;
    ui::Frame* Frame2 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::TextBox* txtWidth = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::TextBox* txtHeight = nullptr;
    ui::Label* Label4 = nullptr;
    ui::CheckBox* CheckAspect = nullptr;
    ui::Image* Image1 = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdSize = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdSize_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();
    void CheckAspect_Click();
    void CheckAspect_KeyUp(int& KeyCode, int Shift);
    void txtWidth_Change();
    void txtWidth_GotFocus();
    void txtWidth_KeyPress(int& KeyAscii);
    void txtHeight_Change();
    void txtHeight_GotFocus();
    void txtHeight_KeyPress(int& KeyAscii);

private:
    // Refuses with a message and the focus handling of its row; true when refused.
    bool refuse(const QString& text, ui::TextBox* focus, bool selectBoth);
    // Width divided by height; 1 until Form_Load has read the picture.
    double mAspectRatio = 1;
    // The field that leads when the ratio is kept: 0 for the width, 1 for the height.
    qint16 mSizeFieldFocus = 0;
};
