// Where a blit places a source surface on CurrentSurface: the rectangle that
// the source's clip window covers with its origin on (x, y), mirrored about
// that origin by flags bit 0 (left-right) and bit 1 (top-bottom). Shared by
// the blits and the sprite hit tests. Internal to the graphics core.
#pragma once

#include "graphics/surface.h"

#include <cstdint>

namespace sprite_internal {

// Inclusive bounds, in the coordinates of CurrentSurface.
struct SpriteRect {
    int64_t left, right, bottom, top;
};

inline SpriteRect PlaceSprite(const Surface& s, int x, int y, int flags) {
    const bool mx = flags & 1, my = flags & 2;
    SpriteRect r;
    r.left = mx ? int64_t{x} - s.MaxX : int64_t{x} + s.MinX;
    r.right = mx ? int64_t{x} - s.MinX : int64_t{x} + s.MaxX;
    r.bottom = my ? int64_t{y} - s.MaxY : int64_t{y} + s.MinY;
    r.top = my ? int64_t{y} - s.MinY : int64_t{y} + s.MaxY;
    return r;
}

}  // namespace sprite_internal
