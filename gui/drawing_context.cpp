// GraphCtx: entries and colours per depth, 3D decorations, point-in-rectangle.
#include "gui/drawing_context.h"

#include "graphics/blit.h"
#include "graphics/color_tables.h"
#include "graphics/lines.h"
#include "graphics/polygon.h"
#include "graphics/primitives.h"
#include "graphics/text.h"

namespace {

// Binds one set of drawing functions and seven colours to a colour depth, then builds frames,
// arrows, buttons and separators out of those bound entries. Init has to run first and find a
// depth it knows: the decorations call Line, Pixel and FillBar without a null check. The public
// decoration methods mostly just choose colours and offsets, and shared helpers do the drawing.
// The two rectangle tests use no context state, so they work before Init.
struct ColourTarget {
    // Red, green and blue packed as 5, 6 and 5 bits: 165, 165, 165 becomes 20, 41, 20, which is
    // 0xA534.
    uint32_t Word16;
    int Blue, Green, Red;  // nearest palette entry at 8 bits per pixel
};

// Black, White, DarkBlue, LightGrey, DarkGrey, PaleGrey, DarkRed.
constexpr ColourTarget kColours[7] = {
    {0x0000, 0, 0, 0},       {0xFFFF, 255, 255, 255}, {0x000F, 127, 0, 0},
    {0xA534, 165, 165, 165}, {0x630C, 96, 96, 96},    {0xE71C, 224, 224, 224},
    {0x8800, 0, 0, 138},
};

// The slot order must stay that of kColours, since Init pairs the two by index. The index is not
// checked and must be 0 to 6.
uint32_t* ColourSlot(GraphCtx* c, int i) {
    uint32_t* slots[7] = {&c->Black,    &c->White,    &c->DarkBlue, &c->LightGrey,
                          &c->DarkGrey, &c->PaleGrey, &c->DarkRed};
    return slots[i];
}

struct FrameColours {
    uint32_t C1, C2, C3, C4;  // outer bottom/right, inner bottom/right, inner left/top, outer left/top
};

// The bottom-left and top-right corners of each ring take the bottom/right colour. The left and
// top lines start or stop one pixel short so that they do not paint over them.
void DrawFrame(const GraphCtx& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               const FrameColours& k) {
    c.Line(x1, y1, x2, y1, k.C1);
    c.Line(x2, y1, x2, y2, k.C1);
    c.Line(x1 + 1, y1 + 1, x2 - 1, y1 + 1, k.C2);
    c.Line(x2 - 1, y1 + 1, x2 - 1, y2 - 1, k.C2);
    c.Line(x1 + 1, y1 + 2, x1 + 1, y2 - 1, k.C3);
    c.Line(x1 + 1, y2 - 1, x2 - 2, y2 - 1, k.C3);
    c.Line(x1, y1 + 1, x1, y2, k.C4);
    c.Line(x1, y2, x2 - 1, y2, k.C4);
}

// Two lines and a tip pixel: the shape shared by triangles and arrows.
struct Arrow {
    int ax1, ay1, ax2, ay2;  // five-pixel line
    int bx1, by1, bx2, by2;  // three-pixel line
    int tx, ty;              // tip
};

// The offsets in the shape are added to (x, y), so one set of ten numbers fixes both the direction
// and the place inside a button.
void DrawArrowShape(const GraphCtx& c, int32_t x, int32_t y, const Arrow& a, uint32_t colour) {
    c.Line(x + a.ax1, y + a.ay1, x + a.ax2, y + a.ay2, colour);
    c.Line(x + a.bx1, y + a.by1, x + a.bx2, y + a.by2, colour);
    c.Pixel(x + a.tx, y + a.ty, colour);
}

// Both ends are inclusive, so adding 12 gives 13 pixels. The face is filled first because it would
// cover the frame and arrow; y runs upward, so y - 1 moves the pressed arrow down.
void DrawArrowButton(const GraphCtx& c, int32_t x, int32_t y, int pressed, const Arrow& a) {
    c.FillBar(x, y, x + 12, y + 12, c.LightGrey);
    if (pressed) {
        c.DrawSunkenFrame(x, y, x + 12, y + 12);
        DrawArrowShape(c, x + 1, y - 1, a, c.Black);
    } else {
        c.DrawRaisedFrame(x, y, x + 12, y + 12);
        DrawArrowShape(c, x, y, a, c.Black);
    }
}

}  // namespace

// The reset comes before the depth is looked at, so a second Init at an unsupported depth cannot
// keep the old depth's functions. It also drops a pending break and a held mouse latch.
void GraphCtx::Init(int bpp, const Palette* palette) {
    *this = GraphCtx{};  // 8-bit default colours, BreakFlag 0, MouseLatch 1, no entries
    // Without a palette the 8-bit colours keep their default indices, but the drawing entries are
    // still set below.
    if (palette && bpp == 8) {
        for (int i = 0; i < 7; ++i)
            *ColourSlot(this, i) = static_cast<uint32_t>(FindNearestColorHueRange(
                0, 255, kColours[i].Blue, kColours[i].Green, kColours[i].Red, palette, 0.45f));
    }
    if (bpp == 16) {
        for (int i = 0; i < 7; ++i) *ColourSlot(this, i) = kColours[i].Word16;
        Clear = ClearSurface16;
        FillView = FillView16;
        FillBar = FillBar16;
        Line = DrawLine16;
        Pixel = PutPixelClip16;
        PatternRect = DrawPatternRect16;
        Rect = DrawRect16;
        Blit = Blit16;
        BlitMasked = BlitMasked16;
        LinePoints = DrawLinePoints16;
        Polygon = DrawPolygon16;
        Text = DrawText16;
        TextInView = DrawTextInView16;
    } else if (bpp == 8) {
        Clear = ClearSurface8;
        FillView = FillView8;
        FillBar = FillBar8;
        Line = DrawLine8;
        Pixel = PutPixelClip8;
        PatternRect = DrawPatternRect8;
        Rect = DrawRect8;
        Blit = Blit8;
        BlitMasked = BlitMasked8;
        LinePoints = DrawLinePoints8;
        Polygon = DrawPolygon8;
        Text = DrawText8;
        TextInView = DrawTextInView8;
    }
}

void GraphCtx::DrawRaisedFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    DrawFrame(*this, x1, y1, x2, y2, {Black, DarkGrey, PaleGrey, LightGrey});
}

// Light falls from the top left, so the dark tones move to the left and top edges and the frame
// looks pressed in.
void GraphCtx::DrawSunkenFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    DrawFrame(*this, x1, y1, x2, y2, {PaleGrey, LightGrey, DarkGrey, Black});
}

// Differs from the sunken frame only in its left and top edges: black is the inner line and dark
// grey the outer.
void GraphCtx::DrawFieldFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    DrawFrame(*this, x1, y1, x2, y2, {PaleGrey, LightGrey, Black, DarkGrey});
}

// Each pass draws a short stroke down and a long one up, one pixel higher than the last. The third
// ends at y + 6, which makes the tick seven pixels high.
void GraphCtx::DrawCheckMark(int32_t x, int32_t y) const {
    for (int k = 0; k < 3; ++k) {
        Line(x, y + 2 + k, x + 2, y + k, Black);
        Line(x + 2, y + k, x + 6, y + 4 + k, Black);
    }
}

void GraphCtx::DrawTriangleUp(int32_t x, int32_t y, uint32_t colour) const {
    DrawArrowShape(*this, x, y, {0, 0, 4, 0, 1, 1, 3, 1, 2, 2}, colour);
}

void GraphCtx::DrawTriangleDown(int32_t x, int32_t y, uint32_t colour) const {
    DrawArrowShape(*this, x, y, {0, 2, 4, 2, 1, 1, 3, 1, 2, 0}, colour);
}

void GraphCtx::DrawTriangleRight(int32_t x, int32_t y, uint32_t colour) const {
    DrawArrowShape(*this, x, y, {0, 0, 0, 4, 1, 1, 1, 3, 2, 2}, colour);
}

void GraphCtx::DrawTriangleLeft(int32_t x, int32_t y, uint32_t colour) const {
    DrawArrowShape(*this, x, y, {2, 0, 2, 4, 1, 1, 1, 3, 0, 2}, colour);
}

// Columns 4 to 8 and rows 5 to 7 centre the five by three arrow in the 13-pixel button.
void GraphCtx::DrawArrowButtonUp(int32_t x, int32_t y, int pressed) const {
    DrawArrowButton(*this, x, y, pressed, {4, 5, 8, 5, 5, 6, 7, 6, 6, 7});
}

void GraphCtx::DrawArrowButtonDown(int32_t x, int32_t y, int pressed) const {
    DrawArrowButton(*this, x, y, pressed, {4, 7, 8, 7, 5, 6, 7, 6, 6, 5});
}

void GraphCtx::DrawArrowButtonRight(int32_t x, int32_t y, int pressed) const {
    DrawArrowButton(*this, x, y, pressed, {5, 4, 5, 8, 6, 5, 6, 7, 7, 6});
}

void GraphCtx::DrawArrowButtonLeft(int32_t x, int32_t y, int pressed) const {
    DrawArrowButton(*this, x, y, pressed, {7, 4, 7, 8, 6, 5, 6, 7, 5, 6});
}

void GraphCtx::DrawHzSeparator(int32_t x1, int32_t x2, int32_t y) const {
    Line(x1, y, x2, y, DarkGrey);
    Line(x1, y - 1, x2, y - 1, PaleGrey);
}

void GraphCtx::DrawVtSeparator(int32_t x, int32_t y1, int32_t y2) const {
    Line(x, y1, x, y2, DarkGrey);
    Line(x + 1, y1, x + 1, y2, PaleGrey);
}

// A rectangle whose corners are swapped contains no point, so the result is 0.
int GraphCtx::PointInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px,
                          int32_t py) {
    if (py < y1 || px < x1) return 0;
    return (py > y2 || px > x2) ? 0 : 1;
}

// Edges are inclusive: columns 0 to 4 and 4 to 8 meet, because both own column 4.
bool GraphCtx::RectsMeet(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t bx1,
                         int32_t by1, int32_t bx2, int32_t by2) {
    return ax1 <= bx2 && ax2 >= bx1 && ay1 <= by2 && ay2 >= by1;
}
