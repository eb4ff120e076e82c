// Open Image and its preview.
#include "browse/OpenFrm.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "browse/Fitting.h"
#include "browse/PictureOpening.h"
#include "filetools/FileChecks.h"
#include "imaging/Picture.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

#include <QApplication>
#include <QStyle>

using platform::ignoreErrors;
using platform::UCase;

namespace {

// Turns a row picked in the file list into a thumbnail, a deletion or an opened picture. A
// selection raises File1_Click, which restarts TimerPreview; its tick runs CmdPreview_Click, where
// the picture is decoded and laid out, and the Next, Previous and checkbox handlers and a drop
// lead to the same place. Opening fills a browse::PictureOpening and leaves hiding, loading and
// unloading to browse::OpenPicture. The mouse pointer is shared state: handlers that start with
// busy() do nothing unless it is the default one, so code that sets the hourglass must also put it
// back. The checkbox state outlives the dialog in gOpenShowPreview.
const QString kTitle = QStringLiteral("Corvala");
const QString kHoldTip = QStringLiteral("Click the Preview button to view the currently selected image here.");
const QString kNoFilesToPreview = QStringLiteral("There are no files in the selected directory to preview...");

void notice(const QString& text)
{
    ui::MsgBox(text, ui::kOKOnly + ui::kInformation, kTitle);
}

// The pointer serves as a lock. ui::DoEvents lets waiting clicks and keys run in the middle of a
// preview or a drop, and their handlers turn back here. Any pointer but the default counts,
// including an hourglass set by the caller.
bool busy() { return ui::Screen::MousePointer() != ui::kDefault; }

} // namespace

// The FolderPicker base is built first, so Drive1, Dir1, File1 and CmdFF exist when the body runs
// and are just placed here, while the other controls are created here with the form as parent.
OpenFrm::OpenFrm() : ui::Form(QStringLiteral("OpenFrm")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("OpenFrm")))
{
    setCaption(QStringLiteral("Open Image"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Label1 = new ui::Label(this);
    Label1->Move(0, 0, 6600, 5100);
    // Label1 spans the dialog and is created after the picker's lists, so it would be stacked on
    // top of them if it were not lowered.
    Label1->lower();
    Label2 = new ui::Label(this, QStringLiteral("Select Drive:"));
    Label2->Move(120, 120, 3000, 255);
    Drive1->Move(120, 375, 2955, 315);
    CmdFF->Move(3135, 360, 585, 345);
    Label3 = new ui::Label(this, QStringLiteral("Select Directory:"));
    Label3->Move(120, 780, 3000, 255);
    Dir1->Move(120, 1035, 3600, 1650);
    Label4 = new ui::Label(this, QStringLiteral("Select File:"));
    Label4->Move(120, 2760, 3000, 255);
    File1->Move(120, 3015, 3600, 1830);

    picHoldPreview = new ui::PictureBox(this);
    picHoldPreview->Move(3960, 375, 2475, 1875);
    // Pixels, because fitThumbnail returns pixels and centredEdge subtracts them from this box's
    // ScaleWidth and ScaleHeight. picPreview is a child of the box, so its position counts from
    // the box's corner.
    picHoldPreview->setScaleMode(ui::kPixels);
    picHoldPreview->setBackColor(0x808080);
    picHoldPreview->setToolTipText(kHoldTip);
    picPreview = new ui::Image(picHoldPreview);
    picPreview->setVisible(false);
    lblMsg = new ui::Label(this, QStringLiteral("Generating thumbnail..."));
    lblMsg->Move(3960, 2295, 2475, 255);
    lblMsg->setAlignment(ui::kCenter);
    lblMsg->setVisible(false);
    ChkPreview = new ui::CheckBox(this, QStringLiteral("Always show preview."));
    ChkPreview->Move(3960, 2580, 2475, 285);
    CmdPrevious = new ui::CommandButton(this, QStringLiteral("P&revious"));
    CmdPrevious->Move(3960, 2940, 1185, 375);
    CmdPrevious->setToolTipText(QStringLiteral("Show preview of previous image."));
    CmdPrevious->setVisible(false);
    CmdNext = new ui::CommandButton(this, QStringLiteral("&Next"));
    CmdNext->Move(5250, 2940, 1185, 375);
    CmdNext->setToolTipText(QStringLiteral("Show preview of next image."));
    CmdNext->setVisible(false);
    CmdPreview = new ui::CommandButton(this, QStringLiteral("&Preview"));
    CmdPreview->Move(3960, 3420, 2475, 375);
    CmdPreview->setToolTipText(QStringLiteral("Show preview of selected image."));
    CmdOpen = new ui::CommandButton(this, QStringLiteral("&Open"));
    CmdOpen->Move(3960, 3960, 1185, 375);
    CmdOpen->setToolTipText(QStringLiteral("Click here to open the selected file."));
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->Move(5250, 3960, 1185, 375);
    CmdCancel->setToolTipText(QStringLiteral("Don't open file."));
    Image1 = new ui::Image(this);
    Image1->setPicture(QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton).pixmap(32, 32).toImage());
    Image1->Move(3960, 4440);
    Image1->setToolTipText(QStringLiteral("Select file to open."));
    // Form_Load supplies the real interval and File1_Click starts the countdown.
    TimerPreview = new ui::Timer(this, 0, false);

    CmdOpen->Click = [this] { CmdOpen_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdPreview->Click = [this] { CmdPreview_Click(); };
    CmdNext->Click = [this] { CmdNext_Click(); };
    CmdPrevious->Click = [this] { CmdPrevious_Click(); };
    ChkPreview->Click = [this] { ChkPreview_Click(); };
    picPreview->MouseUp = [this](int b, int s, float x, float y) { picPreview_MouseUp(b, s, x, y); };
    File1->Click = [this] { File1_Click(); };
    File1->DblClick = [this] { File1_DblClick(); };
    File1->KeyUp = [this](int& k, int s) { File1_KeyUp(k, s); };
    File1->PathChange = [this] { File1_PathChange(); };
    TimerPreview->OnTimer = [this] { TimerPreview_Timer(); };
    const ui::DropHandler drop = [this](ui::DataObject& d, int& e, int b, int s, float x, float y) {
        picPreview_OLEDragDrop(d, e, b, s, x, y);
    };
    // One handler serves the three lists and both preview controls, so a file dropped on any of
    // them has the same effect.
    for (ui::Control* c : std::initializer_list<ui::Control*>{Drive1, Dir1, File1, picHoldPreview, picPreview}) {
        c->setOLEDropMode(ui::kOLEDropManual);
        c->OLEDragDrop = drop;
    }

    setWidth(6600 + 0);
    setHeight(5400);
}

// ---- Load, activation, unload ----------------------------------------------------------------

void OpenFrm::Form_Load()
{
    // The pause between a selection and its preview. It is set before the preselection, so a file
    // click raised there would already wait this long.
    ignoreErrors([&] { TimerPreview->setInterval(gOpenPreviewTimer); });
    CurrentImagePreselection();
}

void OpenFrm::Form_Activate()
{
    ignoreErrors([&] { picHoldPreview->setToolTipText(kHoldTip); });
    ui::DoEvents();
    // Form_Unload stores the checkbox state in this variable, which is how the choice carries over
    // to the next showing.
    if (gOpenShowPreview) {
        // Checked while the caller's hourglass still shows: the click this raises previews
        // nothing, the explicit one below previews once.
        ignoreErrors([&] { ChkPreview->setValue(ui::kChecked); });
        // Has to come before the explicit click: CmdPreview_Click returns at once while the
        // pointer is not the default.
        ui::Screen::setMousePointer(ui::kDefault);
        ignoreErrors([&] { ChkPreview_Click(); });
    } else {
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

// Leaves the chosen drive and folder as the current ones, the drive first. The two steps are
// guarded separately, so a failure in one stops neither the other nor the saving of the preview
// option.
void OpenFrm::Form_Unload(int&)
{
    ignoreErrors([&] { platform::Drives::setCurrentDrive(Drive1->Drive().at(0)); });
    ignoreErrors([&] { platform::Drives::setCurrentDir(Dir1->Path()); });
    gOpenShowPreview = platform::CBoolInt(ChkPreview->Value() == ui::kChecked);
}

// ---- Open, Cancel ----------------------------------------------------------------------------

void OpenFrm::CmdOpen_Click()
{
    if (busy())
        return;
    if (File1->ListCount() == 0) {
        notice(QStringLiteral("There are no files in the selected directory to open..."));
        return;
    }
    if (File1->ListIndex() < 0) {
        notice(QStringLiteral("Select a file to open first..."));
        return;
    }
    const QString name = File1->List(File1->ListIndex());
    browse::PictureOpening o;
    // The path is left empty here; the check below builds it through its reference parameter once
    // the dialog is hidden.
    o.chooser = this;
    o.drive = Drive1->Drive();
    o.folder = Dir1->Path();
    // The name is captured by value because OpenPicture runs events before it calls the check; the
    // file opened is the one selected at the click.
    o.check = [this, name](QString& path) {
        gSelectedFolder = platform::withBackslash(Dir1->Path());
        path = gSelectedFolder + name;
        // The shown picture's own file, not a case twin beside it.
        if (filetools::isCurrentPicture(path)) {
            gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("This image is already open.") + gCrLfCrLf +
                                               QStringLiteral("Read selected file again?"),
                                           ui::kYesNo + ui::kQuestion, kTitle));
            // Declining undoes what OpenPicture has begun: the frame returns and the pointer is
            // reset before Show, which blocks until the dialog closes. The false then makes
            // OpenPicture return without loading a picture or unloading the dialog.
            if (gMsgAnswer == ui::kNo) {
                ignoreErrors([] { MainViewFrm::instance().picFrame->setVisible(true); });
                ui::Screen::setMousePointer(ui::kDefault);
                // Modal again: the main window's command goes on once the dialog closes.
                Show(ui::kModal);
                return false;
            }
        }
        return true;
    };
    browse::OpenPicture(o);
}

void OpenFrm::File1_DblClick() { CmdOpen_Click(); }

void OpenFrm::CmdCancel_Click() { Unload(); }

// ---- Delete key ------------------------------------------------------------------------------

void OpenFrm::File1_KeyUp(int& KeyCode, int)
{
    if (KeyCode != ui::kKeyDelete)
        return;
    // Declared outside the try block because the clean-up after a successful deletion still needs
    // it.
    QString path;
    try {
        if (File1->ListCount() == 0 || File1->ListIndex() < 0) {
            notice(QStringLiteral("Unable to delete file by pressing the delete key, nothing is selected in the file list..."));
            return;
        }
        path = platform::withBackslash(File1->Path()) + File1->List(File1->ListIndex());
        // The picture on display is refused, so the main window does not go on showing a file that
        // has been deleted.
        if (filetools::isCurrentPicture(path)) {
            notice(QStringLiteral("Unable to delete this file, image is currently open..."));
            ui::Screen::setMousePointer(ui::kDefault);
            return;
        }
        ShellDeleteFileExact(path, platform::True);
    } catch (const platform::Error& e) {
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to delete the selected file.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                       ui::kOKOnly + ui::kExclamation, kTitle);
        });
        // After an error the recent list, the file list and the selection stay as they were.
        return;
    }
    ignoreErrors([&] { RemoveRecentIfMissing(path); });
    ignoreErrors([&] { File1->Refresh(); });
    // The selection goes to the first row, not to a neighbour: deleting row 4 of 10 leaves nine
    // rows with row 0 selected. An emptied list gets no selection.
    ignoreErrors([&] {
        if (File1->ListCount() > 0)
            File1->setListIndex(0);
    });
}

void OpenFrm::File1_PathChange()
{
    // A folder change by the user clears the old preview. While the hourglass shows, as during a
    // drop that moves the lists itself, the reset is skipped.
    if (!busy())
        ignoreErrors([&] { previewReset(); });
}

// ---- Drop ------------------------------------------------------------------------------------

void OpenFrm::picPreview_OLEDragDrop(ui::DataObject& Data, int&, int, int, float, float)
{
    if (busy())
        return;
    // From here on, each way out sets the default pointer again. One that did not would leave
    // busy() true, and the dialog's buttons would stop responding.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    ignoreErrors([&] { activateWindow(); });
    QString dropped;
    // A single file is taken, however many are dropped. If reading it fails, the string stays
    // empty and the tests below treat it as neither a folder nor a refused type.
    ignoreErrors([&] { dropped = Data.Files(1); });
    // A shortcut is replaced by its target first, so that the folder and extension tests judge the
    // target. Upper-casing lets "photo.lnk" match as well.
    if (UCase(platform::Right(dropped, 4)) == QLatin1String(".LNK"))
        ignoreErrors([&] { dropped = ResolveShortcutTarget(dropped); });

    bool isFolder = false;
    // Tested before the extension, so a folder whose name ends in ".pcx" is reported as a folder.
    ignoreErrors([&] { isFolder = !dropped.isEmpty() && platform::folderExists(platform::withBackslash(dropped)); });
    if (isFolder) {
        ignoreErrors([] { notice(QStringLiteral("You may not drop a folder here, unable to show preview...")); });
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    // The last four characters, dot included: "a.tga" gives ".TGA", while "a.jpeg" gives "JPEG",
    // which matches none of the refused types.
    const QString ext = UCase(platform::Right(dropped, 4));
    if (ext == QLatin1String(".TGA") || ext == QLatin1String(".PCX")) {
        ignoreErrors([&] {
            notice(ext + QStringLiteral(" files must be imported into Corvala and then saved as a supported format first, unable to open:") +
                   gCrLfCrLf + dropped);
        });
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    if (ext == QLatin1String(".CVQ")) {
        ignoreErrors([&] {
            notice(QStringLiteral("The Corvala slide show file type (.CVQ) is not an image file, unable to open:") + gCrLfCrLf + dropped);
        });
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    // With the box unchecked, File1_Click leaves the timer alone, so rows selected in passing
    // while the drive and folder change are not previewed. Unchecking also clears the old picture.
    // If the drop then fails, the box stays unchecked.
    if (ChkPreview->Value() == ui::kChecked)
        ignoreErrors([&] { ChkPreview->setValue(ui::kUnchecked); });

    try {
        // Drive, folder and row are set in that order, since each list depends on the one before.
        // For "C:\Pics\a.jpg" the drive is "C", the last backslash is at 7, and left(8) gives
        // "C:\Pics\". Keeping the backslash makes "C:\a.jpg" yield the root "C:\" and not a bare
        // "C:".
        Drive1->setDrive(platform::Left(dropped, 1));
        const int slash = int(dropped.lastIndexOf(QLatin1Char('\\')));
        Dir1->setPath(dropped.left(slash + 1));
        // The dropped file's own row, not its case twin's.
        const int found = fileRowOf(dropped);
        if (found >= 0) {
            // The click this raises cannot preview yet, because the hourglass still shows; the
            // timer started just below does it after the pointer is reset.
            ChkPreview->setValue(ui::kChecked);
            // Selecting a row that is already selected changes nothing and so cannot be relied on
            // to raise a click; the handler is called directly in that case.
            if (File1->ListIndex() == found)
                File1_Click();
            else
                File1->setListIndex(found);
        } else {
            notice(QStringLiteral("This file can't be opened by Corvala, it may not be a valid image.") + gCrLfCrLf +
                   QStringLiteral("Unable to show preview..."));
        }
        ui::Screen::setMousePointer(ui::kDefault);
    } catch (const platform::Error& e) {
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to show the selected file in the preview window.") + gCrLfCrLf + e.description() +
                           QStringLiteral("..."),
                       ui::kOKOnly + ui::kExclamation, kTitle);
        });
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

// ---- Preview ---------------------------------------------------------------------------------

void OpenFrm::previewReset()
{
    // Brings the preview area back to its empty state. Stretch is switched off too, or the next
    // small picture would be scaled to the control. The hint returns to the holder, which has no
    // tip while a picture shows.
    picPreview->setVisible(false);
    picPreview->setPicture(QImage());
    picPreview->setStretch(false);
    CmdPrevious->setVisible(false);
    CmdNext->setVisible(false);
    picPreview->setToolTipText(QString());
    picHoldPreview->setToolTipText(kHoldTip);
}

// Leaves the picture and the stretch setting alone because CmdPreview_Click has already cleared
// both before it tries to decode.
void OpenFrm::hidePreviewAfterFailure()
{
    picPreview->setVisible(false);
    CmdPrevious->setVisible(false);
    CmdNext->setVisible(false);
    picPreview->setToolTipText(QString());
    picHoldPreview->setToolTipText(kHoldTip);
}

// Clears the old thumbnail before decoding, so a failure cannot leave the previous picture
// standing beside a new selection.
void OpenFrm::CmdPreview_Click()
{
    if (busy())
        return;
    if (File1->ListCount() == 0) {
        notice(kNoFilesToPreview);
        return;
    }
    if (File1->ListIndex() < 0) {
        notice(QStringLiteral("Select a file to preview first..."));
        return;
    }
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // The events run after this let the message paint before decoding holds up the GUI thread.
    // Clicks handled meanwhile are stopped by busy().
    lblMsg->setVisible(true);
    ui::DoEvents();
    picPreview->setVisible(false);
    picPreview->setPicture(QImage());
    picPreview->setStretch(false);

    const QString name = File1->List(File1->ListIndex());
    const QString path = platform::withBackslash(Dir1->Path()) + name;
    // Decoded at the preview's size; the arithmetic below works on the picture's own size.
    QString errorText;
    QSize full;
    const QImage thumb = imaging::loadThumbnail(path, QSize(browse::kThumbMaxW, browse::kThumbMaxH), &errorText, &full);
    if (thumb.isNull()) {
        // The clean-up comes before the message box, so the box appears over an empty preview. The
        // label and pointer are restored once it closes.
        ignoreErrors([&] { hidePreviewAfterFailure(); });
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to preview the selected file.") + gCrLfCrLf + errorText, ui::kOKOnly + ui::kInformation,
                       kTitle);
        });
        lblMsg->setVisible(false);
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    // Worked on the full size: 3000 x 4000 first becomes 160 x 213 by the width limit, then 90 x
    // 120 by the height limit. A 100 x 80 picture stays as it is.
    const QSize fit = browse::fitThumbnail(full.width(), full.height());
    picPreview->setPicture(thumb);
    // Stretching makes the control draw the decoded image at exactly the fitted size. A picture
    // that already fits keeps its own size.
    if (fit != full)
        picPreview->setStretch(true);
    // In a frame 165 pixels wide, a width of 90 gives a left edge of 75 / 2 = 37.
    picPreview->Move(browse::centredEdge(picHoldPreview->ScaleWidth(), fit.width()),
                     browse::centredEdge(picHoldPreview->ScaleHeight(), fit.height()), fit.width(), fit.height());
    picPreview->setToolTipText(name);
    picHoldPreview->setToolTipText(QString());
    // Shown after picture, size and position are set, so it does not flash up in its old place.
    picPreview->setVisible(true);
    ui::DoEvents();
    CmdPrevious->setVisible(true);
    CmdNext->setVisible(true);
    lblMsg->setVisible(false);
    ui::Screen::setMousePointer(ui::kDefault);
}

// Uses just the sign of `step`. With five rows, +1 from row 4 gives 0 and -1 from row 0 gives 4;
// with no selection both give 0. The list must not be empty, which both callers check first.
void OpenFrm::moveSelection(int step)
{
    const int n = File1->ListCount();
    const int i = File1->ListIndex();
    int next;
    if (i < 0)
        next = 0;
    else if (step > 0)
        next = i < n - 1 ? i + 1 : 0;
    else
        next = i > 0 ? i - 1 : n - 1;
    File1->setListIndex(next);
}

void OpenFrm::CmdNext_Click()
{
    if (busy())
        return;
    if (File1->ListCount() == 0) {
        ignoreErrors([] { notice(kNoFilesToPreview); });
        return;
    }
    ignoreErrors([&] { moveSelection(+1); });
    // With the box checked, the new selection already reaches the preview through File1_Click and
    // the timer; a call here as well would decode the picture twice.
    if (ChkPreview->Value() == ui::kUnchecked)
        ignoreErrors([&] { CmdPreview_Click(); });
}

void OpenFrm::CmdPrevious_Click()
{
    if (busy())
        return;
    if (File1->ListCount() == 0) {
        ignoreErrors([] { notice(kNoFilesToPreview); });
        return;
    }
    ignoreErrors([&] { moveSelection(-1); });
    if (ChkPreview->Value() == ui::kUnchecked)
        ignoreErrors([&] { CmdPreview_Click(); });
}

// A click on the thumbnail acts as Next, whichever mouse button is used and wherever it lands.
void OpenFrm::picPreview_MouseUp(int, int, float, float) { CmdNext_Click(); }

// Runs for the user's clicks and for setValue calls in the code. Clearing works even under the
// hourglass, while a preview asked for then is turned away by CmdPreview_Click.
void OpenFrm::ChkPreview_Click()
{
    if (ChkPreview->Value() == ui::kUnchecked)
        ignoreErrors([&] { previewReset(); });
    else if (File1->ListCount() > 0)
        ignoreErrors([&] { CmdPreview_Click(); });
}

void OpenFrm::File1_Click()
{
    if (ChkPreview->Value() == ui::kChecked) {
        // Off and on again restarts the countdown, so running through the list with the arrow keys
        // decodes just the row where it stops. With an interval of 300 ms, clicks at 0, 100 and
        // 200 give one preview at 500.
        TimerPreview->setEnabled(false);
        TimerPreview->setEnabled(true);
    }
}

void OpenFrm::TimerPreview_Timer()
{
    // Stopped first, so one selection gives one tick even though the preview runs events.
    TimerPreview->setEnabled(false);
    // The folder may have changed to an empty one since the timer started; without this test a
    // message would appear that nobody asked for.
    if (File1->ListCount() > 0)
        CmdPreview_Click();
}
