// Whole-run driver of bench/duplicates.sh: the duplicate search and Find Image(s) over a host
// folder mapped as drive C:, each from the Search (Find) click to its final status. Prints
// the times, the counts, the longest stall of the event loop (a 5 ms timer's largest gap)
// and how long a Cancel click takes to stop a running search.
//
//   finder_driver <host folder>        (QT_QPA_PLATFORM=offscreen is set here)
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "app/MainModule.h"
#include "filetools/FindImageFrm.h"
#include "filetools/frmDuplicateFiles.h"
#include "platform/Paths.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"

namespace {

// Runs the step while a 5 ms timer measures the event loop; returns the step's time.
double timed(const std::function<void()>& step, qint64* worstGap)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    *worstGap = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        *worstGap = std::max(*worstGap, now - last);
        last = now;
    });
    probe.start();
    step();
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: finder_driver <host folder>\n");
        return 2;
    }
    platform::DriveInfo c;
    c.letter = QChar('C');
    c.hostRoot = QString::fromLocal8Bit(argv[1]);
    c.type = platform::DriveType::Fixed;
    platform::Drives::setTable({c});
    platform::Drives::setCurrentDrive(QChar('C'));
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest& r) {
        std::fprintf(stderr, "box: %s\n", qPrintable(r.prompt.left(60)));
        return r.buttons & 1 ? int(ui::kOK) : int(ui::kOK);
    });
    ui::Screen::setMousePointer(ui::kDefault);

    frmDuplicateFiles& d = frmDuplicateFiles::instance();
    d.Show();
    qint64 gap = 0;
    double ms = timed([&] { d.CmdFind_Click(); }, &gap);
    std::printf("duplicates %.0f ms, %lld files, %lld duplicates, longest stall %lld ms\n", ms,
                qlonglong(d.table().fileCount()), qlonglong(d.table().dupCount()), qlonglong(gap));

    // Cancel a tenth of a second into a second search.
    QElapsedTimer sinceCancel;
    QTimer::singleShot(100, [&] {
        sinceCancel.start();
        d.CmdFind_Click();
    });
    d.CmdFind_Click();
    std::printf("duplicates cancel stopped in %.1f ms\n", double(sinceCancel.nsecsElapsed()) / 1e6);
    d.Unload();

    FindImageFrm& f = FindImageFrm::instance();
    f.Show();
    f.Drive1->setDrive(QStringLiteral("c:"));
    f.txtSearch->setText(QStringLiteral("*"));
    ms = timed([&] { f.CmdFind_Click(); }, &gap);
    std::printf("find image(s) %.0f ms, %lld found, longest stall %lld ms\n", ms, qlonglong(f.foundCount()), qlonglong(gap));
    return 0;
}
