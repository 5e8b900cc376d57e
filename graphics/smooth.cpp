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
#include <utility>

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

// One result pixel from the source rows around it, the block limited to the
// surface: above or below is null at the top or bottom row. Surfaces are at
// least 2 x 2, so a block holds nine, six or four pixels.
uint16_t SmoothAtRows(const uint8_t* above, const uint8_t* mid, const uint8_t* below, int w, int x) {
    const int x0 = x > 0 ? x - 1 : 0, x1 = x + 1 < w ? x + 1 : w - 1;
    uint32_t r = 0, g = 0, b = 0;
    int rows = 0;
    for (const uint8_t* row : {above, mid, below}) {
        if (!row) continue;
        ++rows;
        for (int xx = x0; xx <= x1; ++xx) {
            const uint32_t p = Load16(row + 2 * xx);
            r += Red565(p);
            g += Green565(p);
            b += Blue565(p);
        }
    }
    const int count = (x1 - x0 + 1) * rows;
    return Rgb565FromChannels(ScaleSum(r, count), ScaleSum(g, count), ScaleSum(b, count));
}

// Per-column channel sums of three rows, the lanes of the interior loop:
// blue and red as 5-bit values, green masked in place (nine of them still
// fit 16 bits).
struct ColumnSums {
    uint16_t* Blue;
    uint16_t* Green;
    uint16_t* Red;
};

// Interior pixels x (1 <= x < end) of one row whose neighbours are rows
// above, mid and below; returns the first x it did not produce. The three
// rows are summed column by column first (into sums, w entries each), then
// each result adds three neighbouring column sums: the same sums as adding
// the nine pixels, with a third of the loads.
int SmoothInteriorVector(uint8_t* out, const uint8_t* above, const uint8_t* mid,
                         const uint8_t* below, int end, const ColumnSums& sums) {
    int x = 1;
#if defined(__SSE2__)
    if (!sums.Blue) return x;
    const __m128i blueMask = _mm_set1_epi16(0x001F);
    const __m128i greenMask = _mm_set1_epi16(0x07E0);
    // (S x 455) >> 12 equals the high half of S x 7280, which mulhi gives.
    const __m128i scale = _mm_set1_epi16(455 * 16);
    auto load = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
    auto store = [](void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); };
    // Columns 0 .. end: the last block may start before end - 7.
    const int columns = end + 1;
    int c = 0;
    for (; c + 8 <= columns; c += 8) {
        const __m128i a = load(above + 2 * c), m = load(mid + 2 * c), l = load(below + 2 * c);
        store(sums.Blue + c, _mm_add_epi16(_mm_add_epi16(_mm_and_si128(a, blueMask), _mm_and_si128(m, blueMask)),
                                           _mm_and_si128(l, blueMask)));
        store(sums.Green + c, _mm_add_epi16(_mm_add_epi16(_mm_and_si128(a, greenMask), _mm_and_si128(m, greenMask)),
                                            _mm_and_si128(l, greenMask)));
        store(sums.Red + c, _mm_add_epi16(_mm_add_epi16(_mm_srli_epi16(a, 11), _mm_srli_epi16(m, 11)),
                                          _mm_srli_epi16(l, 11)));
    }
    for (; c < columns; ++c) {
        const uint32_t a = Load16(above + 2 * c), m = Load16(mid + 2 * c), l = Load16(below + 2 * c);
        sums.Blue[c] = static_cast<uint16_t>((a & 0x1F) + (m & 0x1F) + (l & 0x1F));
        sums.Green[c] = static_cast<uint16_t>((a & 0x7E0) + (m & 0x7E0) + (l & 0x7E0));
        sums.Red[c] = static_cast<uint16_t>((a >> 11) + (m >> 11) + (l >> 11));
    }
    for (; x + 8 <= end; x += 8) {
        auto three = [&](const uint16_t* col) {
            return _mm_add_epi16(_mm_add_epi16(load(col + x - 1), load(col + x)), load(col + x + 1));
        };
        const __m128i b = _mm_mulhi_epu16(three(sums.Blue), scale);
        const __m128i g = _mm_slli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(three(sums.Green), 5), scale), 5);
        const __m128i r = _mm_slli_epi16(_mm_mulhi_epu16(three(sums.Red), scale), 11);
        store(out + 2 * x, _mm_or_si128(_mm_or_si128(b, g), r));
    }
#else
    (void)out, (void)above, (void)mid, (void)below, (void)end, (void)sums;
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

// Column sums of one row, w entries per channel; without the memory the
// interior is done pixel by pixel.
struct SumLanes {
    explicit SumLanes(int w)
        : block(static_cast<uint16_t*>(std::malloc(static_cast<size_t>(w) * 3 * sizeof(uint16_t))), &std::free),
          sums(block ? ColumnSums{block.get(), block.get() + w, block.get() + 2 * w}
                     : ColumnSums{nullptr, nullptr, nullptr}) {}
    std::unique_ptr<uint16_t, decltype(&std::free)> block;
    ColumnSums sums;
};

// One result row from its source row and the rows above and below it (null
// at the top or bottom edge). out must not be one of the source rows.
void SmoothRow(uint8_t* out, const uint8_t* above, const uint8_t* mid, const uint8_t* below, int w,
               const ColumnSums& sums) {
    if (!above || !below) {
        for (int x = 0; x < w; ++x) Store16(out + 2 * x, SmoothAtRows(above, mid, below, w, x));
        return;
    }
    Store16(out, SmoothAtRows(above, mid, below, w, 0));
    int x = SmoothInteriorVector(out, above, mid, below, w - 1, sums);
    for (; x < w - 1; ++x) Store16(out + 2 * x, SmoothInteriorAt(above, mid, below, x));
    Store16(out + 2 * (w - 1), SmoothAtRows(above, mid, below, w, w - 1));
}

void SmoothBuffer(uint8_t* dst, const uint8_t* src, int w, int h) {
    const int64_t stride = int64_t{w} * 2;
    const SumLanes lanes(w);
    for (int y = 0; y < h; ++y) {
        const uint8_t* mid = src + y * stride;
        SmoothRow(dst + y * stride, y > 0 ? mid - stride : nullptr, mid, y + 1 < h ? mid + stride : nullptr, w,
                  lanes.sums);
    }
}

// Smoothing a buffer into itself: each row is saved before its result
// replaces it, and the saved copy of the row above serves the next row, so
// every result still reads source pixels only. False when the two row
// copies cannot be had.
bool SmoothBufferInPlace(uint8_t* buffer, int w, int h) {
    const int64_t stride = int64_t{w} * 2;
    std::unique_ptr<uint8_t, decltype(&std::free)> saved(
        static_cast<uint8_t*>(std::malloc(static_cast<size_t>(stride) * 2)), &std::free);
    if (!saved) return false;
    uint8_t* above = saved.get();
    uint8_t* mid = saved.get() + stride;
    const SumLanes lanes(w);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = buffer + y * stride;
        std::memcpy(mid, row, static_cast<size_t>(stride));
        SmoothRow(row, y > 0 ? above : nullptr, mid, y + 1 < h ? row + stride : nullptr, w, lanes.sums);
        std::swap(above, mid);
    }
    return true;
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
    if (dst->Pixels == src->Pixels && SmoothBufferInPlace(dst->Pixels, w, h)) return;
    // Every result reads source pixels only: a partly overlapping
    // destination works from a copy of the source, and nothing is done when
    // no copy can be made.
    std::unique_ptr<uint8_t, decltype(&std::free)> copy(
        static_cast<uint8_t*>(std::malloc(bytes)), &std::free);
    if (!copy) return;
    std::memcpy(copy.get(), src->Pixels, bytes);
    SmoothBuffer(dst->Pixels, copy.get(), w, h);
}
