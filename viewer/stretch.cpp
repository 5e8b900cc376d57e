#include "viewer/stretch.h"

#include "graphics/polygon.h"

#include <algorithm>

namespace {

void FillPolygon(const Surface& target, const Surface& dst, const Surface* texture) {
    const Surface& s = *texture;
    PolygonVertex corners[4] = {
        {dst.MinX, dst.MinY, 0, s.MinX, s.MinY, 0},
        {dst.MaxX, dst.MinY, 0, s.MaxX, s.MinY, 0},
        {dst.MaxX, dst.MaxY, 0, s.MaxX, s.MaxY, 0},
        {dst.MinX, dst.MaxY, 0, s.MinX, s.MaxY, 0},
    };
    PolygonVertex* order[4] = {&corners[0], &corners[1], &corners[2], &corners[3]};
    PolygonList list{4, order};
    Surface saved;
    GetCurrentSurface(&saved);
    if (SetCurrentSurface(&target)) DrawPolygon16(&list, texture, 1, 0);
    SetCurrentSurface(&saved);
}

// A record of the rows [bottom, bottom + rows) of s (absolute rows counted
// from the bottom), with the same origin address: relative coordinates are
// those of s, the clip window is cut to the band's rows.
Surface Band(const Surface& s, int32_t bottom, int32_t rows) {
    Surface b = s;
    b.Pixels = s.Pixels + static_cast<intptr_t>(s.Height - bottom - rows) * s.Pitch;
    b.Height = rows;
    b.Size = rows * s.Pitch;
    b.OrgY = s.OrgY - bottom;
    b.AbsMinY = std::max(s.AbsMinY, bottom) - bottom;
    b.AbsMaxY = std::min(s.AbsMaxY, bottom + rows - 1) - bottom;
    b.MinY = b.AbsMinY - b.OrgY;
    b.MaxY = b.AbsMaxY - b.OrgY;
    return b;
}

}  // namespace

void StretchSurfaceInBands(Surface* dst, Surface* src, int32_t maxRows) {
    if (!dst || !src || !dst->Pixels || !src->Pixels || dst->Pitch <= 0) return;
    maxRows = std::clamp(maxRows, 1, MaxSurfaceHeight());
    // The texture must not change while the target is current.
    Surface texture = *src;
    const int32_t low = std::max(dst->AbsMinY, 0);
    const int32_t high = std::min(dst->AbsMaxY, dst->Height - 1);
    for (int32_t bottom = low; bottom <= high; bottom += maxRows) {
        const int32_t rows = std::min(maxRows, dst->Height - bottom);
        FillPolygon(Band(*dst, bottom, rows), *dst, &texture);
    }
}

void StretchSurface(Surface* dst, Surface* src) {
    if (!dst || !src) return;
    if (dst->Height <= MaxSurfaceHeight()) {
        Surface texture = *src;
        FillPolygon(*dst, *dst, &texture);
    } else {
        StretchSurfaceInBands(dst, src, MaxSurfaceHeight());
    }
}
