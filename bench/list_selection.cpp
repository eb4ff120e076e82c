// How long Select Files stalls the window on a folder of 30,000 pictures: Select All, Select
// None and Inverse, the file list filled on a change to that folder, and OK with 301 separate
// runs selected. Each step runs with the dialog on the screen, and the longest gap of a 5 ms
// timer from the step until the list has repainted is printed (goal: under 100 ms). The old
// ways, one selection change per entry (on 2,000 entries: it grows with the square of the
// count) and OK asking entry by entry, are timed beside them.
//
// With a dialog named (select, open, folder: Select Files, Open Image, Select Folder to
// Browse), the process instead opens that dialog as its menu command does, twice: once on the
// big folder (the time from the command to the file list drawn on the screen, goal: under
// 300 ms), and once on a folder of ten pictures, where the folder list then moves to the big
// folder (the longest stall of that first fill, goal: under 100 ms). Each is the dialog's first
// opening in the process, as a person meets it.
//
//   bench/list_selection.sh [build folder]     (real windows: Xvfb with openbox)
//   build/bench/bench_list_selection [entries] [select|open|folder]
//                                              (offscreen unless QT_QPA_PLATFORM says otherwise)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "DriveC.h"
#include "browse/OpenFrm.h"
#include "browse/ThumbChoosers.h"
#include "ui/Controls.h"
#include "ui/Core.h"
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

// Paints of one widget, counted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Opens a dialog modally, as its menu command does, and returns the milliseconds from the
// command to the first paint of `shown` (the widget that shows the folder's files); `then`
// runs once that paint is done, inside the dialog's loop, and must close the dialog.
template <class F>
double openTimed(const std::function<QWidget*(F&)>& shown, const std::function<void(F&)>& then)
{
    QElapsedTimer clock;
    clock.start();
    double ms = -1;
    std::unique_ptr<PaintWatch> watch;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!F::isLoaded())
            return;
        F& f = F::instance();
        if (!watch)
            watch = std::make_unique<PaintWatch>(shown(f));
        if (watch->paints == 0 || ms >= 0)
            return;
        ms = double(clock.nsecsElapsed()) / 1e6;
        poll.stop();
        then(f);
    });
    poll.start(1);
    ui::Screen::setMousePointer(ui::kHourglass);
    F::instance().Show(ui::kModal);
    ui::Screen::setMousePointer(ui::kDefault);
    return ms;
}

void settle(int ms)
{
    QElapsedTimer q;
    q.start();
    while (q.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The two openings of one dialog.
template <class F>
void openings(const char* name, const std::function<QWidget*(F&)>& shown, StallProbe& probe)
{
    gCurrentImage = QStringLiteral("C:\\big\\pic00000.jpg");
    const double open = openTimed<F>(shown, [](F& f) { f.Unload(); });
    qint64 fill = -1;
    int entries = 0;
    gCurrentImage = QStringLiteral("C:\\few\\pic00000.jpg");
    const double openFew = openTimed<F>(shown, [&](F& f) {
        settle(300);
        fill = probe.measure([&] { f.Dir1->setPath(QStringLiteral("C:\\big")); });
        entries = f.File1->ListCount();
        f.Unload();
    });
    std::printf("%s: open=%.0f fill=%lld entries=%d open-few=%.0f\n", name, open, static_cast<long long>(fill), entries, openFew);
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
    makeFiles(dir.path() + QStringLiteral("/few"), 10);

    StallProbe probe;
    const QByteArray dialog = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (!dialog.isEmpty()) {
        // The main window is on the screen before any dialog: the fonts and the connection to
        // the X server are in use by then.
        QLabel mainWindow(QStringLiteral("Corvala"));
        mainWindow.resize(640, 480);
        mainWindow.show();
        settle(300);
        // The main window's commands list the root of the current drive first.
        platform::Drives::setCurrentDir(QStringLiteral("C:\\"));
        if (dialog == "select")
            openings<frmThumbSelect>("Select Files", [](frmThumbSelect& f) -> QWidget* { return f.File1->viewport(); }, probe);
        else if (dialog == "open")
            openings<OpenFrm>("Open Image", [](OpenFrm& f) -> QWidget* { return f.File1->viewport(); }, probe);
        else if (dialog == "folder")
            openings<frmThumbFolder>("Select Folder to Browse", [](frmThumbFolder& f) -> QWidget* { return f.lblNumFiles; }, probe);
        else
            std::fprintf(stderr, "unknown dialog %s\n", dialog.constData());
        ui::destroyAllForms();
        return 0;
    }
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
