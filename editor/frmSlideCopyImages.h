#pragma once
// Copy Selected Image(s) / Move Selected Image(s) of the slide show editor: the pictures
// selected in the editor's source list go to a folder chosen here, one by one under the copy
// progress window. A move keeps the show's slides, the current picture, the recent pictures
// and the favorites on the moved files.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class QLabel;

namespace platform {
class Error;
}
namespace ui {
class CommandButton;
class Frame;
class Label;
}

class frmSlideCopyImages : public ui::Form, public ui::SingleForm<frmSlideCopyImages>, public FolderPicker {
    Q_OBJECT
public:
    frmSlideCopyImages();

    ui::Frame* Frame1 = nullptr;
    ui::Frame* Frame2 = nullptr;
    ui::Label* lblSourcePath = nullptr;
    ui::Label* lblMsg = nullptr;
    ui::Label* lblNumSelected = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* lblBack = nullptr;
    QLabel* Image1 = nullptr;
    ui::CommandButton* CmdCopy = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdExplore = nullptr;
    ui::CommandButton* CmdHelp = nullptr;

    // Sets the dialog up for moving (the design is copying).
    void setMoveMode();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdCopy_Click();
    void CmdCancel_Click();
    void CmdExplore_Click();
    void CmdHelp_Click();
    void lblSourcePath_Click();

private:
    void endRun(bool changed);
    bool goOnWithSourceKept(const QString& source, const QString& copy, const platform::Error& why);
};
