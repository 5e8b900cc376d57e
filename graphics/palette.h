// The 256-entry colour table of 8-bit images and screens: four bytes per
// entry, blue, green, red and a fourth byte that carries nothing.
#pragma once

#include <cstdint>

struct PaletteEntry {
    uint8_t Blue, Green, Red, Unused;
};

struct Palette {
    PaletteEntry Entries[256];
};

static_assert(sizeof(Palette) == 1024, "a palette is 256 entries of 4 bytes");
