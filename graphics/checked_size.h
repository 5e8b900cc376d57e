// Checked size arithmetic shared by every allocation sized from outside
// input (file headers, caller dimensions). Products and sums are formed in
// 64 bits and refused when they leave the range the caller can store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

// width x height x bytes as a 32-bit byte count; false when any factor is
// negative or the product does not fit a positive int32.
inline bool CheckedImageSize(int64_t width, int64_t height, int64_t bytes, int32_t* out) {
    if (width < 0 || height < 0 || bytes < 0) return false;
    if (width > INT32_MAX || height > INT32_MAX || bytes > INT32_MAX) return false;
    const uint64_t p = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (p > static_cast<uint64_t>(INT32_MAX)) return false;
    const uint64_t q = p * static_cast<uint64_t>(bytes);
    if (q > static_cast<uint64_t>(INT32_MAX)) return false;
    *out = static_cast<int32_t>(q);
    return true;
}

// a x b in 64 bits with an explicit limit; false when either is negative or
// the product exceeds `limit`.
inline bool CheckedMul(int64_t a, int64_t b, int64_t limit, int64_t* out) {
    if (a < 0 || b < 0) return false;
    if (a != 0 && b > limit / a) return false;
    *out = a * b;
    return *out <= limit;
}

// True when [offset, offset + length) lies inside a block of `size` bytes.
// All three are taken as 64-bit values so no sum can wrap.
inline bool RangeInside(uint64_t offset, uint64_t length, uint64_t size) {
    return offset <= size && length <= size - offset;
}
