/*
 * Runs a per-pixel operation over the buffers of two 16-bit surfaces. The public functions work
 * out their constants once (level, colour, mask key), capture them in a lambda and pass it to
 * Combine, which checks the surfaces and walks both buffers. Weight565 does the channel
 * arithmetic, and its first argument is the one weighted by l + 1.
 */
#include "graphics/tint_blend.h"

#include "graphics/pixel.h"

#include <cstring>

namespace {

// Pixel i of dst becomes op(pixel i of src, pixel i of dst), for every pixel
// of the source's buffer, in order of i (so src and dst may share memory).
template <class Op>
void Combine(Surface* dst, const Surface* src, Op op) {
    if (!dst || !src || !dst->Pixels || !src->Pixels) return;
    if (BytesPerPixel(dst->Bpp) != 2 || BytesPerPixel(src->Bpp) != 2) return;
    // Size counts bytes. The walk is as long as the source, so a shorter destination would be
    // written past its end.
    if (src->Size < 0 || dst->Size < src->Size) return;
    // An odd last byte is left alone: Size 7 gives 3 pixels.
    const int32_t n = src->Size / 2;
    const uint8_t* s = src->Pixels;
    uint8_t* d = dst->Pixels;
    for (int32_t i = 0; i < n; ++i, s += 2, d += 2) {
        uint16_t sp, dp;
        std::memcpy(&sp, s, 2);
        std::memcpy(&dp, d, 2);
        dp = op(sp, dp);
        std::memcpy(d, &dp, 2);
    }
}

// Runs before Combine has checked the pointers, so it has to accept a null surface itself.
uint16_t MaskKey(const Surface* s) { return s ? static_cast<uint16_t>(s->MaskColor) : 0; }

}  // namespace

void TintSurface16(Surface* dst, const Surface* src, uint32_t color) {
    const uint32_t k = color & 0xFFFF, l = ColorLevel(color);
    Combine(dst, src, [k, l](uint16_t s, uint16_t) { return Weight565(k, s, l); });
}

void TintSurfaceMasked16(Surface* dst, const Surface* src, uint32_t color) {
    const uint32_t k = color & 0xFFFF, l = ColorLevel(color);
    const uint16_t key = MaskKey(src);
    Combine(dst, src, [k, l, key](uint16_t s, uint16_t d) { return s == key ? d : Weight565(k, s, l); });
}

void BlendSurface16(Surface* dst, const Surface* src, int level) {
    // Only the low five bits count: 32 becomes 0 and draws nothing, while -1 becomes 31, which
    // gives the source its full weight of 32/32.
    const uint32_t l = static_cast<uint32_t>(level) & 31;
    if (l == 0) return;
    Combine(dst, src, [l](uint16_t s, uint16_t d) { return Weight565(s, d, l); });
}

void BlendSurfaceMasked16(Surface* dst, const Surface* src, int level) {
    const uint32_t l = static_cast<uint32_t>(level) & 31;
    if (l == 0) return;
    const uint16_t key = MaskKey(src);
    Combine(dst, src, [l, key](uint16_t s, uint16_t d) { return s == key ? d : Weight565(s, d, l); });
}
