#pragma once
// Rename Slide Show: a slide show file chosen in a folder gets a new name in that folder.
// The rename itself (with its books: recent slide shows, the screen saver's show and the last
// show) is shared with the editor's own Rename Slide Show.
#include <QString>

#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

namespace ui {
class CommandButton;
class Label;
class TextBox;
}

namespace showrename {
// Why a new show name cannot be used, as the message of the refusal ("" when it can); the
// name already has its extension. `folder` ends in a backslash.
QString refusal(const QString& folder, const QString& oldName, const QString& newName);
// Renames folder & oldName to folder & newName, never replacing a file, and keeps the
// recent slide shows, CurrentSaver and gLastSlideShow on that very file
// (showfiles::ShowFollowers). Throws platform::Error.
void renameShow(const QString& folder, const QString& oldName, const QString& newName);
// "Unable to rename slide show to: " + name ... with the error, critical icon.
void reportFailure(const QString& newName, const QString& errorText);
}

class frmRenameShow : public ui::Form, public ui::SingleForm<frmRenameShow>, public FolderPicker {
    Q_OBJECT
public:
    frmRenameShow();

    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::TextBox* txtFilename = nullptr;
    ui::CommandButton* CmdRename = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdRename_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();

private:
    void File1_DblClick();
    void File1_MouseUp();
    void File1_PathChange();
    void selectName();
};
