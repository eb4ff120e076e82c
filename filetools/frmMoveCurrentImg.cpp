/*
 * Builds the dialog's controls, points the drive and directory lists at the folder of
 * gCurrentImage when it loads, and passes the choice back on closing. The result travels through
 * two pieces of state: gReturnText holds the folder, and mMoveChosen tells Form_Unload whether to
 * keep it. CmdMove_Click therefore has to set both before it calls Unload, and Form_Load has to
 * reset the flag before the user can act.
 */
#include "filetools/frmMoveCurrentImg.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "filetools/DialogParts.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

frmMoveCurrentImg::frmMoveCurrentImg()
    : ui::Form(QStringLiteral("frmMoveCurrentImg")),
      FolderPicker(this, folderpicker::hostRow(QStringLiteral("frmMoveCurrentImg")))
{
    setCaption(QStringLiteral("Move Current Image"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    filetools::addCurrentPathLine(this, QStringLiteral("Unable to get filename..."));
    Label1 = new ui::Label(this, QStringLiteral("Select location to move file:"));
    Label1->Move(240, 480, 3855, 255);
    // The second heading of the original form lies under the first.
    lblMsg = new ui::Label(this, QStringLiteral("Select location to move file:"));
    lblMsg->setVisible(false);
    Label2 = new ui::Label(this, QStringLiteral("Select Drive:"));
    Label2->Move(240, 840, 3855, 255);
    layoutPane(1, 240, 1110, 3855, 2100);
    Drive1->setToolTipText(QStringLiteral("Click to select drive."));
    CmdFF2->setToolTipText(QStringLiteral("Change directory to your Favorite Folder."));
    Label3 = new ui::Label(this, QStringLiteral("Select Directory:"));
    Label3->Move(240, 1515, 3855, 255);
    Dir1->Move(240, 1785, 3855, 2100);

    CmdMove = new ui::CommandButton(this, QStringLiteral("&Move"));
    CmdMove->setToolTipText(QStringLiteral("Move current image to the selected directory."));
    CmdMove->setDefault(true);
    CmdMove->Move(4320, 1110, 1335, 495);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setToolTipText(QStringLiteral("Don't move file."));
    CmdCancel->setCancel(true);
    CmdCancel->Move(4320, 1710, 1335, 495);
    // CmdNew, like Drive1, Dir1 and CmdFF2, is not created in this constructor but only placed, so
    // it must exist before this body runs.
    CmdNew->Move(4320, 2310, 1335, 495);
    Image1 = filetools::addPicture(this, QStyle::SP_DirIcon, 4740, 3240,
                                   QStringLiteral("Move an image file to another directory."));

    CmdMove->Click = [this] { CmdMove_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };

    setWidth(5940);
    setHeight(4500);
}

void frmMoveCurrentImg::Form_Load()
{
    // A flag left true by an earlier Move would make Form_Unload keep gReturnText after a Cancel.
    mMoveChosen = false;
    ignoreErrors([&] { lblCurrent->setCaption(gCurrentImage); });
    QString temp;
    ignoreErrors([&] { temp = GetTempDir(); });
    // With no current image, or with Untitled.BMP in the temporary folder, the lists stay where
    // they are. The name is joined on without a separator, so a match needs a temp that ends in a
    // backslash.
    if (gCurrentImage != temp + QStringLiteral("Untitled.BMP") && !gCurrentImage.isEmpty()) {
        ignoreErrors([&] { Drive1->setDrive(platform::Left(gCurrentImage, 2)); });
        // For C:\Pics\a.bmp the last backslash is at index 7, so the first 8 characters, C:\Pics\,
        // are the path; the drive above was C:. Each step has its own ignoreErrors, so a drive
        // that fails does not keep the folder from being tried.
        ignoreErrors([&] { Dir1->setPath(platform::Left(gCurrentImage, int(gCurrentImage.lastIndexOf(QLatin1Char('\\')) + 1))); });
    }
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmMoveCurrentImg::Form_Unload(int& /*Cancel*/)
{
    // New Folder leaves its name in gReturnText: only Move hands a folder back.
    if (!mMoveChosen)
        gReturnText.clear();
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void frmMoveCurrentImg::CmdMove_Click()
{
    QString path = Dir1->Path();
    if (!path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('\\');
    gReturnText = path;
    mMoveChosen = true;
    Unload();
}

void frmMoveCurrentImg::CmdCancel_Click()
{
    gReturnText.clear();
    Unload();
}
