#pragma once
// Export JPG and Export BMP: the current picture written under a chosen folder and name (JPEG
// at a chosen quality); the written file becomes the current picture.
#include "filetools/CurrentPathLine.h"
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class QLabel;
namespace ui {
class ComboBox;
class Label;
class TextBox;
}

// What the twins share; `jpeg` chooses the JPEG dialog's parts.
class ExportFrmBase : public ui::Form, public FolderPicker, public filetools::CurrentPathLine {
    Q_OBJECT
public:
    ExportFrmBase(const QString& name, bool jpeg);

    ui::Label* Label1 = nullptr;  // JPEG only
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::TextBox* txtFilename = nullptr;
    ui::ComboBox* ComboQuality = nullptr;  // JPEG only
    ui::CommandButton* CmdExport = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    QLabel* Image1 = nullptr;
    ui::Label* lblBack = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdExport_Click();
    void CmdCancel_Click();

private:
    bool jpeg_;
    QString extension() const;  // "JPG" or "BMP"
};

class ExportJpgFrm : public ExportFrmBase, public ui::SingleForm<ExportJpgFrm> {
    Q_OBJECT
public:
    ExportJpgFrm();
};

class ExportBmpFrm : public ExportFrmBase, public ui::SingleForm<ExportBmpFrm> {
    Q_OBJECT
public:
    ExportBmpFrm();
};

// The proposed name of an export: the current picture's name with the text after its last
// dot replaced by the extension ("Sea.jpeg" gives "Sea.JPG").
QString ExportProposal(const QString& currentImage, const QString& extension);
