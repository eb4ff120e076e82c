#pragma once
// The drive, folder and file panel that the file dialogs carry, with the favorite-folder
// button, the quick-folder popup menu, New Folder and the selection commands.
//
// A host window derives from ui::Form first and FolderPicker second, and names its row of
// the host table in its constructor:
//
//     class OpenFrm : public ui::Form, public ui::SingleForm<OpenFrm>, public FolderPicker {
//         OpenFrm() : ui::Form("OpenFrm"), FolderPicker(this, folderpicker::hostRow("OpenFrm")) {...}
//     };
//
// The component creates the panel's controls under their usual names (Drive1, Dir1, File1,
// CmdFF, mnuPopup, ... ; nullptr where the row has none), wires their events to the handlers
// below and leaves placement to the host (layoutPane). Handlers are virtual so that a host
// with a handler of its own (DelPackageFrm.Dir1_Change, PackageFrm.File1_Click) overrides it.
#include <QString>
#include <array>
#include <vector>

namespace ui {
class Form;
class Menu;
class CommandButton;
class DriveListBox;
class DirListBox;
class FileListBox;
class ListBox;
}

namespace folderpicker {

// What the first pane's file list is: none, the panel's own (fed by the folder change), or
// a list of the host that the panel does not manage beyond its folder change.
enum class FileList { None, Panel, HostOnly };
enum class DriveChange { Plain, Busy, Package };
// None: the host has no folder change of the panel; HostOwn: the host's own Dir1_Change.
enum class FolderChange { None, Plain, FirstEntry, YieldFirstEntry, Package, Busy, HostOwn };
// Where the quick-folder menu takes its names and paths from.
enum class QuickSource { Settings, QuickFoldersDialog };

// The steps of the current-image preselection a host runs from its Form_Load.
struct Preselection {
    bool name = false;                // 1: gCurrentImageName
    bool openFolder = false;          // 2: lists on the current picture's folder
    bool search = false;              // 3: find the picture in the file list
    bool makeCurrent = false;         //    the found entry becomes ListIndex
    bool mark = false;                //    the found entry is selected
    bool fallback = false;            // 4: ListIndex 0 when nothing was found
    bool nameOnlyWithFolder = false;  // step 1 only when step 2 runs
    bool searchOnlyWithFolder = false;// step 3 only when step 2 runs
    bool searchRereads = true;        // step 3 re-reads the list first
    bool fallbackOnlyWithoutCurrent = false; // step 4 whenever the list has entries and no current item
};

struct Pane {
    bool present = false;
    QString button;      // "CmdFF" or "CmdFF2": the favorite-folder button serving this pane
    int menu = 1;        // 1: mnuPopup with mnuFolder1..4; 2: mnuPopup2 with mnuFolder12..42
    QString driveTip;
};

struct NewFolderSpec {
    QString handler;     // "CmdNew" or "CmdNewFolder"; empty: the host has no New Folder
    int pane = 1;        // the target folder list: 1 Dir1, 2 Dir2
    QString title;
    QString caption;
    QString tip;
};

enum class SelectionVariant { None, Standard, Thumbnail };
struct SelectionSpec {
    SelectionVariant variant = SelectionVariant::None;
    bool selectNames = false;    // CmdSelectAll/CmdSelectNone instead of CmdAll/CmdNone
    QString allCaption, noneCaption;
    QString allTip, noneTip;
    QString allEmpty;            // empty-list message of Select All
    QString noneEmpty, inverseEmpty; // thumbnail variant only
};

// One row of the host table.
struct HostRow {
    QString host;
    Pane pane1, pane2;
    FileList fileList = FileList::None;
    QString pattern;             // design Pattern of File1 (empty: the host's or none)
    bool multiSelect = false;
    DriveChange driveChange = DriveChange::Plain;
    FolderChange folderChange = FolderChange::None;
    QuickSource quick = QuickSource::Settings;
    Preselection preselection;
    NewFolderSpec newFolder;
    SelectionSpec selection;
};

// Picture patterns of the file tools, the Open Image dialog and the slide show editor.
QString allPictureTypes();
QString pictureTypesWithoutImport();
QString editorPictureTypes();

// Every window that carries the panel. hostRow throws std::out_of_range for another name.
const std::vector<HostRow>& hostTable();
const HostRow& hostRow(const QString& host);
// Selection commands of every window that has them, also those without the panel
// (frmDiskcopy, frmDeleteFloppy); nullptr for a window without them.
const SelectionSpec* selectionSpec(const QString& host);

// The commands as routines, for hosts that carry them without the panel.
void newFolder(ui::DirListBox& target, const QString& title);
void selectAll(ui::ListBox& list, const SelectionSpec& spec);
void selectNone(ui::ListBox& list, const SelectionSpec& spec);
void inverseSelection(ui::ListBox& list, const SelectionSpec& spec);
void dragSelect(ui::ListBox& list, int Button);

// Why New Folder refuses a name ("" when it takes it): the text as cleaned by the command.
QString folderNameProblem(const QString& cleaned);

} // namespace folderpicker

class FolderPicker {
public:
    FolderPicker(ui::Form* host, const folderpicker::HostRow& row);
    virtual ~FolderPicker();
    FolderPicker(const FolderPicker&) = delete;
    FolderPicker& operator=(const FolderPicker&) = delete;

    const folderpicker::HostRow& pickerRow() const { return row_; }

    // ---- Controls (nullptr where the host has none) ----
    ui::DriveListBox* Drive1 = nullptr;
    ui::DirListBox* Dir1 = nullptr;
    ui::FileListBox* File1 = nullptr;
    ui::DriveListBox* Drive2 = nullptr;
    ui::DirListBox* Dir2 = nullptr;
    ui::CommandButton* CmdFF = nullptr;
    ui::CommandButton* CmdFF2 = nullptr;
    ui::Menu* mnuPopup = nullptr;
    ui::Menu* mnuCloseMenu = nullptr;
    ui::Menu* mnuLine1 = nullptr;
    ui::Menu* mnuFolder1 = nullptr;
    ui::Menu* mnuFolder2 = nullptr;
    ui::Menu* mnuFolder3 = nullptr;
    ui::Menu* mnuFolder4 = nullptr;
    ui::Menu* mnuPopup2 = nullptr;
    ui::Menu* mnuCloseMenu2 = nullptr;
    ui::Menu* mnuLine2 = nullptr;
    ui::Menu* mnuFolder12 = nullptr;
    ui::Menu* mnuFolder22 = nullptr;
    ui::Menu* mnuFolder32 = nullptr;
    ui::Menu* mnuFolder42 = nullptr;
    ui::CommandButton* CmdNew = nullptr;
    ui::CommandButton* CmdNewFolder = nullptr;
    ui::CommandButton* CmdAll = nullptr;
    ui::CommandButton* CmdNone = nullptr;
    ui::CommandButton* CmdSelectAll = nullptr;
    ui::CommandButton* CmdSelectNone = nullptr;
    ui::CommandButton* CmdInverse = nullptr;

    // ---- Handlers ----
    virtual void CmdFF_Click();
    virtual void CmdFF_MouseDown(int Button, int Shift, float X, float Y);
    virtual void CmdFF2_Click();
    virtual void CmdFF2_MouseDown(int Button, int Shift, float X, float Y);
    virtual void mnuFolder1_Click();
    virtual void mnuFolder2_Click();
    virtual void mnuFolder3_Click();
    virtual void mnuFolder4_Click();
    virtual void mnuFolder12_Click();
    virtual void mnuFolder22_Click();
    virtual void mnuFolder32_Click();
    virtual void mnuFolder42_Click();
    virtual void Drive1_Change();
    virtual void Drive2_Change();
    virtual void Dir1_Change();
    // The host's own click handler of File1; the package folder change calls it.
    virtual void File1_Click() {}
    virtual void CmdNew_Click();
    virtual void CmdNewFolder_Click();
    virtual void CmdAll_Click();
    virtual void CmdNone_Click();
    virtual void CmdSelectAll_Click();
    virtual void CmdSelectNone_Click();
    virtual void CmdInverse_Click();
    virtual void File1_MouseMove(int Button, int Shift, float X, float Y);

    // Run from the host's Form_Load: the steps of its row. The row found is the current
    // picture's own file (fileRowOf), never its case twin's; in a folder other than the
    // picture's (the temporary picture's lists stay where they are) the row of its name.
    void CurrentImagePreselection();
    // The row of File1 that names the very file at path (platform::indexOfEntry over File1's
    // folder), a name the program keeps; a name from outside (a drop, a typed or stored name) is
    // spelled as on disk first (platform::spelledAsOnDisk). -1 for none.
    int fileRowOf(const QString& path) const;

    // Places a pane (1 or 2) in the host, in twips: drive list and favorite-folder button on
    // one row, the folder list below, the file list (first pane) below that.
    void layoutPane(int pane, double left, double top, double width, double dirHeight, double fileHeight = 0);

private:
    struct PaneControls {
        int number = 0;                     // 1 or 2; 0 when absent
        ui::DriveListBox* drive = nullptr;
        ui::DirListBox* dir = nullptr;
        ui::CommandButton* button = nullptr;
        ui::Menu* popup = nullptr;
        ui::Menu* closeItem = nullptr;
        std::array<ui::Menu*, 4> items{};
        int menuSet = 0;                    // 1: mnuPopup, 2: mnuPopup2
    };
    void buildPane(const folderpicker::Pane& spec, int number);
    void buildCommands();
    PaneControls* paneOfButton(const ui::CommandButton* button);
    PaneControls* paneOfMenu(int menu);
    void favoriteFolder(PaneControls* p);
    void quickFolderMenu(PaneControls* p, int Button);
    void quickFolder(int menu, int k);
    void driveChange(PaneControls* p);
    void newFolderCommand();
    QString quickName(int k) const;
    QString quickPath(int k) const;

    ui::Form* host_;
    folderpicker::HostRow row_;
    PaneControls panes_[2];
};
