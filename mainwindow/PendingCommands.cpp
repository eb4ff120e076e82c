// Stand-ins for commands of the main window that other folders will define. When a folder
// defines one of these handlers, delete its stand-in here.
#include "mainwindow/PendingCommands.h"

#include "app/MainModule.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Text.h"
#include "ui/Menu.h"

#include <QDebug>

QStringList& pendingCommandLog()
{
    static QStringList log;
    return log;
}

namespace {

void pending(const char* name)
{
    pendingCommandLog().append(QString::fromLatin1(name));
    qInfo("Corvala: %s is not available in this build yet", name);
}

} // namespace

#define PENDING(item) \
    void MainViewFrm::item##_Click() { pending(#item); }

// Edit commands
PENDING(mnuArbitrary)
PENDING(mnu180Degrees)
PENDING(mnu90CCW)
PENDING(mnu90CW)
PENDING(mnu25Smaller)
PENDING(mnu25Larger)
PENDING(mnu50Smaller)
PENDING(mnu50Larger)
PENDING(mnuEditImageSize)
PENDING(mnuCrop)
PENDING(mnuClear)
// File and favorites commands
PENDING(mnuViewFavorites)
PENDING(mnuSaveFavoritesAsShow)

// The picture-dependent commands, until the edit commands define these.
namespace {

void setImageCommands(bool on)
{
    if (!ui::isLoaded<MainViewFrm>())
        return;
    MainViewFrm& f = MainViewFrm::instance();
    f.CmdFullScreen->setEnabled(on);
    for (ui::Menu* m : {f.mnuFullScreen, f.mnuAnimatedGIF, f.mnuImageSize, f.mnuSaveCopy, f.mnuExploreFolder,
                        f.mnuExportBMP, f.mnuExportJPG, f.mnuSetWallpaper, f.mnuDeleteCurrentImage,
                        f.mnuImportPalette, f.mnuFavoritesAdd, f.mnuRenameCurrentImg, f.mnuMoveCurrentImg})
        m->setEnabled(on);
    f.mnuEdit->setVisible(on);
}

} // namespace

void DisableImageCommands()
{
    setImageCommands(false);
}

void EnableImageCommands()
{
    setImageCommands(true);
    if (!ui::isLoaded<MainViewFrm>())
        return;
    MainViewFrm& f = MainViewFrm::instance();
    f.mnuUndo->setEnabled(false);
    f.mnuUndo->setCaption(QStringLiteral("Can't Undo"));
    f.mnuAnimatedGIF->setEnabled(platform::UCase(platform::Right(gCurrentImage, 4)) == QLatin1String(".GIF"));
}

