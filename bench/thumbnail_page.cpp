// Times one page of the Thumbnail Browser: from the call that builds the page until its last
// slot shows, for the pictures named on the command line (host paths, up to nine).
//
//   bench_thumbnail_page [--runs N] picture...      (QT_QPA_PLATFORM=offscreen is set here)
//
// With --folder, the longest stall of the event loop (a 5 ms timer's largest gap) while the
// folder chooser lists and counts a large folder, the browser totals its sizes and shows its
// first page, and the paging commands go to the end and back:
//
//   bench_thumbnail_page --folder <host folder>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <functional>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/MainModule.h"
#include "browse/ThumbChoosers.h"
#include "browse/frmThumbnail.h"
#include "ui/FileControls.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/PictureBox.h"

namespace {

// Runs each step between two quiet spells of the event loop and prints the largest gap
// between the probe's ticks while it ran.
int stallProbe(const QString& folder)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, worst = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    probe.start();
    const auto quiet = [&] {
        QElapsedTimer q;
        q.start();
        while (q.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    const auto step = [&](const char* name, const std::function<void()>& f) {
        quiet();
        worst = 0;
        last = clock.elapsed();
        f();
        quiet();
        std::printf("%-44s longest stall %lld ms\n", name, static_cast<long long>(worst));
        return worst;
    };
    qint64 overall = 0;
    platform::Drives::setCurrentDrive(platform::toWindows(folder).at(0));
    platform::Drives::setCurrentDir(platform::toWindows(folder));
    overall = std::max(overall, step("folder chooser: listing and count", [] { frmThumbFolder::instance(); }));
    std::printf("  %s\n", qPrintable(frmThumbFolder::instance().lblNumFiles->Caption()));
    overall = std::max(overall, step("folder chooser: OK", [] { frmThumbFolder::instance().CmdOK_Click(); }));
    frmThumbnail& t = frmThumbnail::instance();
    overall = std::max(overall, step("browser: size total and first page", [&] { t.Show(); }));
    overall = std::max(overall, step("paging: to the end (<-)", [&] { t.CmdBack1_Click(); }));
    overall = std::max(overall, step("paging: next page (wraps to the first)", [&] { t.CmdNext_Click(); }));
    overall = std::max(overall, step("paging: previous (to the end)", [&] { t.CmdPrevious_Click(); }));
    std::printf("files %d, longest stall overall %lld ms\n", int(gThumbCount), static_cast<long long>(overall));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args.first() == QLatin1String("--folder")) {
        ResetModuleVariables();
        gCrLf = QStringLiteral("\r\n");
        gCrLfCrLf = gCrLf + gCrLf;
        platform::Drives::load();
        ui::setMsgBoxHandler([](const ui::MsgBoxRequest& r) {
            std::fprintf(stderr, "message: %s\n", qPrintable(r.prompt));
            return int(ui::kCancel);
        });
        return stallProbe(QFileInfo(args.at(1)).absoluteFilePath());
    }
    int runs = 10;
    if (args.size() >= 2 && args.first() == QLatin1String("--runs")) {
        runs = qMax(1, args.at(1).toInt());
        args = args.mid(2);
    }
    if (args.isEmpty() || args.size() > frmThumbnail::kSlots) {
        std::fprintf(stderr, "usage: bench_thumbnail_page [--runs N] picture... (1 to 9)\n");
        return 2;
    }
    ResetModuleVariables();
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    platform::Drives::load();
    for (int i = 0; i < args.size(); ++i)
        gThumbFile[i] = platform::toWindows(QFileInfo(args.at(i)).absoluteFilePath());
    gThumbCount = qint16(args.size());
    gThumbsShown = platform::True; // the page is built below, not by the activation
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.prompt));
        return int(ui::kCancel);
    });

    frmThumbnail& t = frmThumbnail::instance();
    t.Show();
    const int last = int(args.size()) - 1;
    std::vector<double> ms;
    for (int run = 0; run <= runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        t.ShowThumbnails(0);
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        if (!t.picPreview[last]->Visible()) {
            std::fprintf(stderr, "the last slot is not shown\n");
            return 1;
        }
        if (run > 0) // the first run warms the file cache
            ms.push_back(elapsed);
    }
    std::sort(ms.begin(), ms.end());
    double total = 0;
    for (double v : ms)
        total += v;
    std::printf("corvala: mean %.1f ms, median %.1f ms, best %.1f ms over %d runs\n", total / double(ms.size()),
                ms[ms.size() / 2], ms.front(), int(ms.size()));
    return 0;
}
