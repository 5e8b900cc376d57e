// 3 x 3 box smoothing of a 16-bit RGB565 surface. Each channel of a result
// is the channel sum S of the source pixels in the block around it, limited
// to the surface, scaled by the number of pixels in that block:
//   nine pixels (S x 455) >> 12, six (S x 682) >> 12, four S >> 2.
// The multipliers sit just under 4096 / 9 and 4096 / 6, so a uniform area
// of channel value c > 0 comes out as c - 1 except in the corners.
#include "graphics/convert.h"

#include "graphics/pixel.h"
#include "graphics/pixel_access.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace gfx_internal;

namespace {

uint32_t ScaleSum(uint32_t sum, int count) {
    switch (count) {
        case 9: return (sum * 455) >> 12;
        case 6: return (sum * 682) >> 12;
        default: return sum >> 2;  // the four pixels of a corner block
    }
}

// One result pixel from any position, the block limited to the surface.
// Surfaces are at least 2 x 2, so a block holds nine, six or four pixels.
uint16_t SmoothAt(const uint8_t* src, int64_t stride, int w, int h, int x, int y) {
    const int x0 = x > 0 ? x - 1 : 0, x1 = x + 1 < w ? x + 1 : w - 1;
    const int y0 = y > 0 ? y - 1 : 0, y1 = y + 1 < h ? y + 1 : h - 1;
    uint32_t r = 0, g = 0, b = 0;
    for (int yy = y0; yy <= y1; ++yy) {
        const uint8_t* row = src + yy * stride;
        for (int xx = x0; xx <= x1; ++xx) {
            const uint32_t p = Load16(row + 2 * xx);
            r += Red565(p);
            g += Green565(p);
            b += Blue565(p);
        }
    }
    const int count = (x1 - x0 + 1) * (y1 - y0 + 1);
    return Rgb565FromChannels(ScaleSum(r, count), ScaleSum(g, count), ScaleSum(b, count));
}

// Interior pixels x (1 <= x < end) of one row whose neighbours are rows
// above, mid and below; returns the first x it did not produce.
int SmoothInteriorVector(uint8_t* out, const uint8_t* above, const uint8_t* mid,
                         const uint8_t* below, int end) {
    int x = 1;
#if defined(__SSE2__)
    // Eight pixels per step in 16-bit lanes. Blue and red are summed as
    // 5-bit values, green masked in place (nine of them still fit 16 bits).
    // (S x 455) >> 12 equals the high half of S x 7280, which mulhi gives.
    const __m128i blueMask = _mm_set1_epi16(0x001F);
    const __m128i greenMask = _mm_set1_epi16(0x07E0);
    const __m128i scale = _mm_set1_epi16(455 * 16);
    for (; x + 8 <= end; x += 8) {
        __m128i b = _mm_setzero_si128(), g = _mm_setzero_si128(), r = _mm_setzero_si128();
        for (const uint8_t* row : {above, mid, below}) {
            for (int dx = -1; dx <= 1; ++dx) {
                const __m128i v =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * (x + dx)));
                b = _mm_add_epi16(b, _mm_and_si128(v, blueMask));
                g = _mm_add_epi16(g, _mm_and_si128(v, greenMask));
                r = _mm_add_epi16(r, _mm_srli_epi16(v, 11));
            }
        }
        b = _mm_mulhi_epu16(b, scale);
        g = _mm_slli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(g, 5), scale), 5);
        r = _mm_slli_epi16(_mm_mulhi_epu16(r, scale), 11);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x),
                         _mm_or_si128(_mm_or_si128(b, g), r));
    }
#else
    (void)out, (void)above, (void)mid, (void)below, (void)end;
#endif
    return x;
}

// Nine-pixel result with the sums written out, for the interior pixels the
// vector loop leaves over.
uint16_t SmoothInteriorAt(const uint8_t* above, const uint8_t* mid, const uint8_t* below,
                          int x) {
    uint32_t r = 0, g = 0, b = 0;
    for (const uint8_t* row : {above, mid, below}) {
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t p = Load16(row + 2 * (x + dx));
            r += Red565(p);
            g += Green565(p);
            b += Blue565(p);
        }
    }
    return Rgb565FromChannels(ScaleSum(r, 9), ScaleSum(g, 9), ScaleSum(b, 9));
}

void SmoothBuffer(uint8_t* dst, const uint8_t* src, int w, int h) {
    const int64_t stride = int64_t{w} * 2;
    const auto edgeRow = [&](int y) {
        uint8_t* out = dst + y * stride;
        for (int x = 0; x < w; ++x) Store16(out + 2 * x, SmoothAt(src, stride, w, h, x, y));
    };
    edgeRow(0);
    for (int y = 1; y < h - 1; ++y) {
        uint8_t* out = dst + y * stride;
        const uint8_t* mid = src + y * stride;
        const uint8_t* above = mid - stride;
        const uint8_t* below = mid + stride;
        Store16(out, SmoothAt(src, stride, w, h, 0, y));
        int x = SmoothInteriorVector(out, above, mid, below, w - 1);
        for (; x < w - 1; ++x) Store16(out + 2 * x, SmoothInteriorAt(above, mid, below, x));
        Store16(out + 2 * (w - 1), SmoothAt(src, stride, w, h, w - 1, y));
    }
    edgeRow(h - 1);
}

bool Overlap(const uint8_t* a, const uint8_t* b, size_t n) {
    const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x < y + n && y < x + n;
}

}  // namespace

void SmoothSurface16(Surface* dst, const Surface* src) {
    if (!dst || !src || dst->Bpp != 16 || src->Bpp != 16) return;
    if (dst->Width != src->Width || dst->Height != src->Height) return;
    ConvertParams = {src->Pixels, dst->Pixels, nullptr, src->Width, src->Height};
    const int w = src->Width, h = src->Height;
    if (!src->Pixels || !dst->Pixels || w < 2 || h < 2) return;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 2;
    if (!Overlap(dst->Pixels, src->Pixels, bytes)) {
        SmoothBuffer(dst->Pixels, src->Pixels, w, h);
        return;
    }
    // Every result reads source pixels only: smoothing in place works from
    // a copy of the source, and does nothing when no copy can be made.
    std::unique_ptr<uint8_t, decltype(&std::free)> copy(
        static_cast<uint8_t*>(std::malloc(bytes)), &std::free);
    if (!copy) return;
    std::memcpy(copy.get(), src->Pixels, bytes);
    SmoothBuffer(dst->Pixels, copy.get(), w, h);
}
