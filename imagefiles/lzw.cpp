#include "imagefiles/bytes.h"
#include "imagefiles/gif.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned kClearCode = 256;
constexpr unsigned kEndCode = 257;
constexpr unsigned kFirstFree = 258;
constexpr unsigned kTableSize = 4096;
constexpr unsigned kMaxCodeSize = 12;

// The decoder's tables live at module level, one decode at a time.
uint16_t PrefixTable[kTableSize];
uint8_t SuffixTable[kTableSize];
uint8_t OutputStack[kTableSize + 1];

// Codes packed least significant bit first; the input is taken a 32-bit
// word at a time while four bytes remain, then byte by byte, never past the end.
struct LzwBits {
    const uint8_t* Data;
    size_t Size;
    size_t Pos = 0;
    uint64_t Bits = 0;
    unsigned Count = 0;
};

bool LzwReadCode(LzwBits& in, unsigned size, unsigned* code) {
    while (in.Count < size) {
        if (in.Size - in.Pos >= 4) {
            in.Bits |= static_cast<uint64_t>(GetLe32(in.Data + in.Pos)) << in.Count;
            in.Pos += 4;
            in.Count += 32;
        } else if (in.Pos < in.Size) {
            in.Bits |= static_cast<uint64_t>(in.Data[in.Pos++]) << in.Count;
            in.Count += 8;
        } else {
            return false;
        }
    }
    *code = static_cast<unsigned>(in.Bits) & ((1u << size) - 1);
    in.Bits >>= size;
    in.Count -= size;
    return true;
}

}  // namespace

void LzwDecode(const unsigned char* codes, unsigned codeBytes, unsigned char* destination,
               unsigned destinationSize) {
    if (!codes || !destination) return;
    std::memset(PrefixTable, 0, sizeof PrefixTable);
    std::memset(SuffixTable, 0, sizeof SuffixTable);
    LzwBits in{codes, codeBytes};
    unsigned out = 0;
    unsigned code = 0;
    // A stream usually starts with a clear code, but need not: the tables
    // start out cleared, so a first code that is no clear code is the first
    // data code and is decoded as such.
    if (!LzwReadCode(in, 9, &code)) return;
    bool haveCode = code != kClearCode;
    for (;;) {
        // After a clear: the first code is a root, written as one byte.
        unsigned size = 9, highest = 511, next = kFirstFree;
        if (!haveCode && !LzwReadCode(in, size, &code)) return;
        haveCode = false;
        if (code == kEndCode) return;
        if (code == kClearCode) continue;
        if (code > 255 || out >= destinationSize) return;  // nothing defined yet
        destination[out++] = static_cast<unsigned char>(code);
        unsigned previous = code, first = code;
        for (;;) {
            if (!LzwReadCode(in, size, &code) || code == kEndCode) return;
            if (code == kClearCode) break;
            if (code > next) return;  // a code not yet defined: the stream is damaged
            // The string, last byte first; the code about to be defined is the
            // previous string followed by its own first byte.
            unsigned sp = 0, walk = code;
            if (code == next) {
                OutputStack[sp++] = static_cast<uint8_t>(first);
                walk = previous;
            }
            while (walk > 255 && sp < kTableSize) {
                OutputStack[sp++] = SuffixTable[walk];
                walk = PrefixTable[walk];
            }
            first = walk & 0xFF;
            OutputStack[sp++] = static_cast<uint8_t>(first);
            const unsigned n = std::min(sp, destinationSize - out);
            for (unsigned i = 0; i < n; ++i) destination[out++] = OutputStack[sp - 1 - i];
            if (out >= destinationSize) return;
            if (next < kTableSize) {
                PrefixTable[next] = static_cast<uint16_t>(previous);
                SuffixTable[next] = static_cast<uint8_t>(first);
                ++next;
                if (next > highest && size < kMaxCodeSize) {
                    ++size;
                    highest = (1u << size) - 1;
                }
            }
            previous = code;
        }
    }
}
