// One world-time scene at 1920 x 1080 (built-in map, caption, night shadow, clocks, border)
// beside a peer that draws a day/night world map of the same size: xplanet, run in the same
// process run when it is installed (skipped otherwise). The ratio is printed at the end.
#include "media/catalogue.h"
#include "worldtime/location_store.h"
#include "worldtime/world_scene.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <cstdio>

// The show surfaces, declared here rather than through platform/show_surfaces.h: that
// header's Display would clash with X11's in a file that also creates the application.
extern Surface Pbox[8];
extern Surface P8x8pat[2];
extern int16_t DisplayWidth;
extern int16_t DisplayHeight;
extern float TitleFontSize;

namespace {

Surface gDisplay;
double gSceneMs = 0, gPeerMs = 0;

void Prepare() {
    SetDefaultReferenceLocation();
    LoadBuiltInLocations();
    CreateSurface(gDisplay, 1920, 1080);
    DisplayWidth = 1920;
    DisplayHeight = 1080;
    TitleFontSize = 24;
    CreateSurface(P8x8pat[0], 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetPixel(P8x8pat[0], x, y, (x + y) % 3 ? RGB(0, 0, 0) : RGB(255, 0, 255));
    MediaLists = MediaListsRecord();
    MediaLists.MapList = QStringList{QString()};
}

void WorldTimeScene(benchmark::State& state) {
    Prepare();
    int32_t margin = 0, bottom = 0;
    QString caption;
    QElapsedTimer t;
    t.start();
    int64_t n = 0;
    for (auto _ : state) {
        RunWorldTimeScene(gDisplay, margin, bottom, 0, caption);
        ++n;
    }
    gSceneMs = double(t.nsecsElapsed()) / 1e6 / double(n);
}
BENCHMARK(WorldTimeScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void XplanetDayNightMap(benchmark::State& state) {
    const QString xplanet = QStandardPaths::findExecutable(QStringLiteral("xplanet"));
    if (xplanet.isEmpty()) {
        state.SkipWithError("xplanet is not installed");
        return;
    }
    const QString out = QDir::tempPath() + QStringLiteral("/vo-bench-xplanet.png");
    QElapsedTimer t;
    t.start();
    int64_t n = 0;
    for (auto _ : state) {
        QProcess::execute(xplanet, {"-num_times", "1", "-projection", "rectangular", "-geometry", "1920x1080",
                                    "-output", out, "-quality", "90"});
        ++n;
    }
    gPeerMs = double(t.nsecsElapsed()) / 1e6 / double(n);
    QFile::remove(out);
}
BENCHMARK(XplanetDayNightMap)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (gSceneMs > 0 && gPeerMs > 0)
        std::printf("world-time scene %.1f ms, xplanet %.1f ms: the scene takes %.2f of the peer's time\n",
                    gSceneMs, gPeerMs, gSceneMs / gPeerMs);
    return 0;
}
