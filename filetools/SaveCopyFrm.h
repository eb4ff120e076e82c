#pragma once
// Save Copy: copies the current picture's file to a chosen folder and name, and makes the
// copy the current picture.
#include "filetools/CurrentPathLine.h"
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class QLabel;
namespace ui {
class Label;
class TextBox;
}

class SaveCopyFrm : public ui::Form, public ui::SingleForm<SaveCopyFrm>, public FolderPicker, public filetools::CurrentPathLine {
    Q_OBJECT
public:
    SaveCopyFrm();

    ui::TextBox* txtFilename = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::CommandButton* CmdSave = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void CmdSave_Click();
    void CmdCancel_Click();
};
