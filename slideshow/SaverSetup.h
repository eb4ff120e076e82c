#pragma once
// The Screen Saver Settings dialog: the show the screen saver plays (CurrentSaver), the
// playing options stored in that show, and the player's screen saver settings.
#include <QString>
#include <QStringList>

#include "ui/Form.h"

namespace ui {
class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class Image;
class Label;
class OptionButton;
}

class SaverSetup : public ui::Form, public ui::SingleForm<SaverSetup> {
public:
    SaverSetup();

    ui::Label* Label1 = nullptr;
    ui::Label* lblFrame = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Image* Image1 = nullptr;
    ui::Label* lblVersion = nullptr;
    ui::Frame* Frame4 = nullptr;
    ui::CommandButton* CmdSelectFile = nullptr;
    ui::Label* lblCurrentFileMsg = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* lblCurrentFile = nullptr;
    ui::Frame* FramePasswords = nullptr;
    ui::Label* lblPassMsg = nullptr;
    ui::ComboBox* ComboPassDelay = nullptr;
    ui::CommandButton* CmdPassChange = nullptr;
    ui::Frame* SoundFrame = nullptr;
    ui::OptionButton* OptionNoSound = nullptr;
    ui::OptionButton* OptionYesSound = nullptr;
    ui::Label* lblSoundFile = nullptr;
    ui::Image* ImageCDROM = nullptr;
    ui::Frame* Frame3 = nullptr;
    ui::CheckBox* CheckStartLast = nullptr;
    ui::CheckBox* CheckRandom = nullptr;
    ui::Label* Label2 = nullptr;
    ui::ComboBox* ComboInterval = nullptr;
    ui::Image* Image3 = nullptr;
    ui::Frame* Frame2 = nullptr;
    ui::OptionButton* Option1 = nullptr;
    ui::OptionButton* Option2 = nullptr;
    ui::OptionButton* Option3 = nullptr;
    ui::OptionButton* Option4 = nullptr;
    ui::OptionButton* Option5 = nullptr;
    ui::OptionButton* Option6 = nullptr;
    ui::Label* lblColor = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdOK = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdSelectFile_Click();
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();
    void CmdPassChange_Click();
    void Image1_Click();
    void lblColor_Click();
    void lblCurrentFile_Click();
    void lblSoundFile_Click();

    // What the last read of the show in lblCurrentFile gave: whether it was read whole (OK
    // writes only such a show), the system's reason where it could not be opened or read
    // (unopened: not at all), and the show's values as the dialog then shows them (corrections
    // made), which OK compares to decide whether the show's own values changed.
    void setShowAsRead(bool whole, bool unopened, const QString& failure)
    {
        showReadWhole_ = whole;
        showUnopened_ = unopened;
        showFailure_ = failure;
        showAsRead_ = showValuesShown();
    }

private:
    ui::OptionButton* colorOption(int index) const;
    int selectedColor() const;   // 0..5; 5 when none of the first five is selected
    // The sound mode, interval and random order as OK takes them from the controls.
    void takeShowValues();
    // The header lines OK would write from the controls as they stand; the slide settings in
    // memory are left as they are.
    QStringList showValuesShown();
    bool showReadWhole_ = false;
    bool showUnopened_ = false;
    QString showFailure_;
    QStringList showAsRead_;
};

// Reads the show named by SaverSetup.lblCurrentFile into the slide list and shows its
// settings in the dialog. Returns whether the whole show was read.
bool LoadSaverSlideShow();
// Writes the slide list and slide settings to the show named by SaverSetup.lblCurrentFile.
// Returns whether the file was written.
bool SaveSaverSlideShow();

// What the load dialogs do in screen saver mode once the user has picked a show: the path
// goes into the dialog (drive letter upper-cased) and the show is read.
void ChooseSaverShow(const QString& path);

// The interval list's entry for a show's interval: 0 counts as 5 seconds, above 60 as 60,
// below 1 as 1 second.
int SaverIntervalIndex(int seconds);
