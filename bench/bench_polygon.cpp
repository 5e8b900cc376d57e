// The viewer's image scaling: one textured four-corner polygon (fill type 1)
// from a source image into a 1920 x 1080 surface, timed beside a memcpy of
// the destination's bytes in the same run and reported as a ratio to it.
#include "graphics/graphics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kDstW = 1920, kDstH = 1080;

void ScaleQuadAgainstMemcpy(benchmark::State& state, int srcW, int srcH) {
    Surface src{}, dst{};
    if (CreateSurface(&src, srcW, srcH, 16) != 1 || CreateSurface(&dst, kDstW, kDstH, 16) != 1) {
        state.SkipWithError("no memory");
        return;
    }
    for (int32_t i = 0; i < src.Size / 2; ++i) {
        const uint16_t t = static_cast<uint16_t>(i * 2654435761u >> 13);
        std::memcpy(src.Pixels + 2 * i, &t, 2);
    }
    SetCurrentSurface(&dst);
    PolygonVertex v[4] = {{0, 0, 0, 0, 0, 0},
                          {kDstW - 1, 0, 0, srcW - 1, 0, 0},
                          {kDstW - 1, kDstH - 1, 0, srcW - 1, srcH - 1, 0},
                          {0, kDstH - 1, 0, 0, srcH - 1, 0}};
    PolygonVertex* p[4] = {&v[0], &v[1], &v[2], &v[3]};
    PolygonList list{4, p};
    std::vector<uint8_t> copy(static_cast<size_t>(dst.Size));

    using Clock = std::chrono::steady_clock;
    double fillSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        DrawPolygon16(&list, &src, 1, 0);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        std::memcpy(copy.data(), dst.Pixels, copy.size());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double fill = std::chrono::duration<double>(t1 - t0).count();
        fillSeconds += fill;
        copySeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(fill);
    }
    state.counters["memcpy_ms"] = copySeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio_to_memcpy"] = fillSeconds / copySeconds;
    DestroySurface(&src);
    DestroySurface(&dst);
}

}  // namespace

BENCHMARK_CAPTURE(ScaleQuadAgainstMemcpy, down_4000x3000_to_1920x1080, 4000, 3000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScaleQuadAgainstMemcpy, up_640x480_to_1920x1080, 640, 480)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
