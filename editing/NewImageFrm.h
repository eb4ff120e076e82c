#pragma once
// New Image: a blank picture of a chosen size and colour, optionally with the clipboard's
// picture in its middle, becomes the current (unsaved) picture.
#include "ui/Form.h"

namespace ui {
class CheckBox;
class Frame;
class Image;
class Label;
class PictureBox;
class TextBox;
}

class NewImageFrm : public ui::Form, public ui::SingleForm<NewImageFrm> {
    Q_OBJECT
public:
    NewImageFrm();

    ui::Label* lblBack = nullptr;
    ui::PictureBox* ImageHold = nullptr;
    ui::Frame* Frame1 = nullptr;
    ui::Image* Image2 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::TextBox* txtWidth = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::TextBox* txtHeight = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* lblColors = nullptr;
    ui::PictureBox* Picture1 = nullptr;
    ui::CommandButton* CmdBackground = nullptr;
    ui::Image* Image1 = nullptr;
    ui::CheckBox* CheckPaste = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdOK = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void txtWidth_KeyPress(int& KeyAscii);
    void CmdBackground_Click();
    void Picture1_Click();
    void CheckPaste_MouseUp(int Button, int Shift, float X, float Y);
    void CmdOK_Click();
    void CmdCancel_Click();

private:
    // One of the 640 x 480 questions; true when answered Yes.
    bool offerDefault(const QString& firstLine);
    void create(int width, int height);
    void focusWidth();
};

// The colour-depth line of the dialog for a display's bits per pixel.
QString NewImageColorsText(int bitsPerPixel);
