// Bitmap fonts: the "FCHR" file loaders, the in-memory font record with its
// table of 256 glyphs, and the one current font `TextState`.
#pragma once

#include <cstdint>

// One glyph of a font, indexed by its character byte. The bitmap holds
// `Rows` rows from the bottom row upward; each row is one little-endian
// 32-bit word (two for widths 33 to 64), bit 0 the leftmost pixel.
struct Glyph {
    const uint8_t* Bitmap;  // first (bottom) row inside the font's glyph data
    int8_t Advance;         // cursor move over the glyph; negative: right to left
    int8_t OffsetY;         // bottom row relative to the cursor's y
    uint8_t Rows;
    uint8_t Width;          // pixels, at most 64
};

// A caller-owned font record. A loaded record owns `GlyphTable`: one heap
// block of 256 glyph entries followed by the glyph data.
struct Font {
    Glyph* GlyphTable;     // null when no font is loaded
    uint8_t Height;        // line height in pixels
    uint8_t LineStep;      // rows a line feed moves the cursor down
    int8_t CenterOffset;   // subtracted when one line is centred vertically
    int8_t TopOffset;      // top of the clip window down to the first line's cursor
    uint8_t RightToLeft;   // non-zero: alignment, CR and LF mirror
    uint8_t TabWidth;      // a TAB moves by this many space advances
    int32_t CursorX;       // text cursor relative to the current surface's origin
    int32_t CursorY;
    uint32_t Color;        // low byte (8 bits) or low 16 bits (16 bits) is drawn
};

constexpr int kFontHeaderSize = 2176;
constexpr int kFontGlyphCount = 256;
constexpr int kFontMaxGlyphWidth = 64;

// The current font: its cursor and colour are the live text cursor and colour.
extern Font TextState;

int LoadFontFile(Font* font, const char* path);
int LoadFont(Font* font, const void* data, uint32_t length);
void FreeFont(Font* font);
void SetFont(const Font* font);
void GetFont(Font* out);

// Bytes of one bitmap row of a glyph of the given width.
inline uint32_t GlyphRowBytes(uint32_t width) { return width <= 32 ? 4u : 8u; }
