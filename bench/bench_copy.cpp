// Whole-screen copies of a 1920 x 1080 16-bit surface: the whole-buffer
// copy, the opaque blit and the masked blit, each timed beside a plain
// memcpy of the same bytes in the same iterations. The "ratio" counter is
// the operation's time over memcpy's.
#include "graphics/graphics.h"

#include <benchmark/benchmark.h>

#include "beside_baseline.h"

#include <cstring>
#include <functional>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// Built anew for each run of a benchmark function. The constructor fills both surfaces, which also
// touches their pages before timing, and makes dst the current surface for the blits.
struct Pair {
    Surface src{}, dst{};
    Pair() {
        CreateSurface(&src, kWidth, kHeight, 16);
        CreateSurface(&dst, kWidth, kHeight, 16);
        auto* p = reinterpret_cast<uint16_t*>(src.Pixels);
        // Every fourth pixel is 0 and the others are scattered values: the product wraps in 32-bit
        // unsigned arithmetic and its upper half is kept, so pixel 1 is 0x9E37.
        for (int i = 0; i < kWidth * kHeight; ++i) p[i] = (i % 4 == 0) ? 0 : uint16_t(i * 2654435761u >> 16);
        std::memset(dst.Pixels, 0x11, dst.Size);
        SetCurrentSurface(&dst);
    }
    ~Pair() {
        DestroySurface(&src);
        DestroySurface(&dst);
    }
};

void AgainstMemcpy(benchmark::State& state, const std::function<void(Pair&)>& op) {
    Pair p;
    const BaselineTotals t = TimeBesideBaseline(state, [&] { op(p); }, [&] {
        std::memcpy(p.dst.Pixels, p.src.Pixels, static_cast<size_t>(p.src.Size));
    });
    ReportBesideBaseline(state, t, "memcpy");
    state.SetBytesProcessed(int64_t(state.iterations()) * p.src.Size);
}

void BM_CopySurfacePixels(benchmark::State& state) {
    AgainstMemcpy(state, [](Pair& p) { CopySurfacePixels(&p.dst, &p.src); });
}
// The call names only a source; the destination is the current surface that Pair has set.
void BM_Blit16(benchmark::State& state) {
    AgainstMemcpy(state, [](Pair& p) { Blit16(&p.src, 0, 0, 0); });
}
void BM_BlitMasked16(benchmark::State& state) {
    AgainstMemcpy(state, [](Pair& p) { BlitMasked16(&p.src, 0, 0, 0); });
}

}  // namespace

BENCHMARK(BM_CopySurfacePixels)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Blit16)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlitMasked16)->UseManualTime()->Unit(benchmark::kMicrosecond);
