#pragma once
// Copy Images From Floppy To Floppy: with one drive, the selected pictures are staged in a
// folder of their own under the temporary folder, the destination disk is asked for, the
// pictures are written to it (asking before a file is replaced), and the staging folder goes.
#include <QString>

#include "ui/Form.h"

class QLabel;
namespace ui {
class FileListBox;
class Frame;
class Label;
}

class frmDiskcopy : public ui::Form, public ui::SingleForm<frmDiskcopy> {
public:
    frmDiskcopy();

    ui::Frame* Frame1 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* lblBack = nullptr;
    ui::FileListBox* File1 = nullptr;
    ui::CommandButton* CmdAll = nullptr;
    ui::CommandButton* CmdNone = nullptr;
    ui::CommandButton* CmdInverse = nullptr;
    ui::CommandButton* CmdNewDisk = nullptr;
    ui::CommandButton* CmdCopy = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void CmdCopy_Click();
    void CmdNewDisk_Click();
    void CmdHelp_Click();
    void CmdCancel_Click();

    // The staging folder of the run under way ("" between runs).
    QString stagingFolder() const { return staging_; }

private:
    void cleanUp(bool showStep);
    void abort(const QString& text);

    bool mFloppyUnreadable = false;
    QString staging_;
};
