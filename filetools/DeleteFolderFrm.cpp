// Delete Empty Folder.
#include "filetools/DeleteFolderFrm.h"

#include "app/MainModule.h"
#include "filetools/DialogParts.h"
#include "folderpicker/FolderCommands.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace {
const QString kTitle = QStringLiteral("Corvala");
}

// Lets the user pick a folder and deletes it if it is empty. The button and the Delete key in Dir1
// both lead to CmdDelete_Click, and the hidden File1 serves it as a quick test for files.
DeleteFolderFrm::DeleteFolderFrm()
    : ui::Form(QStringLiteral("DeleteFolderFrm")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("DeleteFolderFrm")))
{
    setCaption(QStringLiteral("Delete Empty Folder"));
    setHelpContextID(710);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Label1 = new ui::Label(this, QStringLiteral("Select an empty folder to delete:"));
    Label1->Move(240, 120, 3855, 255);
    lblMsg = Label1; // one caption on screen; both carry the same text
    Label2 = new ui::Label(this, QStringLiteral("Select Drive:"));
    Label2->Move(240, 450, 3855, 255);
    Label3 = new ui::Label(this, QStringLiteral("Select Directory:"));
    Label3->Move(240, 1110, 3855, 255);
    layoutPane(1, 240, 735, 3855, 2500);
    Dir1->Move(240, 1380, 3855, 2500);
    Drive1->setToolTipText(QStringLiteral("Click to select drive."));
    // The file list only counts the open folder's files.
    File1->setVisible(false);

    Image1 = filetools::addPicture(this, QStyle::SP_DirClosedIcon, 4560, 120, QStringLiteral("Delete selected folder."));
    filetools::addCommandColumn(this, CmdDelete, QStringLiteral("&Delete"), QStringLiteral("Delete the selected folder."),
                                &DeleteFolderFrm::CmdDelete_Click, QStringLiteral("Don't delete a folder."), 1140);
    Dir1->KeyUp = [this](int& k, int s) { Dir1_KeyUp(k, s); };

    // Width() - ScaleWidth() is what the window border takes, so the inside comes out at 5895 by
    // 4140 whatever the border.
    setWidth(5895 + (Width() - ScaleWidth()));
    setHeight(4140 + (Height() - ScaleHeight()));
}

void DeleteFolderFrm::Form_Load()
{
    CurrentImagePreselection();
    ui::Screen::setMousePointer(ui::kDefault);
}

void DeleteFolderFrm::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

// Deletes the open folder after a root check, a file check and a question. Each refusal or failure
// returns with the dialog still open, so another folder can be chosen; only success unloads it.
void DeleteFolderFrm::CmdDelete_Click()
{
    // Brings the list up to date before the path is read. An error here is dropped.
    ignoreErrors([&] { Dir1->Refresh(); });
    const QString folder = Dir1->Path();
    // A drive root such as "C:\" has 3 characters, while the shortest folder below it, such as
    // "C:\A", has 4.
    if (folder.size() <= 3) {
        ui::MsgBox(QStringLiteral("You may not delete the root folder on your hard drive..."), ui::kInformation, kTitle);
        return;
    }
    // Counts files only. A folder that holds nothing but subfolders gets past this test and is
    // refused by RmDir instead.
    if (File1->ListCount() >= 1) {
        ui::MsgBox(QStringLiteral("The selected folder is not empty, unable to delete..."), ui::kInformation, kTitle);
        return;
    }
    gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("You are about to delete the folder:") + gCrLfCrLf + folder + gCrLfCrLf +
                                       QStringLiteral("Are you sure?"),
                                   ui::kYesNo + ui::kQuestion, kTitle));
    if (gMsgAnswer != ui::kYes)
        return;
    try {
        // Only an empty folder goes; a link in its place is refused, never followed.
        platform::RmDir(folder);
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to remove the selected folder.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                   ui::kCritical, kTitle);
        return;
    }
    Unload();
}

// Any key refreshes the list, not just Delete, which then goes through the same checks and
// question as the button.
void DeleteFolderFrm::Dir1_KeyUp(int& KeyCode, int)
{
    ignoreErrors([&] { Dir1->Refresh(); });
    if (KeyCode == ui::kKeyDelete)
        CmdDelete_Click();
}

void DeleteFolderFrm::CmdHelp_Click() { folderpicker::showHelpTopic(710); }

void DeleteFolderFrm::CmdCancel_Click() { Unload(); }
