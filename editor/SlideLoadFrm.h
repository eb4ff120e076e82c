#pragma once
// The slide show editor: a folder panel of pictures on the left, the show (the View List)
// on the right, and the commands that build, order, describe, save, load and play it.
//
// The show is the View List ListView with gSlideDescription kept parallel to it, the file
// label lblFilename ("Untitled.cvq" until the show has a file) and gSlideShowChanged. The
// window registers itself as the SlideEditorLink of the slide show writer and player while
// it is loaded. The main window opens it through mnuSlideShow_Click and
// mnuOpenSlideShow_Click; CmdLoad_Click is its one public command.
#include <QStringList>
#include <functional>

#include "folderpicker/FolderPicker.h"
#include "slideshow/SlideEditorLink.h"
#include "ui/Form.h"
#include "ui/LongCommand.h"

class QLabel;

namespace ui {
class CommandButton;
class Label;
class ListBox;
class Menu;
}

class SlideLoadFrm : public ui::Form, public ui::SingleForm<SlideLoadFrm>, public FolderPicker, public SlideEditorLink {
    Q_OBJECT
public:
    SlideLoadFrm();
    ~SlideLoadFrm() override;

    // ---- Controls (the folder panel's Drive1, Dir1, File1, CmdFF come from FolderPicker) ----
    ui::ListBox* ListView = nullptr;
    ui::CommandButton* CmdAdd = nullptr;
    ui::CommandButton* CmdAddAll = nullptr;
    ui::CommandButton* CmdRemove = nullptr;
    ui::CommandButton* CmdRemoveAll = nullptr;
    ui::CommandButton* CmdPreview = nullptr;
    ui::CommandButton* CmdOptions = nullptr;
    ui::CommandButton* CmdLoad = nullptr;
    ui::CommandButton* CmdSave = nullptr;
    ui::CommandButton* CmdSaveAs = nullptr;
    ui::CommandButton* CmdOK = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdMenu1 = nullptr;
    ui::CommandButton* CmdMenu2 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label4 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* Label6 = nullptr;
    ui::Label* Label7 = nullptr;
    ui::Label* lblFilename = nullptr;
    ui::Label* lblNumSlides = nullptr;
    ui::Menu* mnuMenu1 = nullptr;
    ui::Menu* mnuMenu2 = nullptr;

    // Loads the chosen show through the two load dialogs (the main window's Load Slide Show).
    void CmdLoad_Click();

    // The picture file an entry names, read as the player reads it (SlideEntryFullPath) from
    // the folder of lblFilename (of gLastSlideShow while the show is untitled), exactly as the
    // row spells it. Every editor command and dialog that opens, checks, shows or copies a
    // slide's file goes through it.
    QString ResolveSlideEntry(const QString& entry) const;
    // Whether the show has no file yet (lblFilename is exactly "Untitled.cvq").
    bool IsUntitled() const;
    // The folder of the show's file, ending in a backslash; "" for the untitled show.
    QString ShowFolder() const;
    // The source list's folder, ending in a backslash.
    QString SourceFolder() const;
    // These slides now name newPath; their descriptions stay with them.
    void RenameSlides(const QList<int>& rows, const QString& newPath);
    // Empties the show: no slides, no descriptions, "Untitled.cvq", unchanged.
    void ResetShow();
    // The entries of the View List.
    QStringList Entries() const;
    // Replaces the show's list and descriptions at once (used by loading).
    void setShow(const QStringList& entries);
    // Sets lblNumSlides from the View List's count.
    void UpdateCount();
    // Writes the show to folder & name through the slide show writer (gSaveFromArray False);
    // every command that changes the list is refused until it is done.
    void WriteShow(const QString& folder, const QString& name);

    // ---- SlideEditorLink ----
    int listCount() const override;
    QString listItem(int index) const override;
    QString entryPath(int index) const override;
    void removeListItem(int index) override;
    void replaceListItem(int index, const QString& text) override;
    void setListIndex(int index) override;
    void setFilenameCaption(const QString& text) override;
    QString filenameCaption() const override;
    void setNumSlidesCaption(const QString& text) override;
    void showDescriptionEditor() override;

    // ---- Life cycle ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;
    void Form_DragDrop(ui::Control* Source, float X, float Y) override;

private:
    friend class SlideEditorTestAccess;
    void createControls();
    void createMenus();
    void wireDragEnds();
    void startFolderOfLastShow();
    // The one guard of every command that changes the list, a slide's file or the show's
    // values: a long command of the editor runs (a save, a copy or move, a show's delete,
    // whose dialogs hide while they work), whatever the pointer shows meanwhile, or another
    // command shows the hourglass.
    bool busy() const;
    // What a list command's step leaves to its frame: Changed recounts the View List and marks
    // the show changed; Showing leaves the pointer to the window the step opened.
    enum class Step { Kept, Changed, Showing };
    // The frame the list commands share: nothing while another command runs, emptyText for an
    // empty list, then the question (when given), and the step under the hourglass.
    void listCommand(ui::ListBox& list, const QString& emptyText, const std::function<Step()>& step,
                     const std::function<bool()>& ask = {}, const QString& title = QStringLiteral("Corvala"));
    QList<int> missingRows() const;
    enum class Selection { All, None, Invert };
    void selectCommand(ui::ListBox& list, Selection how, const char* emptyText);
    // Inserts entries before position at (-1 appends) with empty descriptions; refuses a show
    // past the slide limit. Returns false when refused.
    bool addEntries(const QStringList& entries, int at);
    void addSourceFiles(bool selectedOnly);
    void removeRows(const QList<int>& rows);
    void endDrag();
    bool refuseOverLimit(int adding);
    void popupMenu1();
    void popupMenu2();
    void showPicture(const QString& path);
    void viewAnimatedGif(const QString& entry, bool fromViewList);
    enum class Move { Up, Down, Top, Bottom };
    void moveSlide(Move how);

    // ---- Handlers ----
    void CmdCancel_Click();
    void CmdOptions_Click();
    void lblFilename_Click();
    void lblNumSlides_Click();
    void CmdSave_Click();
    void CmdSaveAs_Click();
    void CmdAdd_Click();
    void CmdAddAll_Click();
    void CmdRemove_Click();
    void CmdRemoveAll_Click();
    void mnuRemoveMissing_Click();
    void File1_MouseDown(int Button, int Shift, float X, float Y);
    void File1_MouseMove(int Button, int Shift, float X, float Y) override;
    void File1_MouseUp(int Button, int Shift, float X, float Y);
    void File1_KeyUp(int& KeyCode, int Shift);
    void File1_DblClick();
    void ListView_DragDrop(ui::Control* Source, float X, float Y);
    void ListView_MouseMove(int Button, int Shift, float X, float Y);
    void ListView_MouseUp(int Button, int Shift, float X, float Y);
    void ListView_KeyUp(int& KeyCode, int Shift);
    void ListView_DblClick();
    void ListView_OLEDragDrop(ui::DataObject& Data, int& Effect, int Button, int Shift, float X, float Y);
    void CmdOK_Click();
    void CmdPreview_Click();
    void mnuViewImage2_Click();
    void mnuViewAnimatedGIF1_Click();
    void mnuViewAnimatedGIF2_Click();
    void CmdAll_Click() override;
    void CmdNone_Click() override;
    void mnuInverse1_Click();
    void mnuListSelectAll_Click();
    void mnuListSelectNone_Click();
    void mnuInverse2_Click();
    void mnuSelectMissing_Click();
    void mnuReverseOrder_Click();
    void mnuRandomizeOrder_Click();
    void mnuEditDescription_Click();
    void mnuClearDescriptions_Click();
    void mnuSlideShowInfo_Click();
    void mnuDeleteFile_Click();
    void mnuRenameFile_Click();
    void mnuExploreFolder_Click();
    void mnuExploreShowFolder_Click();
    void mnuExploreSlideFolder_Click();
    void mnuShowFileInfo_Click();
    void mnuShowImagePath_Click();
    void mnuSourceInfo_Click();
    void mnuCheckDuplicate_Click();
    void mnuRenameShow_Click();
    void mnuDeleteShow_Click();
    void mnuCopyFiles_Click();
    void mnuMoveFiles_Click();
    void pictureInfoBox(const QString& path);
    void copyOrMoveFiles(bool move);
    void CmdMenu1_Click();
    void CmdMenu2_Click();

    bool mCancelClose = false;
    // Long commands under way: the editor stays busy while their dialogs hide and it is
    // activated, and while a folder change in the panel resets the pointer.
    int mLongCommands = 0;
    // Its own guards refuse what comes meanwhile, so the input is not held for after it.
    struct BusyScope {
        explicit BusyScope(SlideLoadFrm& f) : running(f.mLongCommands), input(f) { ++running; }
        ~BusyScope() { --running; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        int& running;
        const ui::TakesInputWhileRunning input;
    };
    int mDragKind = 0;
};

// The close question of the editor: Save 3, Cancel 1, Discard 0, Exit 2 in gMsgAnswer.
class ExitFrm : public ui::Form, public ui::SingleForm<ExitFrm> {
    Q_OBJECT
public:
    ExitFrm();

    ui::Label* lblMsg = nullptr;
    ui::Label* lblBorder = nullptr;
    ui::Label* lblBackground = nullptr;
    QLabel* Image1 = nullptr;
    ui::CommandButton* CmdSave = nullptr;
    ui::CommandButton* CmdCancel = nullptr;
    ui::CommandButton* CmdDiscard = nullptr;
    ui::CommandButton* CmdExit = nullptr;

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void answer(int value);
};
