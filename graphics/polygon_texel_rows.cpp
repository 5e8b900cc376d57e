// The gather of texels along one texel row, eight pixels at a time with byte
// shuffles, for processors that have them. It yields exactly the texels of
// the scalar walk: pixel k takes texel trunc((acc + k step) / 4096) of the
// row. The shuffle pattern of a span depends only on (acc, step, n), which
// every row of a scaled image shares, so the last pattern is kept.
#include "graphics/polygon_span.h"

#include <tmmintrin.h>

namespace polygon_internal {

namespace {

// Eight pixels: two 16-byte loads at texels i0 and i4, each shuffled so that
// bytes 2r and 2r + 1 of a load (its texel r) land on the pixel's place.
struct alignas(16) ShuffleBlock {
    __m128i pick;
    int32_t i0, i4;
};

constexpr int32_t kPatternBlocks = 1024;

struct RowPattern {
    int64_t acc = -1, step = -1;
    int32_t n = -1;
    int32_t blocks = 0;
    ShuffleBlock block[kPatternBlocks];
};

RowPattern pattern;

// Each group of four pixels lies within eight texels of its first (the step
// is at most 7 x 4096 / 3); a block whose second load would pass the span's
// last texel ends the pattern.
void BuildPattern(int32_t acc, int32_t step, int32_t n, int32_t last) {
    __m128i accLo = _mm_add_epi32(_mm_set1_epi32(acc), _mm_setr_epi32(0, step, 2 * step, 3 * step));
    __m128i accHi = _mm_add_epi32(accLo, _mm_set1_epi32(4 * step));
    const __m128i step8 = _mm_set1_epi32(8 * step);
    const __m128i toBytes = _mm_set1_epi16(514), highByte = _mm_set1_epi16(256);
    int32_t b = 0;
    for (; b < kPatternBlocks && 8 * (b + 1) <= n; ++b) {
        const __m128i idxLo = _mm_srai_epi32(accLo, 12), idxHi = _mm_srai_epi32(accHi, 12);
        const int32_t i0 = _mm_cvtsi128_si32(idxLo), i4 = _mm_cvtsi128_si32(idxHi);
        if (i4 + 7 > last) break;
        const __m128i rel = _mm_packs_epi32(_mm_sub_epi32(idxLo, _mm_shuffle_epi32(idxLo, 0)),
                                            _mm_sub_epi32(idxHi, _mm_shuffle_epi32(idxHi, 0)));
        pattern.block[b] = {_mm_add_epi16(_mm_mullo_epi16(rel, toBytes), highByte), i0, i4};
        accLo = _mm_add_epi32(accLo, step8);
        accHi = _mm_add_epi32(accHi, step8);
    }
    pattern.blocks = b;
}

__attribute__((target("ssse3"))) void ApplyPattern(uint8_t* out, const uint8_t* row) {
    const ShuffleBlock* b = pattern.block;
    for (int32_t i = 0; i < pattern.blocks; ++i, ++b, out += 16) {
        const __m128i lo = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * int64_t{b->i0})), b->pick);
        const __m128i hi = _mm_shuffle_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * int64_t{b->i4})), b->pick);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(lo), _mm_castsi128_pd(hi), 2)));
    }
}

bool HasShuffles() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

}  // namespace

int32_t GatherTexelRow16(uint8_t* out, const uint8_t* row, int32_t n, int64_t acc, int64_t step) {
    if (step < 0 || step > kMaxShuffledStep || n < 8 || !HasShuffles()) return 0;
    const int64_t last = (acc + (n - 1) * int64_t{step}) >> 12;
    if (acc < 0 || last >= kMaxShuffledIndex) return 0;  // 32-bit lanes would overflow
    if (acc != pattern.acc || step != pattern.step || n != pattern.n) {
        BuildPattern(static_cast<int32_t>(acc), static_cast<int32_t>(step), n,
                     static_cast<int32_t>(last));
        pattern.acc = acc;
        pattern.step = step;
        pattern.n = n;
    }
    ApplyPattern(out, row);
    return 8 * pattern.blocks;
}

}  // namespace polygon_internal
