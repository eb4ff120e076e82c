// Stepping a slide show of large photographs, against decoding one of them; and the start of
// a show with a long sound against the same show without sound. The step is timed as a show
// meets it, after the slide has shown for a while (the next one is decoded meanwhile), and
// as keys held down meet it, with no time between the steps.
// Run: build/bench/bench_slideshow   (CORVALA_BENCH_MP sets the megapixels, default 24)
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/MainModule.h"
#include "imaging/Picture.h"
#include "platform/Paths.h"
#include "platform/Sound.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Core.h"

namespace {

QTemporaryDir* g_dir = nullptr;
QSize g_size;
double g_decodeMs = 0; // median of a few full decodes of one picture, for the ratios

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

// Ten minutes of a 440 Hz tone, 44.1 kHz 16-bit stereo.
void makeLongWave(const QString& path)
{
    const quint32 frames = 44100 * 600, bytes = frames * 4;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray head("RIFF");
    auto u32 = [&](quint32 v) { head.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { head.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + bytes);
    head += "WAVEfmt ";
    u32(16), u16(1), u16(2), u32(44100), u32(44100 * 4), u16(4), u16(16);
    head += "data";
    u32(bytes);
    f.write(head);
    QByteArray second(44100 * 4, Qt::Uninitialized);
    auto* s = reinterpret_cast<qint16*>(second.data());
    for (int i = 0; i < 44100; ++i)
        s[2 * i] = s[2 * i + 1] = qint16(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
    for (int k = 0; k < 600; ++k)
        f.write(second);
}

// A MIDI file of 100000 short notes (about an hour of music, 800 kB).
void makeLargeMidi(const QString& path)
{
    QByteArray track;
    for (int i = 0; i < 100000; ++i) {
        const char note = char(48 + (i * 7) % 36);
        track += QByteArray::fromHex("00 90").append(note).append(char(90));
        track += QByteArray::fromHex("8120 80").append(note).append(char(0));   // delta 160 ticks
    }
    track += QByteArray::fromHex("00ff2f00");
    QByteArray file = QByteArray::fromHex("4d546864 00000006 0000 0001 01e0") + "MTrk";
    const quint32 n = quint32(track.size());
    file.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    file += track;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(file);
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
    // The sound shows use pictures of screen size, so that the sound's share shows.
    for (int i = 0; i < 2; ++i)
        makePicture(g_dir->path() + QStringLiteral("/drive_c/Shows/small%1.jpg").arg(i), QSize(1920, 1080), i);
    makeLongWave(g_dir->path() + "/drive_c/Shows/long.wav");
    makeLargeMidi(g_dir->path() + "/drive_c/Shows/large.mid");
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

    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        QImage img = imaging::loadPictureFile(hostPicture(i % 2));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    g_decodeMs = ms[ms.size() / 2];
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
// shownMs: how long each slide shows before the next step (0: keys held down). Reports the
// step's mean and its ratio to one full decode.
void slideSteps(benchmark::State& state, int shownMs)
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
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (shownMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(shownMs));
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        view.SlideTimer_Timer();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    const double step = total / double(state.iterations());
    state.counters["step_ms"] = step;
    state.counters["decode_ms"] = g_decodeMs;
    state.counters["ratio"] = step / g_decodeMs;
    state.SetLabel(QStringLiteral("view %1x%2, shown %3x%4")
                       .arg(view.client()->width())
                       .arg(view.client()->height())
                       .arg(view.Image1->width())
                       .arg(view.Image1->height())
                       .toStdString());
    view.FormUnload();
}

// A slide shows for 300 ms (a show's shortest interval is a second) before the step.
void BM_SlideStep(benchmark::State& state) { slideSteps(state, 300); }
// Keys held down: the next step comes at once, with no time to decode ahead.
void BM_SlideStepAtOnce(benchmark::State& state) { slideSteps(state, 0); }

// The start of a show up to its first slide: no sound (0), a ten-minute wave (1), a large MIDI
// file (2). The sound streams on its own thread, so the three should differ by little.
void BM_ShowStart(benchmark::State& state)
{
    ResetModuleVariables();
    gHasWaveOut = platform::True;
    gHasMidiOut = platform::True;
    gLoopSlideShow = platform::True;
    gSlideFile[0] = QStringLiteral("small0.jpg");
    gSlideFile[1] = QStringLiteral("small1.jpg");
    const int kind = int(state.range(0));
    gSoundMode = kind == 0 ? 0 : 1;
    gSoundFile = kind == 2 ? QStringLiteral("large.mid") : QStringLiteral("long.wav");
    for (auto _ : state) {
        gFullViewIsShow = platform::True;
        FullViewFrm::instance().Show();
        state.PauseTiming();
        FullViewFrm::instance().FormUnload();
        state.ResumeTiming();
    }
    static const char* const names[] = {"no sound", "10-minute WAV", "large MIDI"};
    state.SetLabel(names[kind]);
    platform::closeAllSound();
}

BENCHMARK(BM_ShowStart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DecodeOnePicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SlideStep)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SlideStepAtOnce)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_dir;
    return 0;
}
