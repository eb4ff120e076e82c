#pragma once
// Find Image(s): searches one drive for pictures whose names contain a typed text (case
// counts), lists the full paths of every match, opens the chosen one in the main window and
// deletes one with the Delete key.
#include <QStringList>

#include "filetools/ResultList.h"
#include "ui/Form.h"

class QLabel;
namespace ui {
class DriveListBox;
class Label;
class LongListBox;
class TextBox;
}

class FindImageFrm : public ui::Form, public ui::SingleForm<FindImageFrm> {
public:
    FindImageFrm();

    ui::Label* Label2 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::DriveListBox* Drive1 = nullptr;
    ui::TextBox* txtSearch = nullptr;
    ui::LongListBox* ListFiles = nullptr;
    ui::Label* PicFound = nullptr;   // the status line
    ui::CommandButton* CmdFind = nullptr;
    ui::CommandButton* CmdOpen = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Drive1_Change();
    void txtSearch_Change();
    void CmdFind_Click();
    void CmdCancel_Click();
    void CmdOpen_Click();
    void CmdHelp_Click();
    void ListFiles_DblClick();
    void ListFiles_KeyDown(int& KeyCode, int Shift);
    void ListFiles_MouseDown(int Button, int Shift, float X, float Y);

    bool searching() const { return mSearching; }
    qint64 foundCount() const { return mFoundCount; }

private:
    void status(const QString& text);
    QString driveText() const;
    void selectSearchText();

    bool mSearching = false;
    bool mCancelSearch = false;
    // The matches of the running search, ordered for the list once the walk is done.
    filetools::PathSorter mFound;
    qint64 mFoundCount = 0;
};
