// The common front of the polygon rasteriser: facing, culling and reversal of
// back faces, the clipped or unclipped choice, the x edge walk into the edge
// tables and the dispatch to one span filler. Also the orientation queries.
#include "graphics/polygon.h"
#include "graphics/polygon_span.h"

#include <algorithm>
#include <utility>

PolySpanState PolyState{};
PolyEdgeTables EdgeTables{};

using namespace polygon_internal;

namespace {

// Sign of (XQ - XP) x (YR - YQ) - (YQ - YP) x (XR - XQ): positive when P, Q, R
// turn counter-clockwise with y up. Exact for every int32 coordinate.
int TurnSign(const PolygonVertex& p, const PolygonVertex& q, const PolygonVertex& r) {
    using Wide = __int128;
    const Wide a = Wide{int64_t{q.X} - p.X} * (int64_t{r.Y} - q.Y);
    const Wide b = Wide{int64_t{q.Y} - p.Y} * (int64_t{r.X} - q.X);
    return (a > b) - (a < b);
}

bool SamePosition(const PolygonVertex& a, const PolygonVertex& b) {
    return a.X == b.X && a.Y == b.Y;
}

// +1 front face, -1 back face, 0 when no facing can be found (collinear or
// coinciding vertices): the first three decide unless they are collinear,
// then the first vertex Q off P0 and the first R after it off the line P0 Q.
int Facing(PolygonVertex* const* v, int32_t n) {
    const int first = TurnSign(*v[0], *v[1], *v[2]);
    if (first != 0 || n == 3) return first;
    int32_t q = 1;
    while (q < n && SamePosition(*v[q], *v[0])) ++q;
    for (int32_t r = q + 1; r < n; ++r) {
        const int s = TurnSign(*v[0], *v[q], *v[r]);
        if (s != 0) return s;
    }
    return 0;
}

struct Box {
    int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
};

Box BoundingBox(PolygonVertex* const* v, int32_t n) {
    Box b;
    for (int32_t i = 0; i < n; ++i) {
        b.minX = std::min<int64_t>(b.minX, v[i]->X);
        b.maxX = std::max<int64_t>(b.maxX, v[i]->X);
        b.minY = std::min<int64_t>(b.minY, v[i]->Y);
        b.maxY = std::max<int64_t>(b.maxY, v[i]->Y);
    }
    return b;
}

// True when an edge that enters or leaves the window through its bottom or
// top row shows that the whole polygon lies beside the window: a left edge
// already right of MaxX there, or a right edge already left of MinX.
bool ShowsPolygonOutside(const PolyEdge& e, int64_t s) {
    const Surface& cs = CurrentSurface;
    auto xAt = [&](int64_t y) { return FixedValue(e.lower->X, FixedStart(s, y - e.lower->Y)); };
    const bool belowWindow = e.lower->Y < cs.MinY, aboveWindow = e.upper->Y > cs.MaxY;
    if (e.rising) {
        if (s > 0 && belowWindow) return xAt(cs.MinY) > cs.MaxX;
        if (s < 0 && aboveWindow) return xAt(cs.MaxY) > cs.MaxX;
    } else {
        if (s < 0 && belowWindow) return xAt(cs.MinY) < cs.MinX;
        if (s > 0 && aboveWindow) return xAt(cs.MaxY) < cs.MinX;
    }
    return false;
}

// Writes LeftX / RightX for the rows [lo, hi] of every edge; false when a
// clipped walk finds the polygon invisible.
bool WalkEdgesX(bool clipped, int32_t lo, int32_t hi) {
    return ForEachEdge(lo, hi, [clipped](const PolyEdge& e) {
        const int64_t s = FixedStep(int64_t{e.upper->X} - e.lower->X, e.dy);
        if (clipped && ShowsPolygonOutside(e, s)) return false;
        int64_t acc = FixedStart(s, int64_t{e.first} - e.lower->Y);
        int32_t* table = e.rising ? EdgeTables.LeftX : EdgeTables.RightX;
        for (int32_t y = e.first; y <= e.last; ++y, acc += s)
            table[RowOf(y)] = static_cast<int32_t>(FixedValue(e.lower->X, acc));
        return true;
    });
}

struct Depth {
    int bytes;
    int types;
    const PolyFiller* unclipped;
    const PolyFiller* clipped;
    bool limitClippedBox;  // refuse clipped boxes 2^19 or more pixels across
};

void DrawPolygon(const Depth& d, PolygonList* list, const Surface* texture, PolyFillType type,
                 uint32_t color) {
    // Refused outright: no list, fewer than three vertices, a missing vertex,
    // an unknown fill type, or a target without pixels of this depth.
    if (!list || !list->Vertices || list->Count < 3) return;
    PolygonVertex** v = list->Vertices;
    const int32_t n = list->Count;
    if (std::find(v, v + n, nullptr) != v + n) return;
    const int32_t fill = type & INT32_MAX;
    if (fill >= d.types) return;
    const Surface& cs = CurrentSurface;
    if (!cs.Pixels || BytesPerPixel(cs.Bpp) != d.bytes) return;

    const int facing = Facing(v, n);
    if (facing == 0) return;
    if (facing < 0) {
        if (!(type & PolyBothFaces)) return;
        std::reverse(v + 1, v + n);
    }

    PolyState.Type = fill;
    PolyState.Color = color;
    PolyState.Vertices = v;
    PolyState.Texture = texture;
    PolyState.VertexCount = n;
    const Box b = BoundingBox(v, n);

    int64_t lo, hi;
    const bool clipped =
        !(b.minX >= cs.MinX && b.maxX <= cs.MaxX && b.minY >= cs.MinY && b.maxY <= cs.MaxY);
    if (!clipped) {
        lo = b.minY;
        hi = b.maxY;
    } else {
        if (b.maxX < cs.MinX || b.maxY < cs.MinY || b.minX > cs.MaxX || b.minY > cs.MaxY) return;
        constexpr int64_t kLimit = int64_t{1} << 19;
        if (d.limitClippedBox && (b.maxX - b.minX >= kLimit || b.maxY - b.minY >= kLimit)) return;
        lo = std::max<int64_t>(b.minY, cs.MinY);
        hi = std::min<int64_t>(b.maxY, cs.MaxY);
    }
    // An empty window leaves no row; a record whose window leaves the
    // surface's rows would index past the tables.
    if (lo > hi || lo + cs.OrgY < 0 || hi + cs.OrgY >= kEdgeTableRows) return;
    PolyState.FirstRow = static_cast<int32_t>(lo + cs.OrgY);
    PolyState.LastRow = static_cast<int32_t>(hi + cs.OrgY);

    if (!WalkEdgesX(clipped, static_cast<int32_t>(lo), static_cast<int32_t>(hi))) return;
    (clipped ? d.clipped : d.unclipped)[fill]();
}

}  // namespace

void DrawPolygon8(PolygonList* list, const Surface* texture, PolyFillType type, uint32_t color) {
    static constexpr Depth kDepth{1, kPolyTypes8, PolyFillers8, PolyFillersClip8, false};
    DrawPolygon(kDepth, list, texture, type, color);
}

void DrawPolygon16(PolygonList* list, const Surface* texture, PolyFillType type, uint32_t color) {
    static constexpr Depth kDepth{2, kPolyTypes16, PolyFillers16, PolyFillersClip16, true};
    DrawPolygon(kDepth, list, texture, type, color);
}

int32_t IsFrontFacing(const PolygonList* list) {
    if (!list || !list->Vertices || list->Count < 3) return 0;
    PolygonVertex* const* v = list->Vertices;
    if (!v[0] || !v[1] || !v[2]) return 0;
    return TurnSign(*v[0], *v[1], *v[2]) > 0 ? 1 : 0;
}

int32_t PolygonWinding(const PolygonList* list) {
    if (!list || !list->Vertices || list->Count < 3) return 0;
    PolygonVertex* const* v = list->Vertices;
    if (!v[0] || !v[1] || !v[2]) return 0;
    // Unsigned arithmetic wraps at 32 bits exactly as the result is defined.
    auto u = [](int32_t a) { return static_cast<uint32_t>(a); };
    const uint32_t a = (u(v[1]->X) - u(v[0]->X)) * (u(v[2]->Y) - u(v[1]->Y));
    const uint32_t b = (u(v[1]->Y) - u(v[0]->Y)) * (u(v[2]->X) - u(v[1]->X));
    return static_cast<int32_t>(a - b);
}
