#pragma once
// Background Color: red, green and blue bars for the fill colour of New Image and Rotate
// Image. gBackColorCaller names the dialog whose swatch it reads and sets.
#include "ui/Form.h"

namespace ui {
class HScrollBar;
class Label;
class PictureBox;
}

class BackColorFrm : public ui::Form, public ui::SingleForm<BackColorFrm> {
    Q_OBJECT
public:
    BackColorFrm();

    ui::Label* lblFrame = nullptr;
    ui::Label* lblRed = nullptr;
    ui::Label* lblGreen = nullptr;
    ui::Label* lblBlue = nullptr;
    ui::HScrollBar* HScrollR = nullptr;
    ui::HScrollBar* HScrollG = nullptr;
    ui::HScrollBar* HScrollB = nullptr;
    ui::Label* lblValueR = nullptr;
    ui::Label* lblValueG = nullptr;
    ui::Label* lblValueB = nullptr;
    ui::Label* Label1 = nullptr;
    ui::CommandButton* CmdBlack = nullptr;
    ui::CommandButton* CmdWhite = nullptr;
    ui::CommandButton* CmdSystem = nullptr;
    ui::PictureBox* Picture1 = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdOK = nullptr;

    void Form_Load() override;
    void HScrollR_Change();
    void HScrollG_Change();
    void HScrollB_Change();
    void CmdBlack_Click();
    void CmdWhite_Click();
    void CmdSystem_Click();
    void CmdOK_Click();
    void CmdCancel_Click();

private:
    void barChanged(ui::HScrollBar* bar, ui::Label* value);
    void setBars(int r, int g, int b);
};

// Which dialog opened Background Color: 0 New Image, any other value Rotate Image. Kept and
// reset with the other module variables in app/MainModule.cpp.
extern qint16 gBackColorCaller;

// The swatch of the dialog that opened Background Color (by gBackColorCaller), or nullptr
// when that dialog is not loaded.
ui::PictureBox* BackColorCallerSwatch();
