// The slide show editor with a show of 30,000 slides: loading it, Add All of 30,000 files,
// removing every other slide, Remove Missing, Shuffle and Reverse, Check For Duplicate Slides
// (with OK selecting every duplicate) and Slide Show Information.
// Run: build/bench/bench_editor
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/MainModule.h"
#include "editor/SlideFileDialogs.h"
#include "editor/SlideLoadFrm.h"
#include "editor/frmSlideDup.h"
#include "ui/Core.h"
#include "platform/Paths.h"
#include "slideshow/SlideShowFile.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"
#include "ui/Menu.h"

namespace {

constexpr int kSlides = 30000;
QTemporaryDir* g_dir = nullptr;
QStringList g_entries;   // absolute, every other one missing

void setUp()
{
    g_dir = new QTemporaryDir();
    const QString root = g_dir->path() + "/drive_c";
    QDir().mkpath(root + "/Pics");
    QDir().mkpath(root + "/Shows");
    QDir().mkpath(root + "/Corvala/SLIDES");
    // The pictures are empty files named p00000.jpg to p29999.jpg, so the timings cover work on
    // names and lists, not decoding.
    for (int i = 0; i < kSlides; ++i) {
        QFile f(root + QStringLiteral("/Pics/p%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
    }
    QByteArray show = "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n0\r\n\"\"\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n";
    for (int i = 0; i < kSlides; ++i) {
        // An even i names a picture created above, such as p00002.jpg. An odd i gives a name such
        // as gone00003.jpg that has no file, which leaves 15,000 of the 30,000 entries missing.
        const QString entry = QStringLiteral("C:\\Pics\\%1%2.jpg").arg(i % 2 ? "gone" : "p").arg(i, 5, 10, QLatin1Char('0'));
        g_entries << entry;
        show += "\"" + entry.toUtf8() + "\"\r\n\"slide " + QByteArray::number(i) + "\"\r\n";
    }
    QFile f(root + "/Shows/big.cvq");
    f.open(QIODevice::WriteOnly);
    f.write(show);
    f.close();
    platform::DriveInfo c;
    c.letter = 'C';
    c.hostRoot = root;
    platform::Drives::setTable({c});
    platform::Drives::setCurrentDrive('C');
    ResetModuleVariables();
    gAppPath = QStringLiteral("C:\\Corvala\\");
    gCrLf = QStringLiteral("\r\n");
    gCrLfCrLf = gCrLf + gCrLf;
    // The low three bits of the buttons value select the button set. Yes/No boxes are answered Yes
    // and other boxes OK, so no command stops to wait for a person.
    ui::setMsgBoxHandler([](const ui::MsgBoxRequest& r) { return (r.buttons & 7) == ui::kYesNo ? int(ui::kYes) : int(ui::kOK); });
    SlideLoadFrm& e = SlideLoadFrm::instance();
    e.Show();
    e.Dir1->setPath(QStringLiteral("C:\\Pics"));
}

SlideLoadFrm& ed() { return SlideLoadFrm::instance(); }

// Puts the full show back before an iteration, since the commands under test remove or reorder
// entries. Descriptions are matched to slides by row number, so row i gets the text of i.
void fillShow()
{
    ed().setShow(g_entries);
    for (int i = 0; i < kSlides; ++i)
        gSlideDescription[i] = QString::number(i);
}

// Each iteration calls prepare with the clock stopped and act with it running. The label is
// written once after the loop, so it shows the list count left by the last iteration.
void run(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& act)
{
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        ui::Screen::setMousePointer(ui::kDefault);
        state.ResumeTiming();
        act();
    }
    state.SetLabel(std::to_string(ed().ListView->ListCount()) + " slides after");
}

void BM_LoadShow(benchmark::State& state)
{
    run(state, [] { ed().setShow({}); }, [] { slideload::loadIntoEditor(QStringLiteral("C:\\Shows\\big.cvq")); });
}

void BM_AddAll(benchmark::State& state)
{
    // The files to add come from the folder that setUp gave to Dir1, so this depends on Dir1 still
    // pointing at C:\Pics.
    run(state, [] { ed().setShow({}); ClearSlideList(); }, [] { ed().CmdAddAll->Click(); });
}

void BM_RemoveEveryOther(benchmark::State& state)
{
    run(state,
        [] {
            fillShow();
            QList<int> rows;
            // Rows 0, 2, 4 up to 29998 are selected. No two are adjacent, so the removal faces
            // 15,000 separate one-row ranges instead of one block.
            for (int i = 0; i < kSlides; i += 2)
                rows << i;
            ed().ListView->setSelectedIndices(rows, true);
        },
        [] { ed().CmdRemove->Click(); });
}

void BM_RemoveMissing(benchmark::State& state)
{
    run(state, fillShow, [] { ed().mnuMenu2->find(QStringLiteral("mnuRemoveMissing"))->Click(); });
}

void BM_Shuffle(benchmark::State& state)
{
    // Menu items are looked up by name and the result is used directly, so a renamed item must be
    // renamed here too.
    run(state, fillShow, [] { ed().mnuMenu2->find(QStringLiteral("mnuRandomizeOrder"))->Click(); });
}

void BM_Reverse(benchmark::State& state)
{
    run(state, fillShow, [] { ed().mnuMenu2->find(QStringLiteral("mnuReverseOrder"))->Click(); });
}

// Every slide named twice (a relative and an absolute spelling), so 15,000 duplicates are
// listed and OK selects all 30,000 slides.
void BM_CheckDuplicates(benchmark::State& state)
{
    // Row i and row i + 15,000 name the same file: row 0 is p00000.jpg and row 15000 is
    // C:\Pics\p00000.jpg.
    QStringList doubled;
    for (int i = 0; i < kSlides / 2; ++i)
        doubled << QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    for (int i = 0; i < kSlides / 2; ++i)
        doubled << QStringLiteral("C:\\Pics\\p%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    // The cast is unchecked, so this handler suits only runs in which the duplicates form is the
    // one modal form opened. The box is ticked before OK is clicked so that OK finds it set.
    ui::setModalFormHandler([](ui::Form& f) {
        auto& d = static_cast<frmSlideDup&>(f);
        d.CheckSelectDup->setValue(1);
        d.CmdOK->Click();
    });
    // The caption places the show in C:\Pics, the folder that the bare names belong to.
    run(state, [&] { ed().setFilenameCaption(QStringLiteral("C:\\Pics\\big.cvq")); ed().setShow(doubled); },
        [] { ed().mnuMenu2->find(QStringLiteral("mnuCheckDuplicate"))->Click(); });
    // Replaces the label set by run, because this command's result is a selection, not a changed
    // slide count.
    state.SetLabel(std::to_string(ed().ListView->SelectedIndices().size()) + " slides selected");
    ed().setFilenameCaption(QStringLiteral("Untitled.cvq"));
}

// Half of the slides missing: 30,000 size queries and the box.
void BM_SlideShowInfo(benchmark::State& state)
{
    run(state, fillShow, [] { ed().mnuMenu2->find(QStringLiteral("mnuSlideShowInfo"))->Click(); });
}

// A fixed count of three stops the library from choosing its own number of iterations for these
// long commands.
BENCHMARK(BM_LoadShow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RemoveEveryOther)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RemoveMissing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Shuffle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reverse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CheckDuplicates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SlideShowInfo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a platform already set in the environment. This has to come before
    // QApplication is built, as that is when Qt reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The forms are destroyed while QApplication still exists, and the temporary folder goes last,
    // taking its files with it.
    ui::destroyAllForms();
    delete g_dir;
    return 0;
}
