// The percent resize commands and ResizeImage.
#include "editing/Resize.h"

#include "app/MainModule.h"
#include "editing/EditFrame.h"
#include "imaging/Bytes.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

using platform::ignoreErrors;
using namespace editing;

namespace {
const QString kTitle = QStringLiteral("Corvala");
} // namespace

bool ResizeRefused(qint32 newWidth, qint32 newHeight)
{
    const double px = ui::Screen::TwipsPerPixelX(), py = ui::Screen::TwipsPerPixelY();
    const qint64 w = pixelsX(newWidth), h = pixelsY(newHeight);
    // The 16-pixel rule refuses only when both sides are below it; a side that would
    // vanish, or a picture larger than any picture may be, is refused as well.
    if ((16 * px > newWidth && 16 * py > newHeight) || w < 1 || h < 1) {
        ui::MsgBox(QStringLiteral("You may not make the current image any smaller..."), ui::kInformation + ui::kOKOnly,
                   kTitle);
        return true;
    }
    if ((10000 * px < newWidth && 10000 * py < newHeight) || !imaging::sizeAllowed(w, h)) {
        ui::MsgBox(QStringLiteral("You may not make the current image any larger..."), ui::kInformation + ui::kOKOnly,
                   kTitle);
        return true;
    }
    return false;
}

void ResizeImage(qint32 newWidth, qint32 newHeight)
{
    MainViewFrm& f = MainViewFrm::instance();
    if (ResizeRefused(newWidth, newHeight))
        return;
    toScratch(f);
    try {
        const QImage source = f.PictureTemp->Picture();
        const int w = pixelsX(newWidth), h = pixelsY(newHeight);
        const QImage scaled = source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (source.isNull() || scaled.isNull())
            throw platform::Error(platform::err::OutOfMemory);
        f.MainImage->setPicture(QImage());
        ui::DoEvents();
        f.MainImage->setWidth(newWidth);
        f.MainImage->setHeight(newHeight);
        ui::DoEvents();
        f.MainImage->PaintPicture(scaled, 0, 0);
        ui::DoEvents();
    } catch (const platform::Error& e) {
        // The picture stays as it was, and there is nothing to undo.
        ignoreErrors([&] { f.MainImage->setPicture(f.PictureTemp->Picture()); });
        emptyScratch(f);
        withdrawUndo(f);
        normalPointer();
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to resize the current image.") + gCrLfCrLf + e.description() +
                           QStringLiteral("..."),
                       ui::kCritical + ui::kOKOnly, kTitle);
        });
        return;
    }
    emptyScratch(f);
    ui::DoEvents();
    if (!commitEdit(f, kWriteFailed))
        return;
    ignoreErrors([&] { f.mnuAnimatedGIF->setEnabled(false); });
}

namespace {

void percentCommand(MainViewFrm& f, const QString& undoCaption, double factor)
{
    if (busy() || gCurrentImage.isEmpty())
        return;
    ignoreErrors([] { hourglass(); });
    eraseSelection(f);
    qint32 newWidth = 0, newHeight = 0;
    const int error = ignoreErrors([&] {
        const double W = f.MainImage->Width(), H = f.MainImage->Height();
        newWidth = platform::CLng(W + W * factor);
        newHeight = platform::CLng(H + H * factor);
    });
    if (error == 0) {
        // The undo step only once the size is allowed: a refused resize offers no Undo.
        bool refused = true;
        ignoreErrors([&] { refused = ResizeRefused(newWidth, newHeight); });
        if (!refused) {
            takeUndoStep(f, undoCaption);
            ResizeImage(newWidth, newHeight);
        }
    }
    normalPointer();
}

} // namespace

void MainViewFrm::mnu25Smaller_Click() { percentCommand(*this, QStringLiteral("&Undo Resize 25% Smaller"), -0.25); }
void MainViewFrm::mnu25Larger_Click() { percentCommand(*this, QStringLiteral("&Undo Resize 25% Larger"), 0.25); }
void MainViewFrm::mnu50Smaller_Click() { percentCommand(*this, QStringLiteral("&Undo Resize 50% Smaller"), -0.5); }
void MainViewFrm::mnu50Larger_Click() { percentCommand(*this, QStringLiteral("&Undo Resize 50% Larger"), 0.5); }
