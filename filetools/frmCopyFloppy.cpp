// Copy Image(s) From Floppy Drive.
#include "filetools/frmCopyFloppy.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "filetools/DialogParts.h"
#include "filetools/FileChecks.h"
#include "filetools/FileListCommands.h"
#include "filetools/FloppyAccess.h"
#include "filetools/ListDrag.h"
#include "filetools/WaitCopyFrm.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;
namespace floppy = filetools::floppy;

namespace {
const QString kTitle = QStringLiteral("Corvala");
// CmdCopy_Click refuses to start under any other pointer, so a path that leaves the dialog open
// needs the default shape back before Copy can work again.
void defaultPointer() { ui::Screen::setMousePointer(ui::kDefault); }
} // namespace

frmCopyFloppy::frmCopyFloppy()
    : ui::Form(QStringLiteral("frmCopyFloppy")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("frmCopyFloppy")))
{
    setCaption(QStringLiteral("Copy Image(s) From Floppy Drive"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    filetools::addCopyFrames(this, QStringLiteral("Select File(s):"));
    Label5 = filetools::addFrameLabel(Frame1, QStringLiteral("Select File(s):"), 390);

    File1->setMultiSelect(ui::kMultiSelectSimple);
    // An error here would otherwise escape the constructor and keep the dialog from opening.
    ignoreErrors([&] { File1->setPattern(floppy::pattern()); });
    // In these sums the first number is the origin of the group and the second the offset inside
    // it: 240 for the left side, 4800 across and 240 down for the right. Moving a group means
    // changing the first number in each of its lines.
    File1->Move(240 + 225, 240 + 675, 3885, 4335);
    CmdAll->Move(240 + 240, 240 + 5100, 1305, 375);
    CmdNone->Move(240 + 1560, 240 + 5100, 1305, 375);
    CmdInverse->Move(240 + 2880, 240 + 5100, 1185, 375);
    CmdNewDisk = new ui::CommandButton(this, QStringLiteral("&Read Another Disk"));
    CmdNewDisk->setObjectName(QStringLiteral("CmdNewDisk"));
    CmdNewDisk->setToolTipText(QStringLiteral("Read the contents of another floppy disk."));
    CmdNewDisk->Move(240 + 240, 240 + 5580, 3825, 375);
    CmdNewDisk->Click = [this] { CmdNewDisk_Click(); };

    layoutPane(2, 4800 + 240, 240 + 675, 3855, 3915);
    Dir2->Move(4800 + 240, 240 + 1305, 3855, 3915);
    CmdNewFolder->Move(4800, 6000, 1455, 495);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->Move(6360, 6000, 1335, 495);
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Click here to cancel file copy."));
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdCopy = new ui::CommandButton(this, QStringLiteral("C&opy"));
    CmdCopy->setObjectName(QStringLiteral("CmdCopy"));
    CmdCopy->Move(7800, 6000, 1335, 495);
    CmdCopy->setDefault(true);
    CmdCopy->setFontBold(true);
    CmdCopy->setToolTipText(QStringLiteral("Copy the selected files to the selected destination."));
    CmdCopy->Click = [this] { CmdCopy_Click(); };

    File1->KeyUp = [this](int& KeyCode, int Shift) { File1_KeyUp(KeyCode, Shift); };
    // A press on the file list arrives at File1_MouseDown through this object, and a drop on Dir2
    // ends in the same copy as the button.
    drag_ = new filetools::ListDrag(File1, [this](int b, int s, float x, float y) { File1_MouseDown(b, s, x, y); });
    drag_->setDropTarget(Dir2, [this] { Dir2_DragDrop(); });

    // Width() less ScaleWidth() is what the window frame takes, so the inside becomes 9375 by
    // 6735. The Copy button ends at 7800 + 1335 = 9135 and 6000 + 495 = 6495, which leaves a
    // margin of 240 both ways.
    setWidth(9375 + (Width() - ScaleWidth()));
    setHeight(6735 + (Height() - ScaleHeight()));
}

frmCopyFloppy::~frmCopyFloppy() = default;

// Reads the disk once and keeps only whether that failed; Form_Activate passes the result on for
// reporting. The destination side is set up only when the disk could be read, but the pointer is
// reset either way.
void frmCopyFloppy::Form_Load()
{
    mFloppyUnreadable = !floppy::listRoot(*File1);
    if (!mFloppyUnreadable) {
        if (gLastCopyToPath.isEmpty()) {
            // The current picture's folder; without one the pane stays where it opened.
            ignoreErrors([&] {
                // The line that cuts the folder out uses only the length of this name, so its
                // upper case does no harm there: C:\Pics\a.bmp less 5 characters leaves C:\Pics\.
                gCurrentImageName = platform::UCase(platform::fileNamePart(gCurrentImage));
                Drive2->setDrive(platform::Left(gCurrentImage, 2));
                Dir2->setPath(gCurrentImage.left(gCurrentImage.size() - gCurrentImageName.size()));
            });
        } else {
            try {
                Drive2->setDrive(platform::Left(gLastCopyToPath, 2));
                Dir2->setPath(gLastCopyToPath);
            } catch (const platform::Error&) {
                // The folder of the last copy may be gone or its drive not ready. The program's
                // own folder then takes its place, with drive and folder tried separately so that
                // one failing does not stop the other.
                ignoreErrors([&] { Drive2->setDrive(platform::Left(gAppPath, 2)); });
                ignoreErrors([&] { Dir2->setPath(gAppPath); });
            }
        }
    }
    defaultPointer();
}

void frmCopyFloppy::Form_Activate() { floppy::reportUnreadable(*this, mFloppyUnreadable, floppy::Kind::Copy); }

void frmCopyFloppy::Form_Unload(int&) { floppy::unloading(); }

void frmCopyFloppy::CmdCancel_Click() { Unload(); }

void frmCopyFloppy::CmdNewDisk_Click() { floppy::readAnotherDisk(*File1, floppy::Kind::Copy); }

// Runs for the button and for a drop alike. Up to the confirmation a return leaves the dialog open
// with its selection; once it is hidden, every way out has to unload it, or it would stay loaded
// out of sight.
void frmCopyFloppy::CmdCopy_Click()
{
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    // The hourglass has to be set before DoEvents, which can deliver a second click: that call
    // then meets the pointer test above and returns at once.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    const std::optional<QStringList> selection = floppy::selectionToCopy(
        *File1, QStringLiteral("There are no valid image files in the root directory of the floppy, nothing to copy..."));
    if (!selection)
        return;
    const QStringList names = *selection;
    const QString source = gDefaultFloppy;
    // As the list spells it: upper case only for comparing.
    const QString destination = platform::withBackslash(Dir2->Path());
    // By identity too: the floppy root reached through another drive or a link is the same folder.
    if (destination == source || filetools::sameFolder(source, destination)) {
        ui::MsgBox(QStringLiteral("The source and destination paths are the same, no need to copy images to selected destination..."),
                   ui::kInformation, kTitle);
        defaultPointer();
        return;
    }
    if (!floppy::confirmCopy(names, QStringLiteral("...to the following directory?") + gCrLfCrLf + destination,
                             QStringLiteral(" files to the following directory?") + gCrLfCrLf + destination))
        return;
    Hide();
    ui::DoEvents();
    // Stored before the first file is copied, so a run that is cancelled or fails still makes the
    // next opening start in this folder.
    gLastCopyToPath = destination;

    // Two different results stop the run here. No value ends it without a message from this
    // method, while an empty text means that the disk holds no files, which is said before
    // closing.
    const std::optional<QString> first = floppy::checkDisk();
    if (!first) {
        defaultPointer();
        Unload();
        return;
    }
    if (first->isEmpty()) {
        ending(QStringLiteral("There are no files on the floppy disk to copy.") + gCrLfCrLf +
                   QStringLiteral("Insert correct disk and then try again..."),
               ui::kInformation);
        return;
    }

    // The progress window is up before the loop starts and closed before the outcome is looked at,
    // so the closing message does not share the screen with it.
    floppy::showProgress(kTitle + QStringLiteral(" is preparing to copy files..."));
    floppy::CopyLoop loop;
    // The source is the copy taken before the comparison of folders, and the destination already
    // ends in a backslash from withBackslash.
    loop.source = source;
    loop.destination = destination;
    loop.names = names;
    loop.replaceTail = QStringLiteral("Replace this file with the one on the floppy?");
    const floppy::LoopEnd end = floppy::copyLoop(loop);
    floppy::closeProgress();
    // The path and error text in the result are used only for a failure. An end that is neither
    // cancelled nor failed closes the dialog without a message.
    if (end.how == floppy::LoopEnd::Cancelled)
        ending(QStringLiteral("Filecopy was canceled, all files were not copied..."), ui::kExclamation);
    else if (end.how == floppy::LoopEnd::Failed)
        ending(QStringLiteral("Aborting, unable to copy the file:") + gCrLfCrLf + end.path + gCrLfCrLf + end.error +
                   QStringLiteral("..."),
               ui::kCritical);
    else
        ending({}, 0);
}

// The end of a copy run: its message (none when empty), the default pointer, the dialog gone.
void frmCopyFloppy::ending(const QString& text, int icon)
{
    if (!text.isEmpty())
        ui::MsgBox(text, icon, kTitle);
    defaultPointer();
    Unload();
}

void frmCopyFloppy::File1_KeyUp(int& KeyCode, int)
{
    if (KeyCode == ui::kKeyDelete)
        filetools::deleteFocusedFile(*File1);
}

// mDragKind links the two halves of a drag: it is handed over here at the press and again in
// Dir2_DragDrop at the drop.
void frmCopyFloppy::File1_MouseDown(int, int Shift, float, float) { filetools::beginFileDrag(*File1, *drag_, Shift, mDragKind); }

void frmCopyFloppy::Dir2_DragDrop()
{
    // A refused drop changes nothing here; an accepted one still goes through the folder
    // comparison and the question in CmdCopy_Click.
    if (filetools::dropSelection(*File1, mDragKind))
        CmdCopy_Click();
}
