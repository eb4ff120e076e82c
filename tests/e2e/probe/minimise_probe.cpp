// A main window and a progress window that belongs to it (a tool window without a minimise box,
// as the copy progress window is). Once both show it prints "shown" and stays busy, handling no
// events, as a copy's last step does, until the window manager has minimised the main window (a
// minimise of the progress window takes its owners along); then it closes the progress window,
// as the copy's end does, prints "closed" and runs on.
#include "ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void say(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// What the X server says now, whatever events the toolkit has not read yet.
bool iconic(xcb_connection_t* c, QWidget* w)
{
    const char name[] = "WM_STATE";
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    if (!a)
        return false;
    const xcb_atom_t state = a->atom;
    std::free(a);
    xcb_get_property_reply_t* r
        = xcb_get_property_reply(c, xcb_get_property(c, 0, xcb_window_t(w->winId()), state, state, 0, 2), nullptr);
    const bool is = r && xcb_get_property_value_length(r) >= 4
                    && *static_cast<const uint32_t*>(xcb_get_property_value(r)) == 3; // IconicState
    std::free(r);
    return is;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    xcb_connection_t* const c = connection();
    if (!c) {
        say("no X11");
        return 1;
    }
    auto* main = new ui::Form(QStringLiteral("ProbeFrm"));
    main->setCaption(QStringLiteral("Minimise Probe"));
    auto* progress = new ui::Form(QStringLiteral("ProgressFrm"));
    progress->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    progress->setCaption(QStringLiteral("Minimise Probe Progress"));
    main->Load();
    progress->Load();
    main->Show();

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QApplication::activeWindow() == main && progress->isHidden()) {
            progress->Show(ui::kModeless, main);
            return;
        }
        if (progress->isHidden() || !progress->windowHandle() || !progress->windowHandle()->isExposed())
            return;
        poll.stop();
        say("shown");
        QElapsedTimer waited;
        waited.start();
        while (!iconic(c, main) && waited.elapsed() < 60000)
            QThread::msleep(20);
        progress->Unload();
        say("closed");
    });
    poll.start(100);
    return app.exec();
}
