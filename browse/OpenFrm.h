#pragma once
// Open Image: the drive, folder and file lists, a preview of the selected picture, the
// Delete key, drops from the desktop, and Open, which hands the file to the main window
// through the picture opening.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

namespace ui {
class CheckBox;
class Image;
class Label;
class PictureBox;
class Timer;
}

class OpenFrm : public ui::Form, public ui::SingleForm<OpenFrm>, public FolderPicker {
    Q_OBJECT
public:
    OpenFrm();

    ui::CommandButton* CmdOpen = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdPreview = nullptr;
    ui::CommandButton* CmdNext = nullptr;
    ui::CommandButton* CmdPrevious = nullptr;
    ui::CheckBox* ChkPreview = nullptr;
    ui::PictureBox* picHoldPreview = nullptr;
    ui::Image* picPreview = nullptr;
    ui::Label* lblMsg = nullptr;
    ui::Timer* TimerPreview = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Image* Image1 = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void CmdOpen_Click();
    void CmdCancel_Click();
    void File1_DblClick();
    void File1_KeyUp(int& KeyCode, int Shift);
    void File1_PathChange();
    void picPreview_OLEDragDrop(ui::DataObject& Data, int& Effect, int Button, int Shift, float X, float Y);

    // The preview.
    void CmdPreview_Click();
    void CmdNext_Click();
    void CmdPrevious_Click();
    void picPreview_MouseUp(int Button, int Shift, float X, float Y);
    void ChkPreview_Click();
    void File1_Click() override;
    void TimerPreview_Timer();

private:
    void previewReset();
    void hidePreviewAfterFailure();
    // Selects the entry `step` away from the selection (wrapping), the first when none.
    void moveSelection(int step);
};
