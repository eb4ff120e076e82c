#pragma once
// Copy Image(s) and Move Image(s): one dialog design with two classes. A source pane with a
// multiple-selection file list, a destination pane, and one command that copies or moves the
// selected pictures under the copy progress window, asking before it replaces a file. Files
// dragged from the list onto the destination folder list run the same command.
//
// What differs between the two is one row of data (CopyMoveTexts); the procedure is shared.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

namespace platform {
class FolderCopies;
}
namespace ui {
class Frame;
class Label;
}

namespace filetools {
class ListDrag;

// Everything in which the move dialog differs from the copy dialog.
struct CopyMoveTexts {
    const char* form;
    const char* caption;
    bool move;
    const char* commandCaption;
    const char* commandTip;
    const char* cancelTip;
    int helpContextId;            // 0: none
    double selectLeft[3];         // CmdAll, CmdNone, CmdInverse
    double selectWidth[3];
    const char* noFiles;
    const char* noneSelected;
    const char* samePaths;
    const char* confirmOne;       // "Copy the file:"
    const char* confirmMany;      // "Copy "
    const char* preparing;        // after the product name
    const char* perFile;
    const char* cancelled;
    const char* aborting;
};
const CopyMoveTexts& copyTexts();
const CopyMoveTexts& moveTexts();

} // namespace filetools

class CopyMoveImagesFrm : public ui::Form, public FolderPicker {
public:
    explicit CopyMoveImagesFrm(const filetools::CopyMoveTexts& texts);
    ~CopyMoveImagesFrm() override;

    const filetools::CopyMoveTexts& texts() const { return texts_; }
    qint16 dragKind() const { return mDragKind; }

    ui::Frame* Frame1 = nullptr;
    ui::Frame* Frame2 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* lblBack = nullptr;
    ui::CommandButton* CmdCopy = nullptr;
    ui::CommandButton* CmdCancel = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdCopy_Click();
    void CmdCancel_Click();
    void File1_KeyUp(int& KeyCode, int Shift);
    void File1_MouseDown(int Button, int Shift, float X, float Y);
    void Dir2_DragDrop();

private:
    void fileStep(platform::FolderCopies& into, const QString& source, const QString& name);
    void endRun(bool cancelled, const QString& failedPath, const QString& errorText);

    const filetools::CopyMoveTexts& texts_;
    filetools::ListDrag* drag_ = nullptr;
    qint16 mDragKind = 0;
};

class frmCopyImages : public CopyMoveImagesFrm, public ui::SingleForm<frmCopyImages> {
public:
    frmCopyImages() : CopyMoveImagesFrm(filetools::copyTexts()) {}
};

class frmMoveImages : public CopyMoveImagesFrm, public ui::SingleForm<frmMoveImages> {
public:
    frmMoveImages() : CopyMoveImagesFrm(filetools::moveTexts()) {}
};
