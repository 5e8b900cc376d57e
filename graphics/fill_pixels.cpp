// Runs of 16-bit pixels filled with wide stores: an unaligned store at each
// end of the run and aligned stores between them. Every store writes the
// pattern in the run's own phase (the low byte at an even distance from the
// start), so where the end stores overlap the aligned ones they write the
// same bytes again. Long runs fill their aligned middle with the processor's
// string store, which writes whole cache lines without reading them first
// and so keeps pace with memset.
#include "graphics/fill_pixels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx_internal {

namespace {

// The 16-bit value as it reads from an address an odd number of bytes into
// the run.
uint16_t OutOfPhase(uint16_t value) { return static_cast<uint16_t>(value >> 8 | value << 8); }

void FillShort(uint8_t* p, size_t count, uint16_t value) {
    for (size_t i = 0; i < count; ++i) std::memcpy(p + 2 * i, &value, 2);
}

uint64_t Repeated(uint16_t value) { return 0x0001000100010001ull * value; }

// Eight-byte words of `pattern` from the 8-byte-aligned `a` while a whole
// word fits before `end`; returns where it stopped.
uint8_t* FillWords(uint8_t* a, const uint8_t* end, uint64_t pattern) {
    size_t words = static_cast<size_t>(end - a) / 8;
#if defined(__x86_64__) && defined(__GNUC__)
    asm volatile("rep stosq" : "+D"(a), "+c"(words) : "a"(pattern) : "memory");
#else
    for (; words > 0; --words, a += 8) std::memcpy(a, &pattern, 8);
#endif
    return a;
}

}  // namespace

void FillPixels16(uint8_t* p, size_t count, uint16_t value) {
    const size_t bytes = count * 2;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    const uint16_t aligned = (start & 1) ? OutOfPhase(value) : value;
    uint8_t* const end = p + bytes;
#if defined(__SSE2__)
    constexpr size_t kBlock = 16;
    // Below this the string store's start-up costs more than it saves.
    constexpr size_t kStringStoreFrom = 2048;
    if (bytes < kBlock) return FillShort(p, count, value);
    const __m128i inPhase = _mm_set1_epi16(static_cast<short>(value));
    const __m128i alignedBlock = _mm_set1_epi16(static_cast<short>(aligned));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), inPhase);
    uint8_t* a = p + ((kBlock - (start & (kBlock - 1))) & (kBlock - 1));
    if (bytes >= kStringStoreFrom) a = FillWords(a, end, Repeated(aligned));
    for (; a + kBlock <= end; a += kBlock) _mm_store_si128(reinterpret_cast<__m128i*>(a), alignedBlock);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(end - kBlock), inPhase);
#else
    if (bytes < 8) return FillShort(p, count, value);
    const uint64_t inPhase = Repeated(value);
    std::memcpy(p, &inPhase, 8);
    FillWords(p + ((8 - (start & 7)) & 7), end, Repeated(aligned));
    std::memcpy(end - 8, &inPhase, 8);
#endif
}

}  // namespace gfx_internal
