// SPDX-License-Identifier: MIT
// Raster operations on full-HD surfaces measured beside memcpy of the same bytes, so the
// figures say how close each loop comes to plain memory bandwidth on this machine. Each
// iteration times a memcpy and then the operation, one right after the other, so both see
// the machine as it is at that moment (other work sharing the memory bus comes and goes);
// the x_memcpy counter is the operation's time over the memcpy's, summed over the
// iterations. Every run of either starts from memory, not from the caches: a processor with a large
// last-level cache (tens of megabytes) holds the two frames of a repeated memcpy there, but
// not a 3840 x 2160 source, and the ratios would then set a cache copy against a memory one.
//   bench_raster [--benchmark_filter=...]
// After the usual table a summary prints each operation's time as a multiple of memcpy.
#include "platform/surface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr size_t kFrameBytes = size_t(kW) * kH * 4;

Surface Picture(int w, int h, uint32_t seed) {
    Surface s;
    CreateSurface(s, w, h);
    uint32_t v = seed;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(s.Pixels.scanLine(y));
        for (int x = 0; x < w; ++x) {
            v = v * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (v >> 8);
        }
    }
    return s;
}

// Pushes every surface of the benchmark out of the caches, outside the timed part: a write
// over a buffer several times the largest last-level cache there is.
void StartFromMemory(benchmark::State& state) {
    static std::vector<uint8_t> sweep(size_t(512) << 20);
    state.PauseTiming();
    static uint8_t value = 0;
    std::memset(sweep.data(), ++value, sweep.size());
    benchmark::ClobberMemory();
    state.ResumeTiming();
}

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// One memcpy of a full-HD frame and then `op`, both from memory, each iteration; the time
// reported is the operation's.
template <typename Op>
void BesideMemcpy(benchmark::State& state, Op op) {
    static std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes, 2);
    double copy = 0, work = 0;
    for (auto _ : state) {
        StartFromMemory(state);
        const double t0 = Seconds();
        std::memcpy(b.data(), a.data(), kFrameBytes);
        benchmark::ClobberMemory();
        const double t1 = Seconds();
        StartFromMemory(state);
        const double t2 = Seconds();
        op();
        benchmark::ClobberMemory();
        const double t3 = Seconds();
        copy += t1 - t0;
        work += t3 - t2;
        state.SetIterationTime(t3 - t2);
    }
    state.counters["memcpy_ms"] = 1e3 * copy / double(state.iterations());
    state.counters["x_memcpy"] = copy > 0 ? work / copy : 0.0;
    SetBytes(state);
}

// The CSV output needs the same counters in every row: a memcpy is one memcpy's worth.
void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes, 2);
    double copy = 0;
    for (auto _ : state) {
        StartFromMemory(state);
        const double t0 = Seconds();
        std::memcpy(b.data(), a.data(), kFrameBytes);
        benchmark::ClobberMemory();
        copy += Seconds() - t0;
    }
    state.counters["memcpy_ms"] = 1e3 * copy / double(state.iterations());
    state.counters["x_memcpy"] = 1.0;
    SetBytes(state);
}

void BM_BitBlt(benchmark::State& state, RasterOp op) {
    Surface src = Picture(kW, kH, 1), dst = Picture(kW, kH, 2);
    BesideMemcpy(state, [&] { BitBlt(dst, 0, 0, kW, kH, src, 0, 0, op); });
}

void BM_BitBltToMono(benchmark::State& state) {
    Surface src = Picture(kW, kH, 1), dst;
    CreateMonochrome(dst, kW, kH);
    src.BackColor = GetPixel(src, 0, 0);
    BesideMemcpy(state, [&] { BitBlt(dst, 0, 0, kW, kH, src, 0, 0, SRCCOPY); });
}

void BM_BitBltFromMono(benchmark::State& state) {
    Surface src, dst = Picture(kW, kH, 2);
    CreateMonochrome(src, kW, kH);
    BesideMemcpy(state, [&] { BitBlt(dst, 0, 0, kW, kH, src, 0, 0, SRCCOPY); });
}

// Stretching a w x h picture over the whole full-HD target, as a background is fitted.
void BM_StretchBlt(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Surface src = Picture(w, h, 3), dst = Picture(kW, kH, 4);
    BesideMemcpy(state, [&] { StretchBlt(dst, 0, 0, kW, kH, src, 0, 0, w, h, SRCCOPY); });
}

void BM_StretchBltAnd(benchmark::State& state) {
    Surface src = Picture(1280, 720, 5), dst = Picture(kW, kH, 6);
    BesideMemcpy(state, [&] { StretchBlt(dst, 0, 0, kW, kH, src, 0, 0, 1280, 720, SRCAND); });
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_BitBlt, SRCCOPY, SRCCOPY)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_BitBlt, SRCPAINT, SRCPAINT)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_BitBlt, SRCAND, SRCAND)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_BitBlt, SRCINVERT, SRCINVERT)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_BitBltToMono)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_BitBltFromMono)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_StretchBlt)->UseManualTime()->Args({1920, 1080})->Args({1280, 720})->Args({640, 480})->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_StretchBltAnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Keeps the console table and remembers each run's time per iteration for the summary.
struct SummaryReporter : benchmark::ConsoleReporter {
    struct Row {
        std::string name;
        double ms, ratio;
    };
    std::vector<Row> rows;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                const auto ratio = r.counters.find("x_memcpy");
                rows.push_back({r.benchmark_name(), r.GetAdjustedRealTime(), ratio == r.counters.end() ? 0.0 : double(ratio->second)});
            }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime per full-HD frame (%zu bytes), and as a multiple of the memcpy of the same bytes made\n"
                "just before it in each iteration:\n",
                kFrameBytes);
    for (const auto& r : reporter.rows)
        if (r.ratio > 0) std::printf("  %-40s %8.3f ms  %6.2f x memcpy\n", r.name.c_str(), r.ms, r.ratio);
        else std::printf("  %-40s %8.3f ms\n", r.name.c_str(), r.ms);
    benchmark::Shutdown();
    return 0;
}
