#pragma once
// The about box: the product artwork, the program's version and a small animated icon.
//
// Shown modally by Help > About, at start on request, and from the Screen Saver Settings:
//     frmAbout::instance().Show(ui::kModal);
#include "ui/Form.h"

namespace ui {
class CommandButton;
class Image;
class Label;
class PictureBox;
class Timer;
}

class frmAbout : public ui::Form, public ui::SingleForm<frmAbout> {
    Q_OBJECT
public:
    frmAbout();

    ui::Image* imgArtwork = nullptr;   // the window's background picture
    ui::Label* lblVersion = nullptr;
    ui::PictureBox* picIcon = nullptr;
    ui::Image* Image1 = nullptr;       // the two frames of the icon animation
    ui::Image* Image2 = nullptr;
    ui::Timer* Timer1 = nullptr;
    ui::CommandButton* CmdOK = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Timer1_Timer();
    void CmdOK_Click();

private:
    int mFrame = 0; // 1 after a tick that showed Image2
};

// "Version 2.5.4" from the build's version text ("2.05.4" gives "Version 2.5.4"; missing
// parts count as 0).
QString AboutVersionLine(const QString& versionText);
