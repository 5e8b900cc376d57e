// Helpers shared by the text drawing and the text measures.
#pragma once

#include "graphics/font.h"

#include <cstdint>

// The signed distance a TAB moves the cursor with the current font: the tab
// width times the space glyph's advance. Callers have checked the font.
inline int64_t TabAdvance() {
    return int64_t{TextState.TabWidth} * TextState.GlyphTable[' '].Advance;
}
