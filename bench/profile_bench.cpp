// Writing a settings file's worth of keys (about 100, as the exit writer does) one by one,
// each a locked, synced replacement of the file, against the same writes in one batch.
// Then the program's own roads through a large settings file (10 MB and 100 MB of other
// lines, none of the program's keys yet): reading every setting at start, and the exit write
// that adds every key, each against reading and writing the file once.
// Run: build/bench/bench_profile
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/MainModule.h"
#include "app/SaveSettings.h"
#include "app/Settings.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace {

constexpr int kKeys = 100;
const QString kFile = QStringLiteral("C:\\Corvala\\corvala.ini");
QTemporaryDir* g_dir = nullptr;

void setUp()
{
    g_dir = new QTemporaryDir;
    QDir().mkpath(g_dir->path() + "/drive_c/Corvala");
    platform::DriveInfo c;
    c.letter = 'C';
    c.hostRoot = g_dir->path() + "/drive_c";
    platform::Drives::setTable({c});
    platform::Drives::setCurrentDrive('C');
    // A file as the program leaves it: its keys, plus a few lines of other sections.
    QByteArray text = "; settings\r\n[Settings]\r\n";
    for (int k = 0; k < kKeys; ++k)
        text += "Key" + QByteArray::number(k) + "=C:\\Pictures\\holiday\\photo" + QByteArray::number(k) + ".jpg\r\n";
    text += "\r\n[Other]\r\nName=value\r\n";
    QFile f(g_dir->path() + "/drive_c/Corvala/corvala.ini");
    f.open(QIODevice::WriteOnly);
    f.write(text);
    // The program folder of the large-file roads; the clipboard question stays out of them.
    QDir().mkpath(g_dir->path() + "/drive_c/Program");
    QDir().mkpath(g_dir->path() + "/drive_c/WINDOWS/TEMP");
    gAppPath = QStringLiteral("C:\\Program\\");
    gClearClipboard = 0;
}

// Every key gets a new value each run, so every write really changes the file.
void writeAll(int run)
{
    for (int k = 0; k < kKeys; ++k)
        platform::WritePrivateProfileString(QStringLiteral("Settings"), QStringLiteral("Key%1").arg(k),
                                            QStringLiteral("C:\\Pictures\\run%1\\photo%2.jpg").arg(run).arg(k), kFile);
}

void BM_WriteKeysOneByOne(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state)
        writeAll(++run);
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_WriteKeysInOneBatch(benchmark::State& state)
{
    int run = 0;
    for (auto _ : state) {
        platform::ProfileBatch batch(kFile);
        writeAll(++run);
        benchmark::DoNotOptimize(batch.commit());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

BENCHMARK(BM_WriteKeysOneByOne)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteKeysInOneBatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- A large settings file ----------------------------------------------------------------------

QString bigHost(int mb) { return g_dir->path() + QStringLiteral("/big%1.ini").arg(mb); }
QString programHost() { return g_dir->path() + "/drive_c/Program/corvala.ini"; }

// mb megabytes of lines in other sections, as a damaged or foreign file might hold.
void makeBigFile(int mb)
{
    if (QFile::exists(bigHost(mb)))
        return;
    QByteArray text;
    text.reserve(qsizetype(mb) * 1024 * 1024 + 256);
    int line = 0;
    while (text.size() < qsizetype(mb) * 1024 * 1024) {
        if (line % 1000 == 0)
            text += "[Other" + QByteArray::number(line / 1000) + "]\r\n";
        text += "Entry" + QByteArray::number(line) + "=C:\\Pictures\\archive\\picture" + QByteArray::number(line)
              + ".jpg\r\n";
        ++line;
    }
    QFile f(bigHost(mb));
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

// Puts the large file in place as the program's settings file (untimed).
void placeBigFile(benchmark::State& state, int mb)
{
    state.PauseTiming();
    QFile::remove(programHost());
    QFile::copy(bigHost(mb), programHost());
    state.ResumeTiming();
}

// The reference: read the file and replace it once.
void BM_BigFileReadAndWriteOnce(benchmark::State& state)
{
    const int mb = int(state.range(0));
    makeBigFile(mb);
    for (auto _ : state) {
        placeBigFile(state, mb);
        QFile in(programHost());
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        QSaveFile out(programHost());
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        benchmark::DoNotOptimize(out.commit());
    }
}

// One key read from the file: what indexing the file costs.
void BM_BigFileOneRead(benchmark::State& state)
{
    const int mb = int(state.range(0));
    makeBigFile(mb);
    for (auto _ : state) {
        placeBigFile(state, mb);
        benchmark::DoNotOptimize(platform::GetPrivateProfileString(SettingsSection, QStringLiteral("SlideInterval"),
                                                                   QString(), SettingsFilePath()));
    }
}

// Start-up: every setting read from the file.
void BM_BigFileLoadSettings(benchmark::State& state)
{
    const int mb = int(state.range(0));
    makeBigFile(mb);
    for (auto _ : state) {
        placeBigFile(state, mb);
        LoadSettings();
    }
}

// The exit write: every key the exit writer writes, each added to the file.
void BM_BigFileExitWrite(benchmark::State& state)
{
    const int mb = int(state.range(0));
    makeBigFile(mb);
    for (auto _ : state) {
        placeBigFile(state, mb);
        SaveSettings();
    }
    if (platform::GetPrivateProfileString(SettingsSection, QStringLiteral("QuickFolderPath4"), QStringLiteral("missing"),
                                          SettingsFilePath())
        == QLatin1String("missing"))
        state.SkipWithError("the exit write did not reach the file");
}

BENCHMARK(BM_BigFileReadAndWriteOnce)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigFileOneRead)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigFileLoadSettings)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BigFileExitWrite)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_dir;
    return 0;
}
