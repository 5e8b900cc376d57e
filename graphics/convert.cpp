#include "graphics/convert.h"

#include "graphics/color_tables.h"
#include "graphics/pixel.h"
#include "graphics/pixel_access.h"

ConvertParamBlock ConvertParams{};

using namespace gfx_internal;

namespace {

bool SameSize(const Surface* dst, const Surface* src) {
    return dst->Width == src->Width && dst->Height == src->Height;
}

// The checks of every surface operation, in order: both records, their
// depths (exact values), equal sizes. On success the parameter block is
// filled from the two buffers.
bool Prepare(Surface* dst, int dstBpp, const Surface* src, int srcBpp, const Palette* pal) {
    if (!dst || !src) return false;
    if (dst->Bpp != dstBpp || src->Bpp != srcBpp) return false;
    if (!SameSize(dst, src)) return false;
    ConvertParams = {src->Pixels, dst->Pixels, pal, src->Width, src->Height};
    return true;
}

int64_t PixelCount(const ConvertParamBlock& p) {
    if (!p.Source || !p.Dest || p.Width <= 0 || p.Height <= 0) return 0;
    return int64_t{p.Width} * p.Height;
}

// Every 8-bit index becomes table[index] as a 16-bit word.
void IndexedTo16(const ConvertParamBlock& p, const uint16_t* table) {
    const int64_t n = PixelCount(p);
    const uint8_t* s = p.Source;
    uint8_t* d = p.Dest;
    for (int64_t i = 0; i < n; ++i) Store16(d + 2 * i, table[s[i]]);
}

}  // namespace

void ConvertSurface8To16Pal(Surface* dst, const Surface* src, const Palette* pal) {
    if (!Prepare(dst, 16, src, 8, pal) || !ConvertParams.Pal) return;
    uint16_t table[256];
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = ConvertParams.Pal->Entries[i];
        table[i] = PackRgb565(e.Red, e.Green, e.Blue);
    }
    IndexedTo16(ConvertParams, table);
}

void ConvertSurface8To16(Surface* dst, const Surface* src) {
    if (Prepare(dst, 16, src, 8, nullptr)) IndexedTo16(ConvertParams, Rgb565Table);
}

void Convert8To15Table() { IndexedTo16(ConvertParams, Rgb555Table); }

void ConvertSurface16To8(Surface* dst, const Surface* src) {
    if (!Prepare(dst, 8, src, 16, nullptr)) return;
    const int64_t n = PixelCount(ConvertParams);
    const uint8_t* s = ConvertParams.Source;
    uint8_t* d = ConvertParams.Dest;
    for (int64_t i = 0; i < n; ++i) {
        // Blue, the upper five bits of green and red as an RGB555 index.
        const uint32_t p = Load16(s + 2 * i);
        d[i] = InverseColorMap[(p & 0x1F) | ((p >> 6) << 5)];
    }
}
