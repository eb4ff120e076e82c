// Whole-run driver of bench/duplicates.sh: the duplicate search and Find Image(s) over a host
// folder mapped as drive C:, each from a real click on its Search (Find) button to its final
// status, several runs each. Prints one line per run with the time and the longest stall of
// the event loop (the largest gap of a 5 ms timer), and how long a Cancel click takes to stop
// a running search. Run 1 is the session's first search; later runs clear the results of the
// one before. bench/duplicates.sh runs it under Xvfb with openbox (QT_QPA_PLATFORM=xcb).
//
//   finder_driver <host folder> [runs] [duplicates|find]   (both when neither is named;
//                                          offscreen unless QT_QPA_PLATFORM says otherwise)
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

namespace {

void duplicates(int runs)
{
    frmDuplicateFiles& d = frmDuplicateFiles::instance();
    d.Show();
    // A person clicks once the window is on the screen.
    QTest::qWaitForWindowExposed(&d);
    QTest::qWait(300);
    qint64 gap = 0;
    for (int i = 0; i < runs; ++i) {
        const double ms = timedClick(d.CmdFind, &gap);
        std::printf("duplicates: run=%d ms=%.0f stall=%lld files=%lld duplicates=%lld\n", i + 1, ms, qlonglong(gap),
                    qlonglong(d.table().fileCount()), qlonglong(d.table().dupCount()));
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
        std::printf("duplicates-cancel: ms=%.1f\n", double(sinceCancel.nsecsElapsed()) / 1e6);
    else
        std::printf("duplicates-cancel: the search had ended first\n");
    d.Unload();
}

void findImages(int runs)
{
    FindImageFrm& f = FindImageFrm::instance();
    f.Show();
    QTest::qWaitForWindowExposed(&f);
    QTest::qWait(300);
    f.Drive1->setDrive(QStringLiteral("c:"));
    qint64 gap = 0;
    for (int i = 0; i < runs; ++i) {
        f.txtSearch->setText(QStringLiteral("*"));
        const double ms = timedClick(f.CmdFind, &gap);
        std::printf("find-images: run=%d ms=%.0f stall=%lld found=%lld\n", i + 1, ms, qlonglong(gap), qlonglong(f.foundCount()));
        std::fflush(stdout);
    }
    // FINDER_SHOT=<file.png>: a picture of the dialog with its results, to look at.
    if (const QByteArray shot = qgetenv("FINDER_SHOT"); !shot.isEmpty()) {
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < qgetenv("FINDER_SHOT_MS").toInt())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        f.grab().save(QString::fromLocal8Bit(shot));
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: finder_driver <host folder> [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QByteArray only = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    benchDriveC(argv[1]);
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest&) { return int(ui::kOK); });
    ui::Screen::setMousePointer(ui::kDefault);

    if (only != "find")
        duplicates(runs);
    if (only != "duplicates")
        findImages(runs);
    ui::destroyAllForms();
    return 0;
}
