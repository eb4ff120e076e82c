// Opening a picture from the main window's lists (recent pictures, favorites), Reload Image
// and Temporary File.
#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "editing/EditFrame.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");

// A message box inside the topmost bracket.
int bracketedBox(MainViewFrm& f, const QString& text, int style)
{
    launch::LeaveTopmost(f);
    const int answer = ui::MsgBox(text, style, kTitle);
    launch::TakeTopmost(f);
    return answer;
}

// The default picture in place of the current one, as after a failed open.
void showNoPicture(MainViewFrm& f)
{
    // Both callers may arrive with picFrame hidden and a load half done, so the steps up to the
    // final DoEvents are guarded one by one: a failing one does not keep the later ones, above all
    // showing the frame again, from running. The pointer is left to the callers, which call
    // editing::normalPointer() next.
    ignoreErrors([&] { f.MainImage->setPicture(f.ImageDefault->Picture()); });
    ignoreErrors([&] { f.setCaption(kTitle); });
    gCurrentImage.clear();
    ignoreErrors([] { DisableImageCommands(); });
    ignoreErrors([&] { f.Form_Resize(); });
    ignoreErrors([&] { f.hsbPict->setValue(0); });
    ignoreErrors([&] { f.vsbPict->setValue(0); });
    ignoreErrors([&] { f.picFrame->setVisible(true); });
    ui::DoEvents();
}

// The picture of a recent item or a favorite. fromRecent: the recent items let events run
// once more after the system's recent documents.
void openFromList(MainViewFrm& f, const QString& p, const QString& failureText, bool fromRecent)
{
    // Both checks come before this function touches the pointer, the frame or gCurrentImage, so
    // returning here needs no cleanup.
    if (editing::busy())
        return;
    if (!UnsavedImageCheck())
        return;
    try {
        // Upper-casing lets a lower-case drive letter match. For "a:\cat.bmp", drive becomes "A:\"
        // and Mid(p, 4), which counts from 1, leaves "cat.bmp" for the message.
        const QString drive = platform::UCase(platform::Left(p, 3));
        if (drive == QLatin1String("A:\\") || drive == QLatin1String("B:\\")) {
            const QString q = QStringLiteral("\"");
            gMsgAnswer = static_cast<qint16>(bracketedBox(
                f,
                QStringLiteral("Insert the disk that contains the file:") + gCrLfCrLf + platform::Mid(p, 4) + gCrLfCrLf +
                    QStringLiteral("...into Floppy Drive ") + drive + gCrLfCrLf + QStringLiteral("Press the ") + q +
                    QStringLiteral("OK") + q + QStringLiteral(" button to continue."),
                ui::kOKCancel + ui::kInformation));
            // Cancel leaves while the old picture is still shown and named; the hourglass and the
            // hidden frame come later.
            if (gMsgAnswer == ui::kCancel)
                return;
        }
        editing::hourglass();
        // The frame stays hidden while the picture is swapped, laid out and scrolled back to its
        // corner. Success shows it again further down, failure does so through showNoPicture.
        f.picFrame->setVisible(false);
        ui::DoEvents();
        f.MainImage->setPicture(ui::LoadPicture(p));
        f.Form_Resize();
        f.hsbPict->setValue(0);
        f.vsbPict->setValue(0);
    } catch (const platform::Error& e) {
        // An error from layout or scrolling lands here as well as one from loading.
        // RemoveRecentIfMissing may rewrite the recent entries, so p must not refer to one of
        // them.
        bracketedBox(f, failureText + gCrLfCrLf + p + gCrLfCrLf + e.description() + QStringLiteral("..."),
                     ui::kOKOnly + ui::kCritical);
        showNoPicture(f);
        ignoreErrors([&] { RemoveRecentIfMissing(p); });
        editing::normalPointer();
        return;
    }
    // The current drive and folder follow the opened file. For "C:\Pics\a.bmp" the last backslash
    // is at index 7, so Left takes 8 characters, "C:\Pics\". A failure here does not undo the
    // open.
    ignoreErrors([&] { platform::Drives::setCurrentDrive(p.at(0)); });
    ignoreErrors([&] { platform::Drives::setCurrentDir(platform::Left(p, p.lastIndexOf(QLatin1Char('\\')) + 1)); });
    // Set after the load has succeeded, so gCurrentImage does not name a file that could not be
    // read.
    gCurrentImage = p;
    // The + 2 steps past the backslash and turns an index counted from 0 into a position counted
    // from 1: index 7 gives position 9, the "a" of "a.bmp".
    gCurrentImageName = platform::Mid(gCurrentImage, gCurrentImage.lastIndexOf(QLatin1Char('\\')) + 2);
    ignoreErrors([&] { f.setCaption(QStringLiteral("Corvala - [") + gCurrentImage + QStringLiteral("]")); });
    ignoreErrors([] { EnableImageCommands(); });
    ignoreErrors([&] { f.picFrame->setVisible(true); });
    ui::DoEvents();
    if (gUseRecentDocuments) {
        ignoreErrors([&] { AddToRecentDocuments(p); });
        if (fromRecent)
            ui::DoEvents();
    }
    editing::normalPointer();
    // Full screen comes last, when the picture, the caption and the normal pointer are already in
    // place.
    if (gViewFullScreen)
        ignoreErrors([&] { f.mnuFullScreen_Click(); });
}

void openRecent(MainViewFrm& f, const QString& path)
{
    // A copy: the failure path may move the recent entries.
    openFromList(f, QString(path), QStringLiteral("Unable to open the recent file:"), true);
}

} // namespace

// The seven handlers differ just in the global they pass. They pass it by reference, and
// openRecent makes the copy.
void MainViewFrm::mnuLast1_Click() { openRecent(*this, gRecent1); }
void MainViewFrm::mnuLast2_Click() { openRecent(*this, gRecent2); }
void MainViewFrm::mnuLast3_Click() { openRecent(*this, gRecent3); }
void MainViewFrm::mnuLast4_Click() { openRecent(*this, gRecent4); }
void MainViewFrm::mnuLast5_Click() { openRecent(*this, gRecent5); }
void MainViewFrm::mnuLast6_Click() { openRecent(*this, gRecent6); }
void MainViewFrm::mnuLast7_Click() { openRecent(*this, gRecent7); }

void MainViewFrm::mnuFavoritesList_Click(int Index)
{
    // The menu index counts from 0 but the favorites are stored from slot 1: with a
    // FavoriteFileCount of 3, indexes 0 to 2 read slots 1 to 3.
    if (Index < 0 || Index >= FavoriteFileCount)
        return;
    openFromList(*this, QString(gFavoriteFile[size_t(Index) + 1]),
                 QStringLiteral("Unable to open file from your favorites list:"), false);
}

void MainViewFrm::mnuReloadImage_Click()
{
    // Reloading needs a current file name; with none there is nothing to read again.
    if (editing::busy() || gCurrentImage.isEmpty())
        return;
    editing::hourglass();
    // The selection is dealt with before its picture is replaced. The flag is cleared even if
    // DrawLine fails, because that error is ignored.
    if (mSelectionDrawn) {
        ignoreErrors([this] { DrawLine(mSelStartX, mSelStartY, mSelEndX, mSelEndY); });
        mSelectionDrawn = false;
    }
    ignoreErrors([this] { picFrame->setVisible(false); });
    // Stays false when loading throws. The old picture, its layout and its scroll position are
    // then kept, unlike openFromList, which falls back to the default picture.
    bool loaded = false;
    try {
        MainImage->setPicture(ui::LoadPicture(gCurrentImage));
        loaded = true;
    } catch (const platform::Error& e) {
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to reload the current image file.") + gCrLfCrLf + e.description() +
                           QStringLiteral("..."),
                       ui::kOKOnly + ui::kCritical, kTitle);
        });
    }
    if (loaded) {
        ignoreErrors([this] { Form_Resize(); });
        ignoreErrors([this] { hsbPict->setValue(0); });
        ignoreErrors([this] { vsbPict->setValue(0); });
    }
    ui::DoEvents();
    editing::normalPointer();
    ignoreErrors([this] { picFrame->setVisible(true); });
}

void MainViewFrm::mnuTempFile_Click()
{
    if (editing::busy())
        return;
    if (editing::isTemporaryPicture(gCurrentImage)) {
        ignoreErrors([] {
            ui::MsgBox(QStringLiteral("The temporary image file that was last created is already open..."),
                       ui::kOKOnly + ui::kInformation, kTitle);
        });
        return;
    }
    ignoreErrors([] { editing::hourglass(); });
    ignoreErrors([this] { picFrame->setVisible(false); });
    ui::DoEvents();
    // Changes the current file and the caption together, since two places may be tried below.
    const auto name = [this](const QString& path) {
        gCurrentImage = path;
        ignoreErrors([this] { setCaption(QStringLiteral("Corvala - [") + gCurrentImage + QStringLiteral("]")); });
    };
    // The name has to be set before loading, because the load reads its path from gCurrentImage.
    ignoreErrors([&] { name(editing::tempUntitled()); });
    try {
        // The inner try covers the first place alone. If that load fails, the second place is
        // named and tried, and an error from there goes on to the outer catch.
        try {
            MainImage->setPicture(ui::LoadPicture(gCurrentImage));
        } catch (const platform::Error&) {
            name(editing::appUntitled());
            MainImage->setPicture(ui::LoadPicture(gCurrentImage));
        }
        // These steps are unguarded on purpose of the outer try: an error in one of them also ends
        // in the message and the default picture.
        Form_Resize();
        hsbPict->setValue(0);
        vsbPict->setValue(0);
        EnableImageCommands();
        picFrame->setVisible(true);
        editing::normalPointer();
        if (gViewFullScreen)
            mnuFullScreen_Click();
    } catch (const platform::Error&) {
        bracketedBox(*this,
                     QStringLiteral("Unable to import ") + kTitle + QStringLiteral("'s temporary file.") + gCrLfCrLf +
                         QStringLiteral("Image may have already been deleted and/or moved..."),
                     ui::kOKOnly + ui::kCritical);
        // Also clears gCurrentImage, which was set before the load and would otherwise name a
        // picture that is not shown.
        showNoPicture(*this);
        editing::normalPointer();
    }
}
