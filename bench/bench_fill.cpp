// Whole-screen fills of a 1920 x 1080 16-bit surface: the surface clear,
// the clip-window fill and a bar over the whole window, each timed beside a
// plain memset of the same bytes in the same iterations. The "ratio"
// counter is the operation's time over memset's.
#include "graphics/graphics.h"

#include <benchmark/benchmark.h>

#include "beside_baseline.h"

#include <cstring>
#include <functional>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

void AgainstMemset(benchmark::State& state, const std::function<void()>& op) {
    Surface s{};
    CreateSurface(&s, kWidth, kHeight, 16);
    std::memset(s.Pixels, 0x11, static_cast<size_t>(s.Size));
    SetCurrentSurface(&s);
    const BaselineTotals t = TimeBesideBaseline(state, op, [&] {
        std::memset(s.Pixels, 0x5A, static_cast<size_t>(s.Size));
    });
    ReportBesideBaseline(state, t, "memset");
    state.SetBytesProcessed(int64_t(state.iterations()) * s.Size);
    DestroySurface(&s);
}

void BM_ClearSurface16(benchmark::State& state) {
    AgainstMemset(state, [] { ClearSurface16(0xA1B2); });
}
void BM_FillView16(benchmark::State& state) {
    AgainstMemset(state, [] { FillView16(0xA1B2); });
}
void BM_FillBar16WholeWindow(benchmark::State& state) {
    AgainstMemset(state, [] { FillBar16(kWidth - 1, kHeight - 1, 0, 0, 0xA1B2); });
}

}  // namespace

BENCHMARK(BM_ClearSurface16)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillView16)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillBar16WholeWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);
