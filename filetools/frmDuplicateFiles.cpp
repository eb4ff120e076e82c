// Search For Duplicate Files: the drive list, the search and the commands on its results.
#include "filetools/frmDuplicateFiles.h"

#include <QFrame>
#include <QLocale>

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "filetools/DialogParts.h"
#include "filetools/DriveWalk.h"
#include "filetools/FileChecks.h"
#include "filetools/FoundPicture.h"
#include "folderpicker/FolderCommands.h"
#include "folderpicker/FolderPicker.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Controls.h"
#include "ui/ListControls.h"
#include "ui/LongCommand.h"
#include "ui/LongList.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace {
const QString kTitle = QStringLiteral("Corvala");
const QString kQuote = QStringLiteral("\"");
const QString kPrompt = QStringLiteral(" Select drive(s) to examine and then press the Search button...");

// selectKind finds drives by these endings, so the texts here and in the CmdFixed_Click group must
// match to the letter, the two leading spaces included. RAM disks and unknown drives have no
// button of their own and are picked by hand or with Select ALL.
QString kindLabel(platform::DriveType type)
{
    switch (type) {
    case platform::DriveType::Removable: return QStringLiteral("  [Removable]");
    case platform::DriveType::Fixed: return QStringLiteral("  [Fixed Disk]");
    case platform::DriveType::Remote: return QStringLiteral("  [Network]");
    case platform::DriveType::CdRom: return QStringLiteral("  [CD-ROM]");
    case platform::DriveType::RamDisk: return QStringLiteral("  [RAM Disk]");
    default: return QStringLiteral("  [Unknown]");
    }
}

void pointer(int p) { ui::Screen::setMousePointer(p); }
} // namespace

// Builds one button per table row. Each row holds the address of a member pointer, so the new
// button is stored straight into CmdAll, CmdOpen and so on; place turns the row number into a
// position, and the size is the same for all.
void frmDuplicateFiles::addButtons(const ButtonRow* rows, int count, const std::function<QPointF(int)>& place)
{
    for (int i = 0; i < count; ++i) {
        ui::CommandButton* b = new ui::CommandButton(this, QString::fromLatin1(rows[i].caption));
        *rows[i].button = b;
        b->setObjectName(QString::fromLatin1(rows[i].name));
        b->setToolTipText(QString::fromLatin1(rows[i].tip));
        const QPointF at = place(i);
        b->Move(at.x(), at.y(), 1515, 405);
        // Copied out of the row because the tables are local arrays of the constructor and are
        // gone by the time a button is clicked.
        const auto handler = rows[i].handler;
        b->Click = [this, handler] { (this->*handler)(); };
    }
}

frmDuplicateFiles::frmDuplicateFiles() : ui::Form(QStringLiteral("frmDuplicateFiles"))
{
    setCaption(QStringLiteral("Search For Duplicate Files"));
    setHelpContextID(1060);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Label2 = new ui::Label(this, QStringLiteral("Select Drive(s):"));
    Label2->Move(240, 180, 2655, 255);
    ListDrives = new ui::ListBox(this);
    ListDrives->setObjectName(QStringLiteral("ListDrives"));
    ListDrives->setMultiSelect(ui::kMultiSelectSimple);
    ListDrives->Move(240, 450, 2655, 2175);
    ListDrives->MouseMove = [this](int b, int s, float x, float y) { ListDrives_MouseMove(b, s, x, y); };

    // Two columns of kind buttons beside the drive list.
    const ButtonRow kinds[] = {
        {&CmdAll, "CmdAll", "Select &ALL", "Select all drives in list.", &frmDuplicateFiles::CmdAll_Click},
        {&CmdNone, "CmdNone", "Select &NONE", "De-select all drives in list.", &frmDuplicateFiles::CmdNone_Click},
        {&CmdFixed, "CmdFixed", "&Fixed Disk(s)", "Only select fixed disks.", &frmDuplicateFiles::CmdFixed_Click},
        {&CmdRemovable, "CmdRemovable", "&Removable", "Only select removable drives.", &frmDuplicateFiles::CmdRemovable_Click},
        {&CmdCDROM, "CmdCDROM", "C&D-ROM", "Only select CD-ROMs.", &frmDuplicateFiles::CmdCDROM_Click},
        {&CmdNetwork, "CmdNetwork", "Networ&k", "Only select network drives.", &frmDuplicateFiles::CmdNetwork_Click},
    };
    // Fills the two columns row by row: i = 3 (CmdRemovable) gives column 1 and row 1, so x = 3060
    // + 1620 = 4680 and y = 450 + 480 = 930.
    addButtons(kinds, 6, [](int i) { return QPointF(3060 + (i % 2) * 1620, 450 + (i / 2) * 480); });
    CmdFind = new ui::CommandButton(this, QStringLiteral("&Search"));
    CmdFind->setObjectName(QStringLiteral("CmdFind"));
    CmdFind->setToolTipText(QStringLiteral("Click here to search for duplicate image files."));
    CmdFind->setFontBold(true);
    // Spans both columns above it: 1620 to the second column plus a button width of 1515 makes
    // 3135.
    CmdFind->Move(3060, 1950, 3135, 495);
    CmdFind->Click = [this] { CmdFind_Click(); };
    Image1 = filetools::addPicture(this, QStyle::SP_FileDialogDetailedView, 6420, 450, QStringLiteral("Search for duplicate files."));

    picStatus = new ui::Label(this);
    picStatus->setObjectName(QStringLiteral("picStatus"));
    picStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picStatus->Move(240, 2790, 8535, 315);
    Label1 = new ui::Label(this, QStringLiteral("File(s) Found:"));
    Label1->Move(240, 3240, 2655, 255);
    ListFiles = new ui::LongListBox(this);
    ListFiles->setObjectName(QStringLiteral("ListFiles"));
    ListFiles->Move(240, 3510, 6855, 3015);
    ListFiles->DblClick = [this] { ListFiles_DblClick(); };
    ListFiles->KeyDown = [this](int& k, int s) { ListFiles_KeyDown(k, s); };

    // The result commands in a column beside the result list.
    const ButtonRow commands[] = {
        {&CmdOpen, "CmdOpen", "Op&en", "Click here to open the selected file.", &frmDuplicateFiles::CmdOpen_Click},
        {&CmdPreview, "CmdPreview", "&Preview", "Click here to preview the selected file.", &frmDuplicateFiles::CmdPreview_Click},
        {&CmdDelete, "CmdDelete", "Dele&te", "Delete the selected file.", &frmDuplicateFiles::CmdDelete_Click},
        {&CmdShowPath, "CmdShowPath", "Sho&w Info", "Show more information on the selected file.", &frmDuplicateFiles::CmdShowPath_Click},
        {&CmdClose, "CmdClose", "Cl&ose", "Click here when finished searching for files.", &frmDuplicateFiles::CmdClose_Click},
        {&CmdHelp, "CmdHelp", "Help", "", &frmDuplicateFiles::CmdHelp_Click},
    };
    // A single column with a step of 510, so the last button (i = 5) starts at 3510 + 2550 = 6060.
    addButtons(commands, 6, [](int i) { return QPointF(7260, 3510 + i * 510); });
    CmdClose->setCancel(true);

    // 9015 by 6765 is the inner area; the difference between outer and inner size adds the window
    // border.
    setWidth(9015 + (Width() - ScaleWidth()));
    setHeight(6765 + (Height() - ScaleHeight()));
}

void frmDuplicateFiles::status(const QString& text) { picStatus->setCaption(text); }

void frmDuplicateFiles::Form_Load()
{
    status(kPrompt);
    ui::DoEvents();
    QStringList entries;
    ignoreErrors([&] {
        for (const platform::DriveInfo& d : platform::Drives::table())
            entries << QString(d.letter) + QStringLiteral(":\\") + kindLabel(d.type);
    });
    if (entries.isEmpty()) {
        entries << gDefaultFloppy + QStringLiteral("  [Removable]") << QStringLiteral("C:\\  [Fixed Disk]");
        if (platform::UCase(gAppPath.left(1)) != QLatin1String("C"))
            entries << platform::UCase(gAppPath.left(3)) + QStringLiteral("  [Unknown]");
    }
    for (const QString& e : entries)
        ListDrives->AddItem(e);
    // Starts with the fixed disks selected. It needs the filled list, and if no entry is a fixed
    // disk its message appears while the dialog loads.
    CmdFixed_Click();
    pointer(ui::kDefault);
}

// Shared by the four kind buttons. Each row is set to match or not match, so the new choice
// replaces the old selection instead of adding to it; if nothing matches, all rows end up cleared
// and notFound is shown.
void frmDuplicateFiles::selectKind(const QString& label, const QString& notFound)
{
    bool found = false;
    pointer(ui::kHourglass);
    ui::DoEvents();
    ignoreErrors([&] {
        for (int i = 0; i < ListDrives->ListCount(); ++i) {
            const bool match = ListDrives->List(i).endsWith(label);
            ListDrives->setSelected(i, match);
            found = found || match;
        }
    });
    if (!found)
        ui::MsgBox(notFound, ui::kInformation, kTitle);
    pointer(ui::kDefault);
}

void frmDuplicateFiles::CmdFixed_Click()
{
    selectKind(QStringLiteral("  [Fixed Disk]"), QStringLiteral("A fixed disk could not be found on your system..."));
}
void frmDuplicateFiles::CmdRemovable_Click()
{
    selectKind(QStringLiteral("  [Removable]"), QStringLiteral("A removable disk could not be found on your system..."));
}
void frmDuplicateFiles::CmdCDROM_Click()
{
    selectKind(QStringLiteral("  [CD-ROM]"), QStringLiteral("A CD-ROM drive could not be found on your system..."));
}
void frmDuplicateFiles::CmdNetwork_Click()
{
    selectKind(QStringLiteral("  [Network]"), QStringLiteral("A network drive could not be found on your system..."));
}

void frmDuplicateFiles::CmdAll_Click()
{
    pointer(ui::kHourglass);
    ui::DoEvents();
    ListDrives->setAllSelected(true);
    pointer(ui::kDefault);
}

void frmDuplicateFiles::CmdNone_Click()
{
    pointer(ui::kHourglass);
    ui::DoEvents();
    ListDrives->setAllSelected(false);
    pointer(ui::kDefault);
}

void frmDuplicateFiles::ListDrives_MouseMove(int Button, int Shift, float, float)
{
    // Acts on a drag with the left button and no shift key. It only ever selects the current row
    // and never clears it, so moving back over a drive does not undo the choice.
    if (ListDrives->ListCount() > 0 && Button == ui::kLeftButton && Shift == 0 && ListDrives->ListIndex() >= 0)
        ListDrives->setSelected(ListDrives->ListIndex(), true);
}

void frmDuplicateFiles::setSearchButtons(bool enabled)
{
    // CmdFind is left out because it serves as the Cancel button during a search. CmdClose must
    // stay in the list: Form_QueryUnload reads its enabled state to tell whether a search is
    // running.
    for (ui::CommandButton* b : {CmdClose, CmdOpen, CmdPreview, CmdAll, CmdNone, CmdFixed, CmdRemovable, CmdCDROM, CmdNetwork,
                                 CmdDelete, CmdShowPath})
        b->setEnabled(enabled);
}

void frmDuplicateFiles::CmdFind_Click()
{
    // The same button starts and stops. A second click gets here from inside search(), while that
    // function is letting events through.
    if (mSearching)
        cancel();
    else
        search();
}

void frmDuplicateFiles::cancel()
{
    pointer(ui::kArrowHourglass);
    ui::DoEvents();
    status(kPrompt);
    ui::DoEvents();
    // Only a request: this code runs inside the search it stops. The walk asks for the flag
    // through its callback, and the drive loop tests it after each drive; search() then restores
    // the buttons itself.
    mCancelSearch = true;
    // The buttons come back once the search has unwound, so that no Close or Search runs
    // inside the old search.
    CmdFind->setEnabled(false);
    pointer(ui::kDefault);
}

// Checks the drive selection, locks the buttons, walks each selected drive while feeding mTable,
// then lists the result and unlocks. It stays on the stack for the whole search, and Cancel
// reaches it through the events it lets in.
void frmDuplicateFiles::search()
{
    // Its Cancel and the close box stop the search while it runs.
    const ui::TakesInputWhileRunning input(*this);
    pointer(ui::kArrowHourglass);
    ui::DoEvents();
    if (ListDrives->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("Error, unable to search for duplicate files.") + gCrLfCrLf +
                       QStringLiteral("The current drive letters could not be aquired from system..."),
                   ui::kCritical, kTitle);
        pointer(ui::kDefault);
        return;
    }
    if (ListDrives->SelCount() == 0) {
        ui::MsgBox(QStringLiteral("Select the drive(s) to search and then try again..."), ui::kInformation, kTitle);
        pointer(ui::kDefault);
        return;
    }
    gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("You are about to search the selected drive(s) for duplicate files...") + gCrLfCrLf +
                                       QStringLiteral("This could take several minutes to complete."),
                                   ui::kOKCancel + ui::kInformation, kTitle));
    if (gMsgAnswer == ui::kCancel) {
        pointer(ui::kDefault);
        return;
    }
    // From here on the dialog is in its searching state, which is undone at the very end of the
    // function. The returns above need only the pointer put back; a new return below would leave
    // the buttons disabled and the caption on Cancel.
    mSearching = true;
    CmdFind->setCaption(QStringLiteral("&Cancel"));
    setSearchButtons(false);
    status(QStringLiteral(" Preparing to search selected drive(s) for duplicate image files, please wait..."));
    ui::DoEvents();
    // Set when a drive could not be read. It holds back the message that no duplicates were found,
    // which would claim too much for a drive nobody could look at.
    bool driveError = false;
    mCancelSearch = false;
    // The list is not disabled with the buttons. It is emptied here and filled only after the last
    // drive, so a double-click or the Delete key during the walk finds no entry to act on.
    ListFiles->Clear();
    mTable.clear();

    QString entry;
    // No count is -1, so the first comparison with it always differs.
    qint64 shownDups = -1;
    // Captures entry by reference, so the text names whichever drive the loop has reached. It also
    // records the count it has shown, for the comparison in the walk's callback.
    const auto searchingStatus = [&] {
        status(QStringLiteral(" Searching drive ") + entry + QStringLiteral(" for duplicate image files, please wait...   FOUND: ") +
               platform::Format(double(mTable.dupCount()), QStringLiteral("###,##0")));
        shownDups = mTable.dupCount();
    };
    // The first callback tells the walk whether to stop. The second rewrites the status line only
    // when the count has changed, which spares a redraw each time it is called.
    filetools::DriveWalk walk([this] { return mCancelSearch; },
                              [&] {
                                  if (mTable.dupCount() != shownDups)
                                      searchingStatus();
                              });
    walk.setMaxSubfolders(filetools::kFinderMaxSubfolders);
    const QString pattern = folderpicker::allPictureTypes();
    for (int i = 0; i < ListDrives->ListCount(); ++i) {
        // gCounter gets a 16-bit value, whose largest is 32767; a higher index stays at that limit
        // instead of turning negative.
        gCounter = qint16(qMin(i, 32767));
        if (ListDrives->Selected(i)) {
            entry = ListDrives->List(i);
            const QString root = entry.left(3);
            bool probe = true;
            // Tries to read the root before the walk, so the user can still insert a disk. A read
            // that works ends the loop even if it finds no file; Retry goes round again.
            for (;;) {
                try {
                    gReturnText = platform::Dir(root + QStringLiteral("*"), platform::Normal);
                    break;
                } catch (const platform::Error& e) {
                    driveError = true;
                    const int n = e.number();
                    // A drive without a readable medium asks for a disk, whatever the layer called it.
                    gReturnText = n == platform::err::BadFileName || n == platform::err::DeviceUnavailable ||
                                          n == platform::err::DiskNotReady
                                      ? QStringLiteral("Insert a disk in the selected drive and then try again...")
                                      : QStringLiteral("Error: ") + e.description() + QStringLiteral("...");
                    gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("Unable to search ") + entry + QStringLiteral(" for duplicate files.") +
                                                       gCrLfCrLf + gReturnText,
                                                   ui::kRetryCancel + ui::kInformation, kTitle));
                    // Cancel in this box gives up this drive alone; the search goes on with the
                    // next selected one.
                    if (gMsgAnswer != ui::kRetry) {
                        probe = false;
                        break;
                    }
                }
            }
            if (probe) {
                searchingStatus();
                ui::DoEvents();
                // Called with a folder and its picture names. mTable is not cleared between
                // drives, so its count runs on over the whole selection. The yield after each
                // folder is what gives a click on Cancel its chance.
                walk.walk(root, pattern, [&](const QString& folder, const QStringList& names) {
                    mTable.add(folder, names);
                    walk.yieldSometimes();
                });
            }
        }
        // Runs for unselected rows as well, and lets in a waiting Cancel click just before the
        // flag is tested.
        ui::DoEvents();
        if (mCancelSearch)
            break;
    }

    // Also reached after a cancel, so duplicates found up to then are still listed.
    if (mTable.dupCount() != 0) {
        // Hidden while it is filled, so that a long result goes in without repainting on the way.
        ListFiles->setVisible(false);
        ui::DoEvents();
        ListFiles->setItems(mTable.list());
        ui::DoEvents();
        ListFiles->setVisible(true);
    } else if (!driveError) {
        ui::MsgBox(QStringLiteral("No duplicate files were found on the selected drive(s)..."), ui::kInformation, kTitle);
    }
    // After a cancel the status line is left as it is, since cancel() has already put the opening
    // prompt there.
    if (!mCancelSearch) {
        status(mTable.dupCount() != 0 ? QStringLiteral(" Selected drive(s) have been searched, ") +
                                            platform::Format(double(mTable.dupCount()), QStringLiteral("###,###")) +
                                            QStringLiteral(" duplicate files were found...")
                                      : QStringLiteral(" Selected drive(s) have been searched, no duplicate files were found..."));
        ui::DoEvents();
    }
    mSearching = false;
    mCancelSearch = false;
    CmdFind->setCaption(QStringLiteral("&Search"));
    // Undoes the disabling in cancel(). mSearching is false by now, so the next click starts a new
    // search.
    CmdFind->setEnabled(true);
    setSearchButtons(true);
    pointer(ui::kDefault);
}

void frmDuplicateFiles::Form_QueryUnload(int& Cancel, int)
{
    // CmdClose is disabled for exactly as long as a search runs, so it doubles as the test here.
    // That includes the time between a cancel and the end of search(), when the form is still in
    // use; setting Cancel refuses the unload.
    if (CmdClose->isEnabled())
        return;
    Cancel = 1;
    ui::MsgBox(QStringLiteral("Press the Cancel button to stop searching for files..."), ui::kInformation, kTitle);
}

void frmDuplicateFiles::Form_Unload(int&)
{
    pointer(ui::kHourglass);
    ui::DoEvents();
}

// ---- The listed files ------------------------------------------------------------------------

QString frmDuplicateFiles::selectedPath(const QString& noneSelected)
{
    // The common first step of the result commands. An empty string tells the caller to stop, and
    // the user has been told why: either the list is empty or no row is selected, the latter in
    // the caller's own words.
    if (ListFiles->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No valid image files were found.") + gCrLfCrLf + QStringLiteral("Select drive(s) and press the ") +
                       kQuote + "Search" + kQuote + " button to find duplicate files...",
                   ui::kInformation, kTitle);
        return {};
    }
    if (ListFiles->ListIndex() < 0) {
        ui::MsgBox(noneSelected, ui::kInformation, kTitle);
        return {};
    }
    return ListFiles->List(ListFiles->ListIndex());
}

void frmDuplicateFiles::CmdOpen_Click()
{
    const QString path = selectedPath(QStringLiteral("Select a file to open and then try again..."));
    if (path.isEmpty())
        return;
    gMsgAnswer = qint16(ui::MsgBox(path + gCrLfCrLf + QStringLiteral("Open this image?"), ui::kYesNo + ui::kQuestion, kTitle));
    if (gMsgAnswer == ui::kNo)
        return;
    filetools::openFoundPicture(this, path, kTitle);
}

void frmDuplicateFiles::CmdPreview_Click()
{
    const QString path = selectedPath(QStringLiteral("Select a file to preview and then try again..."));
    if (path.isEmpty())
        return;
    // Such a file gets a message instead of a preview. The last four characters name its type: a
    // path ending in "photo.abc" is reported as a ".ABC" file.
    if (filetools::needsImport(path)) {
        ui::MsgBox(QStringLiteral("Unable to show a preview of a ") + platform::UCase(platform::Right(path, 4)) +
                       QStringLiteral(" file, it needs to be imported first.") + gCrLfCrLf + QStringLiteral("Click the ") + kQuote +
                       "Open" + kQuote + " button to import this file...",
                   ui::kInformation, kTitle);
        return;
    }
    pointer(ui::kHourglass);
    ui::DoEvents();
    // The path is handed over in a global, so it has to be set before the modal viewer is shown.
    gFullViewImage = path;
    gFullViewIsShow = platform::False;
    ignoreErrors([] { FullViewFrm::instance().Show(ui::kModal); });
}

void frmDuplicateFiles::ListFiles_DblClick() { CmdPreview_Click(); }

void frmDuplicateFiles::CmdDelete_Click()
{
    try {
        const QString path = selectedPath(QStringLiteral("Select a file to delete and then try again..."));
        if (path.isEmpty())
            return;
        // Checked before anything is touched: the picture now open in the program must keep its
        // file.
        if (filetools::isCurrentPicture(path)) {
            ui::MsgBox(QStringLiteral("Unable to delete this file, image is currently open..."), ui::kInformation, kTitle);
            pointer(ui::kDefault);
            return;
        }
        // The delete call gets a copy of its own; path is const and still needed for the checks
        // that follow.
        QString target = path;
        ShellDeleteFileExact(target, platform::True);
        // The file may be gone already, so trouble with the recent list must not be reported as a
        // failed deletion.
        ignoreErrors([&] { RemoveRecentIfMissing(path); });
        // Only a file that is gone leaves the list: No in the confirmation keeps its entry.
        if (!platform::entryExists(path)) {
            ignoreErrors([&] {
                const int index = ListFiles->ListIndex();
                ListFiles->RemoveItem(index);
                // Selects the entry that moved up into the gap, or the new last one. With five
                // entries, removing index 1 selects 1 again, while removing index 4 gives min(4,
                // 3) = 3. An emptied list gets no selection.
                if (ListFiles->ListCount() > 0)
                    ListFiles->setListIndex(qMin(index, ListFiles->ListCount() - 1));
            });
        }
        status(kPrompt);
        ui::DoEvents();
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to delete the selected file.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                   ui::kExclamation, kTitle);
    }
}

void frmDuplicateFiles::ListFiles_KeyDown(int& KeyCode, int)
{
    // Takes the same path as the Delete button, with all its checks and messages.
    if (KeyCode == ui::kKeyDelete)
        CmdDelete_Click();
}

void frmDuplicateFiles::CmdShowPath_Click()
{
    const QString path = selectedPath(QStringLiteral("Select a file first, if you need to see more information..."));
    if (path.isEmpty())
        return;
    QString size = QStringLiteral("Unknown");
    QString date = QStringLiteral("Unknown");
    // Size and date are read under separate guards, so if one fails it stays "Unknown" and the
    // other is still shown.
    ignoreErrors([&] { size = platform::Format(double(platform::FileLen(path)), QStringLiteral("###,##0")) + QStringLiteral(" bytes"); });
    ignoreErrors([&] { date = QLocale::system().toString(platform::FileDateTime(path), QLocale::ShortFormat); });
    ui::MsgBox(QStringLiteral("Complete path to selected image file:") + gCrLfCrLf + path + gCrLfCrLf + QStringLiteral("File date and time = ") +
                   date + gCrLf + QStringLiteral("File size = ") + size,
               ui::kInformation, kTitle);
}

void frmDuplicateFiles::CmdClose_Click() { Unload(); }

void frmDuplicateFiles::CmdHelp_Click() { folderpicker::showHelpTopic(1060); }
