// Whole-run driver of bench/export_jpeg.sh: one JPEG export of a picture as the Export JPG
// dialog writes it (the current picture through the image library into the main picture box,
// then out as JPEG). Prints the time of the write step and of its two halves on stderr.
//
//   export_driver <host folder> <picture> <target> <quality position 0-10>
//   (both names inside the folder, which is mapped as drive C:)
#include <QApplication>
#include <chrono>
#include <cstdio>

#include "bench/DriveC.h"
#include "app/MainModule.h"
#include "editing/ImageLibrary.h"
#include "imaging/Kavrilib.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/PictureBox.h"

namespace {

double since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: export_driver <host folder> <picture> <target> <quality 0-10>\n");
        return 2;
    }
    benchDriveC(argv[1]);
    gCurrentImage = QStringLiteral("C:\\") + QString::fromLocal8Bit(argv[2]);
    const QString target = QStringLiteral("C:\\") + QString::fromLocal8Bit(argv[3]);
    const int quality = std::atoi(argv[4]);

    ui::Form form(QStringLiteral("MainViewFrm"));
    ui::PictureBox box(&form);
    auto t = std::chrono::steady_clock::now();
    SaveAsJpeg(box, qint16(quality), target);
    const double whole = since(t);
    if (gMsgAnswer == 0) {
        std::fprintf(stderr, "the export wrote nothing\n");
        return 1;
    }
    // The two halves on their own: the library's load of the picture, then its JPEG write.
    t = std::chrono::steady_clock::now();
    imaging::KavrilibLoad(gCurrentImage, 0);
    const double load = since(t);
    t = std::chrono::steady_clock::now();
    imaging::KavrilibSaveAsJPG(quality * 10, target);
    const double save = since(t);
    std::fprintf(stderr, "export %.1f ms (load %.1f ms, write %.1f ms)\n", whole, load, save);
    return 0;
}
