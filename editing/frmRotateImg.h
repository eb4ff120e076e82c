/*
 * Collects an angle, a direction, a fill colour and a keep-size choice, then runs the turn as an
 * edit of the main window. The starting values come from program-wide settings, and
 * CmdRotate_Click writes the angle, direction and size choice back once the angle is accepted.
 * rotateBy relies on that order, since it sizes the canvas from those settings, and on the hidden
 * dialog still existing, since it reads the colour from a control.
 */
#pragma once
// Rotate Image: turns the current picture by a whole number of degrees onto a filled canvas.
#include "ui/Form.h"

namespace ui {
class CheckBox;
class Frame;
class Image;
class Label;
class OptionButton;
class PictureBox;
class TextBox;
}
namespace editing {
class PictureEdit;
}
class MainViewFrm;

class frmRotateImg : public ui::Form, public ui::SingleForm<frmRotateImg> {
    Q_OBJECT
public:
    frmRotateImg();

    ui::Frame* Frame1 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::TextBox* txtAngle = nullptr;
    ui::Label* Label2 = nullptr;
    ui::CommandButton* Cmd45 = nullptr;
    ui::CommandButton* Cmd90 = nullptr;
    ui::CommandButton* Cmd135 = nullptr;
    ui::CommandButton* Cmd180 = nullptr;
    ui::Frame* Frame2 = nullptr;
    ui::OptionButton* OptionCW = nullptr;
    ui::OptionButton* OptionCCW = nullptr;
    ui::CommandButton* CmdBackground = nullptr;
    ui::CheckBox* CheckPreserveSize = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdRotate = nullptr;
    // Holds the fill colour as its back colour.
    ui::PictureBox* Picture1 = nullptr;
    ui::Image* Image1 = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void txtAngle_KeyPress(int& KeyAscii);
    void Cmd45_Click();
    void Cmd90_Click();
    void Cmd135_Click();
    void Cmd180_Click();
    void OptionCW_Click();
    void OptionCCW_Click();
    void CmdBackground_Click();
    void CmdHelp_Click();
    void CmdCancel_Click();
    void CmdRotate_Click();

private:
    // The turn itself: the canvas, the rotation routine onto the main window, the commit.
    void rotateBy(MainViewFrm& f, editing::PictureEdit& edit, double turn);
    // Puts a fixed angle into the field without starting the turn.
    void preset(const QString& angle);
    void focusAngle();
};
