// Copy Images From Floppy To Floppy.
#include "filetools/frmDiskcopy.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "filetools/DialogParts.h"
#include "filetools/FloppyAccess.h"
#include "filetools/WaitCopyFrm.h"
#include "folderpicker/FolderCommands.h"
#include "folderpicker/FolderPicker.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;
namespace floppy = filetools::floppy;

namespace {
const QString kTitle = QStringLiteral("Corvala");
void defaultPointer() { ui::Screen::setMousePointer(ui::kDefault); }
// Dereferenced with no null check, so a spec must be registered under exactly this name. The
// captions and tips in the constructor and the three selection buttons all draw on it.
const folderpicker::SelectionSpec& selection() { return *folderpicker::selectionSpec(QStringLiteral("frmDiskcopy")); }

// A folder of the run's own in the temporary folder: the temporary folder itself may hold
// files of the same names ("Untitled.BMP" with an unsaved picture) that staging must not touch.
QString makeStagingFolder()
{
    const QString temp = GetTempDir();
    // Counts up until a name is free, and a plain file of that name counts as taken too. If
    // "~DISKCOPY1" is still there from an earlier run, this one gets "~DISKCOPY2".
    for (int n = 1;; ++n) {
        const QString folder = temp + QStringLiteral("~DISKCOPY") + QString::number(n);
        if (platform::entryExists(folder))
            continue;
        // A platform::Error from here is not handled in this function; CmdCopy_Click catches it
        // and aborts the run.
        platform::MkDir(folder);
        // The closing backslash is part of the result because cleanUp appends bare file names to
        // it.
        return folder + QLatin1Char('\\');
    }
}
} // namespace

frmDiskcopy::frmDiskcopy() : ui::Form(QStringLiteral("frmDiskcopy"))
{
    setCaption(QStringLiteral("Copy Images From Floppy To Floppy"));
    setHelpContextID(670);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    const folderpicker::SelectionSpec& sel = selection();

    lblBack = new ui::Label(this);
    lblBack->Move(0, 0, 6255, 5175);
    lblBack->setBackColor(ui::RGB(192, 192, 192));
    lblBack->setBackStyle(1);
    Frame1 = new ui::Frame(this, QStringLiteral("Select File(s):"));
    Frame1->setFontBold(true);
    Frame1->Move(240, 240, 4335, 4695);
    Label5 = new ui::Label(Frame1, QStringLiteral("Select File(s):"));
    Label5->setFontBold(false);
    Label5->Move(240, 390, 3855, 255);
    // The order matters: the frame is lowered first and the background label after it, so the
    // label ends up at the very bottom. The other way round, the grey background would cover the
    // frame.
    Frame1->lower();
    lblBack->lower();

    File1 = new ui::FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setMultiSelect(ui::kMultiSelectSimple);
    // A pattern that cannot be set must not stop the dialog from being built.
    ignoreErrors([&] { File1->setPattern(floppy::pattern()); });
    // The list is a child of the form, not of Frame1, so the frame's own offset of 240 is added by
    // hand: 240 + 225 puts it 465 from the form's left edge. The buttons below follow the same
    // scheme, and moving the frame means moving them all.
    File1->Move(240 + 225, 240 + 675, 3885, 2895);
    File1->MouseMove = [this](int b, int, float, float) { folderpicker::dragSelect(*File1, b); };
    CmdAll = new ui::CommandButton(this, sel.allCaption);
    CmdNone = new ui::CommandButton(this, sel.noneCaption);
    CmdInverse = new ui::CommandButton(this, QStringLiteral("&Inverse"));
    CmdAll->setToolTipText(sel.allTip);
    CmdNone->setToolTipText(sel.noneTip);
    CmdInverse->setToolTipText(QStringLiteral("Inverse selections."));
    CmdAll->Move(240 + 240, 240 + 3660, 1305, 375);
    CmdNone->Move(240 + 1560, 240 + 3660, 1305, 375);
    CmdInverse->Move(240 + 2880, 240 + 3660, 1185, 375);
    CmdAll->Click = [this] { folderpicker::selectAll(*File1, selection()); };
    CmdNone->Click = [this] { folderpicker::selectNone(*File1, selection()); };
    CmdInverse->Click = [this] { folderpicker::inverseSelection(*File1, selection()); };
    CmdNewDisk = new ui::CommandButton(this, QStringLiteral("&Read Another Disk"));
    CmdNewDisk->setObjectName(QStringLiteral("CmdNewDisk"));
    CmdNewDisk->setToolTipText(QStringLiteral("Read the contents of another floppy disk."));
    CmdNewDisk->Move(240 + 240, 240 + 4140, 3825, 375);
    CmdNewDisk->Click = [this] { CmdNewDisk_Click(); };

    Image1 = filetools::addPicture(this, QStyle::SP_DriveFDIcon, 5040, 480,
                                   QStringLiteral("Copy the selected images to another floppy disk."));
    filetools::addCommandColumn(this, CmdCopy, QStringLiteral("C&opy"), QStringLiteral("Copy the selected files to another floppy disk."),
                                &frmDiskcopy::CmdCopy_Click, QStringLiteral("Click here to cancel file copy."), 1320);
    // Uses the pointers that addCommandColumn has just filled in, so this loop cannot move above
    // that call.
    for (ui::CommandButton* b : {CmdCopy, CmdCancel, CmdHelp})
        b->setLeft(4740);

    // The inner area has to match lblBack, 6255 by 5175. The difference between outer and inner
    // size adds the window border: with a border of 90 in all, the form becomes 6345 wide.
    setWidth(6255 + (Width() - ScaleWidth()));
    setHeight(5175 + (Height() - ScaleHeight()));
}

void frmDiskcopy::Form_Load()
{
    // Only remembered here; Form_Activate passes the flag on for the message.
    mFloppyUnreadable = !floppy::listRoot(*File1);
    defaultPointer();
}

void frmDiskcopy::Form_Activate() { floppy::reportUnreadable(*this, mFloppyUnreadable, floppy::Kind::Copy); }

void frmDiskcopy::Form_Unload(int&) { floppy::unloading(); }

void frmDiskcopy::CmdCancel_Click() { Unload(); }

void frmDiskcopy::CmdNewDisk_Click() { floppy::readAnotherDisk(*File1, floppy::Kind::Copy); }

void frmDiskcopy::CmdHelp_Click() { folderpicker::showHelpTopic(670); }

// Removes the staging folder with what it holds; with `showStep` the progress window says so.
void frmDiskcopy::cleanUp(bool showStep)
{
    // abort passes false because it has already closed the progress window; a run that reaches its
    // end passes true while the window is still up.
    if (showStep && WaitCopyFrm::isLoaded()) {
        WaitCopyFrm::instance().lblMsg->setCaption(kTitle + QStringLiteral(" is removing temporary files..."));
        ui::DoEvents();
    }
    // Empty when the staging folder could not be made. Without this test the listing and deleting
    // below would run on bare names with no folder in front.
    if (!staging_.isEmpty()) {
        QStringList names;
        // Each step has its own guard, so one file that cannot be deleted does not keep the
        // others. The folder then stays behind, and staging_ is cleared all the same; the next run
        // picks a free number.
        ignoreErrors([&] { names = platform::listFiles(staging_, QStringLiteral("*"), true); });
        for (const QString& n : names)
            ignoreErrors([&] { platform::KillExact(staging_ + n); });
        ignoreErrors([&] { platform::RmDir(staging_); });
        staging_.clear();
    }
    ui::DoEvents();
}

// A staging or writing failure: the message, the staging folder gone, the dialog closed.
void frmDiskcopy::abort(const QString& text)
{
    // Unload comes last because cleanUp still needs staging_. Callers return straight after abort,
    // since the dialog is on its way out.
    floppy::closeProgress();
    ui::MsgBox(text, ui::kCritical, kTitle);
    cleanUp(false);
    defaultPointer();
    Unload();
}

// Copies in two passes through the staging folder: source floppy to staging_, a prompt to change
// disks, then staging_ to the floppy. The returns before Hide leave the dialog open; from
// checkDisk onwards each way out unloads it.
void frmDiskcopy::CmdCopy_Click()
{
    // The DoEvents calls below let further clicks in, so a pointer that is not the default one is
    // taken as a sign of a command under way.
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    ui::MsgBox(QStringLiteral("Make sure the SOURCE disk is inserted and then press the OK button to continue."), ui::kInformation,
               kTitle);
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // No value means there is nothing to go on with. The local name hides the selection() helper
    // for the rest of this function.
    const std::optional<QStringList> selection = floppy::selectionToCopy(
        *File1, QStringLiteral("There are no valid image files in the root directory of the source floppy, nothing to copy..."));
    if (!selection)
        return;
    const QStringList names = *selection;
    if (!floppy::confirmCopy(names, QStringLiteral("...to another floppy disk?"), QStringLiteral(" files to another floppy disk?")))
        return;
    Hide();
    ui::DoEvents();

    // Three outcomes: no value ends the run without a message from here, an empty string means the
    // disk holds no files and is reported, and any other text lets the copy go on.
    const std::optional<QString> first = floppy::checkDisk();
    if (!first || first->isEmpty()) {
        if (first)
            ui::MsgBox(QStringLiteral("There are no files on the source disk to copy.") + gCrLfCrLf +
                           QStringLiteral("Insert correct disk and then try again..."),
                       ui::kInformation, kTitle);
        defaultPointer();
        Unload();
        return;
    }

    const QString floppyRoot = platform::UCase(gDefaultFloppy);
    try {
        staging_ = makeStagingFolder();
    } catch (const platform::Error& e) {
        // No file has been tried yet, so the message names the first one. staging_ is still empty
        // at this point, which makes cleanUp skip the removal.
        abort(QStringLiteral("Aborting, unable to copy the file:") + gCrLfCrLf + gDefaultFloppy + names.first() + gCrLfCrLf +
              e.description() + QStringLiteral("..."));
        return;
    }
    floppy::showProgress(kTitle + QStringLiteral(" is preparing to copy files..."));
    WaitCopyFrm& w = WaitCopyFrm::instance();

    floppy::CopyLoop staging;
    staging.source = gDefaultFloppy;
    staging.destination = staging_;
    staging.names = names;
    staging.askReplace = false;
    // The one clash it can meet is its own: a name that differs only in letter case from one
    // staged a moment ago.
    staging.replaceIntro = QStringLiteral("The following file already exists in the temporary folder:");
    floppy::LoopEnd end = floppy::copyLoop(staging);
    if (end.how == floppy::LoopEnd::Failed) {
        abort(QStringLiteral("Aborting, unable to copy the file:") + gCrLfCrLf + gDefaultFloppy + end.name + gCrLfCrLf + end.error +
              QStringLiteral("..."));
        return;
    }
    // A failure has already left the function. Cancelled leads to the message near the end, while
    // Declined skips both the second pass and that message.
    bool cancelled = end.how == floppy::LoopEnd::Cancelled;
    // Cancel at a name clash while reading the source stops the whole copy, quietly.
    if (!cancelled && end.how != floppy::LoopEnd::Declined) {
        // Hidden while the disk prompt is up, and shown again only if the user goes on.
        w.Hide();
        ui::DoEvents();
        gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("Insert the DESTINATION disk and then press the OK button to continue."),
                                       ui::kOKCancel + ui::kInformation, kTitle));
        // Cancel at the disk change leaves cancelled false, so the run ends with the clean-up and
        // no message.
        if (gMsgAnswer != ui::kCancel) {
            w.Show();
            ui::DoEvents();
            w.lblMsg->setCaption(kTitle + QStringLiteral(" is preparing to transfer files..."));
            ui::DoEvents();
            floppy::CopyLoop writing;
            writing.source = staging_;
            writing.destination = floppyRoot;
            // Only what reached the staging folder: a name that clashed there was skipped.
            writing.names = end.copied;
            writing.perFile = QStringLiteral(" is writing the file:");
            writing.replaceIntro = QStringLiteral("The following file already exists on the destination floppy:");
            writing.replaceNamesFolder = false;
            writing.replaceTail = QStringLiteral("Replace this file with the one from the source disk?");
            // Replaces the result of the first pass, whose list of copied names has been handed to
            // writing.names by now.
            end = floppy::copyLoop(writing);
            if (end.how == floppy::LoopEnd::Failed) {
                abort(QStringLiteral("Aborting, unable to write the destination file:") + gCrLfCrLf + end.name + gCrLfCrLf + end.error +
                      QStringLiteral("..."));
                return;
            }
            cancelled = end.how == floppy::LoopEnd::Cancelled;
        }
    }
    if (cancelled) {
        w.Hide();
        ui::DoEvents();
        ui::MsgBox(QStringLiteral("File copy was canceled, all files were not copied..."), ui::kExclamation, kTitle);
        // Brought back because cleanUp(true) writes its step into this window; for the same reason
        // closeProgress comes after cleanUp here.
        w.Show();
        ui::DoEvents();
    }
    cleanUp(true);
    floppy::closeProgress();
    defaultPointer();
    Unload();
}
