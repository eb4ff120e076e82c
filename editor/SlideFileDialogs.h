#pragma once
// The dialogs that load and save slide show files: LoadSlideFile (a folder panel of ".cvq"
// files), LoadRecentFile (the recent slide shows) and SaveSlideFile (folder and name of the
// file to write). The load dialogs hand gMsgAnswer 1 back when the user asks for the other
// one. Outside screen saver mode they load the chosen show into the slide show editor.
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

namespace ui {
class CommandButton;
class Label;
class ListBox;
class TextBox;
}

class LoadSlideFile : public ui::Form, public ui::SingleForm<LoadSlideFile>, public FolderPicker {
    Q_OBJECT
public:
    LoadSlideFile();

    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdRecent = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdRecent_Click();
    void File1_DblClick();
    void File1_KeyUp(int& KeyCode, int Shift);

private:
    bool mSwitch = false; // Recent was pressed
};

class LoadRecentFile : public ui::Form, public ui::SingleForm<LoadRecentFile> {
    Q_OBJECT
public:
    LoadRecentFile();

    ui::Label* Label2 = nullptr;
    ui::ListBox* ListRecent = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdBrowse = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void CmdOK_Click();
    void CmdCancel_Click();
    void CmdBrowse_Click();
    void ListRecent_DblClick();
    void ListRecent_KeyDown(int& KeyCode, int Shift);

private:
    void fillList();
    bool mSwitch = false; // Browse was pressed
};

class SaveSlideFile : public ui::Form, public ui::SingleForm<SaveSlideFile>, public FolderPicker {
    Q_OBJECT
public:
    SaveSlideFile();

    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::TextBox* txtFilename = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;

    void Form_Load() override;
    void Form_Activate() override;
    void File1_Click() override;
    void CmdOK_Click();
    void CmdCancel_Click();

private:
    // The show the box names as the program put it there (the show being saved, a listed
    // show): taken exactly. A name the person typed, or the box's name in another folder, is
    // looked up in the folder in any case.
    QString mKeptPath;
    bool mTyped = false;
};

// Why a typed show name cannot name a file in the chosen folder, as a sentence ("" when it
// can): the new-name rules of the file tools.
QString ShowNameProblem(const QString& name);

// The shared steps of the load dialogs.
namespace slideload {
// The program's "SLIDES" folder in the panel (and current), then path's folder with its file
// selected when it is listed (FolderPicker::fileRowOf, the file the name finds as its folder
// spells it); otherwise the first file, when there is one.
void startIn(FolderPicker& panel, const QString& path);
// The floppy question for a path on A: or B:; true to go on.
bool floppyQuestion(const QString& path);
// The Delete key on a slide show file: false when there was nothing to delete; the list's
// refresh is the caller's.
void deleteShowFile(const QString& path, bool selected);
// Loads path into the editor; a failed read leaves the editor as it was. True when read.
bool loadIntoEditor(const QString& path);
// Lists the root of the current drive once, ignoring errors (the result is not used).
void drivePrime();
}
