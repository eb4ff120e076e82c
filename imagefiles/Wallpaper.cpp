// Set, Clear and Get Desktop Wallpaper, and the Set Desktop Wallpaper dialog.
#include "imagefiles/frmSetWallpaper.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "editing/EditFrame.h"
#include "filetools/DialogParts.h"
#include "folderpicker/FolderCommands.h"
#include "imaging/Picture.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/Wallpaper.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

#include <QFrame>
#include <cmath>

using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");

void inform(const QString& text) { ui::MsgBox(text, ui::kOKOnly + ui::kInformation, kTitle); }

// The desktop could not take the change: the reason, then "...".
void reportWallpaperFailure(const QString& sentence, const QString& reason)
{
    ignoreErrors([&] {
        ui::MsgBox(sentence + gCrLfCrLf + reason + QStringLiteral("..."), ui::kOKOnly + ui::kCritical, kTitle);
    });
}

} // namespace

// Works out how large the wallpaper is to be, in the unit of its arguments; CmdOK_Click passes
// twips. Without stretch the image keeps its size, and with stretch but no aspect it takes the
// screen's. With both, an image larger than the screen is shrunk, one that meets a screen side is
// kept, and a smaller one is enlarged along its longer side.
QSizeF WallpaperSize(double W, double H, double SW, double SH, bool stretch, bool aspect)
{
    if (!stretch)
        return {W, H};
    if (!aspect)
        return {SW, SH};
    // Width is fitted first, then height if it is still too large. On a screen of 15360 x 11520,
    // an image of 20000 x 16000 has r = 1.25: the width step gives 15360 x 12288, still too tall,
    // so the height step gives 14400 x 11520.
    if (W > SW || H > SH) {
        const double r = W / H;
        double w = W, h = H;
        // Whole twips, halves to even (the default rounding mode).
        if (w > SW) {
            w = SW;
            h = std::nearbyint(SW / r);
        }
        if (h > SH) {
            h = SH;
            w = std::nearbyint(SH * r);
        }
        return {w, h};
    }
    // Neither side exceeds the screen here, so a side that equals it leaves nothing to enlarge.
    if (W == SW || H == SH)
        return {W, H};
    // Here both sides are smaller than the screen. With W > H the width becomes SW: 7500 x 3000
    // has r = 0.4, and 3000 + (15360 - 7500) * 0.4 gives a height of 6144. The cast rounds the
    // result to single precision.
    const double r = H / W;
    if (W > H)
        return {SW, double(float(H + (SW - W) * r))};
    // Tall and square images take the screen height: 3000 x 7500 has r = 2.5, and 3000 + (11520 -
    // 7500) / 2.5 gives a width of 4608.
    return {double(float(W + (SH - H) / r)), SH};
}

void MainViewFrm::mnuSetWallpaper_Click()
{
    if (gCurrentImage.isEmpty()) {
        ignoreErrors([] { inform(QStringLiteral("Unable to set wallpaper, open an image and then try again...")); });
        return;
    }
    editing::hourglass();
    launch::LeaveTopmost(*this);
    // The dialog's Form_Load takes the hourglass off and its Form_Unload puts it on again, so the
    // pointer has to be reset after this call too.
    ignoreErrors([] { frmSetWallpaper::instance().Show(ui::kModal); });
    launch::TakeTopmost(*this);
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::kDefault);
}

void MainViewFrm::mnuClearWallpaper_Click()
{
    // Stays empty if GetWallpaperPath fails, so that case gets the same message as having no
    // wallpaper.
    QString p;
    ignoreErrors([&] { p = GetWallpaperPath(); });
    if (p.isEmpty()) {
        ignoreErrors([] { inform(QStringLiteral("Nothing to clear, desktop wallpaper is currently not in use...")); });
        return;
    }
    gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("Stop displaying the following desktop wallpaper file?") +
                                                    gCrLfCrLf + p,
                                                ui::kYesNo + ui::kQuestion, kTitle));
    if (gMsgAnswer == ui::kNo)
        return;
    editing::hourglass();
    QString reason;
    // The two flags store the change in the user's profile and announce it to other windows. The
    // call returns 0 on failure, and reason then goes into the message.
    gApiResult = platform::SystemParametersInfo(platform::SPI_SETDESKWALLPAPER, 0, QString(),
                                                platform::SPIF_UPDATEINIFILE | platform::SPIF_SENDWININICHANGE, &reason);
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::kDefault);
    if (gApiResult == 0)
        reportWallpaperFailure(QStringLiteral("Unable to clear the desktop wallpaper."), reason);
}

void MainViewFrm::mnuLoadWallpaper_Click()
{
    // Starts as true, so that only an answer of false from the check stops the command.
    bool go = true;
    ignoreErrors([&] { go = UnsavedImageCheck(); });
    if (!go)
        return;
    QString p;
    ignoreErrors([&] { p = GetWallpaperPath(); });
    if (p.isEmpty()) {
        ignoreErrors([] { inform(QStringLiteral("Nothing to display, desktop wallpaper is currently not in use...")); });
        return;
    }
    // As with the desktop pattern, reading and writing have separate try blocks, so each failure
    // gets its own sentence. The picture goes on as the temporary picture; p is not made the
    // current image here.
    try {
        picFrame->setVisible(false);
        MainImage->setPicture(ui::LoadPicture(p));
        ui::DoEvents();
        editing::layOut(*this);
        picFrame->setVisible(true);
        ui::DoEvents();
        editing::nameTemporaryPicture(*this);
    } catch (const platform::Error& e) {
        editing::recover(*this, QStringLiteral("Unable to read current desktop wallpaper file."), e);
        return;
    }
    try {
        editing::writeTemporaryPicture(*this);
    } catch (const platform::Error& e) {
        editing::recover(*this, QStringLiteral("Unable to write wallpaper image to a temporary file."), e);
        return;
    }
    ignoreErrors([] { EnableImageCommands(); });
    ui::Screen::setMousePointer(ui::kDefault);
}

// ---- Set Desktop Wallpaper -----------------------------------------------------------------

frmSetWallpaper::frmSetWallpaper() : ui::Form(QStringLiteral("frmSetWallpaper"))
{
    setCaption(QStringLiteral("Set Desktop Wallpaper"));
    setHelpContextID(1030);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    lblMsg3 = new ui::Label(this, QStringLiteral("Click OK to make the currently displayed image become your desktop wallpaper."));
    lblMsg3->setUseMnemonic(false);
    lblMsg3->setWordWrap(true);
    lblMsg3->Move(840, 120, 4800, 495);
    Image1 = filetools::addPicture(this, QStyle::SP_DesktopIcon, 180, 120, {});
    lblMsg = new ui::Label(this, QStringLiteral("Current Wallpaper File:"));
    lblMsg->Move(120, 720, 5520, 255);
    // Placeholder text: Form_Load replaces it, and it stays if the wallpaper path cannot be read.
    lblCurrent = new ui::Label(this, QStringLiteral("Unkown"));
    // File names may contain "&", which would otherwise be taken as a shortcut mark and not shown
    // as typed.
    lblCurrent->setUseMnemonic(false);
    lblCurrent->Move(240, 990, 5400, 255);
    lblMsg2 = new ui::Label(this, QStringLiteral("Currently Displayed Image:"));
    lblMsg2->Move(120, 1350, 5520, 255);
    lblLastFilename = new ui::Label(this, QStringLiteral("Unkown"));
    lblLastFilename->setUseMnemonic(false);
    lblLastFilename->Move(240, 1620, 5400, 255);
    OptionTile = new ui::OptionButton(this, QStringLiteral("&Tile Image"));
    OptionTile->Move(240, 2040, 2400, 315);
    // Tile is the starting choice; Form_Load moves it to Center when the registry says so.
    OptionTile->setValue(true);
    OptionCenter = new ui::OptionButton(this, QStringLiteral("C&enter Image"));
    OptionCenter->Move(240, 2400, 2400, 315);
    CheckStretch = new ui::CheckBox(this, QStringLiteral("&Strech Image"));
    CheckStretch->Move(2880, 2040, 2400, 315);
    CheckAspect = new ui::CheckBox(this, QStringLiteral("Preserve &Aspect"));
    CheckAspect->Move(2880, 2400, 2400, 315);

    CmdOK = new ui::CommandButton(this, QStringLiteral("&OK"));
    CmdOK->setToolTipText(QStringLiteral("Click here to change your current wallpaper."));
    CmdOK->setDefault(true);
    CmdOK->Move(1440, 2940, 1320, 405);
    CmdCancel = new ui::CommandButton(this, QStringLiteral("&Cancel"));
    CmdCancel->setToolTipText(QStringLiteral("Don't change wallpaper."));
    CmdCancel->setCancel(true);
    CmdCancel->Move(2880, 2940, 1320, 405);
    CmdHelp = new ui::CommandButton(this, QStringLiteral("Help"));
    CmdHelp->Move(4320, 2940, 1320, 405);

    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };

    setWidth(5880);
    setHeight(3960);
}

void frmSetWallpaper::Form_Load()
{
    ignoreErrors([this] {
        const QString current = GetWallpaperPath();
        lblCurrent->setCaption(current.isEmpty() ? QStringLiteral("(None)") : current);
    });
    ignoreErrors([this] { lblLastFilename->setCaption(gCurrentImage); });
    // Only a text value "0" means centred; anything else leaves Tile.
    ignoreErrors([this] {
        const std::optional<platform::RegValue> v = platform::registryQuery(platform::kDesktopKey, platform::kTileWallpaper);
        // Cutting at the first NUL lets a stored "0" with a trailing terminator still compare
        // equal. A missing value or one of another type leaves Tile selected.
        if (v && v->type == platform::REG_SZ && v->text.section(QChar(0), 0, 0) == QLatin1String("0"))
            OptionCenter->setValue(true);
    });
    // These two boxes come from the program's own globals, not from the registry; CmdOK_Click
    // writes them back.
    ignoreErrors([this] { CheckStretch->setValue(gWallpaperStretch ? 1 : 0); });
    ignoreErrors([this] { CheckAspect->setValue(gWallpaperAspect ? 1 : 0); });
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::kDefault);
}

void frmSetWallpaper::Form_Unload(int& /*Cancel*/)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

// Stores the choices, renders the picture at its final size into a BMP file in the Windows folder
// and then points the desktop at that file. A failed write skips the desktop call and is reported
// in the same place as a failed call. The dialog closes either way.
void frmSetWallpaper::CmdOK_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    gWallpaperStretch = CheckStretch->Value() == 1 ? platform::True : platform::False;
    gWallpaperAspect = CheckAspect->Value() == 1 ? platform::True : platform::False;
    ignoreErrors([this] {
        // Written before the desktop call below, so that the tiling choice is in place when the
        // desktop takes the new file.
        platform::registryWrite(platform::kDesktopKey, platform::kTileWallpaper, OptionTile->Value() ? QStringLiteral("1") : QStringLiteral("0"));
    });
    QString file;
    ignoreErrors([&] { file = GetWindowsDir() + QStringLiteral("Corvala Wallpaper.BMP"); });
    MainViewFrm& f = MainViewFrm::instance();
    QString reason;
    bool written = false;
    ignoreErrors([&] {
        const QImage image = editing::persistentImage(f);
        const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
        // Pixels become twips for the comparison with the screen: at 15 twips per pixel, 800
        // pixels are 12000 twips.
        const QSizeF size = WallpaperSize(image.width() * tx, image.height() * ty, ui::Screen::Width(), ui::Screen::Height(),
                                          gWallpaperStretch != 0, gWallpaperAspect != 0);
        // Back to pixels, with at least 1 on each side. A very flat image can shrink to a height
        // of 1 twip; 1 / 15 rounds to 0, and an image 0 pixels high could not be saved.
        const QSize pixels(std::max(1, int(std::lround(size.width() / tx))), std::max(1, int(std::lround(size.height() / ty))));
        // The aspect ratio is already settled in size, so scaling must hit these pixels exactly;
        // keeping the ratio here would undo a plain stretch.
        const QImage wallpaper = pixels == image.size() ? image : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int number = 0;
        // Written whole or not at all: the desktop may be reading the old one.
        written = imaging::saveBmp(file, wallpaper, nullptr, &number);
        // The system's own reason where the number's text would misname it (a loop of links).
        if (!written)
            reason = number && !imaging::lastWriteReason().isEmpty() ? imaging::lastWriteReason()
                                                                      : platform::errorText(number ? number : platform::err::PathFileAccess);
    });
    ignoreErrors([&] {
        f.PictureTemp->setPicture(QImage());
        f.PictureTemp->setWidth(0);
        f.PictureTemp->setHeight(0);
    });
    // Stays 0 when the file was not written, which leads to the report below with the reason from
    // saving.
    gApiResult = 0;
    if (written)
        gApiResult = platform::SystemParametersInfo(platform::SPI_SETDESKWALLPAPER, 0, file,
                                                    platform::SPIF_UPDATEINIFILE | platform::SPIF_SENDWININICHANGE, &reason);
    if (gApiResult == 0) {
        ui::Screen::setMousePointer(ui::kDefault);
        reportWallpaperFailure(QStringLiteral("Unable to set the desktop wallpaper."), reason);
    }
    Unload();
}

void frmSetWallpaper::CmdCancel_Click() { Unload(); }

// The same topic number as setHelpContextID in the constructor; change both together.
void frmSetWallpaper::CmdHelp_Click() { folderpicker::showHelpTopic(1030); }
