// Nearest-colour matching in a palette and the global tables built from a
// palette: index to RGB555, RGB565 and 32-bit colour, the inverse map from
// RGB555 to the nearest index, and the table of 64 light levels per colour.
#pragma once

#include "graphics/palette.h"

#include <cstdint>

extern uint16_t Rgb555Table[256];
extern uint16_t Rgb565Table[256];
extern uint32_t Rgb32Table[256];
extern uint8_t InverseColorMap[32768];   // palette index by RGB555 value
extern uint8_t LightTable[256][64];      // [colour][level], level 0 dark, 63 bright

// Colour components and range bounds count by their low 8 bits. A null
// palette gives the starting index (first, or 1) and builds nothing.
int FindNearestColorRange(int first, int last, int blue, int green, int red, const Palette* pal);
int FindNearestColorHue(int blue, int green, int red, const Palette* pal, float factor);
int FindNearestColorHueRange(int first, int last, int blue, int green, int red,
                             const Palette* pal, float factor);
int ColorOrderClass(int blue, int green, int red);

void BuildColorTables(const Palette* pal);
void BuildColorTablesHue(const Palette* pal, float factor);
void BuildLightTable(const Palette* pal);
void BuildLightTableHue(const Palette* pal, float factor);
