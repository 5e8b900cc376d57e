// Scaling one surface onto another by filling a single textured four-corner
// polygon (affine texture, nearest texel).
#pragma once

#include "graphics/surface.h"

#include <cstdint>

// Draws src's clip window scaled onto dst's clip window, corner to corner.
// A destination taller than the rasteriser's row limit is filled in bands
// of at most that many rows, each drawing the same polygon clipped to its
// rows, so every pixel takes the texel it would take in one fill.
void StretchSurface(Surface* dst, Surface* src);

// The same with bands of at most maxRows rows (1 to the row limit), also
// for a destination that would fit in one fill.
void StretchSurfaceInBands(Surface* dst, Surface* src, int32_t maxRows);
