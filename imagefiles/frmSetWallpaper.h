#pragma once
// Set Desktop Wallpaper: tiled or centred, optionally stretched to the screen; OK writes the
// wallpaper bitmap into the Windows folder and hands it to the desktop.
#include <QSizeF>

#include "ui/Form.h"

class QLabel;
namespace ui {
class CheckBox;
class CommandButton;
class Label;
class OptionButton;
}

class frmSetWallpaper : public ui::Form, public ui::SingleForm<frmSetWallpaper> {
    Q_OBJECT
public:
    frmSetWallpaper();

    ui::Label* lblMsg3 = nullptr;
    ui::Label* lblMsg = nullptr;
    ui::Label* lblCurrent = nullptr;
    ui::Label* lblMsg2 = nullptr;
    ui::Label* lblLastFilename = nullptr;
    ui::OptionButton* OptionTile = nullptr;
    ui::OptionButton* OptionCenter = nullptr;
    ui::CheckBox* CheckStretch = nullptr;
    ui::CheckBox* CheckAspect = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();
};

// The wallpaper's size in twips for a picture of W x H twips on a screen of SW x SH twips.
QSizeF WallpaperSize(double W, double H, double SW, double SH, bool stretch, bool aspect);
