/*
 * Draws solid, patterned and translucent lines into the clip window of the current surface. Each
 * entry point chooses a pixel writer, and Draw joins it with the pattern in a LineOp. Trace then
 * rejects or clips the line and walks it as a horizontal span, a vertical run or a stepped slope,
 * handing each position to the LineOp. The writers get no further bounds check here, so all
 * clipping has to be finished before the first pixel.
 */
#include "graphics/lines.h"

#include "graphics/pixel.h"
#include "graphics/pixel_writers.h"

#include <algorithm>
#include <utility>

using namespace gfx_internal;

namespace {

// Coordinates are carried in 64 bits so that no difference, product or
// clipped end can overflow, whatever the int32 end points.
struct Ends {
    int64_t x1, y1, x2, y2;
};

struct Window {
    int64_t minX, maxX, minY, maxY;
};

Window CurrentWindow() {
    const Surface& s = CurrentSurface;
    return {s.MinX, s.MaxX, s.MinY, s.MaxY};
}

// floor(p / 4096) of a signed product.
int64_t FloorFixed(int64_t p) { return p >> 12; }

// Cuts a line that is neither horizontal nor vertical to the window, edge by
// edge: left, right, then bottom and top. Slopes are 20.12 fixed point with
// division truncating toward zero. False when nothing of it is left.
bool ClipToWindow(Ends& e, const Window& w) {
    int64_t xa = e.x1, ya = e.y1, xb = e.x2, yb = e.y2;
    // Ordering by x makes the divisor xb - xa positive. Trace has already rejected lines wholly
    // left or right of the window, so it stays positive after the left cut too.
    if (xa > xb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
    if (xa < w.minX) {
        const int64_t s = (yb - ya) * 4096 / (xb - xa);
        // The shift rounds down, also for falling lines. From (-10, 0) to (10, 5) with minX 0, s
        // is 1024 and ya rises by 2; from (-10, 5) to (10, 0), s is -1024 and ya drops by 3, to 2.
        ya += FloorFixed((w.minX - xa) * s);
        xa = w.minX;
    }
    if (xb > w.maxX) {
        // The slope is taken again from the ends as they now stand, so a left cut made above
        // influences this one.
        const int64_t s = (yb - ya) * 4096 / (xb - xa);
        yb -= FloorFixed((xb - w.maxX) * s);
        xb = w.maxX;
    }
    // From here the ends are ordered by y, and the result keeps y1 <= y2 whatever order the caller
    // used.
    if (ya >= yb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
    // Tested again because the side cuts may have moved both ends above or below the window. It
    // also removes level lines outside it, so the divisions below never see yb equal to ya.
    if (ya > w.maxY || yb < w.minY) return false;
    if (ya < w.minY) {
        const int64_t s = (xb - xa) * 4096 / (yb - ya);
        xa += FloorFixed((w.minY - ya) * s);
        ya = w.minY;
        if (xa > w.maxX || xa < w.minX) return false;
    }
    if (yb > w.maxY) {
        const int64_t s = (xb - xa) * 4096 / (yb - ya);
        xb -= FloorFixed((yb - w.maxY) * s);
        yb = w.maxY;
    }
    e = {xa, ya, xb, yb};
    return true;
}

// Pixel-count stepping: n pixels along the major axis from the left (x-major)
// or lower (y-major) end, the minor offset of pixel k being
// floor(k x step / 4096) with step = (minor extent + 1) x 4096 / n.
template <class Op>
void Step(const Ends& e, Op& op) {
    const int64_t dx = e.x2 > e.x1 ? e.x2 - e.x1 : e.x1 - e.x2;
    const int64_t dy = e.y2 > e.y1 ? e.y2 - e.y1 : e.y1 - e.y2;
    if (dx >= dy) {
        // Starting from the left end whatever the argument order means that swapped end points
        // give the same pixels and the same pattern phase.
        const bool fromFirst = e.x1 < e.x2;
        const int64_t x0 = fromFirst ? e.x1 : e.x2, y0 = fromFirst ? e.y1 : e.y2;
        const int64_t dir = (fromFirst ? e.y2 - e.y1 : e.y1 - e.y2) < 0 ? -1 : 1;
        // Counting both ends spreads the rows evenly: from (0, 0) to (7, 3), n is 8 and step is
        // 2048, giving row offsets 0, 0, 1, 1, 2, 2, 3, 3. As dy + 1 <= n, the offset cannot pass
        // dy, so a clipped line stays inside the window.
        const int64_t n = dx + 1, step = (dy + 1) * 4096 / n;
        for (int64_t k = 0, acc = 0; k < n; ++k, acc += step)
            op.Pixel(x0 + k, y0 + dir * (acc >> 12), k);
    } else {
        const bool fromFirst = e.y1 < e.y2;
        const int64_t x0 = fromFirst ? e.x1 : e.x2, y0 = fromFirst ? e.y1 : e.y2;
        const int64_t dir = (fromFirst ? e.x2 - e.x1 : e.x1 - e.x2) < 0 ? -1 : 1;
        const int64_t n = dy + 1, step = (dx + 1) * 4096 / n;
        for (int64_t k = 0, acc = 0; k < n; ++k, acc += step)
            op.Pixel(x0 + dir * (acc >> 12), y0 + k, k);
    }
}

template <class Op>
void Horizontal(int64_t xa, int64_t xb, int64_t y, const Window& w, Op& op) {
    // Only x needs clamping, since y is known to be inside. The overlap test in Trace ensures that
    // at least one pixel remains.
    op.Span(std::max(std::min(xa, xb), w.minX), std::min(std::max(xa, xb), w.maxX), y);
}

template <class Op>
void Vertical(int64_t x, int64_t ya, int64_t yb, const Window& w, Op& op) {
    const int64_t lo = std::max(std::min(ya, yb), w.minY), hi = std::min(std::max(ya, yb), w.maxY);
    // The pattern index counts from the lowest visible pixel, not from the unclipped end.
    for (int64_t y = lo; y <= hi; ++y) op.Pixel(x, y, y - lo);
}

template <class Op>
void Trace(Ends e, Op& op) {
    const Window w = CurrentWindow();
    // An empty window must be caught first: a long line can pass the overlap test below even when
    // the minimum exceeds the maximum, and ClipToWindow relies on ordered bounds.
    if (w.minX > w.maxX || w.minY > w.maxY) return;
    if (std::min(e.x1, e.x2) > w.maxX || std::max(e.x1, e.x2) < w.minX ||
        std::min(e.y1, e.y2) > w.maxY || std::max(e.y1, e.y2) < w.minY)
        return;
    if (e.y1 == e.y2) return Horizontal(e.x1, e.x2, e.y1, w, op);
    if (e.x1 == e.x2) return Vertical(e.x1, e.y1, e.y2, w, op);
    const bool inside = std::min(e.x1, e.x2) >= w.minX && std::max(e.x1, e.x2) <= w.maxX &&
                        std::min(e.y1, e.y2) >= w.minY && std::max(e.y1, e.y2) <= w.maxY;
    if (!inside) {
        if (!ClipToWindow(e, w)) return;
        // Cutting can shrink a slanted line to one column, one row or a single pixel, so the
        // straight cases are tested again.
        if (e.x1 == e.x2) return Vertical(e.x1, e.y1, e.y2, w, op);
        if (e.y1 == e.y2) return Horizontal(e.x1, e.x2, e.y1, w, op);
    }
    Step(e, op);
}

// Applies a writer to every visited pixel, or only to those whose pattern
// bit is set.
template <class Writer>
struct LineOp {
    Writer writer;
    bool patterned;
    uint32_t pattern;

    // The 32-bit pattern repeats and is read from bit 0 upward: with 0x0000000F, pixels 0 to 3 are
    // drawn, 4 to 31 are skipped, and 32 is drawn again.
    bool Drawn(int64_t k) const { return !patterned || ((pattern >> (k & 31)) & 1); }
    void Pixel(int64_t x, int64_t y, int64_t k) {
        if (Drawn(k)) writer.Put(Writer::At(x, y));
    }
    void Span(int64_t xl, int64_t xr, int64_t y) {
        // A solid span goes to the writer as one run with an inclusive pixel count; a patterned
        // one has to be decided pixel by pixel.
        if (!patterned) return writer.Run(Writer::At(xl, y), xr - xl + 1);
        for (int64_t x = xl; x <= xr; ++x) Pixel(x, y, x - xl);
    }
};

template <class Writer>
void Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Writer writer, bool patterned,
          uint32_t pattern) {
    LineOp<Writer> op{writer, patterned, pattern};
    Trace(Ends{x1, y1, x2, y2}, op);
}

void Translucent(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, bool patterned,
                 uint32_t pattern) {
    const uint32_t level = ColorLevel(color);
    // Level 0 draws nothing, so the line is not traced at all. The level is taken from the full
    // colour value before the cast below keeps its low 16 bits.
    if (level == 0) return;
    Draw(x1, y1, x2, y2, Blend16{static_cast<uint16_t>(color), level}, patterned, pattern);
}

}  // namespace

void DrawLine8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    Draw(x1, y1, x2, y2, Solid8{static_cast<uint8_t>(color)}, false, 0);
}

void DrawLine16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    Draw(x1, y1, x2, y2, Solid16{static_cast<uint16_t>(color)}, false, 0);
}

void DrawPatternLine8(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color,
                      uint32_t pattern) {
    Draw(x1, y1, x2, y2, Solid8{static_cast<uint8_t>(color)}, true, pattern);
}

void DrawPatternLine16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color,
                       uint32_t pattern) {
    Draw(x1, y1, x2, y2, Solid16{static_cast<uint16_t>(color)}, true, pattern);
}

void DrawTranslucentLine16(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    Translucent(x1, y1, x2, y2, color, false, 0);
}

void DrawTranslucentPatternLine16(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                  uint32_t color, uint32_t pattern) {
    Translucent(x1, y1, x2, y2, color, true, pattern);
}

// The point forms read both points at once, so neither pointer may be null.
void DrawLinePoints8(const Point* p1, const Point* p2, uint32_t color) {
    DrawLine8(p1->X, p1->Y, p2->X, p2->Y, color);
}

void DrawLinePoints16(const Point* p1, const Point* p2, uint32_t color) {
    DrawLine16(p1->X, p1->Y, p2->X, p2->Y, color);
}

void DrawPatternLinePoints8(const Point* p1, const Point* p2, uint32_t color, uint32_t pattern) {
    DrawPatternLine8(p1->X, p1->Y, p2->X, p2->Y, color, pattern);
}

void DrawPatternLinePoints16(const Point* p1, const Point* p2, uint32_t color,
                             uint32_t pattern) {
    DrawPatternLine16(p1->X, p1->Y, p2->X, p2->Y, color, pattern);
}

void DrawTranslucentLinePoints16(const Point* p1, const Point* p2, uint32_t color) {
    DrawTranslucentLine16(p1->X, p1->Y, p2->X, p2->Y, color);
}

void DrawTranslucentPatternLinePoints16(const Point* p1, const Point* p2, uint32_t color,
                                        uint32_t pattern) {
    DrawTranslucentPatternLine16(p1->X, p1->Y, p2->X, p2->Y, color, pattern);
}
