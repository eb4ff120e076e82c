// Building a package of a 1,000-picture show through the Package button, against cp of the
// same pictures. The build copies each file as one atomic copy, lets the progress window
// paint and tests Cancel between files.
// Run: build/bench/bench_package   (CORVALA_BENCH_FILES and CORVALA_BENCH_KB change the set)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "app/MainModule.h"
#include "package/PackageFrm.h"
#include "platform/Paths.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/FileControls.h"

namespace {

QTemporaryDir* g_dir = nullptr;
int g_files = 1000;

// The root here is the one main registers as drive C, so host("pics/p0000.jpg") and
// C:\pics\p0000.jpg in the show name the same file. g_dir must be set before the first call.
QString host(const QString& rel) { return g_dir->path() + QStringLiteral("/drive_c/") + rel; }

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

// The pictures, and a show naming each by its full path.
void makeShow()
{
    const int kb = std::getenv("CORVALA_BENCH_KB") ? std::atoi(std::getenv("CORVALA_BENCH_KB")) : 200;
    QByteArray data(kb * 1024, Qt::Uninitialized);
    // The product wraps at 32 bits and its top byte is kept, so neighbouring bytes differ widely:
    // i = 1 gives 0x9E, i = 2 gives 0x3C. All pictures share this one buffer and differ only in
    // name.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 2654435761u) >> 24);
    // These header lines are followed by two lines per picture, its quoted path and an empty
    // quoted string.
    QByteArray show = "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n0\r\n\"\"\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n";
    for (int i = 0; i < g_files; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        writeFile(host(QStringLiteral("pics/") + name), data);
        show += "\"C:\\pics\\" + name.toUtf8() + "\"\r\n\"\"\r\n";
    }
    writeFile(host(QStringLiteral("shows/big.cvq")), show);
    // The program folder and the installed screen saver, as small stand-ins.
    for (const char* f : {"CorvMain", "CORVMAIN.HLP", "README.TXT", "TIPOFDAY.DAT", "CVQ.ICO", "CORVMAIN.ICO", "CORVSCR.DAT"})
        writeFile(host(QStringLiteral("prog/")) + QLatin1String(f), QByteArray(100000, 'x'));
    writeFile(host(QStringLiteral("WINDOWS/SYSTEM/Corvala Screen Saver.SCR")), QByteArray(100000, 's'));
}

// Removing the folder takes the last run's files with it, so each run copies into an empty folder
// instead of replacing files.
void fresh(const QString& rel)
{
    QDir(host(rel)).removeRecursively();
    QDir().mkpath(host(rel));
}

// One Package button run, every question answered Yes.
void runBuild()
{
    ResetModuleVariables();
    gAppPath = QStringLiteral("C:\\prog\\");
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    ui::Screen::setMousePointer(ui::kDefault);
    PackageFrm& f = PackageFrm::instance();
    f.Dir1->setPath(QStringLiteral("C:\\shows"));
    // makeShow writes just big.cvq into this folder, so index 0 picks it once Dir1 has been
    // pointed there.
    f.File1->setListIndex(0);
    f.Dir2->setPath(QStringLiteral("C:\\pkg"));
    f.txtName->setText(QStringLiteral("Big"));
    f.CmdPackage_Click();
    // No event loop runs between iterations, so objects handed to deleteLater are destroyed here,
    // inside the timed part.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_PackageBuild(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fresh(QStringLiteral("pkg"));
        state.ResumeTiming();
        runBuild();
    }
    // Checked once after the loop, so it judges the last package: 1000 pictures must give 1001
    // files in SLIDES.
    if (QDir(host(QStringLiteral("pkg/SLIDES"))).entryList(QDir::Files).size() != g_files + 1)
        state.SkipWithError("the package does not hold every picture");
    // Three iterations of 1000 pictures count as 3000 items, which makes the reported rate
    // pictures per second.
    state.SetItemsProcessed(state.iterations() * g_files);
}

void BM_Cp(benchmark::State& state)
{
    QStringList files;
    for (const QString& n : QDir(host(QStringLiteral("pics"))).entryList(QDir::Files))
        files << host(QStringLiteral("pics/")) + n;
    for (auto _ : state) {
        state.PauseTiming();
        fresh(QStringLiteral("dst"));
        state.ResumeTiming();
        QProcess p;
        // With -t the target comes before the sources, so one cp process takes the whole list; its
        // start-up is part of the measured time.
        p.start(QStringLiteral("cp"), QStringList{QStringLiteral("-p"), QStringLiteral("-t"), host(QStringLiteral("dst"))} + files);
        p.waitForFinished(-1);
    }
    state.SetItemsProcessed(state.iterations() * g_files);
}

BENCHMARK(BM_PackageBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a platform already set in the environment; the call must precede
    // QApplication, which reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The count has to be known before makeShow, which writes that many pictures and show entries.
    if (const char* n = std::getenv("CORVALA_BENCH_FILES"))
        g_files = std::atoi(n);
    g_dir = new QTemporaryDir();
    platform::DriveInfo c;
    c.letter = 'C';
    c.hostRoot = g_dir->path() + QStringLiteral("/drive_c");
    QDir().mkpath(c.hostRoot);
    platform::Drives::setTable({c});
    makeShow();
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest&) { return int(ui::kYes); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deleting the QTemporaryDir also removes the pictures, packages and copies from disk.
    delete g_dir;
    return 0;
}
