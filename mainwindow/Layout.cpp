// Layout of the picture frame, the scroll bars and the corner button; fitting the window to
// a new picture; scrolling; the focus sink.
#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

#include <algorithm>
#include <cmath>

using platform::ignoreErrors;

namespace {

constexpr double MinWidth = 4565;   // smallest outer width of the window
constexpr double MinHeight = 4645;  // smallest outer height
constexpr double Bar = 228;         // thickness of a scroll bar, side of the corner button
constexpr double BarAndButton = 456; // room a single bar and the button need one after the other
constexpr double DesignSmallChange = 90;
constexpr double Max16 = 32767;

// Twips per bar unit so that both the excess and the page fit 16-bit bar values.
double scrollUnitFor(double excess, double page)
{
    // Dividing by this unit brings the larger of the two down to 32767 or less. With an excess of
    // 40000 and a page of 9000 the unit is ceil(1.22) = 2, so the bar runs to 20000 with a page of
    // 4500. Small pictures keep a unit of 1, one bar step per twip.
    const double largest = std::max(excess, page);
    return largest > Max16 ? std::ceil(largest / Max16) : 1.0;
}

// Callers divide by the scroll unit first, which keeps the argument within the 16-bit range of a
// bar.
int round16(double v)
{
    return platform::CInt(v);
}

} // namespace

// Returns the outer window size for a picture of W x H, limited to the screen size. A 6000 x 4800
// picture with a frame of 120 x 120, title and menu of 690 and 15 twips per pixel gives FW = 6120
// and FH = 5610, so the window becomes 6135 x 5625 on a 15360 x 11520 screen. No minimum is
// applied here; Form_Resize does that.
WindowSize AutosizeWindowSize(double W, double H, double frameWidth, double frameHeight, double titleAndMenu, double SW,
                              double SH, double px, double py)
{
    // Sums in double precision, compared after rounding to single precision.
    const double FW = W + frameWidth;
    const double FH = H + frameHeight + titleAndMenu;
    const auto gt = [](double a, double b) { return float(a) > float(b); };
    const bool wide = gt(FW, SW);
    const bool high = gt(FH, SH);
    if (wide && high)
        return {SW, SH};
    // A window cut off at the screen's width needs a horizontal bar, so its thickness is added to
    // the height. If that no longer fits, the window takes the whole screen. The next case does
    // the same for the other direction.
    if (wide)
        return gt(FH + Bar + px, SH) ? WindowSize{SW, SH} : WindowSize{SW, FH + Bar + px};
    if (high)
        return gt(FW + Bar + py, SW) ? WindowSize{SW, SH} : WindowSize{FW + Bar + py, SH};
    return {FW + px, FH + py};
}

// Turns a bar position into twips. Max is rounded, so value * unit can miss the true excess: with
// an excess of 40001 and a unit of 2 the last position works out as 40000 or 40002, and returning
// the excess itself gives 40001.
double MainViewFrm::scrollOffset(int value, int max, double unit, double excess) const
{
    // The last position puts the picture's edge exactly on the frame's edge.
    if (value >= max)
        return excess;
    return std::min(excess, value * unit);
}

// Works in dependency order: minimum size, frame and bar visibility, bar ranges, picture offset,
// corner button, focus. Each step ignores its own errors, and later steps read sizes back from the
// controls, so a failed step does not stop the rest.
void MainViewFrm::Form_Resize()
{
    const auto E = [](auto&& f) { ignoreErrors(f); };
    if (WindowState() == ui::kMinimized)
        return;

    const bool narrow = Width() < MinWidth;
    const bool low = Height() < MinHeight;
    if (narrow || low) {
        if (narrow && low)
            E([this] { Move(Left(), Top(), MinWidth, MinHeight); });
        else if (narrow)
            E([this] { setWidth(MinWidth); });
        else
            E([this] { setHeight(MinHeight); });
        // Nothing is laid out at a size below the minimum.
        return;
    }

    const double sw = ScaleWidth();
    const double sh = ScaleHeight();
    E([&] { picFrame->Move(0, 0, sw, sh); });

    // Two passes are needed because one bar takes room that can make the other necessary. In a
    // client area of 10000 x 7000, a 9900 x 8000 picture first gets just the vertical bar; that
    // narrows the frame to 9772, and the second pass then finds 9900 too wide and shows the
    // horizontal bar. Widths are computed from sw and sh each time, so the bar is not subtracted
    // twice.
    for (int pass = 0; pass < 2; ++pass) {
        E([&] { vsbPict->setVisible(MainImage->Height() > picFrame->Height()); });
        E([&] { hsbPict->setVisible(MainImage->Width() > picFrame->Width()); });
        if (vsbPict->Visible() && sw - Bar >= 0)
            E([&] { picFrame->setWidth(sw - Bar); });
        if (hsbPict->Visible())
            E([&] { picFrame->setHeight(sh > Bar ? sh - Bar : 0); });
    }

    // Hug a smaller picture.
    E([&] {
        if (picFrame->Width() > MainImage->Width())
            picFrame->setWidth(MainImage->Width());
    });
    E([&] {
        if (picFrame->Height() > MainImage->Height())
            picFrame->setHeight(MainImage->Height());
    });

    // Read after the frame has shrunk, so that the bars touch the picture: a picture 3000 wide
    // puts the vertical bar at 3000, not at the window's edge.
    const double fw = picFrame->Width();
    const double fh = picFrame->Height();
    if (hsbPict->Visible()) {
        E([&] { hsbPict->Move(0, fh, fw); });
        // Excess and unit are stored before the range is set, because hsbPict_Change computes the
        // offset from them and a new Max may raise it.
        mExcessX = MainImage->Width() - fw;
        mScrollUnitX = scrollUnitFor(mExcessX, fw);
        E([&] { hsbPict->setMax(round16(mExcessX / mScrollUnitX)); });
        E([&] { hsbPict->setLargeChange(round16(fw / mScrollUnitX)); });
        // A large unit would round the step to 0 and leave the bar's arrows without effect, hence
        // at least 1.
        E([&] { hsbPict->setSmallChange(std::max(1, round16(DesignSmallChange / mScrollUnitX))); });
    } else {
        E([&] { MainImage->setLeft(0); });
        E([&] { hsbPict->setValue(0); });
    }
    if (vsbPict->Visible()) {
        E([&] { vsbPict->Move(fw, 0, Bar, fh); });
        mExcessY = MainImage->Height() - fh;
        mScrollUnitY = scrollUnitFor(mExcessY, fh);
        E([&] { vsbPict->setMax(round16(mExcessY / mScrollUnitY)); });
        E([&] { vsbPict->setLargeChange(round16(fh / mScrollUnitY)); });
        E([&] { vsbPict->setSmallChange(std::max(1, round16(DesignSmallChange / mScrollUnitY))); });
    } else {
        E([&] { MainImage->setTop(0); });
        E([&] { vsbPict->setValue(0); });
    }

    // A bar whose excess shrank keeps its value but the offset must follow the new excess.
    if (hsbPict->Visible())
        E([this] { hsbPict_Change(); });
    if (vsbPict->Visible())
        E([this] { vsbPict_Change(); });

    const bool h = hsbPict->Visible();
    const bool v = vsbPict->Visible();
    // With one bar, the button goes to the client corner only when it fits beyond that bar;
    // otherwise it sits inside the frame's corner. For a client height of 7000 and a horizontal
    // bar, a frame 5000 high passes (5456 < 7000), one 6700 high does not (7156).
    E([&] {
        const double innerW = picFrame->ScaleWidth();
        const double innerH = picFrame->ScaleHeight();
        bool clientCorner = true;
        if (h && !v)
            clientCorner = innerH + BarAndButton < sh;
        else if (v && !h)
            clientCorner = innerW + BarAndButton < sw;
        if (clientCorner)
            CmdFullScreen->Move(sw - Bar, sh - Bar);
        else
            CmdFullScreen->Move(innerW - Bar, innerH - Bar);
        // The button can overlap the frame, so it has to be above it.
        CmdFullScreen->raise();
    });

    ui::DoEvents();
    E([this] { PictureTemp->SetFocus(); });
}

void MainViewFrm::MainImage_Resize()
{
    if (WindowState() == ui::kNormal && gAutosizeWindow) {
        ignoreErrors([this] {
            ui::DoEvents();
            const double W = MainImage->Width();
            const double H = MainImage->Height();
            // A provisional size, so that the title and menu height below is measured on a window
            // that already meets the minimum. W and H are read before either move and serve both.
            if (W < MinWidth && H < MinHeight)
                Move(0, 0, MinWidth, MinHeight);
            else if (W < MinWidth)
                Move(0, 0, MinWidth, H);
            else if (H < MinHeight)
                Move(0, 0, W, MinHeight);
            ui::DoEvents();
            const WindowSize s =
                AutosizeWindowSize(W, H, gFrameWidth, gFrameHeight, GetTitleAndMenuHeight(), ui::Screen::Width(),
                                   ui::Screen::Height(), ui::Screen::TwipsPerPixelX(), ui::Screen::TwipsPerPixelY());
            Move(0, 0, s.width, s.height);
        });
    } else {
        Form_Resize();
    }
    ui::DoEvents();
}

// ---- Scrolling ------------------------------------------------------------------------------

void MainViewFrm::hsbPict_Change()
{
    ignoreErrors([this] { MainImage->setLeft(-scrollOffset(hsbPict->Value(), hsbPict->Max(), mScrollUnitX, mExcessX)); });
    ignoreErrors([this] { PictureTemp->SetFocus(); });
}

void MainViewFrm::vsbPict_Change()
{
    ignoreErrors([this] { MainImage->setTop(-scrollOffset(vsbPict->Value(), vsbPict->Max(), mScrollUnitY, mExcessY)); });
    ignoreErrors([this] { PictureTemp->SetFocus(); });
}

void MainViewFrm::hsbPict_Scroll() { hsbPict_Change(); }
void MainViewFrm::vsbPict_Scroll() { vsbPict_Change(); }

// Passes the keyboard on at once, so the bar does not hold the focus after a click or a tab.
void MainViewFrm::hsbPict_GotFocus()
{
    ignoreErrors([this] { PictureTemp->SetFocus(); });
}

void MainViewFrm::vsbPict_GotFocus()
{
    ignoreErrors([this] { PictureTemp->SetFocus(); });
}

// ---- Corner button, picture changes, focus sink --------------------------------------------

void MainViewFrm::CmdFullScreen_Click()
{
    ignoreErrors([this] {
        PictureTemp->SetFocus();
        ui::DoEvents();
        if (!mnuAnimatedGIF->Enabled())
            mnuFullScreen_Click();
        else
            mnuAnimatedGIF_Click();
    });
}

void MainViewFrm::CmdFullScreen_MouseUp(int Button, int Shift, float X, float Y)
{
    ignoreErrors([this] { PictureTemp->SetFocus(); });
}

void MainViewFrm::MainImage_Change()
{
    mSelectionDrawn = false;
}

// PictureTemp sizes itself to its picture. Moving it left by its own width keeps its right edge at
// 0, out of view at any size; at a fixed -3000, a picture 12000 wide would cover 9000 twips of the
// window.
void MainViewFrm::PictureTemp_Resize()
{
    ignoreErrors([this] { PictureTemp->setLeft(-PictureTemp->Width()); });
}
