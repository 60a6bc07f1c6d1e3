// SPDX-License-Identifier: MIT
// The media catalogue on large folders: listing 20,000 files, building a shuffled list from
// them (with and without a second folder that repeats every name), and the shuffle alone.
#include "core/paths.h"
#include "media/catalogue.h"
#include "media/shuffle.h"
#include "platform/events.h"
#include "platform/files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "common/offscreen_main.h"

namespace {

// Times folder listing, list building and shuffling with Google Benchmark. The two file benchmarks
// share one pair of temporary folders, which Folders() creates on first use and keeps until the
// program exits. The shuffle benchmark touches no files and varies only its length.
constexpr int kFiles = 20000;

// Two folders of kFiles empty pictures with the same names, made once.
struct BigFolders {
    QTemporaryDir dir;
    QString main, second;
    BigFolders() {
        // Both paths keep their trailing slash because file names are appended to them directly.
        main = dir.path() + "/main/";
        second = dir.path() + "/second/";
        QDir().mkpath(main);
        QDir().mkpath(second);
        for (int i = 0; i < kFiles; ++i) {
            // Zero-padded to five digits, so i = 42 gives "NE00042 Scene.jpg".
            const QString name = QString("NE%1 Scene.jpg").arg(i, 5, 10, QChar('0'));
            // Opening for writing is enough to create the empty file; the temporary QFile closes
            // it at once.
            for (const QString& folder : {main, second}) QFile(folder + name).open(QIODevice::WriteOnly);
        }
    }
};

BigFolders& Folders() {
    static BigFolders f;
    return f;
}

void BM_ListFolder(benchmark::State& state) {
    const QString folder = Folders().main;
    for (auto _ : state) benchmark::DoNotOptimize(ListFolder(folder, "*.bm*;*.jpg").size());
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

void BM_BuildFileList(benchmark::State& state) {
    const bool withSecond = state.range(0) != 0;
    QStringList entries;
    std::vector<int16_t> counters;
    BeginCycle();
    for (auto _ : state) {
        // Fresh strings for each pass, whereas entries and counters carry over from one pass to
        // the next.
        QString main = Folders().main, second = withSecond ? Folders().second : QString();
        benchmark::DoNotOptimize(BuildFileList(main, "*.bm*;*.jpg", second, "*.bm*;*.jpg", entries, counters));
    }
    // Repeated names count too: 40,000 items a pass with the second folder, 20,000 without.
    state.SetItemsProcessed(state.iterations() * kFiles * (withSecond ? 2 : 1));
}
BENCHMARK(BM_BuildFileList)->Arg(0)->Arg(1)->ArgName("second")->Unit(benchmark::kMillisecond);

void BM_RandomPermutation(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(RandomPermutation(n, 0).back());
    state.SetComplexityN(n);
}
// Runs n = 256, 1024, 4096, 16384 and 32767, then fits the times to n log n.
BENCHMARK(BM_RandomPermutation)->RangeMultiplier(4)->Range(256, 32767)->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
