// The full-screen view and slide show playback.
#include <QApplication>
#include <QImage>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include "SlideTestSupport.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/WindowTable.h"
#include "slideshow/FullViewFrm.h"
#include "slideshow/Placement.h"
#include "slideshow/Random.h"
#include "slideshow/SlideShowFile.h"

using corvtest::UiSeams;
using namespace slidetest;

namespace {

// The classic 1 x 1 GIF89a.
const QByteArray TinyGif89a = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

// Plays shows made of small generated pictures. Slides differ in width or colour, so a test can
// tell from the picture control which file was really loaded, and not only which index the view
// holds.
class ViewTest : public SlideTest {
protected:
    void SetUp() override
    {
        SlideTest::SetUp();
        // Random order draws from a shared sequence, so each test starts it anew and does not
        // depend on the tests run before it.
        ResetRandomSequence();
        machine.makeDir(QStringLiteral("C:\\Shows"));
        platform::Drives::setCurrentDrive('C');
        platform::Drives::setCurrentDir(QStringLiteral("C:\\Shows"));
        gStretchImages = platform::True;
    }
    // A picture file of the given size in pixels.
    QString picture(const QString& winPath, int w, int h, const char* format = "BMP")
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(10, 120, 200));
        // QImage::save does not create folders, so the picture's folder has to exist first.
        machine.makeHostDir(QFileInfo(machine.host(winPath)).absolutePath());
        EXPECT_TRUE(img.save(machine.host(winPath), format));
        return winPath;
    }
    // A show of n slides "C:\Shows\sN.png", started as the editor or directly.
    void makeShow(int n, bool loop = false, bool direct = false)
    {
        // Entries left from an earlier show would otherwise follow the new ones and lengthen it,
        // as the loop below fills only the first n places.
        ClearSlideList();
        // Slide i is 40 + i pixels wide: a shown width of 42 means slide 2.
        for (int i = 0; i < n; ++i)
            gSlideFile[i] = picture(QStringLiteral("C:\\Shows\\s%1.bmp").arg(i), 40 + i, 30);
        gLoopSlideShow = loop ? platform::True : platform::False;
        gFullViewIsShow = platform::True;
        // A show started directly ends the program when it closes; one started from the editor
        // does not.
        gShowStartedDirect = direct ? platform::True : platform::False;
    }
    // For use where the first picture can be loaded. A failure closes the view during Show, so the
    // reference returned here could not be used afterwards.
    FullViewFrm& open()
    {
        FullViewFrm& v = FullViewFrm::instance();
        v.Show();
        return v;
    }
    static void key(FullViewFrm& v, int code)
    {
        // Calls the key handler itself, so keyboard focus plays no part. The tests that depend on
        // focus send real key events through QTest instead.
        int k = code;
        ui::runUserEvent([&] { v.Form_KeyDown(k, 0); });
    }
    static bool open_() { return FullViewFrm::isLoaded(); }
};

// ---- Placement ----------------------------------------------------------------------------------

TEST(Placement, ShrinksEnlargesAndCentresAsSpecified)
{
    struct Case {
        double w, h, fw, fh;
        bool shrink, enlarge;
        double ew, eh, left, top;
    };
    // Lengths are in units of 15 to the pixel, so 800 pixels are 12000. In the second case the
    // width grows by 15360 / 9600 = 1.6, the height becomes 3000 * 1.6 = 4800, and the top is
    // (11520 - 4800) / 2 = 3360. In the third the height shrinks by 7200 / 7500 = 0.96, which
    // makes the width 288 and the left (9600 - 288) / 2 = 4656.
    const Case cases[] = {
        // 800 x 600 on 1024 x 768, both options: full width, 4:3 kept.
        {12000, 9000, 15360, 11520, true, true, 15360, 11520, 0, 0},
        // 640 x 200: full width, centred vertically.
        {9600, 3000, 15360, 11520, true, true, 15360, 4800, 0, 3360},
        // 20 x 500 on a 480 pixel high screen: never enlarged, shrunk to the height.
        {300, 7500, 9600, 7200, true, true, 288, 7200, 4656, 0},
        // As high as the view and narrower: neither enlarged nor shrunk.
        {6000, 11520, 15360, 11520, true, true, 6000, 11520, 4680, 0},
        // Larger than the view without shrinking: own size, centred, edges cut.
        {20000, 15000, 15360, 11520, false, false, 20000, 15000, -2320, -1740},
        // Wider than the view: shrunk to its width.
        {30720, 11520, 15360, 11520, true, false, 15360, 5760, 0, 2880},
    };
    for (const auto& c : cases) {
        PlacementInput in;
        in.width = c.w;
        in.height = c.h;
        in.viewWidth = c.fw;
        in.viewHeight = c.fh;
        in.shrink = c.shrink;
        in.enlarge = c.enlarge;
        // Centring uses the same formula for a picture larger than the view, which gives a
        // negative offset: (15360 - 20000) / 2 = -2320 cuts 2320 from each side.
        const PicturePlacement p = ComputePlacement(in);
        EXPECT_EQ(p.width, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.eh) << c.w << "x" << c.h;
        EXPECT_EQ(p.left, c.left) << c.w << "x" << c.h;
        EXPECT_EQ(p.top, c.top) << c.w << "x" << c.h;
    }
}

TEST(Placement, ShortensLongPathsAndPicksBackgrounds)
{
    // Thirty characters are the longest path shown whole. With one more, the last thirty are kept
    // behind three dots, so the result is 33 long.
    const QString thirty(30, 'a');
    EXPECT_EQ(ShortenedSlidePath(thirty), thirty);
    EXPECT_EQ(ShortenedSlidePath("b" + thirty), "..." + thirty);
    EXPECT_EQ(FullViewBackColor(0), 0);
    EXPECT_EQ(FullViewBackColor(1), 0xFFFFFF);
    EXPECT_EQ(FullViewBackColor(3), ui::RGB(0, 0, 64));
    EXPECT_EQ(FullViewBackColor(4), ui::RGB(64, 0, 0));
    EXPECT_EQ(FullViewBackColor(9), ui::RGB(64, 64, 64));
}

// ---- Single picture -----------------------------------------------------------------------------

TEST_F(ViewTest, SinglePictureIsPlacedAndAnyKeyOrButtonEndsIt)
{
    gFullViewImage = picture(QStringLiteral("C:\\Pics\\p.jpg"), 64, 48, "JPEG");
    gShowFilenames = platform::True;
    // The view is opened twice, to be ended once by a key and once by a mouse button.
    for (int end = 0; end < 2; ++end) {
        FullViewFrm& v = open();
        EXPECT_EQ(v.Caption(), "Corvala Full Screen View");
        // The window can be found by its caption, and an ordinary view must not carry the caption
        // that belongs to the screen saver.
        EXPECT_NE(platform::FindWindow({}, QStringLiteral("Corvala Full Screen View")), 0);
        EXPECT_EQ(platform::FindWindow({}, QStringLiteral("Screen Saver Main Form")), 0);
        EXPECT_EQ(v.Image1->ToolTipText(), "C:\\Pics\\p.jpg");
        EXPECT_FALSE(v.Image1->isHidden());
        // Own size, centred.
        EXPECT_EQ(v.Image1->width(), 64);
        EXPECT_EQ(v.Image1->x(), (v.client()->width() - 64) / 2);
        EXPECT_TRUE(v.TimerMouse->Enabled());
        // Lowers the cursor count by one, as hiding the pointer does. Closing the view has to
        // raise it to zero or more again, or the pointer would stay invisible.
        platform::ShowCursor(false);
        if (end == 0)
            key(v, ui::kKeyA);
        else
            v.Image1_MouseUp(ui::kRightButton, 0, 0, 0);
        EXPECT_FALSE(open_());
        EXPECT_GE(platform::cursorCount(), 0);
    }
    // Closing a single picture, unlike a show started directly, leaves the program running.
    EXPECT_EQ(UiSeams::endCount(), 0);
}

TEST_F(ViewTest, EnlargesSmallPicturesToTheView)
{
    gEnlargeImages = platform::True;
    // A picture twice as wide as high reaches the view's width first, provided that the view
    // itself is not more than twice as wide as high.
    gFullViewImage = picture(QStringLiteral("C:\\Pics\\p.bmp"), 64, 32);
    FullViewFrm& v = open();
    const int fw = v.client()->width();
    EXPECT_EQ(v.Image1->width(), fw);
    EXPECT_TRUE(v.Image1->Stretch());
    // The image handed to the control already has the control's size.
    EXPECT_EQ(v.Image1->shownImage().size(), v.Image1->size());
    v.FormUnload();
}

TEST_F(ViewTest, MissingPictureIsReportedAndTheViewCloses)
{
    gFullViewImage = QStringLiteral("C:\\Shows\\gone.jpg");
    UiSeams::answerMsgBox(ui::kOK);
    // Show is called without keeping a reference, because the view closes itself before Show
    // returns.
    FullViewFrm::instance().Show();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, "Unable to view image:\r\n\r\nC:\\Shows\\gone.jpg\r\n\r\nFile not found...");
    EXPECT_EQ(boxes()[0].buttons, 4112);
    EXPECT_FALSE(open_());
}

TEST_F(ViewTest, AnimatedGifsGoToTheGifControl)
{
    const QString lower = QStringLiteral("C:\\Pics\\a.gif");
    machine.writeFile(lower, TinyGif89a);
    // The three files differ in the header or in the case of the extension: the test accepts
    // GIF89a in either letter case and refuses GIF87a. A file that cannot be read counts as not
    // animated.
    QByteArray lowerHeader = TinyGif89a;
    lowerHeader.replace(0, 6, "gif89a");
    machine.writeFile(QStringLiteral("C:\\Pics\\b.GIF"), lowerHeader);
    QByteArray old = TinyGif89a;
    old.replace(0, 6, "GIF87a");
    machine.writeFile(QStringLiteral("C:\\Pics\\c.gif"), old);

    gAnimateGIF89 = platform::True;
    EXPECT_TRUE(IsAnimatedGif(lower));
    EXPECT_TRUE(IsAnimatedGif(QStringLiteral("C:\\Pics\\b.GIF")));
    EXPECT_FALSE(IsAnimatedGif(QStringLiteral("C:\\Pics\\c.gif")));
    EXPECT_FALSE(IsAnimatedGif(QStringLiteral("C:\\Pics\\missing.gif")));
    // The option is asked as well as the header: with it off, the same file is no longer reported
    // as animated.
    gAnimateGIF89 = platform::False;
    EXPECT_FALSE(IsAnimatedGif(lower));

    gFullViewImage = lower;
    // The option is still off here, so it is this flag, set by whoever opens the view, that sends
    // the picture to the GIF control.
    gFullViewIsGif = platform::True;
    FullViewFrm& v = open();
    EXPECT_EQ(v.Gif89a1->fileName(), lower);
    EXPECT_FALSE(v.Gif89a1->isHidden());
    // The control sits on whole pixels, so an odd difference in width leaves it half a pixel from
    // the exact centre.
    EXPECT_NEAR(v.Gif89a1->x(), (v.client()->width() - v.Gif89a1->width()) / 2.0, 1.0);
    key(v, ui::kKeyEscape);
    EXPECT_FALSE(open_());
}

// ---- Shows --------------------------------------------------------------------------------------

TEST_F(ViewTest, StepsThroughAShowAndEndsOrLoops)
{
    for (bool loop : {false, true}) {
        makeShow(3, loop);
        FullViewFrm& v = open();
        EXPECT_EQ(v.mSlideIndex, 0);
        key(v, ui::kKeyRight);
        key(v, ui::kKeySpace);
        EXPECT_EQ(v.mSlideIndex, 2);
        EXPECT_EQ(v.Image1->width(), 42);
        // A step beyond the last slide closes a show that does not loop. The view is gone then, so
        // the rest of the pass is for the looping show only.
        key(v, ui::kKeyRight);
        if (!loop) {
            EXPECT_FALSE(open_());
            continue;
        }
        EXPECT_EQ(v.mSlideIndex, 0);
        key(v, ui::kKeyLeft); // on the first slide: the last one
        EXPECT_EQ(v.mSlideIndex, 2);
        key(v, ui::kKeyHome);
        EXPECT_EQ(v.mSlideIndex, 0);
        key(v, ui::kKeyEnd);
        EXPECT_EQ(v.mSlideIndex, 2);
        // After the steps the busy pointer and the loading mark must both be cleared. FormUnload
        // refuses to close while the pointer is busy.
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        EXPECT_EQ(gLoadingSlide, 0);
        // The timer runs again after a step, except with an interval of 0, which means that slides
        // change by hand.
        EXPECT_TRUE(v.SlideTimer->Enabled() || gSlideInterval == 0);
        key(v, ui::kKeyEscape);
        EXPECT_FALSE(open_());
    }
    EXPECT_EQ(UiSeams::endCount(), 0); // the editor's show does not end the program
}

TEST_F(ViewTest, PageKeysJumpFiveSlides)
{
    makeShow(6);
    FullViewFrm& v = open();
    key(v, ui::kKeyRight);
    // Five back from slide 1 would be -4, so the step stops at the first slide. Only from the
    // first slide itself does the key wrap round to the last.
    key(v, ui::kKeyPageUp);
    EXPECT_EQ(v.mSlideIndex, 0);
    key(v, ui::kKeyPageUp); // on the first slide: the last one
    EXPECT_EQ(v.mSlideIndex, 5);
    key(v, ui::kKeyHome);
    key(v, ui::kKeyRight);
    // 1 + 5 = 6 lies beyond the last index, 5, and the show does not loop, so it ends.
    key(v, ui::kKeyPageDown); // from the second slide past the end
    EXPECT_FALSE(open_());
}

TEST_F(ViewTest, ShowOfOneSlideNeverChanges)
{
    makeShow(1);
    gSlideInterval = 1;
    FullViewFrm& v = open();
    // With one slide, forward keys too do nothing, whereas in a longer show that does not loop
    // they would end it from the last slide.
    for (int code : {ui::kKeyRight, ui::kKeyLeft, ui::kKeyHome, ui::kKeyEnd, ui::kKeyPageUp, ui::kKeyPageDown}) {
        key(v, code);
        EXPECT_EQ(v.mSlideIndex, 0);
    }
    // The timer and the right button also ask for the next slide, and must leave the single one
    // showing.
    v.SlideTimer_Timer();
    v.Image1_MouseUp(ui::kRightButton, 0, 0, 0);
    EXPECT_TRUE(open_());
    EXPECT_EQ(v.mSlideIndex, 0);
    // The left button does not step; it closes the view.
    v.Image1_MouseUp(ui::kLeftButton, 0, 0, 0);
    EXPECT_FALSE(open_());
}

TEST_F(ViewTest, RealRightClickStepsOnceAndKeysStillWorkAfterAClick)
{
    makeShow(3);
    gSlideInterval = 1;
    FullViewFrm& v = open();
    // A window has to be active for Qt to report a focus widget, which the last check reads.
    QApplication::setActiveWindow(&v);
    ASSERT_EQ(v.mSlideIndex, 0);
    ASSERT_FALSE(v.Image1->isHidden());
    // A real event is needed here: one that the picture did not accept would pass on to its parent
    // and could step a second time, which a direct call of the handler cannot show.
    QTest::mouseClick(v.Image1, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(v.mSlideIndex, 1) << "one right click on the picture, one step";
    QTest::mouseClick(v.client(), Qt::RightButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(v.mSlideIndex, 2) << "one right click beside the picture, one step";
    EXPECT_EQ(QApplication::focusWidget(), v.PicFocus) << "clicks leave the keys with the view";
}

TEST_F(ViewTest, EscapeEndsAOneSlideShowAfterAClickThatDoesNotStep)
{
    makeShow(1);
    gSlideInterval = 1;
    FullViewFrm& v = open();
    QApplication::setActiveWindow(&v);
    // This click neither steps nor closes. If it took the focus away from the view, the Escape key
    // below would not arrive.
    QTest::mouseClick(v.client(), Qt::RightButton, Qt::NoModifier, QPoint(1, 1));
    ASSERT_TRUE(open_());
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape); // to the focused widget, as typed
    EXPECT_FALSE(open_());
}

TEST_F(ViewTest, IntervalSetsTheTimer)
{
    makeShow(2);
    // The interval is held in seconds and the timer counts milliseconds: 60 becomes 60000.
    gSlideInterval = 60;
    FullViewFrm& v = open();
    EXPECT_EQ(v.SlideTimer->Interval(), 60000);
    EXPECT_TRUE(v.SlideTimer->Enabled());
    v.FormUnload();
}

TEST_F(ViewTest, MissingSlideIsTakenFromTheShowFolderOrEndsTheShow)
{
    makeShow(2);
    // Width 40 below proves that the picture shown is s0.bmp from the show's folder, although the
    // index is 1.
    gSlideFile[1] = QStringLiteral("D:\\Elsewhere\\s0.bmp"); // not there, but s0.bmp is in C:\Shows
    gSlideFile[2] = QStringLiteral("C:\\Nowhere\\lost.bmp");
    FullViewFrm& v = open();
    key(v, ui::kKeyRight);
    EXPECT_EQ(v.mSlideIndex, 1);
    EXPECT_EQ(v.Image1->width(), 40);
    // The third entry's bare name is not in the show's folder either. The message then gives the
    // path as the entry has it, and the show ends.
    UiSeams::answerMsgBox(ui::kOK);
    key(v, ui::kKeyRight);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, "Unable to view image:\r\n\r\nC:\\Nowhere\\lost.bmp\r\n\r\nFile not found...");
    EXPECT_FALSE(open_());
}

TEST_F(ViewTest, AMovedShowFindsItsPicturesByTheirBareNamesInAnyLetterCase)
{
    // The show was written elsewhere, by hand, and is played from its file: its entries' bare
    // names differ in case from the pictures beside it.
    makeShow(1, false, true);
    picture(QStringLiteral("C:\\Shows\\beach.bmp"), 43, 30);
    picture(QStringLiteral("C:\\Shows\\Sea.bmp"), 44, 30);
    // None of these folders exists, so each entry is looked up by its last part: S0.BMP finds
    // s0.bmp, 40 pixels wide. The other two are 43 and 44 wide, so each width names one file.
    gSlideFile[0] = QStringLiteral("C:\\Old\\S0.BMP");
    gSlideFile[1] = QStringLiteral("D:\\Elsewhere\\BEACH.BMP");
    gSlideFile[2] = QStringLiteral("C:\\Old\\Pics\\sea.BMP");
    FullViewFrm& v = open();
    QApplication::setActiveWindow(&v);
    EXPECT_EQ(v.Image1->width(), 40);
    for (int width : {43, 44}) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Right);
        EXPECT_EQ(v.Image1->width(), width);
    }
    EXPECT_TRUE(boxes().empty());
    gShowStartedDirect = platform::False; // the program would end with it
    v.FormUnload();
}

TEST_F(ViewTest, EntriesAreReadAsEveryCommandReadsThemFromTheShowFolder)
{
    // "/" separates too; a leading separator is the drive's root; a missing file in a
    // subfolder falls back to its bare name in the show's folder.
    makeShow(1);
    picture(QStringLiteral("C:\\Shows\\Pics\\p.bmp"), 41, 30);
    picture(QStringLiteral("C:\\Small\\q.bmp"), 42, 30);
    // A relative entry starts from the show's folder, so this is C:\Shows\Pics\p.bmp, 41 wide. The
    // next entry starts at the root of the drive and is 42 wide. The last has no folder Sub to be
    // found in, and falls back to s0.bmp, 40 wide.
    gSlideFile[1] = QStringLiteral("Pics/p.bmp");
    gSlideFile[2] = QStringLiteral("\\Small\\q.bmp");
    gSlideFile[3] = QStringLiteral("Sub/s0.bmp");
    FullViewFrm& v = open();
    for (int width : {41, 42, 40}) {
        key(v, ui::kKeyRight);
        EXPECT_EQ(v.Image1->width(), width);
    }
    EXPECT_TRUE(boxes().empty());
    v.FormUnload();
}

TEST_F(ViewTest, RandomOrderFollowsTheProgramSequence)
{
    makeShow(4, true);
    gRandomSlides = platform::True;
    // The expected order is worked out from the same sequence the view will use, which is then
    // reset so that the view draws the same numbers. Opening the view must not draw one, or the
    // two lists would be out of step.
    ResetRandomSequence();
    QList<int> expected;
    for (int i = 0; i < 8; ++i) {
        // Rnd gives a value from 0 up to but not including 1, so with four slides the draw is 0 to
        // 4. For example 0.85 * 5 = 4.25 gives 4, one past the last slide, and a looping show goes
        // to slide 0.
        int next = int(Rnd() * 5);
        expected << (next == 4 ? 0 : next); // drawing the end index loops to the first slide
    }
    ResetRandomSequence();
    FullViewFrm& v = open();
    EXPECT_EQ(v.mSlideTotal, 4);
    QList<int> seen;
    for (int i = 0; i < 8; ++i) {
        // Calling the timer's handler directly steps at once, without waiting for the interval.
        v.SlideTimer_Timer();
        seen << v.mSlideIndex;
    }
    EXPECT_EQ(seen, expected);
    v.FormUnload();
}

TEST_F(ViewTest, CaptionsAsTooltips)
{
    makeShow(2);
    // Only slide 1 has a description, so the first slide shows what happens without one: a fixed
    // text stands after the file name, but with descriptions alone the tooltip is empty.
    gSlideDescription[1] = QStringLiteral("second");
    struct Case {
        bool names, descriptions;
        QString first, second;
    };
    const Case cases[] = {
        {true, true, "C:\\Shows\\s0.bmp <--> No Description Available", "C:\\Shows\\s1.bmp <--> second"},
        {true, false, "C:\\Shows\\s0.bmp", "C:\\Shows\\s1.bmp"},
        {false, true, "", "second"},
    };
    for (const auto& c : cases) {
        gShowFilenames = c.names ? platform::True : platform::False;
        gShowDescription = c.descriptions ? platform::True : platform::False;
        FullViewFrm& v = open();
        EXPECT_EQ(v.Image1->ToolTipText(), c.first);
        key(v, ui::kKeyRight);
        EXPECT_EQ(v.Image1->ToolTipText(), c.second);
        // The view is closed so that the next case opens its first slide under its own settings.
        v.FormUnload();
    }
}

TEST_F(ViewTest, ShowStartedDirectlyEndsTheProgramAndRefusesEditorKeys)
{
    makeShow(3, true, true);
    FullViewFrm& v = open();
    // In a show started directly Delete is no editing command. It ends the show like an ordinary
    // key, and the list keeps its first entry.
    key(v, ui::kKeyDelete);
    EXPECT_EQ(UiSeams::endCount(), 1);
    EXPECT_EQ(gSlideFile[0], "C:\\Shows\\s0.bmp");
}

TEST_F(ViewTest, DeleteRemovesTheShownSlideAndKeepsTheOtherDescriptions)
{
    makeShow(3, true);
    FakeEditor editor;
    // The editor's list and the slide arrays hold the same entries in the same order; a removal
    // has to change both at the same index.
    editor.items = {gSlideFile[0], gSlideFile[1], gSlideFile[2]};
    setSlideEditorLink(&editor);
    gSlideDescription[0] = QStringLiteral("zero");
    gSlideDescription[1] = QStringLiteral("one");
    gSlideDescription[2] = QStringLiteral("two");
    FullViewFrm& v = open();
    key(v, ui::kKeyRight); // shows slide 1

    // Answering No comes first, to show that the question alone changes nothing.
    UiSeams::answerMsgBox(ui::kNo);
    key(v, ui::kKeyDelete);
    EXPECT_EQ(editor.items.size(), 3);
    EXPECT_EQ(boxes().back().prompt, "Remove the picture:\r\n\r\nC:\\Shows\\s1.bmp\r\n\r\n...from the slide show?\r\n"
                                     "(Note: Image file will NOT be deleted.)");
    EXPECT_EQ(boxes().back().buttons, 36);

    UiSeams::answerMsgBox(ui::kYes);
    key(v, ui::kKeyDelete);
    EXPECT_EQ(editor.items, (QStringList{"C:\\Shows\\s0.bmp", "C:\\Shows\\s2.bmp"}));
    // Files and descriptions move up together: what was at 2 is now at 1, and the place left over
    // at the end is emptied. A description left behind would belong to the wrong picture.
    EXPECT_EQ(gSlideFile[1], "C:\\Shows\\s2.bmp");
    EXPECT_TRUE(gSlideFile[2].isEmpty());
    EXPECT_EQ(gSlideDescription[0], "zero");
    EXPECT_EQ(gSlideDescription[1], "two");
    EXPECT_TRUE(gSlideDescription[2].isEmpty());
    EXPECT_EQ(editor.numSlidesCaption, "2 slides (images) total...");
    EXPECT_EQ(v.mSlideIndex, 1); // the picture that moved into the removed place
    EXPECT_EQ(gSlideShowChanged, -1);
    EXPECT_TRUE(v.SlideTimer->Enabled() || gSlideInterval == 0);

    // The last picture cannot be removed; the show still counts as changed.
    editor.items = {QStringLiteral("C:\\Shows\\s0.bmp")};
    // Set back to 0 so that the check below sees the mark made by this key press and not by the
    // removal before it.
    gSlideShowChanged = 0;
    // Two boxes follow, because the question is asked before the number of pictures is checked.
    // That number comes from the editor's list, cut to one entry above, while the slide array
    // still holds two.
    UiSeams::answerMsgBox(ui::kYes);
    UiSeams::answerMsgBox(ui::kOK);
    key(v, ui::kKeyDelete);
    EXPECT_EQ(boxes().back().prompt, "You may not remove the last picture from the slide show...");
    EXPECT_EQ(editor.items.size(), 1);
    EXPECT_EQ(gSlideShowChanged, -1);
    v.FormUnload();
}

TEST_F(ViewTest, PauseTogglesTheTimerOrSaysItIsOff)
{
    makeShow(2);
    gSlideInterval = 3;
    FullViewFrm& v = open();
    // P and Pause do the same: the first press stops the timer, the second starts it again.
    key(v, ui::kKeyP);
    EXPECT_FALSE(v.SlideTimer->Enabled());
    key(v, ui::kKeyPause);
    EXPECT_TRUE(v.SlideTimer->Enabled());
    v.FormUnload();

    // The view is opened anew with no interval, so there is no timer to pause. The key then only
    // reports this, and the show stays open.
    gSlideInterval = 0;
    FullViewFrm& w = open();
    UiSeams::answerMsgBox(ui::kOK);
    key(w, ui::kKeyP);
    EXPECT_EQ(boxes().back().prompt, "Pause key has been disabled.\r\n\r\nSlide Show Timer is currently not in use...");
    EXPECT_TRUE(open_());
    w.FormUnload();
}

TEST_F(ViewTest, BusyPointerKeepsTheViewOpen)
{
    makeShow(2);
    FullViewFrm& v = open();
    // While the pointer shows that work is going on, the form refuses to unload. The same call
    // succeeds once the pointer is back to normal.
    ui::Screen::setMousePointer(ui::kHourglass);
    v.FormUnload();
    EXPECT_TRUE(open_());
    ui::Screen::setMousePointer(ui::kDefault);
    v.FormUnload();
    EXPECT_FALSE(open_());
}

TEST_F(ViewTest, DescriptionCommandClosesTheShowAndOpensTheEditor)
{
    makeShow(2);
    FakeEditor editor;
    setSlideEditorLink(&editor);
    open();
    EditDescriptionFromShow();
    EXPECT_FALSE(open_());
    // The editor is given the index of the slide that was showing, which has to be noted before
    // the view closes. The list starts at -2 in the fake editor, so 0 can only come from this
    // command.
    EXPECT_EQ(editor.selected, 0);
    EXPECT_EQ(editor.descriptionEditorShown, 1);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// The next slide is decoded ahead while a slide shows; what the view shows is still the
// picture of the slide the step lands on, as the file holds it at that step, whichever way the
// order changed (keys, the navigator's keys, a removal).
TEST_F(ViewTest, EveryStepShowsItsSlideAsTheFileHoldsItWhateverWasDecodedAhead)
{
    // One colour for each slide: the index alone would not show that an outdated picture was
    // drawn.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    auto paint = [&](int i, const QColor& c) {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(machine.host(gSlideFile[i]), "BMP"));
    };
    makeShow(4, true);
    for (int i = 0; i < 4; ++i)
        paint(i, colours[i]);
    FakeEditor editor;
    editor.items = {gSlideFile[0], gSlideFile[1], gSlideFile[2], gSlideFile[3]};
    setSlideEditorLink(&editor);
    FullViewFrm& v = open();
    // The middle pixel is read from the image held by the control, so this tests the picture
    // really shown.
    auto shown = [&] { return v.Image1->shownImage().pixelColor(v.Image1->shownImage().rect().center()); };
    auto press = [&](Qt::Key k) {
        QTest::qWait(50); // the slide shows a while: time to decode the next one ahead
        QTest::keyClick(v.PicFocus, k);
    };
    ASSERT_EQ(shown(), QColor(Qt::red));

    press(Qt::Key_Right);
    EXPECT_EQ(v.mSlideIndex, 1);
    EXPECT_EQ(shown(), QColor(Qt::green));

    // Slide 2 was decoded ahead, then its file was rewritten: the step shows the new picture.
    QTest::qWait(50);
    // Written after the wait, so the picture decoded ahead is already out of date when the key
    // arrives.
    paint(2, Qt::magenta);
    press(Qt::Key_Right);
    EXPECT_EQ(v.mSlideIndex, 2);
    EXPECT_EQ(shown(), QColor(Qt::magenta));

    // The walk starts at slide 2 of 0 to 3. Right from 3 and Up from 0 wrap round, while PageUp
    // from 3 would reach -2 and stops at 0. Most of these steps do not land on the next slide in
    // order, so a picture decoded ahead for that slide must not be shown.
    const struct {
        Qt::Key key;
        int index;
        QColor colour;
    } steps[] = {
        {Qt::Key_Left, 1, Qt::green}, {Qt::Key_Home, 0, Qt::red},   {Qt::Key_End, 3, Qt::yellow},
        {Qt::Key_Right, 0, Qt::red},  {Qt::Key_Up, 3, Qt::yellow}, {Qt::Key_PageUp, 0, Qt::red},
        {Qt::Key_Space, 1, Qt::green},
    };
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(v.mSlideIndex, s.index) << s.key;
        EXPECT_EQ(shown(), s.colour) << s.key;
    }

    // Removing the shown slide 1: slide 2 (decoded ahead for the place after) moves into its place.
    UiSeams::answerMsgBox(ui::kYes);
    // The removal changes which file belongs to index 1 while the index stays the same, so a
    // picture kept by index alone would be the wrong one.
    press(Qt::Key_Delete);
    EXPECT_EQ(v.mSlideIndex, 1);
    EXPECT_EQ(shown(), QColor(Qt::magenta));

    // The slide decoded ahead is gone by its step: the failure, as without decoding ahead.
    QTest::qWait(50);
    // After the removal index 2 is s3.bmp. The file is deleted only after the wait, so a decoded
    // copy may exist, but the step must still report the missing file.
    QFile::remove(machine.host(gSlideFile[2]));
    UiSeams::answerMsgBox(ui::kOK);
    press(Qt::Key_Right);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().prompt, "Unable to view image:\r\n\r\nC:\\Shows\\s3.bmp\r\n\r\nFile not found...");
    EXPECT_FALSE(open_());
}

// A slide decoded ahead, then rewritten in place at the same size with its modification
// time put back (as "touch -d" does): only its change time tells, and the step shows it new.
TEST_F(ViewTest, ASlideRewrittenInPlaceWithItsTimePutBackIsShownNew)
{
    makeShow(2, true);
    auto paint = [&](int i, const QColor& c) {
        // The same size and pixel format give a BMP file of the same length whatever the colour,
        // which the size check below relies on.
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(machine.host(gSlideFile[i]), "BMP")); // truncates and writes the same file
    };
    paint(0, Qt::red);
    paint(1, Qt::green);
    FullViewFrm& v = open();
    auto shown = [&] { return v.Image1->shownImage().pixelColor(v.Image1->shownImage().rect().center()); };
    ASSERT_EQ(shown(), QColor(Qt::red));
    QTest::qWait(100); // slide 2 is decoded ahead meanwhile

    const QByteArray host = QFile::encodeName(machine.host(gSlideFile[1]));
    struct stat before {};
    ASSERT_EQ(::stat(host.constData(), &before), 0);
    paint(1, Qt::blue);
    // Access and modification times can be set back with this call, but the system then sets the
    // change time itself to the present.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, host.constData(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(host.constData(), &after), 0);
    // These checks make sure that the file looks unchanged by inode, size and modification time.
    // If one of them differed, the step could notice the rewrite by that and the test would prove
    // nothing about the change time.
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    QTest::keyClick(v.PicFocus, Qt::Key_Right);
    EXPECT_EQ(v.mSlideIndex, 1);
    EXPECT_EQ(shown(), QColor(Qt::blue));
}

} // namespace
