// Raster operations on full-HD surfaces measured beside memcpy of the same bytes, so the
// figures say how close each loop comes to plain memory bandwidth on this machine. Every
// run of an operation starts from memory, not from the caches: a processor with a large
// last-level cache (tens of megabytes) holds the two frames of a repeated memcpy there, but
// not a 3840 x 2160 source, and the ratios would then set a cache copy against a memory one.
//   bench_raster [--benchmark_filter=...]
// After the usual table a summary prints each operation's time as a multiple of memcpy.
#include "platform/surface.h"

#include <benchmark/benchmark.h>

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

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes, 2);
    for (auto _ : state) {
        StartFromMemory(state);
        std::memcpy(b.data(), a.data(), kFrameBytes);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_BitBlt(benchmark::State& state, RasterOp op) {
    Surface src = Picture(kW, kH, 1), dst = Picture(kW, kH, 2);
    for (auto _ : state) {
        StartFromMemory(state);
        BitBlt(dst, 0, 0, kW, kH, src, 0, 0, op);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_BitBltToMono(benchmark::State& state) {
    Surface src = Picture(kW, kH, 1), dst;
    CreateMonochrome(dst, kW, kH);
    src.BackColor = GetPixel(src, 0, 0);
    for (auto _ : state) {
        StartFromMemory(state);
        BitBlt(dst, 0, 0, kW, kH, src, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_BitBltFromMono(benchmark::State& state) {
    Surface src, dst = Picture(kW, kH, 2);
    CreateMonochrome(src, kW, kH);
    for (auto _ : state) {
        StartFromMemory(state);
        BitBlt(dst, 0, 0, kW, kH, src, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

// Stretching a w x h picture over the whole full-HD target, as a background is fitted.
void BM_StretchBlt(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Surface src = Picture(w, h, 3), dst = Picture(kW, kH, 4);
    for (auto _ : state) {
        StartFromMemory(state);
        StretchBlt(dst, 0, 0, kW, kH, src, 0, 0, w, h, SRCCOPY);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_StretchBltAnd(benchmark::State& state) {
    Surface src = Picture(1280, 720, 5), dst = Picture(kW, kH, 6);
    for (auto _ : state) {
        StartFromMemory(state);
        StretchBlt(dst, 0, 0, kW, kH, src, 0, 0, 1280, 720, SRCAND);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_BitBlt, SRCCOPY, SRCCOPY)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_BitBlt, SRCPAINT, SRCPAINT)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_BitBlt, SRCAND, SRCAND)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_BitBlt, SRCINVERT, SRCINVERT)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_BitBltToMono)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_BitBltFromMono)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_StretchBlt)->Args({1920, 1080})->Args({1280, 720})->Args({640, 480})->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_StretchBltAnd)->Unit(benchmark::kMillisecond)->Iterations(40);

// Keeps the console table and remembers each run's time per iteration for the summary.
struct SummaryReporter : benchmark::ConsoleReporter {
    std::vector<std::pair<std::string, double>> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double memcpyTime = 0;
    for (auto& [name, t] : reporter.times)
        if (name == "BM_Memcpy") memcpyTime = t;
    if (memcpyTime > 0) {
        std::printf("\nTime per full-HD frame (%zu bytes) as a multiple of memcpy of the same bytes:\n", kFrameBytes);
        for (auto& [name, t] : reporter.times)
            std::printf("  %-32s %8.3f ms  %6.2f x memcpy\n", name.c_str(), t, t / memcpyTime);
    }
    benchmark::Shutdown();
    return 0;
}
