// SPDX-License-Identifier: MIT
// The scene engine at full HD: one frame of the flight, a whole flight across the display in
// both pacing modes, the composition of a scene from a 4000 x 3000 JPEG against the
// three-second minimum of a scene, and the peak memory of a cycle over 200 scenes.
//
//   bench_scene                   every table, offscreen
//   VO_SAMPLES=dir bench_scene    the 200-scene cycle on that content pack (else build/samples,
//                                 else a pack written by tools/vo-make-samples)
//
// Qt's X11 interface names a type Display; ours is the visible picture.
#define Display X11Display
#include <QApplication>
#undef Display

#include "core/paths.h"
#include "effects/pacing.h"
#include "host/startup.h"
#include "media/catalogue.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "product/data_file.h"
#include "resources/builtin_pictures.h"
#include "resources/worldmap.h"
#include "scene/background.h"
#include "scene/flight.h"
#include "scene/sequencer.h"
#include "scene/sprites.h"
#include "scene/titles.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "common/offscreen_main.h"
#include "common/photo.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void MakeSurfaces(int w, int h) {
    DisplayWidth = int16_t(w);
    DisplayHeight = int16_t(h);
    Display.BackColor = RGB(0, 0, 0);
    CreateSurface(Display, w, h);
    CreateSurface(Pbox[kFlightScratch], 2, 2);
    for (int i = 2; i <= 7; ++i) CopySurface(Pbox[i], Pbox[kFlightScratch]);
    CreateSurface(Pbox[kSceneSurface], w, h);
}

// A w x h aircraft (200 x 80 unless said: a hull inside the transparent margin) over a
// gradient scene; the cockpit frame covers the left and bottom of the display.
void MakeFlightScene(int w = 200, int h = 80) {
    MakeSurfaces(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; x += 7) SetPixel(Pbox[kSceneSurface], x, y, RGB(x & 255, y & 255, 90));
    CopySurface(Display, Pbox[kSceneSurface]);
    SpriteWidth = w;
    SpriteHeight = h;
    Pbox[kSpriteSurface].BackColor = RGB(255, 255, 255);
    Pbox[kMaskSurface].BackColor = RGB(0, 0, 0);
    CreateSurface(Pbox[kSpriteSurface], w, h);
    CreateSurface(Pbox[kMaskSurface], w, h);
    CreateSurface(Pbox[kFlightScratch], w, h);
    DrawBox(Pbox[kSpriteSurface], 3, h / 4, w - 4, h * 3 / 4, RGB(220, 30, 40), true);
    DrawBox(Pbox[kMaskSurface], 3, h / 4, w - 4, h * 3 / 4, RGB(255, 255, 255), true);
    Pbox[kCockpitSprite].BackColor = RGB(255, 255, 255);
    Pbox[kCockpitMask].BackColor = RGB(0, 0, 0);
    CreateSurface(Pbox[kCockpitSprite], kWidth, kHeight);
    CreateSurface(Pbox[kCockpitMask], kWidth, kHeight);
    DrawBox(Pbox[kCockpitSprite], 0, 800, kWidth - 1, kHeight - 1, RGB(40, 40, 50), true);
    DrawBox(Pbox[kCockpitMask], 0, 800, kWidth - 1, kHeight - 1, RGB(255, 255, 255), true);
}

// The frames of a flight along "R3" in the scene kind state.range(0), the flight set up
// again whenever it ends; between frames, `between` (untimed).
template <typename Between>
void StepFlights(benchmark::State& state, Between between) {
    SceneKind = int16_t(state.range(0));
    Settings.Speed = 20;
    float r = 1;
    int16_t baseLine = 400;
    SetUpFlight(QStringLiteral("R3"), 0, 0, r, baseLine);
    for (auto _ : state) {
        between();
        StepFlight();
        if (FlightOver()) {
            baseLine = 400;
            SetUpFlight(QStringLiteral("R3"), 0, 0, r, baseLine);
        }
    }
    SceneKind = kSceneOrdinary;
}

void BM_StepFlight(benchmark::State& state) {
    MakeFlightScene();
    StepFlights(state, [] {});
    state.SetLabel(state.range(0) == 3 ? "cockpit scene: six copies" : "ordinary scene: four copies");
}
BENCHMARK(BM_StepFlight)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// A frame as the show draws it: the largest aircraft of the sample pack (368 x 156), with
// the caches emptied between frames, as the rest of a sixtieth of a second (the display
// server, other programs) leaves them. The emptying is not timed.
void BM_StepFlightCold(benchmark::State& state) {
    MakeFlightScene(368, 156);
    std::vector<uint64_t> other(size_t(64) << 17, 1);  // 64 MB, read (so nothing is left to write back)
    uint64_t sum = 0;
    StepFlights(state, [&] {
        state.PauseTiming();
        for (size_t i = 0; i < other.size(); i += 8) sum += other[i];
        benchmark::DoNotOptimize(sum);
        state.ResumeTiming();
    });
    state.SetLabel(state.range(0) == 3 ? "cockpit scene, caches cold" : "ordinary scene, caches cold");
}
// A fixed count: the untimed emptying takes some milliseconds a frame.
BENCHMARK(BM_StepFlightCold)->Arg(0)->Arg(3)->Iterations(500)->Unit(benchmark::kMicrosecond);

// A whole flight of the 200 x 80 aircraft across the 1920-pixel display at the default
// speed, paced for real: wall time against the CPU time of the process.
void BM_FlightAcross1920(benchmark::State& state) {
    MakeFlightScene();
    SceneKind = kSceneOrdinary;
    Settings.Speed = 20;
    Settings.SpeedReduce = 1;
    Settings.UseTimer = int16_t(state.range(0));
    BeginCycle();
    for (auto _ : state) {
        float r = 1;
        int16_t baseLine = 400;
        SetUpFlight(QStringLiteral("T5"), 0, 0, r, baseLine);
        const std::clock_t cpu = std::clock();
        const double start = MonotonicMs();
        FlyAircraft(StepDelayCount(r));
        state.SetIterationTime((MonotonicMs() - start) / 1000.0);
        state.counters["cpu_share"] = double(std::clock() - cpu) / CLOCKS_PER_SEC / ((MonotonicMs() - start) / 1000.0);
    }
    Settings.UseTimer = 2;
    state.SetLabel(state.range(0) == 1 ? "step timer, 10 ms" : "delay loop, paced");
}
BENCHMARK(BM_FlightAcross1920)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The background folder with one 4000 x 3000 JPEG, written once.
struct BigPicture {
    QTemporaryDir dir;
    QString folder;
    BigPicture() {
        folder = dir.path() + "/";
        const QImage image = BenchPhoto(4000, 3000);
        image.save(folder + "NEBig Harbour.jpg", "JPG", 90);
        // A copy for a peer decoder timed beside the composition (bench/table.sh).
        if (const QString copy = qEnvironmentVariable("VO_BIG_JPEG"); !copy.isEmpty())
            QFile::copy(folder + "NEBig Harbour.jpg", copy);
    }
};

void BM_ComposeSceneFrom4000x3000Jpeg(benchmark::State& state) {
    static BigPicture picture;
    MakeSurfaces(kWidth, kHeight);
    LoadBuiltInPictures();
    Settings.BackFolder = picture.folder;
    Settings.SecondBgPath.clear();
    Settings.BackMode = 1;
    Settings.StretchToFit = true;
    MediaLists = MediaListsRecord();
    MediaLists.BackgroundList = QStringList{QString(), QStringLiteral("NEBig Harbour.jpgA")};
    MediaLists.BackgroundCount = 1;
    MediaLists.BackgroundShown.assign(2, 0);
    TitleFontSize = 24;
    BeginCycle();
    double totalMs = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const double start = MonotonicMs();
        QString entry = MediaLists.BackgroundList[1], code;
        int32_t x = 0, y = 0;
        ComposeBackground(entry, Display, code, x, y);
        int16_t index = 0;
        LoadAircraft(index, SpriteWidth, SpriteHeight, PathCode);
        int32_t ruleY = 0;
        int16_t status = 0;
        DrawTitle(Pbox[kSceneSurface], ruleY, BackTitle, kTitleGold, RGB(0, 0, 0), status);
        float r = 1;
        int16_t baseLine = 200;
        SetUpFlight(PathCode, x, y, r, baseLine);
        totalMs += MonotonicMs() - start;
        ++runs;
    }
    state.counters["share_of_3s"] = runs > 0 ? totalMs / runs / 3000.0 : 0;
    state.SetLabel("load, fit on 1920 x 1080, aircraft, title; budget 3 s");
}
BENCHMARK(BM_ComposeSceneFrom4000x3000Jpeg)->Unit(benchmark::kMillisecond)->MinTime(3);

// The peer of the composition, in the same process and as warm: libjpeg-turbo decoding the
// same file (read from the page cache each time, as the composition reads it) at the scale
// the composition decodes it at, 1/2 (2000 x 1500, at least the 1920 x 1080 it is shown at),
// into 32-bit pixels. No fitting, no aircraft, no title: the decode alone.
void BM_DecodeJpegInProcess(benchmark::State& state) {
    static BigPicture picture;
    const QByteArray path = QFile::encodeName(picture.folder + "NEBig Harbour.jpg");
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        FILE* f = std::fopen(path.constData(), "rb");
        if (!f) {
            state.SkipWithError("the picture cannot be read");
            return;
        }
        jpeg_decompress_struct info{};
        jpeg_error_mgr error{};
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, f);
        jpeg_read_header(&info, TRUE);
        info.scale_num = 1;
        info.scale_denom = 2;
        info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&info);
        const size_t stride = size_t(info.output_width) * 4;
        pixels.resize(stride * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetLabel("libjpeg-turbo, scale 1/2, same file");
}
BENCHMARK(BM_DecodeJpegInProcess)->Unit(benchmark::kMillisecond)->MinTime(3);

// Peak resident memory in kB (the high-water mark of this process).
long PeakResidentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The sample content pack: VO_SAMPLES, the build tree's pack, or one written now.
QString SamplePack(std::unique_ptr<QTemporaryDir>& written) {
    if (!qEnvironmentVariableIsEmpty("VO_SAMPLES")) return qEnvironmentVariable("VO_SAMPLES");
    const QString here = QCoreApplication::applicationDirPath();
    if (QFileInfo(here + "/samples/backgrounds").isDir()) return here + "/samples";
    written = std::make_unique<QTemporaryDir>();
    QProcess tool;
    tool.start(here + "/tools/vo-make-samples", {written->path()});
    if (!tool.waitForFinished(300000) || tool.exitCode() != 0) return {};
    return written->path();
}

long PeakAfter20 = 0;
long PeakAfter200 = 0;
int ScenesBegun = 0;

void BM_MemoryOver200Scenes(benchmark::State& state) {
    std::unique_ptr<QTemporaryDir> written;
    const QString pack = SamplePack(written);
    if (pack.isEmpty()) {
        state.SkipWithError("no sample pack");
        return;
    }
    qputenv("VO_SAMPLES", pack.toLocal8Bit());
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    LoadSettings();
    RunMode = kRunDemo;
    LoadBuiltInPictures();
    LoadBuiltInMap();
    MakeSurfaces(kWidth, kHeight);
    TitleFontSize = 24;
    BeginCycle();
    BuildMediaLists();
    LoadProductData();
    SceneMinimumMs = 0;
    PaceNoDelay = true;
    Settings.Speed = 0;
    for (auto _ : state) {
        ScenesBegun = 0;
        SceneStartObserver = [] {
            ++ScenesBegun;
            if (ScenesBegun == 21) PeakAfter20 = PeakResidentKb();
            if (ScenesBegun == 201) {
                PeakAfter200 = PeakResidentKb();
                AbandonCycle();
            }
        };
        RunSceneCycle(Settings.WTFrequency, MediaLists.CockpitInterval, 0);
        SceneStartObserver = nullptr;
        BeginCycle();
    }
    PaceNoDelay = false;
    SceneMinimumMs = 3000;
    state.counters["peak_kB_after_20"] = double(PeakAfter20);
    state.counters["peak_kB_after_200"] = double(PeakAfter200);
    state.counters["growth_percent"] = PeakAfter20 > 0 ? 100.0 * (PeakAfter200 - PeakAfter20) / PeakAfter20 : 0;
    state.SetLabel("1920 x 1080, sample pack, default cycle");
}
BENCHMARK(BM_MemoryOver200Scenes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
