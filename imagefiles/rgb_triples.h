// Colour tables stored as R, G, B byte triples (PCX and GIF).
#pragma once

#include "graphics/palette.h"

#include <cstdint>

// All 256 entries of P from 768 bytes; each entry's fourth byte is kept.
void PaletteFromRgbTriples(const uint8_t* rgb, Palette* P);
// The first count entries of P as 3 x count bytes.
void PaletteToRgbTriples(const Palette* P, int count, uint8_t* rgb);
