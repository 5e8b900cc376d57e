#include "graphics/blit.h"

#include "graphics/pixel.h"
#include "graphics/sprite_rect.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One cut blit: n pixels in each of `rows` rows. Destination rows run down
// the target (increasing addresses); source rows run down the source, or up
// when mirrored top-bottom. `mirrored` says whether each source row is read
// backwards from `src` (which then points at its rightmost pixel to draw).
struct Span {
    uint8_t* dst;
    ptrdiff_t dstStep;
    const uint8_t* src;
    ptrdiff_t srcStep;
    int64_t n;
    int64_t rows;
    bool mirrored;
};

// Row step of a surface as the blits of each depth see it: one byte per
// pixel with rows `Width` bytes apart, or two bytes with rows `Pitch` apart.
int64_t RowStep(const Surface& s, int bytes) { return bytes == 1 ? s.Width : s.Pitch; }

// Steps 1 and 2 shared by every blit: nothing happens on an empty target
// window; otherwise a given source record replaces SourceSurface.
bool Begin(Surface* src) {
    const Surface& c = CurrentSurface;
    if (c.MinX > c.MaxX || c.MinY > c.MaxY) return false;
    if (src) SourceSurface = *src;
    return true;
}

// The source must be of the blit's depth with a pixel buffer that holds its
// clip window's rows; the target must be of the same depth with pixels.
bool Drawable(const Surface& s, const Surface& c, int bytes, int64_t w, int64_t h) {
    if (!s.Pixels || !c.Pixels) return false;
    if (BytesPerPixel(s.Bpp) != bytes || BytesPerPixel(c.Bpp) != bytes) return false;
    if (w > s.Width || h > s.Height) return false;
    const int64_t step = RowStep(s, bytes);
    if (step < w * bytes) return false;
    return s.Size >= 0 && (h - 1) * step + w * bytes <= s.Size;
}

// Places SourceSurface on CurrentSurface at (x, y) with the mirror flags and
// cuts it to the target's clip window. False when nothing is to be drawn.
bool Place(int x, int y, int flags, int bytes, Span* out) {
    const Surface& s = SourceSurface;
    const Surface& c = CurrentSurface;
    const int64_t w = int64_t{s.MaxX} - s.MinX + 1;
    const int64_t h = int64_t{s.MaxY} - s.MinY + 1;
    if (w <= 0 || h <= 0 || !Drawable(s, c, bytes, w, h)) return false;

    const bool mx = flags & 1, my = flags & 2;
    const auto [left, right, bottom, top] = sprite_internal::PlaceSprite(s, x, y, flags);
    if (right < c.MinX || top < c.MinY || left > c.MaxX || bottom > c.MaxY) return false;

    const int64_t cl = std::max<int64_t>(left, c.MinX), cr = std::min<int64_t>(right, c.MaxX);
    const int64_t cb = std::max<int64_t>(bottom, c.MinY), ct = std::min<int64_t>(top, c.MaxY);

    // Source column of the first pixel drawn (leftmost on the target) and
    // memory row of the first row drawn (the top one on the target).
    const int64_t col = mx ? right - cl : cl - left;
    const int64_t row = my ? (h - 1) - (top - ct) : top - ct;
    const int64_t srcStep = RowStep(s, bytes);
    const int64_t dstStep = RowStep(c, bytes);

    out->src = s.Pixels + row * srcStep + col * bytes;
    out->srcStep = static_cast<ptrdiff_t>(my ? -srcStep : srcStep);
    out->dst = reinterpret_cast<uint8_t*>(c.Origin + static_cast<intptr_t>(cl * bytes) -
                                          static_cast<intptr_t>(ct * dstStep));
    out->dstStep = static_cast<ptrdiff_t>(dstStep);
    out->n = cr - cl + 1;
    out->rows = ct - cb + 1;
    out->mirrored = mx;
    return true;
}

// Applies a per-pixel rule along one row: d = op(s, d), the source read
// forwards or backwards.
template <typename Pixel, typename Op>
void RowWith(Pixel* d, const Pixel* s, int64_t n, bool mirrored, Op op) {
    if (mirrored) {
        for (int64_t i = 0; i < n; ++i) d[i] = op(s[-i], d[i]);
    } else {
        for (int64_t i = 0; i < n; ++i) d[i] = op(s[i], d[i]);
    }
}

// Runs a row routine row(d, s, n, mirrored) over every row of the span.
template <typename Pixel, typename RowFn>
void Draw(int x, int y, int flags, RowFn row) {
    Span sp;
    if (!Place(x, y, flags, sizeof(Pixel), &sp)) return;
    for (int64_t r = 0; r < sp.rows; ++r) {
        row(reinterpret_cast<Pixel*>(sp.dst), reinterpret_cast<const Pixel*>(sp.src), sp.n,
            sp.mirrored);
        sp.dst += sp.dstStep;
        sp.src += sp.srcStep;
    }
}

template <typename Pixel, typename Op>
void DrawWith(int x, int y, int flags, Op op) {
    Draw<Pixel>(x, y, flags, [op](Pixel* d, const Pixel* s, int64_t n, bool m) {
        RowWith(d, s, n, m, op);
    });
}

template <typename Pixel>
void CopyRow(Pixel* d, const Pixel* s, int64_t n, bool mirrored) {
    if (mirrored) {
        RowWith(d, s, n, true, [](Pixel sp, Pixel) { return sp; });
    } else {
        std::memmove(d, s, static_cast<size_t>(n) * sizeof(Pixel));
    }
}

// Keeps the destination wherever the source equals the transparent value.
void MaskedRow16(uint16_t* d, const uint16_t* s, int64_t n, bool mirrored, uint16_t key) {
    const auto op = [key](uint16_t sp, uint16_t dp) { return sp == key ? dp : sp; };
    int64_t i = 0;
#if defined(__SSE2__)
    if (!mirrored) {
        const __m128i k = _mm_set1_epi16(static_cast<short>(key));
        for (; i + 8 <= n; i += 8) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i keep = _mm_cmpeq_epi16(sv, k);
            const __m128i r = _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, sv));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), r);
        }
    }
#endif
    RowWith(d + i, mirrored ? s - i : s + i, n - i, mirrored, op);
}

uint16_t MaskKey(const Surface& s) { return static_cast<uint16_t>(s.MaskColor); }

}  // namespace

void Blit8(Surface* src, int x, int y, int flags) {
    if (!Begin(src)) return;
    Draw<uint8_t>(x, y, flags, CopyRow<uint8_t>);
}

void BlitMasked8(Surface* src, int x, int y, int flags) {
    if (!Begin(src)) return;
    DrawWith<uint8_t>(x, y, flags, [](uint8_t s, uint8_t d) { return s ? s : d; });
}

void Blit16(Surface* src, int x, int y, int flags) {
    if (!Begin(src)) return;
    Draw<uint16_t>(x, y, flags, CopyRow<uint16_t>);
}

void BlitMasked16(Surface* src, int x, int y, int flags) {
    if (!Begin(src)) return;
    const uint16_t key = MaskKey(SourceSurface);
    Draw<uint16_t>(x, y, flags, [key](uint16_t* d, const uint16_t* s, int64_t n, bool m) {
        MaskedRow16(d, s, n, m, key);
    });
}

void BlitTinted16(Surface* src, int x, int y, int flags, uint32_t color) {
    if (!Begin(src)) return;
    const uint32_t k = color & 0xFFFF, l = ColorLevel(color);
    DrawWith<uint16_t>(x, y, flags, [k, l](uint16_t s, uint16_t) { return Weight565(k, s, l); });
}

void BlitTintedMasked16(Surface* src, int x, int y, int flags, uint32_t color) {
    if (!Begin(src)) return;
    const uint32_t k = color & 0xFFFF, l = ColorLevel(color);
    const uint16_t key = MaskKey(SourceSurface);
    DrawWith<uint16_t>(x, y, flags, [k, l, key](uint16_t s, uint16_t d) {
        return s == key ? d : Weight565(k, s, l);
    });
}

void BlitTranslucent16(Surface* src, int x, int y, int flags, int level) {
    if (!Begin(src)) return;
    const uint32_t l = static_cast<uint32_t>(level) & 31;
    if (l == 0) return;
    DrawWith<uint16_t>(x, y, flags, [l](uint16_t s, uint16_t d) { return Weight565(s, d, l); });
}

void BlitTranslucentMasked16(Surface* src, int x, int y, int flags, int level) {
    if (!Begin(src)) return;
    const uint32_t l = static_cast<uint32_t>(level) & 31;
    if (l == 0) return;
    const uint16_t key = MaskKey(SourceSurface);
    DrawWith<uint16_t>(x, y, flags, [l, key](uint16_t s, uint16_t d) {
        return s == key ? d : Weight565(s, d, l);
    });
}
