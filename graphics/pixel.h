// RGB565 packing and the 32-step colour weighting used by the translucent
// and tinted operations.
#pragma once

#include <cstdint>

// Pack 8-bit red, green, blue into RGB565 (blue bits 0-4, green 5-10, red 11-15).
inline uint16_t PackRgb565(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The 5-, 6- and 5-bit channels of an RGB565 value.
inline uint32_t Red565(uint32_t c) { return (c >> 11) & 31; }
inline uint32_t Green565(uint32_t c) { return (c >> 5) & 63; }
inline uint32_t Blue565(uint32_t c) { return c & 31; }

inline uint16_t Rgb565FromChannels(uint32_t r5, uint32_t g6, uint32_t b5) {
    return static_cast<uint16_t>((r5 << 11) | (g6 << 5) | b5);
}

// The translucency or tint level carried in bits 24-28 of a colour word.
inline uint32_t ColorLevel(uint32_t color) { return (color >> 24) & 31; }

// Mix new colour n into old colour o at level l (0-31), channel by channel:
// (n x (l + 1) + o x (31 - l)) >> 5. Level 31 gives n exactly.
inline uint16_t Weight565(uint32_t n, uint32_t o, uint32_t l) {
    const uint32_t a = l + 1, b = 31 - l;
    const uint32_t r = (Red565(n) * a + Red565(o) * b) >> 5;
    const uint32_t g = (Green565(n) * a + Green565(o) * b) >> 5;
    const uint32_t bl = (Blue565(n) * a + Blue565(o) * b) >> 5;
    return Rgb565FromChannels(r, g, bl);
}
