// The light table: for every palette colour, 64 palette indices that show it
// from the entry nearest to black (level 0) through the colour itself
// (levels 31 and 32) to the entry nearest to white (level 63).
#include "graphics/color_tables.h"

namespace {

// The single-precision value of 1/31: one of the 31 steps from a colour to
// black or white.
constexpr float kOneThirtyFirst = 0.032258064f;

// Walks 30 steps from `from` towards `to`, storing the nearest index of
// every intermediate colour. `Real` is the type the running components are
// kept in between steps; each step itself is the exact product of the
// integer difference and the single-precision 1/31, which double holds.
template <class Real, class Nearest, class Store>
void Ramp(const PaletteEntry& from, const PaletteEntry& to, Nearest nearest, Store store) {
    const double k = kOneThirtyFirst;
    const double step[3] = {(to.Blue - from.Blue) * k, (to.Green - from.Green) * k,
                            (to.Red - from.Red) * k};
    Real comp[3] = {static_cast<Real>(from.Blue), static_cast<Real>(from.Green),
                    static_cast<Real>(from.Red)};
    for (int s = 1; s <= 30; ++s) {
        int v[3];
        for (int i = 0; i < 3; ++i) {
            comp[i] = static_cast<Real>(static_cast<double>(comp[i]) + step[i]);
            v[i] = static_cast<int>(comp[i]) & 0xFF;
        }
        store(s, nearest(v[0], v[1], v[2]));
    }
}

template <class Real, class Nearest>
void FillLightTable(const Palette& pal, Nearest nearest) {
    const int black = FindNearestColorRange(1, 255, 0, 0, 0, &pal);
    const int white = FindNearestColorRange(1, 255, 255, 255, 255, &pal);
    for (int c = 0; c < 256; ++c) {
        uint8_t* row = LightTable[c];
        row[0] = static_cast<uint8_t>(black);
        row[31] = row[32] = static_cast<uint8_t>(c);
        row[63] = static_cast<uint8_t>(white);
        const PaletteEntry& e = pal.Entries[c];
        Ramp<Real>(e, pal.Entries[black], nearest,
                   [row](int s, int index) { row[31 - s] = static_cast<uint8_t>(index); });
        Ramp<Real>(e, pal.Entries[white], nearest,
                   [row](int s, int index) { row[32 + s] = static_cast<uint8_t>(index); });
    }
}

}  // namespace

void BuildLightTable(const Palette* pal) {
    if (!pal) return;
    FillLightTable<double>(*pal, [pal](int b, int g, int r) {
        return FindNearestColorRange(1, 255, b, g, r, pal);
    });
}

void BuildLightTableHue(const Palette* pal, float factor) {
    if (!pal) return;
    FillLightTable<float>(*pal, [pal, factor](int b, int g, int r) {
        return FindNearestColorHue(b, g, r, pal, factor);
    });
}
