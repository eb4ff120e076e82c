// The two flip commands.
#include "app/MainModule.h"
#include "editing/EditFrame.h"
#include "mainwindow/MainViewFrm.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

using platform::ignoreErrors;
using namespace editing;

namespace {

void flipCommand(MainViewFrm& f, const QString& undoCaption, bool horizontal)
{
    // Besides the busy guard, the test for a picture the rotations make: the keys of a
    // hidden Edit menu do nothing, and this keeps code that calls the handler safe too.
    if (!startPictureEdit(f, undoCaption))
        return;
    ignoreErrors([&] {
        const QImage mirrored = f.PictureTemp->Picture().mirrored(horizontal, !horizontal);
        f.MainImage->PaintPicture(mirrored, 0, 0);
    });
    ui::DoEvents();
    emptyScratch(f);
    if (!commitEdit(f, kWriteFailed))
        return;
    finishEdit(f);
}

} // namespace

void MainViewFrm::mnuFlipHorizontal_Click() { flipCommand(*this, QStringLiteral("&Undo Flip Horizontally"), true); }
void MainViewFrm::mnuFlipVertically_Click() { flipCommand(*this, QStringLiteral("&Undo Flip Vertically"), false); }
