// The picture opening: success, failure recovery, the full-screen step and the drive letter.
#include "mainwindow/test_launch_support.h"

#include "browse/PictureOpening.h"
#include "platform/Paths.h"
#include "slideshow/FullViewFrm.h"

namespace {

using namespace mwtest;

// A chooser as plain as can be: it records its unload.
class Chooser : public ui::Form, public ui::SingleForm<Chooser> {
public:
    Chooser() : ui::Form(QStringLiteral("Chooser")) {}
    void Form_Unload(int&) override { ++unloads(); }
    // The count lives in a function-level static, so it outlasts the form object and can still be
    // read after the chooser has unloaded. It also carries over from one test to the next in the
    // same process, which is why SetUp sets it back to zero.
    static int& unloads()
    {
        static int n = 0;
        return n;
    }
};

class OpeningTest : public ShownWindowTest {
protected:
    void SetUp() override
    {
        ShownWindowTest::SetUp();
        Chooser::unloads() = 0;
        // The chooser has to be loaded before a picture is opened, or the later checks that it
        // closed would pass without proving anything.
        Chooser::instance().Show();
    }
    // Drive and folder are both derived from the path, so this helper suits openings where the
    // three agree. A test that needs them to differ fills in PictureOpening itself.
    void open(const QString& path, const QString& failure = QStringLiteral("Unable to open the selected file."))
    {
        browse::PictureOpening o;
        o.path = path;
        o.chooser = &Chooser::instance();
        o.drive = platform::Left(path, 1);
        o.folder = platform::parentFolder(path);
        o.failureText = failure;
        browse::OpenPicture(o);
    }
};

TEST_F(OpeningTest, APictureBecomesCurrentAndTheChooserCloses)
{
    // The lower-case drive letter is deliberate: it lets the checks below tell the path as passed
    // in, which the caption keeps, from the one with the raised letter in gCurrentImage and
    // gRecent1.
    const QString p = picture("c:\\Pics\\Sub\\big.bmp", 2000, 1500);
    frm().hsbPict->setValue(0);
    open(p);
    EXPECT_EQ(frm().Caption(), "Corvala - [c:\\Pics\\Sub\\big.bmp]");  // as built
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\Sub\\big.bmp");                // AddRecentFile raised the letter
    EXPECT_EQ(gRecent1, "C:\\Pics\\Sub\\big.bmp");
    EXPECT_EQ(frm().MainImage->Picture().size(), QSize(2000, 1500));
    EXPECT_EQ(frm().hsbPict->Value(), 0);
    EXPECT_EQ(frm().vsbPict->Value(), 0);
    EXPECT_EQ(platform::Drives::currentDir(QChar('C')), "C:\\Pics\\Sub");
    EXPECT_TRUE(frm().picFrame->Visible());
    EXPECT_TRUE(frm().mnuFullScreen->Enabled());
    EXPECT_FALSE(Chooser::isLoaded());
    EXPECT_EQ(Chooser::unloads(), 1);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

TEST_F(OpeningTest, AFileThatIsNoPictureLeavesNoCurrentPicture)
{
    const QString good = picture("C:\\Pics\\good.bmp", 30, 20);
    // A good picture goes first so that the failure has a caption, a current path and an enabled
    // full-screen command to clear.
    open(good);
    // The successful opening closed the chooser, so it is shown again for the failing one to
    // close.
    Chooser::instance().Show();
    const QString recent = gRecent1;
    machine.writeFile("C:\\Pics\\text.bmp", "just some text, no picture");
    const QString dirBefore = platform::Drives::currentDir(QChar('C'));
    // The folder exists and differs from the picture's own, so an unchanged current directory
    // points to a skipped step, not to one that failed or had no effect.
    machine.makeDir("C:\\Elsewhere");
    UiSeams::answerMsgBox(ui::kOK);
    browse::PictureOpening o;
    o.path = "C:\\Pics\\text.bmp";
    o.chooser = &Chooser::instance();
    o.drive = "C";
    o.folder = "C:\\Elsewhere";
    o.failureText = "Unable to open the selected image file.";
    browse::OpenPicture(o);
    // This must stop the test on a mismatch, because the lines below index the first box.
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Unable to open the selected image file.\r\n\r\nInvalid picture...");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kCritical);
    EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala");
    EXPECT_EQ(frm().Caption(), "Corvala");
    EXPECT_TRUE(gCurrentImage.isEmpty());
    EXPECT_EQ(frm().MainImage->Picture(), frm().ImageDefault->Picture());
    EXPECT_FALSE(frm().mnuFullScreen->Enabled());
    EXPECT_EQ(gRecent1, recent);
    EXPECT_EQ(platform::Drives::currentDir(QChar('C')), dirBefore); // the folder step did not run
    EXPECT_TRUE(frm().picFrame->Visible());
    EXPECT_FALSE(Chooser::isLoaded());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(OpeningTest, FullScreenComesBeforeTheFrameAndTheChooserCloseAndNeverAfterAFailure)
{
    const QString p = picture("C:\\Pics\\a.bmp", 30, 20);
    gViewFullScreen = True;
    bool frameHidden = false, chooserLoaded = false;
    QString shown;
    // The handler runs while the full view is up, in the middle of OpenPicture, and so catches an
    // order that the end state cannot show. Both flags start false, so a view that never appears
    // fails the test. Unloading the form ends the modal view and lets the opening go on to show
    // the frame and close the chooser.
    UiSeams::answerModalForm(QStringLiteral("FullViewFrm"), [&](ui::Form& f) {
        frameHidden = !frm().picFrame->Visible();
        chooserLoaded = Chooser::isLoaded();
        shown = gFullViewImage;
        f.Unload();
    });
    open(p);
    EXPECT_TRUE(frameHidden);
    EXPECT_TRUE(chooserLoaded);
    EXPECT_EQ(shown, p);
    EXPECT_TRUE(frm().picFrame->Visible());
    EXPECT_FALSE(Chooser::isLoaded());

    Chooser::instance().Show();
    // An empty file fails to load while gViewFullScreen is still on, so the failure alone must
    // keep the view away.
    machine.writeFile("C:\\Pics\\bad.jpg", "");
    UiSeams::answerMsgBox(ui::kOK);
    open("C:\\Pics\\bad.jpg"); // a second full-screen view would be an unexpected modal form
    EXPECT_TRUE(gCurrentImage.isEmpty());
}

TEST_F(OpeningTest, ACheckThatStopsLeavesTheMainWindowAlone)
{
    const QString p = picture("C:\\Pics\\a.bmp", 30, 20);
    open(p);
    Chooser::instance().Show();
    browse::PictureOpening o;
    // The width of 40 against 30 shows which picture the main window holds afterwards.
    o.path = picture("C:\\Pics\\b.bmp", 40, 20);
    o.chooser = &Chooser::instance();
    // Returning false ends the opening with the earlier picture, its path and the chooser
    // untouched. The check makes the frame visible and resets the pointer itself before it
    // returns.
    o.check = [](QString&) {
        MainViewFrm::instance().picFrame->setVisible(true);
        ui::Screen::setMousePointer(ui::kDefault);
        return false;
    };
    browse::OpenPicture(o);
    EXPECT_EQ(gCurrentImage, p);
    EXPECT_EQ(frm().MainImage->Picture().size(), QSize(30, 20));
    EXPECT_TRUE(Chooser::isLoaded());
}

} // namespace
