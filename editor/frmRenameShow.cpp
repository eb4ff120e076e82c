// Rename Slide Show, and the rename step the editor shares.
#include "editor/frmRenameShow.h"

#include "app/MainModule.h"
#include "editor/EditorUi.h"
#include "editor/ShowFiles.h"
#include "editor/SlideFileDialogs.h"
#include "editor/SlideList.h"
#include "filetools/DialogParts.h"
#include "filetools/FileChecks.h"
#include "folderpicker/FolderCommands.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"

using editorui::msg;
using platform::ignoreErrors;

namespace {
const QString kTitle = QStringLiteral("Corvala - [Rename Slide Show]");
}

namespace showrename {

QString refusal(const QString& folder, const QString& oldName, const QString& newName)
{
    return filetools::renameRefusal(folder, oldName, newName, filetools::BadNameText::Own, QStringLiteral("slide show"));
}

// Both paths are formed by plain joining, so folder has to end in a backslash.
void renameShow(const QString& folder, const QString& oldName, const QString& newName)
{
    const QString oldPath = folder + oldName;
    // Asked before the rename: afterwards the old path may find a twin (SAVER.CVQ for saver.cvq).
    const showfiles::ShowFollowers followers(oldPath);
    platform::Name(oldPath, folder + newName);
    // Reached only if the rename succeeded. When Name throws, the recorded paths stay on the old
    // name, which is still the name on disk.
    followers.follow(folder + newName);
}

void reportFailure(const QString& newName, const QString& errorText)
{
    msg(QStringLiteral("Unable to rename slide show to: ") + newName + gCrLfCrLf + errorText + QStringLiteral("..."), ui::kCritical, kTitle);
}

} // namespace showrename

// The drive, directory and file lists come from the FolderPicker base; this constructor adds the
// name box and the commands and hooks into the file list's events.
frmRenameShow::frmRenameShow()
    : ui::Form(QStringLiteral("frmRenameShow")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("frmRenameShow")))
{
    setCaption(QStringLiteral("Rename Slide Show"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setHelpContextID(1350);
    filetools::layoutFilePane(this, QStringLiteral("Select Slide Show to Rename:"));
    CmdFF->setToolTipText(QStringLiteral("Change directory to your Favorite Folder."));
    Label1 = new ui::Label(this, QStringLiteral("Enter New Filename for Slide Show:"));
    Label1->Move(240, 5400, 3855, 255);
    txtFilename = new ui::TextBox(this);
    txtFilename->setObjectName(QStringLiteral("txtFilename"));
    txtFilename->setMaxLength(100);
    setTypedTextBox(txtFilename);
    txtFilename->Move(240, 5670, 3855, 315);
    filetools::addCommandColumn(this, CmdRename, QStringLiteral("&Rename"), QStringLiteral("Rename selected slide show."),
                                &frmRenameShow::CmdRename_Click, QStringLiteral("Don't rename slide show."), 405);
    CmdRename->setObjectName(QStringLiteral("CmdRename"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    File1->DblClick = [this] { File1_DblClick(); };
    File1->MouseUp = [this](int, int, float, float) { File1_MouseUp(); };
    File1->PathChange = [this] { File1_PathChange(); };
    setClientArea(5895, 6270);
}

void frmRenameShow::Form_Load()
{
    slideload::startIn(*this, {});
    // The folder of the last slide show takes precedence over the start folder set above. For
    // C:\Shows\a.cvq the drive is the first two characters, C:. Each step is guarded alone, so a
    // failure leaves the list where it was and the form still opens.
    if (!gLastSlideShow.isEmpty()) {
        ignoreErrors([this] { Drive1->setDrive(platform::Left(gLastSlideShow, 2)); });
        ignoreErrors([this] { Dir1->setPath(slidelist::folderPart(gLastSlideShow)); });
    }
    ui::DoEvents();
    // Puts the selected file's name in the box, as a click would, since no click has happened yet.
    File1_MouseUp();
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmRenameShow::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

// Selects the first file of the new folder so that the name box follows the folder. With an empty
// folder the call below clears the box instead.
void frmRenameShow::File1_PathChange()
{
    ignoreErrors([this] {
        if (File1->ListCount() > 0)
            File1->setListIndex(0);
    });
    File1_MouseUp();
}

// Copies the selected file's name into the box. An empty list clears it, while a list with files
// but no selection leaves the box as it is.
void frmRenameShow::File1_MouseUp()
{
    ignoreErrors([this] {
        if (File1->ListCount() > 0 && File1->ListIndex() >= 0) {
            txtFilename->setText(File1->List(File1->ListIndex()));
            selectName();
        } else if (File1->ListCount() == 0) {
            txtFilename->setText(QString());
        }
    });
}

void frmRenameShow::selectName()
{
    ignoreErrors([this] {
        txtFilename->setSelStart(0);
        // Leaves the last four characters, the dot and a three-letter extension, out of the
        // selection: for saver.cvq, 9 characters, the first 5 are selected and typing replaces
        // just saver. A name shorter than that gives 0, not a negative length.
        txtFilename->setSelLength(std::max(0, int(txtFilename->text().size()) - 4));
        txtFilename->SetFocus();
    });
}

void frmRenameShow::File1_DblClick() { CmdRename_Click(); }

void frmRenameShow::CmdRename_Click()
{
    // A second click or double-click that arrives during DoEvents is dropped here. Each early
    // return further down must therefore restore the default pointer, or Rename would stop
    // responding.
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // Common way out for a refused rename: message, then the pointer. With select true the typed
    // name is marked for correction; the list problems pass false because the name is not at
    // fault.
    const auto refuse = [this](const QString& text, bool select) {
        msg(text, ui::kInformation, kTitle);
        if (select)
            selectName();
        ui::Screen::setMousePointer(ui::kDefault);
    };
    if (File1->ListCount() == 0)
        return refuse(QStringLiteral("There are no slide show files in the selected directory.") + gCrLfCrLf
                          + QStringLiteral("Unable to rename slide show..."),
                      false);
    if (File1->ListIndex() < 0)
        return refuse(QStringLiteral("Select the slide show file that you would like to rename and then try again.") + gCrLfCrLf
                          + QStringLiteral("Unable to rename slide show..."),
                      false);
    // Safe to index only after the two list checks above.
    const QString oldName = File1->List(File1->ListIndex());
    const QString folder = platform::withBackslash(Dir1->Path());
    QString newName = txtFilename->text();
    if (newName.isEmpty()) {
        msg(QStringLiteral("A new filename was not specified, unable to rename slide show..."), ui::kInformation, kTitle);
        ignoreErrors([this] { txtFilename->SetFocus(); });
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    // A typed name that finds a file in any letter case names that file.
    newName = showfiles::typedName(folder, showfiles::withShowExtension(newName));
    // The box now shows the name that will really be used. It has its extension at this point,
    // which selectName counts on if the rename is refused or declined.
    txtFilename->setText(newName);
    // Checked before the question, so the user is not asked to confirm a name that cannot be used.
    if (const QString why = showrename::refusal(folder, oldName, newName); !why.isEmpty())
        return refuse(why, true);
    gMsgAnswer = qint16(msg(QStringLiteral("You are about to rename:") + gCrLfCrLf + oldName + gCrLfCrLf + QStringLiteral("   -- to --")
                                + gCrLfCrLf + newName + gCrLfCrLf + gCrLf + QStringLiteral("Are you sure?"),
                            ui::kYesNo + ui::kQuestion, kTitle));
    if (gMsgAnswer != ui::kYes) {
        selectName();
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    // On failure the form stays open with the name selected for another try; only a completed
    // rename reaches Unload.
    try {
        showrename::renameShow(folder, oldName, newName);
    } catch (const platform::Error& e) {
        showrename::reportFailure(newName, e.description());
        selectName();
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    Unload();
}

void frmRenameShow::CmdCancel_Click() { Unload(); }

void frmRenameShow::CmdHelp_Click() { ignoreErrors([] { folderpicker::showHelpTopic(1350); }); }
