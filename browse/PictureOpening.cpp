// The picture opening shared by the Open Image dialog, the thumbnail browser and the finders.
#include "browse/PictureOpening.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace browse {

namespace {

const QString kTitle = QStringLiteral("Corvala");

} // namespace

void OpenPicture(PictureOpening o)
{
    MainViewFrm& f = MainViewFrm::instance();
    if (!o.hourglassSet) {
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
    }
    ignoreErrors([&] { f.picFrame->setVisible(false); });
    if (o.chooser)
        ignoreErrors([&] { o.chooser->Hide(); });
    ui::DoEvents();
    if (o.afterHide)
        o.afterHide();

    // Back to no current picture after a failure, with its message. The box belongs to the main
    // window, on screen again by now: the chooser is hidden, and the thumbnail browser, which
    // stands in the main window's place, has no owner to hand the box on to.
    const auto recover = [&](const QString& text, const QString& title) {
        ignoreErrors([&] { ui::MsgBox(&f, text, ui::kOKOnly + ui::kCritical, title); });
        ignoreErrors([&] { f.MainImage->setPicture(f.ImageDefault->Picture()); });
        ignoreErrors([&] { f.setCaption(kTitle); });
        gCurrentImage.clear();
        ignoreErrors([] { DisableImageCommands(); });
        ignoreErrors([&] { f.Form_Resize(); });
        ignoreErrors([&] { f.hsbPict->setValue(0); });
        ignoreErrors([&] { f.vsbPict->setValue(0); });
        ui::Screen::setMousePointer(ui::kDefault);
    };

    bool loaded = false;
    try {
        if (o.check && !o.check(o.path))
            return;
        QImage picture = o.loader ? o.loader(o.path) : ui::LoadPicture(o.path);
        f.MainImage->setPicture(picture);
        f.Form_Resize();
        f.hsbPict->setValue(0);
        f.vsbPict->setValue(0);
        loaded = true;
    } catch (const platform::Error& e) {
        recover(o.failureText + gCrLfCrLf + e.description() + QStringLiteral("..."), o.failureTitle);
    }

    if (loaded) {
        ignoreErrors([&] {
            if (!o.drive.isEmpty())
                platform::Drives::setCurrentDrive(o.drive.at(0));
        });
        ignoreErrors([&] { platform::Drives::setCurrentDir(o.folder); });
        if (o.makeCurrent) {
            try {
                gCurrentImage = o.makeCurrent(o.path);
            } catch (const platform::Error& e) {
                recover(o.keepFailureText + gCrLfCrLf + e.description() + QStringLiteral("..."), kTitle);
                loaded = false;
            }
        } else {
            gCurrentImage = o.path;
        }
    }
    if (loaded) {
        ignoreErrors([&] { f.setCaption(QStringLiteral("Corvala - [") + gCurrentImage + QStringLiteral("]")); });
        // The variable itself: a path entered in the recent list gets its drive letter upper-cased.
        ignoreErrors([] { AddRecentFile(gCurrentImage); });
        ignoreErrors([] { EnableImageCommands(); });
        // Before the full-screen view: that command does nothing while the hourglass shows.
        ui::Screen::setMousePointer(ui::kDefault);
        if (gViewFullScreen)
            ignoreErrors([&] { f.mnuFullScreen_Click(); });
    }
    ignoreErrors([&] { f.picFrame->setVisible(true); });
    if (o.chooser)
        ignoreErrors([&] { o.chooser->Unload(); });
}

} // namespace browse
