// Whole-image smoothing and palette conversion on a 4000 x 3000 surface,
// each beside a memcpy of the bytes it writes. The "vs_memcpy" counter is
// the ratio of the operation's best time to memcpy's best time, measured
// alternately in the same run.
#include "graphics/graphics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

// 4000 x 3000 pixels of 2 bytes come to 24,000,000 bytes, the 24MB in BM_Memcpy24MB.
constexpr int kWidth = 4000, kHeight = 3000;

// One set of buffers serves all the benchmarks here. The constructor writes to every buffer, so
// first-touch page faults fall in the set-up and not in a timed pass.
struct Images {
    Surface src8{}, src16{}, dst16{};
    Palette pal{};
    std::vector<uint8_t> copy;
    Images() {
        CreateSurface(&src8, kWidth, kHeight, 8);
        CreateSurface(&src16, kWidth, kHeight, 16);
        CreateSurface(&dst16, kWidth, kHeight, 16);
        // The fixed seed gives the same pixels on every run.
        std::mt19937 rng(7);
        for (int i = 0; i < src8.Size; ++i) src8.Pixels[i] = static_cast<uint8_t>(rng());
        for (int i = 0; i < src16.Size; ++i) src16.Pixels[i] = static_cast<uint8_t>(rng());
        std::memset(dst16.Pixels, 1, static_cast<size_t>(dst16.Size));
        // The casts wrap modulo 256: entry 100 becomes 100, 44, 188. The factors are odd, so each
        // channel still takes all 256 values.
        for (int i = 0; i < 256; ++i) pal.Entries[i] = {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), 0};
        copy.assign(static_cast<size_t>(dst16.Size), 2);
    }
    ~Images() {
        DestroySurface(&src8);
        DestroySurface(&src16);
        DestroySurface(&dst16);
    }
};

// Built on the first call and kept until exit. Callers fetch it ahead of their timing loop, which
// keeps the construction out of the figures.
Images& Data() {
    static Images images;
    return images;
}

template <class F>
double BestSeconds(F f, int reps) {
    double best = 1e9;
    for (int i = 0; i < reps; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

// Each iteration runs op twice: once under the library's clock, for the reported time, and once
// with that clock paused, for the ratio. At least bytes must be readable at from, and bytes must
// not exceed d.copy.size().
template <class Op>
void RunBeside(benchmark::State& state, Op op, const uint8_t* from, size_t bytes) {
    Images& d = Data();
    const auto copy = [&] {
        std::memcpy(d.copy.data(), from, bytes);
        // Makes the compiler treat the copied bytes as observed, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    };
    double opBest = 1e9, copyBest = 1e9;
    for (auto _ : state) {
        op();
        benchmark::ClobberMemory();
        state.PauseTiming();
        opBest = std::min(opBest, BestSeconds(op, 1));
        copyBest = std::min(copyBest, BestSeconds(copy, 1));
        state.ResumeTiming();
    }
    // Minimum over minimum, so one disturbed iteration does not shift it: 12 ms against 4 ms gives
    // 3.
    state.counters["vs_memcpy"] = opBest / copyBest;
    state.counters["memcpy_ms"] = copyBest * 1e3;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_SmoothSurface16(benchmark::State& state) {
    Images& d = Data();
    RunBeside(state, [&] { SmoothSurface16(&d.dst16, &d.src16); }, d.src16.Pixels,
              static_cast<size_t>(d.dst16.Size));
}

void BM_ConvertSurface8To16Pal(benchmark::State& state) {
    Images& d = Data();
    // The memcpy reads src16 although the conversion reads src8: src8 has one byte per pixel, and
    // copying the destination's size from it would run past its end.
    RunBeside(state, [&] { ConvertSurface8To16Pal(&d.dst16, &d.src8, &d.pal); }, d.src16.Pixels,
              static_cast<size_t>(d.dst16.Size));
}

void BM_Memcpy24MB(benchmark::State& state) {
    Images& d = Data();
    for (auto _ : state) {
        std::memcpy(d.copy.data(), d.src16.Pixels, d.copy.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.copy.size()));
}

}  // namespace

BENCHMARK(BM_Memcpy24MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothSurface16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertSurface8To16Pal)->Unit(benchmark::kMillisecond);
