/*
 * Lets the user edit a group of the shared settings variables and stores the result. The
 * constructor builds the controls and connects their Click handlers, Form_Load copies the
 * variables into the controls, and from then on the edits live in the controls alone until
 * CmdOK_Click copies them back and calls SavePreferences. The three clear buttons work
 * differently: they act at once, so closing with Cancel does not bring back what they removed. The
 * main window is changed only from CmdOK_Click and only when it is already loaded.
 */
#include "app/PreferencesFrm.h"

#include <QApplication>
#include <QStyle>

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SaveSettings.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Help.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

namespace {

const QString kTitle = QStringLiteral("Corvala");

// Tests against zero because True is -1 in these variables; comparing with 1 would show a setting
// that is on as off.
bool isOn(qint16 setting)
{
    return setting != 0;
}

int boxValue(qint16 setting)
{
    return isOn(setting) ? ui::kChecked : ui::kUnchecked;
}

// A greyed box counts as not ticked.
qint16 ticked(const ui::CheckBox* box)
{
    return platform::CBoolInt(box->Value() == ui::kChecked);
}

// The position is relative to the frame, not the form, so boxes in both columns share the left
// edge 150 and differ only in top.
ui::CheckBox* checkBox(ui::Frame* frame, const QString& caption, double top)
{
    auto* box = new ui::CheckBox(frame, caption);
    box->Move(150, top, 4200, 255);
    return box;
}

// The parent frame matters beyond layout: start-up choice and background colour are separate
// groups, and no code here clears the other buttons when one is set, so each group relies on its
// frame to keep a single choice.
ui::OptionButton* option(ui::Frame* frame, const QString& caption, double left, double top, double width)
{
    auto* b = new ui::OptionButton(frame, caption);
    b->Move(left, top, width, 255);
    return b;
}

} // namespace

frmPreferences::frmPreferences() : ui::Form(QStringLiteral("frmPreferences"))
{
    setCaption(QStringLiteral("Preferences"));
    setHelpContextID(270);
    // All controls sit at fixed positions and nothing here rearranges them, so a maximized window
    // would gain only empty space.
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Image1 = new ui::Image(this);
    Image1->setPicture(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32).toImage());
    Image1->Move(120, 90, 480, 480);
    Label2 = new ui::Label(this, QStringLiteral("Preferences"));
    Label2->setFontSize(14);
    Label2->setFontBold(true);
    Label2->setForeColor(ui::RGB(0x40, 0x40, 0x40));
    Label2->Move(735, 135, 3600, 420);
    // Same text as Label2 but white and 15 twips further left and up (720, 120 against 735, 135),
    // which makes the dark label look like its shadow. A change to the heading has to be made in
    // both.
    Label3 = new ui::Label(this, QStringLiteral("Preferences"));
    Label3->setFontSize(14);
    Label3->setFontBold(true);
    Label3->setForeColor(ui::kWhite);
    Label3->Move(720, 120, 3600, 420);

    // Left column: start-up and open-image options.
    FrameStartup = new ui::Frame(this, QStringLiteral("Startup Options:"));
    // Frames in a column are 90 twips apart: this one ends at 660 + 2460 = 3120 and the next
    // starts at 3210. Both columns end at 5070, above the buttons at 5190, so a taller frame means
    // moving everything below it.
    FrameStartup->Move(120, 660, 4560, 2460);
    OptionStartup0 = option(FrameStartup, QStringLiteral("&Don't show any dialogs at startup."), 150, 300, 4200);
    OptionStartup1 = option(FrameStartup, QStringLiteral("Display \"&About Corvala\" dialog."), 150, 570, 4200);
    OptionStartup2 = option(FrameStartup, QStringLiteral("Display \"&Slide Show Editor\" dialog."), 150, 840, 4200);
    OptionStartup3 = option(FrameStartup, QStringLiteral("Display \"Open &Image\" dialog."), 150, 1110, 4200);
    OptionStartup4 = option(FrameStartup, QStringLiteral("Display \"Thumbnail Browser\" dialog."), 150, 1380, 4200);
    CheckDisplayLast = checkBox(FrameStartup, QStringLiteral("&Try to display image that was last opened."), 1740);
    CheckMaximize = checkBox(FrameStartup, QStringLiteral("&Maximize Corvala window."), 2040);

    FrameOpen = new ui::Frame(this, QStringLiteral("Open Image:"));
    FrameOpen->Move(120, 3210, 4560, 1860);
    CheckViewFull = checkBox(FrameOpen, QStringLiteral("&View images full screen by default."), 300);
    CheckStretch = checkBox(FrameOpen, QStringLiteral("Shrink images, if too big for &full screen."), 600);
    CheckEnlarge = checkBox(FrameOpen, QStringLiteral("En&large images, if too small for full screen."), 900);
    CheckResizeForm = checkBox(FrameOpen, QStringLiteral("Resi&ze main viewing window to fit image."), 1200);
    CheckClickOpen = checkBox(FrameOpen, QStringLiteral("Clic&k screen to display \"Open\" dialog."), 1500);

    // Right column: recent lists, exit options and the background colour.
    FrameRecent = new ui::Frame(this, QStringLiteral("Recent Files:"));
    FrameRecent->Move(4800, 660, 4560, 1800);
    CheckRecent = checkBox(FrameRecent, QStringLiteral("Don't keep rece&nt files lists."), 300);
    CmdClearList = new ui::CommandButton(FrameRecent, QStringLiteral("Clear &Recent Files List..."));
    CmdClearList->Move(150, 630, 4200, 330);
    CmdClearRecentShow = new ui::CommandButton(FrameRecent, QStringLiteral("Clear Recent Slide S&how List..."));
    CmdClearRecentShow->Move(150, 1005, 4200, 330);
    CmdRecentDocs = new ui::CommandButton(FrameRecent, QStringLiteral("Clear Recent Documents Men&u..."));
    CmdRecentDocs->Move(150, 1380, 4200, 330);

    FrameExit = new ui::Frame(this, QStringLiteral("Exit Options:"));
    FrameExit->Move(4800, 2550, 4560, 1260);
    CheckSaveSize = checkBox(FrameExit, QStringLiteral("Save current window &position and size on exit."), 300);
    CheckDelUntitled = checkBox(FrameExit, QStringLiteral("D&elete temporary file(s) when program exits."), 600);
    CheckClipboard = checkBox(FrameExit, QStringLiteral("Ask to clear image from clipboard on e&xit."), 900);

    FrameColor = new ui::Frame(this, QStringLiteral("Background Color: (Full Screen View)"));
    FrameColor->Move(4800, 3900, 4560, 1170);
    // The button numbers run one ahead of the stored values: Option1 stands for gBackgroundColor 0
    // and Option6 for 5. Reordering the captions would change the meaning of settings already
    // saved.
    Option1 = option(FrameColor, QStringLiteral("&Black"), 150, 300, 1200);
    Option2 = option(FrameColor, QStringLiteral("&White"), 150, 570, 1200);
    Option3 = option(FrameColor, QStringLiteral("S&ystem"), 150, 840, 1200);
    Option4 = option(FrameColor, QStringLiteral("Dark Blue"), 1440, 300, 1500);
    Option5 = option(FrameColor, QStringLiteral("Dark Red"), 1440, 570, 1500);
    Option6 = option(FrameColor, QStringLiteral("Dark Brown"), 1440, 840, 1500);
    lblColor = new ui::Label(FrameColor);
    lblColor->setBackStyle(1);
    lblColor->setBackColor(ui::kBlack);
    lblColor->setToolTipText(QStringLiteral("Select a color to preview it here."));
    lblColor->widget()->setCursor(Qt::PointingHandCursor);
    lblColor->Move(3120, 300, 1260, 720);

    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->setDefault(true);
    CmdOK->setToolTipText(QStringLiteral("Save changes."));
    CmdOK->Move(4800, 5190, 1455, 405);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Don't save changes."));
    CmdCancel->Move(6352, 5190, 1455, 405);
    CmdHelp = new ui::CommandButton(this, QStringLiteral("Help"));
    CmdHelp->Move(7905, 5190, 1455, 405);

    // Design state: every box unticked, no colour chosen, no start-up dialog.
    OptionStartup0->setChecked(true);

    // Form_Load and lblColor_Click only set an option button and leave the preview colour to these
    // handlers, so they have to be connected before the form loads.
    Option1->Click = [this] { Option1_Click(); };
    Option2->Click = [this] { Option2_Click(); };
    Option3->Click = [this] { Option3_Click(); };
    Option4->Click = [this] { Option4_Click(); };
    Option5->Click = [this] { Option5_Click(); };
    Option6->Click = [this] { Option6_Click(); };
    lblColor->Click = [this] { lblColor_Click(); };
    CheckRecent->Click = [this] { CheckRecent_Click(); };
    CmdClearList->Click = [this] { CmdClearList_Click(); };
    CmdClearRecentShow->Click = [this] { CmdClearRecentShow_Click(); };
    CmdRecentDocs->Click = [this] { CmdRecentDocs_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };

    setWidth(9600);
    setHeight(6240);
}

// Maps a stored colour number to its button. The default branch serves 5 and every number outside
// 0 to 4, so the result is always one of the six buttons.
ui::OptionButton* frmPreferences::colorOption(int index) const
{
    switch (index) {
    case 0: return Option1;
    case 1: return Option2;
    case 2: return Option3;
    case 3: return Option4;
    case 4: return Option5;
    default: return Option6;
    }
}

void frmPreferences::Form_Load()
{
    CheckMaximize->setValue(boxValue(gWindowMaximized));
    CheckSaveSize->setValue(boxValue(gSaveWindowSize));

    // Values outside the table show (and later store) the last colour and the last start-up choice.
    colorOption(gBackgroundColor >= 0 && gBackgroundColor <= 4 ? gBackgroundColor : 5)->setValue(true);
    // For example, a stored 9 selects the thumbnail choice, and pressing OK then replaces it with
    // 4.
    switch (gStartupDialog) {
    case 0: OptionStartup0->setValue(true); break;
    case 1: OptionStartup1->setValue(true); break;
    case 2: OptionStartup2->setValue(true); break;
    case 3: OptionStartup3->setValue(true); break;
    default: OptionStartup4->setValue(true); break;
    }

    CheckDelUntitled->setValue(boxValue(gDeleteUntitled));
    CheckClipboard->setValue(boxValue(gClearClipboard));
    CheckResizeForm->setValue(boxValue(gAutosizeWindow));
    CheckViewFull->setValue(boxValue(gViewFullScreen));
    CheckStretch->setValue(boxValue(gStretchImages));
    CheckEnlarge->setValue(boxValue(gEnlargeImages));
    CheckClickOpen->setValue(boxValue(gClickScreenOpen));
    CheckDisplayLast->setValue(boxValue(gDisplayLastOpened));

    // The caption is negative, so the box is ticked when gKeepRecent is off. No else branch is
    // needed because the constructor leaves the box unticked. CheckRecent_Click is what then greys
    // the two clear buttons.
    if (!isOn(gKeepRecent))
        CheckRecent->setValue(ui::kChecked);
}

void frmPreferences::Form_Activate()
{
    // The pointer belongs to the whole screen, so an hourglass set before this window appeared
    // would otherwise stay over it.
    ui::Screen::setMousePointer(ui::kDefault);
}

// These handlers change only the preview; gBackgroundColor stays as it is until OK. The colour
// comes from the same BackgroundColorFor that CmdOK_Click uses for the main window, so preview and
// result agree.
void frmPreferences::Option1_Click() { lblColor->setBackColor(BackgroundColorFor(0)); }
void frmPreferences::Option2_Click() { lblColor->setBackColor(BackgroundColorFor(1)); }
void frmPreferences::Option3_Click() { lblColor->setBackColor(BackgroundColorFor(2)); }
void frmPreferences::Option4_Click() { lblColor->setBackColor(BackgroundColorFor(3)); }
void frmPreferences::Option5_Click() { lblColor->setBackColor(BackgroundColorFor(4)); }
void frmPreferences::Option6_Click() { lblColor->setBackColor(BackgroundColorFor(5)); }

void frmPreferences::lblColor_Click()
{
    // The next colour after the chosen one; after Dark Brown (or with none chosen) Black.
    int next = 0;
    // Index 5 needs no test, since finding nothing already leaves next at 0. With Option3 chosen,
    // i stops at 2 and next becomes 3, which is Option4; with Option6 chosen the loop runs out and
    // Option1 follows.
    for (int i = 0; i < 5; ++i) {
        if (colorOption(i)->Value()) {
            next = i + 1;
            break;
        }
    }
    colorOption(next)->setValue(true);
}

// A ticked box makes OK empty both lists anyway, so clearing them separately has no use. Unticking
// enables both buttons again, even one that was disabled after its list was cleared. CmdRecentDocs
// is left alone because it concerns the system's list, not the program's.
void frmPreferences::CheckRecent_Click()
{
    const bool keep = CheckRecent->Value() != ui::kChecked;
    CmdClearList->setEnabled(keep);
    CmdClearRecentShow->setEnabled(keep);
}

void frmPreferences::CmdClearList_Click()
{
    // The seven recent files are separate variables rather than an array, so an added one must be
    // tested here too.
    const bool empty = gRecent1.isEmpty() && gRecent2.isEmpty() && gRecent3.isEmpty() && gRecent4.isEmpty() &&
                       gRecent5.isEmpty() && gRecent6.isEmpty() && gRecent7.isEmpty();
    if (empty) {
        ui::MsgBox(QStringLiteral("The recent files list is already empty..."), ui::kInformation, kTitle);
    } else {
        // Only No stops the clearing. An already empty list gets a message without a question and
        // then runs through the same steps below, which ends with the button disabled as well.
        gMsgAnswer = static_cast<qint16>(
            ui::MsgBox(QStringLiteral("Clear the recent files list?"), ui::kQuestion + ui::kYesNo, kTitle));
        if (gMsgAnswer == ui::kNo)
            return;
    }
    CmdClearList->setEnabled(false);
    // The variables are emptied before the menu is updated, so that the menu is rebuilt from the
    // cleared list.
    ClearRecentFiles();
    UpdateRecentMenu();
}

void frmPreferences::CmdClearRecentShow_Click()
{
    bool found = false;
    // Starts at 1 because entry 0 is unused, and stops at the first filled entry. All twenty are
    // checked, so a gap at the front does not make the list count as empty.
    for (int i = 1; i <= RecentShowCount && !found; ++i)
        found = !gRecentShow[i].isEmpty();
    if (found) {
        gMsgAnswer = static_cast<qint16>(
            ui::MsgBox(QStringLiteral("Clear the recent slide show list?"), ui::kQuestion + ui::kYesNo, kTitle));
        if (gMsgAnswer == ui::kNo)
            return;
    } else {
        ui::MsgBox(QStringLiteral("The recent slide show list is already empty..."), ui::kInformation, kTitle);
    }
    CmdClearRecentShow->setEnabled(false);
    for (int i = 1; i <= RecentShowCount; ++i)
        gRecentShow[i].clear();
}

void frmPreferences::CmdRecentDocs_Click()
{
    gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("Clear the Recent Documents located in your Start menu?"),
                                                ui::kQuestion + ui::kYesNo, kTitle));
    if (gMsgAnswer == ui::kNo)
        return;
    // This call normally adds a document to the system's list; in the Windows API, passing no path
    // empties the list instead. It affects other programs' entries too and cannot be undone from
    // here.
    platform::SHAddToRecentDocs(platform::SHARD_PATH, QString());
    ui::DoEvents();
    CmdRecentDocs->setEnabled(false);
}

// Applies the choices in a fixed order: hide the dialog, update the main window and the variables,
// save, then unload. Hiding first takes the dialog off the screen while the main window changes,
// and the controls can still be read because Unload comes last.
void frmPreferences::CmdOK_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    Hide();
    ui::DoEvents();

    // The pointer stays null when there is no main window, so every use below tests it; the
    // settings themselves are stored either way.
    MainViewFrm* main = MainViewFrm::isLoaded() ? &MainViewFrm::instance() : nullptr;
    if (CheckMaximize->Value() == ui::kChecked) {
        gWindowMaximized = platform::True;
        if (main)
            main->setWindowState(ui::kMaximized);
    } else {
        gWindowMaximized = platform::False;
        // A window that is already normal keeps its place. Only one that was maximized or
        // minimized is restored and moved to the top left corner.
        if (main && main->WindowState() != ui::kNormal) {
            main->setWindowState(ui::kNormal);
            main->Move(0, 0);
        }
        ui::DoEvents();
    }

    gSaveWindowSize = ticked(CheckSaveSize);

    // Starting from 5 covers both Dark Brown and no choice at all, so the stored value is always
    // within 0 to 5.
    int color = 5;
    for (int i = 0; i < 5; ++i) {
        if (colorOption(i)->Value()) {
            color = i;
            break;
        }
    }
    if (main)
        main->picFrame->setBackColor(BackgroundColorFor(color));
    gBackgroundColor = static_cast<qint16>(color);

    // Mirrors the switch in Form_Load; the numbers in both must stay the same, or a choice would
    // come back as a different one.
    if (OptionStartup0->Value())
        gStartupDialog = 0;
    else if (OptionStartup1->Value())
        gStartupDialog = 1;
    else if (OptionStartup2->Value())
        gStartupDialog = 2;
    else if (OptionStartup3->Value())
        gStartupDialog = 3;
    else
        gStartupDialog = 4;

    // Each box here has its counterpart in Form_Load. A box filled there but not read back here
    // would show its setting and silently drop the user's change.
    gDeleteUntitled = ticked(CheckDelUntitled);
    gClearClipboard = ticked(CheckClipboard);
    gAutosizeWindow = ticked(CheckResizeForm);
    gViewFullScreen = ticked(CheckViewFull);
    gStretchImages = ticked(CheckStretch);
    gEnlargeImages = ticked(CheckEnlarge);
    gClickScreenOpen = ticked(CheckClickOpen);
    gDisplayLastOpened = ticked(CheckDisplayLast);

    // Switching the lists off also discards what they hold, without the question the clear buttons
    // ask. It happens before SavePreferences, so the variables are already empty when saving
    // starts.
    if (CheckRecent->Value() == ui::kChecked) {
        gKeepRecent = platform::False;
        ClearRecentFiles();
        UpdateRecentMenu();
        for (int i = 1; i <= RecentShowCount; ++i)
            gRecentShow[i].clear();
    } else {
        gKeepRecent = platform::True;
    }

    // The choices hold for this run even when the settings file does not take them.
    QString reason;
    // SavePreferences is handed no values, only a place for the failure reason, so every variable
    // has to be assigned before this call.
    const bool saved = SavePreferences(&reason);
    // Reset before a possible failure message, so that the user does not answer it under an
    // hourglass.
    ui::Screen::setMousePointer(ui::kDefault);
    if (!saved)
        TellSettingsNotSaved(QStringLiteral("preferences"), reason);
    Unload();
}

void frmPreferences::CmdCancel_Click()
{
    // No settings need restoring, because edits in the controls reach the variables only through
    // CmdOK_Click.
    Unload();
}

void frmPreferences::CmdHelp_Click()
{
    // Opens the same topic, 270, that the constructor sets as the form's help context; change both
    // together. An error while opening help is swallowed, and gApiResult then keeps its earlier
    // value.
    platform::ignoreErrors([] { gApiResult = platform::WinHelp(gMainHwnd, gAppHelpFile, platform::HELP_CONTEXT, 270) ? 1 : 0; });
}
