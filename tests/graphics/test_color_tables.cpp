#include "graphics/graphics.h"

#include <gtest/gtest.h>

namespace {

Palette GreyRamp() {
    Palette p{};
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        p.Entries[i] = {v, v, v, 0};
    }
    return p;
}

// A palette of one far colour with a few entries set.
Palette Sparse(std::initializer_list<std::pair<int, PaletteEntry>> entries) {
    Palette p{};
    for (auto& e : p.Entries) e = {0, 0, 200, 0};
    for (const auto& [i, e] : entries) p.Entries[i] = e;
    return p;
}

}  // namespace

TEST(ColorOrder, Classes) {
    struct Case {
        int b, g, r, expected;
    } cases[] = {
        {0, 0, 255, 0x0332},   {7, 7, 7, 0x0222},   {0, 0, 0, 0x0222},  {255, 0, 0, 0x0211},
        {10, 20, 30, 0x0333},  {30, 20, 10, 0x0111}, {10, 30, 20, 0x0133},
        {0x110, 0x20, 0x30, 0x0333},  // low 8 bits only
    };
    for (const auto& c : cases) EXPECT_EQ(ColorOrderClass(c.b, c.g, c.r), c.expected) << c.b;
}

TEST(NearestColor, PlainSearch) {
    const Palette p = Sparse({{3, {10, 10, 10, 0}}, {5, {50, 60, 70, 0}}, {9, {50, 60, 70, 0}},
                              {12, {12, 10, 10, 0}}, {14, {8, 10, 10, 0}}});
    struct Case {
        int first, last, b, g, r, expected;
    } cases[] = {
        {0, 255, 50, 60, 70, 5},   // exact match stops the search before entry 9
        {6, 255, 50, 60, 70, 9},
        {4, 255, 10, 10, 10, 12},  // entries 12 and 14 tie at distance 4: the lower wins
        {13, 255, 10, 10, 10, 14},
        {10, 5, 50, 60, 70, 10},   // empty range: first as given
        {0x103, 0x1FF, 10, 10, 10, 3},  // bounds by their low 8 bits
        {0, 255, 0x132, 0x13C, 0x146, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNearestColorRange(c.first, c.last, c.b, c.g, c.r, &p), c.expected)
            << c.first << ".." << c.last;
    EXPECT_EQ(FindNearestColorRange(7, 200, 1, 2, 3, nullptr), 7);
}

TEST(NearestColor, HueWeighting) {
    // Target (b 10, g 20, r 25), class 0x0333. Entry 1 is of another class at
    // distance 81; entry 2 of the same class at distance 400. The square of
    // 0.45f scales 400 to 80.99999 and truncates to 80, so
    // entry 2 wins; a decimal 0.2025 would tie at 81 and keep entry 1.
    const Palette p = Sparse({{0, {10, 20, 25, 0}}, {1, {10, 29, 25, 0}}, {2, {10, 20, 45, 0}},
                              {3, {10, 28, 25, 0}}});
    struct Case {
        int first, last;
        float factor;
        int expected;
    } cases[] = {
        {1, 2, 0.45f, 2},
        {1, 2, 1.0f, 1},
        {2, 3, 0.45f, 3},  // distance 64 of another class beats the scaled 80
        {0, 3, 0.45f, 0},  // the range form may return 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNearestColorHueRange(c.first, c.last, 10, 20, 25, &p, c.factor), c.expected)
            << c.first << ".." << c.last << " x" << c.factor;
    // The full form never looks at entry 0, even when it is the exact colour.
    EXPECT_EQ(FindNearestColorHue(10, 20, 25, &p, 0.45f), 3);
    Palette exactAtZero = Sparse({{0, {1, 2, 3, 0}}});
    EXPECT_EQ(FindNearestColorHue(1, 2, 3, &exactAtZero, 0.45f), 1);
    EXPECT_EQ(FindNearestColorHue(1, 2, 3, nullptr, 0.45f), 1);
    EXPECT_EQ(FindNearestColorHueRange(9, 20, 1, 2, 3, nullptr, 0.45f), 9);
}

// The same-class distance is scaled by the exact square of the factor. For
// 0.19f that square is 0.03609999909..., so distance 10000 of entry 2 scales
// to 360 and beats entry 1 at 361; a square first rounded to single
// precision (0.0361000001...) would give 361 and keep entry 1.
TEST(NearestColor, HueScaleUsesTheExactSquare) {
    const Palette p = Sparse({{1, {41, 50, 40, 0}}, {2, {120, 114, 88, 0}}});
    EXPECT_EQ(FindNearestColorHueRange(1, 2, 60, 50, 40, &p, 0.19f), 2);
}

TEST(ColorTables, GreyRamp) {
    const Palette p = GreyRamp();
    BuildColorTables(&p);
    EXPECT_EQ(InverseColorMap[0], 0);
    EXPECT_EQ(Rgb565Table[255], 0xFFFF);
    EXPECT_EQ(Rgb555Table[255], 0x7FFF);
    EXPECT_EQ(Rgb32Table[255], 0xFFFFFFu);
    EXPECT_EQ(Rgb565Table[0x87], (0x87 >> 3) << 11 | (0x87 >> 2) << 5 | (0x87 >> 3));
    EXPECT_EQ(Rgb555Table[0x87], (0x87 >> 3) * 0x421);
    // A cell holds the index nearest to its low corner, (k & 31) x 8 per channel.
    EXPECT_EQ(InverseColorMap[0x7FFF], 248);
    EXPECT_EQ(InverseColorMap[(3 << 10) | (3 << 5) | 3], 24);
    EXPECT_EQ(InverseColorMap[(4 << 10) | (3 << 5) | 2], 24);  // (16, 24, 32): distance 128
    BuildColorTablesHue(&p, 0.45f);
    EXPECT_EQ(InverseColorMap[0], 1);  // entry 0 is no candidate
    // Every grey shares the class of a grey target, so grey 247 at distance 3
    // scales to 0 and ends the search before the exact grey 248.
    EXPECT_EQ(InverseColorMap[0x7FFF], 247);
}

TEST(ColorTables, NullPaletteKeepsTheTables) {
    const Palette p = GreyRamp();
    BuildColorTables(&p);
    BuildLightTable(&p);
    BuildColorTables(nullptr);
    BuildColorTablesHue(nullptr, 0.45f);
    BuildLightTable(nullptr);
    BuildLightTableHue(nullptr, 0.45f);
    EXPECT_EQ(Rgb565Table[255], 0xFFFF);
    EXPECT_EQ(InverseColorMap[0x7FFF], 248);
    EXPECT_EQ(LightTable[7][63], 255);
}

// Grey ramp: black is entry 1, white entry 255. From grey 7 towards white
// each step adds 248 x (single-precision 1/31), a hair under 8. Kept in full
// precision the sums stay just below 15, 23, ... and truncate one lower;
// rounded to single precision after every step they land on 15, 23, ...
TEST(LightTable, GreyRampLevels) {
    const Palette p = GreyRamp();
    struct Case {
        int row, level, plain, hue;
    } cases[] = {
        {7, 0, 1, 1},      {7, 31, 7, 7},     {7, 32, 7, 7},     {7, 63, 255, 255},
        {7, 33, 14, 15},   {7, 34, 22, 23},   {7, 62, 246, 247}, {7, 30, 6, 6},
        {32, 30, 31, 31},  {32, 1, 2, 2},     {32, 15, 16, 16},  {0, 31, 0, 0},
        {0, 0, 1, 1},      {0, 33, 8, 8},     {255, 62, 255, 255}, {255, 30, 246, 246},
        {255, 1, 9, 9},
    };
    BuildLightTable(&p);
    for (const auto& c : cases) EXPECT_EQ(LightTable[c.row][c.level], c.plain) << c.row << "/" << c.level;
    BuildLightTableHue(&p, 1.0f);
    for (const auto& c : cases) EXPECT_EQ(LightTable[c.row][c.level], c.hue) << c.row << "/" << c.level;
}

TEST(LightTable, FixedLevelsForAnyPalette) {
    Palette p{};
    for (int i = 0; i < 256; ++i)
        p.Entries[i] = {uint8_t(i * 37), uint8_t(i * 91 + 5), uint8_t(255 - i * 13), uint8_t(i)};
    const int black = FindNearestColorRange(1, 255, 0, 0, 0, &p);
    const int white = FindNearestColorRange(1, 255, 255, 255, 255, &p);
    for (bool hue : {false, true}) {
        if (hue) BuildLightTableHue(&p, 0.45f);
        else BuildLightTable(&p);
        for (int c = 0; c < 256; ++c) {
            EXPECT_EQ(LightTable[c][31], c);
            EXPECT_EQ(LightTable[c][32], c);
            EXPECT_EQ(LightTable[c][0], black);
            EXPECT_EQ(LightTable[c][63], white);
            for (int j = 1; j < 63; ++j) {
                if (j == 31 || j == 32) continue;  // the colour itself, 0 in row 0
                EXPECT_NE(LightTable[c][j], 0) << c << "/" << j;
            }
        }
    }
}
