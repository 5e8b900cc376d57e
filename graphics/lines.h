// Straight lines into CurrentSurface, clipped to its inclusive clip window:
// plain and patterned at 8 and 16 bits per pixel, translucent and
// translucent patterned at 16. All kinds share one geometry (12-bit fixed
// point clipping and stepping), so they differ only in the pixel action.
//
// Colour: the low byte (8 bpp) or low 16 bits (16 bpp); the translucent
// kinds take a level 0-31 from bits 24-28, and level 0 draws nothing.
// Pattern: pixel k of the line, counted from its left end (lower end for
// vertical and steep lines) after clipping, is drawn when bit k mod 32 is set.
#pragma once

#include "graphics/surface.h"

#include <cstdint>

void DrawLine8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
void DrawLinePoints8(const Point* p1, const Point* p2, uint32_t color);
void DrawLine16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
void DrawLinePoints16(const Point* p1, const Point* p2, uint32_t color);

void DrawPatternLine8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color,
                      uint32_t pattern);
void DrawPatternLinePoints8(const Point* p1, const Point* p2, uint32_t color, uint32_t pattern);
void DrawPatternLine16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color,
                       uint32_t pattern);
void DrawPatternLinePoints16(const Point* p1, const Point* p2, uint32_t color, uint32_t pattern);

void DrawTranslucentLine16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
void DrawTranslucentLinePoints16(const Point* p1, const Point* p2, uint32_t color);
void DrawTranslucentPatternLine16(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  uint32_t color, uint32_t pattern);
void DrawTranslucentPatternLinePoints16(const Point* p1, const Point* p2, uint32_t color,
                                        uint32_t pattern);
