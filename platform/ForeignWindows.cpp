// Foreign X11 windows through libxcb, on a connection of our own.
#include "platform/ForeignWindows.h"

#include <QWindow>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Existence, size and embedding all rest on clientSize, which opens the connection at the first id
// in range and then keeps it for the life of the object.
class XcbForeignWindows : public ForeignWindows {
public:
    ~XcbForeignWindows() override
    {
        if (conn_)
            xcb_disconnect(conn_);
    }

    bool exists(qint64 id) override { return clientSize(id).isValid(); }

    QSize clientSize(qint64 id) override
    {
        // X ids are 29-bit; anything else names no window.
        if (id <= 0 || id > 0x1FFFFFFF || !connection())
            return {};
        xcb_generic_error_t* error = nullptr;
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
            xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, xcb_drawable_t(id)), &error), &std::free);
        // A failed request gives a null reply and an allocated error that the caller must free;
        // after a success the pointer is null and freeing it does nothing.
        std::free(error);
        if (!reply)
            return {};
        // A pixmap id answers too; only a window has a parent in the tree.
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(conn_, xcb_query_tree(conn_, xcb_window_t(id)), &error), &std::free);
        std::free(error);
        if (!tree)
            return {};
        return QSize(reply->width, reply->height);
    }

    bool embed(QWindow* window, qint64 parentId) override
    {
        if (!window || !exists(parentId))
            return false;
        QWindow* host = QWindow::fromWinId(WId(parentId));
        if (!host)
            return false;
        window->setParent(host);
        // The position counts from the parent once setParent has run, so (0, 0) is the host's
        // top-left corner and not the desktop's.
        window->setPosition(0, 0);
        return true;
    }

    void release(QWindow* window) override
    {
        if (window)
            window->setParent(nullptr);
    }

private:
    xcb_connection_t* connection()
    {
        // One failed attempt sets failed_, so later calls return null at once and do not try the
        // server again.
        if (!conn_ && !failed_) {
            conn_ = xcb_connect(nullptr, nullptr);
            // xcb_connect returns an object even on failure, and that object must still be
            // released with xcb_disconnect.
            if (xcb_connection_has_error(conn_)) {
                xcb_disconnect(conn_);
                conn_ = nullptr;
                failed_ = true;
            }
        }
        return conn_;
    }

    xcb_connection_t* conn_ = nullptr;
    bool failed_ = false;
};

// Not owned: an installed service must outlive its use here. Null selects the real one.
ForeignWindows* g_service = nullptr;

} // namespace

ForeignWindows& foreignWindows()
{
    if (g_service)
        return *g_service;
    static XcbForeignWindows real;
    return real;
}

void setForeignWindows(ForeignWindows* service) { g_service = service; }

} // namespace platform
