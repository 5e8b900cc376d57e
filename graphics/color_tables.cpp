#include "graphics/color_tables.h"

uint16_t Rgb555Table[256];
uint16_t Rgb565Table[256];
uint32_t Rgb32Table[256];
uint8_t InverseColorMap[32768];
uint8_t LightTable[256][64];

namespace {

constexpr int32_t kStartDistance = 17000000;

int32_t SquaredDistance(const PaletteEntry& e, int blue, int green, int red) {
    const int32_t db = blue - e.Blue, dg = green - e.Green, dr = red - e.Red;
    return db * db + dg * dg + dr * dr;
}

int Compare(int x, int y) { return x > y ? 1 : (x == y ? 2 : 3); }

int ClassOf(const PaletteEntry& e) { return ColorOrderClass(e.Blue, e.Green, e.Red); }

// Strictly smallest distance wins, so the lowest index wins among equals;
// an exact match ends the search. With first > last `first` is returned.
int PlainSearch(int first, int last, int blue, int green, int red, const Palette& pal) {
    int32_t best = kStartDistance;
    int index = first;
    for (int i = first; i <= last; ++i) {
        const int32_t d = SquaredDistance(pal.Entries[i], blue, green, red);
        if (d < best) {
            best = d;
            index = i;
            if (d == 0) break;
        }
    }
    return index;
}

// As the plain search, but an entry whose components stand in the same
// order as the wanted colour's has its distance scaled by factor squared.
// The square of a single-precision factor is exact in double precision and
// is not rounded back to single precision; the scaled distance is truncated.
int HueSearch(int first, int last, int blue, int green, int red, const Palette& pal,
              float factor) {
    const int target = ColorOrderClass(blue, green, red);
    const double square = static_cast<double>(factor) * static_cast<double>(factor);
    int32_t best = kStartDistance;
    int index = first;
    for (int i = first; i <= last; ++i) {
        const PaletteEntry& e = pal.Entries[i];
        int32_t d = SquaredDistance(e, blue, green, red);
        if (ClassOf(e) == target) d = static_cast<int32_t>(d * square);
        if (d < best) {
            best = d;
            index = i;
            if (d == 0) break;
        }
    }
    return index;
}

void FillIndexTables(const Palette& pal) {
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = pal.Entries[i];
        const uint32_t r = e.Red, g = e.Green, b = e.Blue;
        Rgb555Table[i] = static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        Rgb565Table[i] = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        Rgb32Table[i] = r << 16 | g << 8 | b;
    }
}

// Each inverse-map cell takes the colour of its low corner.
template <class Nearest>
void FillInverseMap(Nearest nearest) {
    for (int k = 0; k < 32768; ++k) {
        const int blue = (k & 31) * 8, green = ((k >> 5) & 31) * 8, red = ((k >> 10) & 31) * 8;
        InverseColorMap[k] = static_cast<uint8_t>(nearest(blue, green, red));
    }
}

}  // namespace

int ColorOrderClass(int blue, int green, int red) {
    blue &= 0xFF;
    green &= 0xFF;
    red &= 0xFF;
    return Compare(green, red) * 256 + Compare(blue, red) * 16 + Compare(blue, green);
}

int FindNearestColorRange(int first, int last, int blue, int green, int red, const Palette* pal) {
    first &= 0xFF;
    if (!pal) return first;
    return PlainSearch(first, last & 0xFF, blue & 0xFF, green & 0xFF, red & 0xFF, *pal);
}

int FindNearestColorHue(int blue, int green, int red, const Palette* pal, float factor) {
    if (!pal) return 1;
    return HueSearch(1, 255, blue & 0xFF, green & 0xFF, red & 0xFF, *pal, factor);
}

int FindNearestColorHueRange(int first, int last, int blue, int green, int red,
                             const Palette* pal, float factor) {
    first &= 0xFF;
    if (!pal) return first;
    return HueSearch(first, last & 0xFF, blue & 0xFF, green & 0xFF, red & 0xFF, *pal, factor);
}

void BuildColorTables(const Palette* pal) {
    if (!pal) return;
    FillIndexTables(*pal);
    FillInverseMap([pal](int b, int g, int r) { return PlainSearch(0, 255, b, g, r, *pal); });
}

void BuildColorTablesHue(const Palette* pal, float factor) {
    if (!pal) return;
    FillIndexTables(*pal);
    FillInverseMap(
        [pal, factor](int b, int g, int r) { return HueSearch(1, 255, b, g, r, *pal, factor); });
}
