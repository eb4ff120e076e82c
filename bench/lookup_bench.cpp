// Look-ups by many slides: Slide Show Information and Select Missing Slides of the editor on a
// show of 30,000 slides that are all missing, in 300 folders (some there in another letter
// case, some gone), chosen from the editor's menu, each to its box. Goal: the information box
// under 0.3 s.
// Run: build/bench/bench_lookup
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/DriveC.h"
#include "app/MainModule.h"
#include "editor/SlideLoadFrm.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/ListControls.h"
#include "ui/Menu.h"
#include "ui/MsgBox.h"

namespace {

constexpr int kSlides = 30000;
QStringList g_entries;

void setUp(const QString& root)
{
    // Every other folder exists, named in another letter case than the slides spell it.
    for (int f = 0; f < 300; f += 2)
        QDir().mkpath(root + QStringLiteral("/pics/album%1").arg(f, 3, 10, QLatin1Char('0')));
    QDir().mkpath(root + "/Shows");
    for (int i = 0; i < kSlides; ++i)
        g_entries << QStringLiteral("C:\\PICS\\ALBUM%1\\gone%2.jpg").arg(i % 300, 3, 10, QLatin1Char('0')).arg(i);
    benchDriveC(QFile::encodeName(root).constData());
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest& r) { return (r.buttons & 7) == ui::kYesNo ? int(ui::kYes) : int(ui::kOK); });
    SlideLoadFrm& e = SlideLoadFrm::instance();
    e.Show();
    e.setShow(g_entries);
}

void run(benchmark::State& state, const char* item)
{
    SlideLoadFrm& e = SlideLoadFrm::instance();
    for (auto _ : state) {
        ui::Screen::setMousePointer(ui::kDefault);
        e.mnuMenu2->find(QString::fromLatin1(item))->Click();
    }
    state.SetLabel(std::to_string(e.ListView->ListCount()) + " slides, all missing");
}

void BM_SlideShowInformation(benchmark::State& state) { run(state, "mnuSlideShowInfo"); }
void BM_SelectMissing(benchmark::State& state) { run(state, "mnuSelectMissing"); }

BENCHMARK(BM_SlideShowInformation)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectMissing)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    setUp(dir.path() + "/drive_c");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::destroyAllForms();
    return 0;
}
