// The slide show editor's commands: adding and removing slides, drags and drops, playing and
// previewing, selecting and ordering, descriptions, saving and loading.
#include <QFile>
#include <algorithm>
#include <iterator>
#include <utility>

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "editor/EditorUi.h"
#include "editor/SlideFileDialogs.h"
#include "editor/SlideList.h"
#include "editor/SlideLoadFrm.h"
#include "editor/frmDescription.h"
#include "mainwindow/ImageInfo.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "slideshow/Random.h"
#include "slideshow/SlideShowFile.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

using editorui::msg;
using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");

// Asks a Yes/No question with a Help button. The answer is both returned and left in gMsgAnswer,
// so a call here overwrites whatever an earlier dialog stored there.
int helpQuestion(const QString& text, const QString& title)
{
    const int answer = ui::MsgBox(text, ui::kYesNo + ui::kQuestion + ui::kMsgBoxHelpButton, title, gAppHelpFile, 220);
    gMsgAnswer = qint16(answer);
    return answer;
}

// The DoEvents call lets waiting events run so that the pointer change can take effect. Other
// handlers may run inside this call, so test busy() and the list before it, as listCommand does.
void hourglass()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void pointerDefault() { ui::Screen::setMousePointer(ui::kDefault); }

// A normal file at that path: hidden and system files count as missing.
bool slideFileExists(const QString& path)
{
    // Starts as false and is set only when both lookups succeed. An error while the attributes are
    // read therefore ends as "not there" instead of reaching the caller.
    bool found = false;
    ignoreErrors([&] {
        found = platform::fileExists(path) && !(platform::GetAttr(path) & (platform::Hidden | platform::System));
    });
    return found;
}

// Only the text is upper-cased, so the suffix has to be passed in capitals: "photo.gif" matches
// ".GIF", while a suffix written ".gif" would match nothing.
bool endsWithUpper(const QString& text, const char* suffix) { return text.toUpper().endsWith(QLatin1String(suffix)); }

// Hands the View List to the show and description windows; returns how many entries it holds.
int fillSlideFiles(const ui::ListBox& list)
{
    // The whole array is emptied first, so a shorter list leaves no entries of a longer one behind
    // it. Entries are copied as they stand in the list, relative ones included, and only up to
    // index SlideListLast; the returned number is the full list count.
    for (auto& s : gSlideFile)
        s.clear();
    const int n = list.ListCount();
    for (int i = 0; i < n && i <= SlideListLast; ++i)
        gSlideFile[i] = list.List(i);
    return n;
}

} // namespace

// ---- Shared steps -------------------------------------------------------------------------------

bool SlideLoadFrm::refuseOverLimit(int adding)
{
    // True means refused, and the user has then been told. Reaching the limit exactly is allowed:
    // with MaxSlides - 2 slides in the list, adding 2 passes and adding 3 is refused.
    if (ListView->ListCount() + adding <= slidelist::MaxSlides)
        return false;
    msg(QStringLiteral("Unable to add these files to the View List, a slide show can hold no more than ")
        + platform::Format(slidelist::MaxSlides, QStringLiteral("###,###")) + QStringLiteral(" slides..."));
    return true;
}

// Inserts the entries before row at and opens the same gap in the descriptions. False comes back
// only when the limit refuses the batch, and then none of it is added; an empty batch counts as
// success. The caller updates the count and the changed flag.
bool SlideLoadFrm::addEntries(const QStringList& entries, int at)
{
    if (entries.isEmpty())
        return true;
    if (refuseOverLimit(int(entries.size())))
        return false;
    // The count is taken before the insertion because insertDescriptions is given the old length.
    // A negative or too large position means the end: with 5 rows, at = -1 gives pos 5, and at = 2
    // puts the new entries in front of the third row.
    const int n = ListView->ListCount();
    const int pos = at < 0 || at > n ? n : at;
    ListView->insertItems(pos, entries);
    slidelist::insertDescriptions(pos, int(entries.size()), n);
    return true;
}

// Slides and descriptions are tied together by row number alone, so both have to lose the same
// rows. The row numbers and n refer to the list as it was before the removal.
void SlideLoadFrm::removeRows(const QList<int>& rows)
{
    const int n = ListView->ListCount();
    ListView->removeItems(rows);
    slidelist::removeDescriptions(rows, n);
}

// The common frame of the list commands: it gives up when busy or when the list is empty, asks the
// optional question, and then runs the step under the hourglass. The empty check comes before the
// question, so nobody is asked to confirm work on an empty list. It tests busy() but does not
// itself make the editor busy; a step that needs that must hold a BusyScope.
void SlideLoadFrm::listCommand(ui::ListBox& list, const QString& emptyText, const std::function<Step()>& step,
                               const std::function<bool()>& ask, const QString& title)
{
    if (busy())
        return;
    if (list.ListCount() == 0) {
        msg(emptyText, ui::kInformation, title);
        return;
    }
    if (ask && !ask())
        return;
    hourglass();
    const Step done = step();
    // The step's result decides what follows. Changed refreshes the count and marks the show as
    // unsaved, Kept does neither, and Showing leaves the pointer alone because a view window has
    // been opened. A step that changes the list and returns Kept must do the count and the flag
    // itself.
    if (done == Step::Changed) {
        UpdateCount();
        gSlideShowChanged = platform::True;
    }
    if (done != Step::Showing)
        pointerDefault();
}

// The View List rows whose file is gone.
QList<int> SlideLoadFrm::missingRows() const
{
    const QStringList entries = Entries();
    QList<int> missing;
    // Many slides share few folders: each folder is looked up and listed once.
    const platform::LookupCache folders;
    // Entries may be relative, so each is resolved before its file is looked up. Rows are
    // collected in ascending order and nothing is removed here, which keeps the row numbers valid
    // for the caller.
    for (int i = 0; i < entries.size(); ++i)
        if (!slideFileExists(ResolveSlideEntry(entries[i])))
            missing.append(i);
    return missing;
}

// ---- Adding -------------------------------------------------------------------------------------

void SlideLoadFrm::CmdAdd_Click() { addSourceFiles(true); }
void SlideLoadFrm::CmdAddAll_Click() { addSourceFiles(false); }

// Add Selected and Add All: the files stand, in list order, before the current slide.
void SlideLoadFrm::addSourceFiles(bool selectedOnly)
{
    // The step runs before listCommand returns, so capturing the locals by reference is fine here.
    listCommand(*File1, QStringLiteral("There are no files in the selected directory to add..."), [&] {
        // File1 holds bare names, so the folder is put in front of each one. withBackslash
        // supplies the separator, so that "C:\Pics" and "a.bmp" become "C:\Pics\a.bmp". The folder
        // also stays behind in gSelectedFolder.
        gSelectedFolder = platform::withBackslash(Dir1->Path());
        QStringList add;
        if (selectedOnly) {
            for (int i : File1->SelectedIndices())
                add.append(gSelectedFolder + File1->List(i));
        } else {
            add = File1->Items();
            for (QString& name : add)
                name.prepend(gSelectedFolder);
        }
        if (add.isEmpty())
            msg(QStringLiteral("No files are selected, nothing to add..."));
        else if (!addEntries(add, ListView->ListIndex()))
            return Step::Kept;
        return Step::Changed;
    });
}

// ---- Removing -----------------------------------------------------------------------------------

void SlideLoadFrm::CmdRemove_Click()
{
    listCommand(*ListView, QStringLiteral("There are no files in the View List to remove..."), [this] {
        const QList<int> rows = ListView->SelectedIndices();
        if (rows.isEmpty())
            msg(QStringLiteral("No files are selected, nothing to remove..."));
        else
            removeRows(rows);
        return Step::Changed;
    });
}

void SlideLoadFrm::CmdRemoveAll_Click()
{
    // The rows and the rest of the slide data are cleared as one step, after listCommand has found
    // the list not empty and the question was answered with Yes.
    listCommand(
        *ListView, QStringLiteral("There are no files in the View List to remove..."),
        [this] {
            ListView->Clear();
            ClearSlideList();
            return Step::Changed;
        },
        [] {
            return msg(QStringLiteral("Remove all of the images from the current slide show?"), ui::kYesNo + ui::kQuestion) == ui::kYes;
        });
}

namespace {

const QString kNoneToCheck = QStringLiteral("There are no images in the current slide show, unable to check for missing files...");

// The question both missing-slide commands ask first.
std::function<bool()> askCheckMissing(const QString& title)
{
    // The title is captured by value because the returned function runs later, inside listCommand,
    // when the argument of this call may be gone.
    return [title] {
        return helpQuestion(QStringLiteral("Check current slide show to see if all files still exist?"), title) == ui::kYes;
    };
}

// done: what became of the missing files, "removed from" or "found in" the View List.
void reportMissing(int count, const char* done, const QString& title)
{
    if (count == 0)
        msg(QStringLiteral("No missing slide show files were found..."), ui::kInformation, title);
    else if (count == 1)
        msg(QStringLiteral("One missing slide show file was %1 the View List...").arg(QLatin1String(done)), ui::kInformation, title);
    else
        msg(platform::Format(count, QStringLiteral("###,###"))
                + QStringLiteral(" missing slide show files were %1 the View List...").arg(QLatin1String(done)),
            ui::kInformation, title);
}

} // namespace

void SlideLoadFrm::mnuRemoveMissing_Click()
{
    const QString title = QStringLiteral("Corvala - [Remove Missing Slides]");
    listCommand(
        *ListView, kNoneToCheck,
        [&] {
            // All missing rows are found before any is removed, since a removal shifts the rows
            // behind it. The count and the changed flag are set before the report, so the window
            // is already up to date while the message is open; returning Kept stops listCommand
            // from doing it a second time.
            const QList<int> missing = missingRows();
            ignoreErrors([&] { removeRows(missing); });
            UpdateCount();
            gSlideShowChanged = platform::True;
            reportMissing(int(missing.size()), "removed from", title);
            return Step::Kept;
        },
        askCheckMissing(title), title);
}

// ---- Drags from the source list -----------------------------------------------------------------

void SlideLoadFrm::File1_MouseDown(int Button, int Shift, float X, float Y)
{
    // Shift is compared as a whole, so a drag starts only with exactly one of the three keys held.
    // Ctrl and Shift together match none of the masks and leave the press to ordinary selection.
    if (File1->ListCount() < 1 || (Shift != ui::kShiftMask && Shift != ui::kCtrlMask && Shift != ui::kAltMask))
        return;
    ignoreErrors([&] {
        // The entry under the pointer becomes the current one, as the press would make it.
        const QModelIndex under = File1->indexAt(QPoint(ui::twipsToPixelsX(X), ui::twipsToPixelsY(Y)));
        if (under.isValid())
            File1->setListIndex(under.row());
        // The current entry is selected before the drag starts, so that a Ctrl drag, which adds
        // the selected files, includes the one under the pointer.
        const int current = File1->ListIndex();
        if (current >= 0 && !File1->Selected(current)) {
            File1->setSelected(current, true);
            ui::DoEvents();
        }
    });
    // ListView_DragDrop reads this to decide what to add: 0 (Shift) the current file, 1 (Ctrl) the
    // selected files, 2 (Alt) all files of the folder.
    mDragKind = Shift == ui::kShiftMask ? 0 : Shift == ui::kCtrlMask ? 1 : 2;
    // Being static, this copy is made once, at the first drag and before the next line can replace
    // the icon. An Alt drag blanks DragIcon, and the following Shift or Ctrl drag gets its picture
    // back from here.
    static const QPixmap fileIcon = File1->DragIcon;
    File1->DragIcon = mDragKind == 2 ? QPixmap() : fileIcon;
    File1->Drag(ui::kBeginDrag);
}

void SlideLoadFrm::ListView_DragDrop(ui::Control* Source, float, float)
{
    // The drag is ended before the checks, so it is also finished when the drop is turned down for
    // coming from another control or while the editor is busy.
    endDrag();
    if (Source != File1 || busy())
        return;
    ignoreErrors([this] {
        // Kinds 2 and 1 run the button commands, which do their own checks, count and changed flag
        // through listCommand. The single file of kind 0 bypasses listCommand, so its branch does
        // both itself. The returns in here leave only the lambda.
        if (mDragKind == 2) {
            CmdAddAll_Click();
        } else if (mDragKind == 1) {
            CmdAdd_Click();
        } else {
            const int current = File1->ListIndex();
            if (current < 0)
                return;
            const QString path = platform::withBackslash(Dir1->Path()) + File1->List(current);
            if (!addEntries({path}, ListView->ListIndex()))
                return;
            UpdateCount();
            gSlideShowChanged = platform::True;
        }
    });
}

void SlideLoadFrm::File1_MouseMove(int Button, int Shift, float X, float Y)
{
    // Moves with a key held are left out because File1_MouseDown uses Shift, Ctrl and Alt to start
    // a drag to the View List; only a plain move extends the selection.
    if (Shift == 0)
        folderpicker::dragSelect(*File1, Button);
}

void SlideLoadFrm::ListView_MouseMove(int Button, int, float, float)
{
    if (Button != ui::kLeftButton || ListView->ListCount() < 1)
        return;
    // While the left button is down, each row that becomes current is also selected, so sweeping
    // over the list gathers rows.
    const int current = ListView->ListIndex();
    if (current >= 0)
        ListView->setSelected(current, true);
}

// ---- Popup menus --------------------------------------------------------------------------------

void SlideLoadFrm::popupMenu1()
{
    // The animated GIF command is shown or hidden anew at each opening, by the ending of the
    // current entry; the selection plays no part. An error on the way means that no menu appears.
    ignoreErrors([this] {
        mnuMenu1->find(QStringLiteral("mnuViewAnimatedGIF1"))->setVisible(endsWithUpper(File1->List(File1->ListIndex()), ".GIF"));
        PopupMenu(mnuMenu1, 275, 3550, mnuMenu1->find(QStringLiteral("mnuCloseMenu1")));
    });
}

void SlideLoadFrm::popupMenu2()
{
    ignoreErrors([this] {
        mnuMenu2->find(QStringLiteral("mnuViewAnimatedGIF2"))->setVisible(endsWithUpper(ListView->List(ListView->ListIndex()), ".GIF"));
        PopupMenu(mnuMenu2, 4600, 550, mnuMenu2->find(QStringLiteral("mnuCloseMenu2")));
    });
}

void SlideLoadFrm::File1_MouseUp(int Button, int, float, float)
{
    if (Button == ui::kRightButton)
        popupMenu1();
}

void SlideLoadFrm::ListView_MouseUp(int Button, int, float, float)
{
    if (Button == ui::kRightButton)
        popupMenu2();
}

void SlideLoadFrm::CmdMenu1_Click()
{
    // The popup is opened first and the focus is then given to the list, so that the keyboard acts
    // on the list and not on the button that was clicked.
    popupMenu1();
    ignoreErrors([this] { File1->SetFocus(); });
}

void SlideLoadFrm::CmdMenu2_Click()
{
    popupMenu2();
    ignoreErrors([this] { ListView->SetFocus(); });
}

// ---- Files dropped from the desktop --------------------------------------------------------------

void SlideLoadFrm::ListView_OLEDragDrop(ui::DataObject& Data, int&, int, int, float, float)
{
    // A drop while another command works on the list (a save) adds nothing.
    if (busy())
        return;
    // The first dropped file decides the kind of drop: a show file is loaded and played and the
    // other files are ignored, otherwise the pictures among the files are added. Platform errors
    // from any step end in the handler below, which reports them and restores the pointer.
    try {
        hourglass();
        repaint();
        ui::DoEvents();
        // An empty drop is raised as an error so that it takes the same path as unreadable data:
        // one message, then the normal pointer.
        if (Data.FilesCount() < 1)
            throw platform::Error(platform::err::InvalidCall);
        // Data.Files counts from 1, as the loop further down does too. A shortcut is replaced by
        // its target before the ending is tested, so a link to a show file works like the file
        // itself.
        QString first = Data.Files(1);
        if (endsWithUpper(first, ".LNK"))
            first = ResolveShortcutTarget(first);
        if (endsWithUpper(first, ".CVQ")) {
            // The question appears only when there are unsaved changes, and its second button, No,
            // is the default. Any answer but Yes keeps the current show.
            if (gSlideShowChanged
                && msg(QStringLiteral("The current slide show has changed.") + gCrLfCrLf + QStringLiteral("Load slide show anyway?"),
                       ui::kYesNo + ui::kQuestion + ui::kDefaultButton2)
                       != ui::kYes) {
                pointerDefault();
                return;
            }
            // Only a show that was read is listed, named and played.
            const bool read = slideload::loadIntoEditor(first);
            // The pointer is reset before playing starts because CmdOK_Click sets its own and
            // leaves it set for the show window.
            pointerDefault();
            if (read)
                CmdOK_Click();
            return;
        }
        static const char* const pictures[] = {".BMP", ".DIB", ".RLE", ".GIF", ".JPG", ".JPE", ".JIF", ".ICO", ".CUR", ".WMF", ".EMF", ".JPEG"};
        QStringList add;
        for (int i = 1; i <= Data.FilesCount(); ++i) {
            QString name = Data.Files(i);
            const QString upper = name.toUpper();
            // These two formats are reported one by one and skipped, and the loop goes on, so the
            // other files of the same drop are still added.
            if (upper.endsWith(QLatin1String(".TGA")) || upper.endsWith(QLatin1String(".PCX"))) {
                msg(upper.right(4) + QStringLiteral(" files must be imported into ") + kTitle
                    + QStringLiteral(" before they can be used in Slide Shows..."));
                continue;
            }
            if (upper.endsWith(QLatin1String(".LNK")))
                name = ResolveShortcutTarget(name);
            // The upper-case copy serves only the comparison; the list receives the name in its
            // own spelling. After a shortcut was resolved, it is the target's ending that has to
            // match.
            const QString target = name.toUpper();
            if (std::any_of(std::begin(pictures), std::end(pictures), [&](const char* ext) { return target.endsWith(QLatin1String(ext)); }))
                add.append(name);
        }
        if (add.isEmpty()) {
            msg(QStringLiteral("No valid image files were dropped, unable to add these items to the View List..."));
        } else if (addEntries(add, -1)) {
            UpdateCount();
            gSlideShowChanged = platform::True;
        }
        pointerDefault();
    } catch (const platform::Error& e) {
        msg(QStringLiteral("Invalid data was encountered during drag and drop.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
            ui::kCritical);
        pointerDefault();
    }
}

// ---- Playing and previewing ---------------------------------------------------------------------

void SlideLoadFrm::CmdOK_Click()
{
    const QString empty =
        QStringLiteral("There are no slides in the View List to show.") + gCrLfCrLf + QStringLiteral("Add files to the list and then try again...");
    listCommand(*ListView, empty, [this] {
        // The button is disabled before events are let through, so a second click cannot start the
        // show again while this one is being set up. It is enabled again once the show window has
        // been opened.
        CmdOK->setEnabled(false);
        ui::DoEvents();
        const int n = fillSlideFiles(*ListView);
        // A saved show's drive and folder are made current, since relative paths are measured from
        // there and the entries were handed over unresolved. Each change ignores its own errors,
        // so a failure of one stops neither the other nor the show. An untitled show has no path
        // to take them from.
        if (!IsUntitled()) {
            const QString path = lblFilename->Caption();
            ignoreErrors([&] { platform::Drives::setCurrentDrive(path.at(0)); });
            ignoreErrors([&] { platform::Drives::setCurrentDir(slidelist::folderPart(path)); });
        }
        // These globals are how the show window learns what to do, so they are set before Show.
        // The call is not modal: this step ends while the show is running, and Showing keeps
        // listCommand from touching the pointer.
        gFullViewIsShow = platform::True;
        gShowStartedDirect = platform::False;
        gSlideCount = qint16(n);
        ignoreErrors([] { FullViewFrm::instance().Show(); });
        ui::DoEvents();
        CmdOK->setEnabled(true);
        return Step::Showing;
    });
}

// Shows one picture instead of a show. Path and mode are passed in globals and must be set before
// Show; the call is modal, so it returns after the window has closed. The path must already be
// resolved, as both callers see to.
void SlideLoadFrm::showPicture(const QString& path)
{
    gFullViewImage = path;
    gFullViewIsShow = platform::False;
    FullViewFrm::instance().Show(ui::kModal);
}

void SlideLoadFrm::CmdPreview_Click()
{
    listCommand(*File1, QStringLiteral("There are no files in the selected directory to preview..."), [this] {
        // The selection only decides whether a preview is possible. The picture shown is the
        // current entry, even when several files are selected.
        if (File1->SelectedIndices().isEmpty()) {
            msg(QStringLiteral("Select an image file to preview and then try again..."));
            return Step::Kept;
        }
        showPicture(platform::withBackslash(Dir1->Path()) + File1->List(File1->ListIndex()));
        return Step::Showing;
    });
}

void SlideLoadFrm::File1_DblClick()
{
    // CmdPreview_Click refuses to work without a selection, so the double-clicked entry is
    // selected first if it is not yet.
    ignoreErrors([this] {
        const int current = File1->ListIndex();
        if (current >= 0 && !File1->Selected(current)) {
            File1->setSelected(current, true);
            ui::DoEvents();
        }
    });
    CmdPreview_Click();
}

void SlideLoadFrm::mnuViewImage2_Click()
{
    listCommand(*ListView, QStringLiteral("There are no files in the current slide show to preview..."), [this] {
        if (ListView->SelectedIndices().isEmpty()) {
            msg(QStringLiteral("Select an image in the slide show to preview and then try again..."));
            return Step::Kept;
        }
        showPicture(ResolveSlideEntry(ListView->List(ListView->ListIndex())));
        return Step::Showing;
    });
}

void SlideLoadFrm::ListView_DblClick() { mnuViewImage2_Click(); }

void SlideLoadFrm::viewAnimatedGif(const QString& entry, bool fromViewList)
{
    if (!endsWithUpper(entry, ".GIF")) {
        msg(QStringLiteral("The selected image is not a .GIF file, unable to animate..."));
        return;
    }
    hourglass();
    // Entries from the View List may be relative and are resolved here; those from the source list
    // arrive with their folder in front.
    const QString path = fromViewList ? ResolveSlideEntry(entry) : entry;
    gFullViewImage = path;
    QString head;
    // A header that cannot be read does not end the command: after the message, head is set to the
    // accepted value and the animation is tried anyway.
    try {
        head = ReadGifHeader(path);
    } catch (const platform::Error& e) {
        msg(QStringLiteral("Unable to determine format of selected GIF file, will attempt to animate anyway.") + gCrLfCrLf
            + e.description() + QStringLiteral("..."));
        head = QStringLiteral("GIF89A");
    }
    // Upper-casing head lets "GIF89a" match. Any other header, such as "GIF87a", falls through to
    // the message below.
    if (head.toUpper() == QLatin1String("GIF89A")) {
        gFullViewIsShow = platform::False;
        // The flag holds only for the time of this modal window. Errors from Show are swallowed so
        // that the reset after it still runs; otherwise the next ordinary picture would be opened
        // as an animation.
        gFullViewIsGif = platform::True;
        ignoreErrors([] { FullViewFrm::instance().Show(ui::kModal); });
        gFullViewIsGif = platform::False;
        return;
    }
    pointerDefault();
    gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("The selected file is not in the GIF89a format, unable to animate..."),
                                   ui::kInformation + ui::kMsgBoxHelpButton, kTitle, gAppHelpFile, 1330));
}

void SlideLoadFrm::mnuViewAnimatedGIF1_Click()
{
    if (busy())
        return;
    const int current = File1->ListIndex();
    if (current < 0) {
        msg(QStringLiteral("An image has not been selected, unable to view animated gif..."));
        return;
    }
    viewAnimatedGif(platform::withBackslash(File1->Path()) + File1->List(current), false);
}

void SlideLoadFrm::mnuViewAnimatedGIF2_Click()
{
    if (busy())
        return;
    const int current = ListView->ListIndex();
    if (current < 0) {
        msg(QStringLiteral("An image has not been selected, unable to view animated gif..."));
        return;
    }
    viewAnimatedGif(ListView->List(current), true);
}

// ---- Selecting ----------------------------------------------------------------------------------

void SlideLoadFrm::selectCommand(ui::ListBox& list, Selection how, const char* emptyText)
{
    // Selecting does not alter the show, so the step returns Kept and neither the count nor the
    // changed flag is touched.
    listCommand(list, QString::fromLatin1(emptyText), [&] {
        switch (how) {
        case Selection::All: list.setAllSelected(true); break;
        case Selection::None: list.setAllSelected(false); break;
        case Selection::Invert: list.invertSelection(); break;
        }
        return Step::Kept;
    });
}

void SlideLoadFrm::CmdAll_Click() { selectCommand(*File1, Selection::All, "There are no files in the selected directory to select..."); }
void SlideLoadFrm::CmdNone_Click()
{
    selectCommand(*File1, Selection::None, "There are no files in the selected directory, nothing to deselect...");
}
void SlideLoadFrm::mnuInverse1_Click()
{
    selectCommand(*File1, Selection::Invert, "There are no files in the selected directory to select and/or de-select...");
}
void SlideLoadFrm::mnuListSelectAll_Click() { selectCommand(*ListView, Selection::All, "There are no files in the slide show to select..."); }
void SlideLoadFrm::mnuListSelectNone_Click()
{
    selectCommand(*ListView, Selection::None, "There are no files in the slide show, nothing to deselect...");
}
void SlideLoadFrm::mnuInverse2_Click()
{
    selectCommand(*ListView, Selection::Invert, "There are no files in the View List to select and/or de-select...");
}

void SlideLoadFrm::mnuSelectMissing_Click()
{
    const QString title = QStringLiteral("Corvala - [Select Missing Slides]");
    listCommand(
        *ListView, kNoneToCheck,
        [&] {
            // The old selection is dropped first, so afterwards exactly the missing rows are
            // selected and Remove can take them out in one go.
            ListView->setAllSelected(false);
            const QList<int> missing = missingRows();
            ListView->setSelectedIndices(missing, true);
            reportMissing(int(missing.size()), "found in", title);
            return Step::Kept;
        },
        askCheckMissing(title), title);
}

// ---- Ordering -----------------------------------------------------------------------------------

void SlideLoadFrm::moveSlide(Move how)
{
    struct Texts {
        const char *empty, *one, *none, *end;
    };
    // Indexed with int(how), so the rows must stay in the order of the Move values: up, down, top,
    // bottom.
    static const Texts texts[] = {
        {"There is nothing in the View List, unable to move file up...", "There is only one item in the View List, unable to move file up...",
         "Select the image to move up and try again...", "The selected file is already at top of View List, unable to move file up..."},
        {"There is nothing in the View List, unable to move file down...", "There is only one item in the View List, unable to move file down...",
         "Select the image to move down and try again...",
         "The selected file is already at bottom of View List, unable to move file down..."},
        {"There is nothing in the View List, unable to move file to the top...",
         "There is only one item in the View List, file is already at the top...", "Select the image to move to the top and try again...",
         "The selected file is already at top of View List, unable to move file..."},
        {"There is nothing in the View List, unable to move file to the bottom...",
         "There is only one item in the View List, file is already at the bottom...",
         "Select the image to move to the bottom and try again...", "The selected file is already at bottom of View List, unable to move file..."},
    };
    // Not while another command works on the list (a save writes the list it started with).
    if (busy())
        return;
    const Texts& t = texts[int(how)];
    const int n = ListView->ListCount();
    if (n == 0) {
        msg(QString::fromLatin1(t.empty));
        return;
    }
    if (n == 1) {
        msg(QString::fromLatin1(t.one));
        return;
    }
    if (ListView->SelectedIndices().isEmpty()) {
        msg(QString::fromLatin1(t.none));
        return;
    }
    const int i = ListView->ListIndex();
    const bool towardsTop = how == Move::Up || how == Move::Top;
    // Moves towards the top need a row above, the others a row below. With 5 rows, row 0 cannot go
    // up and row 4 cannot go down. A negative index, meaning no current row, fails both tests as
    // well.
    if (towardsTop ? i < 1 : (i < 0 || i >= n - 1)) {
        msg(QString::fromLatin1(t.end));
        return;
    }
    // The target row for n = 5 and i = 2 is 1 for Up, 3 for Down, 0 for Top and 4 for Bottom.
    const int j = how == Move::Up ? i - 1 : how == Move::Down ? i + 1 : how == Move::Top ? 0 : n - 1;
    ignoreErrors([&] {
        const QString entry = ListView->List(i);
        // The entry is taken out before it is put back, which makes j its final row in both
        // directions. Moving B from 1 to 3 in A B C D leaves A C D, and inserting at 3 gives A C D
        // B.
        ListView->RemoveItem(i);
        ListView->AddItem(entry, j);
        // The descriptions make the same move by rotating only the stretch between i and j. From 1
        // to 3, b c d becomes c d b; from 3 to 1, it becomes d b c. Rows beyond the description
        // array are not rotated.
        if (i <= SlideListLast && j <= SlideListLast) {
            auto first = gSlideDescription.begin();
            if (j < i)
                std::rotate(first + j, first + i, first + i + 1);
            else
                std::rotate(first + i, first + i + 1, first + j + 1);
        }
        // After a single step the moved slide becomes the current row, so repeating the command
        // carries the same slide further.
        if (how == Move::Up || how == Move::Down)
            ListView->setListIndex(j);
        ListView->setSelected(j, true);
    });
    gSlideShowChanged = platform::True;
}

void SlideLoadFrm::mnuReverseOrder_Click()
{
    if (busy())
        return;
    const int n = ListView->ListCount();
    if (n == 0) {
        msg(QStringLiteral("There is nothing in the View List, unable to reverse the order of images..."));
        return;
    }
    if (n == 1) {
        msg(QStringLiteral("There is only one item in the View List, no need to reverse the order of images..."));
        return;
    }
    hourglass();
    // The list and the descriptions are reversed over the same n rows, so each text stays with its
    // slide.
    QStringList entries = Entries();
    std::reverse(entries.begin(), entries.end());
    ListView->setItems(entries);
    slidelist::reverseDescriptions(n);
    gSlideShowChanged = platform::True;
    ui::DoEvents();
    ignoreErrors([this] { ListView->SetFocus(); });
    pointerDefault();
}

void SlideLoadFrm::mnuRandomizeOrder_Click()
{
    if (busy())
        return;
    const int n = ListView->ListCount();
    if (n == 0) {
        msg(QStringLiteral("There is nothing in the View List, unable to randomize files..."));
        return;
    }
    if (n == 1) {
        msg(QStringLiteral("There is only one item in the View List, unable to randomize files..."));
        return;
    }
    hourglass();
    const QStringList entries = Entries();
    QList<int> order;
    // Two slides have only one other order, so they are simply swapped; a random draw could leave
    // them as they were.
    if (n == 2) {
        order = {1, 0};
    } else {
        ui::DoEvents();
        order = slidelist::shuffleOrder(n, [] { return Rnd(); });
    }
    QStringList shuffled;
    shuffled.reserve(n);
    // order[p] is the old row that comes to new position p: A B C with {2, 0, 1} becomes C A B.
    // The descriptions are given the same order, which keeps them with their slides.
    for (int k : order)
        shuffled.append(entries[k]);
    ListView->setItems(shuffled);
    slidelist::permuteDescriptions(order);
    gSlideShowChanged = platform::True;
    ui::DoEvents();
    ignoreErrors([this] { ListView->SetFocus(); });
    pointerDefault();
}

// ---- Descriptions -------------------------------------------------------------------------------

void SlideLoadFrm::mnuEditDescription_Click()
{
    listCommand(*ListView, QStringLiteral("There are no slides in the View List, unable to edit file descriptions..."), [this] {
        // The description window takes its files and their number from globals, so both are filled
        // before it opens.
        const int n = fillSlideFiles(*ListView);
        gSlideCount = qint16(n);
        frmDescription::instance().Show(ui::kModal);
        return Step::Kept;
    });
}

void SlideLoadFrm::mnuClearDescriptions_Click()
{
    if (busy())
        return;
    hourglass();
    if (ListView->ListCount() == 0) {
        msg(QStringLiteral("There are no slides in the View List, nothing to clear..."));
        pointerDefault();
        return;
    }
    gSlideCount = qint16(ListView->ListCount());
    // Only the rows in use are tested for text, at most the whole array: with 3 slides, the first
    // 3 descriptions. The clearing below empties every element.
    const auto last = gSlideDescription.begin() + std::min(int(gSlideCount), SlideListLast + 1);
    if (std::all_of(gSlideDescription.begin(), last, [](const QString& d) { return d.isEmpty(); })) {
        msg(QStringLiteral("There are no descriptions to clear..."));
    } else if (msg(QStringLiteral("You are about to clear ALL of the image descriptions for this slide show.") + gCrLfCrLf
                       + QStringLiteral("Are you sure?"),
                   ui::kYesNo + ui::kQuestion)
               == ui::kYes) {
        for (auto& d : gSlideDescription)
            d.clear();
        gSlideShowChanged = platform::True;
    }
    pointerDefault();
}

// ---- Saving -------------------------------------------------------------------------------------

void SlideLoadFrm::CmdSave_Click()
{
    if (busy())
        return;
    if (ListView->ListCount() == 0) {
        msg(QStringLiteral("There are no slides in the View List to save.") + gCrLfCrLf + QStringLiteral("Add files to the list and then try again..."));
        return;
    }
    if (!gSlideShowChanged) {
        msg(QStringLiteral("The current slide show has not changed, nothing to save..."));
        return;
    }
    // An untitled show has no file to update, so it goes to Save As. No BusyScope may be held at
    // this point, because CmdSaveAs_Click returns at once when the editor is busy.
    if (IsUntitled()) {
        CmdSaveAs_Click();
        return;
    }
    const QString path = lblFilename->Caption();
    if (msg(QStringLiteral("About to update the slide show file:") + gCrLfCrLf + path + gCrLfCrLf + QStringLiteral("Are you sure?"),
            ui::kYesNo + ui::kQuestion)
        != ui::kYes)
        return;
    hourglass();
    gSaveFromArray = platform::False;
    gSlideCount = qint16(ListView->ListCount());
    WriteShow(slidelist::folderPart(path), slidelist::namePart(path));
    pointerDefault();
}

void SlideLoadFrm::CmdSaveAs_Click()
{
    if (busy())
        return;
    if (ListView->ListCount() == 0) {
        msg(QStringLiteral("There are no slides in the View List to save.") + gCrLfCrLf + QStringLiteral("Add files to the list and then try again..."));
        return;
    }
    ignoreErrors([] { hourglass(); });
    ignoreErrors([] { slideload::drivePrime(); });
    gSaveAsPath = lblFilename->Caption();
    gSaveFromArray = platform::False;
    gSlideCount = qint16(ListView->ListCount());
    // Keeps the editor busy while the modal save window is open and until this method returns, so
    // commands that test busy() cannot change the list in the meantime.
    const BusyScope saving(*this);
    ignoreErrors([] { SaveSlideFile::instance().Show(ui::kModal); });
}

void SlideLoadFrm::WriteShow(const QString& folder, const QString& name)
{
    // The writer takes the list as it stands now (relative entries with their present folder
    // in front, entryPath) and the editor stays busy until it is done, so no command changes
    // the list under it.
    const BusyScope saving(*this);
    SaveSlideShowFile(folder, name);
}

// ---- Loading ------------------------------------------------------------------------------------

void SlideLoadFrm::CmdLoad_Click()
{
    if (busy())
        return;
    if (gSlideShowChanged
        && msg(QStringLiteral("The current slide show has changed.") + gCrLfCrLf + QStringLiteral("Load a new slide show anyway?"),
               ui::kYesNo + ui::kQuestion + ui::kDefaultButton2)
               != ui::kYes)
        return;
    // The two load windows can hand over to each other: an answer of 1 in gMsgAnswer opens the
    // other one, and any other value ends the loop. An error also ends it, since the loop stands
    // inside ignoreErrors.
    ignoreErrors([] {
        for (;;) {
            hourglass();
            slideload::drivePrime();
            LoadSlideFile::instance().Show(ui::kModal);
            if (gMsgAnswer != 1)
                return;
            hourglass();
            LoadRecentFile::instance().Show(ui::kModal);
            if (gMsgAnswer != 1)
                return;
        }
    });
}

// ---- Keys ---------------------------------------------------------------------------------------

void SlideLoadFrm::Form_KeyUp(int& KeyCode, int Shift)
{
    const bool shift = Shift & ui::kShiftMask;
    switch (KeyCode) {
    case ui::kKeyF3:
        if (shift)
            mnuRenameShow_Click();
        else
            mnuEditDescription_Click();
        break;
    case ui::kKeyF4:
        mnuClearDescriptions_Click();
        break;
    case ui::kKeyF2:
        if (shift) {
            // KeyCode is a reference, so the caller gets 0 back. The list handlers below open
            // their popup menu for Shift+F2, and a zeroed code passed on to them would match none
            // of their cases.
            KeyCode = 0;
            mnuCheckDuplicate_Click();
        }
        break;
    default:
        break;
    }
}

void SlideLoadFrm::File1_KeyUp(int& KeyCode, int Shift)
{
    // Here the keys are tested bit by bit, so further keys held at the same time do not matter:
    // Ctrl+Alt+F2 still counts as Alt.
    const bool shift = Shift & ui::kShiftMask, alt = Shift & ui::kAltMask, ctrl = Shift & ui::kCtrlMask;
    switch (KeyCode) {
    case ui::kKeyDelete: mnuDeleteFile_Click(); break;
    case ui::kKeyInsert: CmdAdd_Click(); break;
    case ui::kKeyEquals: CmdAddAll_Click(); break;
    // Without Alt, F2 acts as a right click on the list, which opens the popup menu from the
    // keyboard.
    case ui::kKeyF2:
        if (alt)
            mnuSourceInfo_Click();
        else
            File1_MouseUp(ui::kRightButton, 0, 0, 0);
        break;
    case ui::kKeyF9: mnuInverse1_Click(); break;
    case ui::kKeyF11:
        if (alt)
            mnuRenameFile_Click();
        else
            mnuShowFileInfo_Click();
        break;
    case ui::kKeyF5:
        if (ctrl)
            mnuViewAnimatedGIF1_Click();
        break;
    case ui::kKeyF8:
        if (shift)
            mnuExploreFolder_Click();
        break;
    default:
        break;
    }
}

void SlideLoadFrm::ListView_KeyUp(int& KeyCode, int Shift)
{
    // Where a key has several meanings, the first match in its if chain wins: Shift comes before
    // Ctrl for F5 and F8, and Alt before Ctrl for F2.
    const bool shift = Shift & ui::kShiftMask, alt = Shift & ui::kAltMask, ctrl = Shift & ui::kCtrlMask;
    ignoreErrors([&] {
        switch (KeyCode) {
        case ui::kKeyDelete:
            if (shift)
                mnuDeleteShow_Click();
            else
                CmdRemove_Click();
            break;
        // Each direction accepts the numeric keypad key and the one on the main keyboard. The
        // equals key stands in for plus, so it works without Shift; in the source list the same
        // key adds all files.
        case ui::kKeySubtract:
        case ui::kKeyMinus: moveSlide(Move::Up); break;
        case ui::kKeyAdd:
        case ui::kKeyEquals: moveSlide(Move::Down); break;
        case ui::kKeyBack: CmdRemoveAll_Click(); break;
        case ui::kKeyF5:
            if (shift)
                mnuSelectMissing_Click();
            else if (ctrl)
                mnuViewAnimatedGIF2_Click();
            else
                mnuListSelectAll_Click();
            break;
        case ui::kKeyF6: mnuListSelectNone_Click(); break;
        case ui::kKeyBackquote: mnuReverseOrder_Click(); break;
        case ui::kKeyF11: mnuShowImagePath_Click(); break;
        case ui::kKeyF12: mnuViewImage2_Click(); break;
        case ui::kKeyF2:
            if (alt)
                mnuSlideShowInfo_Click();
            else if (ctrl)
                mnuRemoveMissing_Click();
            else
                ListView_MouseUp(ui::kRightButton, 0, 0, 0);
            break;
        case ui::kKeyF7: moveSlide(Move::Top); break;
        case ui::kKeyF8:
            if (shift)
                mnuExploreShowFolder_Click();
            else if (ctrl)
                mnuExploreSlideFolder_Click();
            else
                moveSlide(Move::Bottom);
            break;
        case ui::kKeyF9: mnuInverse2_Click(); break;
        case ui::kKeyInsert: mnuRandomizeOrder_Click(); break;
        default: break;
        }
    });
}
