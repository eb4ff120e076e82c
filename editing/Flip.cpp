// The two flip commands.
#include "app/MainModule.h"
#include "editing/EditFrame.h"
#include "imaging/Picture.h"
#include "mainwindow/MainViewFrm.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

#include <algorithm>
#include <cstring>

using platform::ignoreErrors;
using namespace editing;

namespace {

// The picture mirrored left to right or top to bottom; null when the memory runs out.
QImage mirrored(const QImage& source, bool horizontal)
{
    const int w = source.width(), h = source.height();
    QImage out = imaging::newPicture(w, h);
    if (out.isNull())
        return out;
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(horizontal ? y : h - 1 - y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (horizontal)
            std::reverse_copy(in, in + w, o);
        else
            std::memcpy(o, in, size_t(w) * sizeof(QRgb));
    }
    return out;
}

void flipCommand(MainViewFrm& f, const QString& undoCaption, bool horizontal)
{
    // Besides the busy guard, the test for a picture the rotations make: the keys of a
    // hidden Edit menu do nothing, and this keeps code that calls the handler safe too.
    if (busy() || gCurrentImage.isEmpty())
        return;
    PictureEdit edit(f, undoCaption);
    if (!startPictureEdit(f, edit))
        return;
    if (!changePicture(f, edit, QStringLiteral("Unable to flip the current image."),
                       [&](const QImage& source) { return mirrored(source, horizontal); }))
        return;
    if (!edit.commit(kWriteFailed))
        return;
    finishEdit(f);
}

} // namespace

void MainViewFrm::mnuFlipHorizontal_Click() { flipCommand(*this, QStringLiteral("&Undo Flip Horizontally"), true); }
void MainViewFrm::mnuFlipVertically_Click() { flipCommand(*this, QStringLiteral("&Undo Flip Vertically"), false); }
