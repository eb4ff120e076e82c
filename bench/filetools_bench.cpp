// Copying and moving 2,000 pictures through the Copy and Move dialogs, against cp and mv on
// the same files. The dialog lets the progress window paint and tests Cancel between files;
// a move within one file system is a rename.
// Run: build/bench/bench_filetools   (CORVALA_BENCH_FILES and CORVALA_BENCH_KB change the set)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "app/MainModule.h"
#include "filetools/CopyImagesFrm.h"
#include "platform/Paths.h"
#include "ui/Core.h"
#include "ui/FileControls.h"

namespace {

QTemporaryDir* g_dir = nullptr;
// main may replace this from the environment, and does so before the pictures are made.
int g_files = 2000;

// Gives the host path behind a name on drive C:, so host("src") is the folder the dialogs see as
// C:\src. g_dir must be set first.
QString host(const char* rel) { return g_dir->path() + QStringLiteral("/drive_c/") + QLatin1String(rel); }

void makePictures(const QString& folder)
{
    // At the defaults the set is 2,000 files of 200 KB, about 390 MB, and a copy needs that much
    // again.
    const int kb = std::getenv("CORVALA_BENCH_KB") ? std::atoi(std::getenv("CORVALA_BENCH_KB")) : 200;
    QDir().mkpath(folder);
    QByteArray data(kb * 1024, Qt::Uninitialized);
    // The unsigned product wraps at 32 bits and its top byte is kept: i = 0, 1, 2 gives 0, 158,
    // 60. The data is thus varied, though every file has the same content.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 2654435761u) >> 24);
    for (int i = 0; i < g_files; ++i) {
        QFile f(folder + QStringLiteral("/p%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write(data);
    }
}

// Leaves an existing but empty folder, so files from an earlier iteration are not in the way of
// the next one.
void fresh(const char* rel)
{
    QDir(host(rel)).removeRecursively();
    QDir().mkpath(host(rel));
}

// One dialog run over every picture of C:\src into C:\dst, every question answered Yes.
void runDialog(bool move)
{
    ResetModuleVariables();
    // Assigned after the reset, so that these hold the line breaks whatever the reset did to them.
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    ui::Screen::setMousePointer(ui::kDefault);
    // Both branches are cast to the shared base because the conditional operator needs one common
    // type.
    CopyMoveImagesFrm& f = move ? static_cast<CopyMoveImagesFrm&>(frmMoveImages::instance())
                                : static_cast<CopyMoveImagesFrm&>(frmCopyImages::instance());
    f.Dir1->setPath(QStringLiteral("C:\\src"));
    f.Dir2->setPath(QStringLiteral("C:\\dst"));
    f.CmdAll_Click();
    f.CmdCopy_Click();
    // Objects released with deleteLater wait for an event loop, and none runs between iterations.
    // Delivering those events here keeps them from piling up, and the cost counts as part of the
    // run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void runTool(const QStringList& args)
{
    QProcess p;
    p.start(args.first(), args.mid(1));
    // The -1 removes the default 30-second limit, so a slow disk cannot end the wait early.
    // Starting the process is part of the measured time.
    p.waitForFinished(-1);
}

QStringList sources()
{
    QStringList out;
    for (const QString& n : QDir(host("src")).entryList(QDir::Files))
        out << host("src") + QLatin1Char('/') + n;
    return out;
}

void BM_CopyDialog(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fresh("dst");
        state.ResumeTiming();
        runDialog(false);
    }
    state.SetItemsProcessed(state.iterations() * g_files);
}

void BM_Cp(benchmark::State& state)
{
    // Copying leaves the sources where they are, so one listing serves all iterations.
    const QStringList files = sources();
    for (auto _ : state) {
        state.PauseTiming();
        fresh("dst");
        state.ResumeTiming();
        // With -t the target comes first and all the files follow, so a single cp process handles
        // the whole set. -p also keeps modes and times.
        runTool(QStringList{QStringLiteral("cp"), QStringLiteral("-p"), QStringLiteral("-t"), host("dst")} + files);
    }
    state.SetItemsProcessed(state.iterations() * g_files);
}

// Moves there and back: every iteration moves the whole set once.
void BM_MoveDialog(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fresh("dst");
        state.ResumeTiming();
        runDialog(true);
        state.PauseTiming();
        // The rename back needs the name src to be free, so the emptied folder is removed first.
        // It also takes dst away, which fresh creates again at the next iteration.
        QDir(host("src")).removeRecursively();
        QDir().rename(host("dst"), host("src"));
        state.ResumeTiming();
    }
    // Turns the timing into files per second: three iterations of 2,000 files count as 6,000
    // items.
    state.SetItemsProcessed(state.iterations() * g_files);
}

void BM_Mv(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fresh("dst");
        // Listed with the clock stopped, so the timed part is the mv process alone.
        const QStringList files = sources();
        state.ResumeTiming();
        runTool(QStringList{QStringLiteral("mv"), QStringLiteral("-t"), host("dst")} + files);
        state.PauseTiming();
        QDir(host("src")).removeRecursively();
        QDir().rename(host("dst"), host("src"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * g_files);
}

BENCHMARK(BM_CopyDialog)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MoveDialog)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Mv)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (const char* n = std::getenv("CORVALA_BENCH_FILES"))
        g_files = std::atoi(n);
    g_dir = new QTemporaryDir();
    platform::DriveInfo c;
    c.letter = 'C';
    c.hostRoot = g_dir->path() + QStringLiteral("/drive_c");
    QDir().mkpath(c.hostRoot);
    platform::Drives::setTable({c});
    makePictures(host("src"));
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest&) { return int(ui::kYes); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_dir;
    return 0;
}
