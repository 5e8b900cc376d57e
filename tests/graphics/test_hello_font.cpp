// The interface font that the build generates into the build directory.
#include "graphics/font_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string FontPath() {
    const char* dir = std::getenv("ZOLT_BUILD_DIR");
    return std::string(dir ? dir : ".") + "/hello.chr";
}

bool Printable(int c) { return (c >= 32 && c <= 126) || c >= 160; }

}  // namespace

TEST(HelloFont, CoversLatin1WithLineMetricsThatFitItsCell) {
    FontGuard g;
    ASSERT_EQ(LoadFontFile(&g.f, FontPath().c_str()), 1) << FontPath();
    const Font& f = g.f;
    EXPECT_GE(f.Height, 10);
    EXPECT_LE(f.Height, 14);
    EXPECT_EQ(f.RightToLeft, 0);
    // The cell runs from CenterOffset to TopOffset around the cursor's y.
    EXPECT_EQ(f.TopOffset - f.CenterOffset, f.Height - 1);
    const int advance = f.GlyphTable['M'].Advance;
    EXPECT_GT(advance, 0);
    for (int c = 1; c < 256; ++c) {
        const Glyph& gl = f.GlyphTable[c];
        if (!Printable(c)) {
            EXPECT_EQ(gl.Advance, 0) << c;
            EXPECT_EQ(gl.Rows, 0) << c;
            continue;
        }
        EXPECT_EQ(gl.Advance, advance) << c;
        EXPECT_EQ(gl.Rows == 0, c == ' ' || c == 0xA0) << "ink of " << c;
        EXPECT_LE(gl.Width, advance) << c;
        EXPECT_GE(gl.OffsetY, f.CenterOffset) << c;
        EXPECT_LE(gl.OffsetY + gl.Rows - 1, f.TopOffset) << c;
    }
    // Latin-1 byte values: accented letters differ from their base letters.
    for (const char* pair : {"e\xE9", "e\xE8", "a\xE0", "u\xF9", "c\xE7", "i\xEE", "y\xFF"}) {
        const Glyph& base = f.GlyphTable[static_cast<uint8_t>(pair[0])];
        const Glyph& accented = f.GlyphTable[static_cast<uint8_t>(pair[1])];
        EXPECT_TRUE(base.Rows != accented.Rows || base.OffsetY != accented.OffsetY) << pair;
    }
}

TEST(HelloFont, DrawsALineCentredInAButton) {
    FontGuard g;
    ASSERT_EQ(LoadFontFile(&g.f, FontPath().c_str()), 1) << FontPath();
    SetFont(&g.f);
    // The inner area of a 20-pixel-high button, 3 pixels in from each edge.
    Target16 t(400, 14);
    const char* text = "Ouvrir \xE9t\xE9 \xE0 l'h\xF4tel, \xE7\xE0 co\xFBte 12\xB0 \xA3 \xA7 \xB5\xB2";
    const int32_t y = TextCenterY();
    EXPECT_GE(y + TextState.CenterOffset, 0);
    EXPECT_LE(y + TextState.TopOffset, 13);
    TextState.CursorY = y;
    SetTextColor(0xFFFF);
    const int32_t x = DrawTextAligned16(text, 1);
    const int32_t w = TextWidth(text);
    EXPECT_EQ(x, (399 - w) / 2);
    EXPECT_EQ(TextState.CursorX, x + w + 1);
    EXPECT_GT(t.Count(0xFFFF), 200);
    // Ink stays inside the text's columns and its line's cell.
    for (int yy = 0; yy < 14; ++yy) {
        for (int xx = 0; xx < 400; ++xx) {
            if (t.At(xx, yy) != 0xFFFF) continue;
            EXPECT_GE(xx, x);
            EXPECT_LE(xx, x + w);
            EXPECT_GE(yy, y + TextState.CenterOffset);
            EXPECT_LE(yy, y + TextState.TopOffset);
        }
    }
    TextState = Font{};
}
