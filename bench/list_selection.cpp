// How long Select Files stalls the window on a folder of 30,000 pictures: Select All, Select
// None and Inverse, the file list filled on a change to that folder, and OK with 301 separate
// runs selected. Each step runs with the dialog on the screen, and the longest gap of a 5 ms
// timer from the step until the list has repainted is printed (goal: under 100 ms). The old
// ways, one selection change per entry (on 2,000 entries: it grows with the square of the
// count) and OK asking entry by entry, are timed beside them.
//
//   bench/list_selection.sh [build folder]     (real windows: Xvfb with openbox)
//   build/bench/bench_list_selection [entries] (offscreen unless QT_QPA_PLATFORM says otherwise)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "DriveC.h"
#include "browse/ThumbChoosers.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

namespace {

// The longest gap between the ticks of a 5 ms timer while a step and the paint after it run.
class StallProbe {
public:
    StallProbe()
    {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            worst_ = std::max(worst_, now - last_);
            last_ = now;
        });
        timer_.start(5);
    }
    qint64 measure(const std::function<void()>& step)
    {
        quiet();
        worst_ = 0;
        last_ = clock_.elapsed();
        step();
        quiet();
        return worst_;
    }

private:
    static void quiet()
    {
        QElapsedTimer q;
        q.start();
        while (q.elapsed() < 60)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0, worst_ = 0;
};

void makeFiles(const QString& folder, int n)
{
    QDir().mkpath(folder);
    for (int i = 0; i < n; ++i) {
        QFile f(folder + QStringLiteral("/pic%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30000;
    QTemporaryDir dir;
    benchDriveC(QFile::encodeName(dir.path()).constData());
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.prompt));
        return int(ui::kOK);
    });
    makeFiles(dir.path() + QStringLiteral("/big"), entries);
    makeFiles(dir.path() + QStringLiteral("/small"), std::min(entries, 2000));

    StallProbe probe;
    frmThumbSelect& f = frmThumbSelect::instance();
    f.Load();
    f.show();
    const auto run = [&](const char* folder, const char* name, const std::function<void()>& step) {
        f.Dir1->setPath(QStringLiteral("C:\\") + QLatin1String(folder));
        // Every other entry selected: the most ranges a selection can have.
        QList<int> every2nd;
        for (int i = 0; i < f.File1->ListCount(); i += 2)
            every2nd.append(i);
        f.File1->setSelectedIndices(every2nd, true);
        const qint64 ms = probe.measure(step);
        std::printf("%-46s %6d entries, longest stall %5lld ms, %d selected after\n", name, f.File1->ListCount(),
                    static_cast<long long>(ms), f.File1->SelCount());
        return ms;
    };
    qint64 worst = 0;
    worst = std::max(worst, run("big", "Select All", [&] { f.CmdAll->click(); }));
    worst = std::max(worst, run("big", "Select None", [&] { f.CmdNone->click(); }));
    worst = std::max(worst, run("big", "Inverse", [&] { f.CmdInverse->click(); }));
    std::printf("longest stall of the three commands: %lld ms\n", static_cast<long long>(worst));
    const qint64 batch = run("small", "Select All", [&] { f.CmdAll->click(); });
    const qint64 old = run("small", "one change per entry (the old Select All)", [&] {
        for (int i = 0; i < f.File1->ListCount(); ++i)
            f.File1->setSelected(i, true);
    });
    std::printf("old way / batch on %d entries: %lld ms / %lld ms\n", f.File1->ListCount(), static_cast<long long>(old),
                static_cast<long long>(batch));

    // The file list filled on a change of folder: from the small folder to the big one.
    f.Dir1->setPath(QStringLiteral("C:\\small"));
    const qint64 fill = probe.measure([&] { f.Dir1->setPath(QStringLiteral("C:\\big")); });
    std::printf("%-46s %6d entries, longest stall %5lld ms\n", "fill the file list", f.File1->ListCount(),
                static_cast<long long>(fill));

    // OK with 301 runs of 16 entries selected (4,816 files, under the 5,000 limit).
    QList<int> runs;
    for (int start = 0; start + 16 <= f.File1->ListCount() && runs.size() < 301 * 16; start += 99)
        for (int i = start; i < start + 16; ++i)
            runs.append(i);
    f.File1->setAllSelected(false);
    f.File1->setSelectedIndices(runs, true);
    const qint64 byEntry = probe.measure([&] {
        int n = 0;
        for (int i = 0; i < f.File1->ListCount(); ++i)
            n += f.File1->Selected(i) ? 1 : 0;
    });
    const qint64 ok = probe.measure([&] { f.CmdOK->click(); });
    std::printf("%-46s %6d selected in %lld runs, longest stall %5lld ms (asking entry by entry: %lld ms)\n",
                "OK with a split selection", int(gThumbCount), static_cast<long long>(runs.size() / 16),
                static_cast<long long>(ok), static_cast<long long>(byEntry));
    if (frmThumbSelect::isLoaded())
        f.Unload();
    return 0;
}
