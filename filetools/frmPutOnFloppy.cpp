// Copy Images To Floppy.
#include "filetools/frmPutOnFloppy.h"

#include <algorithm>
#include <cstdint>

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "filetools/DialogParts.h"
#include "filetools/FileChecks.h"
#include "filetools/FloppyAccess.h"
#include "filetools/WaitCopyFrm.h"
#include "folderpicker/FolderCommands.h"
#include "platform/Error.h"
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
} // namespace

frmPutOnFloppy::frmPutOnFloppy()
    : ui::Form(QStringLiteral("frmPutOnFloppy")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("frmPutOnFloppy")))
{
    setCaption(QStringLiteral("Copy Images To Floppy"));
    // The same topic number that CmdHelp_Click opens; the two have to change together.
    setHelpContextID(660);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    filetools::layoutFilePane(this, QStringLiteral("Select file(s) to put on floppy disk:"));
    CmdAll->Move(240, 5400, 1260, 375);
    CmdNone->Move(1545, 5400, 1260, 375);
    CmdInverse->Move(2850, 5400, 1245, 375);
    Image1 = filetools::addPicture(this, QStyle::SP_DriveFDIcon, 4560, 405, QStringLiteral("Select file(s) to copy to floppy."));
    filetools::addCommandColumn(this, CmdCopy, QStringLiteral("C&opy"), QStringLiteral("Copy the selected images to a floppy disk."),
                                &frmPutOnFloppy::CmdCopy_Click, QStringLiteral("Don't copy any images."), 1200);
    // Outer size less inner size is what the window frame takes up, so the inner area is meant to
    // come out at 5895 by 6105 whatever the frame measures.
    setWidth(5895 + (Width() - ScaleWidth()));
    setHeight(6105 + (Height() - ScaleHeight()));
}

void frmPutOnFloppy::Form_Load()
{
    CurrentImagePreselection();
    defaultPointer();
}

void frmPutOnFloppy::Form_Unload(int&) { floppy::unloading(); }

void frmPutOnFloppy::CmdCancel_Click() { Unload(); }

void frmPutOnFloppy::CmdHelp_Click() { folderpicker::showHelpTopic(660); }

// A refusal: its message, the default pointer; the dialog stays open.
bool frmPutOnFloppy::refuse(const QString& text)
{
    ui::MsgBox(text, ui::kInformation, kTitle);
    defaultPointer();
    return false;
}

// Runs the checks in order: selection, same folder, disk limit, free space, confirmation. Until
// Hide a refusal leaves the dialog open for another choice; after it each way out ends in Unload.
void frmPutOnFloppy::CmdCopy_Click()
{
    // The pointer doubles as the busy flag. DoEvents below can deliver a second click while this
    // one is still running, and the hourglass makes that call return here.
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    const std::optional<QStringList> selection =
        floppy::selectionToCopy(*File1, QStringLiteral("There are no valid image files in the selected directory, nothing to copy..."));
    if (!selection)
        return;
    const QStringList names = *selection;
    const QString floppyRoot = gDefaultFloppy;
    // As the list spells it: upper case only for comparing.
    const QString source = platform::withBackslash(Dir1->Path());
    // In 64 bits: a selection over 2 GB must not wrap round and pass the limit.
    qint64 total = 0;
    // A file whose length cannot be read adds nothing and does not stop the sum.
    for (const QString& name : names)
        ignoreErrors([&] { total += platform::FileLen(source + name); });
    // Identical spelling is settled by the plain comparison; sameFolder is asked only when the two
    // strings differ.
    if (source == floppyRoot || filetools::sameFolder(source, floppyRoot)) {
        refuse(QStringLiteral("The source and destination paths are the same, no need to copy images to selected destination..."));
        return;
    }
    const bool one = names.size() == 1;
    // A total of exactly 1457664 bytes passes and 1457665 is refused. This test comes before the
    // disk is queried, so a selection that is too large is turned down whatever disk is in the
    // drive.
    if (total > kFloppyLimit) {
        refuse(one ? QStringLiteral("The selected file is too large too fit on a 1.4 megabyte floppy disk.") + gCrLfCrLf +
                         QStringLiteral("Unable to copy file...")
                   : QStringLiteral("The selected files are too large too fit on a 1.4 megabyte floppy disk.") + gCrLfCrLf +
                         QStringLiteral("Reduce the number of files to copy and then try again..."));
        return;
    }
    const qint64 freeBytes = GetDiskFreeBytes(gDefaultFloppy);
    // gApiResult takes 32 bits, so the value is clamped rather than wrapped: 3000000000 free bytes
    // are stored as 2147483647, and -1 stays -1. The tests below use the full freeBytes.
    gApiResult = qint32(std::clamp<qint64>(freeBytes, -1, INT32_MAX));
    if (freeBytes == 0) {
        refuse(QStringLiteral("The current floppy disk may be full, un-formatted or not present in the drive.") + gCrLfCrLf +
               QStringLiteral("Insert another disk and then try again..."));
        return;
    }
    // For -1 there is no figure to compare, so the copy goes on to the confirmation and to
    // checkDisk. Otherwise a total of 900000 against 700000 free bytes is refused, while an exact
    // fit passes.
    if (freeBytes != -1 && total > freeBytes) {
        refuse(one ? QStringLiteral("There is not enough room on the destination disk to fit the selected file.") + gCrLfCrLf +
                         QStringLiteral("Free some space and then try again...")
                   : QStringLiteral("There is not enough room on the destination disk to fit the selected files.") + gCrLfCrLf +
                         QStringLiteral("Reduce the number of files to copy and then try again..."));
        return;
    }
    if (!floppy::confirmCopy(names, QStringLiteral("...to floppy disk ") + gDefaultFloppy + QStringLiteral(" ?"),
                             QStringLiteral(" files to floppy disk ") + gDefaultFloppy + QStringLiteral(" ?")))
        return;
    Hide();
    ui::DoEvents();
    // An empty result ends the command without a message from here. The dialog is already hidden,
    // so it has to be unloaded rather than left waiting out of sight.
    const std::optional<QString> first = floppy::checkDisk();
    if (!first) {
        defaultPointer();
        Unload();
        return;
    }
    gReturnText = *first;

    floppy::showProgress(kTitle + QStringLiteral(" is preparing to copy files..."));
    // The loop gets the same source, names and destination that the checks above measured, so what
    // is copied is what was confirmed.
    floppy::CopyLoop loop;
    loop.source = source;
    loop.destination = floppyRoot;
    loop.names = names;
    loop.replaceTail = QStringLiteral("Replace this file with the one currently selected?");
    const floppy::LoopEnd end = floppy::copyLoop(loop);
    floppy::closeProgress();
    // Only a cancelled or failed loop is reported; any other end closes the dialog silently. The
    // progress display is closed first, so that it is gone before a message waits for an answer.
    if (end.how == floppy::LoopEnd::Cancelled)
        ui::MsgBox(QStringLiteral("File copy was canceled, all files were not copied..."), ui::kExclamation, kTitle);
    else if (end.how == floppy::LoopEnd::Failed)
        ui::MsgBox(QStringLiteral("Aborting, unable to copy the file:") + gCrLfCrLf + end.path + gCrLfCrLf + end.error +
                       QStringLiteral("..."),
                   ui::kCritical, kTitle);
    defaultPointer();
    Unload();
}
