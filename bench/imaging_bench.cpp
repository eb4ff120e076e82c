// Picture loading on the hot path: a 24-megapixel JPEG in full and at thumbnail size, and a
// 4000 x 3000 BMP. The files are made once, in a temporary folder.
#include "imaging/Picture.h"
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

QTemporaryDir* dir()
{
    // Created on first use and deleted with its files when the process exits, after the benchmarks
    // are done.
    static QTemporaryDir d;
    return &d;
}

QImage photo(int w, int h)
{
    // Smooth gradients with some texture, so the JPEG is as large as a real photograph's.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb((x * 255 / w + (x * y) % 7) & 0xFF, (y * 255 / h + (x ^ y) % 11) & 0xFF, ((x + y) / 16) & 0xFF);
    }
    return img;
}

const QString& bigJpeg()
{
    // The static initializer runs once, however often the library calls the benchmark function
    // again to settle its iteration count. Callers fetch the path before their timing loop, so
    // encoding the 6000 x 4000 picture is never timed.
    static const QString path = [] {
        const QString p = dir()->filePath("big.jpg");
        imaging::saveJpegFile(p, photo(6000, 4000), 90);
        return p;
    }();
    return path;
}

const QString& bigBmp()
{
    static const QString path = [] {
        const QString p = dir()->filePath("big.bmp");
        imaging::saveBmpFile(p, photo(4000, 3000));
        return p;
    }();
    return path;
}

void JpegFullDecode(benchmark::State& state)
{
    const QString& p = bigJpeg();
    for (auto _ : state) {
        QImage img = imaging::loadPictureFile(p);
        if (img.isNull())
            state.SkipWithError("decode failed");
        // Handing over the pixel pointer keeps the compiler from dropping the decode as unused.
        // constBits reads without detaching, so no copy of the pixels is added.
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(JpegFullDecode)->Unit(benchmark::kMillisecond);

void JpegThumbnailDecode(benchmark::State& state)
{
    const QString& p = bigJpeg();
    for (auto _ : state) {
        // Uses the same file as the full decode, so the two results compare directly.
        QImage img = imaging::loadThumbnailFile(p, QSize(160, 120));
        if (img.isNull())
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(JpegThumbnailDecode)->Unit(benchmark::kMillisecond);

void Bmp4000x3000Decode(benchmark::State& state)
{
    const QString& p = bigBmp();
    for (auto _ : state) {
        QImage img = imaging::loadPictureFile(p);
        if (img.isNull())
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(Bmp4000x3000Decode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // No widgets are used here, so QGuiApplication is enough.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
