#pragma once
// The sound-file chooser of the Slide Show Options dialog: drive, folder and wave/MIDI file
// lists, a preview (Play/Stop), Delete on the file list, and OK, which writes the chosen
// path into SlideOptionsFrm's sound box.
//
// Shown modally by the options dialog's Browse button:
//     BrowseWavFrm::instance().Show(ui::kModal);
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

namespace ui {
class CommandButton;
class Image;
class Label;
}

class BrowseWavFrm : public ui::Form, public ui::SingleForm<BrowseWavFrm>, public FolderPicker {
    Q_OBJECT
public:
    BrowseWavFrm();

    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Image* Image1 = nullptr;
    ui::CommandButton* CmdPlay = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void CmdPlay_Click();
    void CmdOK_Click();
    void CmdCancel_Click();
    void File1_KeyUp(int& KeyCode, int Shift);
    void stopPreview();

    QString mPlayingFile;
};
