// Blits: a whole source surface placed with its origin on a point of
// CurrentSurface, optionally mirrored about that origin, cut to the clip
// window of CurrentSurface. Flags bit 0 mirrors left-right, bit 1 top-bottom.
// A non-null source is first copied into SourceSurface; null reuses it.
#pragma once

#include "graphics/surface.h"

#include <cstdint>

void Blit8(Surface* src, int x, int y, int flags);
void BlitMasked8(Surface* src, int x, int y, int flags);  // source 0 is transparent
void Blit16(Surface* src, int x, int y, int flags);
void BlitMasked16(Surface* src, int x, int y, int flags);  // source MaskColor is transparent

// Tinted: each source pixel mixed toward colour K (bits 0-15) at level l (bits 24-28).
void BlitTinted16(Surface* src, int x, int y, int flags, uint32_t color);
void BlitTintedMasked16(Surface* src, int x, int y, int flags, uint32_t color);

// Translucent: the source mixed over the destination at level & 31; level 0 draws nothing.
void BlitTranslucent16(Surface* src, int x, int y, int flags, int level);
void BlitTranslucentMasked16(Surface* src, int x, int y, int flags, int level);
