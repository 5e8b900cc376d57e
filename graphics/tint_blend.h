// Whole-surface tints and blends of 16-bit RGB565 surfaces: every pixel of
// the source combined with a colour, or laid over the pixel of the same index
// in the destination, with the 32-step weighting. They work on the whole
// pixel buffers: origins, clip windows and CurrentSurface play no part. The
// source and the destination may be the same surface.
//
// Nothing is done unless both surfaces have pixels, are 16-bit and the
// destination's buffer is at least as large as the source's.
#pragma once

#include "graphics/surface.h"

#include <cstdint>

// Each source pixel tinted toward colour K (bits 0-15) at level l (bits
// 24-28): (S x (31 - l) + K x (l + 1)) >> 5 per channel; level 0 still tints.
void TintSurface16(Surface* dst, const Surface* src, uint32_t color);
// The same, leaving dst alone where the source pixel equals its MaskColor.
void TintSurfaceMasked16(Surface* dst, const Surface* src, uint32_t color);

// Each source pixel laid over the destination at level & 31:
// (S x (l + 1) + D x (31 - l)) >> 5 per channel; level 0 does nothing.
void BlendSurface16(Surface* dst, const Surface* src, int level);
// The same, leaving dst alone where the source pixel equals its MaskColor.
void BlendSurfaceMasked16(Surface* dst, const Surface* src, int level);
