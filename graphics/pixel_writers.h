// Internal: the pixel writers shared by the lines and the bars, one per
// depth and kind. `At` addresses a pixel of CurrentSurface, `Put` writes
// one pixel there, `Run` a row of n pixels from there rightward; `kBytes` is
// the size of one pixel.
#pragma once

#include "graphics/fill_pixels.h"
#include "graphics/pixel.h"
#include "graphics/pixel_access.h"

#include <cstring>

namespace gfx_internal {

struct Solid8 {
    static constexpr int64_t kBytes = 1;
    uint8_t color;
    static uint8_t* At(int64_t x, int64_t y) { return PixelAddress8(CurrentSurface, x, y); }
    void Put(uint8_t* p) const { *p = color; }
    void Run(uint8_t* p, int64_t n) const { std::memset(p, color, static_cast<size_t>(n)); }
};

struct Solid16 {
    static constexpr int64_t kBytes = 2;
    uint16_t color;
    static uint8_t* At(int64_t x, int64_t y) { return PixelAddress16(CurrentSurface, x, y); }
    void Put(uint8_t* p) const { Store16(p, color); }
    void Run(uint8_t* p, int64_t n) const { FillPixels16(p, static_cast<size_t>(n), color); }
};

struct Blend16 {
    static constexpr int64_t kBytes = 2;
    uint16_t color;
    uint32_t level;
    static uint8_t* At(int64_t x, int64_t y) { return PixelAddress16(CurrentSurface, x, y); }
    void Put(uint8_t* p) const { Store16(p, Weight565(color, Load16(p), level)); }
    void Run(uint8_t* p, int64_t n) const {
        for (int64_t i = 0; i < n; ++i) Put(p + 2 * i);
    }
};

}  // namespace gfx_internal
