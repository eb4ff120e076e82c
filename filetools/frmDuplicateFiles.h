#pragma once
// Search For Duplicate Files: finds pictures of the same name, without regard to case, on the
// drives the user selects, lists them grouped by name, and opens, previews, deletes or
// describes a listed file.
#include <QPointF>
#include <QString>
#include <functional>

#include "filetools/DuplicateTable.h"
#include "ui/Form.h"

class QLabel;
namespace ui {
class Label;
class ListBox;
class LongListBox;
}

class frmDuplicateFiles : public ui::Form, public ui::SingleForm<frmDuplicateFiles> {
public:
    frmDuplicateFiles();

    ui::Label* Label2 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::ListBox* ListDrives = nullptr;
    ui::CommandButton* CmdAll = nullptr;
    ui::CommandButton* CmdNone = nullptr;
    ui::CommandButton* CmdFixed = nullptr;
    ui::CommandButton* CmdRemovable = nullptr;
    ui::CommandButton* CmdCDROM = nullptr;
    ui::CommandButton* CmdNetwork = nullptr;
    ui::CommandButton* CmdFind = nullptr;
    ui::Label* picStatus = nullptr;   // the status line
    ui::LongListBox* ListFiles = nullptr;
    ui::CommandButton* CmdOpen = nullptr;
    ui::CommandButton* CmdPreview = nullptr;
    ui::CommandButton* CmdDelete = nullptr;
    ui::CommandButton* CmdShowPath = nullptr;
    ui::CommandButton* CmdClose = nullptr;
    ui::CommandButton* CmdHelp = nullptr;
    QLabel* Image1 = nullptr;

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void CmdFixed_Click();
    void CmdRemovable_Click();
    void CmdCDROM_Click();
    void CmdNetwork_Click();
    void CmdAll_Click();
    void CmdNone_Click();
    void ListDrives_MouseMove(int Button, int Shift, float X, float Y);
    void CmdFind_Click();
    // Part 2: the listed files.
    void CmdOpen_Click();
    void CmdPreview_Click();
    void ListFiles_DblClick();
    void CmdDelete_Click();
    void ListFiles_KeyDown(int& KeyCode, int Shift);
    void CmdShowPath_Click();
    void CmdClose_Click();
    void CmdHelp_Click();

    bool searching() const { return mSearching; }
    const filetools::DuplicateTable& table() const { return mTable; }

private:
    struct ButtonRow {
        ui::CommandButton** button;
        const char* name;
        const char* caption;
        const char* tip;
        void (frmDuplicateFiles::*handler)();
    };
    void addButtons(const ButtonRow* rows, int count, const std::function<QPointF(int)>& place);
    void status(const QString& text);
    void selectKind(const QString& label, const QString& notFound);
    void search();
    void cancel();
    void setSearchButtons(bool enabled);
    // The first steps of Open, Preview, Delete and Show Info; "" when they refused.
    QString selectedPath(const QString& noneSelected);

    bool mCancelSearch = false;
    bool mSearching = false;
    filetools::DuplicateTable mTable;
};
