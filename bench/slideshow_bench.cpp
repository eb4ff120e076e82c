// Stepping a slide show of large photographs, against decoding one of them.
// Run: build/bench/bench_slideshow   (CORVALA_BENCH_MP sets the megapixels, default 24)
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>

#include "app/MainModule.h"
#include "imaging/Picture.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Core.h"

namespace {

QTemporaryDir* g_dir = nullptr;
QSize g_size;

QString hostPicture(int i) { return g_dir->path() + QStringLiteral("/drive_c/Shows/p%1.jpg").arg(i); }

// A photograph-like JPEG: gradients and shapes, so the coder has real work to do.
void makePicture(const QString& path, QSize size, int seed)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor::fromHsv((seed * 70) % 360, 200, 220));
    g.setColorAt(1, QColor::fromHsv((seed * 70 + 150) % 360, 160, 90));
    p.fillRect(img.rect(), g);
    for (int k = 0; k < 400; ++k) {
        p.setBrush(QColor::fromHsv((k * 37 + seed * 11) % 360, 180, 200, 120));
        p.setPen(Qt::NoPen);
        const int x = (k * 7919 + seed * 131) % size.width();
        const int y = (k * 104729 + seed * 17) % size.height();
        p.drawEllipse(QPoint(x, y), 40 + k % 300, 30 + k % 200);
    }
    p.end();
    img.save(path, "JPEG", 90);
}

void setUp()
{
    g_dir = new QTemporaryDir();
    QDir().mkpath(g_dir->path() + "/drive_c/Shows");
    const double mp = std::getenv("CORVALA_BENCH_MP") ? std::atof(std::getenv("CORVALA_BENCH_MP")) : 24.0;
    const int w = int(std::sqrt(mp * 1e6 * 3 / 2));
    g_size = QSize(w, w * 2 / 3);
    for (int i = 0; i < 2; ++i)
        makePicture(hostPicture(i), g_size, i);
    // A full HD screen.
    platform::DisplayOverride display;
    display.width = 1920;
    display.height = 1080;
    platform::setDisplayOverride(display);
    platform::DriveInfo c;
    c.letter = 'C';
    c.hostRoot = g_dir->path() + "/drive_c";
    platform::Drives::setTable({c});
    platform::Drives::setCurrentDrive('C');
    platform::Drives::setCurrentDir(QStringLiteral("C:\\Shows"));
}

// The reference: one full decode of one picture.
void BM_DecodeOnePicture(benchmark::State& state)
{
    const QString host = hostPicture(0);
    for (auto _ : state) {
        QImage img = imaging::loadPictureFile(host);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel(QStringLiteral("%1x%2").arg(g_size.width()).arg(g_size.height()).toStdString());
}

// One step of a running show: the next picture is loaded, placed and scaled to the view.
void BM_SlideStep(benchmark::State& state)
{
    ResetModuleVariables();
    gStretchImages = platform::True;
    gEnlargeImages = platform::True;
    gLoopSlideShow = platform::True;
    gFullViewIsShow = platform::True;
    gSlideFile[0] = QStringLiteral("p0.jpg");
    gSlideFile[1] = QStringLiteral("p1.jpg");
    FullViewFrm& view = FullViewFrm::instance();
    view.Show();
    for (auto _ : state)
        view.SlideTimer_Timer();
    state.SetLabel(QStringLiteral("view %1x%2, shown %3x%4")
                       .arg(view.client()->width())
                       .arg(view.client()->height())
                       .arg(view.Image1->width())
                       .arg(view.Image1->height())
                       .toStdString());
    view.FormUnload();
}

BENCHMARK(BM_DecodeOnePicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SlideStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_dir;
    return 0;
}
