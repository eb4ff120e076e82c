// The slide timer of a show read from a show file: every interval the file can hold gives a
// show that runs and ends, in the player and in the screen saver.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include "SlideTestSupport.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "slideshow/FullViewFrm.h"
#include "slideshow/SlideShowFile.h"

using corvtest::UiSeams;
using namespace slidetest;

namespace {

class ShowTimerTest : public SlideTest {
protected:
    const QString show = QStringLiteral("C:\\Shows\\timed.cvq");

    void SetUp() override
    {
        SlideTest::SetUp();
        machine.makeDir(QStringLiteral("C:\\Shows"));
        platform::Drives::setCurrentDrive('C');
        platform::Drives::setCurrentDir(QStringLiteral("C:\\Shows"));
        gMouseSensitivity = 4;
        for (int i = 0; i < 2; ++i) {
            QImage img(30 + i, 20, QImage::Format_RGB32);
            img.fill(Qt::darkCyan);
            ASSERT_TRUE(img.save(machine.host(QStringLiteral("C:\\Shows\\s%1.bmp").arg(i)), "BMP"));
        }
    }
    // A show of the two pictures whose interval line holds the given text.
    void writeShow(const QByteArray& interval)
    {
        machine.writeFile(show, "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n0\r\n\"\"\r\n0\r\n0\r\n" + interval
                                    + "\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n\"s0.bmp\"\r\n\"\"\r\n\"s1.bmp\"\r\n\"\"\r\n");
    }
    // Plays the show as a start from the command line does: under the hourglass, not modal.
    FullViewFrm& play(bool saver)
    {
        gScreenSaverMode = saver ? platform::True : platform::False;
        gFullViewIsShow = platform::True;
        gShowStartedDirect = platform::True;
        ui::Screen::setMousePointer(ui::kHourglass);
        FullViewFrm& v = FullViewFrm::instance();
        v.Show();
        return v;
    }
    static void pressEscape(QWidget* w)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        if (FullViewFrm::isLoaded())
            QApplication::sendEvent(w, &release);
    }
    static void click(QWidget* w)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
};

TEST_F(ShowTimerTest, EveryIntervalAShowFileHoldsGivesAShowThatRunsAndEnds)
{
    // The timer takes 0 to 65535 ms: an interval beyond is its nearest, and a negative one
    // leaves the show to the keys and the mouse. The screen saver turns 0 into 5 seconds.
    const struct {
        const char* interval;
        int playerMs; // 0: the timer does not run
        int saverMs;
    } cases[] = {
        {"0", 0, 5000},         {"1", 1000, 1000},          {"60", 60000, 60000},
        {"61", 61000, 61000},   {"65", 65000, 65000},       {"66", 65535, 65535},
        {"100", 65535, 65535},  {"32767", 65535, 65535},    {"-1", 0, 0},
        {"-32768", 0, 0},
    };
    for (const auto& c : cases) {
        for (bool saver : {false, true}) {
            SCOPED_TRACE(std::string(c.interval) + (saver ? " as screen saver" : " in the player"));
            writeShow(c.interval);
            ClearSlideList();
            const size_t boxesBefore = boxes().size();
            LoadSlideShowFile(show);
            ASSERT_EQ(boxes().size(), boxesBefore);
            ASSERT_EQ(gSlideFile[1], "s1.bmp");
            FullViewFrm& v = play(saver);
            const int expected = saver ? c.saverMs : c.playerMs;
            EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
            EXPECT_EQ(v.SlideTimer->Enabled() && v.SlideTimer->Interval() > 0, expected > 0);
            if (expected > 0)
                EXPECT_EQ(v.SlideTimer->Interval(), expected);
            EXPECT_FALSE(v.Image1->isHidden());
            const int ends = UiSeams::endCount();
            if (!saver) {
                pressEscape(v.PicFocus);
                EXPECT_FALSE(FullViewFrm::isLoaded());
            } else {
                click(v.Image1);
                EXPECT_EQ(UiSeams::endCount(), ends + 1);
                ui::destroyAllForms();
            }
            EXPECT_GE(platform::cursorCount(), 0);
            ui::Screen::setMousePointer(ui::kDefault);
        }
    }
}

TEST_F(ShowTimerTest, IntervalThatIsNotANumberRefusesTheShow)
{
    writeShow("soon");
    ClearSlideList();
    UiSeams::answerMsgBox(ui::kOK);
    LoadSlideShowFile(show);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().prompt,
              "An error occurred while reading the Slide Show file header.\r\n\r\nType mismatch...");
    EXPECT_TRUE(gSlideFile[0].isEmpty());
}

} // namespace
