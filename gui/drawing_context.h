// The drawing context: the thirteen drawing entries of one colour depth, the
// toolkit's seven colours in that depth, the two input words every widget
// shares (break flag and left-button latch), the 3D decorations and the
// point-in-rectangle test behind every hit test.
//
// All drawing goes to CurrentSurface with the clip window the caller has set;
// coordinates are relative to the current origin, y upward, rectangles given
// as bottom-left (x1, y1) and top-right (x2, y2), both inclusive.
#pragma once

#include "graphics/palette.h"
#include "graphics/polygon.h"
#include "graphics/surface.h"

#include <cstdint>

struct GraphCtx {
    // Drawing entries, filled by Init for 8 or 16 bits per pixel; all null
    // for any other depth (see CanDraw).
    void (*Clear)(uint32_t colour) = nullptr;     // whole pixel buffer
    void (*FillView)(uint32_t colour) = nullptr;  // current clip window
    void (*FillBar)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) = nullptr;
    void (*Line)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) = nullptr;
    void (*Pixel)(int32_t x, int32_t y, uint32_t colour) = nullptr;  // clipped
    void (*PatternRect)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                        uint32_t pattern) = nullptr;
    void (*Rect)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) = nullptr;
    void (*Blit)(Surface* source, int x, int y, int flags) = nullptr;
    void (*BlitMasked)(Surface* source, int x, int y, int flags) = nullptr;
    void (*LinePoints)(const Point* a, const Point* b, uint32_t colour) = nullptr;
    void (*Polygon)(PolygonList* list, const Surface* texture, PolyFillType type,
                    uint32_t colour) = nullptr;
    void (*Text)(const char* text) = nullptr;  // at the text cursor
    int32_t (*TextInView)(const View* view, const char* text, int32_t mode) = nullptr;

    // Colours of the toolkit's look, in the context's depth.
    uint32_t Black = 0;
    uint32_t White = 15;
    uint32_t DarkBlue = 1;   // active title bar
    uint32_t LightGrey = 7;  // faces and window background
    uint32_t DarkGrey = 8;   // shadows, inactive title bar
    uint32_t PaleGrey = 11;  // highlights
    uint32_t DarkRed = 4;    // selection bars

    // 1 asks the dispatch in progress to stop: set when the active window is
    // deactivated, hidden or destroyed; Window::Activate clears it.
    int BreakFlag = 0;
    // 1 while nobody holds the left mouse button; 0 while a widget, a menu
    // bar or a title-bar drag holds it.
    int MouseLatch = 1;

    // Sets the colours, the two input words and the entries for the depth.
    // A palette is used at 8 bits per pixel only (nearest colours by hue).
    // Any depth but 8 and 16 leaves the entries null and the 8-bit default
    // colours.
    void Init(int bpp, const Palette* palette);
    // True when Init found a depth it has drawing entries for.
    bool CanDraw() const { return FillBar != nullptr; }

    // Two-pixel 3D frames over the rectangle.
    void DrawRaisedFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void DrawSunkenFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void DrawFieldFrame(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    // A black tick 7 x 7 pixels with its bottom-left corner at (x, y).
    void DrawCheckMark(int32_t x, int32_t y) const;
    // Solid three-row triangles in a 5 x 3 (or 3 x 5) box at (x, y).
    void DrawTriangleUp(int32_t x, int32_t y, uint32_t colour) const;
    void DrawTriangleDown(int32_t x, int32_t y, uint32_t colour) const;
    void DrawTriangleRight(int32_t x, int32_t y, uint32_t colour) const;
    void DrawTriangleLeft(int32_t x, int32_t y, uint32_t colour) const;
    // 13 x 13 buttons with a black arrow, raised or (pressed) sunken with
    // the arrow one pixel right and one down.
    void DrawArrowButtonUp(int32_t x, int32_t y, int pressed) const;
    void DrawArrowButtonDown(int32_t x, int32_t y, int pressed) const;
    void DrawArrowButtonRight(int32_t x, int32_t y, int pressed) const;
    void DrawArrowButtonLeft(int32_t x, int32_t y, int pressed) const;
    // Two-tone separators: dark line, light line below (or to the right).
    void DrawHzSeparator(int32_t x1, int32_t x2, int32_t y) const;
    void DrawVtSeparator(int32_t x, int32_t y1, int32_t y2) const;

    // 1 when x1 <= px <= x2 and y1 <= py <= y2, else 0.
    static int PointInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px,
                           int32_t py);
    // True when rectangles a and b (corners included) share a pixel.
    static bool RectsMeet(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t bx1,
                          int32_t by1, int32_t bx2, int32_t by2);
};
