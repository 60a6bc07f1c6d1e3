// SPDX-License-Identifier: MIT
// From the start of the show ("/s") to its first frames on the screen, on the display of
// DISPLAY (bench/table.sh gives it a 1920 x 1080 Xvfb of its own): the program is started
// with private settings and the sample pack, and small blocks of the screen are read
// until they change. Two times per run: the show window on the screen (its black cover),
// and the first picture of the show (any block neither the root window's nor black).
//   bench_startup PROGRAM SAMPLES     runs it a number of times; prints the median
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kBlock = 8;

// The blocks read: the middle and a point near each corner (the first transition, a
// diagonal wipe, starts at the top left).
std::vector<std::vector<unsigned long>> ReadBlocks(::Display* x, int w, int h) {
    const int points[5][2] = {{w / 2, h / 2}, {w / 8, h / 8}, {7 * w / 8, h / 8}, {w / 8, 7 * h / 8}, {7 * w / 8, 7 * h / 8}};
    std::vector<std::vector<unsigned long>> out;
    for (const auto& p : points) {
        XImage* img = XGetImage(x, DefaultRootWindow(x), p[0], p[1], kBlock, kBlock, AllPlanes, ZPixmap);
        std::vector<unsigned long> px;
        for (int j = 0; img && j < kBlock; ++j)
            for (int i = 0; i < kBlock; ++i) px.push_back(XGetPixel(img, i, j) & 0xFFFFFF);
        if (img) XDestroyImage(img);
        out.push_back(std::move(px));
    }
    return out;
}

bool AllBlack(const std::vector<unsigned long>& px) {
    return std::all_of(px.begin(), px.end(), [](unsigned long v) { return v == 0; });
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_startup PROGRAM SAMPLES [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 7;
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "bench_startup: no display\n");
        return 2;
    }
    const int w = DisplayWidth(x, DefaultScreen(x)), h = DisplayHeight(x, DefaultScreen(x));
    std::vector<double> window, picture;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir home;
        const auto root = ReadBlocks(x, w, h);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("TMPDIR", home.path());
        env.insert("VO_SAMPLES", QString::fromLocal8Bit(argv[2]));
        env.remove("TMP");
        program.setProcessEnvironment(env);
        program.setProgram(QString::fromLocal8Bit(argv[1]));
        program.setArguments({"/s"});
        QElapsedTimer clock;
        clock.start();
        program.start();
        double shown = -1, first = -1;
        while (clock.elapsed() < 20000 && first < 0) {
            const auto now = ReadBlocks(x, w, h);
            for (size_t b = 0; b < now.size(); ++b) {
                if (now[b] == root[b]) continue;
                if (shown < 0) shown = double(clock.nsecsElapsed()) / 1e6;
                if (!AllBlack(now[b])) first = double(clock.nsecsElapsed()) / 1e6;
            }
            QThread::usleep(500);
        }
        program.kill();
        program.waitForFinished(5000);
        // The screen is the root window's again before the next run.
        for (int i = 0; i < 200 && ReadBlocks(x, w, h) != root; ++i) QThread::msleep(10);
        if (shown >= 0) window.push_back(shown);
        if (first >= 0) picture.push_back(first);
        std::printf("run %d: show window %.1f ms, first picture %.1f ms\n", run + 1, shown, first);
    }
    XCloseDisplay(x);
    std::printf("median: show window %.1f ms, first picture %.1f ms\n", Median(window), Median(picture));
    return 0;
}
