// The clip-window fill, filled bars and rectangle outlines. A bar covers
// every pixel between its two corners, both corner rows and columns
// included, that lies inside the clip window; a bar one pixel wide or high
// is drawn as a line.
#include "graphics/lines.h"
#include "graphics/pixel_writers.h"
#include "graphics/primitives.h"

#include <algorithm>

using namespace gfx_internal;

namespace {

// Fills the rectangle between two corners, clipped to the window, row by
// row from the top; rows that follow one another in memory with no gap
// (the whole width of a surface without padding) as one run.
template <class Writer>
void FillClipped(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Writer writer) {
    const Surface& s = CurrentSurface;
    const int64_t left = std::max<int64_t>(std::min(x1, x2), s.MinX);
    const int64_t right = std::min<int64_t>(std::max(x1, x2), s.MaxX);
    const int64_t bottom = std::max<int64_t>(std::min(y1, y2), s.MinY);
    const int64_t top = std::min<int64_t>(std::max(y1, y2), s.MaxY);
    if (left > right || bottom > top) return;
    const int64_t width = right - left + 1;
    uint8_t* const first = Writer::At(left, top);
    if (top > bottom && Writer::At(left, top - 1) - first == width * Writer::kBytes)
        return writer.Run(first, width * (top - bottom + 1));
    for (int64_t y = top; y >= bottom; --y) writer.Run(Writer::At(left, y), width);
}

template <class Writer, class Line>
void Bar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Writer writer, Line line) {
    if (y1 == y2 || x1 == x2) return line(x1, y1, x2, y2);
    FillClipped(x1, y1, x2, y2, writer);
}

template <class Writer, class Line>
void FillWindow(Writer writer, Line line) {
    const Surface& s = CurrentSurface;
    if (s.MaxY == s.MinY || s.MaxX == s.MinX) return line(s.MinX, s.MinY, s.MaxX, s.MaxY);
    FillClipped(s.MaxX, s.MaxY, s.MinX, s.MinY, writer);
}

// Coordinates one pixel in from a corner, wrapping like 32-bit arithmetic.
int32_t Offset(int32_t v, int d) { return static_cast<int32_t>(int64_t{v} + d); }

// Both horizontal sides whole, then the vertical sides without their end
// pixels (which may cross over when the rectangle is two rows high).
template <class Line>
void Outline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Line line) {
    line(x1, y1, x2, y1);
    line(x1, y2, x2, y2);
    if (y1 == y2) return;
    const int d = y1 > y2 ? -1 : 1;
    line(x1, Offset(y1, d), x1, Offset(y2, -d));
    line(x2, Offset(y1, d), x2, Offset(y2, -d));
}

using LineFn = void (*)(int32_t, int32_t, int32_t, int32_t, uint32_t);
using PatternLineFn = void (*)(int32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t);

// A line operation with its colour (and pattern) bound.
auto WithColor(LineFn f, uint32_t color) {
    return [f, color](int32_t a, int32_t b, int32_t c, int32_t d) { f(a, b, c, d, color); };
}

auto WithPattern(PatternLineFn f, uint32_t color, uint32_t pattern) {
    return [f, color, pattern](int32_t a, int32_t b, int32_t c, int32_t d) {
        f(a, b, c, d, color, pattern);
    };
}

Solid8 Solid8Of(uint32_t color) { return Solid8{static_cast<uint8_t>(color)}; }
Solid16 Solid16Of(uint32_t color) { return Solid16{static_cast<uint16_t>(color)}; }

}  // namespace

void FillView8(uint32_t color) { FillWindow(Solid8Of(color), WithColor(DrawLine8, color)); }
void FillView16(uint32_t color) { FillWindow(Solid16Of(color), WithColor(DrawLine16, color)); }

void FillBar8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    Bar(x1, y1, x2, y2, Solid8Of(color), WithColor(DrawLine8, color));
}

void FillBar16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    Bar(x1, y1, x2, y2, Solid16Of(color), WithColor(DrawLine16, color));
}

void FillTranslucentBar16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    const uint32_t level = ColorLevel(color);
    if (level == 0) return;
    Bar(x1, y1, x2, y2, Blend16{static_cast<uint16_t>(color), level},
        WithColor(DrawTranslucentLine16, color));
}

void FillBarPoints8(const Point* a, const Point* b, uint32_t color) {
    FillBar8(a->X, a->Y, b->X, b->Y, color);
}

void FillBarPoints16(const Point* a, const Point* b, uint32_t color) {
    FillBar16(a->X, a->Y, b->X, b->Y, color);
}

void FillTranslucentBarPoints16(const Point* a, const Point* b, uint32_t color) {
    FillTranslucentBar16(a->X, a->Y, b->X, b->Y, color);
}

void DrawRect8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    Outline(x1, y1, x2, y2, WithColor(DrawLine8, color));
}

void DrawRect16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    Outline(x1, y1, x2, y2, WithColor(DrawLine16, color));
}

void DrawTranslucentRect16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    Outline(x1, y1, x2, y2, WithColor(DrawTranslucentLine16, color));
}

void DrawPatternRect8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color,
                      uint32_t pattern) {
    Outline(x1, y1, x2, y2, WithPattern(DrawPatternLine8, color, pattern));
}

void DrawPatternRect16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color,
                       uint32_t pattern) {
    Outline(x1, y1, x2, y2, WithPattern(DrawPatternLine16, color, pattern));
}

void DrawTranslucentPatternRect16(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  uint32_t color, uint32_t pattern) {
    Outline(x1, y1, x2, y2, WithPattern(DrawTranslucentPatternLine16, color, pattern));
}
