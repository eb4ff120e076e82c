#pragma once
// Preferences: the start-up, open-image, recent-list and exit options and the background
// colour of the picture frame and the full-screen view. OK copies the boxes into the setting
// variables, applies window state and colour to the main window and writes the preference
// keys; Cancel changes nothing. The three clearing buttons act at once.
//
// Shown modally by the main window's Options > Preferences command:
//     frmPreferences::instance().Show(ui::kModal);
#include "ui/Form.h"

namespace ui {
class CheckBox;
class CommandButton;
class Frame;
class Image;
class Label;
class OptionButton;
}

class frmPreferences : public ui::Form, public ui::SingleForm<frmPreferences> {
    Q_OBJECT
public:
    frmPreferences();

    ui::Label* Label2 = nullptr; // the shadowed heading: dark grey ...
    ui::Label* Label3 = nullptr; // ... and white on top
    ui::Image* Image1 = nullptr;

    ui::Frame* FrameStartup = nullptr;
    ui::OptionButton* OptionStartup0 = nullptr;
    ui::OptionButton* OptionStartup1 = nullptr;
    ui::OptionButton* OptionStartup2 = nullptr;
    ui::OptionButton* OptionStartup3 = nullptr;
    ui::OptionButton* OptionStartup4 = nullptr;
    ui::CheckBox* CheckDisplayLast = nullptr;
    ui::CheckBox* CheckMaximize = nullptr;

    ui::Frame* FrameOpen = nullptr;
    ui::CheckBox* CheckViewFull = nullptr;
    ui::CheckBox* CheckStretch = nullptr;
    ui::CheckBox* CheckEnlarge = nullptr;
    ui::CheckBox* CheckResizeForm = nullptr;
    ui::CheckBox* CheckClickOpen = nullptr;

    ui::Frame* FrameRecent = nullptr;
    ui::CheckBox* CheckRecent = nullptr;
    ui::CommandButton* CmdClearList = nullptr;
    ui::CommandButton* CmdClearRecentShow = nullptr;
    ui::CommandButton* CmdRecentDocs = nullptr;

    ui::Frame* FrameExit = nullptr;
    ui::CheckBox* CheckSaveSize = nullptr;
    ui::CheckBox* CheckDelUntitled = nullptr;
    ui::CheckBox* CheckClipboard = nullptr;

    ui::Frame* FrameColor = nullptr;
    ui::OptionButton* Option1 = nullptr;
    ui::OptionButton* Option2 = nullptr;
    ui::OptionButton* Option3 = nullptr;
    ui::OptionButton* Option4 = nullptr;
    ui::OptionButton* Option5 = nullptr;
    ui::OptionButton* Option6 = nullptr;
    ui::Label* lblColor = nullptr;

    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Option5_Click();
    void Option6_Click();
    void lblColor_Click();
    void CheckRecent_Click();
    void CmdClearList_Click();
    void CmdClearRecentShow_Click();
    void CmdRecentDocs_Click();
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();

private:
    ui::OptionButton* colorOption(int index) const; // 0..5
};
