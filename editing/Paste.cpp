// Paste: the clipboard's picture into the selection, over the picture, or in its middle.
#include "app/MainModule.h"
#include "editing/Clipboard.h"
#include "editing/EditFrame.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

#include <algorithm>

using platform::ignoreErrors;
using namespace editing;

namespace {

const QString kTitle = QStringLiteral("Corvala");

// Draws the part (sx, sy, sw, sh) of a picture scaled into (dx, dy, dw, dh) of MainImage
// (pixels), as a plain stretched copy.
void stretchInto(MainViewFrm& f, const QImage& picture, QRect source, QRect target)
{
    if (source.width() < 1 || source.height() < 1 || target.width() < 1 || target.height() < 1)
        return;
    f.MainImage->PaintPicture(picture, twipsX(target.x()), twipsY(target.y()), twipsX(target.width()),
                              twipsY(target.height()), twipsX(source.x()), twipsY(source.y()), twipsX(source.width()),
                              twipsY(source.height()));
}

} // namespace

void MainViewFrm::mnuPaste_Click()
{
    // The test for a picture besides the busy guard: the keys of a hidden Edit menu do
    // nothing, and there is no picture to paste into.
    if (busy() || gCurrentImage.isEmpty())
        return;
    // Del (Clear Screen) while the paste lets events run cancels it like any other edit: the
    // undo step and the commit come only at the end, so nothing is written or named.
    PictureEdit edit(*this, QStringLiteral("&Undo Paste"));
    bool changing = false; // from the first change on, a failure goes through the recovery
    try {
        ignoreErrors([] { ui::Screen::setMousePointer(ui::kHourglass); });
        if (!edit.yield())
            return;
        if (!clipboardHasPicture()) {
            ui::MsgBox(QStringLiteral("There is nothing to paste.") + gCrLfCrLf +
                           QStringLiteral("An image has not been copied to the clipboard yet..."),
                       ui::kInformation, kTitle);
            normalPointer();
            return;
        }
        // The picture is fetched before anything changes: one that cannot be read leaves the
        // picture, the selection and Undo as they were.
        const QImage fetched = clipboardPicture();
        if (fetched.isNull())
            throw platform::Error(platform::err::InvalidPicture);
        const Selection sel = selectionPixels(*this);
        int answer = 0;
        if (mSelectionDrawn) {
            // A rectangle without an inner pixel has no room for a picture.
            if (sel.dx < 3 || sel.dy < 3) {
                ui::MsgBox(QStringLiteral("The selected area is too small, unable to paste image.") + gCrLfCrLf +
                               QStringLiteral("Select a larger area and then try again..."),
                           ui::kInformation, kTitle);
                normalPointer();
                return;
            }
            // The question leaves Undo as it was: Cancel changes nothing.
            gMsgAnswer = static_cast<qint16>(ui::MsgBox(
                QStringLiteral("Stretch clipboard data to fit the selected area?"), ui::kQuestion + ui::kYesNoCancel, kTitle));
            answer = gMsgAnswer;
            if (answer == ui::kCancel) {
                normalPointer();
                return;
            }
            if (edit.cancelled())
                return;
        }
        changing = true;
        const bool intoSelection = mSelectionDrawn;
        if (intoSelection)
            eraseSelection(*this);
        picFrame->setVisible(false);
        PictureTemp->setPicture(fetched);
        const QImage clip = PictureTemp->Picture();
        if (clip.isNull())
            throw platform::Error(platform::err::InvalidPicture);
        if (!edit.yield())
            return emptyScratch(*this);
        const int W = clip.width(), H = clip.height();
        if (intoSelection) {
            const QRect area(sel.left + 1, sel.top + 1, sel.dx - 1, sel.dy - 1);
            if (answer == ui::kYes) {
                stretchInto(*this, clip, QRect(0, 0, W - 1, H - 1), area);
            } else {
                // The clipboard's top-left piece one pixel smaller than the area, stretched
                // by one pixel; of a smaller picture only the part it has is drawn, at the
                // same scale.
                const int sw = sel.dx - 2, sh = sel.dy - 2;
                const int cw = std::min(sw, W), ch = std::min(sh, H);
                const int tw = int(platform::roundHalfEven(double(cw) * area.width() / sw));
                const int th = int(platform::roundHalfEven(double(ch) * area.height() / sh));
                stretchInto(*this, clip, QRect(0, 0, cw, ch), QRect(area.topLeft(), QSize(tw, th)));
            }
        } else {
            const int MW = pixelsX(MainImage->Width()), MH = pixelsY(MainImage->Height());
            if (W >= MW || H >= MH) {
                MainImage->setPicture(clip);
            } else {
                const int x = int(platform::roundHalfEven((MW - W) / 2.0));
                const int y = int(platform::roundHalfEven((MH - H) / 2.0));
                MainImage->PaintPicture(clip, twipsX(x), twipsY(y));
            }
        }
        if (!edit.yield())
            return emptyScratch(*this);
        emptyScratch(*this);
        layOut(*this);
        picFrame->setVisible(true);
        if (!edit.yield())
            return;
    } catch (const platform::Error& e) {
        if (changing)
            return recover(*this, QStringLiteral("Unable to get image from the clipboard."), e);
        normalPointer();
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to get image from the clipboard.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                       ui::kCritical + ui::kOKOnly, kTitle);
        });
        return;
    }
    // The undo step, the naming and the write: path B's sentence when the write fails.
    if (!edit.commit(QStringLiteral("Unable to write clipboard data to a temporary file.")))
        return;
    finishEdit(*this);
}
