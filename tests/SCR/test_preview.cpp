// The preview in the display settings' window, its first slide and its fit.
#include <QCloseEvent>
#include <QImage>
#include <QPointer>
#include <QTest>

#include "SCR/Handler.h"
#include "SCR/PreviewFrm.h"
#include "ScrTestSupport.h"
#include "imaging/Picture.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

using corvtest::UiSeams;
using namespace scrtest;

namespace {

QByteArray showFile(const QString& version, const QStringList& settings, const QStringList& slides)
{
    QByteArray out = "\"Corvala Slide Show\"\r\n\"" + version.toUtf8() + "\"\r\n";
    for (const QString& s : settings)
        out += s.toUtf8() + "\r\n";
    for (const QString& s : slides)
        out += "\"" + s.toUtf8() + "\"\r\n";
    return out;
}

const QStringList kSettings15 = {"0", "\"\"", "0", "0", "5", "0", "0", "0", "-1", "0"};
const QStringList kSettings1X = {"0", "\"\"", "0", "0", "5", "0", "0"};

class PreviewTest : public HandlerTest {
protected:
    void writePicture(const QString& path, QSize size, QColor color)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(color);
        ASSERT_TRUE(imaging::saveBmp(path, img));
    }
    void startPreview(const QString& line)
    {
        HandleSaverCommand(line, kSystemFolder);
    }
    // Runs ticks of the timer as the event loop would.
    void tick(int n)
    {
        for (int i = 0; i < n; ++i)
            PreviewFrm::instance().Timer1_Timer();
    }
};

} // namespace

TEST_F(PreviewTest, FirstSlidePathOfEachVersion)
{
    const QString folder = machine.programDir() + "SLIDES\\";
    struct Row {
        QByteArray file;
        QString expected;
    };
    const std::vector<Row> rows = {
        {showFile("Version 1.5", kSettings15, {"beach.jpg", "desc", "b.jpg"}), folder + "beach.jpg"},
        // Below the show's folder, at its drive's root, with "/": found where the player finds them.
        {showFile("Version 1.X", kSettings1X, {"sub\\beach.jpg", "b.jpg"}), folder + "sub\\beach.jpg"},
        {showFile("Version 1.5", kSettings15, {"sub/beach.jpg"}), folder + "sub\\beach.jpg"},
        {showFile("Version 1.5", kSettings15, {"\\Small\\b.bmp"}), folder.left(2) + "\\Small\\b.bmp"},
        {showFile("Version 1.5", kSettings15, {"D:\\x\\y.bmp"}), "D:\\x\\y.bmp"},
        {showFile("Version 1.5", kSettings15, {}), ""},                       // settings only
        {showFile("Version 1.5", {"0", "\"\""}, {}), ""},                      // cut short
        {showFile("Version 2.0", kSettings15, {"beach.jpg"}), ""},            // other release
        {"\"corvala slide show\"\r\n\"Version 1.5\"\r\n", ""},                 // header case differs
        {QByteArray(), ""},
    };
    for (const Row& r : rows) {
        machine.writeFile(folder + "s.cvq", r.file);
        EXPECT_EQ(ReadFirstSlidePath(folder + "s.cvq"), r.expected) << r.file.toStdString();
    }
    EXPECT_EQ(ReadFirstSlidePath(folder + "missing.cvq"), "");
}

TEST(PreviewFit, NeverEnlargedAndKeepsItsRatio)
{
    const QSize box(2280, 1680); // 152 x 112 pixels
    struct Row {
        QSize natural, expected;
    };
    const std::vector<Row> rows = {
        {{1500, 1500}, {1500, 1500}},   // smaller: as it is
        {{4560, 1680}, {2280, 840}},    // wider
        {{1140, 3360}, {570, 1680}},    // taller
        {{9120, 3360}, {2280, 840}},    // larger both ways, wider in ratio
        {{4560, 6720}, {1140, 1680}},   // larger both ways, taller in ratio
        {{2280, 1680}, {2280, 1680}},   // exactly the box
    };
    for (const Row& r : rows) {
        const QSize got = FitPreviewSlide(r.natural, box);
        EXPECT_EQ(got, r.expected) << r.natural.width() << "x" << r.natural.height();
        EXPECT_LE(got.width(), box.width());
        EXPECT_LE(got.height(), box.height());
    }
}

TEST_F(PreviewTest, BoxFillsTheHostThenLogoAndSlideAlternate)
{
    machine.installProgramFile("CORVSCR.DAT");
    // The logo lies beside CorvMain only; the handler finds it through EXEPath.
    setSetting("EXEPath", machine.programDir());
    const QString slides = machine.programDir() + "SLIDES\\";
    writePicture(slides + "red.bmp", QSize(304, 56), Qt::red); // twice as wide as the box
    machine.writeFile(slides + "s.cvq", showFile("Version 1.5", kSettings15, {"red.bmp", ""}));
    setSetting("CurrentSaver", slides + "s.cvq");
    foreign.windows.insert(4242, QSize(152, 112));

    startPreview("/p 4242");
    PreviewFrm& f = PreviewFrm::instance();
    EXPECT_EQ(foreign.embedded, QList<qint64>{4242});
    EXPECT_EQ(f.Picture1->size(), QSize(152, 112));
    EXPECT_DOUBLE_EQ(f.Picture1->ScaleWidth(), 152 * ui::Screen::TwipsPerPixelX());
    EXPECT_TRUE(f.Timer1->Enabled());
    EXPECT_TRUE(f.Picture1->Image().pixelColor(0, 0) != QColor(Qt::red));

    // The slide replaces the logo on the twelfth tick, scaled to the box width and centred.
    tick(11);
    EXPECT_TRUE(f.Picture1->Image().pixelColor(76, 56) != QColor(Qt::red));
    tick(1);
    const QImage shown = f.Picture1->Image();
    EXPECT_EQ(shown.pixelColor(76, 56), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(0, 42), QColor(Qt::red));    // 152 x 28 band from y = 42
    EXPECT_EQ(shown.pixelColor(0, 30), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(151, 80), QColor(Qt::black));

    // The host goes away: the next tick unloads the last window, which ends the program.
    foreign.windows.clear();
    tick(1);
    EXPECT_FALSE(PreviewFrm::isLoaded());
    EXPECT_NE(gQuitting, 0);
    EXPECT_EQ(UiSeams::endCount(), 0);
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

TEST_F(PreviewTest, CloseRequestDetachesAndTheNextTickEnds)
{
    foreign.windows.insert(77, QSize(100, 80));
    startPreview("/P 77");
    PreviewFrm& f = PreviewFrm::instance();
    ASSERT_TRUE(f.hooked());
    f.Picture1->close();
    EXPECT_FALSE(f.hooked());
    EXPECT_EQ(gPreviewActive, 0);
    EXPECT_EQ(foreign.released, 1);
    EXPECT_TRUE(PreviewFrm::isLoaded());
    tick(1);
    EXPECT_FALSE(PreviewFrm::isLoaded());
}

TEST_F(PreviewTest, BadHandlesEndAtTheFirstTickWithoutAMessage)
{
    for (const char* line : {"/p abc", "/p 0", "/p 999", "/p"}) {
        startPreview(line);
        EXPECT_TRUE(foreign.embedded.isEmpty()) << line;
        tick(1);
        EXPECT_FALSE(PreviewFrm::isLoaded()) << line;
    }
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

// The host window goes away and the preview is closed while the ending tick lets events
// run: the tick ends on the unloaded preview without unloading it again, and the preview
// is deleted only after the tick.
TEST_F(PreviewTest, ClosedWhileTheEndingTickLetsEventsRun)
{
    foreign.windows.insert(77, QSize(100, 80));
    startPreview("/P 77");
    PreviewFrm& f = PreviewFrm::instance();
    QPointer<PreviewFrm> alive(&f);
    foreign.windows.remove(77);
    QCoreApplication::postEvent(&f, new QCloseEvent);
    bool aliveAfterTick = false;
    ui::runUserEvent([&] {
        f.Timer1_Timer();
        aliveAfterTick = !alive.isNull();
    });
    EXPECT_TRUE(aliveAfterTick);
    EXPECT_FALSE(PreviewFrm::isLoaded());
    EXPECT_EQ(gQuitting, 0) << "closed from outside, not ended by the tick";
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}
