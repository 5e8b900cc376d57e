// The edge walkers that the clipped span fillers call first: texture
// coordinates and light levels at both ends of every row inside the window.
#include "graphics/polygon.h"
#include "graphics/polygon_span.h"

using namespace polygon_internal;

void WalkEdgesTexture() {
    const int32_t lo = CurrentSurface.MinY, hi = CurrentSurface.MaxY;
    WalkEdgeValues(lo, hi, [](const PolygonVertex& p) { return int64_t{p.U}; },
                   EdgeTables.LeftU, EdgeTables.RightU);
    WalkEdgeValues(lo, hi, [](const PolygonVertex& p) { return int64_t{p.V}; },
                   EdgeTables.LeftV, EdgeTables.RightV);
}

// Light is anchored at each edge's first vertex in walk order: a rising edge
// counts up from its lower end, a falling edge down from its upper end.
void WalkEdgesLight() {
    ForEachEdge(CurrentSurface.MinY, CurrentSurface.MaxY, [](const PolyEdge& e) {
        const int64_t start = e.a->Light & 63;
        const int64_t step = FixedStep((e.b->Light & 63) - start, e.dy);
        int32_t* table = e.rising ? EdgeTables.LeftLight : EdgeTables.RightLight;
        for (int32_t y = e.first; y <= e.last; ++y) {
            const int64_t k = e.rising ? int64_t{y} - e.a->Y : int64_t{e.a->Y} - y;
            table[RowOf(y)] = static_cast<int32_t>(FixedValue(start, FixedStart(step, k)));
        }
        return true;
    });
}
