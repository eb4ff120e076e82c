// Keys, mouse buttons and the selection rectangle of the main window.
#include "app/MainModule.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "ui/Constants.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

using platform::ignoreErrors;

void MainViewFrm::MoveScrollBar(ui::ScrollBar* bar, qint32 amount)
{
    // The sum is formed in 64 bits, so a value near the int limit cannot wrap before it is
    // clamped. Only the end in the direction of travel is tested: 95 plus 10 with a maximum of 100
    // gives 100, and 5 minus 10 with a minimum of 0 gives 0.
    const qint64 target = qint64(bar->Value()) + amount;
    if (amount > 0)
        bar->setValue(target > bar->Max() ? bar->Max() : int(target));
    else
        bar->setValue(target < bar->Min() ? bar->Min() : int(target));
}

void MainViewFrm::Form_KeyDown(int& KeyCode, int Shift)
{
    // Every modifier test compares Shift with one exact value: Ctrl+Shift is not Ctrl.
    const int key = KeyCode;
    const bool alt = Shift == ui::kAltMask;
    const bool ctrl = Shift == ui::kCtrlMask;
    const bool shift = Shift == ui::kShiftMask;
    ui::ScrollBar* h = hsbPict;
    ui::ScrollBar* v = vsbPict;
    // With the bar hidden the key scrolls nothing, but it still counts as handled.
    const auto scroll = [this](ui::ScrollBar* bar, int sign, bool page) {
        if (bar->Visible())
            MoveScrollBar(bar, sign * (page ? bar->LargeChange() : bar->SmallChange()));
    };
    // Stays true when a command below throws, since ignoreErrors swallows the error: the key is
    // still consumed. Only keys without a case are passed on unchanged.
    bool handled = true;
    ignoreErrors([&] {
        switch (key) {
        case ui::kKeyHome:
            // Guarded on its own, so a failure on the vertical bar does not keep the horizontal
            // one from returning to its start.
            ignoreErrors([&] { v->setValue(v->Min()); });
            h->setValue(h->Min());
            break;
        case ui::kKeyEnd:
            if (v->Visible())
                ignoreErrors([&] { v->setValue(v->Max()); });
            if (h->Visible())
                h->setValue(h->Max());
            break;
        case ui::kKeyPageUp: scroll(v, -1, true); break;
        case ui::kKeyPageDown: scroll(v, 1, true); break;
        case ui::kKeyUp:
            if (alt)
                mnuArbitrary_Click();
            else
                scroll(v, -1, ctrl);
            break;
        case ui::kKeyDown:
            if (alt)
                mnu180Degrees_Click();
            else
                scroll(v, 1, ctrl);
            break;
        case ui::kKeyLeft:
            if (alt)
                mnu90CCW_Click();
            else
                scroll(h, -1, ctrl);
            break;
        case ui::kKeyRight:
            if (alt)
                mnu90CW_Click();
            else
                scroll(h, 1, ctrl);
            break;
        case ui::kKey1:
            // Shift matters for this key code only; the numeric pad's 1 resizes whatever the
            // modifiers.
            if (shift)
                mnuViewFavorites_Click();
            else
                mnu25Smaller_Click();
            break;
        case ui::kKeyNumpad1: mnu25Smaller_Click(); break;
        case ui::kKey2:
            if (shift)
                mnuSaveFavoritesAsShow_Click();
            else
                mnu25Larger_Click();
            break;
        case ui::kKeyNumpad2: mnu25Larger_Click(); break;
        case ui::kKey3:
        case ui::kKeyNumpad3: mnu50Smaller_Click(); break;
        case ui::kKey4:
        case ui::kKeyNumpad4: mnu50Larger_Click(); break;
        case ui::kKey5:
        case ui::kKeyNumpad5: mnuEditImageSize_Click(); break;
        case ui::kKey0:
        case ui::kKeyNumpad0: mnuCrop_Click(); break;
        case ui::kKeyEscape: mnuExit_Click(); break;
        default: handled = false; break;
        }
    });
    if (handled)
        KeyCode = 0;
}

void MainViewFrm::DrawLine(float X1, float Y1, float X2, float Y2)
{
    const int mode = MainImage->DrawMode();
    // Inverting the same outline twice restores the pixels, so this method both draws and erases.
    // An erase must therefore repeat exactly the corners of the last draw.
    MainImage->setDrawMode(ui::kInvert);
    MainImage->Line(X1, Y1, X2, Y2, -1, true);
    MainImage->setDrawMode(mode);
}

void MainViewFrm::MainImage_MouseDown(int Button, int Shift, float X, float Y)
{
    if (!gCurrentImage.isEmpty() && Button == ui::kLeftButton && Shift == ui::kShiftMask) {
        // The old outline has to be erased before its corners are overwritten below.
        if (mSelectionDrawn)
            DrawLine(mSelStartX, mSelStartY, mSelEndX, mSelEndY);
        mSelecting = true;
        mSelStartX = mSelEndX = X;
        mSelStartY = mSelEndY = Y;
        // The outline between the corners is on the picture for the whole drag, so the
        // first move's erase and a release without a move leave no inverted pixel behind.
        DrawLine(mSelStartX, mSelStartY, mSelEndX, mSelEndY);
        return;
    }
    // mSelectionDrawn is left as it is, so that the release can still erase a finished outline.
    mSelecting = false;
}

void MainViewFrm::MainImage_MouseMove(int Button, int Shift, float X, float Y)
{
    if (Button != ui::kLeftButton || !mSelecting)
        return;
    // The stored corners still describe the outline on the picture, so it is erased before they
    // change. In a picture 400 wide, X 450 becomes 400 and X -5 becomes 0; the clamped values are
    // stored because the next erase repeats them.
    DrawLine(mSelStartX, mSelStartY, mSelEndX, mSelEndY);
    const float w = float(MainImage->Width());
    const float h = float(MainImage->Height());
    float x = X > w ? w : X;
    if (x < 0)
        x = 0;
    float y = Y > h ? h : Y;
    if (y < 0)
        y = 0;
    DrawLine(mSelStartX, mSelStartY, x, y);
    mSelEndX = x;
    mSelEndY = y;
}

void MainViewFrm::MainImage_MouseUp(int Button, int Shift, float X, float Y)
{
    if (Button == ui::kLeftButton && mSelecting) {
        // Returning from here keeps the end of a drag from reaching Form_MouseUp, which could take
        // it for a click that opens a picture.
        mSelectionDrawn = true;
        return;
    }
    if (mSelectionDrawn)
        DrawLine(mSelStartX, mSelStartY, mSelEndX, mSelEndY);
    Form_MouseUp(Button, Shift, X, Y);
    // Cleared only after Form_MouseUp, which tests it: the left click that removes a selection
    // does not also bring up the Open dialog.
    mSelectionDrawn = false;
}

void MainViewFrm::picFrame_MouseUp(int Button, int Shift, float X, float Y)
{
    Form_MouseUp(Button, Shift, X, Y);
}

void MainViewFrm::Form_MouseUp(int Button, int Shift, float X, float Y)
{
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    if (Button == ui::kRightButton) {
        if (mnuEdit->Visible())
            PopupMenu(mnuEdit, -1e300, -1e300, mnuCopy);
        else
            PopupMenu(mnuFile, 0, 0, mnuExit);
    } else if (Button == ui::kLeftButton) {
        if (!mSelectionDrawn && gClickScreenOpen && Shift != ui::kShiftMask)
            mnuOpen_Click();
    }
}
