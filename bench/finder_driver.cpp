// Whole-run driver of bench/duplicates.sh: the duplicate search and Find Image(s) over a host
// folder mapped as drive C:, each from a real click on its Search (Find) button to its final
// status, several runs each. Prints one line per run with the time and the longest stall of
// the event loop (the largest gap of a 5 ms timer), and how long a Cancel click takes to stop
// a running search.
//
//   finder_driver <host folder> [runs]        (QT_QPA_PLATFORM=offscreen is set here)
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "bench/DriveC.h"
#include "bench/TimedClick.h"
#include "app/MainModule.h"
#include "filetools/FindImageFrm.h"
#include "filetools/frmDuplicateFiles.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"
#include "ui/MsgBox.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: finder_driver <host folder> [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    benchDriveC(argv[1]);
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest&) { return int(ui::kOK); });
    ui::Screen::setMousePointer(ui::kDefault);

    frmDuplicateFiles& d = frmDuplicateFiles::instance();
    d.Show();
    qint64 gap = 0;
    for (int i = 0; i < runs; ++i) {
        const double ms = timedClick(d.CmdFind, &gap);
        std::printf("duplicates %.0f ms, %lld files, %lld duplicates, longest stall %lld ms\n", ms,
                    qlonglong(d.table().fileCount()), qlonglong(d.table().dupCount()), qlonglong(gap));
        std::fflush(stdout);
    }

    // Cancel a tenth of a second into a further search.
    QElapsedTimer sinceCancel;
    QTimer::singleShot(100, [&] {
        sinceCancel.start();
        QTest::mouseClick(d.CmdFind, Qt::LeftButton);
    });
    QTest::mouseClick(d.CmdFind, Qt::LeftButton);
    if (sinceCancel.isValid())
        std::printf("duplicates cancel stopped in %.1f ms\n", double(sinceCancel.nsecsElapsed()) / 1e6);
    else
        std::printf("duplicates cancel: the search had ended first\n");
    d.Unload();

    FindImageFrm& f = FindImageFrm::instance();
    f.Show();
    f.Drive1->setDrive(QStringLiteral("c:"));
    for (int i = 0; i < runs; ++i) {
        f.txtSearch->setText(QStringLiteral("*"));
        const double ms = timedClick(f.CmdFind, &gap);
        std::printf("find image(s) %.0f ms, %lld found, longest stall %lld ms\n", ms, qlonglong(f.foundCount()), qlonglong(gap));
        std::fflush(stdout);
    }
    // FINDER_SHOT=<file.png>: a picture of the dialog with its results, to look at.
    if (const QByteArray shot = qgetenv("FINDER_SHOT"); !shot.isEmpty())
        f.grab().save(QString::fromLocal8Bit(shot));
    ui::destroyAllForms();
    return 0;
}
