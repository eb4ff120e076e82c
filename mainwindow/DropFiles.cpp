// Files dropped on the main window: the window, the frame and the picture all run one handler.
#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "slideshow/SlideShowFile.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");

// Makes a file's drive and folder current and leaves its name in gCurrentImageName.
// Only an absolute drive path names a drive and folder; anything else (a network path
// the shortcut reader handed back) leaves the current drive and folder as they are.
void makeFolderCurrent(const QString& path)
{
    QString full = path;
    ignoreErrors([&] { full = platform::fullPath(path); });
    const int slash = int(full.lastIndexOf(QLatin1Char('\\')));
    gCurrentImageName = full.mid(slash + 1);
    const bool drivePath = full.size() >= 3 && full.at(0).isLetter() && full.at(1) == QLatin1Char(':') &&
                           full.at(2) == QLatin1Char('\\');
    if (!drivePath)
        return;
    ignoreErrors([&] { platform::Drives::setCurrentDrive(full.at(0)); });
    ignoreErrors([&] { platform::Drives::setCurrentDir(platform::Left(full, slash + 1)); });
}

} // namespace

void MainViewFrm::Form_OLEDragDrop(ui::DataObject& Data, int& Effect, int Button, int Shift, float X, float Y)
{
    MainImage_OLEDragDrop(Data, Effect, Button, Shift, X, Y);
}

void MainViewFrm::picFrame_OLEDragDrop(ui::DataObject& Data, int& Effect, int Button, int Shift, float X, float Y)
{
    MainImage_OLEDragDrop(Data, Effect, Button, Shift, X, Y);
}

// Only the first dropped file counts. A picture becomes the current picture, a shortcut is
// followed, a slide show plays full screen; folders, PCX and TGA pictures and empty shows
// are refused with a message.
void MainViewFrm::MainImage_OLEDragDrop(ui::DataObject& Data, int& Effect, int Button, int Shift, float X, float Y)
{
    const auto finish = [this] {
        ui::Screen::setMousePointer(ui::kDefault);
        ignoreErrors([this] { launch::TakeTopmost(*this); });
    };
    const auto notice = [](const QString& text) { ignoreErrors([&] { ui::MsgBox(text, ui::kInformation, kTitle); }); };

    ignoreErrors([this] {
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
        update();
        ui::DoEvents();
    });
    ignoreErrors([this] { launch::LeaveTopmost(*this); });

    QString name;
    ignoreErrors([&] {
        if (Data.FilesCount() < 1)
            return;
        const QString first = Data.Files(1);
        if (platform::UCase(platform::Right(first, 4)) == QLatin1String(".LNK"))
            name = ResolveShortcutTarget(first);
        else
            name = first;
    });
    if (name.isEmpty()) {
        notice(QStringLiteral("An unexpected error occurred while getting filename that was dropped here, unable to open file..."));
        finish();
        return;
    }
    if (platform::folderExists(platform::withBackslash(name))) {
        notice(QStringLiteral("You may not drop a folder here, unable to open..."));
        finish();
        return;
    }

    try {
        const QString ending = platform::UCase(platform::Right(name, 4));
        if (ending == QLatin1String(".TGA") || ending == QLatin1String(".PCX")) {
            notice(ending +
                   QStringLiteral(" files must be imported into Corvala and then saved as a supported format first, unable to open:") +
                   gCrLfCrLf + name);
            finish();
            return;
        }
        if (ending == QLatin1String(".CVQ")) {
            LoadSlideShowFile(name);
            if (gSlideFile[0].isEmpty()) {
                notice(QStringLiteral("This slide show file does not contain any images, nothing to show..."));
                finish();
                return;
            }
            // The player finds pictures named relative to the show in the current folder.
            // The player takes over from here (pointer and topmost state); a show never
            // touches the current picture, so nothing of this reaches the picture's error path.
            makeFolderCurrent(name);
            gFullViewIsShow = platform::True;
            gShowStartedDirect = platform::True;
            ignoreErrors([] { FullViewFrm::instance().Show(); });
            return;
        }

        if (launch::CurrentPictureIsUnsaved()) {
            gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("The current file has not been saved.") + gCrLfCrLf +
                                                            QStringLiteral("Discard changes and continue?"),
                                                        ui::kQuestion + ui::kYesNo, kTitle));
            if (gMsgAnswer == ui::kNo) {
                ignoreErrors([this] { launch::TakeTopmost(*this); });
                ui::Screen::setMousePointer(ui::kDefault);
                return;
            }
        }

        picFrame->setVisible(false);
        ui::DoEvents();
        MainImage->setPicture(ui::LoadPicture(name));
        Form_Resize();
        hsbPict->setValue(0);
        vsbPict->setValue(0);
        gCurrentImage = name;
    } catch (const platform::Error& e) {
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to display image, an unexpected error occurred during the drag and drop operation.") +
                           gCrLfCrLf + e.description() + QStringLiteral("..."),
                       ui::kCritical, kTitle + QStringLiteral(" - [Drag & Drop Error]"));
        });
        ignoreErrors([this] { MainImage->setPicture(ImageDefault->Picture()); });
        ignoreErrors([this] { setCaption(kTitle); });
        gCurrentImage.clear();
        ignoreErrors([] { DisableImageCommands(); });
        ignoreErrors([this] { Form_Resize(); });
        ignoreErrors([this] { hsbPict->setValue(0); });
        ignoreErrors([this] { vsbPict->setValue(0); });
        ignoreErrors([this] { picFrame->setVisible(true); });
        finish();
        return;
    }

    makeFolderCurrent(gCurrentImage);
    ignoreErrors([this] { setCaption(QStringLiteral("Corvala - [") + gCurrentImage + QStringLiteral("]")); });
    ignoreErrors([] { AddRecentFile(gCurrentImage); });
    ignoreErrors([] { EnableImageCommands(); });
    ignoreErrors([this] { picFrame->setVisible(true); });
    finish();

    if (gViewFullScreen)
        mnuFullScreen_Click();
}
