// The navigator toolbar over a playing show, driven with real clicks and keys.
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "SlideTestSupport.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "slideshow/FullViewFrm.h"
#include "slideshow/SlideShowFile.h"
#include "slideshow/frmToolbar.h"
#include "ui/Controls.h"
#include "ui/PictureBox.h"

using corvtest::UiSeams;
using namespace slidetest;

namespace {

// The tests open a four-slide show and act on the toolbar that opens with it, sending Qt mouse and
// key events to its controls. The effect is read back from the status and description captions,
// from whether the view and the toolbar are still loaded, or from the settings. Those settings are
// globals, so a test that needs other values changes them before start(). Unloading the view ends
// the show and takes the toolbar with it.
class ToolbarTest : public SlideTest {
protected:
    void SetUp() override
    {
        SlideTest::SetUp();
        machine.makeDir(QStringLiteral("C:\\Shows"));
        platform::Drives::setCurrentDrive('C');
        platform::Drives::setCurrentDir(QStringLiteral("C:\\Shows"));
        ClearSlideList();
        for (int i = 0; i < 4; ++i) {
            QImage img(20 + i, 20, QImage::Format_RGB32);
            img.fill(Qt::gray);
            const QString path = QStringLiteral("C:\\Shows\\slide%1.bmp").arg(i);
            img.save(machine.host(path), "BMP");
            gSlideFile[i] = path;
        }
        // Only this slide has a description, so the tests meet both a real text and the
        // placeholder for a missing one.
        gSlideDescription[1] = QStringLiteral("Second");
        gFullViewIsShow = platform::True;
        gShowStartedDirect = platform::False;
        gShowToolbar = platform::True;
        gShowFilenames = platform::True;
        gShowDescription = platform::True;
        gToolbarX = 600;
        gToolbarY = 450;
    }
    FullViewFrm& start()
    {
        FullViewFrm& v = FullViewFrm::instance();
        v.Show();
        return v;
    }
    static frmToolbar& bar() { return frmToolbar::instance(); }
    // A pointer move over a widget, as the window system delivers it.
    static void move(QWidget* w)
    {
        // The event carries the same point in widget and in screen coordinates. sendEvent delivers
        // it before returning, so the frames can be checked straight after.
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2)); }
};

TEST_F(ToolbarTest, TheShowOpensItAboveTheViewWhereItWasLeft)
{
    start();
    ASSERT_TRUE(frmToolbar::isLoaded());
    frmToolbar& t = bar();
    EXPECT_EQ(t.Caption(), "Corvala - [Navigator]");
    EXPECT_TRUE(t.Visible());
    EXPECT_TRUE(t.TopMost());
    EXPECT_TRUE(t.windowFlags() & Qt::Tool);
    EXPECT_NEAR(t.Left(), 600, 15);
    EXPECT_NEAR(t.Top(), 450, 15);
    EXPECT_EQ(t.lblStatus->Caption(), "C:\\Shows\\slide0.bmp");
    EXPECT_EQ(t.lblDescription->Caption(), ">> No Description Available <<");
    // The tool tips of the table.
    EXPECT_EQ(t.ImageStart->ToolTipText(), "Show FIRST slide.");
    EXPECT_EQ(t.ImageEnd->ToolTipText(), "Show LAST slide.");
    EXPECT_EQ(t.ImagePrevious->ToolTipText(), "Show PREVIOUS slide.");
    EXPECT_EQ(t.ImageNext->ToolTipText(), "Show NEXT slide.");
    EXPECT_EQ(t.ImageStop->ToolTipText(), "STOP showing slides.");
    EXPECT_EQ(t.lblDescription->ToolTipText(), "Click here to edit descriptions.");
    // The custom pointer marks the text as clickable. A show started directly has the plain arrow
    // and no tip instead.
    EXPECT_EQ(t.lblDescription->cursor().shape(), Qt::BitmapCursor);
    // Moved, it keeps its place for the next show.
    t.Move(900, 1200);
    FullViewFrm::instance().FormUnload();
    EXPECT_FALSE(frmToolbar::isLoaded());
    EXPECT_NEAR(gToolbarX, 900, 15);
    EXPECT_NEAR(gToolbarY, 1200, 15);
}

TEST_F(ToolbarTest, TheRowsFollowTheCaptionSettings)
{
    // Without the file name the description moves up from 1020 to 750, and the window loses the
    // same 270. Without descriptions the height is a fixed one, 1335 with the file name and 1070
    // without, and the description's top stays at 1020.
    struct Case {
        bool names, descriptions;
        bool statusShown;
        double descriptionTop;
        double heightChange;   // against the design height; NAN: the fixed heights
        double height;
    } cases[] = {
        {true, true, true, 1020, 0, 0},
        {true, false, true, 1020, NAN, 1335},
        {false, true, true, 750, -270, 0},
        {false, false, true, 1020, NAN, 1070},
    };
    start();
    // Measured on a first show with both captions on, as SetUp leaves them, which matches the
    // first row of the table.
    const double design = bar().toolbarHeight();
    FullViewFrm::instance().FormUnload();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.names) + std::to_string(c.descriptions));
        gShowFilenames = platform::CBoolInt(c.names);
        gShowDescription = platform::CBoolInt(c.descriptions);
        start();
        EXPECT_NEAR(bar().lblDescription->Top(), c.descriptionTop, 15);
        // NAN compares unequal even to itself, so it takes isnan to find the rows with a fixed
        // height.
        if (std::isnan(c.heightChange))
            EXPECT_NEAR(bar().toolbarHeight(), c.height, 15);
        else
            EXPECT_NEAR(bar().toolbarHeight(), design + c.heightChange, 15);
        // The rows shown end where the window does.
        const QWidget* last = c.descriptions ? static_cast<QWidget*>(bar().lblDescription)
                                             : c.names ? static_cast<QWidget*>(bar().lblStatus) : static_cast<QWidget*>(bar().Label1);
        // QRect::bottom() is top + height - 1, so the 1 is added back to get the edge. A window
        // height that does not match the rows would leave a gap below the last one or cut it off.
        EXPECT_NEAR(last->geometry().bottom() + 1, bar().client()->height(), 2);
        FullViewFrm::instance().FormUnload();
    }
}

// The status caption tells which slide is showing. The clicks go from slide 0 to 1, 3, 2 and 0,
// the keys to 1 and back to 0, so a step that does nothing is noticed at once.
TEST_F(ToolbarTest, ButtonsAndKeysMoveTheShow)
{
    start();
    click(bar().ImageNext);
    EXPECT_EQ(bar().lblStatus->Caption(), "C:\\Shows\\slide1.bmp");
    EXPECT_EQ(bar().lblDescription->Caption(), "Second");
    click(bar().ImageEnd);
    EXPECT_EQ(bar().lblStatus->Caption(), "C:\\Shows\\slide3.bmp");
    click(bar().ImagePrevious);
    EXPECT_EQ(bar().lblStatus->Caption(), "C:\\Shows\\slide2.bmp");
    click(bar().ImageStart);
    EXPECT_EQ(bar().lblStatus->Caption(), "C:\\Shows\\slide0.bmp");
    // Keys pressed while the toolbar has the focus act as in the player.
    QTest::keyClick(&bar(), Qt::Key_Right);
    EXPECT_EQ(bar().lblStatus->Caption(), "C:\\Shows\\slide1.bmp");
    QTest::keyClick(&bar(), Qt::Key_Left);
    EXPECT_EQ(bar().lblStatus->Caption(), "C:\\Shows\\slide0.bmp");
    QTest::keyClick(&bar(), Qt::Key_Escape);
    EXPECT_FALSE(FullViewFrm::isLoaded());
    EXPECT_FALSE(frmToolbar::isLoaded());
}

TEST_F(ToolbarTest, ARandomShowOffersOnlyNextAndStop)
{
    // The random show runs first, so the second pass also proves that the hidden buttons are back
    // in an ordinary show.
    for (bool random : {true, false}) {
        gRandomSlides = platform::CBoolInt(random);
        start();
        EXPECT_EQ(bar().ImageStart->isHidden(), random);
        EXPECT_EQ(bar().ImageEnd->isHidden(), random);
        EXPECT_EQ(bar().ImagePrevious->isHidden(), random);
        EXPECT_EQ(bar().lblMsg->isHidden(), !random);
        EXPECT_FALSE(bar().ImageNext->isHidden());
        EXPECT_FALSE(bar().ImageStop->isHidden());
        EXPECT_EQ(bar().lblMsg->Caption(), "Corvala");
        EXPECT_EQ(bar().lblMsg->ToolTipText(), "Showing random slide show.");
        FullViewFrm::instance().FormUnload();
    }
}

TEST_F(ToolbarTest, StopEndsTheShowButWaitsWhileTheHourglassShows)
{
    start();
    // The pointer belongs to the screen object, not to the toolbar, and has to be put back below
    // before Stop can work.
    ui::Screen::setMousePointer(ui::kHourglass);
    click(bar().ImageStop);
    EXPECT_TRUE(FullViewFrm::isLoaded());
    EXPECT_TRUE(FullViewFrm::instance().Visible());
    EXPECT_TRUE(bar().Visible());
    ui::Screen::setMousePointer(ui::kDefault);
    click(bar().ImageStop);
    EXPECT_FALSE(FullViewFrm::isLoaded());
    EXPECT_FALSE(frmToolbar::isLoaded());
}

TEST_F(ToolbarTest, AShowStartedDirectlyEndsTheProgramOnStop)
{
    gShowStartedDirect = platform::True;
    start();
    EXPECT_EQ(bar().lblDescription->ToolTipText(), "");
    EXPECT_EQ(bar().lblDescription->cursor().shape(), Qt::ArrowCursor);
    click(bar().ImageStop);
    // UiSeams counts the request to end the program, so the test itself goes on.
    EXPECT_EQ(UiSeams::endCount(), 1);
    EXPECT_FALSE(FullViewFrm::isLoaded());
}

// One click must both close the show and open the description editor, exactly once; the fake
// editor counts the openings.
TEST_F(ToolbarTest, TheDescriptionOpensTheEditorsDescriptions)
{
    FakeEditor editor;
    setSlideEditorLink(&editor);
    start();
    click(bar().lblDescription);
    EXPECT_FALSE(FullViewFrm::isLoaded());
    EXPECT_EQ(editor.descriptionEditorShown, 1);
}

TEST_F(ToolbarTest, HoverFramesFollowThePointer)
{
    start();
    frmToolbar& t = bar();
    const std::vector<std::pair<QWidget*, ui::Label*>> buttons = {
        {t.ImageStart, t.lblStart}, {t.ImageEnd, t.lblEnd}, {t.ImagePrevious, t.lblPrevious}, {t.ImageNext, t.lblNext}, {t.ImageStop, t.lblStop}};
    const std::vector<ui::Label*> frames = {t.lblStart, t.lblEnd, t.lblPrevious, t.lblNext, t.lblStop};
    // Each move must show the button's own frame and hide the other four, including the one shown
    // by the move before.
    for (const auto& [button, own] : buttons) {
        move(button);
        for (ui::Label* f : frames)
            EXPECT_EQ(f->isHidden(), f != own);
        EXPECT_GT(platform::cursorCount(), 5);
    }
    // The status text has no frame of its own, so moving onto it must leave none showing.
    move(t.lblStatus);
    for (ui::Label* f : frames)
        EXPECT_TRUE(f->isHidden());
    // Moving over the picture hides them too.
    move(t.ImageNext);
    // The move above brought lblNext back, so there is a frame to hide.
    move(FullViewFrm::instance().client());
    for (ui::Label* f : frames)
        EXPECT_TRUE(f->isHidden());
}

TEST_F(ToolbarTest, TheCloseBoxClosesItForTheRestOfTheShow)
{
    FullViewFrm& v = start();
    bar().closeByUser();
    EXPECT_FALSE(frmToolbar::isLoaded());
    EXPECT_NEAR(gToolbarX, 600, 15);
    // The keys go to the view now that the toolbar is gone. Changing the slide must not open it
    // again.
    QTest::keyClick(v.PicFocus, Qt::Key_Right);
    EXPECT_FALSE(frmToolbar::isLoaded());
    EXPECT_TRUE(FullViewFrm::isLoaded());
    QTest::keyClick(v.PicFocus, Qt::Key_Escape);
    EXPECT_FALSE(FullViewFrm::isLoaded());
    EXPECT_FALSE(frmToolbar::isLoaded());
}

} // namespace
