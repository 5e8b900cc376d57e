#include "graphics/surface.h"

#include "graphics/checked_size.h"
#include "graphics/vesa.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

Surface CurrentSurface{};
Surface SourceSurface{};
Surface* VideoPages = nullptr;
int VideoPageCount = 0;

namespace {

constexpr int kMaxSurfaceHeight = 2048;

// The depth is the low byte of the argument read as a signed 8-bit value.
int DepthOf(int bpp) { return static_cast<int8_t>(bpp & 0xFF); }

// Origin = Pixels + B x (OrgX + (Height - 1 - OrgY) x Width), with B = 1 where
// the depth has 0 or 1 bytes per pixel. Computed on address values, since a
// moved origin can lie outside the buffer; unsigned arithmetic lets an
// extreme origin wrap the address instead of overflowing.
void UpdateOrigin(Surface* s) {
    uint64_t b = static_cast<uint64_t>(BytesPerPixel(s->Bpp));
    if (b == 0) b = 1;
    const uint64_t rows = static_cast<uint64_t>(int64_t{s->Height} - 1 - s->OrgY);
    const uint64_t width = static_cast<uint64_t>(int64_t{s->Width});
    const uint64_t offset = b * (static_cast<uint64_t>(int64_t{s->OrgX}) + rows * width);
    s->Origin = reinterpret_cast<uintptr_t>(s->Pixels) + static_cast<uintptr_t>(offset);
}

// a - b as the record's 32-bit fields compute it, wrapping at the extremes.
int32_t Sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Relative window and origin from the absolute window and the origin fields.
void DeriveRelative(Surface* s) {
    s->MaxX = Sub32(s->AbsMaxX, s->OrgX);
    s->MinX = Sub32(s->AbsMinX, s->OrgX);
    s->MaxY = Sub32(s->AbsMaxY, s->OrgY);
    s->MinY = Sub32(s->AbsMinY, s->OrgY);
    UpdateOrigin(s);
}

void FillRecord(Surface* s, int width, int height, int depth, uint8_t* pixels) {
    const int b = BytesPerPixel(depth);
    s->Width = width;
    s->Height = height;
    s->Size = width * height * b;  // range checked by the callers
    s->Pitch = width * b;
    s->Bpp = depth;
    s->Owned = -1;
    s->Pixels = pixels;
    s->OrgX = 0;
    s->OrgY = 0;
    s->AbsMinX = 0;
    s->AbsMinY = 0;
    s->AbsMaxX = width - 1;
    s->AbsMaxY = height - 1;
    s->MaskColor = 0;
    DeriveRelative(s);
}

void ForEachPage(void (*op)(Surface*, const View*), const View* v) {
    for (int i = 0; i < VideoPageCount; ++i) op(&VideoPages[i], v);
}

// Clip windows are computed in 64 bits so that extreme views cannot wrap;
// every result is then clamped back into the int32 range of the record.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

int BytesPerPixel(int bpp) {
    switch (bpp) {
        case 8: return 1;
        case 15:
        case 16: return 2;
        case 24: return 3;
        case 32: return 4;
        default: return 0;
    }
}

int CreateSurface(Surface* s, int width, int height, int bpp) {
    if (!s) return 0;
    const int depth = DepthOf(bpp);
    const int b = BytesPerPixel(depth);
    s->Owned = 0;
    s->Pixels = nullptr;
    s->Origin = 0;
    if (b == 0 || width < 2 || height < 2) return 0;
    int32_t size = 0;
    if (!CheckedImageSize(width, height, b, &size)) return 0;
    auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (!block) return 0;
    FillRecord(s, width, height, depth, block);
    return 1;
}

int CreateSurfaceOn(Surface* s, int width, int height, int bpp, void* pixels) {
    if (!s) return 0;
    const int depth = DepthOf(bpp);
    s->Owned = 0;
    s->Pixels = nullptr;
    s->Origin = 0;
    if (width < 2 || height < 2 || !pixels) return 0;
    int32_t size = 0;
    if (!CheckedImageSize(width, height, BytesPerPixel(depth), &size)) return 0;
    FillRecord(s, width, height, depth, static_cast<uint8_t*>(pixels));
    return 1;
}

void DestroySurface(Surface* s) {
    if (!s || !s->Pixels || s->Owned != -1) return;
    std::free(s->Pixels);
    s->Owned = 0;
    s->Pixels = nullptr;
    s->Origin = 0;
}

void DetachSurface(Surface* s) {
    if (!s) return;
    s->Origin = 0;
    s->Pixels = nullptr;
    s->Owned = 0;
}

void SetSurfaceOrigin(Surface* s, int x, int y) {
    // The absolute window stays; the relative one follows the new origin.
    s->OrgX = x;
    s->OrgY = y;
    DeriveRelative(s);
}

void SetPagesOrigin(int x, int y) {
    for (int i = 0; i < VideoPageCount; ++i) SetSurfaceOrigin(&VideoPages[i], x, y);
}

void SetSurfaceView(Surface* s, const View* v) {
    s->OrgX = v->OrgX;
    s->OrgY = v->OrgY;
    s->AbsMaxX = Clamp32(std::min<int64_t>(int64_t{v->OrgX} + v->MaxX, s->Width - 1));
    s->AbsMaxY = Clamp32(std::min<int64_t>(int64_t{v->OrgY} + v->MaxY, s->Height - 1));
    s->AbsMinX = Clamp32(std::max<int64_t>(int64_t{v->OrgX} + v->MinX, 0));
    s->AbsMinY = Clamp32(std::max<int64_t>(int64_t{v->OrgY} + v->MinY, 0));
    DeriveRelative(s);
}

void SetSurfaceViewAbs(Surface* s, const View* v) {
    s->OrgX = v->OrgX;
    s->OrgY = v->OrgY;
    s->AbsMaxX = std::min(v->MaxX, s->Width - 1);
    s->AbsMaxY = std::min(v->MaxY, s->Height - 1);
    s->AbsMinX = std::max(v->MinX, 0);
    s->AbsMinY = std::max(v->MinY, 0);
    DeriveRelative(s);
}

void ClipSurfaceView(Surface* s, const View* v) {
    s->OrgX = v->OrgX;
    s->OrgY = v->OrgY;
    s->AbsMaxX = Clamp32(std::min<int64_t>(s->AbsMaxX, int64_t{v->OrgX} + v->MaxX));
    s->AbsMaxY = Clamp32(std::min<int64_t>(s->AbsMaxY, int64_t{v->OrgY} + v->MaxY));
    s->AbsMinX = Clamp32(std::max<int64_t>(s->AbsMinX, int64_t{v->OrgX} + v->MinX));
    s->AbsMinY = Clamp32(std::max<int64_t>(s->AbsMinY, int64_t{v->OrgY} + v->MinY));
    DeriveRelative(s);
}

void ClipSurfaceViewAbs(Surface* s, const View* v) {
    s->OrgX = v->OrgX;
    s->OrgY = v->OrgY;
    s->AbsMaxX = std::min(s->AbsMaxX, v->MaxX);
    s->AbsMaxY = std::min(s->AbsMaxY, v->MaxY);
    s->AbsMinX = std::max(s->AbsMinX, v->MinX);
    s->AbsMinY = std::max(s->AbsMinY, v->MinY);
    DeriveRelative(s);
}

void SetPagesView(const View* v) { ForEachPage(SetSurfaceView, v); }
void SetPagesViewAbs(const View* v) { ForEachPage(SetSurfaceViewAbs, v); }
void ClipPagesView(const View* v) { ForEachPage(ClipSurfaceView, v); }
void ClipPagesViewAbs(const View* v) { ForEachPage(ClipSurfaceViewAbs, v); }

void GetSurfaceView(const Surface* s, View* out) {
    *out = View{s->OrgX, s->OrgY, s->MaxX, s->MaxY, s->MinX, s->MinY};
}

void GetSurfaceViewAbs(const Surface* s, View* out) {
    *out = View{s->OrgX, s->OrgY, s->AbsMaxX, s->AbsMaxY, s->AbsMinX, s->AbsMinY};
}

int SetCurrentSurface(const Surface* s) {
    if (!s) return -1;
    if (s->Height > kMaxSurfaceHeight) return 0;
    CurrentSurface = *s;
    return -1;
}

void GetCurrentSurface(Surface* out) { *out = CurrentSurface; }

void SetSourceSurface(const Surface* s) {
    if (s) SourceSurface = *s;
}

int MaxSurfaceHeight() { return kMaxSurfaceHeight; }

void CopySurfacePixels(Surface* dst, const Surface* src) {
    // The destination's size bounds the copy as well as the source's, so a
    // smaller destination is never overrun.
    if (!dst || !src || !dst->Pixels || !src->Pixels) return;
    const int32_t n = std::min(src->Size, dst->Size);
    if (n <= 0 || dst->Pixels == src->Pixels) return;
    std::memmove(dst->Pixels, src->Pixels, static_cast<size_t>(n));
    NoteVideoWrite(dst);
}

namespace {

// One row into video memory. Nothing reads video memory back, so the copy
// streams past the caches (as a write-combining frame buffer takes it).
void StreamRow(uint8_t* d, const uint8_t* s, size_t n) {
#if defined(__SSE2__)
    while (n > 0 && (reinterpret_cast<uintptr_t>(d) & 15) != 0) {
        *d++ = *s++;
        --n;
    }
    for (; n >= 64; n -= 64, d += 64, s += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(d), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(d + 48), e);
    }
#endif
    std::memcpy(d, s, n);
}

}  // namespace

void CopySurfaceRect(Surface* dst, const Surface* src, int x1, int y1, int x2, int y2) {
    if (!dst || !src || !dst->Pixels || !src->Pixels || dst->Pixels == src->Pixels || dst->Bpp != src->Bpp)
        return;
    const int b = BytesPerPixel(src->Bpp);
    if (b == 0) return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min({x2, src->Width - 1, dst->Width - 1});
    y2 = std::min({y2, src->Height - 1, dst->Height - 1});
    if (x1 > x2 || y1 > y2) return;
    const size_t bytes = static_cast<size_t>(x2 - x1 + 1) * static_cast<size_t>(b);
    const bool video = IsVideoMemory(dst);
    for (int y = y1; y <= y2; ++y) {
        const size_t from = static_cast<size_t>(src->Height - 1 - y) * static_cast<size_t>(src->Pitch);
        const size_t to = static_cast<size_t>(dst->Height - 1 - y) * static_cast<size_t>(dst->Pitch);
        const size_t x = static_cast<size_t>(x1) * static_cast<size_t>(b);
        if (video)
            StreamRow(dst->Pixels + to + x, src->Pixels + from + x, bytes);
        else
            std::memmove(dst->Pixels + to + x, src->Pixels + from + x, bytes);
    }
#if defined(__SSE2__)
    if (video) _mm_sfence();
#endif
    NoteVideoWrite(dst);
}
