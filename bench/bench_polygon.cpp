// Polygon fills timed beside a memcpy of the destination's bytes in the same
// run and reported as a ratio to it: the viewer's image scaling (one textured
// four-corner polygon of fill type 1 from a source image into a 1920 x 1080
// surface), and full-surface quads of the 8 bpp fill types.
#include "graphics/graphics.h"

#include <benchmark/benchmark.h>

#include "beside_baseline.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int kDstW = 1920, kDstH = 1080;

// Runs draw() per iteration and a memcpy of dst's bytes after it.
template <class Draw>
void TimeAgainstMemcpy(benchmark::State& state, const Surface& dst, Draw draw) {
    std::vector<uint8_t> copy(static_cast<size_t>(dst.Size));
    const BaselineTotals t =
        TimeBesideBaseline(state, draw, [&] { std::memcpy(copy.data(), dst.Pixels, copy.size()); });
    state.counters["memcpy_ms"] = t.Baseline * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio_to_memcpy"] = t.Operation / t.Baseline;
}

// A quad over the whole of a w x h destination, its corners (0, 0),
// (w - 1, 0), (w - 1, h - 1) and (0, h - 1) with the texel u, v and the light
// given for each.
struct Quad {
    PolygonVertex v[4];
    PolygonVertex* p[4] = {&v[0], &v[1], &v[2], &v[3]};
    PolygonList list{4, p};

    Quad(int w, int h, const std::array<std::array<int, 3>, 4>& uvLight) {
        const int corners[4][2] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
        for (int i = 0; i < 4; ++i)
            v[i] = {corners[i][0], corners[i][1], 0, uvLight[i][0], uvLight[i][1], uvLight[i][2]};
    }
    Quad(const Quad&) = delete;
    Quad& operator=(const Quad&) = delete;
};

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
    Quad quad(kDstW, kDstH, {{{0, 0, 0}, {srcW - 1, 0, 0}, {srcW - 1, srcH - 1, 0}, {0, srcH - 1, 0}}});
    TimeAgainstMemcpy(state, dst, [&] { DrawPolygon16(&quad.list, &src, 1, 0); });
    DestroySurface(&src);
    DestroySurface(&dst);
}

// A 1024 x 768 quad of one 8 bpp fill type over a textured, lit surface:
// texture u and v both step, light runs 0 to 63 across and up.
void Fill8AgainstMemcpy(benchmark::State& state, PolyFillType type) {
    constexpr int kW = 1024, kH = 768, kTex = 256;
    Surface tex{}, dst{};
    if (CreateSurface(&tex, kTex, kTex, 8) != 1 || CreateSurface(&dst, kW, kH, 8) != 1) {
        state.SkipWithError("no memory");
        return;
    }
    for (int32_t i = 0; i < tex.Size; ++i) tex.Pixels[i] = static_cast<uint8_t>(i * 2654435761u >> 20);
    for (int32_t i = 0; i < dst.Size; ++i) dst.Pixels[i] = static_cast<uint8_t>(i * 40503u >> 9);
    for (int c = 0; c < 256; ++c)
        for (int l = 0; l < 64; ++l) LightTable[c][l] = static_cast<uint8_t>(c ^ l);
    SetCurrentSurface(&dst);
    Quad quad(kW, kH, {{{0, 0, 0}, {kTex - 1, 40, 63}, {kTex - 1, kTex - 1, 63}, {0, kTex - 41, 0}}});
    TimeAgainstMemcpy(state, dst, [&] { DrawPolygon8(&quad.list, &tex, type, 0x42); });
    DestroySurface(&tex);
    DestroySurface(&dst);
}

}  // namespace

BENCHMARK_CAPTURE(Fill8AgainstMemcpy, solid, 0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fill8AgainstMemcpy, texture, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fill8AgainstMemcpy, texture_masked, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fill8AgainstMemcpy, texture_gouraud, 7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fill8AgainstMemcpy, shade_flat, 9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Fill8AgainstMemcpy, shade_gouraud, 10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScaleQuadAgainstMemcpy, down_4000x3000_to_1920x1080, 4000, 3000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScaleQuadAgainstMemcpy, up_640x480_to_1920x1080, 640, 480)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
