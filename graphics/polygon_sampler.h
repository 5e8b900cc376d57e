// The texture walk across one span, shared by the textured fillers of both
// colour depths: texel coordinates stepped in 20.12 fixed point from the
// span's left end, texels gathered eight bytes per store. Internal to the
// graphics core.
#pragma once

#include "graphics/polygon_span.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace polygon_internal {

template <class Texel>
inline Texel LoadTexel(const uint8_t* p) {
    Texel v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Calls next() for n texels and stores them at out, any alignment, as many
// texels as fill eight bytes with one store.
template <class Texel, class Next>
inline void GatherTexels(uint8_t* out, int32_t n, Next&& next) {
    static_assert(std::endian::native == std::endian::little);
    constexpr int32_t kPerWord = 8 / sizeof(Texel);
    int32_t k = 0;
    for (; k + kPerWord <= n; k += kPerWord, out += 8) {
        uint64_t w = 0;
        for (int32_t j = 0; j < kPerWord; ++j) w |= uint64_t{next()} << (8 * sizeof(Texel) * j);
        std::memcpy(out, &w, 8);
    }
    for (; k < n; ++k, out += sizeof(Texel)) {
        const Texel t = next();
        std::memcpy(out, &t, sizeof t);
    }
}

// The texture coordinates across one span of the published polygon, read
// from the u and v edge tables. Pixel k of the uncut span takes texel
// (uL + trunc(k su / 4096), vL + trunc(k sv / 4096)), su and sv the steps
// over the uncut length; the walk starts at the first pixel drawn. Texel
// (u, v) lies at Origin + u x sizeof(Texel) - v x RowStride of the texture.
template <class Texel>
class SpanSampler {
  public:
    static constexpr int kBytes = sizeof(Texel);

    SpanSampler(const PolySpan& s, const Surface& t) : stride_(RowStride(t, kBytes)) {
        const int64_t uL = EdgeTables.LeftU[s.row], vL = EdgeTables.LeftV[s.row];
        su_ = FixedStep(EdgeTables.RightU[s.row] - uL, s.len);
        sv_ = FixedStep(EdgeTables.RightV[s.row] - vL, s.len);
        au_ = FixedStart(su_, s.skip);
        av_ = FixedStart(sv_, s.skip);
        base_ = reinterpret_cast<const uint8_t*>(t.Origin +
                                                 static_cast<uintptr_t>(uL * kBytes - vL * stride_));
    }

    // Stores the texels of the next n pixels at out. A span along one texel
    // row or column steps only the other coordinate.
    void Gather(uint8_t* out, int32_t n) {
        const uint8_t* base = base_;
        const int64_t su = su_, sv = sv_, stride = stride_;
        int64_t au = au_, av = av_;
        if (sv == 0) {
            if constexpr (kBytes == 2) {
                const int32_t done = GatherTexelRow16(out, base, n, au, su);
                out += done * kBytes;
                n -= done;
                au += done * su;
            }
            GatherTexels<Texel>(out, n, [&] {
                const Texel t = LoadTexel<Texel>(base + (au >> 12) * kBytes);
                au += su;
                return t;
            });
        } else if (su == 0) {
            GatherTexels<Texel>(out, n, [&] {
                const Texel t = LoadTexel<Texel>(base - (av >> 12) * stride);
                av += sv;
                return t;
            });
        } else {
            GatherTexels<Texel>(out, n, [&] {
                const Texel t = LoadTexel<Texel>(base + (au >> 12) * kBytes - (av >> 12) * stride);
                au += su;
                av += sv;
                return t;
            });
        }
        au_ = au;
        av_ = av;
    }

  private:
    const uint8_t* base_;  // texel (uL, vL)
    int64_t stride_, su_, sv_, au_, av_;
};

}  // namespace polygon_internal
