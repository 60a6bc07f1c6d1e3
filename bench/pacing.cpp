// SPDX-License-Identifier: MIT
// The pace of motion as a viewer sees it: a level flight and a transition on a window of
// the display of DISPLAY, watched from outside the program by a second X client that reads
// a row of the window every millisecond through shared memory (MIT-SHM). The samples are
// sorted into refreshes of the screen's rate (60 Hz on Xvfb, which reports none); for each
// refresh the picture it would show is the last one read in it. Prints, for each motion:
// the share of refreshes in which nothing moved, the share of steps more than 1 px from the
// median step, the new pictures a second, and how long the motion took.
//   bench_pacing [WIDTH HEIGHT]      the window's size (default 1920 1080)
//   VO_PACING_UNWATCHED=1 bench_pacing   the same motions with nobody watching (to profile
//                                    the program alone)
// Qt's X11 interface names a type Display; ours is the visible picture. The type is only
// named in a declaration there, so it can go by another name in this file.
#define Display X11Display
#include <QApplication>
#undef Display

#include "effects/effects.h"
#include "effects/pacing.h"
#include "platform/events.h"
#include "platform/presentation.h"
#include "platform/show_surfaces.h"
#include "scene/flight.h"
#include "scene/sequencer.h"
#include "scene/sprites.h"
#include "settings/settings.h"

#include <QPaintEvent>
#include <QScreen>
#include <QWidget>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kBackground = 0x405060;
constexpr uint32_t kHull = 0xC81E28;
constexpr uint32_t kNext = 0xE0D090;
constexpr int kSpriteW = 273, kSpriteH = 68, kMargin = 4;

class DisplayView : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override { PaintPicture(*this, Display.Pixels, event->region()); }
};

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// One reading of the watched row: when, and the position found in it (-1: none).
struct Sample {
    double ms;
    int position;
};

// The watcher: its own connection to the server, one row of the window in shared memory,
// read every millisecond until told to stop. `find` turns a row into a position.
struct Watcher {
    xcb_connection_t* c = nullptr;
    xcb_shm_seg_t seg = 0;
    int shmId = -1;
    uint32_t* row = nullptr;
    uint32_t window = 0;
    int width = 0, y = 0;
    std::atomic<bool> stop{false};
    std::vector<Sample> samples;

    bool Open(uint32_t win, int w) {
        window = win;
        width = w;
        c = xcb_connect(nullptr, nullptr);
        if (!c || xcb_connection_has_error(c)) return false;
        shmId = shmget(IPC_PRIVATE, size_t(w) * 4, IPC_CREAT | 0600);
        if (shmId < 0) return false;
        row = static_cast<uint32_t*>(shmat(shmId, nullptr, 0));
        seg = xcb_generate_id(c);
        xcb_void_cookie_t ck = xcb_shm_attach_checked(c, seg, uint32_t(shmId), 0);
        if (xcb_generic_error_t* e = xcb_request_check(c, ck)) {
            free(e);
            return false;
        }
        return true;
    }
    void Close() {
        if (c) {
            if (seg) xcb_shm_detach(c, seg);
            xcb_disconnect(c);
        }
        if (row) shmdt(row);
        if (shmId >= 0) shmctl(shmId, IPC_RMID, nullptr);
    }
    template <typename Find>
    void Run(Find find) {
        if (qEnvironmentVariableIsSet("VO_PACING_UNWATCHED")) return;
        double next = NowMs();
        while (!stop.load()) {
            auto ck = xcb_shm_get_image(c, window, 0, int16_t(y), uint16_t(width), 1, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                        seg, 0);
            if (auto* reply = xcb_shm_get_image_reply(c, ck, nullptr)) {
                free(reply);
                samples.push_back({NowMs(), find(row, width)});
            }
            next += 1.0;
            const double wait = next - NowMs();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(int64_t(wait * 1000)));
            else next = NowMs();
        }
    }
};

struct Figures {
    double stillShare = 0, unevenShare = 0, picturesPerSecond = 0;
    int refreshes = 0;
    double medianStep = 0;
};

// The refreshes from the first movement to the last: the position each would show, the
// steps between them, and how many pictures came.
Figures Measure(const std::vector<Sample>& all, double refreshMs) {
    std::vector<Sample> s;
    for (const Sample& x : all)
        if (x.position >= 0) s.push_back(x);
    Figures f;
    if (s.size() < 3) return f;
    size_t first = 0, last = s.size() - 1;
    while (first + 1 < s.size() && s[first + 1].position == s[first].position) ++first;
    while (last > first && s[last - 1].position == s[last].position) --last;
    if (last <= first + 1) return f;
    // Refreshes half a refresh off the program's clock grid: a real screen's refresh has a
    // phase of its own.
    auto index = [&](double ms) { return int64_t(std::floor(ms / refreshMs - 0.5)); };
    const int64_t k0 = index(s[first].ms) + 1, k1 = index(s[last].ms);
    std::vector<int> shown;
    size_t i = first;
    int pos = s[first].position;
    for (int64_t k = k0; k <= k1; ++k) {
        while (i <= last && index(s[i].ms) <= k) pos = s[i++].position;
        shown.push_back(pos);
    }
    std::vector<int> steps;
    for (size_t j = 1; j < shown.size(); ++j) steps.push_back(std::abs(shown[j] - shown[j - 1]));
    if (steps.empty()) return f;
    std::vector<int> sorted = steps;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    f.medianStep = sorted[sorted.size() / 2];
    int still = 0, uneven = 0;
    for (int st : steps) {
        if (st == 0) ++still;
        if (std::abs(st - f.medianStep) > 1) ++uneven;
    }
    int changes = 0;
    for (size_t j = first + 1; j <= last; ++j)
        if (s[j].position != s[j - 1].position) ++changes;
    f.refreshes = int(steps.size());
    f.stillShare = 100.0 * still / double(steps.size());
    f.unevenShare = 100.0 * uneven / double(steps.size());
    f.picturesPerSecond = 1000.0 * changes / (s[last].ms - s[first].ms);
    return f;
}

void Fill(Surface& s, int w, int h, uint32_t colour) {
    CreateSurface(s, w, h);
    s.Pixels.fill(0xFF000000u | colour);
}

// The program's own thread: processor time and the times it went to sleep (wake-ups).
struct ThreadUse {
    double cpuMs = 0;
    long sleeps = 0;
};
ThreadUse Use() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return {(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3,
            u.ru_nvcsw};
}

void Print(const char* what, const Figures& f, double tookMs, double expectedMs, ThreadUse a, ThreadUse b) {
    std::printf("%-28s still %5.2f %%  uneven %5.2f %%  %6.1f pictures/s  median step %3.0f px  %d refreshes  "
                "took %7.1f ms",
                what, f.stillShare, f.unevenShare, f.picturesPerSecond, f.medianStep, f.refreshes, tookMs);
    if (expectedMs > 0) std::printf(" (its pace: %.1f ms)", expectedMs);
    std::printf("\n%-28s program's thread: %.2f %% of a core, %.1f wake-ups/s\n", "", 100 * (b.cpuMs - a.cpuMs) / tookMs,
                1000.0 * double(b.sleeps - a.sleeps) / tookMs);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int w = argc > 2 ? std::atoi(argv[1]) : 1920;
    const int h = argc > 2 ? std::atoi(argv[2]) : 1080;
    DisplayView view;
    view.setAttribute(Qt::WA_OpaquePaintEvent);
    view.setFixedSize(w, h);
    view.move(0, 0);
    view.show();
    Settings = SettingsRecord{};
    FirstScene = false;
    DisplayWidth = int16_t(w);
    DisplayHeight = int16_t(h);
    Fill(Display, w, h, kBackground);
    Fill(Pbox[kSceneSurface], w, h, kBackground);
    Display.View = &view;
    AllowDirectRepaints(Display);
    const double start = NowMs();
    while (NowMs() < start + 500) WaitFor(10);  // the window on the screen
    PresentIntervalMs = RefreshIntervalMs(view.screen());
    const double refreshMs = PresentIntervalMs;
    BeginCycle();

    Watcher watch;
    if (!watch.Open(uint32_t(view.winId()), w)) {
        std::fprintf(stderr, "bench_pacing: no shared memory with the display server\n");
        return 1;
    }
    std::printf("bench_pacing %dx%d, refresh %.2f ms\n", w, h, refreshMs);

    // A level flight of a 273 x 68 aircraft at the default speed.
    SpriteWidth = kSpriteW;
    SpriteHeight = kSpriteH;
    Fill(Pbox[kSpriteSurface], kSpriteW, kSpriteH, 0xFFFFFF);
    Fill(Pbox[kMaskSurface], kSpriteW, kSpriteH, 0x000000);
    for (int y = kMargin; y < kSpriteH - kMargin; ++y)
        for (int x = kMargin; x < kSpriteW - kMargin; ++x) {
            Pbox[kSpriteSurface].Pixels.setPixel(x, y, 0xFF000000u | kHull);
            Pbox[kMaskSurface].Pixels.setPixel(x, y, 0xFFFFFFFFu);
        }
    CreateSurface(Pbox[kFlightScratch], kSpriteW, kSpriteH);
    SceneKind = kSceneOrdinary;
    float r = 1;
    int16_t baseLine = int16_t(h / 2);
    SetUpFlight(QStringLiteral("T5"), 0, 0, r, baseLine);
    const int32_t delay = StepDelayCount(r);
    const double stepMs = kSpriteW * kSpriteH * kPaceCopyMicrosecondsPerPixel / 1000 +
                          std::max(int32_t(std::lround(delay * 0.5)), 0) * kFlightPassMicroseconds / 1000;
    int64_t frames = 0;
    {
        const float x0 = FlightX, y0 = FlightY;
        while (!FlightOver()) {
            FlightX += StepX;
            FlightY -= StepY;
            ++frames;
        }
        FlightX = x0;
        FlightY = y0;
    }
    watch.y = std::clamp(int(std::lround(FlightY)) + kSpriteH / 2, 0, h - 1);
    // The nose: the rightmost hull pixel, while it is on the screen short of its edge.
    std::thread flightWatch([&] {
        watch.Run([](const uint32_t* row, int n) {
            for (int x = n - 1; x >= 0; --x)
                if ((row[x] & 0xFFFFFF) == kHull) return x < n - 1 ? x : -1;
            return -1;
        });
    });
    ThreadUse u0 = Use();
    double t0 = NowMs();
    FlyAircraft(delay);
    const double flightMs = NowMs() - t0;
    ThreadUse u1 = Use();
    watch.stop = true;
    flightWatch.join();
    Print("level flight (T5, speed 20)", Measure(watch.samples, refreshMs), flightMs, double(frames) * stepMs, u0, u1);

    // A transition: the left-to-right wipe from the plain picture to another.
    Fill(Pbox[kSceneSurface], w, h, kNext);
    watch.samples.clear();
    watch.stop = false;
    watch.y = h / 2;
    // The wipe's front: the columns of the next picture from the left.
    std::thread wipeWatch([&] {
        watch.Run([](const uint32_t* row, int n) {
            int x = 0;
            while (x < n && (row[x] & 0xFFFFFF) == kNext) ++x;
            return x;
        });
    });
    ForcedEffect = 2;
    int32_t cx = 0, cy = 0;
    u0 = Use();
    t0 = NowMs();
    RunTransition(cx, cy);
    const double wipeMs = NowMs() - t0;
    u1 = Use();
    watch.stop = true;
    wipeWatch.join();
    Print("transition (wipe to right)", Measure(watch.samples, refreshMs), wipeMs, 0, u0, u1);
    watch.Close();
    Display.View = nullptr;
    return 0;
}
