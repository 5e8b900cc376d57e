// Span fillers for 8 bpp palette-index targets: solid colour, texture (plain
// and with texel 0 transparent), light through the light table (one level for
// the whole polygon or Gouraud levels across each span) and the relighting or
// remapping of the pixels already on the surface, each unclipped and clipped.
// Every type runs one span loop: a source byte per pixel (the colour, a texel
// or the pixel already there), an optional shade, and a store.
#include "graphics/color_tables.h"
#include "graphics/polygon.h"
#include "graphics/polygon_fillers.h"
#include "graphics/polygon_sampler.h"
#include "graphics/polygon_span.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

const uint8_t* RemapTable = nullptr;

using namespace polygon_internal;

namespace {

constexpr int kBytes = 1;

// Where each pixel's byte comes from before it is shaded.
enum class From { Color, Texel, Pixel };

// What is done with that byte: kept, looked up in a 256-byte map (one light
// level for every colour, or the remap table), or lit at the Gouraud level
// of the pixel.
enum class Shade { None, Map, Gouraud };

uint8_t ColorIndex() { return static_cast<uint8_t>(PolyState.Color); }

// The light level of the list's first vertex, which lights the flat types.
int32_t FlatLevel() { return PolyState.Vertices[0]->Light & 63; }

// Column `level` of the light table: the index that shows each colour there.
struct LightColumn {
    uint8_t map[256];
    explicit LightColumn(int32_t level) {
        for (int c = 0; c < 256; ++c) map[c] = LightTable[c][level];
    }
};

// The light level across one span: (left x 4096 + k x step) >> 12 at pixel
// k of the uncut span, which stays between the two end levels.
class LightRamp {
  public:
    explicit LightRamp(const PolySpan& s) {
        const int64_t left = EdgeTables.LeftLight[s.row];
        step_ = FixedStep(EdgeTables.RightLight[s.row] - left, s.len);
        acc_ = left * 4096 + s.skip * step_;
    }
    int32_t Next() {
        const int32_t level = static_cast<int32_t>(acc_ >> 12) & 63;
        acc_ += step_;
        return level;
    }

  private:
    int64_t acc_, step_;
};

// Stands in for the ramp where the kind has no Gouraud light.
struct NoLight {
    explicit NoLight(const PolySpan&) {}
};

// The source bytes of one span, handed out a run at a time.
template <From F>
class SpanSource;

template <>
class SpanSource<From::Color> {
  public:
    explicit SpanSource(const PolySpan&) : color_(ColorIndex()) {}
    void Read(uint8_t* out, const uint8_t*, int32_t n) { std::memset(out, color_, static_cast<size_t>(n)); }

  private:
    uint8_t color_;
};

template <>
class SpanSource<From::Texel> {
  public:
    explicit SpanSource(const PolySpan& s) : sampler_(s, SourceSurface) {}
    void Read(uint8_t* out, const uint8_t*, int32_t n) { sampler_.Gather(out, n); }

  private:
    SpanSampler<uint8_t> sampler_;
};

template <>
class SpanSource<From::Pixel> {
  public:
    explicit SpanSource(const PolySpan&) {}
    void Read(uint8_t* out, const uint8_t* dst, int32_t n) { std::memcpy(out, dst, static_cast<size_t>(n)); }
};

// Fills the edge data the kind needs, then every span: pixel k gets its
// source byte, shaded; a masked kind leaves the pixel alone where the raw
// texel is 0. `map` is the 256-byte table of Shade::Map.
template <bool Clipped, From F, Shade S, bool Masked>
void FillSpans(const uint8_t* map) {
    if constexpr (F == From::Texel) {
        if (!LoadTexture(kBytes)) return;
        WalkEdgesTexture();  // every row of an unclipped fill lies inside the window
    }
    if constexpr (S == Shade::Gouraud) {
        if constexpr (Clipped) {
            WalkEdgesLight();
        } else {
            // The unclipped fill walks light by the rule of x, from the
            // lower end of every edge.
            WalkEdgeValues(CurrentSurface.MinY, CurrentSurface.MaxY,
                           [](const PolygonVertex& p) { return int64_t{p.Light & 63}; },
                           EdgeTables.LeftLight, EdgeTables.RightLight);
        }
    }
    ForEachSpan<Clipped>(kBytes, [map](const PolySpan& s) {
        SpanSource<F> source(s);
        if constexpr (S == Shade::None && !Masked) {
            source.Read(s.first, s.first, s.count);  // the source bytes are the pixels
        } else {
            [[maybe_unused]] std::conditional_t<S == Shade::Gouraud, LightRamp, NoLight> light(s);
            constexpr int32_t kRun = 256;
            uint8_t raw[kRun];
            uint8_t* dst = s.first;
            for (int32_t done = 0; done < s.count; done += kRun) {
                const int32_t n = std::min(kRun, s.count - done);
                source.Read(raw, dst, n);
                for (int32_t k = 0; k < n; ++k) {
                    const uint8_t t = raw[k];
                    uint8_t out = t;
                    if constexpr (S == Shade::Map) out = map[t];
                    if constexpr (S == Shade::Gouraud) out = LightTable[t][light.Next()];
                    if (!Masked || t != 0) dst[k] = out;
                }
                dst += n;
            }
        }
    });
}

template <bool Clipped, From F, Shade S, bool Masked = false>
void Fill() {
    FillSpans<Clipped, F, S, Masked>(nullptr);
}

// One light level for every pixel, looked up once per colour.
template <bool Clipped, From F, bool Masked = false>
void FillFlat() {
    const LightColumn column(FlatLevel());
    FillSpans<Clipped, F, Shade::Map, Masked>(column.map);
}

// The colour lit once for the whole polygon becomes the colour word's low
// byte, then the polygon is filled solid.
template <bool Clipped>
void FillFlatLight() {
    PolyState.Color = (PolyState.Color & ~0xFFu) | LightTable[ColorIndex()][FlatLevel()];
    Fill<Clipped, From::Color, Shade::None>();
}

template <bool Clipped>
void FillRemap() {
    const uint8_t* map = RemapTable;
    if (!map) return;
    FillSpans<Clipped, From::Pixel, Shade::Map, false>(map);
}

}  // namespace

void FillSolid8() { Fill<false, From::Color, Shade::None>(); }
void FillSolidClip8() { Fill<true, From::Color, Shade::None>(); }
void FillTexture8() { Fill<false, From::Texel, Shade::None>(); }
void FillTextureClip8() { Fill<true, From::Texel, Shade::None>(); }
void FillTextureMasked8() { Fill<false, From::Texel, Shade::None, true>(); }
void FillTextureMaskedClip8() { Fill<true, From::Texel, Shade::None, true>(); }
void FillFlatLight8() { FillFlatLight<false>(); }
void FillFlatLightClip8() { FillFlatLight<true>(); }
void FillGouraudLight8() { Fill<false, From::Color, Shade::Gouraud>(); }
void FillGouraudLightClip8() { Fill<true, From::Color, Shade::Gouraud>(); }
void FillTextureFlatLight8() { FillFlat<false, From::Texel>(); }
void FillTextureFlatLightClip8() { FillFlat<true, From::Texel>(); }
void FillTextureFlatLightMasked8() { FillFlat<false, From::Texel, true>(); }
void FillTextureFlatLightMaskedClip8() { FillFlat<true, From::Texel, true>(); }
void FillTextureGouraud8() { Fill<false, From::Texel, Shade::Gouraud>(); }
void FillTextureGouraudClip8() { Fill<true, From::Texel, Shade::Gouraud>(); }
void FillTextureGouraudMasked8() { Fill<false, From::Texel, Shade::Gouraud, true>(); }
void FillTextureGouraudMaskedClip8() { Fill<true, From::Texel, Shade::Gouraud, true>(); }
void FillShadeFlat8() { FillFlat<false, From::Pixel>(); }
void FillShadeFlatClip8() { FillFlat<true, From::Pixel>(); }
void FillShadeGouraud8() { Fill<false, From::Pixel, Shade::Gouraud>(); }
void FillShadeGouraudClip8() { Fill<true, From::Pixel, Shade::Gouraud>(); }
void FillRemap8() { FillRemap<false>(); }
void FillRemapClip8() { FillRemap<true>(); }
