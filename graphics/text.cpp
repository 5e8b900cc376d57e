// Text drawing per depth, straight from the 1-bit glyph rows, and the
// aligned and in-view entries built on it.
#include "graphics/byte_order.h"
#include "graphics/text.h"
#include "graphics/text_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// Draws the set bits of a glyph whose bottom-left pixel is (x0, y0). The
// glyph's columns and rows are first cut to the clip window, so a glyph
// wholly inside takes no per-pixel test and one wholly outside draws nothing.
template <typename T>
void DrawGlyph(const Glyph& g, int64_t x0, int64_t y0, T colour) {
    const Surface& s = CurrentSurface;
    // Bounds are relative to the glyph: with MinX = 0, x0 = -3 and a width of 8, iLo is 3 and iHi
    // at most 7, so three columns are cut on the left.
    const int64_t iLo = std::max<int64_t>(0, s.MinX - x0);
    const int64_t iHi = std::min<int64_t>(int64_t{g.Width} - 1, s.MaxX - x0);
    const int64_t rLo = std::max<int64_t>(0, s.MinY - y0);
    const int64_t rHi = std::min<int64_t>(int64_t{g.Rows} - 1, s.MaxY - y0);
    if (iLo > iHi || rLo > rHi) return;
    const uint32_t rowBytes = GlyphRowBytes(g.Width);
    for (int64_t r = rLo; r <= rHi; ++r) {
        const uint8_t* row = g.Bitmap + r * rowBytes;
        // Bit 0 of the little-endian row is the leftmost column, so shifting right by iLo drops
        // the clipped columns and leaves the first visible one in bit 0.
        uint64_t bits = GetLe32(row);
        if (rowBytes == 8) bits |= uint64_t{GetLe32(row + 4)} << 32;
        bits >>= iLo;
        // Row 0 is the glyph's bottom row: y grows upwards, and SurfacePixelAt subtracts y times
        // the pitch. The clipping above keeps both sums within the window's int32 bounds.
        uint8_t* p = SurfacePixelAt(s, static_cast<int>(x0 + iLo), static_cast<int>(y0 + r),
                                    sizeof(T));
        for (int64_t i = iLo; i <= iHi; ++i, p += sizeof(T), bits >>= 1) {
            if (bits & 1) std::memcpy(p, &colour, sizeof(T));
        }
    }
}

// Works on TextState by reference, so the cursor stays behind the last character and a following
// call continues there. Without a glyph table the cursor does not move either.
template <typename T>
void DrawTextAs(const char* s) {
    Font& f = TextState;
    if (!f.GlyphTable) return;
    const auto colour = static_cast<T>(f.Color);
    for (; *s; ++s) {
        // The unsigned cast keeps bytes from 128 up from becoming negative table indices.
        const auto c = static_cast<uint8_t>(*s);
        if (c == 10 || c == 13) {
            // Y points up, so the next line lies at a smaller y.
            if (c == 10) f.CursorY = static_cast<int32_t>(int64_t{f.CursorY} - f.LineStep);
            f.CursorX = f.RightToLeft ? CurrentSurface.MaxX : CurrentSurface.MinX;
            continue;
        }
        if (c == 9) {
            f.CursorX = static_cast<int32_t>(f.CursorX + TabAdvance());
            continue;
        }
        // A right-to-left glyph's cell ends on the cursor's column.
        const Glyph& g = f.GlyphTable[c];
        // With the cursor at 100 and an advance of -8, x0 is 93: the cell spans 93 to 100 and the
        // cursor moves on to 92.
        const int64_t x0 = int64_t{f.CursorX} + (g.Advance < 0 ? g.Advance + 1 : 0);
        DrawGlyph<T>(g, x0, int64_t{f.CursorY} + g.OffsetY, colour);
        f.CursorX = static_cast<int32_t>(int64_t{f.CursorX} + g.Advance);
    }
}

using DrawFn = void (*)(const char*);

// The x is worked out before the cursor changes, since mode 0 returns the present CursorX. Only
// the first line is aligned; later ones start at the window edge. The unsigned test also rejects
// negative modes, which come back undrawn.
int32_t DrawAligned(DrawFn draw, const char* s, int32_t mode) {
    const int32_t x = TextAlignX(s, mode);
    if (static_cast<uint32_t>(mode) > 5) return mode;
    TextState.CursorX = x;
    draw(s);
    return x;
}

// Draws in the current clip window and sets the view read at entry again.
int32_t DrawAlignedKeepingView(DrawFn draw, const char* s, int32_t mode) {
    View saved{};
    GetSurfaceView(&CurrentSurface, &saved);
    const int32_t x = DrawAligned(draw, s, mode);
    // The saved window is relative to the saved origin, the form SetSurfaceView expects.
    SetSurfaceView(&CurrentSurface, &saved);
    return x;
}

}  // namespace

// The caller picks the entry that matches the surface's depth; the colour is cut to that pixel
// size.
void DrawText8(const char* s) { DrawTextAs<uint8_t>(s); }
void DrawText16(const char* s) { DrawTextAs<uint16_t>(s); }

void DrawTextAt8(int32_t x, int32_t y, const char* s) {
    SetTextCursor(x, y);
    DrawText8(s);
}
void DrawTextAt16(int32_t x, int32_t y, const char* s) {
    SetTextCursor(x, y);
    DrawText16(s);
}

int32_t DrawTextAligned8(const char* s, int32_t mode) { return DrawAligned(DrawText8, s, mode); }
int32_t DrawTextAligned16(const char* s, int32_t mode) { return DrawAligned(DrawText16, s, mode); }

int32_t DrawTextAlignedAtY8(int32_t y, const char* s, int32_t mode) {
    // Set ahead of the mode check, so the row changes even when the mode is rejected.
    TextState.CursorY = y;
    return DrawAligned(DrawText8, s, mode);
}
int32_t DrawTextAlignedAtY16(int32_t y, const char* s, int32_t mode) {
    TextState.CursorY = y;
    return DrawAligned(DrawText16, s, mode);
}

int32_t DrawTextInView8(const View*, const char* s, int32_t mode) {
    return DrawAlignedKeepingView(DrawText8, s, mode);
}
int32_t DrawTextInView16(const View*, const char* s, int32_t mode) {
    return DrawAlignedKeepingView(DrawText16, s, mode);
}

int32_t DrawTextAtInView8(const View*, int32_t x, int32_t y, const char* s) {
    SetTextCursor(x, y);
    // Mode 0 keeps the x just set, which is also the value returned.
    return DrawAlignedKeepingView(DrawText8, s, 0);
}
int32_t DrawTextAtInView16(const View*, int32_t x, int32_t y, const char* s) {
    SetTextCursor(x, y);
    return DrawAlignedKeepingView(DrawText16, s, 0);
}

int32_t DrawTextAlignedAtYInView8(const View*, int32_t y, const char* s, int32_t mode) {
    TextState.CursorY = y;
    return DrawAlignedKeepingView(DrawText8, s, mode);
}
int32_t DrawTextAlignedAtYInView16(const View*, int32_t y, const char* s, int32_t mode) {
    TextState.CursorY = y;
    return DrawAlignedKeepingView(DrawText16, s, mode);
}
