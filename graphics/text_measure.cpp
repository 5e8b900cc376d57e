// Text cursor setters, home and vertical centring, alignment arithmetic and
// the measures. Shared by both depths; nothing here draws.
#include "graphics/text.h"
#include "graphics/text_internal.h"

#include <cstdlib>

namespace {

bool EndsLine(uint8_t c) { return c == 0 || c == 13 || c == 10; }

// Signed advance of one byte as the measures count it.
int64_t MeasureAdvance(uint8_t c) {
    return c == 9 ? TabAdvance() : TextState.GlyphTable[c].Advance;
}

// Distance from the first to the last column over at most n bytes, stopping
// at the end of the first line: |sum of advances| - 1, or 0 for a sum of 0.
int32_t WidthOfLine(const char* s, uint64_t n) {
    if (!TextState.GlyphTable) return 0;
    int64_t sum = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const auto c = static_cast<uint8_t>(s[i]);
        if (EndsLine(c)) break;
        sum += MeasureAdvance(c);
    }
    return sum == 0 ? 0 : static_cast<int32_t>(std::llabs(sum) - 1);
}

bool MeasuresWidth(int32_t mode) { return mode == 1 || mode == 3 || mode == 4 || mode == 5; }

// The x of an alignment mode within [minX, maxX]; a mode outside 0 to 5
// gives the mode itself.
int32_t AlignIn(const char* s, int32_t mode, int64_t minX, int64_t maxX) {
    if (static_cast<uint32_t>(mode) > 5) return mode;
    const int64_t w = MeasuresWidth(mode) ? TextWidth(s) : 0;
    const bool rtl = TextState.RightToLeft != 0;
    int64_t x = TextState.CursorX;
    switch (mode) {
        case 1: x = rtl ? (maxX + minX + w) / 2 : (maxX + minX - w) / 2; break;
        case 2: x = rtl ? maxX : minX; break;
        case 3: x = rtl ? minX + w : maxX - w; break;
        case 4: x = rtl ? minX + w : minX; break;
        case 5: x = rtl ? maxX : maxX - w; break;
        default: break;
    }
    return static_cast<int32_t>(x);
}

void HomeIn(int32_t minX, int32_t maxX, int32_t maxY) {
    TextState.CursorX = TextState.RightToLeft ? maxX : minX;
    TextState.CursorY = static_cast<int32_t>(int64_t{maxY} - TextState.TopOffset);
}

int32_t CenterYIn(int32_t minY, int32_t maxY) {
    return static_cast<int32_t>((int64_t{maxY} + minY) / 2 - TextState.Height / 2 -
                                TextState.CenterOffset);
}

}  // namespace

void SetTextCursorColor(int32_t x, int32_t y, uint32_t colour) {
    TextState.CursorX = x;
    TextState.CursorY = y;
    TextState.Color = colour;
}

void SetTextCursor(int32_t x, int32_t y) {
    TextState.CursorX = x;
    TextState.CursorY = y;
}

void SetTextColor(uint32_t colour) { TextState.Color = colour; }

void HomeTextCursor() {
    HomeIn(CurrentSurface.MinX, CurrentSurface.MaxX, CurrentSurface.MaxY);
}

void HomeTextCursorInView(const View* v) { HomeIn(v->MinX, v->MaxX, v->MaxY); }

int32_t TextCenterY() { return CenterYIn(CurrentSurface.MinY, CurrentSurface.MaxY); }

int32_t TextCenterYInView(const View* v) { return CenterYIn(v->MinY, v->MaxY); }

int32_t TextAlignX(const char* s, int32_t mode) {
    return AlignIn(s, mode, CurrentSurface.MinX, CurrentSurface.MaxX);
}

int32_t TextAlignXInView(const View* v, const char* s, int32_t mode) {
    return AlignIn(s, mode, v->MinX, v->MaxX);
}

int32_t TextWidth(const char* s) { return WidthOfLine(s, UINT64_MAX); }

int32_t TextWidthN(const char* s, int32_t n) {
    return n <= 0 ? 0 : WidthOfLine(s, static_cast<uint64_t>(n));
}

// Characters of the first line whose absolute advances add up to less than
// `width`; the width is compared unsigned, so a negative one never stops.
int32_t TextFitCount(const char* s, int32_t width) {
    if (!TextState.GlyphTable || width == 0) return 0;
    const uint64_t limit = static_cast<uint32_t>(width);
    uint64_t sum = 0;
    int64_t count = 0;
    for (; !EndsLine(static_cast<uint8_t>(*s)); ++s, ++count) {
        sum += static_cast<uint64_t>(std::llabs(MeasureAdvance(static_cast<uint8_t>(*s))));
        if (sum >= limit) break;
    }
    return static_cast<int32_t>(count);
}
