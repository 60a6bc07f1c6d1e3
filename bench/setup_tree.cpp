// SPDX-License-Identifier: MIT
// The setup dialog's folder tree on large folders: opening the picker on a folder that lies
// beside many others, which reads the parent's sub-folders and looks into each of them for
// a folder of its own. Two shapes: 2,000 folders of 10 pictures each (with one sub-folder),
// and 50 folders of 2,000 pictures each (a photo archive, no sub-folders, so each is read to
// its end). Only the folders on the way are read; the rest of the tree waits until opened.
#include "media/catalogue.h"
#include "product/data_file.h"
#include "settings/settings.h"
#include "setup/frame.h"
#include "setup/picker.h"
#include "setup/setup_form.h"
#include "worldtime/locations.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "common/offscreen_main.h"

namespace {

// big/F0000 .. with `files` pictures each, and an inner folder when asked; made once per
// shape. Beside the build, not in the system's temporary folder, whose own many entries
// would be read on the way down.
struct BigTree {
    QTemporaryDir dir{QDir::currentPath() + "/bench-tree-XXXXXX"};
    QString big;
    BigTree(int folders, int files, bool inner) {
        big = dir.path() + "/big/";
        for (int i = 0; i < folders; ++i) {
            const QString folder = big + QString("F%1/").arg(i, 4, 10, QChar('0'));
            QDir().mkpath(inner ? folder + "inner" : folder);
            for (int k = 0; k < files; ++k) QFile(folder + QString("AA%1.bmp").arg(k)).open(QIODevice::WriteOnly);
        }
    }
};

BigTree& Tree(int folders, int files) {
    static std::map<int, std::unique_ptr<BigTree>> trees;
    auto& t = trees[folders];
    if (!t) t = std::make_unique<BigTree>(folders, files, files < 100);
    return *t;
}

void BM_OpenPickerBesideManyFolders(benchmark::State& state) {
    const int folders = int(state.range(0)), files = int(state.range(1));
    const QString folder = Tree(folders, files).big + "F0001/";
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    SetProductDefaults();
    LoadBuiltInLocations();
    LoadSettings();
    SetupForm& f = *LoadSetupForm(nullptr, false);
    for (auto _ : state) {
        OpenFile(f, 1, folder, QStringLiteral("*.bm*;*.jpg"), QString());
        benchmark::DoNotOptimize(f.File1->count());
        CancelPicker(f);
        state.PauseTiming();
        f.Dir1->clear();  // the next opening builds the tree anew
        f.Dir1Root.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * folders);
    FreeSetupForm();
}
BENCHMARK(BM_OpenPickerBesideManyFolders)
    ->Args({2000, 10})
    ->Args({50, 2000})
    ->ArgNames({"folders", "files"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
