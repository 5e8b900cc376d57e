// Building blocks shared by the polygon set-up, the edge walkers and the span
// fillers of both colour depths: the 20.12 fixed-point rule, the walk over a
// polygon's edges, the walk over the rows' spans and the texture bounds test.
// Internal to the graphics core.
#pragma once

#include "graphics/pixel_access.h"
#include "graphics/polygon.h"
#include "graphics/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace polygon_internal {

// A step of a value over a length in 20.12 fixed point: diff x 4096 / len,
// truncated toward zero; 0 for a length of 0. Formed in 64 bits.
inline int64_t FixedStep(int64_t diff, int64_t len) { return len ? diff * 4096 / len : 0; }

// The accumulator after `k` steps, with 4095 added for a negative step, so that
// start + (acc >> 12) is the exact value truncated toward the start.
inline int64_t FixedStart(int64_t step, int64_t k) { return k * step + (step < 0 ? 4095 : 0); }

inline int64_t FixedValue(int64_t start, int64_t acc) { return start + (acc >> 12); }

// One non-horizontal edge of the walk, with the rows of it to visit.
struct PolyEdge {
    const PolygonVertex* a;      // first vertex in walk order
    const PolygonVertex* b;      // second vertex in walk order
    const PolygonVertex* lower;  // the endpoint with the smaller Y
    const PolygonVertex* upper;
    bool rising;                 // a below b: the edge writes the left ends
    int64_t dy;                  // upper->Y - lower->Y, at least 1
    int32_t first;               // rows visited, first <= last, inside the limit
    int32_t last;
};

// Calls fn(edge) for the edges (P0, Pn-1), (Pn-1, Pn-2), ..., (P1, P0) of the
// published polygon, skipping horizontal edges and edges with no row in
// [lo, hi]. fn returns false to stop the walk; the result is false then.
template <class Fn>
bool ForEachEdge(int32_t lo, int32_t hi, Fn&& fn) {
    PolygonVertex* const* v = PolyState.Vertices;
    const int32_t n = PolyState.VertexCount;
    for (int32_t j = n; j >= 1; --j) {
        const PolygonVertex* a = v[j == n ? 0 : j];
        const PolygonVertex* b = v[j - 1];
        if (a->Y == b->Y) continue;
        PolyEdge e{a, b, a, b, a->Y < b->Y, 0, 0, 0};
        if (!e.rising) std::swap(e.lower, e.upper);
        if (e.upper->Y < lo || e.lower->Y > hi) continue;
        e.dy = int64_t{e.upper->Y} - e.lower->Y;
        e.first = std::max(e.lower->Y, lo);
        e.last = std::min(e.upper->Y, hi);
        if (!fn(e)) return false;
    }
    return true;
}

// Table index of surface row y.
inline int32_t RowOf(int32_t y) { return y + CurrentSurface.OrgY; }

// Walks one vertex value over every edge from its lower end by the rule of x:
// row y gets lower + trunc((y - lower.Y) x s / 4096), s the lower-to-upper
// step. Rising edges write `left`, falling edges `right`; rows in [lo, hi].
template <class Get>
void WalkEdgeValues(int32_t lo, int32_t hi, Get get, int32_t* left, int32_t* right) {
    ForEachEdge(lo, hi, [&](const PolyEdge& e) {
        const int64_t start = get(*e.lower);
        const int64_t s = FixedStep(get(*e.upper) - start, e.dy);
        int64_t acc = FixedStart(s, int64_t{e.first} - e.lower->Y);
        int32_t* table = e.rising ? left : right;
        for (int32_t y = e.first; y <= e.last; ++y, acc += s)
            table[RowOf(y)] = static_cast<int32_t>(FixedValue(start, acc));
        return true;
    });
}

// Bytes from one row of a surface to the next at a depth of `bytes` per
// pixel: 8 bpp rows are Width bytes apart, 16 bpp rows Pitch bytes.
inline int64_t RowStride(const Surface& s, int bytes) { return bytes == 1 ? s.Width : s.Pitch; }

// One row's span as a filler sees it.
struct PolySpan {
    int32_t row;     // index into the edge tables
    int64_t len;     // larger x - smaller x, before any cut to the window
    int64_t skip;    // pixels cut away on the left
    int32_t count;   // pixels to draw, at least 1
    uint8_t* first;  // the first pixel to draw
};

// Calls fn(span) for the rows LastRow down to FirstRow. The unclipped form
// takes every span whole; the clipped form cuts each to the clip window and
// passes over rows left with no pixel. Pixel (x, y) of the target is at
// Origin + x x bytes - y x RowStride.
template <bool Clipped, class Fn>
void ForEachSpan(int bytes, Fn&& fn) {
    const Surface& cs = CurrentSurface;
    const int64_t stride = RowStride(cs, bytes);
    for (int32_t row = PolyState.LastRow; row >= PolyState.FirstRow; --row) {
        const int32_t l = EdgeTables.LeftX[row], r = EdgeTables.RightX[row];
        const int64_t lo = std::min(l, r), hi = std::max(l, r);
        int64_t x0 = lo, x1 = hi;
        if constexpr (Clipped) {
            x0 = std::max<int64_t>(lo, cs.MinX);
            x1 = std::min<int64_t>(hi, cs.MaxX);
            if (x1 < x0) continue;
        }
        const int64_t y = int64_t{row} - cs.OrgY;
        const uintptr_t at = cs.Origin + static_cast<uintptr_t>(x0 * bytes - y * stride);
        fn(PolySpan{row, hi - lo, x0 - lo, static_cast<int32_t>(x1 - x0 + 1),
                    reinterpret_cast<uint8_t*>(at)});
    }
}

// Pixel access that holds for any alignment of the surface memory.
using gfx_internal::Load16;
using gfx_internal::Store16;

// Copies the published texture into SourceSurface (a null texture keeps the
// one there) and tells whether it may be sampled: it has pixels of `bytes`
// bytes, and every vertex's (U, V) names a texel inside its buffer (rows
// RowStride apart). Every interpolated coordinate lies between vertex values,
// so the whole fill then stays inside the texture.
bool LoadTexture(int bytes);

// A fast start on a 16-bit texel row: stores at `out` the texels
// row[(acc + k step) >> 12] of pixels k = 0, 1, ... and returns how many it
// did (0 when the step or the processor does not suit), never reading past
// the texel of pixel n - 1. The caller finishes the rest.
inline constexpr int64_t kMaxShuffledStep = 7 * 4096 / 3;  // four pixels within eight texels
inline constexpr int64_t kMaxShuffledIndex = int64_t{1} << 18;
int32_t GatherTexelRow16(uint8_t* out, const uint8_t* row, int32_t n, int64_t acc, int64_t step);

}  // namespace polygon_internal
