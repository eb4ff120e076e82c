#pragma once
// Delete Images On Floppy: deletes pictures in the floppy root for good (never into the
// trash), read-only ones too, optionally with their thumbnail files: files of the same base
// name that a camera put beside them.
#include <QStringList>

#include "ui/Form.h"

class QLabel;
namespace ui {
class CheckBox;
class FileListBox;
class Label;
class TextBox;
}

class frmDeleteFloppy : public ui::Form, public ui::SingleForm<frmDeleteFloppy> {
public:
    frmDeleteFloppy();

    ui::Label* lblMsg = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::FileListBox* File1 = nullptr;
    ui::CommandButton* CmdSelectAll = nullptr;
    ui::CommandButton* CmdSelectNone = nullptr;
    ui::CommandButton* CmdInverse = nullptr;
    ui::CommandButton* CmdRefresh = nullptr;
    ui::CheckBox* CheckDelThumbnail = nullptr;
    ui::TextBox* txtExt = nullptr;
    ui::CommandButton* CmdAllThumbnails = nullptr;
    ui::CommandButton* CmdCopy = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void CmdCopy_Click();
    void CheckDelThumbnail_Click();
    void CmdAllThumbnails_Click();
    void txtExt_KeyPress(int& KeyAscii);
    void CmdRefresh_Click();
    void CmdCancel_Click();

    // The thumbnail files deleted with a floppy picture (full paths), for the options shown.
    // listed: the names of the floppy's root, read once for the command.
    QStringList companionsOf(const QString& path, const QStringList& listed) const;

private:
    void deleteOne(const QString& path);
    void finish();

    bool mFloppyUnreadable = false;
};
