#pragma once
// Slide Show Options: the timer, order, play-once, file name, description, GIF and sound
// settings of the show in the slide show editor, the navigator and copy options, and a few
// CD buttons to try a track. OK stores the boxes into the slide settings and the settings
// file; Cancel and the close box discard them.
//
// The editor's Options command opens it with one call:
//     OpenSlideOptions(ListView->ListCount());
#include "ui/Form.h"

namespace ui {
class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class Image;
class Label;
class OptionButton;
class TextBox;
}

// The Options command of the slide show editor: nothing while the hourglass shows; else
// hourglass, one pass of the event loop, gSlideCount = slideCount, and the dialog modally.
void OpenSlideOptions(int slideCount);

class SlideOptionsFrm : public ui::Form, public ui::SingleForm<SlideOptionsFrm> {
    Q_OBJECT
public:
    SlideOptionsFrm();

    ui::Frame* Frame1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::ComboBox* ComboInterval = nullptr;
    ui::CheckBox* CheckRandom = nullptr;
    ui::CheckBox* CheckShowFilenames = nullptr;
    ui::CheckBox* CheckDescriptions = nullptr;
    ui::CheckBox* CheckLoopShow = nullptr;
    ui::Frame* SoundFrame = nullptr;
    ui::OptionButton* Option1 = nullptr;
    ui::OptionButton* Option2 = nullptr;
    ui::Image* ImageSpeaker = nullptr;
    ui::TextBox* txtWavFile = nullptr;
    ui::CommandButton* CmdBrowse = nullptr;
    ui::OptionButton* Option3 = nullptr;
    ui::Image* ImageCDROM = nullptr;
    ui::ComboBox* ComboCD = nullptr;
    ui::CheckBox* CheckLoopSound = nullptr;
    ui::Frame* Frame2 = nullptr;
    ui::CommandButton* CmdPlay = nullptr;
    ui::CommandButton* CmdStop = nullptr;
    ui::CommandButton* CmdOpenCD = nullptr;
    ui::CommandButton* CmdCloseCD = nullptr;
    ui::Frame* Frame3 = nullptr;
    ui::CheckBox* CheckAnimateGIF = nullptr;
    ui::CheckBox* CheckToolbar = nullptr;
    ui::CheckBox* CheckCopy = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    ui::Image* Image3 = nullptr;
    ui::Label* Label1 = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

    bool cdPlaying() const { return mCDPlaying; }

private:
    void CheckLoopShow_Click();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void CmdBrowse_Click();
    void txtWavFile_OLEDragDrop(ui::DataObject& Data);
    void CmdPlay_Click();
    void CmdStop_Click();
    void CmdOpenCD_Click();
    void CmdCloseCD_Click();
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();
    // The CD stop shared by the buttons, the options and the unload.
    void stopCd();
    void focusComboCD();

    bool mCDPlaying = false;
    bool mUnloading = false;
};
