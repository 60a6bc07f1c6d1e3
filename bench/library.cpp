// SPDX-License-Identifier: MIT
// A user's own picture library as the background folder: the show start on 30,000 and
// 100,000 photos in nested folders (the reading that precedes the first frame, and the
// first picture scene composed), a scene's name resolution, the bounded reading of a
// 400,000-entry folder, and a 4032 x 3024 phone photo composed for full HD, progressive
// beside baseline.
// Qt's X11 interface names a type Display; ours is the visible picture.
#define Display X11Display
#include <QApplication>
#undef Display

#include "common/offscreen_main.h"
#include "common/photo.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "resources/builtin_pictures.h"
#include "scene/background.h"
#include "scene/scene_counters.h"
#include "settings/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// One phone photo, written once as a baseline and as a progressive JPEG.
struct Photos {
    QTemporaryDir dir;
    QString baseline, progressive;
    Photos() {
        const QImage photo = BenchPhoto(4032, 3024);
        baseline = dir.filePath("baseline.jpg");
        progressive = dir.filePath("progressive.jpg");
        for (const auto& [path, scan] : {std::pair{baseline, false}, std::pair{progressive, true}}) {
            QImageWriter writer(path, "JPEG");
            writer.setQuality(90);
            writer.setProgressiveScanWrite(scan);
            writer.write(photo);
        }
    }
};
Photos& ThePhotos() {
    static Photos p;
    return p;
}

// A library of n photos over nested folders (year / month / day, 250 a day), every one a
// hard link to a copy of the baseline photo, so it costs no room (a copy for every 50,000
// links: file systems bound the links of one file); made once per size.
struct Library {
    QTemporaryDir dir;
    QString folder;
    explicit Library(int n) {
        folder = dir.path() + "/Pictures/";
        QByteArray photo;
        for (int i = 0; i < n; ++i) {
            if (i % 50000 == 0) {
                const QString copy = dir.filePath(QString("photo%1.jpg").arg(i / 50000));
                QFile::copy(ThePhotos().baseline, copy);
                photo = QFile::encodeName(copy);
            }
            const int day = i / 250;
            const QString sub = QString("%1/%2/%3/").arg(2000 + day / 360).arg(day / 30 % 12 + 1).arg(day % 30 + 1);
            if (i % 250 == 0) QDir().mkpath(folder + sub);
            const QString name = folder + sub + QString("IMG_%1.jpg").arg(i, 6, 10, QChar('0'));
            if (::link(photo.constData(), QFile::encodeName(name).constData()) != 0) QFile(name).open(QIODevice::WriteOnly);
        }
    }
};
Library& LibraryOf(int n) {
    static std::map<int, std::unique_ptr<Library>> made;
    auto& l = made[n];
    if (!l) l = std::make_unique<Library>(n);
    return *l;
}

void MakeSurfaces(int w, int h) {
    DisplayWidth = int16_t(w);
    DisplayHeight = int16_t(h);
    Display.BackColor = RGB(0, 0, 0);
    CreateSurface(Display, w, h);
    CreateSurface(Pbox[kSceneSurface], w, h);
}

void UseLibrary(const QString& folder) {
    MakeSurfaces(kWidth, kHeight);
    LoadBuiltInPictures();
    Settings = SettingsRecord();
    Settings.BackFolder = folder;
    Settings.BackImage = folder;
    Settings.SecondBgPath.clear();
    Settings.AircraftFolder.clear();
    Settings.BackMode = 3;
    SceneCounters = SceneCountersRecord();
    FirstScene = true;
    BeginCycle();
}

// The show start on the library: what precedes the first frame (the logo's choice, which
// reads the folder), then the lists and the first picture scene composed.
void BM_LibraryStart(benchmark::State& state) {
    const int n = int(state.range(0));
    Library& library = LibraryOf(n);
    double firstFrame = 0, firstScene = 0;
    int64_t runs = 0, listed = 0;
    for (auto _ : state) {
        UseLibrary(library.folder);
        QElapsedTimer clock;
        clock.start();
        PickRandomLogo();
        firstFrame += clock.nsecsElapsed() / 1e6;
        BuildMediaLists();
        QString entry, code;
        int32_t x = 0, y = 0;
        ComposeBackground(entry, Display, code, x, y);
        firstScene += clock.nsecsElapsed() / 1e6;
        listed = MediaLists.BackgroundCount;
        ++runs;
    }
    state.counters["first_frame_ms"] = firstFrame / double(runs);
    state.counters["first_scene_ms"] = firstScene / double(runs);
    state.counters["listed"] = double(listed);
    state.SetLabel("goal: first frame < 150 ms; first scene < 500 ms (30000) or < 2 s (100000)");
}
BENCHMARK(BM_LibraryStart)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A scene's name resolution: the entry to the path its picture is read from.
void BM_SceneNameResolution(benchmark::State& state) {
    Library& library = LibraryOf(30000);
    UseLibrary(library.folder);
    BuildMediaLists();
    int i = 0;
    for (auto _ : state) {
        i = i % MediaLists.BackgroundCount + 1;
        QString folder, file;
        ResolveListEntry(1, MediaLists.BackgroundList[i], folder, file);
        benchmark::DoNotOptimize(ResolvePath(folder + file));
    }
    state.SetLabel("goal < 1 ms");
}
BENCHMARK(BM_SceneNameResolution)->Unit(benchmark::kMicrosecond);

// The reading of a folder of 400,000 entries stops at the catalogue's limit.
void BM_ListHugeFolder(benchmark::State& state) {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        const QByteArray base = QFile::encodeName(dir.path()) + "/";
        for (int i = 0; i < 400000; ++i) {
            const QByteArray name = base + "P" + QByteArray::number(i) + ".jpg";
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        }
        made = true;
    }
    qsizetype listed = 0;
    for (auto _ : state) listed = ListFolderTree(dir.path(), "*.jpg", true, kMaxListEntries).size();
    state.counters["listed"] = double(listed);
    state.SetLabel("400000 entries read up to the limit");
}
BENCHMARK(BM_ListHugeFolder)->Unit(benchmark::kMillisecond);

// A 4032 x 3024 photo composed as the scene's background on full HD: baseline (0) and
// progressive (1). Goal: progressive at most 1.2 times baseline.
void BM_ComposePhoto(benchmark::State& state) {
    const bool progressive = state.range(0) != 0;
    const QString path = progressive ? ThePhotos().progressive : ThePhotos().baseline;
    QFileInfo info(path);
    UseLibrary(info.absolutePath() + "/");
    Settings.BackMode = 1;
    MediaLists = MediaListsRecord();
    MediaLists.BackgroundList = QStringList{QString(), info.fileName() + "A"};
    MediaLists.BackgroundCount = 1;
    MediaLists.BackgroundShown.assign(2, 0);
    FirstScene = false;
    for (auto _ : state) {
        QString entry = MediaLists.BackgroundList[1], code;
        int32_t x = 0, y = 0;
        ComposeBackground(entry, Display, code, x, y);
    }
    state.SetLabel(progressive ? "progressive" : "baseline");
}
BENCHMARK(BM_ComposePhoto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
