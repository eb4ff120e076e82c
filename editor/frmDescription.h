/*
 * Declares a dialog whose handlers share one position, mSlideIndex: a move stores the text box in
 * the global array, then loads the entry it moves to. Form_Load takes the snapshot that an
 * abandoned edit is restored from. Form_Unload relies on mClosing to know whether OK or Cancel has
 * already settled the outcome.
 */
#pragma once
// Edit Slide Descriptions: walks the slides of gSlideFile (gSlideCount of them) and edits
// their descriptions in gSlideDescription in place; Cancel and the close box restore them.
#include <QStringList>

#include "ui/Form.h"

namespace ui {
class CheckBox;
class CommandButton;
class Frame;
class Label;
class MultiLineTextBox;
}

class frmDescription : public ui::Form, public ui::SingleForm<frmDescription> {
    Q_OBJECT
public:
    frmDescription();

    ui::Frame* FrameDesc = nullptr;
    ui::Label* lblFilename = nullptr;
    ui::Frame* Frame1 = nullptr;
    ui::MultiLineTextBox* Text1 = nullptr;
    ui::CheckBox* CheckDescriptions = nullptr;
    ui::CommandButton* CmdPrevious = nullptr;
    ui::CommandButton* CmdNext = nullptr;
    ui::CommandButton* CmdPreview = nullptr;
    ui::CommandButton* CmdFileInfo = nullptr;
    ui::CommandButton* CmdClear = nullptr;
    ui::CommandButton* CmdClearAll = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void ShowFormData();
    void selectAllText();
    void storeText();
    void CheckDescriptions_Click();
    void CmdCancel_Click();
    void CmdClear_Click();
    void CmdClearAll_Click();
    void CmdFileInfo_Click();
    void CmdHelp_Click();
    void CmdNext_Click();
    void CmdOK_Click();
    void CmdPreview_Click();
    void CmdPrevious_Click();
    void lblFilename_Click();
    void Text1_KeyPress(int& KeyAscii);
    void Text1_Change();
    void restore();

    // Counts from 0; change it only after storeText, or the text lands on the wrong slide.
    int mSlideIndex = 0;
    // Descriptions as they were at Form_Load, one for each slide.
    QStringList mSavedDescription;
    bool mClosing = false;
    // True while Text1_Change rewrites the box itself.
    bool mCleaning = false;
};
