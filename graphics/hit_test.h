// Sprite hit tests: does a point lie on a sprite that a blit would place at
// (x, y) with the mirror flags (bit 0 left-right, bit 1 top-bottom), as cut
// to a window? The box forms ask for the sprite's rectangle, the pixel forms
// also for a non-zero 8-bit pixel there. -1 answers yes, 0 no.
//
// A non-null sprite is first copied into SourceSurface; null tests the one
// already there. The plain forms cut to the clip window of CurrentSurface.
#pragma once

#include "graphics/surface.h"

#include <cstdint>

// An inclusive window in the coordinates of CurrentSurface.
struct HitWindow {
    int32_t MaxX;
    int32_t MaxY;
    int32_t MinX;
    int32_t MinY;
};

// The window of the last in-view test that was given one.
extern HitWindow HitTestWindow;

int HitTestSpriteBox(Surface* s, int x, int y, int flags, int px, int py);
int HitTestSpritePixel(Surface* s, int x, int y, int flags, int px, int py);

// The same against a caller's window: five consecutive words of which the
// second to fifth are MaxX, MaxY, MinX and MinY (the first is not read).
// They are copied into HitTestWindow. A null window answers 0.
int HitTestSpriteBoxInView(const int32_t* window, Surface* s, int x, int y, int flags, int px, int py);
int HitTestSpritePixelInView(const int32_t* window, Surface* s, int x, int y, int flags, int px,
                             int py);
