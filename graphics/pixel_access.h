// Internal helpers of the drawing routines: pixel addresses in the current
// surface and 16-bit loads and stores that need no alignment.
#pragma once

#include "graphics/surface.h"

#include <cstdint>
#include <cstring>

namespace gfx_internal {

// 8 bits per pixel: rows are `Width` bytes apart.
inline uint8_t* PixelAddress8(const Surface& s, int64_t x, int64_t y) {
    return reinterpret_cast<uint8_t*>(s.Origin + static_cast<uintptr_t>(x - y * s.Width));
}

// 16 bits per pixel: rows are `Pitch` bytes apart.
inline uint8_t* PixelAddress16(const Surface& s, int64_t x, int64_t y) {
    return reinterpret_cast<uint8_t*>(s.Origin + static_cast<uintptr_t>(2 * x - y * s.Pitch));
}

inline uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

}  // namespace gfx_internal
