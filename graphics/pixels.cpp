// Single pixels and the whole-surface clears.
#include "graphics/fill_pixels.h"
#include "graphics/lines.h"
#include "graphics/pixel_access.h"
#include "graphics/primitives.h"

#include <cstring>

using namespace gfx_internal;

namespace {

// Both ends of each range count as inside, so a window with MinX equal to MaxX still holds one
// column.
bool InsideWindow(int32_t x, int32_t y) {
    const Surface& s = CurrentSurface;
    return s.MinX <= x && x <= s.MaxX && s.MinY <= y && y <= s.MaxY;
}

}  // namespace

// Does no clipping, so the point must lie on the surface. Rows go down in memory as y grows: with
// Width 640, point (3, 2) is at Origin + 3 - 1280.
void WritePixel8(const Point* p, uint32_t color) {
    *PixelAddress8(CurrentSurface, p->X, p->Y) = static_cast<uint8_t>(color);
}

void WritePixel16(const Point* p, uint32_t color) {
    Store16(PixelAddress16(CurrentSurface, p->X, p->Y), static_cast<uint16_t>(color));
}

int32_t ReadPixel8(const Point* p) { return *PixelAddress8(CurrentSurface, p->X, p->Y); }

// The unsigned 16-bit load widens to 0 through 65535, so the result is never negative.
int32_t ReadPixel16(const Point* p) { return Load16(PixelAddress16(CurrentSurface, p->X, p->Y)); }

void PutPixel8(int32_t x, int32_t y, uint32_t color) {
    const Point p{x, y};
    WritePixel8(&p, color);
}

void PutPixel16(int32_t x, int32_t y, uint32_t color) {
    const Point p{x, y};
    WritePixel16(&p, color);
}

int32_t GetPixel8(int32_t x, int32_t y) {
    const Point p{x, y};
    return ReadPixel8(&p);
}

int32_t GetPixel16(int32_t x, int32_t y) {
    const Point p{x, y};
    return ReadPixel16(&p);
}

void PutPixelClip8(int32_t x, int32_t y, uint32_t color) {
    if (InsideWindow(x, y)) PutPixel8(x, y, color);
}

void PutPixelClip16(int32_t x, int32_t y, uint32_t color) {
    if (InsideWindow(x, y)) PutPixel16(x, y, color);
}

// The 0 returned outside the window is also a valid palette index, so callers cannot tell the two
// apart.
int32_t GetPixelClip8(int32_t x, int32_t y) { return InsideWindow(x, y) ? GetPixel8(x, y) : 0; }

int32_t GetPixelClip16(int32_t x, int32_t y) {
    return InsideWindow(x, y) ? GetPixel16(x, y) : 0;
}

void PutTranslucentPixel16(int32_t x, int32_t y, uint32_t color) {
    const Point p{x, y};
    // A line whose ends coincide covers one pixel, which brings the line code's clipping and its
    // level 0 rule along.
    DrawTranslucentLinePoints16(&p, &p, color);
}

void PutTranslucentPoint16(const Point* p, uint32_t color) {
    DrawTranslucentLinePoints16(p, p, color);
}

void ClearSurface8(uint32_t color) {
    const Surface& s = CurrentSurface;
    // A negative Size would turn into a huge count in the size_t cast below.
    if (!s.Pixels || s.Size <= 0) return;
    std::memset(s.Pixels, static_cast<uint8_t>(color), static_cast<size_t>(s.Size));
}

void ClearSurface16(uint32_t color) {
    const Surface& s = CurrentSurface;
    if (!s.Pixels || s.Size <= 0) return;
    // Size is in bytes but the fill counts pixels: 7 bytes give 3 pixels.
    FillPixels16(s.Pixels, static_cast<size_t>(s.Size / 2), static_cast<uint16_t>(color));
}
