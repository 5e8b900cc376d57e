// Little-endian field access for file headers, parsed byte by byte (never
// through packed structures), and a bounded cursor over a block of bytes.
#pragma once

#include "graphics/checked_size.h"

#include <cstddef>
#include <cstdint>

inline uint16_t GetLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t GetLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t GetLe32Signed(const uint8_t* p) { return static_cast<int32_t>(GetLe32(p)); }

inline void PutLe16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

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
