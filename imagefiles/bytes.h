// A bounded cursor over a block of bytes, with the little-endian field
// helpers of graphics/byte_order.h.
#pragma once

#include "graphics/byte_order.h"
#include "graphics/checked_size.h"

#include <cstddef>
#include <cstdint>

// A read cursor that never leaves [data, data + size): every take checks the
// remaining length first and reports false, consuming nothing, when it is short.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    size_t Position() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }
    bool Seek(uint64_t pos) {
        if (pos > size_) return false;
        pos_ = static_cast<size_t>(pos);
        return true;
    }
    bool Skip(uint64_t n) {
        if (!RangeInside(pos_, n, size_)) return false;
        pos_ += static_cast<size_t>(n);
        return true;
    }
    bool Take(void* dst, size_t n);
    bool U8(uint8_t* v) {
        if (Remaining() < 1) return false;
        *v = data_[pos_++];
        return true;
    }
    bool Le16(uint16_t* v) {
        if (Remaining() < 2) return false;
        *v = GetLe16(data_ + pos_);
        pos_ += 2;
        return true;
    }
    bool Le32(uint32_t* v) {
        if (Remaining() < 4) return false;
        *v = GetLe32(data_ + pos_);
        pos_ += 4;
        return true;
    }
    // A view of the next n bytes without copying, or null when fewer remain.
    const uint8_t* Peek(size_t n) const { return Remaining() >= n ? data_ + pos_ : nullptr; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};
