// Internal: filling a run of 16-bit pixels at memory speed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx_internal {

// Writes `count` copies of `value` from `p` on, two bytes each in memory
// order (low byte first), whatever the alignment of `p`; nothing before `p`
// or past the last pixel is touched.
void FillPixels16(uint8_t* p, size_t count, uint16_t value);

}  // namespace gfx_internal
