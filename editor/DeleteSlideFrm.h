#pragma once
// Delete Slide Show: a slide show file chosen in a folder is deleted, and on request the
// pictures and the sound file it names and its folder when that is left empty. Only files
// the user was shown go: the pictures are listed in the question before any of them goes.
#include <optional>

#include "editor/ShowFiles.h"
#include "folderpicker/FolderPicker.h"
#include "ui/Form.h"

class QLabel;

namespace ui {
class CommandButton;
class Label;
}

class DeleteSlideFrm : public ui::Form, public ui::SingleForm<DeleteSlideFrm>, public FolderPicker {
    Q_OBJECT
public:
    DeleteSlideFrm();

    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    QLabel* Image1 = nullptr;
    ui::CommandButton* CmdDelete = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdHelp = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void CmdDelete_Click();
    void CmdCancel_Click();
    void CmdHelp_Click();

private:
    // Deletes the show with what it takes along; when the show file went, who named it
    // (lastShow: the last show as it will be put back).
    std::optional<showfiles::ShowFollowers> deleteShow(const QString& showPath, const QString& lastShow);
};
