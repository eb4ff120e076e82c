// Writing a settings file's worth of keys (about 100, as the exit writer does) one by one,
// each a locked, synced replacement of the file, against the same writes in one batch.
// Run: build/bench/bench_profile
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_dir;
    return 0;
}
