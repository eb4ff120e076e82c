// The desktop wallpaper call: the stored values, the desktops' own settings programs, and
// the X root window's background pixmap.
#include "platform/Wallpaper.h"

#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Registry.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The limit applies to each command on its own, so a sequence of several commands can wait longer
// in total.
constexpr int kSettingsWaitMs = 10000;

// Runs one settings command and waits for it; false with the reason when it failed.
bool runCommand(const QStringList& cmd, QString* reason)
{
    // The command needs at least one element: the first is the program, looked up before starting
    // so that a missing program gets its own message, and the rest are its arguments.
    Launcher& l = launcher();
    if (!l.available(cmd.first())) {
        *reason = QStringLiteral("The desktop's settings program %1 is not installed").arg(cmd.first());
        return false;
    }
    const qint64 h = l.start(cmd.first(), cmd.mid(1));
    if (h <= 0) {
        *reason = QStringLiteral("%1 could not be started").arg(cmd.first());
        return false;
    }
    const bool ended = l.wait(h, kSettingsWaitMs);
    // The exit code is read only from a program that has ended; -1 stands in after a timeout, so
    // the check for a nonzero code below catches both cases and the reason text tells them apart.
    const int code = ended ? l.exitCode(h) : -1;
    // A program still running after the wait is terminated while the handle that names it is still
    // open.
    if (!ended)
        l.terminate(h, 1);
    l.closeHandle(h);
    if (code != 0) {
        *reason = ended ? QStringLiteral("%1 failed (exit code %2)").arg(cmd.first()).arg(code)
                        : QStringLiteral("%1 did not answer").arg(cmd.first());
        return false;
    }
    return true;
}

// XFCE names one backdrop per monitor by its output name (older releases by its number);
// the screens' names are those outputs.
QStringList xfceMonitorNames()
{
    QStringList names;
    // The screen list needs a QGuiApplication. With a plain QCoreApplication, or none at all, the
    // cast gives null and the list stays empty, which later leaves XFCE without any command to
    // run.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (int i = 0; i < screens.size(); ++i)
            names << (screens[i]->name().isEmpty() ? QString::number(i) : screens[i]->name());
    }
    return names;
}

// The pixel layout QImage::Format_RGB32 has in memory, or false when the root's is another.
bool rootTakesRgb32(xcb_connection_t* c, const xcb_screen_t* screen)
{
    // Format_RGB32 keeps each pixel as one 32-bit word in host byte order, with red in bits 16 to
    // 23, green in 8 to 15 and blue in 0 to 7. Each test below rules out one way the root can
    // differ, since the upload copies the image memory without converting it.
    if (screen->root_depth != 24 && screen->root_depth != 32)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool hostLsbFirst = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLsbFirst)
        return false;
    // The depth alone does not give the storage size: a server may pack depth 24 into 24 bits per
    // pixel, and the rows would then not line up.
    bool fourBytes = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == screen->root_depth)
            fourBytes = f.data->bits_per_pixel == 32;
    if (!fourBytes)
        return false;
    // The colour masks belong to the root's visual, so that visual is searched for among all
    // depths. A visual with red and blue exchanged is refused here.
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                return v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
    return false;
}

// XCB allocates replies and errors with malloc, so they have to go back through free, not delete.
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// The second argument 0 makes the server create a name it does not know yet, so XCB_ATOM_NONE
// means that the request failed, not that the atom is missing.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    XcbReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Asks for one 32-bit unit and checks type, format and length before reading it. A property that
// is not set comes back with another type and so gives XCB_NONE.
xcb_pixmap_t pixmapProperty(xcb_connection_t* c, xcb_window_t root, xcb_atom_t prop)
{
    XcbReply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, prop, XCB_ATOM_PIXMAP, 0, 1), nullptr));
    if (!r || r->type != XCB_ATOM_PIXMAP || r->format != 32 || xcb_get_property_value_length(r.get()) < 4)
        return XCB_NONE;
    return *static_cast<xcb_pixmap_t*>(xcb_get_property_value(r.get()));
}

} // namespace

// The variable is a colon-separated list and the first known entry wins: "ubuntu:GNOME" becomes
// "UBUNTU" and "GNOME", the first matches nothing and the second gives Gnome. A known desktop is
// chosen before the session type is looked at, so its settings program is used under Wayland too.
WallpaperDesktop wallpaperDesktop()
{
    const QStringList names = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& n : names) {
        if (n == QLatin1String("GNOME") || n == QLatin1String("UNITY") || n == QLatin1String("BUDGIE") ||
            n == QLatin1String("BUDGIE-DESKTOP") || n == QLatin1String("GNOME-FLASHBACK") || n == QLatin1String("GNOME-CLASSIC"))
            return WallpaperDesktop::Gnome;
        if (n == QLatin1String("X-CINNAMON") || n == QLatin1String("CINNAMON"))
            return WallpaperDesktop::Cinnamon;
        if (n == QLatin1String("MATE"))
            return WallpaperDesktop::Mate;
        if (n == QLatin1String("XFCE"))
            return WallpaperDesktop::Xfce;
        if (n == QLatin1String("KDE"))
            return WallpaperDesktop::Plasma;
    }
    // Under Wayland the X root window (of XWayland) is never shown.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0)
        return WallpaperDesktop::None;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return WallpaperDesktop::X11Root;
    return WallpaperDesktop::None;
}

// Only builds the commands, in the order they are to run; SystemParametersInfo starts them. The
// picture comes before its style, so a needed picture command that fails ends the run with the old
// style untouched.
QList<WallpaperCommand> wallpaperCommands(WallpaperDesktop desktop, const QString& hostPath, bool tile,
                                          const QStringList& xfceBackdrops)
{
    const bool clear = hostPath.isEmpty();
    const QString uri = clear ? QString() : QUrl::fromLocalFile(hostPath).toString(QUrl::FullyEncoded);
    const QString gsettings = QStringLiteral("gsettings");
    const QString set = QStringLiteral("set");
    // GNOME, Cinnamon and MATE share the option names; "none" shows no picture.
    const QString options = clear ? QStringLiteral("none") : tile ? QStringLiteral("wallpaper") : QStringLiteral("centered");
    QList<WallpaperCommand> out;
    switch (desktop) {
    case WallpaperDesktop::Gnome: {
        const QString schema = QStringLiteral("org.gnome.desktop.background");
        // Clearing leaves the stored picture address alone and only switches the option to "none".
        if (!clear) {
            out << WallpaperCommand{{gsettings, set, schema, QStringLiteral("picture-uri"), uri}};
            // Only GNOME 42 and later have a picture for the dark style.
            out << WallpaperCommand{{gsettings, set, schema, QStringLiteral("picture-uri-dark"), uri}, false};
        }
        out << WallpaperCommand{{gsettings, set, schema, QStringLiteral("picture-options"), options}};
        break;
    }
    case WallpaperDesktop::Cinnamon: {
        const QString schema = QStringLiteral("org.cinnamon.desktop.background");
        if (!clear)
            out << WallpaperCommand{{gsettings, set, schema, QStringLiteral("picture-uri"), uri}};
        out << WallpaperCommand{{gsettings, set, schema, QStringLiteral("picture-options"), options}};
        break;
    }
    case WallpaperDesktop::Mate: {
        const QString schema = QStringLiteral("org.mate.background");
        if (!clear)
            out << WallpaperCommand{{gsettings, set, schema, QStringLiteral("picture-filename"), hostPath}};
        out << WallpaperCommand{{gsettings, set, schema, QStringLiteral("picture-options"), options}};
        break;
    }
    case WallpaperDesktop::Xfce: {
        // image-style: 0 none, 1 centred, 2 tiled. -n creates a property the desktop has not written yet.
        const QString style = clear ? QStringLiteral("0") : tile ? QStringLiteral("2") : QStringLiteral("1");
        // Builds one xfconf-query call. The type has to be passed along with -n, because a
        // property that is being created has no type yet.
        const auto property = [](const QString& base, const char* name, const char* type, const QString& value) {
            return WallpaperCommand{{QStringLiteral("xfconf-query"), QStringLiteral("-c"), QStringLiteral("xfce4-desktop"),
                                     QStringLiteral("-p"), base + QLatin1String(name), QStringLiteral("-n"), QStringLiteral("-t"),
                                     QLatin1String(type), QStringLiteral("-s"), value}};
        };
        // Each monitor has its own properties: for "HDMI-1" the style goes to
        // /backdrop/screen0/monitorHDMI-1/workspace0/image-style. Two monitors give four commands
        // with a picture and two when clearing; no monitors give none.
        for (const QString& monitor : xfceBackdrops) {
            const QString base = QStringLiteral("/backdrop/screen0/monitor%1/workspace0/").arg(monitor);
            if (!clear)
                out << property(base, "last-image", "string", hostPath);
            out << property(base, "image-style", "int", style);
        }
        break;
    }
    case WallpaperDesktop::Plasma:
        if (!clear)
            out << WallpaperCommand{{QStringLiteral("plasma-apply-wallpaperimage"), QStringLiteral("--fill-mode"),
                                     tile ? QStringLiteral("tile") : QStringLiteral("pad"), hostPath}};
        break;
    case WallpaperDesktop::X11Root:
    case WallpaperDesktop::None:
        break;
    }
    return out;
}

// Works over a connection of its own, separate from Qt's, because the close-down mode set at the
// end applies to the whole connection and everything it created.
bool setRootBackground(const QImage& image, bool tile, QString* reason)
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when connecting fails, and that object still has to be
    // released with xcb_disconnect.
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        *reason = QStringLiteral("There is no X display to show it on");
        return false;
    }
    // Every failure from here on leaves through this lambda, so that the connection is closed
    // exactly once.
    const auto fail = [&](const QString& text) {
        xcb_disconnect(c);
        *reason = text;
        return false;
    };
    // The display name selects a screen by number, and the screens can only be reached by stepping
    // through the list.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return fail(QStringLiteral("The X display has no such screen"));
    xcb_screen_t* screen = it.data;
    const xcb_window_t root = screen->root;
    const xcb_atom_t rootId = atom(c, "_XROOTPMAP_ID");
    const xcb_atom_t esetroot = atom(c, "ESETROOT_PMAP_ID");
    if (rootId == XCB_ATOM_NONE || esetroot == XCB_ATOM_NONE)
        return fail(QStringLiteral("The X display did not answer"));

    // A setter's pixmap outlives it; the next setter frees it when both properties name it.
    const xcb_pixmap_t old = pixmapProperty(c, root, esetroot);
    // Killing the client by a pixmap id frees everything that client left on the server. When the
    // two properties disagree, the pixmap may belong to something else, so it is left alone.
    const bool ownedOld = old != XCB_NONE && old == pixmapProperty(c, root, rootId);

    // Clearing comes before the pixel layout check because it uploads no pixels and works at any
    // depth.
    if (image.isNull()) {
        const uint32_t black = screen->black_pixel;
        xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXEL, &black);
        // Zero width and height reach to the window's edges. The clear is needed because changing
        // the background attribute does not repaint what is already shown.
        xcb_clear_area(c, 0, root, 0, 0, 0, 0);
        xcb_delete_property(c, root, rootId);
        xcb_delete_property(c, root, esetroot);
        if (ownedOld)
            xcb_kill_client(c, old);
        // The reply itself is not used: waiting for it makes sure the server has handled the
        // requests queued before it, ahead of the disconnect.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
        return true;
    }

    if (!rootTakesRgb32(c, screen))
        return fail(QStringLiteral("The X display's colour format (%1 bits) is not supported").arg(screen->root_depth));
    const int w = screen->width_in_pixels, h = screen->height_in_pixels;
    // The picture is drawn on a black canvas of the screen's size, so uncovered borders and
    // transparent parts come out black.
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The inner block ends the painter before the canvas memory is read for the upload.
        QPainter p(&canvas);
        // Tiles start at the top left corner. Centring an 800 x 600 picture on a 1920 x 1080
        // screen puts it at (560, 240); a 2560 x 1440 one goes to (-320, -180), which crops
        // opposite edges equally.
        if (tile)
            p.fillRect(canvas.rect(), QBrush(image.convertToFormat(QImage::Format_RGB32)));
        else
            p.drawImage(QPoint((w - image.width()) / 2, (h - image.height()) / 2), image);
    }
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    // This request is checked, which waits for the server's answer, so a lack of memory is known
    // before any pixels are sent and while the old background is still in place.
    if (XcbReply<xcb_generic_error_t> e{xcb_request_check(
            c, xcb_create_pixmap_checked(c, screen->root_depth, pixmap, root, uint16_t(w), uint16_t(h)))})
        return fail(QStringLiteral("The X display has no room for a %1 x %2 picture").arg(w).arg(h));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // Rows in strips that each fit one request.
    const uint64_t maxBytes = std::min<uint64_t>(uint64_t(xcb_get_maximum_request_length(c)) * 4 - 64, 4u << 20);
    // The server states its limit in 4-byte units; 64 bytes are kept back for the request header
    // and a strip is capped at 4 MiB. At a width of 1920 a row takes 7680 bytes, so the cap gives
    // 546 rows, and a height of 1080 goes out as strips of 546 and 534. The minimum of 1 keeps the
    // loop advancing.
    const int rowsPerStrip = std::max(1, int(maxBytes / uint64_t(w * 4)));
    // With 4 bytes per pixel the rows have no padding, so the rows of a strip lie back to back and
    // one pointer to its first row covers them all.
    for (int y = 0; y < h; y += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, h - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(w), uint16_t(rows), 0, int16_t(y), 0,
                      screen->root_depth, uint32_t(rows * w * 4), canvas.constScanLine(y));
    }
    xcb_free_gc(c, gc);
    // The new background is set, painted and published before the old pixmap is freed below, so
    // the root does not depend on a pixmap that is gone.
    xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(c, 0, root, 0, 0, 0, 0);
    // Both properties get the same id, which is what lets the next call recognise this pixmap as
    // one it may free.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, rootId, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, esetroot, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    if (ownedOld)
        xcb_kill_client(c, old);
    // The pixmap stays when this connection closes, for the next setter to free.
    xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // Read after the round trip, so that a connection lost while sending shows up, and before the
    // disconnect, which releases the connection object.
    const bool ok = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    if (!ok)
        *reason = QStringLiteral("The X display closed the connection");
    return ok;
}

// Checks the picture first, then tells the desktop, and writes the stored value last, so a failure
// at any point returns 0 with that value unchanged. The second parameter is ignored.
int SystemParametersInfo(int action, int /*param*/, const QString& winPath, int flags, QString* reason)
{
    QString why;
    // The caller may pass no reason pointer, but the helpers write theirs unconditionally; they
    // get the local text instead, and this lambda passes it on when it is wanted.
    const auto fail = [&](const QString& text) {
        if (reason)
            *reason = text;
        return 0;
    };
    if (action != SPI_SETDESKWALLPAPER)
        return fail(QStringLiteral("Not supported"));
    // A missing value counts as tiled; only the exact text "0" centres the picture.
    const bool tile = registryRead(kDesktopKey, kTileWallpaper).value_or(QStringLiteral("1")) != QLatin1String("0");
    QString host;
    QImage picture;
    // With an empty path the host path stays empty and the picture null, which wallpaperCommands
    // and setRootBackground both take as the request to clear.
    if (!winPath.isEmpty()) {
        try {
            host = toHost(winPath);
        } catch (const Error& e) {
            return fail(e.description());
        }
        // The picture is decoded even for desktops that only receive its path, so an unreadable
        // file is refused before any setting changes. The format is taken from the content, so a
        // misleading file extension does not matter.
        QImageReader reader(host);
        reader.setDecideFormatFromContent(true);
        picture = reader.read();
        if (picture.isNull())
            return fail(reader.error() == QImageReader::FileNotFoundError ? errorText(err::FileNotFound)
                                                                          : errorText(err::InvalidPicture));
    }
    const WallpaperDesktop desktop = wallpaperDesktop();
    switch (desktop) {
    case WallpaperDesktop::None:
        return fail(QStringLiteral("No known desktop is running and there is no X display"));
    case WallpaperDesktop::X11Root:
        if (!setRootBackground(picture, tile, &why))
            return fail(why);
        break;
    default: {
        const QList<WallpaperCommand> commands = wallpaperCommands(desktop, host, tile, xfceMonitorNames());
        // The list is empty for Plasma when clearing, and for XFCE when no monitor names were
        // found.
        if (commands.isEmpty())
            return fail(desktop == WallpaperDesktop::Plasma ? QStringLiteral("The Plasma desktop cannot show no wallpaper")
                                                            : QStringLiteral("The desktop has no backdrop to set"));
        // The first needed command that fails stops the sequence, and commands already run stay in
        // effect. A failed optional command, such as the one for GNOME's dark style, is passed
        // over.
        for (const WallpaperCommand& cmd : commands)
            if (!runCommand(cmd.argv, &why) && cmd.needed)
                return fail(why);
        break;
    }
    }
    // The path is stored as the caller gave it, not as the host path; after clearing, that is the
    // empty text.
    if (flags & SPIF_UPDATEINIFILE)
        registryWrite(kDesktopKey, kWallpaper, winPath);
    return 1;
}

} // namespace platform
