// Delete Image(s).
#include "filetools/DeleteImgFrm.h"

#include "app/MainModule.h"
#include "filetools/DialogParts.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "filetools/FileChecks.h"
#include "folderpicker/FolderCommands.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/LongCommand.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace {
// Turns the selection in the folder and file lists into shell deletes, and an emptied folder into
// an offer to remove it. CmdDelete_Click is the main path: it handles an already empty folder
// first, then counts the selection, then takes a branch for several files or for one. The Delete
// key in the folder list selects all files and joins that path, while in the file list it deletes
// the current entry by itself. The handlers share the globals gReturnText (the path at hand) and
// gMsgAnswer (first a count, later an answer), so each must be set again before its next use.
const QString kTitle = QStringLiteral("Corvala");

void defaultPointer() { ui::Screen::setMousePointer(ui::kDefault); }

void hourglass()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    // Lets the pointer change show before the work that follows holds up the GUI thread.
    ui::DoEvents();
}

void folderFailure(const platform::Error& e)
{
    ui::MsgBox(QStringLiteral("Unable to delete the selected directory.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
               ui::kCritical, kTitle);
}
} // namespace

DeleteImgFrm::DeleteImgFrm()
    : ui::Form(QStringLiteral("DeleteImgFrm")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("DeleteImgFrm")))
{
    setCaption(QStringLiteral("Delete Image(s)"));
    setHelpContextID(690);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    filetools::layoutFilePane(this, QStringLiteral("Select File(s) to delete:"));
    CmdSelectAll->Move(240, 5400, 1260, 375);
    CmdSelectNone->Move(1545, 5400, 1260, 375);
    CmdInverse->Move(2850, 5400, 1245, 375);

    Image1 = filetools::addPicture(this, QStyle::SP_TrashIcon, 4560, 405,
                                   QStringLiteral("Deleted files will NOT be stored in recycle bin!"));
    filetools::addCommandColumn(this, CmdDelete, QStringLiteral("&Delete"), QStringLiteral("Delete the selected file(s)."),
                                &DeleteImgFrm::CmdDelete_Click, QStringLiteral("Don't delete any files."), 1200);
    Dir1->KeyUp = [this](int& k, int s) { Dir1_KeyUp(k, s); };
    File1->KeyUp = [this](int& k, int s) { File1_KeyUp(k, s); };

    // Adds what the window frame takes, so the client area is 5895 by 6105 twips whatever the
    // frame. With a frame 120 twips wider than the client, the width set is 6015.
    setWidth(5895 + (Width() - ScaleWidth()));
    setHeight(6105 + (Height() - ScaleHeight()));
}

void DeleteImgFrm::Form_Load()
{
    CurrentImagePreselection();
    defaultPointer();
}

// Empty: no subfolder in the folder list and no plain file in the folder.
bool DeleteImgFrm::folderIsEmpty()
{
    // Stays false when a call below throws, so a folder that cannot be read counts as not empty
    // and is not offered for removal.
    bool empty = false;
    ignoreErrors([&] {
        empty = Dir1->ListCount() == 0 && platform::Dir(platform::withBackslash(Dir1->Path()) + QStringLiteral("*")).isEmpty();
    });
    return empty;
}

// The question of an emptied folder; true when the user did not answer No.
bool DeleteImgFrm::askRemoveFolder(const QString& folder)
{
    gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("This directory is empty:") + gCrLfCrLf + folder + gCrLfCrLf +
                                       QStringLiteral("Would you like to delete it?"),
                                   ui::kYesNo + ui::kQuestion, kTitle));
    return gMsgAnswer != ui::kNo;
}

// Ends a run by closing the dialog, after failures too. Callers do nothing more with the form
// afterwards.
void DeleteImgFrm::finish()
{
    ui::DoEvents();
    defaultPointer();
    Unload();
}

void DeleteImgFrm::CmdDelete_Click()
{
    gReturnText = platform::withBackslash(Dir1->Path());
    // Tested before the file count: an empty folder also has an empty file list and would
    // otherwise only get the message that there is nothing to delete.
    if (folderIsEmpty()) {
        if (!askRemoveFolder(Dir1->Path())) {
            defaultPointer();
            return;
        }
        try {
            platform::RmDir(Dir1->Path());
        } catch (const platform::Error& e) {
            folderFailure(e);
        }
        finish();
        return;
    }
    // Reached when the folder holds subfolders, or files that the list does not show.
    if (File1->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("There are no files in the selected directory to delete."), ui::kInformation, kTitle);
        return;
    }
    // From here the dialog is busy: only its Cancel acts, and that stops the run after the
    // file under way.
    ui::LongCommand run(*this, CmdCancel);
    hourglass();
    // Serves as the counter of selected files until a question box overwrites it with the answer.
    gMsgAnswer = 0;
    for (int i = 0; i < File1->ListCount(); ++i)
        if (File1->Selected(i))
            ++gMsgAnswer;
    if (gMsgAnswer == 0) {
        ui::MsgBox(QStringLiteral("Nothing was selected to delete.") + gCrLfCrLf +
                       QStringLiteral("Select the file(s) that you want to delete and then try again..."),
                   ui::kInformation, kTitle);
        defaultPointer();
        return;
    }
    // Only several files get a question from this form: 1234 selected files are announced as
    // "1,234". A single file goes straight to the shell call in the else branch.
    if (gMsgAnswer > 1) {
        gReturnText = platform::withBackslash(Dir1->Path());
        gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("You are about to delete ") + platform::Format(double(gMsgAnswer), QStringLiteral("###,###")) +
                                           QStringLiteral(" files from the directory:") + gCrLfCrLf + gReturnText + gCrLfCrLf +
                                           QStringLiteral("Are you sure?"),
                                       ui::kYesNo + ui::kQuestion, kTitle));
        if (gMsgAnswer == ui::kNo) {
            defaultPointer();
            return;
        }
        try {
            // The cap keeps the index within qint16 for the copy to gCounter: the highest value is
            // 32766.
            const int n = qMin(File1->ListCount(), 32767);
            // Its own index: gCounter is every list loop's, the selection commands' too.
            for (int i = 0; i < n; ++i) {
                gCounter = qint16(i);
                if (!File1->Selected(i))
                    continue;
                // A long delete repaints when a frame is due, not per file.
                ui::DoEventsWhenDue();
                // Asked right after events were let run, since that is when a Cancel click
                // arrives. Files already deleted stay deleted.
                if (run.cancelled())
                    break;
                const QString path = gReturnText + File1->List(i);
                if (filetools::isCurrentPicture(path)) {
                    ui::MsgBox(QStringLiteral("Unable to delete:") + gCrLfCrLf + path + gCrLfCrLf +
                                   QStringLiteral("Image is currently open..."),
                               ui::kInformation, kTitle);
                    // Passes over the open picture only; the rest of the selection is still
                    // deleted.
                    continue;
                }
                ShellDeleteFileExact(path, platform::False);
                RemoveRecentIfMissing(path);
            }
        } catch (const platform::Error& e) {
            // The try block surrounds the whole loop, so the first error ends the run, with the
            // earlier files already gone and the later ones untouched.
            ui::MsgBox(QStringLiteral("Unable to delete all of the selected files.") + gCrLfCrLf + e.description() +
                           QStringLiteral("..."),
                       ui::kCritical, kTitle);
            finish();
            return;
        }
    } else {
        int one = 0;
        // Needs no upper bound: the count above found exactly one selected entry, and no events
        // have run since.
        while (!File1->Selected(one))
            ++one;
        gReturnText = platform::withBackslash(Dir1->Path()) + File1->List(one);
        if (filetools::isCurrentPicture(gReturnText)) {
            ui::MsgBox(QStringLiteral("Unable to delete this file, image is currently open..."), ui::kInformation, kTitle);
            // The dialog stays open here, so another file can be chosen.
            defaultPointer();
            return;
        }
        try {
            ShellDeleteFileExact(gReturnText, platform::True);
            RemoveRecentIfMissing(gReturnText);
        } catch (const platform::Error& e) {
            ui::MsgBox(QStringLiteral("Unable to delete the selected file.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                       ui::kCritical, kTitle);
            finish();
            return;
        }
    }
    // Cancelled: the dialog closes as its Cancel does, asking nothing more.
    if (run.cancelled()) {
        finish();
        return;
    }
    // Set anew because the single-file branch left a full file path here, and the folder is needed
    // for the question and RmDir.
    gReturnText = platform::withBackslash(Dir1->Path());
    // Brings the subfolder count up to date, as folderIsEmpty relies on it.
    ignoreErrors([&] { Dir1->Refresh(); });
    if (folderIsEmpty()) {
        if (!askRemoveFolder(gReturnText)) {
            // Needed only on No, when the dialog stays open and would still list the deleted
            // files; otherwise it closes.
            ignoreErrors([&] { File1->Refresh(); });
            defaultPointer();
            return;
        }
        try {
            platform::RmDir(gReturnText);
        } catch (const platform::Error& e) {
            folderFailure(e);
        }
    }
    finish();
}

void DeleteImgFrm::Dir1_KeyUp(int& KeyCode, int)
{
    ignoreErrors([&] { Dir1->Refresh(); });
    if (KeyCode != ui::kKeyDelete)
        return;
    hourglass();
    gReturnText = platform::withBackslash(Dir1->Path());
    if (folderIsEmpty()) {
        if (!askRemoveFolder(gReturnText)) {
            defaultPointer();
            return;
        }
        try {
            platform::RmDir(gReturnText);
        } catch (const platform::Error& e) {
            folderFailure(e);
        }
        // Finds the parent by dropping the trailing backslash and then cutting back to the one
        // before: "C:\Pics\Old\" becomes "C:\Pics\Old", then "C:\Pics\". Without the first step
        // the loop would stop at once on the folder itself.
        QString parent = gReturnText.left(gReturnText.size() - 1);
        while (!parent.isEmpty() && !parent.endsWith(QLatin1Char('\\')))
            parent.chop(1);
        gReturnText = parent;
        ignoreErrors([&] { Dir1->setPath(gReturnText); });
        defaultPointer();
        return;
    }
    if (File1->ListCount() > 0) {
        // Hands the whole folder to CmdDelete_Click, which counts the selection and asks first
        // when there is more than one file.
        File1->setAllSelected(true);
        defaultPointer();
        CmdDelete_Click();
        return;
    }
    // Left over are folders without listed files that still did not pass as empty, such as one
    // holding only subfolders.
    ui::MsgBox(QStringLiteral("Unable to delete the directory:") + gCrLfCrLf + gReturnText + gCrLfCrLf +
                   QStringLiteral("The selected path is not empty..."),
               ui::kInformation, kTitle);
    defaultPointer();
}

void DeleteImgFrm::File1_KeyUp(int& KeyCode, int)
{
    if (KeyCode != ui::kKeyDelete)
        return;
    // Without a current entry there is no name to build a path from.
    if (File1->ListIndex() == -1)
        return;
    hourglass();
    try {
        // Takes the current entry, not the selection, so other selected files are left alone.
        gReturnText = platform::withBackslash(Dir1->Path()) + File1->List(File1->ListIndex());
        if (filetools::isCurrentPicture(gReturnText)) {
            ui::MsgBox(QStringLiteral("Unable to delete this file, image is currently open..."), ui::kInformation, kTitle);
            defaultPointer();
            return;
        }
        ShellDeleteFileExact(gReturnText, platform::True);
        RemoveRecentIfMissing(gReturnText);
        // The dialog stays open after this delete, so the list must drop the entry.
        File1->Refresh();
        ui::DoEvents();
        defaultPointer();
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to delete the selected file.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                   ui::kCritical, kTitle);
        defaultPointer();
    }
}

void DeleteImgFrm::CmdHelp_Click() { folderpicker::showHelpTopic(690); }

void DeleteImgFrm::CmdCancel_Click() { Unload(); }
