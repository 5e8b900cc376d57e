/*
 * Tests measuring, aligning and drawing text on strings whose widths can be worked out by hand.
 * Two globals carry the state: TextState holds the current font and cursor, and CurrentSurface
 * holds the window that text is aligned to and clipped by. A drawing test loads a font, sets the
 * cursor and colour, draws, then reads pixels back, usually as rows of dots and hashes. A
 * right-to-left font has negative advances, and its x is the rightmost column.
 */
#include "graphics/font_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads a font image and makes it current for the test's duration.
struct CurrentFont {
    FontGuard g;
    explicit CurrentFont(const FontImage& img) {
        // EXPECT, since a fatal ASSERT cannot return from a constructor.
        EXPECT_TRUE(g.Load(img));
        SetFont(&g.f);
    }
    // Runs before g is destroyed, so TextState no longer refers to the font by the time it is
    // released.
    ~CurrentFont() { TextState = Font{}; }
};

// Every glyph a one-row solid block 8 wide advancing 8 (or -8 right to
// left), a space advancing 4 (-4), line step 10.
FontImage Blocks(bool rtl) {
    FontImage img = FontImage::Uniform(rtl ? -8 : 8, 8, 1);
    img.glyphs[' '] = {static_cast<int8_t>(rtl ? -4 : 4), 0, 0, {}};
    img.glyphs['z'] = {0, 0, 0, {}};
    img.height = 10;
    img.rtl = rtl;
    return img;
}

std::string Span(int from, int to, int n) {  // '#' over [from, to] in n columns
    std::string r(n, '.');
    // A start past the end leaves only dots; Span(1, 0, n) is the tests' way to say nothing drawn.
    for (int x = std::max(from, 0); x <= std::min(to, n - 1); ++x) r[x] = '#';
    return r;
}

}  // namespace

TEST(Text, WithoutAFontNothingIsDrawnOrMeasured) {
    Target16 t(32, 16);
    TextState = Font{};
    SetTextCursorColor(3, 4, 0xFFFF);
    DrawText16("abc\n\t\r");
    EXPECT_EQ(TextState.CursorX, 3);
    EXPECT_EQ(TextState.CursorY, 4);
    EXPECT_EQ(TextWidth("abc"), 0);
    EXPECT_EQ(TextWidthN("abc", 2), 0);
    EXPECT_EQ(TextFitCount("abc", 10), 0);
    // The aligned entries still store and give their x.
    EXPECT_EQ(DrawTextAligned16("abc", 5), 31);
    EXPECT_EQ(TextState.CursorX, 31);
    EXPECT_EQ(t.Count(0xFFFF), 0);
    TextState = Font{};
}

TEST(Text, Measures) {
    for (bool rtl : {false, true}) {
        CurrentFont font(Blocks(rtl));
        // A width is the sum of the advances less 1, sign dropped, so both directions share these
        // tables: A, tab, B is 8 + 8 x 4 + 8 - 1 = 47. Measuring stops at a line end, and a sum of
        // 0 stays 0.
        struct W { const char* s; int32_t w; } widths[] = {
            {"", 0}, {"A", 7}, {"AB", 15}, {"AB\nCD", 15}, {"AB\rCD", 15}, {"\nAB", 0},
            {"A\tB", 47}, {"zz", 0}, {"zAz", 7},
        };
        for (const auto& c : widths) EXPECT_EQ(TextWidth(c.s), c.w) << c.s << " rtl " << rtl;
        struct N { const char* s; int32_t n, w; } firstN[] = {
            {"ABCD", 3, 23}, {"ABCD", 0, 0}, {"ABCD", -5, 0}, {"ABCD", 99, 31}, {"AB\nCD", 4, 15},
            {"A\tB", 2, 39},
        };
        for (const auto& c : firstN) EXPECT_EQ(TextWidthN(c.s, c.n), c.w) << c.s << " " << c.n;
        // A character fits while the advances so far stay below the width: three take 24, so 25
        // holds them and 24 holds two. A width of -1 sets no limit.
        struct F { const char* s; int32_t width, count; } fits[] = {
            {"ABCD", 24, 2}, {"ABCD", 25, 3}, {"ABCD", 0, 0},   {"AB", 100, 2},   {"ABCD", -1, 4},
            {"AB\nCD", 100, 2}, {"A\tB", 41, 2}, {"A\tB", 40, 1}, {"ABCD", 8, 0}, {"ABCD", 9, 1},
        };
        for (const auto& c : fits) {
            EXPECT_EQ(TextFitCount(c.s, c.width), c.count) << c.s << " in " << c.width << " rtl " << rtl;
        }
    }
}

TEST(Text, ControlCharactersMoveTheCursor) {
    struct Case { bool rtl; const char* s; int32_t x, y; } cases[] = {
        {false, "A\tA", 58, 20},  // 8 + 8 x 4 + 8
        {false, "AB\rC", 13, 20}, {false, "AB\nC", 13, 10}, {false, "\n\n", 5, 0},
        {false, "z", 10, 20},
        {true, "A\tA", -38, 20},  // -8 - 32 - 8
        {true, "AB\rC", 82, 20},  {true, "AB\nC", 82, 10},  {true, "\r", 90, 20},
    };
    Target16 t(100, 40);
    // Return sends the cursor to the window's starting edge, 5 or, right to left, 90; newline does
    // so too and lowers y by 10. After one more glyph that is 13 or 82.
    t.Clip(5, 0, 90, 30);
    for (const auto& c : cases) {
        CurrentFont font(Blocks(c.rtl));
        SetTextCursorColor(10, 20, 0xFFFF);
        DrawText16(c.s);
        EXPECT_EQ(TextState.CursorX, c.x) << c.s << " rtl " << c.rtl;
        EXPECT_EQ(TextState.CursorY, c.y) << c.s << " rtl " << c.rtl;
    }
}

TEST(Text, AlignmentModes) {
    // "AB" is 15 wide; the window runs from 0 to 99.
    struct Case { bool rtl; int32_t mode, x; } cases[] = {
        {false, 0, 30}, {false, 1, 42}, {false, 2, 0},  {false, 3, 84}, {false, 4, 0},
        {false, 5, 84}, {false, 6, 6},  {false, -1, -1},
        {true, 0, 30},  {true, 1, 57},  {true, 2, 99},  {true, 3, 15},  {true, 4, 15},
        {true, 5, 99},  {true, 6, 6},   {true, -2, -2},
    };
    // Centred is (0 + 99 - 15) / 2 = 42, or + 15 and 57 right to left. Modes 2 and 3 follow the
    // reading direction, start then end, while 4 and 5 are left and right in either. Mode 0 keeps
    // the cursor's x; a mode outside 0 to 5 is returned as given and nothing is drawn.
    for (const auto& c : cases) {
        Target16 t(100, 4);
        CurrentFont font(Blocks(c.rtl));
        SetTextCursorColor(30, 1, 0xFFFF);
        EXPECT_EQ(TextAlignX("AB", c.mode), c.x);
        EXPECT_EQ(TextState.CursorX, 30);
        EXPECT_EQ(DrawTextAligned16("AB", c.mode), c.x) << c.mode << " rtl " << c.rtl;
        const bool valid = c.mode >= 0 && c.mode <= 5;
        // Left to right x is the leftmost column, right to left the rightmost.
        const int left = c.rtl ? c.x - 15 : c.x;
        EXPECT_EQ(t.Row(1, 0, 99, 0xFFFF), valid ? Span(left, left + 15, 100) : Span(1, 0, 100))
            << "mode " << c.mode << " rtl " << c.rtl;
        // The cursor moves by the full advances, 16, not by the measured 15.
        EXPECT_EQ(TextState.CursorX, valid ? c.x + (c.rtl ? -16 : 16) : 30);
    }
}

TEST(Text, AlignmentInViewRoundsTowardZero) {
    const View v{123, 456, -10, 0, -50, 0};  // origin fields are not read
    for (bool rtl : {false, true}) {
        CurrentFont font(Blocks(rtl));
        // -75 / 2 has to come out as -37; an arithmetic shift would give -38.
        EXPECT_EQ(TextAlignXInView(&v, "AB", 1), rtl ? -22 : -37);  // (-60 -/+ 15) / 2
        EXPECT_EQ(TextAlignXInView(&v, "AB", 3), rtl ? -35 : -25);
        EXPECT_EQ(TextAlignXInView(&v, "AB", 2), rtl ? -10 : -50);
    }
}

TEST(Text, OnlyTheFirstLineIsAligned) {
    Target16 t(100, 20);
    CurrentFont font(Blocks(false));
    SetTextCursorColor(0, 15, 0xFFFF);
    EXPECT_EQ(DrawTextAligned16("AB\nCD", 1), 42);
    EXPECT_EQ(t.Row(15, 0, 99, 0xFFFF), Span(42, 57, 100));
    // The newline went to the window's left edge, not back to x 42.
    EXPECT_EQ(t.Row(5, 0, 99, 0xFFFF), Span(0, 15, 100));
    EXPECT_EQ(t.Count(0xFFFF), 32);
}

TEST(Text, GlyphBitsAndOffsets) {
    FontImage img;
    // Bottom row: columns 0, 33 and 63; the row above: column 1; the bottom
    // row sits 2 rows above the cursor.
    img.glyphs['g'] = {70, 2, 64, {1 | (uint64_t{1} << 33) | (uint64_t{1} << 63), 2}};
    img.glyphs['h'] = {3, -1, 3, {5}};  // bits beyond the width are ignored below
    img.glyphs['i'] = {2, 0, 2, {0xFF}};
    CurrentFont font(img);
    Target16 t(80, 8);
    SetTextCursorColor(1, 3, 0xF81F);
    DrawText16("ghi");
    EXPECT_EQ(TextState.CursorX, 76);
    // Bit 0 is a glyph's leftmost column. From x 1, bits 0, 33 and 63 land on 1, 34 and 64; h
    // starts at 1 + 70 = 71 one row below the cursor, and i at 74 draws only its two columns of
    // the eight set bits.
    std::string bottom(80, '.'), above(80, '.'), low(80, '.'), base(80, '.');
    bottom[1] = bottom[34] = bottom[64] = '#';
    above[2] = '#';
    low[71] = low[73] = '#';
    base[74] = base[75] = '#';
    EXPECT_EQ(t.Row(5, 0, 79, 0xF81F), bottom);
    EXPECT_EQ(t.Row(6, 0, 79, 0xF81F), above);
    EXPECT_EQ(t.Row(2, 0, 79, 0xF81F), low);
    EXPECT_EQ(t.Row(3, 0, 79, 0xF81F), base);
    EXPECT_EQ(t.Count(0xF81F), 8);
}

TEST(Text, GlyphsAreClippedToTheWindow) {
    FontImage img;
    img.glyphs['W'] = {50, 0, 48, std::vector<uint64_t>(3, FontImage::Ones(48))};
    img.glyphs['N'] = {42, 0, 40, std::vector<uint64_t>(3, FontImage::Ones(40))};
    // Only columns 36 to 39 are set, so dropping 30 cut columns without shifting the bits to match
    // would show.
    img.glyphs['S'] = {40, 0, 40, std::vector<uint64_t>(3, uint64_t{0xF} << 36)};
    struct Case {
        const char* what;
        int minX, minY, maxX, maxY, x, y;
        char glyph;
        int from, to, rows;  // drawn columns and rows per row drawn
    } cases[] = {
        {"left edge cuts 40 of 48", 40, 0, 119, 9, 0, 2, 'W', 40, 47, 3},
        {"left edge keeps each column's own bit", 30, 0, 119, 9, 0, 2, 'S', 36, 39, 3},
        {"right edge cuts 20 of 40", 0, 0, 59, 9, 40, 2, 'N', 40, 59, 3},
        {"inside", 0, 0, 119, 9, 10, 2, 'W', 10, 57, 3},
        {"rows cut at both ends", 0, 3, 119, 3, 10, 2, 'N', 10, 49, 1},
        {"wholly right", 0, 0, 119, 9, 120, 2, 'W', 1, 0, 0},
        {"wholly left", 0, 0, 119, 9, -48, 2, 'W', 1, 0, 0},
        {"wholly below", 0, 0, 119, 9, 10, -3, 'W', 1, 0, 0},
        {"wholly above", 0, 0, 119, 9, 10, 10, 'W', 1, 0, 0},
        {"empty window", 50, 0, 49, 9, 10, 2, 'W', 1, 0, 0},
    };
    CurrentFont font(img);
    for (const auto& c : cases) {
        Target16 t(120, 10);
        t.Clip(c.minX, c.minY, c.maxX, c.maxY);
        const char s[] = {c.glyph, 0};
        SetTextCursorColor(c.x, c.y, 0x07E0);
        DrawText16(s);
        // The cursor advances in full even when no pixel falls inside the window.
        EXPECT_EQ(TextState.CursorX, c.x + img.glyphs[int(c.glyph)].advance) << c.what;
        int rows = 0;
        for (int y = 0; y < 10; ++y) {
            const std::string row = t.Row(y, 0, 119, 0x07E0);
            // Blank rows are skipped and the rest counted, which checks clipping by rows apart
            // from clipping by columns.
            if (row == std::string(120, '.')) continue;
            ++rows;
            EXPECT_EQ(row, Span(c.from, c.to, 120)) << c.what << " row " << y;
        }
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

TEST(Text, EightBitDrawingWritesTheLowByte) {
    CurrentFont font(Blocks(false));
    Surface s{};
    ASSERT_EQ(CreateSurface(&s, 20, 3, 8), 1);
    std::memset(s.Pixels, 0, size_t(s.Size));
    SetCurrentSurface(&s);
    SetTextColor(0x12AB);
    EXPECT_EQ(DrawTextAlignedAtY8(1, "A", 5), 12);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(*SurfacePixelAt(s, x, 1, 1), x >= 12 ? 0xAB : 0) << x;
        EXPECT_EQ(*SurfacePixelAt(s, x, 0, 1), 0) << x;
    }
    DrawTextAt8(0, 0, "A");
    EXPECT_EQ(*SurfacePixelAt(s, 7, 0, 1), 0xAB);
    EXPECT_EQ(TextState.CursorX, 8);
    // Cleared first, so the global does not keep a pointer to freed pixels.
    CurrentSurface = Surface{};
    DestroySurface(&s);
}

TEST(Text, HomeAndVerticalCentre) {
    struct Case {
        int minX, minY, maxX, maxY;
        uint8_t height;
        int8_t top, centre;
        bool rtl;
        // homeY is maxY less top: 479 - 12 = 467. centreY is the window's middle less half the
        // height and less centre, halves rounded toward zero: 239 - 7 - 2 = 230.
        int32_t homeX, homeY, centreY;
    } cases[] = {
        {0, 0, 639, 479, 15, 12, 2, false, 0, 467, 230},
        {0, 0, 639, 479, 15, 12, 2, true, 639, 467, 230},
        {0, 0, 13, 13, 12, 9, -2, false, 0, 4, 2},  // a 20-pixel button's inner area
        {3, -5, 10, 0, 4, -3, 0, false, 3, 3, -4},  // -5 / 2 rounds toward zero
        {0, 0, 0, 0, 11, 0, -1, false, 0, 0, -4},
    };
    for (const auto& c : cases) {
        FontImage img;
        img.height = c.height;
        img.top = c.top;
        img.centre = c.centre;
        img.rtl = c.rtl;
        CurrentFont font(img);
        const View v{0, 0, c.maxX, c.maxY, c.minX, c.minY};
        HomeTextCursorInView(&v);
        EXPECT_EQ(TextState.CursorX, c.homeX);
        EXPECT_EQ(TextState.CursorY, c.homeY);
        EXPECT_EQ(TextCenterYInView(&v), c.centreY);
        CurrentSurface.MinX = c.minX;
        CurrentSurface.MinY = c.minY;
        CurrentSurface.MaxX = c.maxX;
        CurrentSurface.MaxY = c.maxY;
        // A far-off cursor proves that going home sets both coordinates; TextCenterY afterwards
        // must not move y.
        TextState.CursorX = TextState.CursorY = 1000;
        HomeTextCursor();
        EXPECT_EQ(TextState.CursorX, c.homeX);
        EXPECT_EQ(TextState.CursorY, c.homeY);
        EXPECT_EQ(TextCenterY(), c.centreY);
        EXPECT_EQ(TextState.CursorY, c.homeY);
        CurrentSurface = Surface{};
    }
}

TEST(Text, InViewEntriesDrawInTheNarrowedWindowAndKeepIt) {
    Target16 t(64, 20);
    CurrentFont font(Blocks(false));
    const View widget{10, 2, 39, 15, 0, 0};
    ClipSurfaceView(&CurrentSurface, &widget);
    View before{}, after{};
    GetSurfaceViewAbs(&CurrentSurface, &before);
    // The view handed to these drawing calls plays no part in them: text goes by the current
    // window, and these bounds would give wildly different results.
    const View unread{-999, -999, -999, -999, 999, 999};
    SetTextColor(0xFFFF);
    TextState.CursorY = 3;
    EXPECT_EQ(DrawTextInView16(&unread, "AB", 3), 24);  // 39 - 15
    // The window's origin is at column 10 and row 2, so relative (24, 3) is read back at (34, 5).
    EXPECT_EQ(t.Row(5, 0, 63, 0xFFFF), Span(34, 49, 64));
    EXPECT_EQ(DrawTextAtInView16(&unread, 5, 7, "A"), 5);
    EXPECT_EQ(TextState.CursorX, 13);
    EXPECT_EQ(TextState.CursorY, 7);
    EXPECT_EQ(t.Row(9, 0, 63, 0xFFFF), Span(15, 22, 64));
    EXPECT_EQ(DrawTextAlignedAtYInView16(&unread, 11, "AAAAAAAA", 2), 0);
    EXPECT_EQ(t.Row(13, 0, 63, 0xFFFF), Span(10, 49, 64));  // cut at the window's edge
    EXPECT_EQ(TextState.CursorY, 11);
    GetSurfaceViewAbs(&CurrentSurface, &after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(DrawTextInView16(&unread, "A", 7), 7);
    EXPECT_EQ(DrawTextAlignedAtYInView8(&unread, 1, "A", 9), 9);  // bad modes draw nothing
    EXPECT_EQ(t.Count(0xFFFF), 16 + 8 + 40);
}
