// Span fillers for 16 bpp RGB565 targets: solid colour, texture (plain,
// masked, tinted, tinted and masked), RGB565 Gouraud colour and translucent
// colour, each unclipped and clipped. Every type runs the one span walk of
// the rasteriser with its own per-pixel operation.
#include "graphics/pixel.h"
#include "graphics/pixel_writers.h"
#include "graphics/polygon.h"
#include "graphics/polygon_fillers.h"
#include "graphics/polygon_sampler.h"
#include "graphics/polygon_span.h"

#include <algorithm>
#include <type_traits>

using namespace polygon_internal;

namespace {

constexpr int kBytes = 2;

uint16_t ColorOfWord() { return static_cast<uint16_t>(PolyState.Color); }

// Every span written by one of the pixel writers that the bars and lines use.
template <bool Clipped, class Writer>
void FillSpans(const Writer& w) {
    ForEachSpan<Clipped>(kBytes, [&](const PolySpan& s) { w.Run(s.first, s.count); });
}

// The plain texture fill stores the texels straight into the span.
struct StoreTexels {};

// The textured types: the texture is loaded and checked, the coordinates
// walked along the edges, then every span sampled. An operation other than
// StoreTexels gets op(pixel address, texel) for each pixel, from texels
// gathered a run at a time.
template <bool Clipped, class TexelOp>
void FillTextured(TexelOp op) {
    if (!LoadTexture(kBytes)) return;
    WalkEdgesTexture();  // every row of an unclipped fill lies inside the window
    const Surface& t = SourceSurface;
    ForEachSpan<Clipped>(kBytes, [&](const PolySpan& s) {
        SpanSampler<uint16_t> sampler(s, t);
        if constexpr (std::is_same_v<TexelOp, StoreTexels>) {
            sampler.Gather(s.first, s.count);
        } else {
            constexpr int32_t kRun = 256;
            uint16_t texels[kRun];
            uint8_t* dst = s.first;
            for (int32_t done = 0; done < s.count; done += kRun) {
                const int32_t n = std::min(kRun, s.count - done);
                sampler.Gather(reinterpret_cast<uint8_t*>(texels), n);
                for (int32_t k = 0; k < n; ++k, dst += kBytes) op(dst, texels[k]);
            }
        }
    });
}

template <bool Clipped>
void FillTexturedAs(bool masked, bool tinted) {
    const uint16_t mask = static_cast<uint16_t>(PolyState.Texture ? PolyState.Texture->MaskColor
                                                                  : SourceSurface.MaskColor);
    const uint32_t k = ColorOfWord(), l = ColorLevel(PolyState.Color);
    if (!tinted && !masked)
        FillTextured<Clipped>(StoreTexels{});
    else if (!tinted)
        FillTextured<Clipped>([mask](uint8_t* p, uint16_t t) {
            if (t != mask) Store16(p, t);
        });
    else if (!masked)
        FillTextured<Clipped>([k, l](uint8_t* p, uint16_t t) { Store16(p, Weight565(k, t, l)); });
    else
        FillTextured<Clipped>([k, l, mask](uint8_t* p, uint16_t t) {
            if (t != mask) Store16(p, Weight565(k, t, l));
        });
}

// RGB565 colour interpolated field by field, each field kept in place and
// scaled by 4096; a negative step starts with all bits below the field's
// resolution set, so each channel is truncated toward the start colour.
class RgbRamp {
  public:
    RgbRamp(uint32_t from, uint32_t to, int64_t len, int64_t k) {
        for (int c = 0; c < 3; ++c) {
            const int64_t f = from & kMask[c], t = to & kMask[c];
            step_[c] = FixedStep(t - f, len);
            const int64_t fraction = step_[c] < 0 ? (int64_t{1} << (12 + kLowBit[c])) - 1 : 0;
            acc_[c] = f * 4096 + fraction + k * step_[c];
        }
    }
    uint16_t Color() const {
        return static_cast<uint16_t>(((acc_[2] >> 12) & kMask[2]) | ((acc_[1] >> 12) & kMask[1]) |
                                     ((acc_[0] >> 12) & kMask[0]));
    }
    void Advance() {
        for (int c = 0; c < 3; ++c) acc_[c] += step_[c];
    }

  private:
    static constexpr int64_t kMask[3] = {0x001f, 0x07e0, 0xf800};
    static constexpr int kLowBit[3] = {0, 5, 11};
    int64_t acc_[3];
    int64_t step_[3];
};

// Type 12: the vertices' colours walked up every edge from its lower end,
// then across every span. The unclipped form divides a span by its pixel
// count, the clipped form by its length (one less).
template <bool Clipped>
void FillGouraudRgb() {
    ForEachEdge(CurrentSurface.MinY, CurrentSurface.MaxY, [](const PolyEdge& e) {
        RgbRamp ramp(e.lower->Light, e.upper->Light, e.dy, int64_t{e.first} - e.lower->Y);
        int32_t* table = e.rising ? EdgeTables.LeftLight : EdgeTables.RightLight;
        for (int32_t y = e.first; y <= e.last; ++y, ramp.Advance()) table[RowOf(y)] = ramp.Color();
        return true;
    });
    ForEachSpan<Clipped>(kBytes, [](const PolySpan& s) {
        const int64_t q = Clipped ? s.len : s.len + 1;
        RgbRamp ramp(static_cast<uint32_t>(EdgeTables.LeftLight[s.row]),
                     static_cast<uint32_t>(EdgeTables.RightLight[s.row]), q, s.skip);
        uint8_t* p = s.first;
        for (int32_t k = 0; k < s.count; ++k, p += kBytes, ramp.Advance()) Store16(p, ramp.Color());
    });
}

template <bool Clipped>
void FillSolid() {
    FillSpans<Clipped>(gfx_internal::Solid16{ColorOfWord()});
}

template <bool Clipped>
void FillTranslucent() {
    const uint32_t l = ColorLevel(PolyState.Color);
    if (l == 0) return;
    FillSpans<Clipped>(gfx_internal::Blend16{ColorOfWord(), l});
}

}  // namespace

void FillSolid16() { FillSolid<false>(); }
void FillSolidClip16() { FillSolid<true>(); }
void FillTexture16() { FillTexturedAs<false>(false, false); }
void FillTextureClip16() { FillTexturedAs<true>(false, false); }
void FillTextureMasked16() { FillTexturedAs<false>(true, false); }
void FillTextureMaskedClip16() { FillTexturedAs<true>(true, false); }
void FillGouraudRgb16() { FillGouraudRgb<false>(); }
void FillGouraudRgbClip16() { FillGouraudRgb<true>(); }
void FillTranslucent16() { FillTranslucent<false>(); }
void FillTranslucentClip16() { FillTranslucent<true>(); }
void FillTextureTinted16() { FillTexturedAs<false>(false, true); }
void FillTextureTintedClip16() { FillTexturedAs<true>(false, true); }
void FillTextureTintedMasked16() { FillTexturedAs<false>(true, true); }
void FillTextureTintedMaskedClip16() { FillTexturedAs<true>(true, true); }
