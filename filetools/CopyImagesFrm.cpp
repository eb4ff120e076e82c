// Copy Image(s) and Move Image(s).
#include "filetools/CopyImagesFrm.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "filetools/DialogParts.h"
#include "filetools/FileChecks.h"
#include "filetools/FileListCommands.h"
#include "filetools/ListDrag.h"
#include "filetools/WaitCopyFrm.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

#include <optional>

using platform::ignoreErrors;

namespace filetools {

// The two dialogs, side by side: every item in which they differ.
const CopyMoveTexts& copyTexts()
{
    // The values are matched to the fields of CopyMoveTexts by position alone, so a new field
    // needs a value at the same place in both tables. The table is static because the form keeps a
    // reference to it, not a copy.
    static const CopyMoveTexts t = {
        "frmCopyImages", "Copy Image(s)", false, "C&opy", "Copy the selected files to the selected destination.",
        "Click here to cancel file copy.", 640, {240, 1560, 2880}, {1305, 1305, 1185},
        "There are no files in the selected source directory, nothing to copy...",
        "No files are selected, nothing to copy...",
        "The source and destination paths are the same, no need to copy images to selected destination...",
        "Copy the file:", "Copy ", " is preparing to copy files...", " is copying the file:",
        "Filecopy was canceled, all files were not copied...", "Aborting, unable to copy the file:",
    };
    return t;
}

const CopyMoveTexts& moveTexts()
{
    // The 0 after the cancel tip makes the constructor set no help topic. The three buttons are
    // 1260 wide with gaps of 30: 255 + 1260 + 30 = 1545, and 1545 + 1260 + 30 = 2835.
    static const CopyMoveTexts t = {
        "frmMoveImages", "Move Image(s)", true, "&Move", "Move the selected files to the selected destination.",
        "Click here to cancel file move.", 0, {255, 1545, 2835}, {1260, 1260, 1260},
        "There are no files in the selected source directory, nothing to move...",
        "No files are selected, nothing to move...",
        "The source and destination paths are the same, no need to move images to selected destination...",
        "Move the file:", "Move ", " is preparing to move files...", " is moving the file:",
        "Move was canceled, all files were not moved...", "Aborting, unable to move the file:",
    };
    return t;
}

} // namespace filetools

namespace {

// Title of the message boxes and also the start of the progress captions, which is why the
// preparing and perFile texts begin with a space.
const QString kTitle = QStringLiteral("Corvala");

// A pane's folder as the list spells it: with "Pics" and "PICS" side by side the command acts on
// the one the user chose (the comparisons ignore case themselves).
QString folderOf(const QString& path) { return platform::withBackslash(path); }

// The pointer doubles as the busy flag of CmdCopy_Click, which does nothing unless it is the
// default one. Each early exit there must call this, or the command would stay dead while the
// dialog is open.
void defaultPointer() { ui::Screen::setMousePointer(ui::kDefault); }

} // namespace

// Builds either dialog from one row of texts. The base classes are given the parameter and not
// texts_, since members are set only after the bases. The row must outlive the form, which holds
// on to the reference.
CopyMoveImagesFrm::CopyMoveImagesFrm(const filetools::CopyMoveTexts& texts)
    : ui::Form(QString::fromLatin1(texts.form)), FolderPicker(this, folderpicker::hostRow(QString::fromLatin1(texts.form))),
      texts_(texts)
{
    setCaption(QString::fromLatin1(texts.caption));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    if (texts.helpContextId)
        setHelpContextID(texts.helpContextId);

    // Must come before the labels, which are placed in Frame1.
    filetools::addCopyFrames(this, QStringLiteral("Select Source File(s):"));
    Label3 = filetools::addFrameLabel(Frame1, QStringLiteral("Select Drive:"), 390);
    Label4 = filetools::addFrameLabel(Frame1, QStringLiteral("Select Directory:"), 1020);
    Label5 = filetools::addFrameLabel(Frame1, QStringLiteral("Select File(s):"), 3450);
    // Inside each frame: drive list and button, then the folder list under its label.
    layoutPane(1, 240 + 240, 240 + 675, 3855, 2115);
    // Follows layoutPane so that this position is the one that counts: the list starts at 1545 and
    // ends at 3660, above the file list at 3960.
    Dir1->Move(240 + 240, 240 + 1305, 3855, 2115);
    File1->Move(240 + 225, 240 + 3720, 3885, 1845);
    layoutPane(2, 4800 + 240, 240 + 675, 3855, 3915);
    Dir2->Move(4800 + 240, 240 + 1305, 3855, 3915);
    // The order must match selectLeft and selectWidth. In the copy dialog CmdAll runs from 240 +
    // 240 = 480 to 1785, and CmdNone starts at 240 + 1560 = 1800.
    ui::CommandButton* select[3] = {CmdAll, CmdNone, CmdInverse};
    for (int i = 0; i < 3; ++i)
        select[i]->Move(240 + texts.selectLeft[i], 240 + 5640, texts.selectWidth[i], 375);

    CmdNewFolder->Move(4800, 6000, 1455, 495);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->Move(6360, 6000, 1335, 495);
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QString::fromLatin1(texts.cancelTip));
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdCopy = new ui::CommandButton(this, QString::fromLatin1(texts.commandCaption));
    CmdCopy->setObjectName(QStringLiteral("CmdCopy"));
    CmdCopy->Move(7800, 6000, 1335, 495);
    CmdCopy->setDefault(true);
    CmdCopy->setFontBold(true);
    CmdCopy->setToolTipText(QString::fromLatin1(texts.commandTip));
    CmdCopy->Click = [this] { CmdCopy_Click(); };

    File1->KeyUp = [this](int& KeyCode, int Shift) { File1_KeyUp(KeyCode, Shift); };
    // The handler uses drag_ itself, which is set by the time a mouse press can reach it.
    drag_ = new filetools::ListDrag(File1, [this](int b, int s, float x, float y) { File1_MouseDown(b, s, x, y); });
    drag_->setDropTarget(Dir2, [this] { Dir2_DragDrop(); });

    setClientArea(9375, 6735);
}

CopyMoveImagesFrm::~CopyMoveImagesFrm() = default;

void CopyMoveImagesFrm::Form_Load()
{
    // With the temp folder's Untitled.BMP as the current picture, the destination pane is left
    // where it opened. An empty gCurrentImage differs from that path too, so it takes the branch
    // below.
    const bool folderRuns = gCurrentImage != GetTempDir() + QStringLiteral("Untitled.BMP");
    CurrentImagePreselection();
    // Also without a current picture: then only the source pane stays where it opened.
    if (folderRuns) {
        // With no remembered destination both panes show the same folder, and CmdCopy_Click
        // refuses to run until the user picks another.
        if (gLastCopyToPath.isEmpty()) {
            ignoreErrors([&] { Drive2->setDrive(Drive1->Drive()); });
            ignoreErrors([&] { Dir2->setPath(Dir1->Path()); });
        } else {
            // A destination that is gone falls back to the source folder without a word.
            try {
                // The drive goes first, then the folder: "D:\Pics\" gives "D:" and then the whole
                // path. An error in either step leads to the fallback, where each step is tried on
                // its own.
                Drive2->setDrive(platform::Left(gLastCopyToPath, 2));
                Dir2->setPath(gLastCopyToPath);
            } catch (const platform::Error&) {
                ignoreErrors([&] { Drive2->setDrive(Drive1->Drive()); });
                ignoreErrors([&] { Dir2->setPath(Dir1->Path()); });
            }
        }
    }
    defaultPointer();
}

void CopyMoveImagesFrm::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void CopyMoveImagesFrm::CmdCancel_Click() { Unload(); }

// Runs the whole command for the button and for a drop on Dir2. It checks the selection and the
// folders, asks once, hides the dialog and takes the selected files one by one. A refusal before
// the run leaves the dialog open; after Hide every path ends in Unload, either at the bottom or
// through endRun.
void CopyMoveImagesFrm::CmdCopy_Click()
{
    const filetools::CopyMoveTexts& t = texts_;
    // DoEvents below can let a second click in while the first is still at work; the hourglass set
    // by the first turns it away.
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();

    if (File1->ListCount() == 0) {
        ui::MsgBox(QString::fromLatin1(t.noFiles), ui::kInformation, kTitle);
        defaultPointer();
        return;
    }
    int count = 0;
    QString lastName;
    // lastName is shown only when count is 1, and then it is the one selected file.
    for (int i = 0; i < File1->ListCount(); ++i) {
        if (File1->Selected(i)) {
            ++count;
            lastName = File1->List(i);
        }
    }
    if (count == 0) {
        ui::MsgBox(QString::fromLatin1(t.noneSelected), ui::kInformation, kTitle);
        defaultPointer();
        return;
    }
    // The closing backslash lets file names be appended directly, as in source + name.
    const QString source = folderOf(Dir1->Path());
    const QString destination = folderOf(Dir2->Path());
    // By identity too: the same folder through a link or another spelling is the same folder.
    if (filetools::sameFolder(source, destination)) {
        ui::MsgBox(QString::fromLatin1(t.samePaths), ui::kInformation, kTitle);
        defaultPointer();
        return;
    }
    // With 1234 files selected the copy dialog asks "Copy 1,234 files to the following
    // directory?"; a single file is named instead.
    const QString question =
        count == 1 ? QString::fromLatin1(t.confirmOne) + gCrLfCrLf + lastName + gCrLfCrLf +
                         QStringLiteral("...to the following directory?") + gCrLfCrLf + destination
                   : QString::fromLatin1(t.confirmMany) + platform::Format(double(count), QStringLiteral("###,###")) +
                         QStringLiteral(" files to the following directory?") + gCrLfCrLf + destination;
    gMsgAnswer = qint16(ui::MsgBox(question, ui::kYesNo + ui::kQuestion, kTitle));
    if (gMsgAnswer == ui::kNo) {
        defaultPointer();
        return;
    }
    // Hidden, not unloaded, because the loop still reads names and selection from File1.
    Hide();
    ui::DoEvents();
    // Remembered once the user agrees, whatever becomes of the run; the next Form_Load opens the
    // destination pane there.
    gLastCopyToPath = destination;

    QString failedName;
    // Optional so that it can be constructed inside the try: a destination that cannot be opened
    // is then reported like any other failure. At that point failedName is still empty, so the
    // path offered to failureOf is the source folder.
    std::optional<platform::FolderCopies> into;
    try {
        into.emplace(destination);
        WaitCopyFrm& w = WaitCopyFrm::instance();
        w.lblMsg->setCaption(kTitle + QString::fromLatin1(t.preparing));
        w.Show();
        ui::DoEvents();
        const int n = qMin(File1->ListCount(), 32767);
        for (int i = 0; i < n; ++i) {
            gCounter = qint16(i);
            if (!File1->Selected(i))
                continue;
            // Set before any work on the file, so an error from here on is reported against the
            // right name.
            failedName = File1->List(i);
            // Events run when a frame is due, not per file: under an X server each pass
            // repaints, and Cancel is still seen within one frame.
            ui::DoEventsWhenDue();
            // Looked at once per selected file and before its work starts, so Cancel takes effect
            // between files and not within one.
            if (gCopyCancelled) {
                endRun(true, {}, {});
                return;
            }
            const QString name = File1->List(i);
            w.lblMsg->setCaption(kTitle + QString::fromLatin1(t.perFile) + gCrLfCrLf + name);
            ui::DoEventsWhenDue();
            // Stop leaves the loop but still reaches finish(), so the files already done are
            // completed, and no cancel message appears. Write goes ahead under clash.name, which
            // need not be the source's name. Any other answer skips just this file.
            const filetools::Clash clash = filetools::settleClash(*into, destination, source + name, name, texts_.move);
            if (clash.what == filetools::Clash::Stop)
                break;
            if (clash.what == filetools::Clash::Write)
                fileStep(*into, source + name, clash.name);
        }
        // The copies are made durable once, for the whole run.
        into->finish();
    } catch (const platform::Error& e) {
        // The box names the file the failure is about: the source that could not be read, or
        // the target that could not be written.
        const filetools::Failure failure = filetools::failureOf(e, source + failedName);
        endRun(false, failure.path, failure.reason);
        return;
    }
    WaitCopyFrm::close();
    ui::DoEvents();
    defaultPointer();
    Unload();
}

// Copies or moves one file into the open destination under the settled name. Errors are not caught
// here; they go up to CmdCopy_Click and end the run.
void CopyMoveImagesFrm::fileStep(platform::FolderCopies& into, const QString& source, const QString& name)
{
    if (!texts_.move) {
        into.copy(source, name);
        return;
    }
    // Applies to moves only, since a copy leaves the source in place. Returning normally means the
    // run goes on with the next file.
    if (filetools::isCurrentPicture(source)) {
        ui::MsgBox(QStringLiteral("Unable to move the file:") + gCrLfCrLf + source + gCrLfCrLf +
                       QStringLiteral("...image is currently open."),
                   ui::kExclamation, kTitle);
        return;
    }
    ui::DoEventsWhenDue();
    // No delete first: the move replaces the target in one step, or leaves both as they were.
    into.move(source, name);
}

// Ends a run that was cancelled or failed. The progress window is closed before the box appears.
// For a cancel the path and reason are not used, so the caller passes them empty. The form is
// unloaded here, so the caller must return at once.
void CopyMoveImagesFrm::endRun(bool cancelled, const QString& failedPath, const QString& errorText)
{
    WaitCopyFrm::close();
    ui::DoEvents();
    if (cancelled)
        ui::MsgBox(QString::fromLatin1(texts_.cancelled), ui::kExclamation, kTitle);
    else
        ui::MsgBox(QString::fromLatin1(texts_.aborting) + gCrLfCrLf + failedPath + gCrLfCrLf + errorText + QStringLiteral("..."),
                   ui::kCritical, kTitle);
    defaultPointer();
    Unload();
}

// Delete works on the focused file, which in a multiple-selection list need not be a selected one.
void CopyMoveImagesFrm::File1_KeyUp(int& KeyCode, int)
{
    if (KeyCode == ui::kKeyDelete)
        filetools::deleteFocusedFile(*File1);
}

// mDragKind ties the two ends of a drag together: it is handed to beginFileDrag here and to
// dropSelection when the files land.
void CopyMoveImagesFrm::File1_MouseDown(int, int Shift, float, float) { filetools::beginFileDrag(*File1, *drag_, Shift, mDragKind); }

// A drop accepted by dropSelection runs the full command, with the same checks and question as the
// button. The destination is the folder open in Dir2, since that is what CmdCopy_Click reads.
void CopyMoveImagesFrm::Dir2_DragDrop()
{
    if (filetools::dropSelection(*File1, mDragKind))
        CmdCopy_Click();
}
