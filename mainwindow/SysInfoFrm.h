#pragma once
// System Information: the screen size and colour depth, the memory figures, the multimedia
// devices found at start and the temporary files folder, with buttons for the display and
// multimedia settings of the desktop.
//
// Shown modally by Help > System Information:
//     SysInfoFrm::instance().Show(ui::kModal);
#include <QtGlobal>

#include "ui/Form.h"

namespace ui {
class CommandButton;
class Frame;
class Image;
class Label;
}

class SysInfoFrm : public ui::Form, public ui::SingleForm<SysInfoFrm> {
    Q_OBJECT
public:
    SysInfoFrm();

    ui::Label* Label1 = nullptr;
    ui::Image* Image1 = nullptr;

    ui::Frame* FrameDisplay = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* lblWidth = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* lblHeight = nullptr;
    ui::Label* Label8 = nullptr;
    ui::Label* lblColors = nullptr;

    ui::Frame* FrameMemory = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* lblTP = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* lblAP = nullptr;
    ui::Label* Label6 = nullptr;
    ui::Label* lblTV = nullptr;
    ui::Label* Label7 = nullptr;
    ui::Label* lblAV = nullptr;

    ui::Frame* FrameMultimedia = nullptr;
    ui::Label* Label9 = nullptr;
    ui::Label* lblWaveAudio = nullptr;
    ui::Label* Label10 = nullptr;
    ui::Label* lblMIDI = nullptr;
    ui::Label* Label11 = nullptr;
    ui::Label* lblCDAudio = nullptr;

    ui::Frame* FrameTemp = nullptr;
    ui::Label* lblTempDir = nullptr;

    ui::Label* lblNote = nullptr;
    ui::Label* lblNoteMsg = nullptr;
    ui::CommandButton* CmdSettings = nullptr;
    ui::CommandButton* CmdMultimedia = nullptr;
    ui::CommandButton* CmdOK = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void CmdSettings_Click();
    void CmdMultimedia_Click();
    void lblTempDir_Click();
    void CmdOK_Click();
};

// A memory figure in bytes as the window shows it: kilobytes grouped by thousands and " KB",
// or "Unknown" when it is less than one kilobyte.
QString MemoryFigureText(qint64 bytes);
// The colour line for a display depth in bits per pixel.
QString ColorDepthText(int bitsPerPixel);
