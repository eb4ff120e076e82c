// Capture Entire Desktop: the screen without the main window becomes a new picture.
#include "editing/Capture.h"

#include "app/MainModule.h"
#include "editing/EditFrame.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"
#include "ui/TypeAhead.h"
#include "ui/PictureBox.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWindow>

using platform::ignoreErrors;
using namespace editing;

namespace editing {

namespace {
DesktopGrabber& grabber()
{
    static DesktopGrabber g;
    return g;
}
} // namespace

void setDesktopGrabber(DesktopGrabber g) { grabber() = std::move(g); }

QImage grabDesktop()
{
    if (grabber())
        return grabber()();
    // Other platforms (offscreen, Wayland) give no picture of other programs' windows.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace editing

namespace {

const QString kTitle = QStringLiteral("Corvala");

// Lets events run until the window is really off the screen (the X server has unmapped it
// and told us), then a little longer so that the windows beneath repaint; bounded, so a
// server that never answers does not hold the command.
void waitUntilGone(MainViewFrm& f)
{
    QElapsedTimer clock;
    clock.start();
    QWindow* window = f.windowHandle();
    while (clock.elapsed() < 2000 && window && window->isExposed()) {
        ui::DoEvents();
        QThread::msleep(10);
    }
    const qint64 settled = clock.elapsed() + 150;
    while (clock.elapsed() < settled) {
        ui::DoEvents();
        QThread::msleep(10);
    }
}

void captureFailed(MainViewFrm& f, const QString& text)
{
    normalPointer();
    ignoreErrors([&] { ui::MsgBox(text, ui::kCritical + ui::kOKOnly, kTitle); });
    gCurrentImage.clear();
    f.mnuClear_Click();
    ignoreErrors([&] { f.Show(); });
}

} // namespace

void MainViewFrm::mnuCaptureDesktop_Click()
{
    // The busy guard too: the capture replaces the picture another command is working on.
    if (busy())
        return;
    bool go = true;
    ignoreErrors([&] { go = UnsavedImageCheck(); });
    if (!go)
        return;
    try {
        // Keys typed while the window is out of sight are its own, read once it is back.
        const ui::typeahead::KeyboardKept kept(this);
        Hide();
        ui::DoEvents();
        waitUntilGone(*this);
        const QImage desktop = grabDesktop();
        if (desktop.isNull()) {
            captureFailed(*this, QStringLiteral("Unable to capture desktop window..."));
            return;
        }
        drawAsCanvas(*this, desktop);
        ui::DoEvents();
        Show();
        ui::DoEvents();
        layOut(*this);
        nameTemporaryPicture(*this);
    } catch (const platform::Error& e) {
        captureFailed(*this, QStringLiteral("Unable to create an image of the desktop window.") + gCrLfCrLf + e.description() +
                                 QStringLiteral("..."));
        return;
    }
    try {
        writeTemporaryPicture(*this);
    } catch (const platform::Error& e) {
        normalPointer();
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to write image of desktop to a temporary file.") + gCrLfCrLf + e.description() +
                           QStringLiteral("..."),
                       ui::kCritical + ui::kOKOnly, kTitle);
        });
        gCurrentImage.clear();
        mnuClear_Click();
        return;
    }
    EnableImageCommands();
    normalPointer();
}
