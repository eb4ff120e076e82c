// The slide show editor window: controls, menus, opening and closing, the close question and
// the editor's side of the slide show writer and player.
#include "editor/SlideLoadFrm.h"

#include <QApplication>
#include <climits>
#include <QStyle>

#include "app/MainModule.h"
#include "editor/EditorUi.h"
#include "editor/SlideList.h"
#include "editor/frmDescription.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "mainwindow/WaitFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/SlideItemReader.h"
#include "slideshow/SlideOptionsFrm.h"
#include "slideshow/SlideShowFile.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

using editorui::button;
using editorui::label;
using platform::ignoreErrors;

namespace {

// This text is both a caption and a state: IsUntitled() compares lblFilename with it, so the
// label, its reset in Form_Load() and the test have to share this one constant.
const QString kUntitled = QStringLiteral("Untitled.cvq");
const QString kListTip = QStringLiteral("Double-click filename to preview, click right mouse button for menu.");
const QString kMenuCaptionTip = QStringLiteral("Click button to the left of this caption for menu.");

} // namespace

// ---- Construction ------------------------------------------------------------------------------

SlideLoadFrm::SlideLoadFrm()
    : ui::Form(QStringLiteral("SlideLoadFrm")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("SlideLoadFrm")))
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setKeyPreview(true);
    // Its window-level keys work whichever control has the focus, the drive list too.
    setFormKeys({ui::kKeyF3, ui::kKeyF4});
    createControls();
    createMenus();
    // Has to follow createControls(): it reads the control pointers and sets a handler through
    // each, and those such as CmdAdd are null until then.
    wireDragEnds();
    setClientArea(9420, 6330);
    // Freezes the size that setClientArea() has just given the window, so the two calls must stay
    // in this order.
    setFixedSize(size());
}

// Clears the link if the window is destroyed while still registered. The comparison keeps a link
// that points to some other editor from being wiped.
SlideLoadFrm::~SlideLoadFrm()
{
    if (slideEditorLink() == this)
        setSlideEditorLink(nullptr);
}

void SlideLoadFrm::createControls()
{
    // Frames behind the three columns.
    Label1 = label(this, "Label1", {});
    Label6 = label(this, "Label6", {});
    Label7 = label(this, "Label7", {});
    for (ui::Label* frame : {Label1, Label6, Label7}) {
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Qt stacks later siblings above earlier ones. Lowering the frames puts them behind the
        // lists and buttons whatever the order of creation, so they neither cover them nor take
        // their clicks.
        frame->lower();
    }
    Label1->Move(60, 45, 3480, 5640);
    Label6->Move(3600, 45, 1080, 5640);
    Label7->Move(4740, 45, 4560, 5640);

    // Source panel.
    Label3 = label(this, "Label3", QStringLiteral("Select Drive:"));
    Label3->Move(150, 105, 2000, 240);
    layoutPane(1, 150, 360, 3300, 1620, 0);
    Label4 = label(this, "Label4", QStringLiteral("Select Directory:"));
    Label4->Move(150, 735, 2000, 240);
    Dir1->Move(150, 990, 3300, 1620);
    CmdFF->setCaption(QStringLiteral("&FF"));
    CmdFF->setToolTipText(QStringLiteral("Change directory to your Favorite Folder."));
    Drive1->setToolTipText(QStringLiteral("Click to select drive."));
    const QIcon menuIcon = style()->standardIcon(QStyle::SP_ArrowDown);
    CmdMenu1 = button(this, "CmdMenu1", "", "Click here to show popup menu.");
    CmdMenu1->setIcon(menuIcon);
    CmdMenu1->Move(150, 2700, 330, 300);
    Label5 = label(this, "Label5", QStringLiteral("Select File(s)"), kMenuCaptionTip);
    Label5->Move(540, 2730, 2800, 240);
    File1->Move(150, 3060, 3300, 2550);
    File1->setToolTipText(kListTip);
    File1->DragIcon = style()->standardPixmap(QStyle::SP_FileIcon);

    // Middle buttons.
    CmdAdd = button(this, "CmdAdd", "->", "Add selected files to view list.");
    CmdAddAll = button(this, "CmdAddAll", "->>", "Add all files to view list.");
    CmdRemove = button(this, "CmdRemove", "<-", "Remove selected files from view list.");
    CmdRemoveAll = button(this, "CmdRemoveAll", "<<-", "Remove all files from view list.");
    CmdAll = button(this, "CmdAll", "<- &All", "Select all files.");
    CmdNone = button(this, "CmdNone", "<- &None", "Deselect all files.");
    CmdPreview = button(this, "CmdPreview", "<- Vie&w...", "Preview selected image.");
    // The button column is centred in frame Label6, which spans 3600 to 4680: the buttons run from
    // 3690 to 4590 and leave 90 on each side. A change to the frame's Move needs a change here.
    const double mx = 3690, mw = 900;
    CmdAdd->Move(mx, 900, mw, 375);
    CmdAddAll->Move(mx, 1350, mw, 375);
    CmdRemove->Move(mx, 1950, mw, 375);
    CmdRemoveAll->Move(mx, 2400, mw, 375);
    CmdAll->Move(mx, 3150, mw, 375);
    CmdNone->Move(mx, 3600, mw, 375);
    CmdPreview->Move(mx, 4200, mw, 375);

    // The View List.
    CmdMenu2 = button(this, "CmdMenu2", "", "Click here to show popup menu.");
    CmdMenu2->setIcon(menuIcon);
    CmdMenu2->Move(4830, 105, 330, 300);
    Label2 = label(this, "Label2", QStringLiteral("[View List]  ---  Slide Show Images:"), kMenuCaptionTip);
    Label2->Move(5220, 135, 3990, 240);
    ListView = new ui::ListBox(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setMultiSelect(ui::kMultiSelectSimple);
    ListView->setToolTipText(kListTip);
    ListView->Move(4830, 480, 4380, 4320);
    lblFilename = label(this, "lblFilename", kUntitled, QStringLiteral("Click here to show detailed slide show information."));
    lblFilename->Move(4830, 4890, 4380, 240);
    // A file name may contain "&". With mnemonics on, Qt would swallow the character and underline
    // the next one instead of showing the name as it is.
    lblFilename->setUseMnemonic(false);
    lblNumSlides = label(this, "lblNumSlides", slidelist::countCaption(0), QStringLiteral("Current number of images in slide show."));
    lblNumSlides->Move(4830, 5190, 4380, 240);

    // Bottom row.
    CmdOptions = button(this, "CmdOptions", "&Options...", "Slide show options.");
    CmdLoad = button(this, "CmdLoad", "&Load...", "Load slide show.");
    CmdSave = button(this, "CmdSave", "&Save", "Save slide show.");
    CmdSaveAs = button(this, "CmdSaveAs", "Sa&ve As...", "Name and save slide show.");
    CmdOK = button(this, "CmdOK", "View S&how", "Start the slide show.");
    CmdCancel = button(this, "CmdCancel", "&Close", "Click here to close the Slide Show Editor.");
    CmdOK->setDefault(true);
    CmdCancel->setCancel(true);
    // Each button starts 1540 after the one before it, giving 60, 1600, 3140, 4680, 6220 and 7760.
    // The last one ends at 9200, inside the client width of 9420 set in the constructor; a seventh
    // button would not fit at this width.
    double x = 60;
    for (ui::CommandButton* b : {CmdOptions, CmdLoad, CmdSave, CmdSaveAs, CmdOK, CmdCancel}) {
        b->Move(x, 5805, 1440, 405);
        x += 1440 + 100;
    }

    // Events.
    CmdAdd->Click = [this] { CmdAdd_Click(); };
    CmdAddAll->Click = [this] { CmdAddAll_Click(); };
    CmdRemove->Click = [this] { CmdRemove_Click(); };
    CmdRemoveAll->Click = [this] { CmdRemoveAll_Click(); };
    CmdAll->Click = [this] { CmdAll_Click(); };
    CmdNone->Click = [this] { CmdNone_Click(); };
    CmdPreview->Click = [this] { CmdPreview_Click(); };
    CmdOptions->Click = [this] { CmdOptions_Click(); };
    CmdLoad->Click = [this] { CmdLoad_Click(); };
    CmdSave->Click = [this] { CmdSave_Click(); };
    CmdSaveAs->Click = [this] { CmdSaveAs_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdMenu1->Click = [this] { CmdMenu1_Click(); };
    CmdMenu2->Click = [this] { CmdMenu2_Click(); };
    // When the mouse button is released the focus goes from the menu button to the list it serves,
    // so the next keys reach that list's handler. A list that cannot take the focus just now is no
    // reason to stop, so the error is dropped.
    CmdMenu1->MouseUp = [this](int, int, float, float) { ignoreErrors([this] { File1->SetFocus(); }); };
    CmdMenu2->MouseUp = [this](int, int, float, float) { ignoreErrors([this] { ListView->SetFocus(); }); };
    lblFilename->Click = [this] { lblFilename_Click(); };
    lblNumSlides->Click = [this] { lblNumSlides_Click(); };
    // File1_MouseMove has no line among these because it overrides a virtual method of a base
    // class.
    File1->MouseDown = [this](int b, int s, float x, float y) { File1_MouseDown(b, s, x, y); };
    File1->MouseUp = [this](int b, int s, float x, float y) { File1_MouseUp(b, s, x, y); };
    File1->KeyUp = [this](int& k, int s) { File1_KeyUp(k, s); };
    File1->DblClick = [this] { File1_DblClick(); };
    ListView->MouseMove = [this](int b, int s, float x, float y) { ListView_MouseMove(b, s, x, y); };
    ListView->MouseUp = [this](int b, int s, float x, float y) { ListView_MouseUp(b, s, x, y); };
    ListView->KeyUp = [this](int& k, int s) { ListView_KeyUp(k, s); };
    ListView->DblClick = [this] { ListView_DblClick(); };
    // The qualified name picks the DragDrop member declared in ui::Control. It takes a drag that
    // began on a control of this program, while OLEDragDrop below takes files dropped from the
    // desktop.
    ListView->ui::Control::DragDrop = [this](ui::Control* s, float x, float y) { ListView_DragDrop(s, x, y); };
    ListView->setOLEDropMode(ui::kOLEDropManual);
    ListView->viewport()->setAcceptDrops(true); // desktop drops arrive at the list's viewport
    ListView->OLEDragDrop = [this](ui::DataObject& d, int& e, int b, int s, float x, float y) {
        ListView_OLEDragDrop(d, e, b, s, x, y);
    };
    // Files dropped on the View List's labels count as dropped on the list.
    for (ui::Label* l : {Label2, lblFilename, lblNumSlides}) {
        l->setOLEDropMode(ui::kOLEDropManual);
        l->OLEDragDrop = [this](ui::DataObject& d, int& e, int b, int s, float x, float y) {
            ListView_OLEDragDrop(d, e, b, s, x, y);
        };
    }
}

void SlideLoadFrm::wireDragEnds()
{
    // A drag from the source list dropped anywhere but on the View List only ends.
    const QList<ui::Control*> ends = {CmdCancel, CmdFF, CmdMenu1, CmdMenu2, CmdNone, CmdOK, CmdOptions, CmdPreview,
                                      Dir1, Drive1, File1, Label1, Label2, Label3, Label4, Label5, Label6, Label7,
                                      lblFilename, lblNumSlides, CmdAdd, CmdAddAll, CmdAll, CmdRemove, CmdRemoveAll,
                                      CmdSave, CmdSaveAs, CmdLoad};
    // A control added to the window belongs in this list too, so that a drop on it ends the drag.
    // ListView is left out because createControls() gave it a handler of its own, which this loop
    // would overwrite.
    for (ui::Control* c : ends)
        c->DragDrop = [this](ui::Control*, float, float) { endDrag(); };
}

// Covers the bare parts of the window, where no control receives the drop.
void SlideLoadFrm::Form_DragDrop(ui::Control*, float, float) { endDrag(); }

// A drag ends by putting File1 back into manual drag mode; nothing in the show changes here.
void SlideLoadFrm::endDrag() { File1->setDragMode(ui::kManual); }

// Builds both popup menus once, from the constructor. The key names in brackets are part of the
// caption text and no key is bound here, so a key changed in the key handlers needs its caption
// changed by hand.
void SlideLoadFrm::createMenus()
{
    // The gap between a caption and its key name. As it is a QString, it also makes "text" + hint
    // + "[key]" a string join; two bare literals could not be added.
    const QString hint = QStringLiteral("          ");
    // Adds one entry and returns it, so that the result can serve as the parent of a submenu, as
    // select1 does below. Parents and the close entries pass no click and keep an empty handler.
    auto item = [&](ui::Menu* m, const char* name, const QString& caption, std::function<void()> click = {}) {
        ui::Menu* it = m->add(QString::fromLatin1(name), caption);
        if (click)
            it->Click = std::move(click);
        return it;
    };
    auto line = [&](ui::Menu* m, const char* name) { return m->add(QString::fromLatin1(name), QStringLiteral("-")); };
    const QString closeCaption = QStringLiteral(">>  Close Menu  <<") + hint + QStringLiteral("[Esc]");

    mnuMenu1 = addMenu(QStringLiteral("mnuMenu1"), QStringLiteral("Menu1"), false);
    // Choosing an entry closes the popup anyway, so this one needs no handler.
    item(mnuMenu1, "mnuCloseMenu1", closeCaption);
    line(mnuMenu1, "mnuMenu1Line4");
    ui::Menu* select1 = item(mnuMenu1, "mnuSelect1", QStringLiteral("Select"));
    item(select1, "mnuSelectAll", "Select &ALL" + hint + "[Alt+A]", [this] { CmdAll_Click(); });
    item(select1, "mnuSelectNone", "Select &NONE" + hint + "[Alt+N]", [this] { CmdNone_Click(); });
    item(select1, "mnuInverse1", "In&verse Selection" + hint + "[F9]", [this] { mnuInverse1_Click(); });
    line(mnuMenu1, "mnuMenu1Line2");
    // Menu entry and button share one handler here, as with several others below, so a check
    // placed in the handler holds for both ways in.
    item(mnuMenu1, "mnuAddAll", "Add ALL Fil&es" + hint + "[= Key]", [this] { CmdAddAll_Click(); });
    item(mnuMenu1, "mnuAddSelected", "Add &SELECTED File(s)" + hint + "[Insert Key]", [this] { CmdAdd_Click(); });
    line(mnuMenu1, "mnuMenu1Line1");
    ui::Menu* fileUtilities = item(mnuMenu1, "mnuFileUtilities", QStringLiteral("File Utilities"));
    item(fileUtilities, "mnuExploreFolder", "&Explore Source File Folder" + hint + "[Shift+F8]",
         [this] { mnuExploreFolder_Click(); });
    line(fileUtilities, "mnuFileUtilitiesLine1");
    item(fileUtilities, "mnuCopyFiles", "&Copy File(s)" + hint + "[Shift+F11]",
         [this] { mnuCopyFiles_Click(); });
    item(fileUtilities, "mnuMoveFiles", "&Move File(s)" + hint + "[Ctrl+F11]",
         [this] { mnuMoveFiles_Click(); });
    item(fileUtilities, "mnuRenameFile", "&Rename File" + hint + "[Alt+F11]", [this] { mnuRenameFile_Click(); });
    line(fileUtilities, "mnuFileUtilitiesLine3");
    item(fileUtilities, "mnuDeleteFile", "&Delete File(s)" + hint + "[Delete Key]",
         [this] { mnuDeleteFile_Click(); });
    line(fileUtilities, "mnuFileUtilitiesLine2");
    item(fileUtilities, "mnuSourceInfo", "Source Folder &Information" + hint + "[Alt+F2]",
         [this] { mnuSourceInfo_Click(); });
    line(mnuMenu1, "mnuMenu1Line5");
    item(mnuMenu1, "mnuShowFileInfo", "Show &Image Information" + hint + "[F11]",
         [this] { mnuShowFileInfo_Click(); });
    line(mnuMenu1, "mnuMenu1Line3");
    // The marks around the caption are not ASCII, so the bytes are decoded explicitly as UTF-8.
    item(mnuMenu1, "mnuViewAnimatedGIF1", QString::fromUtf8("»»  &View Animated GIF  ««") + hint + "[Ctrl+F5]",
         [this] { mnuViewAnimatedGIF1_Click(); });
    item(mnuMenu1, "mnuViewImage", QString::fromUtf8("»»  Vie&w Image  ««") + hint + "[Alt+W]", [this] { CmdPreview_Click(); });

    mnuMenu2 = addMenu(QStringLiteral("mnuMenu2"), QStringLiteral("Menu2"), false);
    item(mnuMenu2, "mnuCloseMenu2", closeCaption);
    line(mnuMenu2, "mnuMenu2Line5");
    ui::Menu* select2 = item(mnuMenu2, "mnuSelect2", QStringLiteral("Select"));
    item(select2, "mnuListSelectAll", "Select &ALL" + hint + "[F5]", [this] { mnuListSelectAll_Click(); });
    item(select2, "mnuListSelectNone", "Select &NONE" + hint + "[F6]", [this] { mnuListSelectNone_Click(); });
    item(select2, "mnuInverse2", "In&verse Selection" + hint + "[F9]", [this] { mnuInverse2_Click(); });
    line(mnuMenu2, "mnuMenu2Line2");
    item(mnuMenu2, "mnuRemoveAll", "Remove ALL Slid&es" + hint + "[Backspace Key]", [this] { CmdRemoveAll_Click(); });
    item(mnuMenu2, "mnuRemoveSelected", "Remove &SELECTED Slide(s)" + hint + "[Delete Key]", [this] { CmdRemove_Click(); });
    line(mnuMenu2, "mnuMenu2Line1");
    ui::Menu* descriptions = item(mnuMenu2, "mnuSlideDescriptions", QStringLiteral("Slide Descriptions"));
    // F3 here and F4 in the next entry are the keys the constructor passes to setFormKeys(); a
    // change has to be made in both places.
    item(descriptions, "mnuEditDescription", "&Edit" + hint + "[F3]", [this] { mnuEditDescription_Click(); });
    item(descriptions, "mnuClearDescriptions", "C&lear" + hint + "[F4]", [this] { mnuClearDescriptions_Click(); });
    ui::Menu* order = item(mnuMenu2, "mnuOrder", QStringLiteral("Slide Order"));
    item(order, "mnuMoveFileUp", "Move Slide &UP" + hint + "[- Key]", [this] { moveSlide(Move::Up); });
    item(order, "mnuMoveFileDown", "Move Slide &DOWN" + hint + "[+ Key]", [this] { moveSlide(Move::Down); });
    line(order, "mnuOrderLine1");
    item(order, "mnuMoveToTop", "Move Slide To &TOP" + hint + "[F7]", [this] { moveSlide(Move::Top); });
    item(order, "mnuMoveToBottom", "Move Slide To &BOTTOM" + hint + "[F8]", [this] { moveSlide(Move::Bottom); });
    line(order, "mnuOrderLine2");
    item(order, "mnuReverseOrder", "&REVERSE Slide Order" + hint + "[~ Key]", [this] { mnuReverseOrder_Click(); });
    item(order, "mnuRandomizeOrder", "RANDOMIZE Slide &Order" + hint + "[Insert Key]", [this] { mnuRandomizeOrder_Click(); });
    ui::Menu* utilities = item(mnuMenu2, "mnuUtilities", QStringLiteral("Slide Utilities"));
    item(utilities, "mnuExploreShowFolder", "&Explore Slide Show Folder" + hint + "[Shift+F8]",
         [this] { mnuExploreShowFolder_Click(); });
    item(utilities, "mnuExploreSlideFolder", "Explore Selected Image &Folder" + hint + "[Ctrl+F8]",
         [this] { mnuExploreSlideFolder_Click(); });
    line(utilities, "mnuUtilitiesLine2");
    item(utilities, "mnuCheckDuplicate", "&Check For Duplicate Slides" + hint + "[Shift+F2]",
         [this] { mnuCheckDuplicate_Click(); });
    line(utilities, "mnuUtilitiesLine3");
    item(utilities, "mnuSelectMissing", "&Select Missing Slides" + hint + "[Shift+F5]", [this] { mnuSelectMissing_Click(); });
    item(utilities, "mnuRemoveMissing", "Remove &Missing Slides" + hint + "[Ctrl+F2]", [this] { mnuRemoveMissing_Click(); });
    line(utilities, "mnuUtilitiesLine4");
    item(utilities, "mnuRenameShow", "&Rename Slide Show" + hint + "[Shift+F3]", [this] { mnuRenameShow_Click(); });
    item(utilities, "mnuDeleteShow", "&Delete Slide Show" + hint + "[Shift+Delete Key]",
         [this] { mnuDeleteShow_Click(); });
    line(utilities, "mnuUtilitiesLine1");
    item(utilities, "mnuSlideShowInfo", "Slide Show &Information" + hint + "[Alt+F2]", [this] { mnuSlideShowInfo_Click(); });
    line(mnuMenu2, "mnuMenu2Line3");
    item(mnuMenu2, "mnuShowImagePath", "Show &Image Information" + hint + "[F11]",
         [this] { mnuShowImagePath_Click(); });
    line(mnuMenu2, "mnuMenu2Line4");
    item(mnuMenu2, "mnuViewAnimatedGIF2", QString::fromUtf8("»»  &View Animated GIF  ««") + hint + "[Ctrl+F5]",
         [this] { mnuViewAnimatedGIF2_Click(); });
    item(mnuMenu2, "mnuViewImage2", QString::fromUtf8("»»  Vie&w Image  ««") + hint + "[F12]", [this] { mnuViewImage2_Click(); });
}


// ---- The show ----------------------------------------------------------------------------------

bool SlideLoadFrm::busy() const { return mLongCommands > 0 || ui::Screen::MousePointer() != ui::kDefault; }

// Compares the whole caption, case included. A show saved as D:\Shows\Untitled.cvq has its folder
// in the caption and therefore does not count as untitled.
bool SlideLoadFrm::IsUntitled() const { return lblFilename->Caption() == kUntitled; }

// With lblFilename at D:\Shows\trip.cvq, the bare entry a.bmp is looked for in D:\Shows. An
// untitled caption holds no folder, so the folder of gLastSlideShow stands in. The result is a
// path to try, not a sign that the file exists.
QString SlideLoadFrm::ResolveSlideEntry(const QString& entry) const
{
    // The player's reading of an entry: "/" separates too, "\Small\a.bmp" lies at the root.
    // The rows took their spelling when the show was read or the slide added: a slide whose
    // file went is missing, whatever its case twin holds.
    const QString path = SlideEntryFullPath(entry, slidelist::folderPart(IsUntitled() ? gLastSlideShow : lblFilename->Caption()));
    // An entry that names nothing on a drive (a network path) keeps its text.
    return path.isEmpty() ? entry : path;
}

QStringList SlideLoadFrm::Entries() const { return ListView->Items(); }

// Neither the count label nor gSlideShowChanged is touched here, so a caller that needs them to
// match follows up with UpdateCount() and sets the flag itself.
void SlideLoadFrm::setShow(const QStringList& entries) { ListView->setItems(entries); }

void SlideLoadFrm::UpdateCount() { lblNumSlides->setCaption(slidelist::countCaption(ListView->ListCount())); }

// From here on the methods let the slide show writer and player reach the window through
// SlideEditorLink. They pass straight through to the list and labels, with rows counted from 0.
int SlideLoadFrm::listCount() const { return ListView->ListCount(); }
QString SlideLoadFrm::listItem(int index) const { return ListView->List(index); }
QString SlideLoadFrm::entryPath(int index) const { return ResolveSlideEntry(ListView->List(index)); }
// No busy() check, recount or change flag goes with these edits: the link is used while a command
// of the editor may itself be running, so the caller answers for the caption and the flag.
void SlideLoadFrm::removeListItem(int index) { ListView->RemoveItem(index); }
void SlideLoadFrm::replaceListItem(int index, const QString& text) { ListView->setList(index, text); }
void SlideLoadFrm::setListIndex(int index) { ListView->setListIndex(index); }
void SlideLoadFrm::setFilenameCaption(const QString& text) { lblFilename->setCaption(text); }
QString SlideLoadFrm::filenameCaption() const { return lblFilename->Caption(); }
void SlideLoadFrm::setNumSlidesCaption(const QString& text) { lblNumSlides->setCaption(text); }

// Refills the shared gSlideFile and gSlideCount from the View List and then opens the description
// window modally over them.
void SlideLoadFrm::showDescriptionEditor()
{
    // From a running show: the slides the list holds now, not those counted when it started.
    for (auto& s : gSlideFile)
        s.clear();
    const int n = ListView->ListCount();
    // Two limits apply: i < n stops at the end of the list, and SlideListLast is the last index
    // written in gSlideFile, so a longer list cannot run past the array.
    for (int i = 0; i < n && i <= SlideListLast; ++i)
        gSlideFile[i] = ListView->List(i);
    // The count is a 16-bit number, so it is capped at 32767 before the cast. Without the cap,
    // 40000 rows would turn into -25536.
    gSlideCount = qint16(std::min(n, int(SHRT_MAX)));
    // With an empty list the old slides are already cleared and the count is 0, so the globals are
    // right even though no window opens.
    if (n < 1)
        return;
    frmDescription::instance().Show(ui::kModal);
}

// ---- Opening -----------------------------------------------------------------------------------

void SlideLoadFrm::Form_Load()
{
    // DoEvents() lets the notice paint before the work below holds up the event loop. The notice
    // is a courtesy, so an error in it must not stop the editor from loading.
    ignoreErrors([] {
        WaitFrm& w = WaitFrm::instance();
        w.lblMsg->setCaption(QStringLiteral("Loading slide show editor, please wait..."));
        ui::DoEvents();
        w.Show();
        ui::DoEvents();
    });
    // Each load starts as an unchanged, untitled show. A refusal left in mCancelClose from an
    // earlier close would otherwise make Form_Unload() refuse the next one.
    gSlideShowChanged = platform::False;
    mCancelClose = false;
    setCaption(QStringLiteral("Corvala - [Slide Show Editor]"));
    lblNumSlides->setCaption(slidelist::countCaption(0));
    lblFilename->setCaption(kUntitled);
    // Each step has its own ignoreErrors(), so a failed one leaves the result of the step before
    // it and the rest still run. gAppPath must not be empty, because at(0) reads its drive letter.
    ignoreErrors([] { platform::Drives::setCurrentDrive(gAppPath.at(0)); });
    ignoreErrors([this] { Drive1->setDrive(platform::Left(gAppPath, 2)); });
    ignoreErrors([] { platform::Drives::setCurrentDir(gAppPath); });
    ignoreErrors([this] { Dir1->setPath(gAppPath); });
    // SLIDES comes second on purpose: if the folder does not exist, the panel stays at the program
    // folder set above. The join relies on gAppPath ending in a backslash.
    ignoreErrors([] { platform::Drives::setCurrentDir(gAppPath + QStringLiteral("SLIDES\\")); });
    ignoreErrors([this] { Dir1->setPath(gAppPath + QStringLiteral("SLIDES\\")); });
    if (!gLastSlideShow.isEmpty())
        ignoreErrors([this] { startFolderOfLastShow(); });
    // From this point the slide show writer and player can reach the editor; Form_Unload() takes
    // the registration back.
    setSlideEditorLink(this);
    ignoreErrors([] { UnloadWaitFrm(); });
}

// Points the source panel at the folder of the first picture in the last show. It reads just far
// enough into the file to find that entry, and falls back to the show's own folder when it gets
// none.
void SlideLoadFrm::startFolderOfLastShow()
{
    QString first;
    bool found = false;
    {
        SlideItemReader in;
        try {
            in.open(gLastSlideShow);
            if (in.readText() == SlideShowHeader) {
                const QString version = in.readText();
                // The version decides how many texts lie between it and the first slide. For
                // SlideShowVersion15 ten are skipped, so the slide is the 13th text of the file,
                // counting header and version; for SlideShowVersion1X seven are skipped and it is
                // the 10th. An unknown version gives -1 and no slide is read.
                const int skip = version == SlideShowVersion15 ? 10 : version == SlideShowVersion1X ? 7 : -1;
                if (skip >= 0) {
                    for (int i = 0; i < skip; ++i)
                        in.readText();
                    first = in.readText();
                    // Set after the read has worked. A file that ends early throws before this
                    // line and goes to the catch, so a half-read entry is never used.
                    found = true;
                }
            }
        } catch (const platform::Error&) {
            found = false;
        }
        // Stands outside the try so that the file is closed after a success, an unknown version or
        // an error alike.
        ignoreErrors([&] { in.close(); });
    }
    // The first slide's folder as the player finds it; a bare name lies in the show's folder.
    QString path = found ? SlideEntryPath(first, slidelist::folderPart(gLastSlideShow)) : QString();
    // No usable slide: the show's own path takes its place, and folderPart() below then yields the
    // show's folder.
    if (path.isEmpty())
        path = gLastSlideShow;
    // The first two characters are the drive, such as "D:". If the drive or the folder is gone,
    // the error is dropped and the panel keeps what Form_Load() chose.
    ignoreErrors([&] { Drive1->setDrive(platform::Left(path, 2)); });
    ignoreErrors([&] { Dir1->setPath(slidelist::folderPart(path)); });
}

// Resetting the pointer also affects busy(), which takes any pointer other than the default as a
// command under way.
void SlideLoadFrm::Form_Activate()
{
    // Activated again when a long command's own dialog hides: the command is not over.
    if (mLongCommands == 0)
        ui::Screen::setMousePointer(ui::kDefault);
}

// ---- Closing -----------------------------------------------------------------------------------

void SlideLoadFrm::CmdCancel_Click()
{
    // The hourglass set next makes busy() true, so a second click handled inside DoEvents() ends
    // here instead of asking the question twice.
    if (busy())
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    if (gSlideShowChanged) {
        // Being modal, the question returns after it has closed, with the answer in gMsgAnswer.
        // The numbers below must match those ExitFrm gives its buttons.
        ExitFrm::instance().Show(ui::kModal);
        ui::DoEvents();
        switch (gMsgAnswer) {
        case 1:
            // Cancel. The flag matters when the close box was used: Form_QueryUnload() does not
            // look at the answer, so it is Form_Unload() that sees the flag and keeps the window.
            mCancelClose = true;
            ui::Screen::setMousePointer(ui::kDefault);
            return;
        case 2:
            // Exit. isLoaded() is asked first so that instance() is not called for a main window
            // that is not there.
            if (ui::isLoaded<MainViewFrm>())
                MainViewFrm::instance().Unload();
            // The main window stayed: close as for Discard.
            break;
        case 3:
            // Save. The refusal is set before saving, so a save that is cancelled or fails leaves
            // the editor open. The pointer goes back to default because an hourglass would make
            // busy() true and the save command would be refused.
            mCancelClose = true;
            ui::Screen::setMousePointer(ui::kDefault);
            if (IsUntitled())
                CmdSaveAs_Click();
            else
                CmdSave_Click();
            // A flag that is still set means the show was not saved, so the editor stays open with
            // its changes.
            if (gSlideShowChanged)
                return;
            break;
        default:
            break;
        }
    }
    // Reached when nothing had changed, after Discard, after a finished save, and after Exit if
    // the main window stayed. Clearing both flags before Unload() lets Form_Unload() go through
    // without a refusal.
    gSlideShowChanged = platform::False;
    mCancelClose = false;
    ui::Screen::setMousePointer(ui::kDefault);
    Unload();
}

void SlideLoadFrm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The question belongs to the window's close box. A close made by code, such as the Unload()
    // in CmdCancel_Click(), goes straight on to Form_Unload().
    if (UnloadMode != ui::kFormControlMenu)
        return;
    // While another command of the editor runs (a save among them), the window stays.
    if (busy()) {
        Cancel = 1;
        return;
    }
    // Cancel is not set after this call. If the user chose to stay, mCancelClose carries that to
    // Form_Unload(), which refuses there.
    CmdCancel_Click();
}

void SlideLoadFrm::Form_Unload(int& Cancel)
{
    // The one place where the answer to the close question stops the unload; nothing below may run
    // before this test, or a window that stays open would lose its slides and its link.
    if (mCancelClose) {
        Cancel = 1;
        return;
    }
    // Leaves the process in the folder the source panel last showed. The drive and the folder are
    // set separately, so one can fail without the other.
    ignoreErrors([this] { platform::Drives::setCurrentDrive(Drive1->Drive().at(0)); });
    ignoreErrors([this] { platform::Drives::setCurrentDir(Dir1->Path()); });
    ClearSlideList();
    // The writer and player must not call into a window that is no longer loaded.
    setSlideEditorLink(nullptr);
    // Brings the main window back if it is loaded, and does not create one just for this.
    if (ui::isLoaded<MainViewFrm>()) {
        MainViewFrm& main = MainViewFrm::instance();
        ignoreErrors([&] { launch::TakeTopmost(main); });
        ignoreErrors([&] { main.Show(); });
    }
}

// ---- Options and the labels --------------------------------------------------------------------

void SlideLoadFrm::CmdOptions_Click()
{
    // The options go into the show: not while a save writes it.
    if (busy())
        return;
    OpenSlideOptions(ListView->ListCount());
}

void SlideLoadFrm::lblFilename_Click() { mnuSlideShowInfo_Click(); }
void SlideLoadFrm::lblNumSlides_Click() { mnuSlideShowInfo_Click(); }

// ---- The close question ------------------------------------------------------------------------

ExitFrm::ExitFrm() : ui::Form(QStringLiteral("ExitFrm"))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    lblBackground = new ui::Label(this);
    lblBackground->setObjectName(QStringLiteral("lblBackground"));
    lblBackground->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblBackground->Move(90, 90, 5340, 1050);
    lblBorder = new ui::Label(this);
    lblBorder->setObjectName(QStringLiteral("lblBorder"));
    lblBorder->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Surrounds lblBackground with a gap of 30 on every side: the border runs from 60 to 5460
    // across, the background from 90 to 5430.
    lblBorder->Move(60, 60, 5400, 1110);
    Image1 = new QLabel(client());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    // A plain QLabel takes pixels, so its position is converted from twips by hand, while the 32
    // by 32 size is already in pixels and matches the pixmap.
    Image1->setGeometry(ui::twipsToPixelsX(240), ui::twipsToPixelsY(300), 32, 32);
    lblMsg = new ui::Label(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->Move(960, 270, 4350, 720);
    lblMsg->setUseMnemonic(false);
    CmdSave = button(this, "CmdSave", "&Save", "Save changes to the current slide show first.");
    CmdCancel = button(this, "CmdCancel", "&Cancel", "Don't close the Slide Show Editor yet.");
    CmdDiscard = button(this, "CmdDiscard", "&Discard", "Discard all changes and return to main viewing window.");
    CmdExit = button(this, "CmdExit", "&Exit", "Exit Corvala and discard changes.");
    // The default and the cancel button are the two answers that do not throw the changes away.
    CmdSave->setDefault(true);
    CmdCancel->setCancel(true);
    // The buttons start at 60, 1440, 2820 and 4200; the last ends at 5460, in line with the right
    // edge of lblBorder.
    double x = 60;
    for (ui::CommandButton* b : {CmdSave, CmdCancel, CmdDiscard, CmdExit}) {
        b->Move(x, 1320, 1260, 405);
        x += 1260 + 120;
    }
    // These numbers are read by the switch in CmdCancel_Click(). Discard's 0 has no case of its
    // own there: it takes the default branch and the editor closes without saving.
    CmdSave->Click = [this] { answer(3); };
    CmdCancel->Click = [this] { answer(1); };
    CmdDiscard->Click = [this] { answer(0); };
    CmdExit->Click = [this] { answer(2); };
    setClientArea(5580, 1860);
    setFixedSize(size());
}

void ExitFrm::Form_Load()
{
    setCaption(QStringLiteral("Corvala - [Changes Made]"));
    lblMsg->setCaption(QStringLiteral("The current slide show has changed.") + "\n" + QStringLiteral("Close without saving changes?"));
    // Preset to Cancel, so closing the box without pressing a button keeps the editor open.
    gMsgAnswer = 1;
    // The editor put up the hourglass before asking; the user needs a normal pointer to answer.
    ui::Screen::setMousePointer(ui::kDefault);
}

void ExitFrm::Form_QueryUnload(int&, int)
{
    // Puts the hourglass back for the caller, which goes on working once the box is gone. It also
    // keeps busy() true during the caller's next DoEvents(); CmdCancel_Click() sets the default
    // pointer itself on the paths where the editor stays or closes.
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void ExitFrm::answer(int value)
{
    // Stored before Unload(), since the editor reads it as soon as the modal Show() returns.
    gMsgAnswer = qint16(value);
    Unload();
}
