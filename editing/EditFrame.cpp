// The edit command frame, Undo, Clear Screen and the switching of the picture commands.
#include "editing/EditFrame.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "imaging/Picture.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

#include <QKeySequence>
#include <algorithm>
#include <cstdlib>
#include <QPainter>

using platform::ignoreErrors;

namespace editing {

const QString kWriteFailed = QStringLiteral("Unable to write edited image to a temporary file.");

namespace {
const QString kTitle = QStringLiteral("Corvala");
const QString kCantUndo = QStringLiteral("Can't Undo");
QString undoCopyPath() { return GetTempDir() + QStringLiteral("~undo.tmp"); }

// The undo copy is the program's own scratch file, whatever the picture's permissions: a
// read-only one would refuse the next undo step and the delete at exit. Made writable after
// each step, and before it, for one left read-only by an earlier run (none there: nothing to do).
void makeUndoCopyWritable() { ignoreErrors([] { platform::SetAttr(undoCopyPath(), platform::Normal); }); }
} // namespace

bool busy() { return ui::Screen::MousePointer() != ui::kDefault; }

void hourglass()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void normalPointer() { ui::Screen::setMousePointer(ui::kDefault); }

QString tempUntitled() { return GetTempDir() + QStringLiteral("Untitled.BMP"); }
QString appUntitled() { return gAppPath + QStringLiteral("Untitled.BMP"); }

bool isTemporaryPicture(const QString& path)
{
    // Exact spelling, as the check always compared.
    return path == tempUntitled() || path == appUntitled();
}

void takeUndoStep(MainViewFrm& f, const QString& caption)
{
    ignoreErrors([&] { f.mnuUndo->setCaption(caption); });
    SaveUndoCopy();
}

void withdrawUndo(MainViewFrm& f)
{
    ignoreErrors([&] {
        f.mnuUndo->setCaption(kCantUndo);
        f.mnuUndo->setEnabled(false);
    });
}

void eraseSelection(MainViewFrm& f)
{
    ignoreErrors([&] {
        if (f.mSelectionDrawn)
            f.DrawLine(f.mSelStartX, f.mSelStartY, f.mSelEndX, f.mSelEndY);
    });
    f.mSelectionDrawn = false;
}

void layOut(MainViewFrm& f)
{
    ignoreErrors([&] { f.Form_Resize(); });
    ignoreErrors([&] { f.hsbPict->setValue(0); });
    ignoreErrors([&] { f.vsbPict->setValue(0); });
}

// ---- An edit under way ----------------------------------------------------------------------

namespace {
PictureEdit* gRunningEdit = nullptr;

QString folderOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('\\')) + 1); }
} // namespace

PictureEdit::PictureEdit(MainViewFrm& f, const QString& undoCaption)
    : f_(f), undoCaption_(undoCaption), source_(gCurrentImage), outer_(gRunningEdit), input_(f, {kClearScreenKey})
{
    gRunningEdit = this;
}

PictureEdit::~PictureEdit() { gRunningEdit = outer_; }

void PictureEdit::cancelRunning()
{
    for (PictureEdit* e = gRunningEdit; e; e = e->outer_)
        e->cancelled_ = true;
}

bool PictureEdit::yield()
{
    ui::DoEvents();
    return !cancelled_;
}

bool PictureEdit::commit(const QString& sentence)
{
    if (cancelled_)
        return false;
    // The scratch box is left as every edit leaves it.
    emptyScratch(f_);
    ignoreErrors([&] { nameTemporaryPicture(f_); });
    // The new picture is whole on disk before the undo copy or the temporary picture change.
    QString fresh;
    try {
        fresh = writeBeside(f_, gCurrentImage);
    } catch (const platform::Error& e) {
        recover(f_, sentence, e);
        return false;
    }
    const bool renamed = keepUndoCopy();
    try {
        platform::FileMove(fresh, gCurrentImage);
    } catch (const platform::Error& e) {
        // The temporary picture goes back as it was, read-only too.
        if (renamed)
            ignoreErrors([&] {
                platform::FileMove(undoCopyPath(), source_);
                if (sourceReadOnly_)
                    platform::SetAttr(source_, platform::ReadOnly);
            });
        ignoreErrors([&] { platform::KillExact(fresh); });
        recover(f_, sentence, e);
        return false;
    }
    return true;
}

QString writeBeside(MainViewFrm& f, const QString& target)
{
    const QString fresh = folderOf(target) + QStringLiteral("~edit.tmp");
    int number = 0;
    if (!imaging::saveTemporaryBmp(fresh, persistentImage(f), nullptr, &number))
        throw platform::Error(number ? number : platform::err::PathFileAccess, target);
    return fresh;
}

bool PictureEdit::keepUndoCopy()
{
    bool renamed = false;
    try {
        // The temporary picture that the commit replaces is itself the undo copy: renamed, not
        // copied. Any other file (the user's own picture) is copied.
        makeUndoCopyWritable();
        if (source_ == gCurrentImage && platform::fileExists(source_)) {
            ignoreErrors([&] { sourceReadOnly_ = platform::GetAttr(source_) & platform::ReadOnly; });
            platform::FileMove(source_, undoCopyPath());
            renamed = true;
        } else {
            platform::FileCopy(source_, undoCopyPath());
        }
        makeUndoCopyWritable();
        ignoreErrors([&] {
            f_.mnuUndo->setCaption(undoCaption_);
            f_.mnuUndo->setEnabled(true);
        });
    } catch (const platform::Error&) {
        withdrawUndo(f_);
    }
    return renamed;
}

bool startPictureEdit(MainViewFrm& f, PictureEdit& edit)
{
    ignoreErrors([] { ui::Screen::setMousePointer(ui::kHourglass); });
    if (!edit.yield())
        return false;
    eraseSelection(f);
    return true;
}

bool showEdited(MainViewFrm& f, PictureEdit& edit, const QImage& image)
{
    ignoreErrors([&] { f.MainImage->setPicture(QImage()); });
    // A new size reaches the window's layout, which lets events run.
    ignoreErrors([&] { f.MainImage->resize(image.size()); });
    if (edit.cancelled())
        return false;
    ignoreErrors([&] { f.MainImage->PaintPicture(image, 0, 0); });
    return true;
}

bool changePicture(MainViewFrm& f, PictureEdit& edit, const QString& failure,
                   const std::function<QImage(const QImage&)>& make)
{
    try {
        const QImage source = persistentImage(f);
        const QImage edited = source.isNull() ? QImage() : make(source);
        if (edited.isNull())
            throw platform::Error(platform::err::OutOfMemory);
        return showEdited(f, edit, edited) && edit.yield();
    } catch (const platform::Error& e) {
        reportEditFailure(failure, e);
        return false;
    }
}

void openEditDialog(MainViewFrm& f, const std::function<void()>& show)
{
    if (busy() || gCurrentImage.isEmpty())
        return;
    {
        // Clear Screen reaches the window while the hourglass lets events run; other keys
        // wait for the dialog.
        const ui::TakesInputWhileRunning input(f, {kClearScreenKey});
        ignoreErrors([] { hourglass(); });
        if (gCurrentImage.isEmpty()) {
            normalPointer();
            return;
        }
        eraseSelection(f);
    }
    ignoreErrors([&] { launch::LeaveTopmost(f); });
    ignoreErrors(show);
    ignoreErrors([&] { launch::TakeTopmost(f); });
    normalPointer();
}

void reportEditFailure(const QString& sentence, const platform::Error& e)
{
    normalPointer();
    ignoreErrors([&] {
        ui::MsgBox(sentence + gCrLfCrLf + e.description() + QStringLiteral("..."), ui::kCritical + ui::kOKOnly, kTitle);
    });
}

void emptyScratch(MainViewFrm& f)
{
    ignoreErrors([&] {
        f.PictureTemp->setPicture(QImage());
        f.PictureTemp->setWidth(0);
        f.PictureTemp->setHeight(0);
    });
}

QString temporaryPicturePath()
{
    QString path = tempUntitled();
    ignoreErrors([&] {
        if (platform::fileExists(path) && (platform::GetAttr(path) & platform::ReadOnly))
            path = gAppPath + QStringLiteral("Untitled.") + platform::Right(path, 3);
    });
    return path;
}

void nameTemporaryPicture(MainViewFrm& f)
{
    gCurrentImage = temporaryPicturePath();
    f.setCaption(QStringLiteral("Corvala - [") + gCurrentImage + QStringLiteral("]"));
}

void writeTemporaryPicture(MainViewFrm& f)
{
    int number = 0;
    if (!imaging::saveTemporaryBmp(gCurrentImage, persistentImage(f), nullptr, &number))
        throw platform::Error(number ? number : platform::err::PathFileAccess, gCurrentImage);
}

void finishEdit(MainViewFrm& f)
{
    ignoreErrors([&] { f.mnuAnimatedGIF->setEnabled(false); });
    normalPointer();
}

void recover(MainViewFrm& f, const QString& sentence, const platform::Error& e)
{
    reportEditFailure(sentence, e);
    gCurrentImage.clear();
    f.mnuClear_Click();
}

QImage persistentImage(MainViewFrm& f)
{
    QImage image = f.MainImage->Image();
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

void drawAsCanvas(MainViewFrm& f, const QImage& image)
{
    f.MainImage->setPicture(QImage());
    f.MainImage->resize(image.size());
    f.MainImage->PaintPicture(image, 0, 0);
}

int pixelsX(double twips) { return ui::twipsToPixelsX(twips); }
int pixelsY(double twips) { return ui::twipsToPixelsY(twips); }
double twipsX(int pixels) { return ui::pixelsToTwipsX(pixels); }
double twipsY(int pixels) { return ui::pixelsToTwipsY(pixels); }

Selection selectionPixels(MainViewFrm& f)
{
    const int x1 = pixelsX(f.mSelStartX), y1 = pixelsY(f.mSelStartY);
    const int x2 = pixelsX(f.mSelEndX), y2 = pixelsY(f.mSelEndY);
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

} // namespace editing

using namespace editing;

void SaveUndoCopy()
{
    MainViewFrm& f = MainViewFrm::instance();
    try {
        makeUndoCopyWritable();
        platform::FileCopy(gCurrentImage, undoCopyPath());
        makeUndoCopyWritable();
        f.mnuUndo->setEnabled(true);
    } catch (const platform::Error&) {
        withdrawUndo(f);
    }
}

bool UnsavedImageCheck()
{
    if (!isTemporaryPicture(gCurrentImage))
        return true;
    gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("The current file has not been saved.") + gCrLfCrLf +
                                                    QStringLiteral("Discard changes and continue?"),
                                                ui::kQuestion + ui::kYesNo, kTitle));
    return gMsgAnswer != ui::kNo;
}

// ---- Undo -----------------------------------------------------------------------------------

void MainViewFrm::mnuUndo_Click()
{
    if (busy())
        return;
    // Inside the frame like every edit: Del (Clear Screen) while Undo lets events run cancels
    // it, with nothing shown, written or named. Undo takes no undo step of its own.
    PictureEdit edit(*this, QString());
    ignoreErrors([] { ui::Screen::setMousePointer(ui::kHourglass); });
    if (!edit.yield())
        return;
    // Undo writes only to a temporary picture: after a refused or failed edit the current
    // picture may still be the user's own file, which is never overwritten.
    const QString target = isTemporaryPicture(gCurrentImage) ? gCurrentImage : temporaryPicturePath();
    try {
        const QImage previous = ui::LoadPicture(undoCopyPath());
        MainImage->setPicture(previous);
        // The new size reaches the window's layout, which lets events run.
        if (edit.cancelled())
            return;
        // Written whole beside the temporary picture and renamed into place: a failed write
        // leaves the temporary picture as it was.
        const QString fresh = writeBeside(*this, target);
        try {
            platform::FileMove(fresh, target);
        } catch (const platform::Error&) {
            ignoreErrors([&] { platform::KillExact(fresh); });
            throw;
        }
    } catch (const platform::Error& e) {
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to undo changes.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                       ui::kExclamation + ui::kOKOnly, kTitle);
        });
        normalPointer();
        return;
    }
    if (gCurrentImage != target)
        nameTemporaryPicture(*this);
    layOut(*this);
    withdrawUndo(*this);
    ui::DoEvents();
    normalPointer();
}

// ---- Clear Screen ---------------------------------------------------------------------------

// No busy test: Clear Screen is also the recovery of commands that show the hourglass.
void MainViewFrm::mnuClear_Click()
{
    if (!UnsavedImageCheck())
        return;
    // An edit that let events run (Del) has lost its picture: it commits nothing.
    PictureEdit::cancelRunning();
    ignoreErrors([] { hourglass(); });
    ignoreErrors([this] { picFrame->setVisible(false); });
    ignoreErrors([this] {
        MainImage->setPicture(QImage());
        MainImage->setPicture(ImageDefault->Picture());
    });
    ignoreErrors([this] { setCaption(QStringLiteral("Corvala")); });
    gCurrentImage.clear();
    DisableImageCommands();
    layOut(*this);
    ignoreErrors([this] { picFrame->setVisible(true); });
    normalPointer();
}

// ---- Picture commands -----------------------------------------------------------------------

namespace {

// The picture commands in their order; mnuEdit and CmdFullScreen are shown and hidden,
// the others enabled and disabled.
std::vector<ui::Menu*> pictureMenus(MainViewFrm& f)
{
    return {f.mnuSaveCopy,    f.mnuExploreFolder,       f.mnuImageSize,     f.mnuFullScreen,
            f.mnuAnimatedGIF, f.mnuEdit,                f.mnuExportBMP,     f.mnuExportJPG,
            f.mnuSetWallpaper, f.mnuDeleteCurrentImage, f.mnuImportPalette, f.mnuFavoritesAdd,
            f.mnuRenameCurrentImg, f.mnuMoveCurrentImg};
}

// The shortcuts of a hidden Edit menu do nothing: its items' keys live only while it shows.
void setEditShortcuts(ui::Menu* menu, bool live)
{
    for (ui::Menu* m : menu->items()) {
        if (!m->Shortcut().isEmpty())
            m->action()->setShortcut(live ? QKeySequence(m->Shortcut()) : QKeySequence());
        setEditShortcuts(m, live);
    }
}

void switchPictureCommands(MainViewFrm& f, bool on)
{
    for (ui::Menu* m : pictureMenus(f)) {
        if (m == f.mnuEdit) {
            ignoreErrors([&] {
                m->setVisible(on);
                setEditShortcuts(m, on);
            });
            ignoreErrors([&] { f.CmdFullScreen->setVisible(on); });
        } else if (m == f.mnuAnimatedGIF && on) {
            ignoreErrors([&] {
                m->setEnabled(platform::UCase(platform::Right(gCurrentImage, 4)) == QLatin1String(".GIF"));
            });
        } else {
            ignoreErrors([&] { m->setEnabled(on); });
        }
    }
}

} // namespace

void DisableImageCommands()
{
    if (!ui::isLoaded<MainViewFrm>())
        return;
    switchPictureCommands(MainViewFrm::instance(), false);
}

void EnableImageCommands()
{
    if (!ui::isLoaded<MainViewFrm>())
        return;
    MainViewFrm& f = MainViewFrm::instance();
    withdrawUndo(f);
    switchPictureCommands(f, true);
}
