/*
 * Copies all n bytes or none; a null block never reaches memcpy.
 */
#include "imagefiles/bytes.h"

#include <cstring>

bool ByteReader::Take(void* dst, size_t n) {
    if (Remaining() < n) return false;
    if (n) std::memcpy(dst, data_ + pos_, n);
    pos_ += n;
    return true;
}
