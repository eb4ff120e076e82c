// The Locate dialog.
#include "SCR/LocateFrm.h"

#include <QApplication>
#include <QStyle>

#include "SCR/ScrModule.h"
#include "platform/Error.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

namespace {

constexpr long kLightGrey = 0xC0C0C0;

// gAppPath is a drive path, so its first two characters are the letter and the colon:
// "C:\WINDOWS\" gives "C:".
QString ownDrive() { return platform::Left(gAppPath, 2); }

} // namespace

LocateFrm::LocateFrm() : ui::Form(QStringLiteral("LocateFrm"))
{
    setCaption(QStringLiteral("Locate Corvala"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setBackColor(kLightGrey);

    Label1 = new ui::Label(this);
    Label1->Move(0, 0, 5415, 3255);
    Label1->setBackStyle(1);
    Label1->setBackColor(kLightGrey);

    lblMsg = new ui::Label(this, QStringLiteral("Locate Corvala executable:"));
    lblMsg->Move(240, 120, 4935, 255);
    lblMsg->setFontBold(true);
    lblMsg->setForeColor(0x404040);

    Drive1 = new ui::DriveListBox(this);
    Drive1->Move(240, 360, 4935, 315);
    Drive1->setToolTipText(QStringLiteral("Click here to select a drive."));
    // The controls form a chain: a new drive sets Dir1's path, and a new folder makes Dir1_Change
    // point File1 there and decide whether OK can be pressed.
    Drive1->Change = [this] { Drive1_Change(); };

    Dir1 = new ui::DirListBox(this);
    Dir1->Move(240, 720, 4935, 1665);
    Dir1->Change = [this] { Dir1_Change(); };

    Image1 = new ui::Image(this);
    Image1->setPicture(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(32, 32).toImage());
    Image1->Move(360, 2520, 480, 480);
    Image1->setToolTipText(QStringLiteral("Specify path to Corvala executable file."));

    File1 = new ui::FileListBox(this);
    File1->Move(1320, 2640, 975, 285);
    // Serves only as a test for the program file. The list is never shown; Dir1_Change reads its
    // count.
    File1->setPattern(QStringLiteral("corvmain.exe"));
    File1->setVisible(false);

    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->Move(2400, 2520, 1335, 495);
    CmdCancel->setCancel(true);
    CmdCancel->setToolTipText(QStringLiteral("Don't locate Corvala at this time."));
    CmdCancel->Click = [this] { CmdCancel_Click(); };

    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->Move(3840, 2520, 1335, 495);
    CmdOK->setDefault(true);
    CmdOK->setFontBold(true);
    // Off until Dir1_Change has found the program, which is why CmdOK_Click takes the folder
    // without checking it again.
    CmdOK->setEnabled(false);
    CmdOK->setToolTipText(QStringLiteral("Click here to try the selected path."));
    CmdOK->Click = [this] { CmdOK_Click(); };

    setTabOrder({Drive1, Dir1, CmdOK, CmdCancel});

    // A fixed dialog of the given client size.
    resize(ui::twipsToPixelsX(5415), ui::twipsToPixelsY(3255));
    setFixedSize(size());
}

void LocateFrm::Form_Load()
{
    setCaption(kHandlerCaption);
    // The drive goes first because the next line builds its path from it: "C:" leads to
    // "C:\Program Files\CorvMain". Each step ignores its own errors, so a missing default folder
    // does not keep the dialog from opening.
    platform::ignoreErrors([this] { Drive1->setDrive(ownDrive()); });
    platform::ignoreErrors([this] { Dir1->setPath(platform::Left(Drive1->Drive(), 2) + "\\Program Files\\CorvMain"); });
    // Cleared up front, so closing the window without pressing a button counts as giving up.
    gExePath.clear();
}

void LocateFrm::Drive1_Change()
{
    try {
        ui::Screen::setMousePointer(ui::kHourglass);
        // Lets pending events through before the drive is read, which can take a while.
        ui::DoEvents();
        Dir1->setPath(Drive1->Drive());
        ui::Screen::setMousePointer(ui::kDefault);
    } catch (const platform::Error& e) {
        ui::MsgBox("Unable to browse selected drive." + gCrLfCrLf + e.description() + "...",
                   ui::kCritical + ui::kSystemModal, kHandlerCaption);
        // Falls back to the drive the handler runs from. A second failure is ignored, so the
        // pointer is restored in any case.
        platform::ignoreErrors([this] { Drive1->setDrive(ownDrive()); });
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

void LocateFrm::Dir1_Change()
{
    // Stays false when the folder cannot be read, which leaves OK disabled.
    bool present = false;
    platform::ignoreErrors([&] {
        File1->setPath(Dir1->Path());
        // Our CorvMain is listed under the name the program looks for.
        present = File1->ListCount() > 0 || platform::programPresent(Dir1->Path(), kMainProgramName);
    });
    CmdOK->setEnabled(present);
}

void LocateFrm::CmdOK_Click()
{
    // Must be set before Unload, because HandleSaverCommand reads it as soon as the modal dialog
    // is gone. The caller adds the trailing "\".
    gExePath = Dir1->Path();
    Unload();
}

void LocateFrm::CmdCancel_Click()
{
    // The empty path is what tells HandleSaverCommand to quit.
    gExePath.clear();
    Unload();
}

void ShowLocateFrm() { LocateFrm::instance().Show(ui::kModal); }
