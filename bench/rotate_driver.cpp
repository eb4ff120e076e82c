// Whole-run driver for bench/rotate_30.sh: loads a picture, turns it as the Rotate Image
// dialog's Rotate button does (canvas, fill, rotation routine) or as the 90 degree command
// does, and writes a BMP. Prints the time of the turn alone (milliseconds) on stderr.
//
//   rotate_driver in.bmp out.bmp 30     (any whole number of degrees, counter-clockwise)
//   rotate_driver in.bmp out.bmp cw90   (the Alt+Right command)
#include "editing/Rotate.h"
#include "imaging/Picture.h"

#include <QCoreApplication>
#include <chrono>
#include <cmath>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: rotate_driver in.bmp out.bmp degrees|cw90\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[3]);
    const QImage src = imaging::loadPictureFile(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (src.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    constexpr double px = 15, pi = 3.14159265359;
    const auto start = std::chrono::steady_clock::now();
    QImage canvas;
    if (mode == QLatin1String("cw90")) {
        canvas = QImage(src.height(), src.width(), QImage::Format_RGB32);
        canvas.fill(Qt::black);
        editing::RotateImage(src, canvas, float(-(pi / 2)));
    } else {
        const int degrees = mode.toInt();
        const editing::CanvasSize c = editing::RotateCanvas(float(src.width() * px), float(src.height() * px), degrees,
                                                            false, px, px);
        canvas = QImage(int(std::lround(c.width / px)), int(std::lround(c.height / px)), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        editing::RotateImage(src, canvas, float(degrees * (pi / 180)));
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!imaging::saveBmpFile(QString::fromLocal8Bit(argv[2]), canvas)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(stderr, "turn %.1f ms\n", ms);
    return 0;
}
