#pragma once
// Find Slide Show(s): walks a whole drive for slide show files whose names hold a text, lists
// them, and plays the one the user opens. The walk yields to the event loop as it goes, so
// Cancel and the close box stop it; the Delete key deletes the selected file.
#include <QStringList>

#include "ui/Form.h"

namespace ui {
class CommandButton;
class DriveListBox;
class Label;
class LongListBox;
class TextBox;
}

class FindSlideFrm : public ui::Form, public ui::SingleForm<FindSlideFrm> {
    Q_OBJECT
public:
    FindSlideFrm();

    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::DriveListBox* Drive1 = nullptr;
    ui::TextBox* txtSearch = nullptr;
    ui::CommandButton* CmdFind = nullptr;
    ui::LongListBox* ListFiles = nullptr;
    ui::Label* PicFound = nullptr;
    ui::CommandButton* CmdOpen = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void CmdFind_Click();
    void CmdOpen_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();

    // The status line's text.
    QString Status() const;
    // Matches of the last search, as counted (the Delete key lowers it).
    qint64 FoundCount() const { return mFoundCount; }

private:
    void Drive1_Change();
    void txtSearch_Change();
    void ListFiles_KeyDown(int& KeyCode, int Shift);
    void ListFiles_MouseDown();
    // Walks the drive from its root; a folder's matches come after those of its sub-folders.
    void SearchFolder(const QString& root, const QString& text);
    void status(const QString& text);
    void enableSearchControls(bool on);
    QString driveText() const;

    bool mSearching = false;
    bool mCancelSearch = false;
    QStringList mFoundPath;
    qint64 mFoundCount = 0;
};
