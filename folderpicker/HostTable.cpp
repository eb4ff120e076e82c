// The windows that carry the folder picker, one row each, and the selection commands of the
// windows that have them.
#include <stdexcept>

#include "folderpicker/FolderPicker.h"

namespace folderpicker {

// Patterns are joined with semicolons into one string, the form in which a row hands them to
// File1. The copy, move, delete, rename and put-on-floppy windows use this widest set.
QString allPictureTypes()
{
    return QStringLiteral("*.dib;*.bmp;*.gif;*.jpg;*.jif;*.jpe;*.jpeg;*.ico;*.wmf;*.emf;*.rle;*.pcx;*.tga;*.cur");
}

// The full set less *.pcx and *.tga; frmImportImage lists *.tga separately. A type added to the
// full set must be added here by hand if these windows should show it too.
QString pictureTypesWithoutImport()
{
    return QStringLiteral("*.dib;*.bmp;*.gif;*.jpg;*.jif;*.jpe;*.jpeg;*.ico;*.wmf;*.emf;*.rle;*.cur");
}

// Narrower again by *.cur, and used by SlideLoadFrm.
QString editorPictureTypes()
{
    return QStringLiteral("*.dib;*.bmp;*.gif;*.jpg;*.jif;*.jpe;*.jpeg;*.ico;*.wmf;*.emf;*.rle");
}

namespace {

// These constants must be constructed before the table is built. Building on the first call of
// hostTable() ensures that, as long as no static initializer in another source file calls it.
const QString kDriveTip = QStringLiteral("Click to select drive.");
const QString kSourceTip = QStringLiteral("Click here to select the \"source\" drive.");
const QString kDestinationTip = QStringLiteral("Click here to select the \"destination\" drive.");
const QString kNewFolderTip = QStringLiteral("Create a new folder in the selected directory.");
const QString kNewFolderDestTip = QStringLiteral("Create a new folder in the currently selected \"destination\" directory.");
const QString kSourceEmpty = QStringLiteral("There are no files in the source directory to select...");

// Sets present, which a default Pane leaves false; the constructor of FolderPicker skips a pane
// without it. Menu 1 and the general drive tip are the defaults, so a window with one pane usually
// names just its button.
Pane pane(const char* button, int menu = 1, const QString& tip = kDriveTip)
{
    return Pane{true, QString::fromLatin1(button), menu, tip};
}

// targetPane is the pane whose folder list receives the new folder, not where the button stands.
// PackageFrm is the one row that passes its own title.
NewFolderSpec newFolderAt(const char* handler, int targetPane, const char* caption, const QString& tip,
                          const QString& title = QStringLiteral("Corvala"))
{
    return NewFolderSpec{QString::fromLatin1(handler), targetPane, title, QString::fromLatin1(caption), tip};
}

// Leaves noneEmpty and inverseEmpty unset, as those two messages belong to the thumbnail variant.
SelectionSpec standard(bool selectNames, const char* allTip, const char* noneTip, const QString& allEmpty)
{
    SelectionSpec s;
    s.variant = SelectionVariant::Standard;
    s.selectNames = selectNames;
    s.allCaption = QStringLiteral("Select &All");
    s.noneCaption = selectNames ? QStringLiteral("&Select &None") : QStringLiteral("Select &None");
    s.allTip = QString::fromLatin1(allTip);
    s.noneTip = QString::fromLatin1(noneTip);
    s.allEmpty = allEmpty;
    return s;
}

// Fills all three empty-list messages. selectNames stays false, so the buttons become CmdAll and
// CmdNone.
SelectionSpec thumbnail()
{
    SelectionSpec s;
    s.variant = SelectionVariant::Thumbnail;
    s.allCaption = QStringLiteral("Select &All");
    s.noneCaption = QStringLiteral("Select &None");
    s.allTip = QStringLiteral("Select all filenames in the file list.");
    s.noneTip = QStringLiteral("De-select all files.");
    s.allEmpty = QStringLiteral("There are no files in the selected directory to select...");
    s.noneEmpty = QStringLiteral("There are no files in the selected directory to de-select...");
    s.inverseEmpty = QStringLiteral("There are no files in the selected directory, nothing to select and/or de-select...");
    return s;
}

// For the copy and move windows, whose file list belongs to the source pane; hence the source
// wording of the empty message.
SelectionSpec copySelection() { return standard(false, "Select all files in list.", "Don't select any files.", kSourceEmpty); }
// Shared by DeleteImgFrm and the floppy delete window, which differ in the empty-list message
// alone. It uses the CmdSelectAll and CmdSelectNone names.
SelectionSpec deleteSelection(const char* empty)
{
    return standard(true, "Select all of the files in the file list.", "Deselect all files in the file list.", QString::fromLatin1(empty));
}

// The flags are positional, so check the order when editing a row: steps(true, true, true, false,
// true, false) stores the name, opens the folder, searches and marks, but neither makes the row
// current nor falls back to row 0. The limiting flags, such as searchOnlyWithFolder, are set on
// the row afterwards.
Preselection steps(bool name, bool folder, bool search = false, bool current = false, bool mark = false, bool fallback = false)
{
    Preselection p;
    p.name = name;
    p.openFolder = folder;
    p.search = search;
    p.makeCurrent = current;
    p.mark = mark;
    p.fallback = fallback;
    return p;
}

std::vector<HostRow> buildTable()
{
    std::vector<HostRow> t;
    // The reference points into the vector and becomes invalid when the next push_back
    // reallocates. Each row is therefore filled inside its own block, before the next add.
    auto add = [&t](const char* host) -> HostRow& {
        t.push_back(HostRow{});
        t.back().host = QString::fromLatin1(host);
        return t.back();
    };
    // For rows whose file list is the panel's own; HostOnly rows set fileList directly instead.
    auto panelFiles = [](HostRow& r, const QString& pattern, bool multi = false) {
        r.fileList = FileList::Panel;
        r.pattern = pattern;
        r.multiSelect = multi;
    };
    const QString cvq = QStringLiteral("*.cvq");

    // Slide show options
    { HostRow& r = add("BrowseWavFrm"); r.pane1 = pane("CmdFF"); panelFiles(r, QStringLiteral("*.wav;*.mid"));
      r.folderChange = FolderChange::FirstEntry; }
    // Slide show editor and its file dialogs
    { HostRow& r = add("SlideLoadFrm"); r.pane1 = pane("CmdFF"); panelFiles(r, editorPictureTypes(), true);
      // Multi-select without selection commands: no Select All button is built, and dragging is
      // not wired either.
      r.driveChange = DriveChange::Busy; r.folderChange = FolderChange::Busy; }
    { HostRow& r = add("LoadSlideFile"); r.pane1 = pane("CmdFF"); panelFiles(r, cvq); r.folderChange = FolderChange::FirstEntry; }
    { HostRow& r = add("SaveSlideFile"); r.pane1 = pane("CmdFF"); panelFiles(r, cvq); r.folderChange = FolderChange::Plain;
      // Plain refills the list without making an entry current, unlike the FirstEntry of
      // LoadSlideFile.
      r.newFolder = newFolderAt("CmdNew", 1, "&New Folder", kNewFolderTip); }
    { HostRow& r = add("DeleteSlideFrm"); r.pane1 = pane("CmdFF"); panelFiles(r, cvq); r.folderChange = FolderChange::FirstEntry; }
    { HostRow& r = add("frmRenameShow"); r.pane1 = pane("CmdFF"); panelFiles(r, cvq); r.folderChange = FolderChange::Plain; }
    { HostRow& r = add("frmSlideCopyImages"); r.pane1 = pane("CmdFF2", 1, kDestinationTip); r.driveChange = DriveChange::Busy;
      // A single pane may use CmdFF2 together with menu 1. There is no file list, so folderChange
      // keeps its default None.
      r.newFolder = newFolderAt("CmdNewFolder", 1, "Ne&w Folder", kNewFolderTip); }
    // Current image files
    { HostRow& r = add("OpenPaletteFrm"); r.pane1 = pane("CmdFF"); panelFiles(r, QStringLiteral("*.dib;*.bmp;*.gif"));
      // The current picture's row becomes current if it is listed; otherwise row 0 does.
      r.folderChange = FolderChange::FirstEntry; r.preselection = steps(true, true, true, true, false, true); }
    { HostRow& r = add("ExportBmpFrm"); r.pane1 = pane("CmdFF"); r.preselection = steps(false, true);
      // Opening the picture's folder is the one step here; without a file list the preselection
      // ends before any search.
      r.newFolder = newFolderAt("CmdNew", 1, "&New Folder", kNewFolderTip); }
    { HostRow& r = add("ExportJpgFrm"); r.pane1 = pane("CmdFF"); r.preselection = steps(false, true);
      r.newFolder = newFolderAt("CmdNew", 1, "&New Folder", kNewFolderTip); }
    { HostRow& r = add("frmImportImage"); r.pane1 = pane("CmdFF"); panelFiles(r, QStringLiteral("*.tga")); r.folderChange = FolderChange::Plain; }
    // Image browsing
    { HostRow& r = add("OpenFrm"); r.pane1 = pane("CmdFF"); panelFiles(r, pictureTypesWithoutImport());
      r.folderChange = FolderChange::FirstEntry; r.preselection = steps(true, true, true, true, false, true); }
    { HostRow& r = add("frmThumbFolder"); r.pane1 = pane("CmdFF"); r.fileList = FileList::HostOnly; r.pattern = pictureTypesWithoutImport();
      // The name is stored and the folder opened, but the picture is not looked up in the list.
      r.folderChange = FolderChange::Plain; r.preselection = steps(true, true); }
    { HostRow& r = add("frmThumbSelect"); r.pane1 = pane("CmdFF"); panelFiles(r, pictureTypesWithoutImport(), true);
      r.folderChange = FolderChange::Plain; r.preselection = steps(true, true); r.selection = thumbnail(); }
    // Slide show packages
    { HostRow& r = add("PackageFrm"); r.pane1 = pane("CmdFF", 1, kSourceTip); r.pane2 = pane("CmdFF2", 2, kDestinationTip);
      // Pane 1 picks the show and feeds File1, pane 2 picks the package folder. The Package folder
      // change also calls the host's File1_Click for the first show listed.
      panelFiles(r, cvq); r.driveChange = DriveChange::Package; r.folderChange = FolderChange::Package;
      r.newFolder = newFolderAt("CmdNewFolder", 2, "&New Folder",
                                QStringLiteral("Create a new folder in the currently selected \"package\" directory."),
                                QStringLiteral("Corvala - [Package Slide Show]")); }
    { HostRow& r = add("DelPackageFrm"); r.pane1 = pane("CmdFF"); r.fileList = FileList::HostOnly; r.folderChange = FolderChange::HostOwn; }
    // File, floppy and search tools
    { HostRow& r = add("frmCopyImages"); r.pane1 = pane("CmdFF", 1, kSourceTip); r.pane2 = pane("CmdFF2", 2, kDestinationTip);
      panelFiles(r, allPictureTypes(), true); r.driveChange = DriveChange::Busy; r.folderChange = FolderChange::YieldFirstEntry;
      // All six steps run: the current picture is found, made current and marked, so it is ready
      // to be copied. If it is not found, row 0 becomes current but is not marked.
      r.preselection = steps(true, true, true, true, true, true);
      r.newFolder = newFolderAt("CmdNewFolder", 2, "Ne&w Folder", kNewFolderDestTip); r.selection = copySelection(); }
    { HostRow& r = add("frmMoveImages"); r.pane1 = pane("CmdFF2", 1, kSourceTip); r.pane2 = pane("CmdFF", 2, kDestinationTip);
      // The buttons are crossed compared with frmCopyImages: the source pane has CmdFF2 and the
      // destination CmdFF. The menus still match the pane numbers.
      panelFiles(r, allPictureTypes(), true); r.driveChange = DriveChange::Busy; r.folderChange = FolderChange::YieldFirstEntry;
      r.preselection = steps(true, true, true, true, true, true);
      r.newFolder = newFolderAt("CmdNewFolder", 2, "Ne&w Folder", kNewFolderDestTip); r.selection = copySelection(); }
    { HostRow& r = add("frmCopyFloppy"); r.pane2 = pane("CmdFF", 1, kDestinationTip); r.fileList = FileList::HostOnly;
      // The row has pane 2 alone, with menu 1, so Drive1 and Dir1 stay null and no folder change
      // of the panel fills File1. New Folder must therefore name pane 2.
      r.driveChange = DriveChange::Busy;
      r.newFolder = newFolderAt("CmdNewFolder", 2, "Ne&w Folder", kNewFolderDestTip);
      r.selection = standard(false, "Select all files.", "Don't select any files.", kSourceEmpty); }
    { HostRow& r = add("frmPutOnFloppy"); r.pane1 = pane("CmdFF"); panelFiles(r, allPictureTypes(), true);
      // The picture is marked but not made current, and when it is not listed nothing gets marked
      // in its place.
      r.folderChange = FolderChange::FirstEntry; r.preselection = steps(true, true, true, false, true, false);
      r.selection = standard(false, "Select all of the images.", "Select none of the images.", kSourceEmpty); }
    { HostRow& r = add("DeleteImgFrm"); r.pane1 = pane("CmdFF"); panelFiles(r, allPictureTypes(), true);
      // While the temporary picture is current, this window leaves gCurrentImageName as it was.
      r.folderChange = FolderChange::Plain; r.preselection = steps(true, true); r.preselection.nameOnlyWithFolder = true;
      r.selection = deleteSelection("There are no image files in the current directory to select..."); }
    { HostRow& r = add("DeleteFolderFrm"); r.pane1 = pane("CmdFF"); r.fileList = FileList::HostOnly;
      r.folderChange = FolderChange::Plain; r.preselection = steps(true, true); r.preselection.nameOnlyWithFolder = true; }
    { HostRow& r = add("RenameImgFrm"); r.pane1 = pane("CmdFF"); panelFiles(r, allPictureTypes());
      r.folderChange = FolderChange::Plain; r.preselection = steps(true, true, true, true, false, true);
      // With the temporary picture current no search runs. The list is not read again before
      // searching, and row 0 is used just when no item is current, so an entry that was found is
      // kept.
      r.preselection.searchOnlyWithFolder = true; r.preselection.searchRereads = false;
      r.preselection.fallbackOnlyWithoutCurrent = true; }
    { HostRow& r = add("SaveCopyFrm"); r.pane1 = pane("CmdFF"); r.preselection = steps(false, true);
      r.newFolder = newFolderAt("CmdNew", 1, "&New Folder", kNewFolderTip); }
    { HostRow& r = add("frmMoveCurrentImg"); r.pane1 = pane("CmdFF2"); r.preselection = steps(false, true);
      r.newFolder = newFolderAt("CmdNew", 1, "&New Folder", kNewFolderTip); }
    // Favorite and quick folders
    { HostRow& r = add("frmFavFolder"); r.pane1 = pane("CmdFF2");
      r.newFolder = newFolderAt("CmdNewFolder", 1, "&New Folder", kNewFolderTip); }
    { HostRow& r = add("frmBrowseQuick"); r.pane1 = pane("CmdFF2"); r.quick = QuickSource::QuickFoldersDialog;
      // The quick-folder menu takes names and paths from the open Quick Folders dialog, so edits
      // made there but not yet stored already count.
      r.newFolder = newFolderAt("CmdNewFolder", 1, "&New Folder", kNewFolderTip); }
    return t;
}

} // namespace

// Built once, at the first call, and constant from then on, so references and pointers to its rows
// stay valid until the program ends.
const std::vector<HostRow>& hostTable()
{
    static const std::vector<HostRow> table = buildTable();
    return table;
}

// The match is exact, including case. Hosts call this while constructing their FolderPicker base,
// so a misspelled name throws before the window exists.
const HostRow& hostRow(const QString& host)
{
    for (const HostRow& r : hostTable())
        if (r.host == host)
            return r;
    throw std::out_of_range("no folder picker row for " + host.toStdString());
}

const SelectionSpec* selectionSpec(const QString& host)
{
    // Floppy windows without the panel carry the same commands.
    static const SelectionSpec diskcopy = standard(false, "Select all of the files.", "Don't select any files.", kSourceEmpty);
    // Both specs are static because the function returns their addresses.
    static const SelectionSpec deleteFloppy = deleteSelection("There are no image files on the current floppy to select...");
    if (host == QLatin1String("frmDiskcopy"))
        return &diskcopy;
    if (host == QLatin1String("frmDeleteFloppy"))
        return &deleteFloppy;
    // A known window without selection commands, such as OpenFrm, gives nullptr just like an
    // unknown name; unlike hostRow, nothing is thrown.
    for (const HostRow& r : hostTable())
        if (r.host == host)
            return r.selection.variant == SelectionVariant::None ? nullptr : &r.selection;
    return nullptr;
}

} // namespace folderpicker
