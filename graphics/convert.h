// Whole-surface pixel-format conversion between 8-bit palette images and
// 16-bit RGB565, and the 3 x 3 smoothing of 16-bit surfaces. These work on
// the whole pixel buffer, row after row from the top, and ignore origins and
// clip windows. The destination comes first; nothing is reported.
#pragma once

#include "graphics/palette.h"
#include "graphics/surface.h"

#include <cstdint>

// The parameter block of the pixel loops. The surface operations fill it
// after their checks; it keeps its last values between calls. A loop does
// nothing when an address, the width or the height is 0.
struct ConvertParamBlock {
    const uint8_t* Source;
    uint8_t* Dest;
    const Palette* Pal;   // palette conversion only
    int32_t Width;
    int32_t Height;
};
extern ConvertParamBlock ConvertParams;

// 8 bpp to 16 bpp through a palette; a null palette converts nothing.
void ConvertSurface8To16Pal(Surface* dst, const Surface* src, const Palette* pal);
// 8 bpp to 16 bpp through Rgb565Table.
void ConvertSurface8To16(Surface* dst, const Surface* src);
// 16 bpp to 8 bpp through InverseColorMap.
void ConvertSurface16To8(Surface* dst, const Surface* src);
// 8-bit indices to Rgb555Table words, reading the source, destination and
// size from ConvertParams (no surface operation leads here).
void Convert8To15Table();

// 3 x 3 box average of a 16 bpp surface into another of the same size.
void SmoothSurface16(Surface* dst, const Surface* src);
