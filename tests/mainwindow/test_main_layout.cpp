// Layout of frame, scroll bars and corner button; autosize; scrolling.
#include "test_main_fixture.h"

#include <cmath>

namespace mwtest {
namespace {

// Loads the main window at a fixed size, gives it pictures measured against its client area, and
// checks where the frame, scroll bars and corner button end up. SetUp() stores the scale and the
// client size, which the tests use to choose pictures a few pixels over or under a limit. show()
// sets the picture and then runs the layout itself, while the tests that resize by code let the
// event loop do it. Positions are in twips and picture sizes in pixels, so most comparisons allow
// a pixel of rounding.
class LayoutTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(loads());
        frm().Move(0, 0, 9510, 7110);
        // The client size is read only after pending events are handled, so that cw and ch belong
        // to the size just set and not to the one at loading.
        QCoreApplication::processEvents();
        tpx = ui::Screen::TwipsPerPixelX();
        tpy = ui::Screen::TwipsPerPixelY();
        cw = int(std::lround(frm().ScaleWidth() / tpx));
        ch = int(std::lround(frm().ScaleHeight() / tpy));
    }
    // Puts a picture of w x h pixels into MainImage and lays the window out.
    void show(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::blue);
        frm().MainImage->setPicture(img);
        frm().Form_Resize();
    }
    bool hBar() { return frm().hsbPict->Visible(); }
    bool vBar() { return frm().vsbPict->Visible(); }
    double tpx = 15, tpy = 15;
    int cw = 0, ch = 0; // client area in pixels
};

// A bar takes 228 twips, which is 15.2 pixels at 15 twips per pixel. A picture one pixel too wide
// gets the horizontal bar, and that bar leaves ch - 15.2 pixels of height. A height of ch - 14 no
// longer fits and brings the second bar too, while ch - 16 still fits.
TEST_F(LayoutTest, ScrollBarDecisions)
{
    const double sw = frm().ScaleWidth(), sh = frm().ScaleHeight();
    struct Case {
        const char* name;
        int dw, dh; // picture size relative to the client area, pixels
        bool h, v;
    } cases[] = {
        {"exactly the client area", 0, 0, false, false},
        {"one pixel wider: both", 1, 0, true, true},
        {"wider, within the bar's height of the client height: both", 1, -14, true, true},
        {"wider and low enough: only horizontal", 1, -16, true, false},
        {"one pixel higher: both", 0, 1, true, true},
        {"higher and narrow enough: only vertical", -16, 1, false, true},
        {"smaller: none", -100, -100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(cw + c.dw, ch + c.dh);
        EXPECT_EQ(hBar(), c.h);
        EXPECT_EQ(vBar(), c.v);
        const double pw = (cw + c.dw) * tpx, ph = (ch + c.dh) * tpy;
        // The frame never extends beyond the picture, nor under a bar.
        EXPECT_NEAR(frm().picFrame->Width(), std::min(pw, c.v ? sw - 228 : sw), tpx);
        // The frame takes the smaller of the picture and the room left, and a horizontal bar
        // reduces the height, not the width.
        EXPECT_NEAR(frm().picFrame->Height(), std::min(ph, c.h ? sh - 228 : sh), tpy);
        EXPECT_EQ(frm().MainImage->Left(), 0);
        EXPECT_EQ(frm().MainImage->Top(), 0);
    }
}

// With no bar or both bars the button sits in the window's corner. With a single bar its place
// depends on how far the picture reaches along the other side.
TEST_F(LayoutTest, CornerButtonPlaces)
{
    const double sw = frm().ScaleWidth(), sh = frm().ScaleHeight();
    const auto at = [&](double x, double y) {
        EXPECT_NEAR(frm().CmdFullScreen->Left(), x, tpx);
        EXPECT_NEAR(frm().CmdFullScreen->Top(), y, tpy);
    };
    show(50, 40); // no bars
    at(sw - 228, sh - 228);
    show(cw + 50, ch + 50); // both bars
    at(sw - 228, sh - 228);
    show(cw + 50, 40); // only horizontal, a low picture: below the bar
    ASSERT_TRUE(hBar() && !vBar());
    at(sw - 228, sh - 228);
    // 20 pixels less than the client height is more than the bar's 15.2, so no vertical bar
    // appears although the frame almost fills the height.
    show(cw + 50, ch - 20); // only horizontal, a tall picture: inside the frame's corner
    ASSERT_TRUE(hBar() && !vBar());
    at(frm().picFrame->Width() - 228, frm().picFrame->Height() - 228);
    show(cw - 20, ch + 50); // only vertical, a wide picture
    ASSERT_TRUE(vBar() && !hBar());
    at(frm().picFrame->Width() - 228, frm().picFrame->Height() - 228);
}

TEST_F(LayoutTest, ScrollingReachesTheEdgesAndHidingABarResetsIt)
{
    // The horizontal range is the hidden part of the picture: 200 pixels plus the 228 twips under
    // the vertical bar, about 3228 twips at 15 per pixel. That fits a bar value, so here one step
    // of the bar is one twip.
    show(cw + 200, ch + 100);
    ASSERT_TRUE(hBar() && vBar());
    auto& f = frm();
    EXPECT_EQ(f.hsbPict->SmallChange(), 90);
    EXPECT_NEAR(f.hsbPict->LargeChange(), f.picFrame->Width(), 1);
    f.hsbPict->setValue(f.hsbPict->Max());
    f.vsbPict->setValue(f.vsbPict->Max());
    EXPECT_NEAR(f.MainImage->Left(), -(f.MainImage->Width() - f.picFrame->Width()), 1);
    EXPECT_NEAR(f.MainImage->Top(), -(f.MainImage->Height() - f.picFrame->Height()), 1);
    f.hsbPict->setValue(300);
    EXPECT_NEAR(f.MainImage->Left(), -300, tpx);

    // Without the reset the picture would stay shifted by 300 twips with no bar left to bring it
    // back.
    show(cw - 50, ch + 100); // the horizontal bar goes away
    EXPECT_FALSE(hBar());
    EXPECT_EQ(f.hsbPict->Value(), 0);
    EXPECT_EQ(f.MainImage->Left(), 0);
}

TEST_F(LayoutTest, LargePicturesAreReachableToTheirFarEdge)
{
    // 6000 x 4000 pixels: 90000 x 60000 twips, beyond 16-bit bar values.
    show(6000, 4000);
    auto& f = frm();
    ASSERT_TRUE(hBar() && vBar());
    // About 80000 twips are hidden, more than a bar can count, so bar values must be scaled to
    // picture positions. At the maximum the far edge still has to be reached.
    EXPECT_LE(f.hsbPict->Max(), 32767);
    EXPECT_GE(f.hsbPict->LargeChange(), 1);
    f.hsbPict->setValue(f.hsbPict->Max());
    f.vsbPict->setValue(f.vsbPict->Max());
    EXPECT_NEAR(f.MainImage->Left(), -(f.MainImage->Width() - f.picFrame->Width()), tpx);
    EXPECT_NEAR(f.MainImage->Top(), -(f.MainImage->Height() - f.picFrame->Height()), tpy);
    // Halfway on the bar is halfway through the picture.
    f.hsbPict->setValue(f.hsbPict->Max() / 2);
    // One bar step now stands for two to three twips, and Max() / 2 drops a fraction, hence the
    // wider tolerance.
    EXPECT_NEAR(-f.MainImage->Left(), (f.MainImage->Width() - f.picFrame->Width()) / 2, 4 * tpx);
    // Keys page by the frame's width.
    const double before = f.MainImage->Left();
    // Form_KeyDown takes the key by reference, so it needs a variable. Paging starts from the
    // middle, which leaves more than a frame's width to move.
    int key = ui::kKeyRight;
    f.Form_KeyDown(key, ui::kCtrlMask);
    EXPECT_NEAR(before - f.MainImage->Left(), f.picFrame->Width(), 3 * tpx);
}

TEST_F(LayoutTest, MinimumWindowSize)
{
    frm().Move(300, 450, 9510, 7110);
    // 4000 is below the minimum width of 4565, so the layout widens the window again but must
    // leave its position alone.
    frm().setWidth(4000);
    QCoreApplication::processEvents();
    frm().Form_Resize();
    EXPECT_NEAR(frm().Width(), 4565, tpx);
    EXPECT_EQ(frm().Left(), 300);
    EXPECT_EQ(frm().Top(), 450);
    frm().Move(300, 450, 3000, 3000);
    QCoreApplication::processEvents();
    frm().Form_Resize();
    EXPECT_NEAR(frm().Width(), 4565, tpx);
    EXPECT_NEAR(frm().Height(), 4645, tpy);
}

TEST_F(LayoutTest, SizeChangesByTheProgramAreLaidOut)
{
    auto& f = frm();
    // 2000 x 1500 pixels is 30000 x 22500 twips at 15 per pixel, larger than every window size
    // used below, so both bars stay visible throughout.
    QImage img(2000, 1500, QImage::Format_RGB32);
    img.fill(Qt::blue);
    f.MainImage->setPicture(img);
    // Each change of size by code alone, never by a call of the layout: frame, bars and the
    // corner button follow the new client area.
    const auto laidOut = [&](const char* what) {
        SCOPED_TRACE(what);
        QCoreApplication::processEvents();
        const double sw = f.ScaleWidth(), sh = f.ScaleHeight();
        EXPECT_TRUE(hBar() && vBar());
        EXPECT_NEAR(f.picFrame->Width(), sw - 228, tpx);
        EXPECT_NEAR(f.picFrame->Height(), sh - 228, tpy);
        EXPECT_NEAR(f.hsbPict->Top(), sh - 228, tpy);
        EXPECT_NEAR(f.vsbPict->Left(), sw - 228, tpx);
        EXPECT_NEAR(f.CmdFullScreen->Left(), sw - 228, tpx);
        EXPECT_NEAR(f.CmdFullScreen->Top(), sh - 228, tpy);
    };
    f.Move(0, 0, 8000, 6000);
    laidOut("Move");
    f.setWidth(7000);
    laidOut("Width");
    f.setHeight(5500);
    laidOut("Height");
    // The window snaps back to 4565, and the parts must fit that width rather than the 3000 asked
    // for.
    f.setWidth(3000);
    laidOut("minimum-size snap");
    EXPECT_NEAR(f.Width(), 4565, tpx);
}

TEST(AutosizeTable, Cases)
{
    // px and py differ so that the table shows which one enters each sum: the wide picture with
    // room for the bar adds 15 to its height, the high one adds 12 to its width.
    const double SW = 19200, SH = 14400, fwd = 120, fht = 90, tm = 600, px = 15, py = 12;
    struct Case {
        const char* name;
        double W, H, width, height;
    } cases[] = {
        {"neither", 1500, 1500, 1500 + 120 + 15, 1500 + 90 + 600 + 12},
        {"both", 30000, 30000, SW, SH},
        {"wide, room for the bar", 30000, 3000, SW, 3000 + 90 + 600 + 228 + 15},
        {"wide, no room for the bar", 30000, 13500, SW, SH},
        {"high, room for the bar", 3000, 20000, 3000 + 120 + 228 + 12, SH},
        {"high, no room for the bar", 18900, 20000, SW, SH},
        {"exactly the screen", SW - 120, SH - 690, SW - 120 + 120 + 15, SH + 12},
    };
    // Whether a picture fits is decided before the extra pixel is added: 19080 + 120 is exactly
    // 19200 and counts as fitting, so the width becomes 19215. In the wide case without room,
    // 13500 + 690 would fit in 14400, but the bar's 228 makes it 14418 and the full height is
    // used.
    for (const Case& c : cases) {
        const WindowSize s = AutosizeWindowSize(c.W, c.H, fwd, fht, tm, SW, SH, px, py);
        EXPECT_EQ(s.width, c.width) << c.name;
        EXPECT_EQ(s.height, c.height) << c.name;
    }
}

TEST_F(LayoutTest, AutosizeFitsTheWindowToThePicture)
{
    gAutosizeWindow = True;
    frm().Move(600, 600, 9510, 7110);
    show(100, 100); // smaller than the minimum: 0, 0 at the minimum size
    QCoreApplication::processEvents();
    EXPECT_EQ(frm().Left(), 0);
    EXPECT_EQ(frm().Top(), 0);
    EXPECT_NEAR(frm().Width(), 4565, tpx);
    EXPECT_NEAR(frm().Height(), 4645, tpy);

    // A maximised window keeps its state when a new picture arrives, even with autosize on.
    frm().setWindowState(ui::kMaximized);
    QCoreApplication::processEvents();
    show(400, 300);
    EXPECT_EQ(frm().WindowState(), ui::kMaximized);
}

} // namespace
} // namespace mwtest
