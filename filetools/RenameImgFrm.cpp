// Rename Image(s).
#include "filetools/RenameImgFrm.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "filetools/DialogParts.h"
#include "filetools/FileChecks.h"
#include "folderpicker/FolderCommands.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace {
// Renames the picture chosen in the dialog's file list. The Rename button and a double click both
// run CmdRename_Click, which checks the choice, asks for a name, renames the file and then updates
// what refers to the old path. It sets the hourglass at the start, so its exits go through refuse
// or defaultPointer to reset it.
const QString kTitle = QStringLiteral("Corvala - [Rename Image]");

void defaultPointer() { ui::Screen::setMousePointer(ui::kDefault); }

// Returns nothing, so a check can leave its handler with `return refuse(...)` in one statement.
void refuse(const QString& text)
{
    ui::MsgBox(text, ui::kInformation, kTitle);
    defaultPointer();
}
} // namespace

RenameImgFrm::RenameImgFrm()
    : ui::Form(QStringLiteral("RenameImgFrm")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("RenameImgFrm")))
{
    setCaption(QStringLiteral("Rename Image(s)"));
    setHelpContextID(780);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    filetools::layoutFilePane(this, QStringLiteral("Select File to Rename:"));

    filetools::addCommandColumn(this, CmdRename, QStringLiteral("&Rename"), QStringLiteral("Rename selected file."),
                                &RenameImgFrm::CmdRename_Click, QStringLiteral("Don't rename file."), 405);
    File1->DblClick = [this] { File1_DblClick(); };

    // 5895 is the inner width; the difference adds the window frame, so a frame of 120 makes the
    // form 6015 wide.
    setWidth(5895 + (Width() - ScaleWidth()));
    setHeight(5625 + (Height() - ScaleHeight()));
}

void RenameImgFrm::Form_Load()
{
    CurrentImagePreselection();
    defaultPointer();
}

void RenameImgFrm::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void RenameImgFrm::CmdRename_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    if (File1->ListCount() == 0)
        return refuse(QStringLiteral("There are no files in the selected directory to rename..."));
    // ListIndex is -1 without a choice, and must be ruled out before it is used to fetch the name.
    if (File1->ListIndex() == -1)
        return refuse(QStringLiteral("A file has not been selected, nothing to rename..."));
    const QString oldName = File1->List(File1->ListIndex());
    const QString folder = platform::withBackslash(Dir1->Path());
    // "photo.jpg" gives ".jpg", so a typed "trip" ends up as "trip.jpg".
    const QString oldExtension = platform::Right(oldName, 4);
    if (filetools::isCurrentPicture(folder + oldName))
        return refuse(QStringLiteral("Unable to rename selected file, image is currently open..."));

    QString newName = ui::InputBox(QStringLiteral("Enter a new name for the file:") + gCrLfCrLf + folder + oldName,
                                   kTitle, oldName);
    if (newName.isEmpty())
        return defaultPointer();
    // The extension rule is case-sensitive: "holiday.JPG" for "photo.jpg" gets ".jpg" too.
    if (platform::Right(newName, 4) != oldExtension)
        newName += oldExtension;

    // Asked after the extension is added, so that the final name is judged and not the typed one.
    const QString refusal = filetools::renameRefusal(folder, oldName, newName);
    if (!refusal.isEmpty())
        return refuse(refusal);

    const QString oldPath = folder + oldName;
    QString newPath = folder + newName;
    try {
        // Made from the old path before the rename; follow() runs only once Name has succeeded, as
        // an error thrown there skips it.
        const filetools::PathFollowers followers(oldPath);
        platform::Name(oldPath, newPath);
        setCaption(QStringLiteral("Corvala - [") + newPath + QStringLiteral("]"));
        // Has to come after the rename, because until then the old file still exists.
        RemoveRecentIfMissing(oldPath);
        followers.follow(newPath);
        AddRecentFile(newPath);
        File1->Refresh();
        ui::DoEvents();
        defaultPointer();
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to rename selected file to: ") + newName + gCrLfCrLf + e.description() +
                       QStringLiteral("..."),
                   ui::kCritical, kTitle);
        defaultPointer();
        // Leaves without the question about another file; the dialog stays open for a new try.
        return;
    }
    gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("Would you like to rename another file?"), ui::kYesNo + ui::kQuestion, kTitle));
    // Any answer but No keeps the dialog open, with its list already refreshed.
    if (gMsgAnswer == ui::kNo)
        Unload();
}

void RenameImgFrm::File1_DblClick() { CmdRename_Click(); }

void RenameImgFrm::CmdHelp_Click() { folderpicker::showHelpTopic(780); }

void RenameImgFrm::CmdCancel_Click() { Unload(); }
