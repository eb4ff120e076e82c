/*
 * Shows the stored favorite folder with the free space on its drive, and replaces it with the
 * directory selected in Dir1. Form_Load copies gFavoriteFolder into the controls, the inherited
 * picker changes the selection, and only OK writes the global back. Cancel just unloads, so the
 * old favorite stays.
 */
#include "folderpicker/frmFavFolder.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "folderpicker/FolderCommands.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"

frmFavFolder::frmFavFolder()
    : ui::Form(QStringLiteral("frmFavFolder")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("frmFavFolder")))
{
    setCaption(QStringLiteral("Favorite Folder"));
    setHelpContextID(970);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    Frame1 = new ui::Frame(this, QStringLiteral("Current Favorite Folder:"));
    Frame1->Move(120, 60, 6240, 660);
    lblPath = new ui::Label(Frame1);
    // An ampersand in a folder name, as in C:\R&D, has to show as itself and not as a shortcut
    // mark.
    lblPath->setUseMnemonic(false);
    lblPath->Move(120, 300, 6000, 285);

    Label1 = new ui::Label(this, QStringLiteral("Current Folder:"));
    Label1->Move(120, 840, 3000, 255);
    layoutPane(1, 120, 1140, 4080, 2655);

    folderpicker::addChooserButtons(this, QStringLiteral("Make selected directory your favorite folder."),
                                    QStringLiteral("Don't save changes."), 1125);

    lblSpace = new ui::Label(this, QStringLiteral("Free Space:"));
    lblSpace->setUseMnemonic(false);
    lblSpace->Move(120, 4320, 3000, 255);
    lblFreeSpace = new ui::Label(this, QStringLiteral("Unknown"));
    lblFreeSpace->Move(3180, 4320, 3180, 255);

    setWidth(6600);
    setHeight(5250);
}

void frmFavFolder::Form_Load()
{
    using platform::ignoreErrors;
    // Each step is guarded alone, so a favorite on a missing drive still loads the form with
    // whatever could be filled in.
    ignoreErrors([&] { lblPath->setCaption(gFavoriteFolder); });
    ignoreErrors([&] { Drive1->setDrive(platform::Left(gFavoriteFolder, 1)); });
    // With no favorite stored, Dir1 keeps its own starting directory.
    if (!gFavoriteFolder.isEmpty())
        ignoreErrors([&] { Dir1->setPath(gFavoriteFolder); });
    qint64 free = 0;
    // The query takes a drive root: D:\Pics gives D:\. If it throws, free stays 0.
    ignoreErrors([&] { free = GetDiskFreeBytes(platform::Left(gFavoriteFolder, 1) + QStringLiteral(":\\")); });
    // Digits are grouped in threes, so 1234567 reads 1,234,567 bytes...
    ignoreErrors([&] { lblFreeSpace->setCaption(platform::Format(double(free), QStringLiteral("###,###")) + QStringLiteral(" bytes...")); });
    ignoreErrors([&] {
        lblSpace->setCaption(QStringLiteral("Free Space on Drive ") + platform::UCase(platform::Left(gFavoriteFolder, 1)) +
                             QStringLiteral(":\\  ="));
    });
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmFavFolder::Form_Unload(int& Cancel)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void frmFavFolder::CmdOK_Click()
{
    // Stored just as Dir1 gives it; no closing backslash is added here, unlike for quick folders.
    gFavoriteFolder = Dir1->Path();
    Unload();
}

void frmFavFolder::CmdCancel_Click() { Unload(); }

void frmFavFolder::CmdMyDocuments_Click() { folderpicker::openMyDocuments(*Dir1); }

void frmFavFolder::CmdExplore_Click() { folderpicker::exploreFolder(Dir1->Path()); }

void frmFavFolder::CmdHelp_Click() { folderpicker::showHelpTopic(970); }
