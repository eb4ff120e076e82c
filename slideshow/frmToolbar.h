#pragma once
// The navigator toolbar: the small always-on-top window above a playing show with the first,
// last, previous, next and stop buttons, the slide's file name and its description. Its
// buttons send the player the keys of the same meaning; the player creates, fills and
// unloads it through the functions of slideshow/SlideShowLinks.h.
#include "ui/Form.h"

namespace ui {
class Image;
class Label;
}

class frmToolbar : public ui::Form, public ui::SingleForm<frmToolbar> {
    Q_OBJECT
public:
    frmToolbar();

    ui::Label* Label1 = nullptr;
    ui::Label* lblStart = nullptr;
    ui::Label* lblEnd = nullptr;
    ui::Label* lblPrevious = nullptr;
    ui::Label* lblNext = nullptr;
    ui::Label* lblStop = nullptr;
    ui::Image* ImageStart = nullptr;
    ui::Image* ImageEnd = nullptr;
    ui::Image* ImagePrevious = nullptr;
    ui::Image* ImageNext = nullptr;
    ui::Image* ImageStop = nullptr;
    ui::Label* lblMsg = nullptr;
    ui::Label* lblStatus = nullptr;
    ui::Label* lblDescription = nullptr;

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;
    void Form_Unload(int& Cancel) override;

    // The outer height in twips (the rows plus a tool window's caption); the window keeps its
    // width and stays unsizable.
    void setToolbarHeight(double twips);
    double toolbarHeight() const;

private:
    void sendKey(int keyCode);
    void ImageStop_Click();
    void hover(ui::Label* own);
    void lblStatus_MouseMove();
};
