#pragma once
// Advanced Settings: recycle bin, recent documents, the CD-ROM drive for CD audio, the default
// floppy drive and the Open Image preview delay. OK writes its five keys to the settings file
// itself and sets the matching setting variables; Cancel writes nothing.
//
// Shown modally by the main window's Options > Advanced Settings command:
//     frmAdvanced::instance().Show(ui::kModal);
#include "ui/Form.h"

namespace ui {
class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class Image;
class Label;
}

class frmAdvanced : public ui::Form, public ui::SingleForm<frmAdvanced> {
    Q_OBJECT
public:
    frmAdvanced();

    ui::Image* Image1 = nullptr;
    ui::Image* Image2 = nullptr;
    ui::Label* Label3 = nullptr;

    ui::Frame* FrameFileSystem = nullptr;
    ui::CheckBox* CheckRecycleBin = nullptr;
    ui::CheckBox* CheckRecentDocs = nullptr;
    ui::Label* Label2 = nullptr;
    ui::ComboBox* ComboCDROM = nullptr;
    ui::CommandButton* CmdDefaultCD = nullptr;
    ui::Label* Label1 = nullptr;
    ui::ComboBox* ComboFloppy = nullptr;

    ui::Frame* FrameMisc = nullptr;
    ui::Label* lblDelayMsg = nullptr;
    ui::ComboBox* ComboDelay = nullptr;
    ui::Label* lblMiscMsg = nullptr;

    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdDefaultCD_Click();
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();

private:
    // Selects "No CD-ROM", then the first drive entry whose letter is the root's first letter.
    void selectCdRom(const QString& root);
};

// The preview delay: the ComboDelay entry shown for a stored value, and the milliseconds
// an entry stores (5000 for none).
int PreviewDelayIndex(int milliseconds);
int PreviewDelayValue(int index);
