// Crop and Copy: the area inside the selection rectangle's outline.
#include "app/MainModule.h"
#include "editing/Clipboard.h"
#include "editing/EditFrame.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

using platform::ignoreErrors;
using namespace editing;

namespace {

const QString kTitle = QStringLiteral("Corvala");

// The inner area: inside the one-pixel outline of the rectangle (pixels; its width or
// height is below 1 when the corners lie less than three pixels apart).
QRect innerArea(MainViewFrm& f)
{
    const Selection s = selectionPixels(f);
    return QRect(s.left + 1, s.top + 1, s.dx - 2, s.dy - 2);
}

} // namespace

void MainViewFrm::mnuCrop_Click()
{
    if (busy())
        return;
    PictureEdit edit(*this, QStringLiteral("&Undo Crop"));
    if (!edit.yield())
        return;
    ignoreErrors([] { ui::Screen::setMousePointer(ui::kHourglass); });
    if (!edit.yield())
        return;
    QRect inner;
    ignoreErrors([&] { inner = innerArea(*this); });
    // A rectangle without an inner pixel selects nothing that could become a picture.
    if (!mSelectionDrawn || inner.width() < 1 || inner.height() < 1) {
        ignoreErrors([] {
            ui::MsgBox(QStringLiteral("Nothing is selected, unable to crop image.") + gCrLfCrLf +
                           QStringLiteral("While holding the shift key and the left mouse button, select the area that "
                                          "you would like to crop and then try again..."),
                       ui::kInformation + ui::kMsgBoxHelpButton, kTitle + QStringLiteral(" - [Crop Image]"),
                       gAppPath + QStringLiteral("CORVMAIN.HLP"), 1310);
        });
        normalPointer();
        return;
    }
    // The area becomes MainImage's picture, which sizes itself to it (and lays the window out).
    ignoreErrors([&] { MainImage->setPicture(editing::persistentImage(*this).copy(inner)); });
    if (!edit.yield())
        return;
    layOut(*this);
    if (!edit.commit(QStringLiteral("Unable to write new image data to a temporary file.")))
        return;
    finishEdit(*this);
}

void MainViewFrm::mnuCopy_Click()
{
    if (busy())
        return;
    try {
        ui::DoEvents();
        hourglass();
        clearClipboard();
        ui::DoEvents();
        if (mSelectionDrawn) {
            const QRect inner = innerArea(*this);
            // No inner pixel: there is no picture to make (the scratch box takes no such size).
            if (inner.width() < 1 || inner.height() < 1)
                throw platform::Error(platform::err::InvalidPropertyValue);
            // The area less its last column and row, stretched back to the area's size.
            QImage copy(inner.size(), QImage::Format_RGB32);
            copy.fill(Qt::white);
            if (inner.width() > 1 && inner.height() > 1)
                copy = editing::persistentImage(*this)
                           .copy(inner.x(), inner.y(), inner.width() - 1, inner.height() - 1)
                           .scaled(inner.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            setClipboardPicture(copy);
            ui::DoEvents();
        } else {
            setClipboardPicture(editing::persistentImage(*this));
        }
        ui::DoEvents();
        normalPointer();
    } catch (const platform::Error& e) {
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to copy current image to the clipboard.") + gCrLfCrLf + e.description() +
                           QStringLiteral("..."),
                       ui::kCritical, kTitle);
        });
        normalPointer();
    }
}
