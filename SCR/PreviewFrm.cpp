// The screen saver preview.
#include "SCR/PreviewFrm.h"

#include <QEvent>
#include <QWindow>
#include <cmath>

#include "SCR/ScrModule.h"
#include "imaging/Picture.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ForeignWindows.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "slideshow/SlideItemReader.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

namespace {

const QString kLogoName = QStringLiteral("CORVSCR.DAT");
// The count runs from 0 to 11 and the picture changes on the tick after that, so each one stays
// for 12 ticks: at 200 ms, about 2.4 seconds.
constexpr int kTicksPerPicture = 11;

// The folder must end in "\", since the name is simply appended. Errors are left to the caller.
QImage loadLogo(const QString& folder) { return ui::LoadPicture(folder + kLogoName); }

} // namespace

PreviewFrm::PreviewFrm() : ui::Form(QStringLiteral("PreviewFrm"))
{
    setWindowFlag(Qt::FramelessWindowHint, true);
    Picture1 = new ui::PictureBox(this);
    Picture1->setBackColor(ui::kBlack);
    Timer1 = new ui::Timer(this, 200, false);
    Timer1->OnTimer = [this] { Timer1_Timer(); };
}

bool PreviewFrm::hookPreviewWindow(qint64 host)
{
    // The box becomes a window of its own that lives inside the host's.
    if (Picture1->parentWidget())
        Picture1->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    Picture1->setAttribute(Qt::WA_NativeWindow);
    // Asking for the id makes Qt create the native window; before that, windowHandle() could be
    // null and there would be nothing to embed.
    Picture1->winId();
    Picture1->installEventFilter(this);
    // Set before the embedding is tried, so unhookPreviewWindow also cleans up after one that
    // failed.
    hooked_ = true;
    const bool placed = platform::foreignWindows().embed(Picture1->windowHandle(), host);
    Picture1->show();
    return placed;
}

void PreviewFrm::unhookPreviewWindow()
{
    if (!hooked_)
        return;
    // Cleared first, so that a further call does nothing. The close request, the timer and
    // Form_Unload can each get here for the same box.
    hooked_ = false;
    Picture1->removeEventFilter(this);
    // The release needs the box's own window, so it comes before setParent turns the box back into
    // a child.
    platform::foreignWindows().release(Picture1->windowHandle());
    Picture1->hide();
    Picture1->setParent(client());
}

bool PreviewFrm::eventFilter(QObject* watched, QEvent* event)
{
    // A close request gives the box back to this window; the next tick ends the handler.
    if (watched == Picture1 && event->type() == QEvent::Close && hooked_) {
        // Ignoring the event and returning true keeps the box from being closed by the normal
        // handling; it is only taken out of the host.
        event->ignore();
        unhookPreviewWindow();
        gPreviewActive = platform::False;
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void PreviewFrm::Timer1_Timer()
{
    // Off while a tick is handled, so the DoEvents below cannot start another one. Only the last
    // line turns it on again, and the early returns leave it off for good.
    Timer1->setEnabled(false);
    // Two things end the preview: the host window is gone, or a close request has cleared
    // gPreviewActive.
    if (!platform::foreignWindows().exists(gPreviewParent) || !gPreviewActive) {
        unhookPreviewWindow();
        ui::DoEvents();
        // Its DoEvents may have unloaded the preview already (its closing handler has run).
        if (!Loaded())
            return;
        gQuitting = platform::True;
        // Once no form is left, the handler that main installed leaves the event loop and the
        // process ends.
        Unload();
        return;
    }
    // Without a slide there is nothing to alternate, and the box keeps what StartPreview put in
    // it.
    if (!gPreviewImage.isEmpty()) {
        if (mTickCount < kTicksPerPicture) {
            ++mTickCount;
        } else {
            mTickCount = 0;
            if (mShowingSlide == 0) {
                mShowingSlide = 1;
                // Removes the logo first, so the black background shows around a slide smaller
                // than the box.
                Picture1->setPicture(QImage());
                platform::ignoreErrors([&] {
                    // Half of the space left over goes on each side: a slide 2000 wide in a box of
                    // 3000 starts at 500.
                    Picture1->PaintPicture(slidePicture, (Picture1->ScaleWidth() - slideWidth) / 2,
                                           (Picture1->ScaleHeight() - slideHeight) / 2, slideWidth, slideHeight);
                });
            } else {
                mShowingSlide = 0;
                platform::ignoreErrors([&] { Picture1->setPicture(loadLogo(gAppPath)); });
            }
        }
    }
    Timer1->setEnabled(true);
}

void PreviewFrm::Form_Unload(int&)
{
    // An unload that did not come from the handler's own quitting, such as the one after a signal
    // in RunAndWait, also ends the started program.
    if (!gQuitting)
        platform::ignoreErrors([] { platform::TerminateProcess(gProcessHandle, 0); });
    if (gProcessHandle != 0) {
        platform::ignoreErrors([] { platform::CloseHandle(gProcessHandle); });
        // Zeroed so that a later unload cannot close the same handle twice.
        gProcessHandle = 0;
    }
    unhookPreviewWindow();
}

QSize FitPreviewSlide(QSize natural, QSize box)
{
    // An empty size is handed back as it is; a height of 0 would otherwise be divided by.
    if (natural.height() <= 0 || natural.width() <= 0)
        return natural;
    const double ratio = double(natural.width()) / double(natural.height());
    double w = natural.width(), h = natural.height();
    // The width is fitted first and the height test then uses the reduced height. For 9600 x 7200
    // in a box of 2280 x 1680, the width step gives 2280 x 1710; that is still too tall, so the
    // height step gives 2240 x 1680.
    if (w > box.width()) {
        w = box.width();
        h = platform::roundHalfEven(w / ratio);
    }
    if (h > box.height()) {
        h = box.height();
        w = platform::roundHalfEven(h * ratio);
    }
    return QSize(int(w), int(h));
}

QString ReadFirstSlidePath(const QString& showPath)
{
    SlideItemReader in;
    QString path;
    try {
        // A show is a run of texts read strictly in order: a marker, a version, a number of
        // entries that depends on the version, then the first slide's path. An unknown marker or
        // version, or a read error, gives "".
        in.open(showPath);
        if (in.readText() != QStringLiteral("Corvala Slide Show"))
            return {};
        const QString version = in.readText();
        int skip = 0;
        if (version == QStringLiteral("Version 1.X"))
            skip = 7;
        else if (version == QStringLiteral("Version 1.5"))
            skip = 10;
        else
            return {};
        // The entries before the path are read and dropped, because the path is reached only by
        // reading past them.
        for (int i = 0; i < skip; ++i)
            in.readText();
        path = in.readText();
    } catch (const platform::Error&) {
        return {};
    }
    // Read as the player reads it, from the show's folder: the handler's own current folder
    // is not the show's.
    const QString full = SlideEntryPath(path, showPath.left(showPath.lastIndexOf(u'\\') + 1));
    // The folder passed above keeps its "\": "C:\Shows\a.x" gives "C:\Shows\". If no full path
    // comes back, the text is returned as stored, and StartPreview still tests that the file
    // exists.
    return full.isEmpty() ? path : full;
}

void StartPreview()
{
    PreviewFrm& f = PreviewFrm::instance();
    // 1. A handle that is not a whole number leaves 0, which names no window.
    gPreviewParent = 0;
    platform::ignoreErrors([] { gPreviewParent = platform::CLng(platform::Trim(platform::Mid(gCommandLine, 3))); });
    f.setCaption(QStringLiteral("Corvala Preview"));

    // 3. The logo beside the handler, else in CorvMain's folder; without one the box stays black.
    try {
        f.Picture1->setPicture(loadLogo(gAppPath));
    } catch (const platform::Error&) {
        platform::ignoreErrors([&] {
            // HandleSaverCommand branches to the preview before it reads EXEPath, so the setting
            // is fetched here.
            gExePath = platform::GetSetting(kProgramKeyApp, kProgramKeySection, QStringLiteral("EXEPath"), QString());
            if (!gExePath.isEmpty()) {
                gExePath = platform::withBackslash(gExePath);
                f.Picture1->setPicture(loadLogo(gExePath));
            }
        });
    }

    // 4-6. The box covers the host's client area.
    const QSize client = platform::foreignWindows().clientSize(gPreviewParent);
    // Without a valid size the box is not embedded. The timer is started all the same, and its
    // first tick ends the handler if the host window does not exist.
    if (client.isValid()) {
        // Move takes twips while resize below takes pixels, hence the conversion only here.
        f.Picture1->Move(0, 0, ui::pixelsToTwipsX(client.width()), ui::pixelsToTwipsY(client.height()));
        f.Picture1->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
        f.Picture1->resize(client);
        f.hookPreviewWindow(gPreviewParent);
    }
    ui::DoEvents();

    // 8. The show's first slide, when it is a normal file.
    platform::ignoreErrors([] {
        gCurrentSaver = platform::spelledAsOnDisk(
            platform::GetSetting(kProgramKeyApp, kProgramKeySection, QStringLiteral("CurrentSaver"), QString()));
    });
    gPreviewImage.clear();
    if (!gCurrentSaver.isEmpty()) {
        gPreviewImage = ReadFirstSlidePath(gCurrentSaver);
        if (!gPreviewImage.isEmpty()) {
            // Stays false if Dir raises an error, so a slide that cannot be checked is dropped and
            // the preview shows the logo alone.
            bool present = false;
            platform::ignoreErrors([&] { present = !platform::Dir(gPreviewImage, platform::Normal).isEmpty(); });
            if (!present)
                gPreviewImage.clear();
        }
    }
    ui::DoEvents();

    // 10. Fitted into the box, never enlarged; decoded at about the box's size.
    if (!gPreviewImage.isEmpty()) {
        // The box is measured in twips but the thumbnail is requested in pixels, so the natural
        // size is converted before the two are compared.
        const QSize box(int(f.Picture1->ScaleWidth()), int(f.Picture1->ScaleHeight()));
        QSize natural;
        f.slidePicture = imaging::loadThumbnail(gPreviewImage, client.isValid() ? client : QSize(1, 1), nullptr, &natural);
        if (!f.slidePicture.isNull()) {
            const QSize fitted = FitPreviewSlide(
                QSize(int(ui::pixelsToTwipsX(natural.width())), int(ui::pixelsToTwipsY(natural.height()))), box);
            f.slideWidth = fitted.width();
            f.slideHeight = fitted.height();
        }
    }

    // 11.
    gPreviewActive = platform::True;
    f.Timer1->setEnabled(true);
}
