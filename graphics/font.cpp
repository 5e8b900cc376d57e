#include "graphics/font.h"

#include <cstdlib>

Font TextState{};

void FreeFont(Font* font) {
    // The current font shares the block; once it is freed, TextState must not
    // keep drawing from it, so it falls back to "no font" (draws and measures
    // nothing) until the next SetFont.
    Glyph* block = font->GlyphTable;
    if (block && TextState.GlyphTable == block) TextState.GlyphTable = nullptr;
    std::free(block);
    font->GlyphTable = nullptr;
    font->Height = 0;
    font->LineStep = 0;
    font->CenterOffset = 0;
    font->TopOffset = 0;
    font->RightToLeft = 0;
    TextState.Color = 0;
}

void SetFont(const Font* font) { TextState = *font; }

void GetFont(Font* out) { *out = TextState; }
