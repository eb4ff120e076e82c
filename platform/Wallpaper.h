#pragma once
// The desktop wallpaper: the system parameters call that sets or clears it. The value is
// kept as "Wallpaper" under "Control Panel\desktop" in the settings store, "TileWallpaper"
// there says tiled ("1") or centred, and the running desktop is told through its own
// settings program (chosen by XDG_CURRENT_DESKTOP) or, on X11 without a known desktop, by
// the root window's background pixmap, as X wallpaper setters do.
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/System.h"

class QImage;

namespace platform {

enum : int { SPIF_UPDATEINIFILE = 1, SPIF_SENDWININICHANGE = 2 };  // SPI_SETDESKWALLPAPER: System.h

// SPI_SETDESKWALLPAPER with a picture's drive path, or "" to clear. Nonzero when the desktop
// took it; 0 with the reason in *reason when not (the stored value is then left as it was).
int SystemParametersInfo(int action, int param, const QString& winPath, int flags, QString* reason = nullptr);

enum class WallpaperDesktop { Gnome, Cinnamon, Mate, Xfce, Plasma, X11Root, None };
// The way the running desktop takes a wallpaper, from XDG_CURRENT_DESKTOP, then the display
// (a Wayland session without a known desktop has no root window that anyone shows).
WallpaperDesktop wallpaperDesktop();

// One start of a desktop's settings program. A command that is not needed may fail: it sets
// a key that older releases of the desktop lack.
struct WallpaperCommand {
    QStringList argv;
    bool needed = true;
    bool operator==(const WallpaperCommand&) const = default;
};
// The commands that tell a desktop's settings program (empty for X11Root and None, and for
// Plasma clearing, which it cannot). hostPath "" clears. xfceBackdrops: the monitor names of
// XFCE's backdrop properties.
QList<WallpaperCommand> wallpaperCommands(WallpaperDesktop desktop, const QString& hostPath, bool tile,
                                          const QStringList& xfceBackdrops = {});

// The root window's background on the X display: the picture tiled or centred on a
// screen-sized pixmap that outlives this program, published in _XROOTPMAP_ID and
// ESETROOT_PMAP_ID (the previous one freed); a null image restores the plain background
// and removes both. False with *reason when there is no X display or it cannot be done.
bool setRootBackground(const QImage& image, bool tile, QString* reason);

} // namespace platform
