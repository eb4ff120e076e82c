/*
 * Lets the user view and change a few program settings: the floppy and CD-ROM drives, Recycle Bin
 * use, Recent Documents and the delay before a preview. Form_Load copies the global settings into
 * the controls, and no setting changes until CmdOK_Click writes each one to the settings file and
 * then to its global. Cancel only unloads the form. List positions carry the meaning of the drive
 * and delay choices, so the code that fills a list and the code that reads it back have to change
 * together.
 */
#include "app/AdvancedFrm.h"

#include <QApplication>
#include <QStyle>
#include <array>

#include "app/MainModule.h"
#include "app/Settings.h"
#include "app/StartupChecks.h"
#include "platform/Error.h"
#include "platform/Help.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/ListControls.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

namespace {

const QString kTitle = QStringLiteral("Corvala");

struct DelayEntry {
    const char* text;
    int value;
};
// The order is shared: Form_Load adds the texts in this order, PreviewDelayValue uses the list
// position as index, and PreviewDelayIndex returns these positions as fixed numbers. A new entry
// needs a change there too. "No Delay" is stored as 1, not 0.
constexpr std::array<DelayEntry, 8> kDelays = {{{"No Delay", 1},
                                                {"1/4 Second", 250},
                                                {"1/2 Second", 500},
                                                {"1 Second", 1000},
                                                {"2 Seconds", 2000},
                                                {"3 Seconds", 3000},
                                                {"4 Seconds", 4000},
                                                {"5 Seconds", 5000}}};

void writeKey(const QString& key, const QString& value)
{
    bool ok = false;
    // An error counts as a failed write. The outcome is only noted in gApiResult; CmdOK_Click sets
    // its globals either way, so a new value holds for the running program even when it could not
    // be stored.
    platform::ignoreErrors([&] { ok = platform::WritePrivateProfileString(SettingsSection, key, value, SettingsFilePath()); });
    gApiResult = ok ? 1 : 0;
}

} // namespace

int PreviewDelayIndex(int ms)
{
    // Rounds down to the nearest delay in the list, so a value edited by hand still selects an
    // entry: 750 gives 2 (1/2 Second) and 1500 gives 3 (1 Second). Anything below 250, negative
    // values included, gives "No Delay".
    if (ms < 250)
        return 0;
    if (ms < 500)
        return 1;
    // Values above 5000 are caught here and get the default, 1/2 Second. Without this test 6000
    // would fall through to the last entry.
    if (ms < 1000 || ms > 5000)
        return 2;
    if (ms < 2000)
        return 3;
    if (ms < 3000)
        return 4;
    if (ms < 4000)
        return 5;
    if (ms < 5000)
        return 6;
    return 7;
}

int PreviewDelayValue(int index)
{
    // Covers -1, the position of a list with nothing selected, and keeps the index inside the
    // array.
    if (index < 0 || index >= int(kDelays.size()))
        return 5000;
    return kDelays[index].value;
}

frmAdvanced::frmAdvanced() : ui::Form(QStringLiteral("frmAdvanced"))
{
    setCaption(QStringLiteral("Advanced Settings"));
    // The same topic number that CmdHelp_Click passes to WinHelp; the two belong together.
    setHelpContextID(920);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Image1 = new ui::Image(this);
    Image1->setPicture(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32).toImage());
    Image1->Move(120, 120, 480, 480);
    Image2 = new ui::Image(this);
    Image2->setPicture(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32).toImage());
    Image2->Move(120, 3240, 480, 480);

    FrameFileSystem = new ui::Frame(this, QStringLiteral("File System:"));
    FrameFileSystem->Move(720, 60, 5400, 2460);
    CheckRecycleBin = new ui::CheckBox(FrameFileSystem, QStringLiteral("Use Recycle &Bin when deleting files."));
    CheckRecycleBin->Move(150, 300, 5100, 255);
    CheckRecentDocs = new ui::CheckBox(FrameFileSystem, QStringLiteral("&Add opened files to Recent Documents in Start menu."));
    CheckRecentDocs->Move(150, 600, 5100, 255);
    Label2 = new ui::Label(FrameFileSystem, QStringLiteral("CD-&ROM drive used for CD-Audio:"));
    Label2->Move(150, 990, 3000, 255);
    ComboCDROM = new ui::ComboBox(FrameFileSystem, 2);
    ComboCDROM->Move(150, 1260, 2400, 315);
    CmdDefaultCD = new ui::CommandButton(FrameFileSystem, QStringLiteral("D&efault"));
    CmdDefaultCD->Move(2700, 1245, 1215, 345);
    Label1 = new ui::Label(FrameFileSystem, QStringLiteral("&Default Floppy Drive:"));
    Label1->Move(150, 1710, 3000, 255);
    ComboFloppy = new ui::ComboBox(FrameFileSystem, 2);
    ComboFloppy->Move(150, 1980, 2400, 315);

    FrameMisc = new ui::Frame(this, QStringLiteral("Misc:"));
    FrameMisc->Move(720, 2640, 5400, 1380);
    lblDelayMsg = new ui::Label(FrameMisc, QStringLiteral("Delay before &showing preview in open dialog:"));
    lblDelayMsg->Move(150, 300, 5100, 255);
    ComboDelay = new ui::ComboBox(FrameMisc, 2);
    ComboDelay->Move(150, 570, 2400, 315);
    lblMiscMsg = new ui::Label(FrameMisc, QStringLiteral("(1/2 Second is the default setting.)"));
    lblMiscMsg->Move(150, 990, 5100, 255);

    Label3 = new ui::Label(this, QStringLiteral("See \"Help\" for more information on these advanced settings."));
    Label3->Move(720, 4110, 5400, 255);

    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->setDefault(true);
    CmdOK->setToolTipText(QStringLiteral("Save the current settings."));
    CmdOK->Move(1785, 4500, 1335, 405);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Don't save changes."));
    CmdCancel->Move(3285, 4500, 1335, 405);
    CmdHelp = new ui::CommandButton(this, QStringLiteral("Help"));
    CmdHelp->Move(4785, 4500, 1335, 405);

    // Only the buttons have handlers. The lists and check boxes are read when OK is pressed, so
    // changing them has no effect before that.
    CmdDefaultCD->Click = [this] { CmdDefaultCD_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };

    setWidth(6420);
    setHeight(5460);
}

void frmAdvanced::selectCdRom(const QString& root)
{
    // Entry 0 is chosen first and remains the answer when the root is empty or its letter is not
    // in the list.
    ComboCDROM->setListIndex(0);
    const QString letter = platform::UCase(platform::Left(root, 1));
    if (letter.isEmpty())
        return;
    // Starts at 1 because entry 0 is the text "No CD-ROM", whose first letter would match a drive
    // "N:\". For "e:\" the letter is "E", found at position 2, since "D:\" is at 1.
    for (int i = 1; i < ComboCDROM->ListCount(); ++i) {
        if (platform::Left(ComboCDROM->List(i), 1) == letter) {
            ComboCDROM->setListIndex(i);
            return;
        }
    }
}

void frmAdvanced::Form_Load()
{
    ComboFloppy->AddItem(QStringLiteral("A:\\"));
    ComboFloppy->AddItem(QStringLiteral("B:\\"));
    // Any setting other than "B:\", an empty one included, shows as "A:\".
    ComboFloppy->setListIndex(platform::UCase(gDefaultFloppy) == QLatin1String("B:\\") ? 1 : 0);

    ComboCDROM->AddItem(QStringLiteral("No CD-ROM"));
    // Every letter from D to Z is offered, whether or not such a drive exists, so a drive that is
    // not connected can still be chosen.
    for (char c = 'D'; c <= 'Z'; ++c)
        ComboCDROM->AddItem(QString(QLatin1Char(c)) + QStringLiteral(":\\"));
    const QString found = FindCdRomDrive();
    // A configured drive is shown even when no drive was found at start (a disc drive that
    // was not connected then), so that OK does not erase the setting.
    if (!gCdRomDriveLetter.isEmpty())
        selectCdRom(gCdRomDriveLetter);
    else if (found.isEmpty() || !gHasCdRom)
        ComboCDROM->setListIndex(0);
    else
        selectCdRom(found);

    CheckRecycleBin->setValue(gUseRecycleBin != 0 ? ui::kChecked : ui::kUnchecked);
    CheckRecentDocs->setValue(gUseRecentDocuments != 0 ? ui::kChecked : ui::kUnchecked);

    for (const DelayEntry& d : kDelays)
        ComboDelay->AddItem(QString::fromLatin1(d.text));
    // A stored delay that is not in the list is shown as the entry it rounds to, and OK then saves
    // that entry's value.
    ComboDelay->setListIndex(PreviewDelayIndex(gOpenPreviewTimer));

    ui::Screen::setMousePointer(ui::kDefault);
}

void frmAdvanced::Form_Unload(int& Cancel)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void frmAdvanced::CmdDefaultCD_Click()
{
    platform::ignoreErrors([this] {
        // Looks for the drive anew at each click. Only the selection in the list changes; the
        // setting is stored when the user presses OK.
        const QString drive = FindCdRomDrive();
        if (drive.isEmpty()) {
            ComboCDROM->setListIndex(0);
            ui::MsgBox(QStringLiteral("This computer does not appear to have a CD-ROM drive, unable to set default..."),
                       ui::kInformation, kTitle);
            return;
        }
        // Selected before the message appears, so the list already shows the drive that the text
        // names.
        selectCdRom(drive);
        ui::MsgBox(platform::UCase(drive) + QStringLiteral(" is your default CD-ROM drive..."), ui::kInformation, kTitle);
    });
}

void frmAdvanced::CmdOK_Click()
{
    // Mirrors Form_Load, where position 0 is "A:\" and the only other entry is "B:\".
    const QString floppy = ComboFloppy->ListIndex() == 0 ? QStringLiteral("A:\\") : QStringLiteral("B:\\");
    writeKey(QStringLiteral("DefaultFloppy"), floppy);
    gDefaultFloppy = floppy;

    // Position 0 ("No CD-ROM") and -1 (nothing selected) both store an empty text, which Form_Load
    // reads as "no drive configured".
    const QString cd = ComboCDROM->ListIndex() <= 0 ? QString() : ComboCDROM->List(ComboCDROM->ListIndex());
    writeKey(QStringLiteral("CdRomDriveLetter"), cd);
    gCdRomDriveLetter = cd;

    const bool recycle = CheckRecycleBin->Value() == ui::kChecked;
    // The settings file gets the choice as text, the global as a number; both come from the same
    // bool and so cannot differ.
    writeKey(QStringLiteral("UseRecycleBin"), platform::BoolText(recycle));
    gUseRecycleBin = platform::CBoolInt(recycle);

    const bool recent = CheckRecentDocs->Value() == ui::kChecked;
    writeKey(QStringLiteral("UseRecentDocuments"), platform::BoolText(recent));
    gUseRecentDocuments = platform::CBoolInt(recent);

    const int delay = PreviewDelayValue(ComboDelay->ListIndex());
    writeKey(QStringLiteral("OpenPreviewTimer"), QString::number(delay));
    // The cast loses nothing, since PreviewDelayValue returns at most 5000 and a qint16 holds up
    // to 32767.
    gOpenPreviewTimer = static_cast<qint16>(delay);

    Unload();
}

void frmAdvanced::CmdCancel_Click()
{
    Unload();
}

void frmAdvanced::CmdHelp_Click()
{
    // If the call raises an error, gApiResult keeps its earlier value and the dialog stays open as
    // before.
    platform::ignoreErrors([] { gApiResult = platform::WinHelp(gMainHwnd, gAppHelpFile, platform::HELP_CONTEXT, 920) ? 1 : 0; });
}
