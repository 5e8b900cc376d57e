// Surfaces: the bitmap record of the graphics core, its origin and clip
// views, the two global drawing slots and the whole-buffer copy.
#pragma once

#include <cstdint>

// A block of pixels with a movable origin and an inclusive clip window.
// Field order is fixed; the two address fields are pointer sized. `Origin`
// may lie outside the pixel buffer once the origin has been moved, so it is
// kept as an address value rather than as a pointer.
struct Surface {
    uintptr_t Origin;    // address of the pixel at relative (0,0)
    int32_t Width;
    int32_t Height;
    int32_t MaxX;        // clip window, relative to the origin, inclusive
    int32_t MaxY;
    int32_t MinX;
    int32_t MinY;
    int32_t OrgY;        // origin in absolute pixels, y counted from the bottom row
    int32_t OrgX;
    int32_t Size;        // pixel buffer size in bytes
    int32_t Owned;       // -1: owns its buffer; video page: its offset in video memory
    uint8_t* Pixels;     // first byte of the buffer (the top row)
    int32_t AbsMaxX;     // clip window in absolute pixels
    int32_t AbsMaxY;
    int32_t AbsMinX;
    int32_t AbsMinY;
    int32_t Bpp;
    int32_t Pitch;       // bytes per row
    int32_t MaskColor;   // transparent value of masked 16-bit blits
};

// An origin in absolute pixels and an inclusive clip window.
struct View {
    int32_t OrgX;
    int32_t OrgY;
    int32_t MaxX;
    int32_t MaxY;
    int32_t MinX;
    int32_t MinY;
};

struct Point {
    int32_t X;
    int32_t Y;
};

extern Surface CurrentSurface;  // target of every drawing routine
extern Surface SourceSurface;   // blit source and polygon texture
extern Surface* VideoPages;     // VideoPageCount pages plus the record behind them
extern int VideoPageCount;

int CreateSurface(Surface* s, int width, int height, int bpp);
int CreateSurfaceOn(Surface* s, int width, int height, int bpp, void* pixels);
void DestroySurface(Surface* s);
void DetachSurface(Surface* s);
int BytesPerPixel(int bpp);

void SetSurfaceOrigin(Surface* s, int x, int y);
void SetPagesOrigin(int x, int y);
void SetSurfaceView(Surface* s, const View* v);
void SetPagesView(const View* v);
void SetSurfaceViewAbs(Surface* s, const View* v);
void SetPagesViewAbs(const View* v);
void ClipSurfaceView(Surface* s, const View* v);
void ClipPagesView(const View* v);
void ClipSurfaceViewAbs(Surface* s, const View* v);
void ClipPagesViewAbs(const View* v);
void GetSurfaceView(const Surface* s, View* out);
void GetSurfaceViewAbs(const Surface* s, View* out);

int SetCurrentSurface(const Surface* s);
void GetCurrentSurface(Surface* out);
void SetSourceSurface(const Surface* s);
int MaxSurfaceHeight();
void CopySurfacePixels(Surface* dst, const Surface* src);
// Copies the rectangle (x1, y1)-(x2, y2) of absolute pixels (y counted from
// the bottom row, bounds inclusive) of src to the same pixels of dst, cut to
// both buffers; nothing when the depths differ or nothing is left.
void CopySurfaceRect(Surface* dst, const Surface* src, int x1, int y1, int x2, int y2);

// Address of the pixel at relative (x, y) of a surface with `bytes` bytes per
// pixel. Callers keep (x, y) inside the buffer.
inline uint8_t* SurfacePixelAt(const Surface& s, int x, int y, int bytes) {
    return reinterpret_cast<uint8_t*>(s.Origin + static_cast<intptr_t>(x) * bytes -
                                      static_cast<intptr_t>(y) * s.Pitch);
}
