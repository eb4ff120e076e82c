// The folder and file choosers of the thumbnail browser.
#include "browse/ThumbChoosers.h"

#include "app/MainModule.h"
#include "folderpicker/FolderCommands.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace {

// Fills the shared list of thumbnails, gThumbFile with its count and source, from a whole folder
// in one dialog and from selected rows in the other. placeCommon lays out what the two have in
// common. OK refuses an empty choice or one above browse::kThumbLimit, writes the globals and then
// unloads; Cancel unloads without touching the list. Either way Form_Unload makes the chosen
// folder current and leaves the hourglass on, while Form_Load is where the pointer returns to the
// default.
const QString kTitle = QStringLiteral("Corvala");
const QString kCancelTip = QStringLiteral("Don't show thumbnails.");

void notice(const QString& text)
{
    ui::MsgBox(text, ui::kOKOnly + ui::kInformation, kTitle);
}

// Groups the digits by thousands, so 1500 reads "1,500" where the separator is a comma. The
// pattern has no 0 placeholder, so callers deal with a count of zero before they come here.
QString counted(int n) { return platform::Format(double(n), QStringLiteral("###,###")); }

void refuseEmptyFolder()
{
    notice(QStringLiteral("There are no images in the selected folder to browse.") + gCrLfCrLf +
           QStringLiteral("Select another location and then try again..."));
}

// The folder as the browse list keeps it: trailing backslash, first character upper-cased.
QString listFolder(const ui::DirListBox& dir)
{
    QString s = dir.Path();
    // A root such as "d:\" already ends in a backslash and must not get a second one. "d:\pics"
    // leaves this function as "D:\pics\", ready to have a file name appended.
    if (!s.endsWith(QLatin1Char('\\')))
        s += QLatin1Char('\\');
    if (!s.isEmpty())
        s[0] = s.at(0).toUpper();
    return s;
}

// Drive first, then folder, each guarded on its own, so a drive that cannot be made current does
// not keep the folder from being tried.
void makeFolderCurrent(const ui::DriveListBox& drive, const ui::DirListBox& dir)
{
    ignoreErrors([&] { platform::Drives::setCurrentDrive(drive.Drive().at(0)); });
    ignoreErrors([&] { platform::Drives::setCurrentDir(dir.Path()); });
}

// A template because the two forms declare these labels and buttons separately; it works on any
// form with members of these names. The click handlers keep the plain pointer `f`, and the buttons
// are created with that form as their parent. `dirHeight` differs because one form needs room for
// a file list below.
template <class F>
void placeCommon(F* f, const QString& intro, double dirHeight)
{
    f->Label1 = new ui::Label(f, intro);
    f->Label1->setWordWrap(true);
    f->Label1->Move(120, 120, 6000, 480);
    f->Label2 = new ui::Label(f, QStringLiteral("Select Drive:"));
    f->Label2->Move(120, 720, 3000, 255);
    f->Drive1->Move(120, 975, 3795, 315);
    f->CmdFF->Move(3975, 960, 585, 345);
    f->Label3 = new ui::Label(f, QStringLiteral("Select Directory:"));
    f->Label3->Move(120, 1380, 3000, 255);
    f->Dir1->Move(120, 1635, 4440, dirHeight);

    f->CmdOK = new ui::CommandButton(f, QStringLiteral("&OK"));
    f->CmdOK->Move(4800, 975, 1320, 405);
    f->CmdOK->setDefault(true);
    f->CmdCancel = new ui::CommandButton(f, QStringLiteral("&Cancel"));
    f->CmdCancel->Move(4800, 1470, 1320, 405);
    f->CmdCancel->setToolTipText(kCancelTip);
    f->CmdCancel->setCancel(true);
    f->CmdHelp = new ui::CommandButton(f, QStringLiteral("Help"));
    f->CmdHelp->Move(4800, 1965, 1320, 405);
    f->CmdOK->Click = [f] { f->CmdOK_Click(); };
    f->CmdCancel->Click = [f] { f->CmdCancel_Click(); };
    f->CmdHelp->Click = [f] { f->CmdHelp_Click(); };
}

} // namespace

namespace browse {

// The limit itself is still allowed, which matches the `n > kThumbLimit` test in CmdOK_Click;
// change the two together, or the label will contradict the button.
QString folderCountText(int n)
{
    if (n == 0)
        return QStringLiteral("There are no image files in this folder to browse...");
    if (n == 1)
        return QStringLiteral("There is one image file in this folder to browse...");
    if (n <= kThumbLimit)
        return QStringLiteral("There are ") + counted(n) + QStringLiteral(" image files in this folder to browse...");
    return QStringLiteral("There are too many files in this folder to browse...");
}

} // namespace browse

// ---- Browse Folder ---------------------------------------------------------------------------

frmThumbFolder::frmThumbFolder()
    : ui::Form(QStringLiteral("frmThumbFolder")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("frmThumbFolder")))
{
    setCaption(QStringLiteral("Thumbnail Browser - [Select Folder to Browse]"));
    setHelpContextID(1260);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // Has to come first, as it creates the Label1 and CmdOK that the following lines use.
    placeCommon(this,
                QStringLiteral("Select a directory and then press the \"OK\" button to view thumbnail images."), 2400);
    Label1->setUseMnemonic(false);
    CmdOK->setToolTipText(QStringLiteral("Click here to show thumbnails of images in the selected folder."));
    // This text stays on screen if the count cannot be read, because File1_PathChange ignores
    // errors and then leaves the caption alone.
    lblNumFiles = new ui::Label(this, QStringLiteral("Error getting number of files..."));
    lblNumFiles->setUseMnemonic(false);
    lblNumFiles->Move(120, 4140, 6000, 255);
    // Hidden but still in use: it supplies the count for the label and the names for the thumbnail
    // list.
    File1->setVisible(false);
    File1->PathChange = [this] { File1_PathChange(); };
    setWidth(6400);
    setHeight(5000);
}

void frmThumbFolder::Form_Load()
{
    CurrentImagePreselection();
    ignoreErrors([&] { File1->Refresh(); });
    ui::DoEvents();
    // Called directly because the folder may not have changed during loading, in which case no
    // path change would set the label.
    ignoreErrors([&] { File1_PathChange(); });
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmThumbFolder::File1_PathChange()
{
    ignoreErrors([&] { lblNumFiles->setCaption(browse::folderCountText(File1->ListCount())); });
}

void frmThumbFolder::CmdOK_Click()
{
    const int n = File1->ListCount();
    if (n == 0) {
        refuseEmptyFolder();
        return;
    }
    if (n > browse::kThumbLimit) {
        notice(QStringLiteral("There are ") + counted(n) + QStringLiteral(" files in this folder, you may only browse ") +
               counted(browse::kThumbLimit) + QStringLiteral(" thumbnails at a time.") + gCrLfCrLf +
               QStringLiteral("Select another folder and then try again..."));
        return;
    }
    // The limit test above must stay ahead of this: the count is narrowed to 16 bits and
    // gThumbFile is indexed without a further check.
    gThumbCount = qint16(n);
    gThumbSource = listFolder(*Dir1);
    // Empties entries left by a longer earlier list. After 50 files, a folder of 20 would
    // otherwise keep old paths in slots 20 to 49.
    gThumbFile.fill(QString());
    for (int i = 0; i < n; ++i) {
        gCounter = qint16(i);
        gThumbFile[i] = gThumbSource + File1->List(i);
    }
    gThumbsShown = platform::False;
    Unload();
}

// The thumbnail list stays as it was, but Form_Unload still makes the folder shown here the
// current one.
void frmThumbFolder::CmdCancel_Click() { Unload(); }

void frmThumbFolder::CmdHelp_Click() { folderpicker::showHelpTopic(1260); }

void frmThumbFolder::Form_Unload(int&)
{
    // Not reset here: the hourglass stays on for the code that opened the dialog, after OK and
    // Cancel alike.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    makeFolderCurrent(*Drive1, *Dir1);
}

// ---- Select Files ----------------------------------------------------------------------------

frmThumbSelect::frmThumbSelect()
    : ui::Form(QStringLiteral("frmThumbSelect")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("frmThumbSelect")))
{
    setCaption(QStringLiteral("Thumbnail Browser - [Select Files]"));
    setHelpContextID(1270);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    placeCommon(this,
                QStringLiteral("Select a directory and the files to view thumbnails of and then press the \"OK\" button."), 1500);
    Label1->setUseMnemonic(false);
    CmdOK->setToolTipText(QStringLiteral("Click here to show thumbnails of the selected images."));
    Label4 = new ui::Label(this, QStringLiteral("Select Files:"));
    Label4->Move(120, 3240, 3000, 255);
    File1->Move(120, 3495, 4440, 1800);
    double y = 2760;
    // A button the picker did not create is skipped without leaving a gap, as `y` moves on just
    // for placed ones. With three buttons the tops are 2760, 3255 and 3750.
    for (ui::CommandButton* b : {CmdAll, CmdNone, CmdInverse}) {
        if (!b)
            continue;
        b->Move(4800, y, 1320, 405);
        y += 495;
    }
    setWidth(6400);
    setHeight(5850);
}

void frmThumbSelect::Form_Load()
{
    CurrentImagePreselection();
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmThumbSelect::CmdOK_Click()
{
    if (File1->ListCount() == 0) {
        ignoreErrors([] { refuseEmptyFolder(); });
        return;
    }
    // The selection is read range by range, once: asking entry by entry costs a look through
    // every range per entry, which a folder of many thousands with a split selection feels.
    QList<int> rows;
    // If the read fails, the list stays empty and the user is told that no files were selected.
    ignoreErrors([&] { rows = File1->SelectedIndices(); });
    const int selected = int(rows.size());
    if (selected == 0) {
        ignoreErrors([] { notice(QStringLiteral("No files were selected, nothing to show thumbnails of...")); });
        return;
    }
    // The limit applies to the selection, not the folder: 12 files picked out of 5000 pass.
    if (selected > browse::kThumbLimit) {
        ignoreErrors([&] {
            notice(QStringLiteral("There are ") + counted(selected) + QStringLiteral(" files selected, you may only browse ") +
                   counted(browse::kThumbLimit) + QStringLiteral(" thumbnails at a time.") + gCrLfCrLf +
                   QStringLiteral("Select less files at one time and then try again..."));
        });
        return;
    }
    gThumbCount = qint16(selected);
    // Holds the folder just for the loop below, which puts it in front of each name. The label
    // "Selected" may replace it only afterwards, or the paths would begin with that word.
    gThumbSource = listFolder(*Dir1);
    gThumbFile.fill(QString());
    // Packs the chosen rows without gaps: rows 2, 5 and 9 go to slots 0, 1 and 2.
    int next = 0;
    for (const int i : rows)
        gThumbFile[next++] = gThumbSource + File1->List(i);
    // The index of the folder's last row, capped so that the 16-bit cast cannot wrap: 100 files
    // give 99, 40000 give 32767.
    gCounter = qint16(qMin(File1->ListCount() - 1, 32767));
    gThumbSource = QStringLiteral("Selected");
    gThumbsShown = platform::False;
    Unload();
}

void frmThumbSelect::CmdCancel_Click() { Unload(); }

void frmThumbSelect::CmdHelp_Click() { folderpicker::showHelpTopic(1270); }

// Runs after OK and Cancel alike; the hourglass is again left on for the opener.
void frmThumbSelect::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    makeFolderCurrent(*Drive1, *Dir1);
}
