// SPDX-License-Identifier: MIT
// One world-time scene at 1920 x 1080 (built-in map, caption, night shadow, clocks, border)
// beside a peer that draws a day/night world map of the same size: xplanet, run in the same
// process run when it is installed (skipped otherwise). The ratio is printed at the end.
//
// With --xplanet-agreement the program measures instead how well the map's day and night
// agree with xplanet's at the same instants: 24 instants spread over 2027, under several
// machine time zones (TZ), each a whole-world linear map of 1440 x 720 pixels. It prints
// the share of pixels on the same side of the terminator and exits 1 when any instant
// falls below 99.7 %.
#include "media/catalogue.h"
#include "scene/map_render.h"
#include "scene/world_scene.h"
#include "settings/location_store.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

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

// xplanet's earth in plain white on a black night side, with no twilight blending, so that
// each pixel of its map is plainly day or night.
const char kXplanetConfig[] = "[earth]\n\"Earth\"\ncolor={255,255,255}\nshade=0\ntwilight=0\n";

constexpr int kAgreementWidth = 1440, kAgreementHeight = 720;

// Share of the map's pixels that lie on the same side of day and night in both maps at
// the instant, or -1 when xplanet gives no picture.
double Agreement(const QString& xplanet, const QString& folder, const QDateTime& utc) {
    const QString out = folder + QStringLiteral("/xplanet.png");
    QFile::remove(out);
    const QString date = utc.toString(QStringLiteral("yyyyMMdd.HHmmss"));
    // Without a picture of the earth xplanet says so on every run; its colour is all we use.
    QProcess run;
    run.setStandardErrorFile(QProcess::nullDevice());
    run.start(xplanet, {"-config", folder + "/config", "-num_times", "1", "-projection", "rectangular",
                        "-longitude", "0", "-latitude", "0", "-date", date, "-geometry",
                        QStringLiteral("%1x%2").arg(kAgreementWidth).arg(kAgreementHeight), "-output", out});
    run.waitForFinished(-1);
    const QImage peer(out);
    if (peer.size() != QSize(kAgreementWidth, kAgreementHeight)) return -1;

    // The map: the scene's clock at the instant, then the day/night layer of the scene on a
    // whole-world linear frame; the daylit region comes out in the key colour.
    ReadWorldClock(utc);
    MapFrame = MapFrameRecord{};
    MapFrame.Top = 90;
    MapFrame.LatSpan = 180;
    MapFrame.Left = -180;
    MapFrame.LonSpan = 360;
    MapFrame.Projection = 1;
    MapFrame.HeightPixels = kAgreementHeight;
    Surface layer;
    CreateSurface(layer, kAgreementWidth, kAgreementHeight);
    SetBackColor(layer, RGB(0, 0, 0));
    DrawDayNight(layer);
    int64_t same = 0, counted = 0;
    for (int y = 0; y < kAgreementHeight; ++y)
        for (int x = 0; x < kAgreementWidth; ++x) {
            if (x <= 2 && y <= 2) continue;  // the layer's key-colour mark, not a map pixel
            const bool day = GetPixel(layer, x, y) == kKeyColour;
            const bool peerDay = qGray(peer.pixel(x, y)) >= 128;
            same += day == peerDay;
            ++counted;
        }
    return double(same) / double(counted);
}

int MeasureXplanetAgreement() {
    const QString xplanet = QStandardPaths::findExecutable(QStringLiteral("xplanet"));
    if (xplanet.isEmpty()) {
        std::fprintf(stderr, "xplanet is not installed\n");
        return 2;
    }
    QTemporaryDir folder;
    QFile config(folder.path() + QStringLiteral("/config"));
    if (!config.open(QIODevice::WriteOnly) || config.write(kXplanetConfig) < 0) return 2;
    config.close();
    bool allMet = true;
    for (const char* tz : {"UTC", "America/New_York", "Asia/Tokyo"}) {
        qputenv("TZ", tz);
        tzset();
        // The start-up of a user with no stored place: the reference is the machine's city.
        SetDefaultReferenceLocation();
        LoadBuiltInLocations();
        ReferenceStored = false;
        UseSystemZoneReference();
        double worst = 1, sum = 0;
        std::printf("TZ=%s, reference %s:\n", tz, qPrintable(LocationTable[0].Name.trimmed()));
        for (int i = 0; i < 24; ++i) {
            // Every 15.2 days from 3 January 2027, seven hours and 13 minutes later each time.
            const QDateTime utc = QDateTime(QDate(2027, 1, 3), QTime(0, 0), QTimeZone::utc())
                                      .addSecs(qint64(i) * (365 * 86400 / 24) + qint64(i) * (7 * 3600 + 13 * 60));
            const double share = Agreement(xplanet, folder.path(), utc);
            if (share < 0) {
                std::fprintf(stderr, "xplanet gave no picture for %s\n", qPrintable(utc.toString(Qt::ISODate)));
                return 2;
            }
            std::printf("  %s  %.3f %%\n", qPrintable(utc.toString(Qt::ISODate)), 100 * share);
            worst = std::min(worst, share);
            sum += share;
            allMet = allMet && share >= 0.997;
        }
        std::printf("  lowest %.3f %%, mean %.3f %%\n", 100 * worst, 100 * sum / 24);
    }
    return allMet ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--xplanet-agreement") return MeasureXplanetAgreement();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (gSceneMs > 0 && gPeerMs > 0)
        std::printf("world-time scene %.1f ms, xplanet %.1f ms: the scene takes %.2f of the peer's time\n",
                    gSceneMs, gPeerMs, gSceneMs / gPeerMs);
    return 0;
}
