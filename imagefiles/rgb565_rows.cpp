/*
 * Packs rows of 8-bit RGB or grey samples into 16-bit pixels, red in the top five bits and blue in
 * the lowest five. On x86 an RGB row goes first through a vector loop, if the processor has SSSE3;
 * that loop returns how many pixels it did, and the scalar loop finishes the rest. Both give the
 * same bits for the same pixel. Grey rows use the scalar packing alone.
 */
#include "imagefiles/rgb565_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZOLT_ROWS_SSSE3 1
#endif

namespace {

// Low bits are dropped, not rounded: 255, 128, 7 gives 0xF800 | 0x0400 | 0 = 0xFC00.
uint16_t Pack565(unsigned r, unsigned g, unsigned b) {
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

#ifdef ZOLT_ROWS_SSSE3
// Eight pixels (24 bytes) per step: byte shuffles gather each channel of the
// eight pixels into 16-bit lanes (red into the high byte), then the channel
// bits are cut and joined.
__attribute__((target("ssse3"))) int RgbRowSsse3(const uint8_t* in, uint16_t* out, int width) {
    const __m128i redLo = _mm_setr_epi8(-1, 0, -1, 3, -1, 6, -1, 9, -1, 12, -1, 15, -1, -1, -1, -1);
    const __m128i redHi = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 10, -1, 13);
    const __m128i greenLo = _mm_setr_epi8(1, -1, 4, -1, 7, -1, 10, -1, 13, -1, -1, -1, -1, -1, -1, -1);
    const __m128i greenHi = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 8, -1, 11, -1, 14, -1);
    const __m128i blueLo = _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, 14, -1, -1, -1, -1, -1, -1, -1);
    const __m128i blueHi = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 9, -1, 12, -1, 15, -1);
    const __m128i redMask = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i greenMask = _mm_set1_epi16(0x07E0);
    int x = 0;
    for (; x + 8 <= width; x += 8, in += 24) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        // Starting at byte 8 rather than 16 makes this load end at byte 24, so nothing past the
        // eight pixels is read. The Hi shuffles therefore count from byte 8: index 10 is byte 18,
        // the red of pixel 6.
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
        const __m128i r = _mm_or_si128(_mm_shuffle_epi8(lo, redLo), _mm_shuffle_epi8(hi, redHi));
        const __m128i g = _mm_or_si128(_mm_shuffle_epi8(lo, greenLo), _mm_shuffle_epi8(hi, greenHi));
        const __m128i b = _mm_or_si128(_mm_shuffle_epi8(lo, blueLo), _mm_shuffle_epi8(hi, blueHi));
        const __m128i p = _mm_or_si128(_mm_or_si128(_mm_and_si128(r, redMask),
                                                    _mm_and_si128(_mm_slli_epi16(g, 3), greenMask)),
                                       _mm_srli_epi16(b, 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), p);
    }
    return x;
}

bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

}  // namespace

void RgbRowTo565(const uint8_t* in, uint16_t* out, int width) {
    int x = 0;
#ifdef ZOLT_ROWS_SSSE3
    if (HasSsse3()) x = RgbRowSsse3(in, out, width);
#endif
    // For a width of 19 the vector loop returns 16, so in skips 48 bytes and three pixels remain.
    for (in += 3 * x; x < width; ++x, in += 3) out[x] = Pack565(in[0], in[1], in[2]);
}

void GreyRowTo565(const uint8_t* in, uint16_t* out, int width) {
    for (int x = 0; x < width; ++x) out[x] = Pack565(in[x], in[x], in[x]);
}
