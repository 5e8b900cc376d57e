// Pixels, whole-surface clears, the clip-window fill, filled bars and
// rectangle outlines, drawn into CurrentSurface in coordinates relative to
// its origin (y upward). Everything but the plain pixel write and read and
// the clears keeps inside the inclusive clip window. Colour is the low byte
// (8 bpp) or low 16 bits (16 bpp); translucent forms take a level 0-31 from
// bits 24-28 and draw nothing at level 0.
#pragma once

#include "graphics/surface.h"

#include <cstdint>

// Unclipped pixel access: the caller keeps the point inside the surface.
void WritePixel8(const Point* p, uint32_t color);
void WritePixel16(const Point* p, uint32_t color);
int32_t ReadPixel8(const Point* p);
int32_t ReadPixel16(const Point* p);
void PutPixel8(int32_t x, int32_t y, uint32_t color);
void PutPixel16(int32_t x, int32_t y, uint32_t color);
int32_t GetPixel8(int32_t x, int32_t y);
int32_t GetPixel16(int32_t x, int32_t y);

// Clipped pixel access: writes nothing and reads 0 outside the window.
void PutPixelClip8(int32_t x, int32_t y, uint32_t color);
void PutPixelClip16(int32_t x, int32_t y, uint32_t color);
int32_t GetPixelClip8(int32_t x, int32_t y);
int32_t GetPixelClip16(int32_t x, int32_t y);
void PutTranslucentPixel16(int32_t x, int32_t y, uint32_t color);
void PutTranslucentPoint16(const Point* p, uint32_t color);

// Fill the whole pixel buffer (Size bytes from Pixels), ignoring origin and
// window; nothing happens without a buffer.
void ClearSurface8(uint32_t color);
void ClearSurface16(uint32_t color);
// Fill the clip window.
void FillView8(uint32_t color);
void FillView16(uint32_t color);

// Filled bars between two corners given in any order, both corner rows and
// columns included.
void FillBar8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
void FillBar16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
void FillBarPoints8(const Point* a, const Point* b, uint32_t color);
void FillBarPoints16(const Point* a, const Point* b, uint32_t color);
void FillTranslucentBar16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
void FillTranslucentBarPoints16(const Point* a, const Point* b, uint32_t color);

// Rectangle outlines: both horizontal sides whole, the vertical sides
// shortened by a pixel at each end.
void DrawRect8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
void DrawRect16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
void DrawPatternRect8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color,
                      uint32_t pattern);
void DrawPatternRect16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color,
                       uint32_t pattern);
void DrawTranslucentRect16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color);
void DrawTranslucentPatternRect16(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  uint32_t color, uint32_t pattern);
