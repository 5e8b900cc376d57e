#include "imagefiles/pcx.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxRun = 63;

// Walks the runs of every row and hands each (value, length) to emit.
template <typename Emit>
void ForEachRun(const unsigned char* pixels, int total, int rowLength, Emit emit) {
    if (!pixels || total <= 0 || rowLength <= 0) return;
    for (int start = 0; start < total; start += rowLength) {
        const int end = start + std::min(rowLength, total - start);
        unsigned char value = pixels[start];
        int run = 1;
        for (int i = start + 1; i < end; ++i) {
            if (pixels[i] == value && run < kMaxRun) {
                ++run;
                continue;
            }
            emit(value, run);
            value = pixels[i];
            run = 1;
        }
        emit(value, run);
    }
}

// A run of one byte below 0xC0 is the byte itself; anything else is a count
// byte and the value.
bool IsLiteral(unsigned char value, int run) { return run == 1 && value < 0xC0; }

}  // namespace

void RleDecode(const unsigned char* source, int sourceSize, unsigned char* destination, int count) {
    if (!source || !destination || sourceSize <= 0 || count <= 0) return;
    int in = 0, out = 0;
    while (out < count && in < sourceSize) {
        const unsigned char code = source[in++];
        if (code < 0xC0) {
            destination[out++] = code;
            continue;
        }
        if (in >= sourceSize) break;  // a count byte with no value byte
        const unsigned char value = source[in++];
        const int run = std::min(code & 0x3F, count - out);
        std::memset(destination + out, value, static_cast<size_t>(run));
        out += run;
    }
}

unsigned char* RleEncode(unsigned char* destination, const unsigned char* pixels, int total,
                         int rowLength) {
    unsigned char* out = destination;
    ForEachRun(pixels, total, rowLength, [&](unsigned char value, int run) {
        if (IsLiteral(value, run)) {
            *out++ = value;
        } else {
            *out++ = static_cast<unsigned char>(0xC0 | run);
            *out++ = value;
        }
    });
    return out;
}

int RleEncodedSize(const unsigned char* pixels, int total, int rowLength) {
    // At most two bytes per pixel, so a positive int32 total cannot overflow
    // an int64 count; the result is clamped to the int range.
    int64_t n = 0;
    ForEachRun(pixels, total, rowLength,
               [&](unsigned char value, int run) { n += IsLiteral(value, run) ? 1 : 2; });
    return static_cast<int>(std::min<int64_t>(n, INT32_MAX));
}
