/*
 * Builds a window's drive, folder and file panel from its host row and then runs the panel's
 * events. The constructor copies the row, creates the controls on the host and wires each event
 * through a lambda to a virtual handler. From there a drive change opens a folder in the pane's
 * folder list, and a change of the first folder list refills File1. Favorite and quick folders
 * enter the same path by setting the drive and then the folder. The slots in panes_ tie each
 * button and menu to the lists it moves, so handlers look the pane up instead of assuming a
 * number. The current picture and the stored folders come from program-wide variables.
 */
#include "folderpicker/FolderPicker.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "folderpicker/frmQuickFolders.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/Form.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

using namespace folderpicker;
using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");

// The program folder as the folder list takes it: without the trailing backslash, except at a root.
QString programFolder()
{
    // "C:\Tools\" becomes "C:\Tools", while "C:\" has three characters and is kept whole: "C:"
    // alone would mean the drive's current folder, not its root.
    QString p = gAppPath;
    if (p.size() > 3 && p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return p;
}

// The name part of a path: the text after its last backslash.
QString namePart(const QString& path)
{
    // Without a backslash lastIndexOf gives -1, so mid(0) returns the whole text; a path that ends
    // in a backslash gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

// Lists are indexed by a 16-bit counter.
int countOf16(int listCount) { return qMin(listCount, 32767); }

} // namespace

// Controls are created on the host right here, so its ui::Form base must already be constructed;
// that is why hosts list ui::Form before FolderPicker. The row is copied, but the host is kept as
// a plain pointer. The lambdas capture this, so the object must stay at its address.
FolderPicker::FolderPicker(ui::Form* host, const HostRow& row) : host_(host), row_(row)
{
    if (row_.pane1.present)
        buildPane(row_.pane1, 1);
    if (row_.pane2.present)
        buildPane(row_.pane2, 2);
    // HostOnly rows get a File1 here too; None is the one value that leaves it null.
    if (row_.fileList != FileList::None) {
        // Made with its pattern: the current folder is read once, not once with "*.*" first.
        File1 = new ui::FileListBox(host_, row_.pattern);
        File1->setObjectName(QStringLiteral("File1"));
        if (row_.multiSelect)
            File1->setMultiSelect(ui::kMultiSelectSimple);
    }
    // Dir1 is null in a row that has just a second pane, as frmCopyFloppy does. Dir2 gets no
    // change handler, because File1 follows the first folder list.
    if (Dir1)
        Dir1->Change = [this] { Dir1_Change(); };
    buildCommands();
}

FolderPicker::~FolderPicker() = default;

// The number decides the slot and the Drive/Dir members, while the row decides button and menu
// separately. In frmMoveImages pane 1 has CmdFF2 with menu 1 and pane 2 has CmdFF with menu 2. Two
// panes of one row must differ in both, or the second overwrites the first one's members.
void FolderPicker::buildPane(const Pane& spec, int number)
{
    PaneControls& p = panes_[number - 1];
    // A non-zero number marks the slot as in use; the pane lookups and layoutPane skip slots where
    // it is still 0.
    p.number = number;
    p.menuSet = spec.menu;
    const QString n = QString::number(number);
    p.drive = new ui::DriveListBox(host_);
    p.drive->setObjectName(QStringLiteral("Drive") + n);
    p.drive->setToolTipText(spec.driveTip);
    p.button = new ui::CommandButton(host_, QStringLiteral("&FF"));
    p.button->setObjectName(spec.button);
    p.button->setToolTipText(QStringLiteral("Change directory to your Favorite Folder."));
    p.button->setWidth(585);
    p.button->setHeight(345);
    p.dir = new ui::DirListBox(host_);
    p.dir->setObjectName(QStringLiteral("Dir") + n);

    if (number == 1) {
        Drive1 = p.drive;
        Dir1 = p.dir;
        Drive1->Change = [this] { Drive1_Change(); };
    } else {
        Drive2 = p.drive;
        Dir2 = p.dir;
        Drive2->Change = [this] { Drive2_Change(); };
    }

    // Any name other than "CmdFF2" is wired as CmdFF.
    const bool second = spec.button == QLatin1String("CmdFF2");
    if (second) {
        CmdFF2 = p.button;
        CmdFF2->Click = [this] { CmdFF2_Click(); };
        CmdFF2->MouseDown = [this](int b, int s, float x, float y) { CmdFF2_MouseDown(b, s, x, y); };
    } else {
        CmdFF = p.button;
        CmdFF->Click = [this] { CmdFF_Click(); };
        CmdFF->MouseDown = [this](int b, int s, float x, float y) { CmdFF_MouseDown(b, s, x, y); };
    }

    // The quick-folder menu: only ever a popup.
    const bool set2 = spec.menu == 2;
    // The suffix follows the folder number, so "mnuFolder12" is folder 1 of menu 2, not folder 12.
    const QString sfx = set2 ? QStringLiteral("2") : QString();
    p.popup = host_->addMenu(QStringLiteral("mnuPopup") + sfx, QStringLiteral("Popup") + sfx, false);
    // No click handler is set for this entry, so choosing it changes no folder. It is kept in the
    // slot because quickFolderMenu hands it to PopupMenu.
    p.closeItem = p.popup->add(QStringLiteral("mnuCloseMenu") + sfx, QStringLiteral(">>  Close Menu  <<          (Esc)"));
    ui::Menu* line = p.popup->add(set2 ? QStringLiteral("mnuLine2") : QStringLiteral("mnuLine1"), QStringLiteral("-"));
    for (int k = 1; k <= 4; ++k)
        p.items[k - 1] = p.popup->add(QStringLiteral("mnuFolder") + QString::number(k) + sfx,
                                      QStringLiteral("Quick Folder ") + QString::number(k));
    // The public members are aliases of the slot's items: handlers and hosts use the names, while
    // quickFolderMenu goes through p.items by index.
    if (set2) {
        mnuPopup2 = p.popup;
        mnuCloseMenu2 = p.closeItem;
        mnuLine2 = line;
        mnuFolder12 = p.items[0];
        mnuFolder22 = p.items[1];
        mnuFolder32 = p.items[2];
        mnuFolder42 = p.items[3];
        mnuFolder12->Click = [this] { mnuFolder12_Click(); };
        mnuFolder22->Click = [this] { mnuFolder22_Click(); };
        mnuFolder32->Click = [this] { mnuFolder32_Click(); };
        mnuFolder42->Click = [this] { mnuFolder42_Click(); };
    } else {
        mnuPopup = p.popup;
        mnuCloseMenu = p.closeItem;
        mnuLine1 = line;
        mnuFolder1 = p.items[0];
        mnuFolder2 = p.items[1];
        mnuFolder3 = p.items[2];
        mnuFolder4 = p.items[3];
        mnuFolder1->Click = [this] { mnuFolder1_Click(); };
        mnuFolder2->Click = [this] { mnuFolder2_Click(); };
        mnuFolder3->Click = [this] { mnuFolder3_Click(); };
        mnuFolder4->Click = [this] { mnuFolder4_Click(); };
    }
}

// An empty handler name means no New Folder button. "CmdNew" fills CmdNew, any other name fills
// CmdNewFolder, so at most one of the two is non-null.
void FolderPicker::buildCommands()
{
    const NewFolderSpec& nf = row_.newFolder;
    if (!nf.handler.isEmpty()) {
        auto* b = new ui::CommandButton(host_, nf.caption);
        b->setObjectName(nf.handler);
        b->setToolTipText(nf.tip);
        if (nf.handler == QLatin1String("CmdNew")) {
            CmdNew = b;
            CmdNew->Click = [this] { CmdNew_Click(); };
        } else {
            CmdNewFolder = b;
            CmdNewFolder->Click = [this] { CmdNewFolder_Click(); };
        }
    }
    const SelectionSpec& s = row_.selection;
    if (s.variant == SelectionVariant::None)
        return;
    auto* all = new ui::CommandButton(host_, s.allCaption);
    all->setToolTipText(s.allTip);
    auto* none = new ui::CommandButton(host_, s.noneCaption);
    none->setToolTipText(s.noneTip);
    // One pair of members is filled and the other stays null. Both pairs end in the same selectAll
    // and selectNone routines; the separate names let a host override the handler it knows.
    if (s.selectNames) {
        CmdSelectAll = all;
        CmdSelectNone = none;
        all->setObjectName(QStringLiteral("CmdSelectAll"));
        none->setObjectName(QStringLiteral("CmdSelectNone"));
        CmdSelectAll->Click = [this] { CmdSelectAll_Click(); };
        CmdSelectNone->Click = [this] { CmdSelectNone_Click(); };
    } else {
        CmdAll = all;
        CmdNone = none;
        all->setObjectName(QStringLiteral("CmdAll"));
        none->setObjectName(QStringLiteral("CmdNone"));
        CmdAll->Click = [this] { CmdAll_Click(); };
        CmdNone->Click = [this] { CmdNone_Click(); };
    }
    CmdInverse = new ui::CommandButton(host_, QStringLiteral("&Inverse"));
    CmdInverse->setObjectName(QStringLiteral("CmdInverse"));
    CmdInverse->setToolTipText(QStringLiteral("Inverse selections."));
    CmdInverse->Click = [this] { CmdInverse_Click(); };
    // Drag selection is wired after the early return above, so a row without selection commands
    // does not get it, even when its list is multi-select as in SlideLoadFrm.
    if (File1)
        File1->MouseMove = [this](int b, int sh, float x, float y) { File1_MouseMove(b, sh, x, y); };
}

// Finds the pane a favorite-folder button serves, since CmdFF2 may belong to pane 1. A button the
// row lacks is null and gives nullptr, which the callers treat as nothing to do.
FolderPicker::PaneControls* FolderPicker::paneOfButton(const ui::CommandButton* button)
{
    for (PaneControls& p : panes_)
        if (p.number && button && p.button == button)
            return &p;
    return nullptr;
}

// The same lookup by menu set. In frmCopyFloppy menu 1 belongs to pane 2, so mnuFolder1 there
// moves Dir2.
FolderPicker::PaneControls* FolderPicker::paneOfMenu(int menu)
{
    for (PaneControls& p : panes_)
        if (p.number && p.menuSet == menu)
            return &p;
    return nullptr;
}

// ---- Favorite folder ---------------------------------------------------------------------------

void FolderPicker::favoriteFolder(PaneControls* p)
{
    // Below, the drive is set before the folder: the drive change opens that drive's current
    // folder and would replace a folder set earlier. Each step ignores its own errors, so the
    // folder is still tried when the drive fails.
    if (!p)
        return;
    // An unavailable drive is reported by the drive change; a missing folder is not reported.
    ignoreErrors([&] { p->drive->setDrive(platform::Left(gFavoriteFolder, 1)); });
    // An empty path names no folder: the list stays.
    if (!gFavoriteFolder.isEmpty())
        ignoreErrors([&] { p->dir->setPath(gFavoriteFolder); });
}

void FolderPicker::CmdFF_Click() { favoriteFolder(paneOfButton(CmdFF)); }
void FolderPicker::CmdFF2_Click() { favoriteFolder(paneOfButton(CmdFF2)); }

// ---- Quick folders -----------------------------------------------------------------------------

QString FolderPicker::quickName(int k) const
{
    // Names and paths must come from the same source, or an entry would open a folder other than
    // the one its caption promises. With the dialog not loaded each name is empty, so
    // quickFolderMenu shows no menu.
    if (row_.quick == QuickSource::QuickFoldersDialog) {
        // The names being edited, not the stored ones.
        if (!frmQuickFolders::isLoaded())
            return {};
        return frmQuickFolders::instance().txtName(k)->Text();
    }
    switch (k) {
    case 1: return gQuickFolder1;
    case 2: return gQuickFolder2;
    case 3: return gQuickFolder3;
    // Callers pass 1 to 4; anything outside 1 to 3 ends up at the fourth folder.
    default: return gQuickFolder4;
    }
}

// Mirrors quickName for the same k, reading the dialog's path labels or the stored paths.
QString FolderPicker::quickPath(int k) const
{
    if (row_.quick == QuickSource::QuickFoldersDialog) {
        if (!frmQuickFolders::isLoaded())
            return {};
        return frmQuickFolders::instance().lblPath(k)->Caption();
    }
    switch (k) {
    case 1: return gQuickFolderPath1;
    case 2: return gQuickFolderPath2;
    case 3: return gQuickFolderPath3;
    default: return gQuickFolderPath4;
    }
}

void FolderPicker::quickFolderMenu(PaneControls* p, int Button)
{
    if (!p || Button != ui::kRightButton)
        return;
    // Captions are read again at each right-click, so changed names appear the next time. With the
    // names "Work", "", "Scans", "" entries 2 and 4 are hidden and any becomes true.
    bool any = false;
    for (int k = 1; k <= 4; ++k) {
        const QString caption = quickName(k);
        ui::Menu* item = p->items[k - 1];
        item->setCaption(caption);
        // An item hidden once stays hidden while the window is loaded.
        if (caption.isEmpty())
            item->setVisible(false);
        else
            any = true;
    }
    // With four empty names there is nothing to choose, so no popup opens.
    if (any)
        host_->PopupMenu(p->popup, -1e300, -1e300, p->closeItem);
}

void FolderPicker::CmdFF_MouseDown(int Button, int Shift, float X, float Y) { quickFolderMenu(paneOfButton(CmdFF), Button); }
void FolderPicker::CmdFF2_MouseDown(int Button, int Shift, float X, float Y) { quickFolderMenu(paneOfButton(CmdFF2), Button); }

// The menu set selects the pane and k the folder. A platform error from either step skips the rest
// of the try block, shows one message naming k, and sends the lists back to the program folder.
void FolderPicker::quickFolder(int menu, int k)
{
    PaneControls* p = paneOfMenu(menu);
    if (!p)
        return;
    const QString path = quickPath(k);
    try {
        p->drive->setDrive(platform::Left(path, 1));
        p->dir->setPath(path);
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to change directory to Quick Path ") + QString::number(k) + QStringLiteral(".") +
                       gCrLfCrLf + e.description() + QStringLiteral("..."),
                   ui::kInformation, kTitle);
        // The way back is silent, and its two steps are guarded separately so that a failing drive
        // does not keep the folder from being tried.
        ignoreErrors([&] { p->drive->setDrive(platform::Left(gAppPath, 1)); });
        ignoreErrors([&] { p->dir->setPath(gAppPath); });
    }
}

void FolderPicker::mnuFolder1_Click() { quickFolder(1, 1); }
void FolderPicker::mnuFolder2_Click() { quickFolder(1, 2); }
void FolderPicker::mnuFolder3_Click() { quickFolder(1, 3); }
void FolderPicker::mnuFolder4_Click() { quickFolder(1, 4); }
// The first argument is the menu set and the second the folder: mnuFolder12 is set 2, folder 1.
void FolderPicker::mnuFolder12_Click() { quickFolder(2, 1); }
void FolderPicker::mnuFolder22_Click() { quickFolder(2, 2); }
void FolderPicker::mnuFolder32_Click() { quickFolder(2, 3); }
void FolderPicker::mnuFolder42_Click() { quickFolder(2, 4); }

// ---- Drive and folder changes ------------------------------------------------------------------

void FolderPicker::driveChange(PaneControls* p)
{
    if (!p)
        return;
    // Busy and Package rows both show the hourglass; Package also changes the message title.
    const bool busy = row_.driveChange != DriveChange::Plain;
    const QString title = row_.driveChange == DriveChange::Package ? QStringLiteral("Corvala - [Package Slide Show]") : kTitle;
    if (busy) {
        // Pending events are handled before the drive is read, so the new pointer can show during
        // a slow read.
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
    }
    try {
        // The bare drive opens that drive's current folder.
        p->dir->setPath(platform::Left(p->drive->Drive(), 2));
    } catch (const platform::Error&) {
        ui::MsgBox(QStringLiteral("The selected drive is currently not available..."), ui::kExclamation, title);
        // Back to the program folder; its drive change runs this handler once more. When
        // that fails too there is nowhere further to go.
        ignoreErrors([&] { p->drive->setDrive(platform::Left(gAppPath, 2)); });
        // Set after the drive, because the nested drive change has just moved the list to that
        // drive's current folder.
        ignoreErrors([&] { p->dir->setPath(programFolder()); });
    }
    // Reached after success and after the fallback alike, since the catch block ends normally. A
    // return added above would leave the hourglass on.
    if (busy)
        ui::Screen::setMousePointer(ui::kDefault);
}

// Slots are zero-based: Drive1 uses slot 0 and Drive2 slot 1, whichever button or menu they have.
void FolderPicker::Drive1_Change() { driveChange(&panes_[0]); }
void FolderPicker::Drive2_Change() { driveChange(&panes_[1]); }

void FolderPicker::Dir1_Change()
{
    // Rows without a file list, such as ExportBmpFrm, have nothing to refill.
    if (!File1 || !Dir1)
        return;
    // The modes below are different sequences of these two steps. Errors from either are ignored,
    // so a folder that cannot be read brings up no message here.
    const auto showFolder = [this] { ignoreErrors([this] { File1->setPath(Dir1->Path()); }); };
    const auto firstEntry = [this] {
        // An empty folder has no row 0, so no entry is made current.
        if (File1->ListCount() > 0)
            ignoreErrors([this] { File1->setListIndex(0); });
    };
    switch (row_.folderChange) {
    case FolderChange::None:
    case FolderChange::HostOwn:
        return;
    case FolderChange::Plain:
        showFolder();
        return;
    case FolderChange::FirstEntry:
        showFolder();
        firstEntry();
        return;
    case FolderChange::YieldFirstEntry:
        showFolder();
        // Other handlers may run during this call, so the list count is read after it, inside
        // firstEntry.
        ui::DoEvents();
        firstEntry();
        return;
    case FolderChange::Package:
        showFolder();
        ui::DoEvents();
        // Besides making row 0 current, this calls the virtual File1_Click so that the host reacts
        // as to a click. The count check keeps that handler from running on an empty list.
        if (File1->ListCount() > 0) {
            ignoreErrors([this] { File1->setListIndex(0); });
            ignoreErrors([this] { File1_Click(); });
        }
        return;
    case FolderChange::Busy:
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
        showFolder();
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
}

// ---- Current-image preselection ----------------------------------------------------------------

void FolderPicker::CurrentImagePreselection()
{
    // folderRuns is false for the temporary picture, Untitled.BMP in the temp folder, so the lists
    // do not jump there. It stays true for an empty gCurrentImage; the folder step tests for that
    // separately.
    const Preselection& s = row_.preselection;
    const bool folderRuns = s.openFolder && gCurrentImage != GetTempDir() + QStringLiteral("Untitled.BMP");

    // With nameOnlyWithFolder set and the temporary picture current, gCurrentImageName keeps its
    // earlier value.
    if (s.name && (!s.nameOnlyWithFolder || folderRuns))
        gCurrentImageName = platform::UCase(namePart(gCurrentImage));

    // Without a current picture the lists stay where the window opened them.
    if (folderRuns && !gCurrentImage.isEmpty() && Drive1 && Dir1) {
        // Drive first, then folder, as a drive change resets the folder. For "C:\Pics\a.jpg" the
        // name has 5 of the 13 characters, so the first 8, "C:\Pics\", are opened.
        ignoreErrors([&] { Drive1->setDrive(platform::Left(gCurrentImage, 2)); });
        ignoreErrors([&] { Dir1->setPath(gCurrentImage.left(gCurrentImage.size() - namePart(gCurrentImage).size())); });
    }

    if (!File1)
        return;
    // Stays -1 when the search is skipped, which the fallback step treats like a picture that was
    // not found.
    int found = -1;
    if (s.search && (!s.searchOnlyWithFolder || folderRuns)) {
        ignoreErrors([&] {
            if (s.searchRereads)
                File1->Refresh();
            // Capped at 32767, so the highest row used is 32766 and fits the 16-bit gCounter.
            const int n = countOf16(File1->ListCount());
            found = fileRowOf(gCurrentImage);
            // The lists show another folder: the rows are other files, found by name.
            const QString picturesFolder = gCurrentImage.left(gCurrentImage.size() - namePart(gCurrentImage).size());
            // The search by name is limited to other folders. In the picture's own folder a match
            // that ignores case could pick a different file whose name differs just in case.
            if (found < 0 && !platform::sameEntry(platform::withBackslash(File1->Path()), picturesFolder)) {
                const QString upper = platform::UCase(namePart(gCurrentImage));
                for (int i = 0; i < n && found < 0; ++i)
                    if (platform::UCase(File1->List(i)) == upper)
                        found = i;
            }
            // Without a usable match gCounter goes to the last row: 12 rows give 11. An empty list
            // leaves it unchanged.
            if (found >= 0 && found < n)
                gCounter = qint16(found);
            else if (n > 0)
                gCounter = qint16(n - 1);
            // fileRowOf searches the whole list, so a row past the cap is possible. It counts as
            // not found from here on, which lets the fallback apply.
            if (found >= n)
                found = -1;
            // Current and selected are independent: OpenFrm makes the row current without marking
            // it, frmPutOnFloppy marks it without making it current.
            if (found >= 0) {
                if (s.makeCurrent)
                    File1->setListIndex(found);
                if (s.mark)
                    File1->setSelected(found, true);
            }
        });
    }
    if (s.fallback) {
        // This form keeps an entry that is already current, whether the search or a folder change
        // set it. The other form goes by the search result alone.
        if (s.fallbackOnlyWithoutCurrent) {
            if (File1->ListCount() > 0 && File1->ListIndex() == -1)
                ignoreErrors([&] { File1->setListIndex(0); });
        } else if (found < 0) {
            ignoreErrors([&] { File1->setListIndex(0); });
        }
    }
}

int FolderPicker::fileRowOf(const QString& path) const
{
    if (!File1 || path.isEmpty())
        return -1;
    // Each row is turned into a full path before comparing, and since the order is unchanged, the
    // index found is also the list row. The prefix goes into a local copy; the list keeps its bare
    // names.
    const QString folder = platform::withBackslash(File1->Path());
    QStringList rows = File1->Items();
    for (QString& r : rows)
        r.prepend(folder);
    return platform::indexOfEntry(rows, path);
}

// ---- Layout ------------------------------------------------------------------------------------

void FolderPicker::layoutPane(int pane, double left, double top, double width, double dirHeight, double fileHeight)
{
    // A pane number outside 1 and 2, or a pane the row lacks, is ignored, so a host may call this
    // without checking its row.
    if (pane < 1 || pane > 2)
        return;
    PaneControls& p = panes_[pane - 1];
    if (!p.number)
        return;
    const double buttonWidth = 585, gap = 60, driveHeight = 315;
    // With a width of 3000 the drive list gets 3000 - 585 - 60 = 2355 and the button starts at
    // left + 2415.
    p.drive->Move(left, top, width - buttonWidth - gap, driveHeight);
    // The button is 30 twips taller than the drive list, so starting 15 higher centres it on the
    // same row.
    p.button->Move(left + width - buttonWidth, top - 15, buttonWidth, 345);
    // 405 is the drive list's 315 plus a gap of 90. With top 120 and dirHeight 1500 the folder
    // list starts at 525 and the file list at 2115.
    p.dir->Move(left, top + 405, width, dirHeight);
    // The default fileHeight of 0 leaves File1 where it is, for hosts that place it themselves.
    if (pane == 1 && File1 && fileHeight > 0)
        File1->Move(left, top + 405 + dirHeight + 90, width, fileHeight);
}

// ---- Commands ----------------------------------------------------------------------------------

void FolderPicker::newFolderCommand()
{
    // In windows with a source and a destination the row names pane 2, so the folder is created on
    // the destination side. A missing list makes the command do nothing.
    ui::DirListBox* target = row_.newFolder.pane == 2 ? Dir2 : Dir1;
    if (target)
        newFolder(*target, row_.newFolder.title);
}

void FolderPicker::CmdNew_Click() { newFolderCommand(); }
void FolderPicker::CmdNewFolder_Click() { newFolderCommand(); }

// The selection handlers pass the row's SelectionSpec along, which carries the variant and the
// messages for an empty list.
void FolderPicker::CmdAll_Click()
{
    if (File1)
        selectAll(*File1, row_.selection);
}

void FolderPicker::CmdNone_Click()
{
    if (File1)
        selectNone(*File1, row_.selection);
}

void FolderPicker::CmdSelectAll_Click()
{
    if (File1)
        selectAll(*File1, row_.selection);
}

void FolderPicker::CmdSelectNone_Click()
{
    if (File1)
        selectNone(*File1, row_.selection);
}

void FolderPicker::CmdInverse_Click()
{
    if (File1)
        inverseSelection(*File1, row_.selection);
}

// Only the button state matters for dragging; position and shift state are not passed on.
void FolderPicker::File1_MouseMove(int Button, int Shift, float X, float Y)
{
    if (File1)
        dragSelect(*File1, Button);
}
