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

// Works in twips for the two-sided limits and in pixels for the single-side ones. Since both sides
// must break a two-sided limit, 15 x 15 pixels is refused while 10 x 400 passes.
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
    // A picture of 12000 x 500 pixels gets past the first test, because only one side is over, so
    // sizeAllowed decides it.
    if ((10000 * px < newWidth && 10000 * py < newHeight) || !imaging::sizeAllowed(w, h)) {
        ui::MsgBox(QStringLiteral("You may not make the current image any larger..."), ui::kInformation + ui::kOKOnly,
                   kTitle);
        return true;
    }
    return false;
}

// Returns nothing, so a caller cannot tell a refused or failed resize from a finished one.
void ResizeImage(qint32 newWidth, qint32 newHeight, PictureEdit& edit)
{
    MainViewFrm& f = MainViewFrm::instance();
    if (ResizeRefused(newWidth, newHeight))
        return;
    // The refusal test above guarantees that both sides are at least one pixel here.
    const int w = pixelsX(newWidth), h = pixelsY(newHeight);
    if (!changePicture(f, edit, QStringLiteral("Unable to resize the current image."), [&](const QImage& source) {
            return source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }))
        return;
    // Reached only once the stretched picture is in place; a failed commit leaves the menu item
    // below untouched.
    if (!edit.commit(kWriteFailed))
        return;
    ignoreErrors([&] { f.mnuAnimatedGIF->setEnabled(false); });
}

namespace {

// The factor is a signed share of the present size: -0.25 turns a width of 3000 twips into 2250.
void percentCommand(MainViewFrm& f, const QString& undoCaption, double factor)
{
    if (busy() || gCurrentImage.isEmpty())
        return;
    PictureEdit edit(f, undoCaption);
    if (!startPictureEdit(f, edit))
        return;
    qint32 newWidth = 0, newHeight = 0;
    // An error in this arithmetic skips the resize, so the zero sizes are never passed on.
    const int error = ignoreErrors([&] {
        const double W = f.MainImage->Width(), H = f.MainImage->Height();
        newWidth = platform::CLng(W + W * factor);
        newHeight = platform::CLng(H + H * factor);
    });
    // A refused size offers no Undo: the undo step is taken only by a commit.
    if (error == 0)
        ignoreErrors([&] { ResizeImage(newWidth, newHeight, edit); });
    // Runs after success, refusal and failure alike, since ResizeImage does not report which
    // occurred.
    normalPointer();
}

} // namespace

// Each command works from the current size, so smaller and larger do not cancel out: 400 pixels
// less 50% is 200, and 50% more is 300.
void MainViewFrm::mnu25Smaller_Click() { percentCommand(*this, QStringLiteral("&Undo Resize 25% Smaller"), -0.25); }
void MainViewFrm::mnu25Larger_Click() { percentCommand(*this, QStringLiteral("&Undo Resize 25% Larger"), 0.25); }
void MainViewFrm::mnu50Smaller_Click() { percentCommand(*this, QStringLiteral("&Undo Resize 50% Smaller"), -0.5); }
void MainViewFrm::mnu50Larger_Click() { percentCommand(*this, QStringLiteral("&Undo Resize 50% Larger"), 0.5); }
