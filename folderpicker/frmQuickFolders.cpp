/*
 * Edits four name and path pairs in on-screen controls and stores them together on OK. Form_Load
 * copies the globals into the controls; Browse, Clear and typing change only the controls;
 * CmdOK_Click checks them and copies them back. Browsing sets gQuickFolderIndex and runs
 * frmBrowseQuick modally, which writes its result straight into this form's controls. Slots are
 * numbered from 1 to 4 throughout, and the numbered click handlers just pass their number to
 * browse() or clear().
 */
#include "folderpicker/frmQuickFolders.h"

#include <QApplication>
#include <QStyle>

#include "app/MainModule.h"
#include "folderpicker/FolderCommands.h"
#include "folderpicker/frmBrowseQuick.h"
#include "platform/Error.h"
#include "ui/Controls.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

namespace {

// Returns a reference to the global itself, so Form_Load can read a slot and CmdOK_Click can
// assign to it: storedName(2) = x changes gQuickFolder2. Any k outside 1 to 3 lands on slot 4.
QString& storedName(int k)
{
    switch (k) {
    case 1: return gQuickFolder1;
    case 2: return gQuickFolder2;
    case 3: return gQuickFolder3;
    default: return gQuickFolder4;
    }
}

// The path half of the same slot; it must map k exactly as storedName() does, or names and paths
// would be paired wrongly.
QString& storedPath(int k)
{
    switch (k) {
    case 1: return gQuickFolderPath1;
    case 2: return gQuickFolderPath2;
    case 3: return gQuickFolderPath3;
    default: return gQuickFolderPath4;
    }
}

} // namespace

frmQuickFolders::frmQuickFolders() : ui::Form(QStringLiteral("frmQuickFolders"))
{
    setCaption(QStringLiteral("Select Quick Folders"));
    setHelpContextID(1050);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    lblMsg = new ui::Label(this, QStringLiteral("Specify four frequently used folders here for quick access. When browsing for files, "
                                                "right-click an \"FF\" button to show your current Quick Folders list."));
    // The text holds no shortcut marks, so mnemonics are off.
    lblMsg->setUseMnemonic(false);
    lblMsg->setWordWrap(true);
    lblMsg->Move(120, 120, 5640, 660);
    Image1 = new ui::Image(this);
    Image1->setPicture(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(32, 32).toImage());
    Image1->setToolTipText(QStringLiteral("Select Quick Folders"));
    Image1->Move(6000, 180, 480, 480);

    // The marked letter differs in every caption, giving N, A, M, E and B, R, W, S. With 1 to 4 on
    // the Clear buttons, O on OK and C on Cancel, no two Alt keys clash; keep that when changing a
    // caption.
    const char* nameCaptions[4] = {"Shortcut &Name:", "Shortcut N&ame:", "Shortcut Na&me:", "Shortcut Nam&e:"};
    const char* browseCaptions[4] = {"&Browse", "B&rowse", "Bro&wse", "Brow&se"};
    // These tables hold the addresses of the member pointers, so the loop can create the controls
    // of a slot and still fill the separately named members. Entry i belongs to quick folder i + 1
    // in every table.
    ui::Frame** frames[4] = {&Frame1, &Frame2, &Frame3, &Frame4};
    ui::Label** nameLabels[4] = {&Label1, &Label3, &Label5, &Label7};
    ui::TextBox** names[4] = {&txtName1, &txtName2, &txtName3, &txtName4};
    ui::Label** paths[4] = {&lblPath1, &lblPath2, &lblPath3, &lblPath4};
    ui::CommandButton** browses[4] = {&CmdBrowse1, &CmdBrowse2, &CmdBrowse3, &CmdBrowse4};
    ui::CommandButton** clears[4] = {&CmdClear1, &CmdClear2, &CmdClear3, &CmdClear4};
    for (int i = 0; i < 4; ++i) {
        const QString k = QString::number(i + 1);
        auto* frame = new ui::Frame(this, QStringLiteral("Quick Folder ") + k + QStringLiteral(":"));
        // Frames are 990 high and start 1080 apart, leaving a gap of 90. The last starts at 900 +
        // 3 * 1080 = 4140 and ends at 5130, just above the buttons at 5280.
        frame->Move(120, 900 + i * 1080, 6360, 990);
        *frames[i] = frame;
        *nameLabels[i] = new ui::Label(frame, QString::fromLatin1(nameCaptions[i]));
        (*nameLabels[i])->Move(120, 300, 1500, 255);
        auto* name = new ui::TextBox(frame);
        name->setMaxLength(40);
        name->setToolTipText(QStringLiteral("Enter a name for this Quick Folder.  (40 characters max.)"));
        name->Move(1680, 255, 3360, 315);
        *names[i] = name;
        auto* path = new ui::Label(frame);
        // Paths may contain an ampersand, which has to be shown literally.
        path->setUseMnemonic(false);
        path->setToolTipText(QStringLiteral("Click the \"Browse\" button to change path."));
        path->Move(120, 645, 4920, 255);
        *paths[i] = path;
        auto* browse = new ui::CommandButton(frame, QString::fromLatin1(browseCaptions[i]));
        browse->setToolTipText(QStringLiteral("Click here to select quick folder ") + k + QStringLiteral("."));
        browse->Move(5160, 225, 1080, 345);
        *browses[i] = browse;
        auto* clearButton = new ui::CommandButton(frame, QStringLiteral("Clear &") + k);
        clearButton->setToolTipText(QStringLiteral("Stop using quick folder ") + k + QStringLiteral("."));
        clearButton->Move(5160, 600, 1080, 345);
        *clears[i] = clearButton;
    }

    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->setToolTipText(QStringLiteral("Click here to save changes to your quick folders."));
    CmdOK->setDefault(true);
    CmdOK->Move(2280, 5280, 1320, 405);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setToolTipText(QStringLiteral("Cancel all changes to quick folders."));
    CmdCancel->setCancel(true);
    CmdCancel->Move(3720, 5280, 1320, 405);
    CmdHelp = new ui::CommandButton(this, QStringLiteral("Help"));
    CmdHelp->Move(5160, 5280, 1320, 405);

    // Handlers are attached after the loop because the buttons and labels do not exist before it.
    CmdBrowse1->Click = [this] { CmdBrowse1_Click(); };
    CmdBrowse2->Click = [this] { CmdBrowse2_Click(); };
    CmdBrowse3->Click = [this] { CmdBrowse3_Click(); };
    CmdBrowse4->Click = [this] { CmdBrowse4_Click(); };
    // Clicking a path label works like pressing the Browse button of its slot.
    lblPath1->Click = [this] { lblPath1_Click(); };
    lblPath2->Click = [this] { lblPath2_Click(); };
    lblPath3->Click = [this] { lblPath3_Click(); };
    lblPath4->Click = [this] { lblPath4_Click(); };
    CmdClear1->Click = [this] { CmdClear1_Click(); };
    CmdClear2->Click = [this] { CmdClear2_Click(); };
    CmdClear3->Click = [this] { CmdClear3_Click(); };
    CmdClear4->Click = [this] { CmdClear4_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };

    setWidth(6720);
    setHeight(6300);
}

ui::TextBox* frmQuickFolders::txtName(int k) const
{
    switch (k) {
    case 1: return txtName1;
    case 2: return txtName2;
    case 3: return txtName3;
    default: return txtName4;
    }
}

ui::Label* frmQuickFolders::lblPath(int k) const
{
    switch (k) {
    case 1: return lblPath1;
    case 2: return lblPath2;
    case 3: return lblPath3;
    default: return lblPath4;
    }
}

// Fills the working copy from the globals. Each control is guarded alone, so one failure does not
// leave the other slots unfilled.
void frmQuickFolders::Form_Load()
{
    using platform::ignoreErrors;
    for (int k = 1; k <= 4; ++k) {
        ignoreErrors([&] { txtName(k)->setText(storedName(k)); });
        ignoreErrors([&] { lblPath(k)->setCaption(storedPath(k)); });
    }
    // Selection lengths come from the text in the boxes, so this has to follow the loop that fills
    // them.
    for (int k = 1; k <= 4; ++k) {
        ignoreErrors([&] {
            txtName(k)->setSelStart(0);
            txtName(k)->setSelLength(txtName(k)->Text().size());
        });
    }
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmQuickFolders::Form_Unload(int& Cancel)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

// Runs the folder chooser for slot k and returns once it is closed, whether a folder was chosen or
// not.
void frmQuickFolders::browse(int k)
{
    using platform::ignoreErrors;
    // Must be set before Show: frmBrowseQuick reads it on loading to find the starting path and
    // again on OK to find the slot to write.
    gQuickFolderIndex = qint16(k);
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    ignoreErrors([&] { frmBrowseQuick::instance().Show(ui::kModal, this); });
    // The chooser has already selected the whole name on OK, so with the focus here typing
    // replaces it.
    ignoreErrors([&] { txtName(k)->SetFocus(); });
    ui::DoEvents();
    // Needed on every way out, since the chooser sets the hourglass as it unloads.
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmQuickFolders::CmdBrowse1_Click() { browse(1); }
void frmQuickFolders::CmdBrowse2_Click() { browse(2); }
void frmQuickFolders::CmdBrowse3_Click() { browse(3); }
void frmQuickFolders::CmdBrowse4_Click() { browse(4); }
void frmQuickFolders::lblPath1_Click() { CmdBrowse1_Click(); }
void frmQuickFolders::lblPath2_Click() { CmdBrowse2_Click(); }
void frmQuickFolders::lblPath3_Click() { CmdBrowse3_Click(); }
void frmQuickFolders::lblPath4_Click() { CmdBrowse4_Click(); }

// Empties only the controls. The stored slot changes when OK is pressed, and Cancel still keeps
// it.
void frmQuickFolders::clear(int k)
{
    using platform::ignoreErrors;
    ignoreErrors([&] { txtName(k)->setText(QString()); });
    ignoreErrors([&] { lblPath(k)->setCaption(QString()); });
    ignoreErrors([&] { txtName(k)->SetFocus(); });
}

void frmQuickFolders::CmdClear1_Click() { clear(1); }
void frmQuickFolders::CmdClear2_Click() { clear(2); }
void frmQuickFolders::CmdClear3_Click() { clear(3); }
void frmQuickFolders::CmdClear4_Click() { clear(4); }

// Checks, completes and stores the four slots in three passes. Nothing is stored until all four
// have passed the check, so a refusal at slot 3 leaves slots 1 and 2 as they were in the globals
// too.
void frmQuickFolders::CmdOK_Click()
{
    for (int k = 1; k <= 4; ++k) {
        // Only a name without a path is refused. The form stays open at the first such slot so the
        // user can browse or clear it.
        if (!txtName(k)->Text().isEmpty() && lblPath(k)->Caption().isEmpty()) {
            ui::MsgBox(QStringLiteral("A shortcut name for \"Quick Folder ") + QString::number(k) +
                           QStringLiteral("\" was entered but a directory was not selected.") + gCrLfCrLf +
                           QStringLiteral("Press the Browse button to select a folder and then try again..."),
                       ui::kInformation, QStringLiteral("Corvala"));
            return;
        }
    }
    // A path without a name is accepted and its name box is given the path.
    for (int k = 1; k <= 4; ++k)
        if (!lblPath(k)->Caption().isEmpty() && txtName(k)->Text().isEmpty())
            txtName(k)->setText(lblPath(k)->Caption());
    // A slot with both controls empty is stored empty, which is how Clear takes effect.
    for (int k = 1; k <= 4; ++k) {
        storedName(k) = txtName(k)->Text();
        storedPath(k) = lblPath(k)->Caption();
    }
    Unload();
}

// Edits live only in the controls, so unloading without storing leaves the globals untouched.
void frmQuickFolders::CmdCancel_Click() { Unload(); }

void frmQuickFolders::CmdHelp_Click() { folderpicker::showHelpTopic(1050); }
