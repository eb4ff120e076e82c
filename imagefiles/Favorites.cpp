// The favorites list: Add To List, Clear List, the removal dialog, and playing or saving the
// list as a slide show.
#include "imagefiles/Favorites.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "editing/EditFrame.h"
#include "editor/SlideFileDialogs.h"
#include "filetools/DialogParts.h"
#include "folderpicker/FolderCommands.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/ListControls.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

#include <QFrame>

using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");
const QString kAddTitle = kTitle + QStringLiteral(" - [Add To Favorite Files List]");
constexpr int kAddHelp = 880;
constexpr int kClearHelp = 900;
constexpr int kRemoveHelp = 890;

int addBox(const QString& text)
{
    return ui::MsgBox(text, ui::kOKOnly + ui::kInformation + ui::kMsgBoxHelpButton, kAddTitle, gAppHelpFile, kAddHelp);
}

// The slide list holds the used slots from entry 0 on, with empty descriptions; their count.
int favoritesToSlideList()
{
    // The whole list is emptied first, because a shorter favorites list would otherwise leave the
    // tail of an earlier show behind it. SlideListLast is an index, not a count, hence the <=.
    for (int i = 0; i <= SlideListLast; ++i) {
        gSlideFile[size_t(i)].clear();
        gSlideDescription[size_t(i)].clear();
    }
    int n = 0;
    // Gaps between slots disappear here: with slots 3 and 7 used, entries 0 and 1 are filled and
    // the count is 2.
    for (const QString& path : favorites::usedSlots())
        gSlideFile[size_t(n++)] = path;
    return n;
}

// This reads the menu, not the slots, so a change to gFavoriteFile has to be followed by
// UpdateFavoritesMenu before the view and save commands can rely on the answer.
bool favoritesShown(MainViewFrm& f) { return f.mnuFavoritesLine1->Visible(); }

// The argument begins the second sentence and carries no punctuation: "Nothing to view" becomes
// "Nothing to view, add files to your favorite files list...".
void emptyListBox(const QString& nothingTo)
{
    ui::MsgBox(QStringLiteral("You don't have any files in your favorites list.") + gCrLfCrLf + nothingTo +
                   QStringLiteral(", add files to your favorite files list and then try again..."),
               ui::kOKOnly + ui::kInformation, kTitle);
}

} // namespace

namespace favorites {

QStringList usedSlots()
{
    QStringList out;
    // Slots count from 1 to FavoriteFileCount inclusive, and entry 0 of the array is not read.
    // Empty slots may lie anywhere between used ones, since removing a favorite doesn't move the
    // others.
    for (int k = 1; k <= FavoriteFileCount; ++k)
        if (!gFavoriteFile[size_t(k)].isEmpty())
            out << gFavoriteFile[size_t(k)];
    return out;
}

} // namespace favorites

// ---- Main window commands --------------------------------------------------------------------

void MainViewFrm::mnuFavoritesAdd_Click()
{
    // With no picture open there is nothing to add, and the command ends silently.
    if (gCurrentImage.isEmpty())
        return;
    if (editing::isTemporaryPicture(gCurrentImage)) {
        const QString q = QStringLiteral("\"");
        addBox(QStringLiteral("You may not add ") + q + QStringLiteral("Untitled.BMP") + q +
               QStringLiteral(" (a temporary image) to your favorites list..."));
        return;
    }
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // A favourite that names that very file; a case twin's is another favourite.
    QStringList favorites;
    // Empty slots are copied as well. They don't stand for the current picture, whose path is
    // known to be non-empty by now.
    for (int k = 1; k <= FavoriteFileCount; ++k)
        favorites << gFavoriteFile[size_t(k)];
    if (platform::indexOfEntry(favorites, gCurrentImage) >= 0) {
        addBox(QStringLiteral("This file is already in your favorites list..."));
    } else {
        int free = 0;
        // The search stops at the first empty slot: with 1 and 3 used, free becomes 2. Because
        // slots start at 1, a free of 0 can mean that the list is full.
        for (int k = 1; k <= FavoriteFileCount && !free; ++k)
            if (gFavoriteFile[size_t(k)].isEmpty())
                free = k;
        if (free) {
            // A new favorite may fill an earlier gap, so slot order is not always the order in
            // which files were added.
            gFavoriteFile[size_t(free)] = gCurrentImage;
            // The slot is already set, so a menu that can't be updated doesn't undo the addition.
            ignoreErrors([] { UpdateFavoritesMenu(); });
        } else {
            addBox(QStringLiteral("Your favorites list is full, only 20 items may be added at one time.") + gCrLfCrLf +
                   QStringLiteral("Remove an item or clear the list and try again..."));
        }
    }
    // The duplicate, added and full cases all meet here to end the hourglass; an early return
    // above would leave it showing.
    ui::Screen::setMousePointer(ui::kDefault);
}

void MainViewFrm::mnuFavoritesClear_Click()
{
    // The answer goes through gMsgAnswer, a global that other commands overwrite, so it is tested
    // at once.
    gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("Remove all of the images from your favorite files list?"),
                                                ui::kYesNo + ui::kQuestion + ui::kMsgBoxHelpButton,
                                                kTitle + QStringLiteral(" - [Clear Favorite Files List]"), gAppHelpFile,
                                                kClearHelp));
    if (gMsgAnswer != ui::kYes)
        return;
    // This empties the list entries alone; the picture files stay on disk.
    for (int k = 1; k <= FavoriteFileCount; ++k)
        gFavoriteFile[size_t(k)].clear();
    ignoreErrors([] { UpdateFavoritesMenu(); });
}

void MainViewFrm::mnuViewFavorites_Click()
{
    if (editing::busy())
        return;
    // The empty list is dealt with before the hourglass and the topmost change, so this way out
    // has nothing to restore.
    if (!favoritesShown(*this)) {
        emptyListBox(QStringLiteral("Nothing to view"));
        return;
    }
    editing::hourglass();
    launch::LeaveTopmost(*this);
    // This replaces whatever slide list was held before. The player is given no count, just the
    // filled entries and the two flags below.
    favoritesToSlideList();
    // Both flags are set before Show so that they are in place when the player starts.
    gFullViewIsShow = platform::True;
    gShowStartedDirect = platform::True;
    // The player ends the hourglass and puts the window back on top when it closes.
    FullViewFrm::instance().Show();
}

void MainViewFrm::mnuSaveFavoritesAsShow_Click()
{
    if (editing::busy())
        return;
    if (!favoritesShown(*this)) {
        emptyListBox(QStringLiteral("Nothing to save"));
        return;
    }
    editing::hourglass();
    launch::LeaveTopmost(*this);
    // The count is taken along here because gSlideCount has to match the entries that were just
    // filled.
    const int n = favoritesToSlideList();
    slideload::drivePrime();
    try {
        // The save dialog gets its input through globals: the proposed name, the flag that the
        // arrays are the source, and the number of slides. They have to be set before the modal
        // Show, which returns after the dialog has closed.
        gSaveAsPath = QStringLiteral("Untitled.cvq");
        gSaveFromArray = platform::True;
        gSlideCount = static_cast<qint16>(n);
        SaveSlideFile::instance().Show(ui::kModal);
    } catch (const platform::Error&) {
        // If the dialog fails, the current drive goes back to the program's own. The path is
        // tested first because at(0) isn't valid on an empty string.
        ignoreErrors([] {
            if (!gAppPath.isEmpty())
                platform::Drives::setCurrentDrive(gAppPath.at(0));
        });
    }
    // The window goes back on top after a normal close and after a caught error alike.
    launch::TakeTopmost(*this);
}

// ---- Remove Favorite File(s) -----------------------------------------------------------------

frmFavorites::frmFavorites() : ui::Form(QStringLiteral("frmFavorites"))
{
    setCaption(QStringLiteral("Remove Favorite File(s)"));
    setHelpContextID(kRemoveHelp);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    lblBack = filetools::addSunkenPanel(this, 60, 60, 6600, 3360, QStringLiteral("lblBack"));
    Label1 = new ui::Label(this, QStringLiteral("Select the file(s) to remove from your favorites list:"));
    Label1->setUseMnemonic(false);
    Label1->Move(180, 180, 6360, 255);
    ListRemove = new ui::ListBox(this);
    // Simple multi-selection lets a click toggle one row and keep the others, so several files can
    // be marked without the keyboard.
    ListRemove->setMultiSelect(ui::kMultiSelectSimple);
    ListRemove->Move(180, 480, 6360, 2520);
    lblMsg = new ui::Label(this, QStringLiteral("Double-click list to display entire path of filename."));
    lblMsg->setUseMnemonic(false);
    lblMsg->Move(180, 3060, 6360, 255);

    CmdRemove = new ui::CommandButton(this, QStringLiteral("&Remove"));
    CmdRemove->setToolTipText(QStringLiteral("Remove the selected files from the list."));
    CmdRemove->setDefault(true);
    CmdRemove->Move(2400, 3540, 1320, 405);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setToolTipText(QStringLiteral("Don't remove any files from list."));
    CmdCancel->setCancel(true);
    CmdCancel->Move(3840, 3540, 1320, 405);
    CmdHelp = new ui::CommandButton(this, QStringLiteral("Help"));
    CmdHelp->Move(5280, 3540, 1320, 405);

    CmdRemove->Click = [this] { CmdRemove_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };
    ListRemove->DblClick = [this] { ListRemove_DblClick(); };
    ListRemove->MouseMove = [this](int b, int s, float x, float y) { ListRemove_MouseMove(b, s, x, y); };

    setWidth(6840);
    setHeight(4560);
}

// The rows are full paths in slot order without the gaps: slots 2 and 5 give rows 0 and 1. A row
// number is therefore no slot number, which is why CmdRemove_Click searches by text. If the
// current picture is a favorite, its row starts out selected.
void frmFavorites::Form_Load()
{
    for (const QString& path : favorites::usedSlots())
        ListRemove->AddItem(path);
    // The current picture's own row, not its case twin's.
    if (const int row = platform::indexOfEntry(ListRemove->Items(), gCurrentImage); row >= 0)
        ListRemove->setSelected(row, true);
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmFavorites::Form_Unload(int& /*Cancel*/)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void frmFavorites::CmdRemove_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // With nothing selected the dialog stays open, and the hourglass set above has to be ended by
    // hand, as it does when the question is answered with No.
    if (ListRemove->SelCount() == 0) {
        ui::MsgBox(QStringLiteral("Select a file to remove from the list and then try again..."),
                   ui::kOKOnly + ui::kInformation, kTitle);
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("Remove the selected file(s) from your favorites list?"),
                                                ui::kYesNo + ui::kQuestion, kTitle));
    if (gMsgAnswer != ui::kYes) {
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    // The list box isn't changed during this loop, so its row numbers stay valid while slots are
    // emptied.
    for (int i = 0; i < ListRemove->ListCount(); ++i) {
        if (!ListRemove->Selected(i))
            continue;
        const QString row = ListRemove->List(i);
        // A row empties one slot and stops. If two slots held the same text and both rows were
        // selected, the second row would find the second slot, because the first is empty by then.
        for (int k = 1; k <= FavoriteFileCount; ++k) {
            // The comparison is exact, letter case included, so a favorite that differs just in
            // case keeps its slot.
            if (gFavoriteFile[size_t(k)] == row) {
                gFavoriteFile[size_t(k)].clear();
                break;
            }
        }
    }
    // The menu is rebuilt once, after the last slot has been emptied, not for each row.
    ignoreErrors([] { UpdateFavoritesMenu(); });
    ui::Screen::setMousePointer(ui::kDefault);
    Unload();
}

void frmFavorites::CmdCancel_Click() { Unload(); }

void frmFavorites::CmdHelp_Click() { folderpicker::showHelpTopic(kRemoveHelp); }

void frmFavorites::ListRemove_DblClick()
{
    const int i = ListRemove->ListIndex();
    // ListIndex is -1 when no row is current, and List(i) would have no entry to show.
    if (i < 0)
        return;
    // A click in a simple multi-select list toggles its row too; this flip works against that
    // before the path is shown.
    ListRemove->setSelected(i, !ListRemove->Selected(i));
    ui::MsgBox(QStringLiteral("Complete path to selected file:") + gCrLfCrLf + ListRemove->List(i),
               ui::kOKOnly + ui::kInformation, kTitle);
}

void frmFavorites::ListRemove_MouseMove(int Button, int /*Shift*/, float /*X*/, float /*Y*/)
{
    // Dragging with the left button held selects the rows passed over. It sets the selection and
    // doesn't toggle it, so repeated moves over one row change nothing more.
    if (Button == ui::kLeftButton && ListRemove->ListCount() > 0 && ListRemove->ListIndex() >= 0)
        ListRemove->setSelected(ListRemove->ListIndex(), true);
}
