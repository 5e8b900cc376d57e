/*
 * Draws solid, patterned and translucent lines and compares the pixels they change with expected
 * sets. A case makes a fresh canvas, whose window sets the clip limits, calls a function that
 * draws on the current surface, and collects the result with Lit(). Pixel positions and clipping
 * come first, then pattern phase, blending and the variants that take Point pointers. The last
 * test uses coordinates up to the integer limits and checks only that nothing lands outside the
 * window.
 */
#include "graphics/canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Win {
    int minX, minY, maxX, maxY;
};

// A 40 x 40 canvas whose origin sits at absolute (10, 10), so that lines may
// run to negative coordinates inside the buffer.
struct LineCanvas : Canvas {
    // The default 10 x 10 window covers only part of the buffer, so a pixel drawn just past its
    // edge still lands in the canvas's own memory and can be noticed.
    explicit LineCanvas(int bpp, Win w = {0, 0, 9, 9}) : Canvas(40, 40, bpp) {
        SetWindow(10, 10, w.minX, w.minY, w.maxX, w.maxY);
    }
};

// Both ends are included, and xb below xa gives an empty set.
PixelSet Row(int y, int xa, int xb) {
    PixelSet out;
    for (int x = xa; x <= xb; ++x) out.insert({x, y});
    return out;
}

PixelSet Column(int x, int ya, int yb) {
    PixelSet out;
    for (int y = ya; y <= yb; ++y) out.insert({x, y});
    return out;
}

// The last argument counts pixels, so Diagonal(0, 5, 5) ends at (4, 9).
PixelSet Diagonal(int x0, int y0, int n) {
    PixelSet out;
    for (int k = 0; k < n; ++k) out.insert({x0 + k, y0 + k});
    return out;
}

}  // namespace

TEST(Lines, PixelLists) {
    // The steps are spread evenly: (0, 0) to (3, 1) shares 4 columns between 2 rows, two each. In
    // the three-edge case the line from (-5, 0) enters at (0, 5) and would reach x 9 only at y 14,
    // so the limit y 9 ends it at (4, 9), after 5 pixels.
    struct Case {
        const char* name;
        Win window;
        int x1, y1, x2, y2;
        PixelSet expected;
    } cases[] = {
        {"x-major", {0, 0, 9, 9}, 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"y-major", {0, 0, 9, 9}, 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"y-major reversed", {0, 0, 9, 9}, 1, 3, 0, 0, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"45 degrees", {0, 0, 9, 9}, 0, 0, 5, 5, Diagonal(0, 0, 6)},
        {"falling x-major", {0, 0, 9, 9}, 0, 3, 3, 2, {{0, 3}, {1, 3}, {2, 2}, {3, 2}}},
        {"horizontal", {0, 0, 9, 9}, 0, 5, 9, 5, Row(5, 0, 9)},
        {"horizontal reversed", {0, 0, 9, 9}, 9, 5, 0, 5, Row(5, 0, 9)},
        {"horizontal clamped", {0, 0, 9, 9}, -100, 2, 1000, 2, Row(2, 0, 9)},
        {"vertical clamped", {0, 0, 9, 9}, 4, 20, 4, -7, Column(4, 0, 9)},
        {"point inside", {0, 0, 9, 9}, 3, 4, 3, 4, {{3, 4}}},
        {"point outside", {0, 0, 9, 9}, 10, 4, 10, 4, {}},
        {"wholly left", {0, 0, 9, 9}, -5, 0, -1, 8, {}},
        {"wholly above", {0, 0, 9, 9}, 0, 10, 9, 20, {}},
        {"empty window", {5, 0, 4, 9}, 0, 0, 9, 9, {}},
        {"empty window horizontal", {5, 0, 4, 9}, 0, 3, 9, 3, {}},
        // Right edge: slope 2048, the end drops floor(11 x 2048 / 4096) = 5.
        {"clipped right", {0, 0, 9, 9}, 2, 3, 20, 12,
         {{2, 3}, {3, 3}, {4, 4}, {5, 4}, {6, 5}, {7, 6}, {8, 6}, {9, 7}}},
        // Left edge: slope -2730, y moves by floor(-8190 / 4096) = -2 (a
        // shift, not a division toward zero); the bottom edge then brings the
        // lower end to (0, 0): the clipped segment is that one pixel, while
        // the unclipped line would also show (1, 0).
        {"clipped to one pixel", {0, 0, 9, 9}, -3, 2, 6, -4, {{0, 0}}},
        {"clipped three edges", {0, 0, 9, 9}, -5, 0, 14, 19, Diagonal(0, 5, 5)},
        {"clipped window offset", {2, 2, 5, 5}, 0, 0, 7, 7, Diagonal(2, 2, 4)},
    };
    for (const auto& c : cases) {
        for (int bpp : {8, 16}) {
            LineCanvas canvas(bpp, c.window);
            // The colour is wider than a pixel on purpose: only its low bits are stored, 0x67 at 8
            // bits and 0x4567 at 16.
            if (bpp == 8) DrawLine8(c.x1, c.y1, c.x2, c.y2, 0x1234567);
            else DrawLine16(c.x1, c.y1, c.x2, c.y2, 0x1234567);
            // Comparing whole sets catches extra pixels as well as missing ones.
            EXPECT_EQ(canvas.Lit(), c.expected) << c.name << " @" << bpp;
            for (const auto& [x, y] : canvas.Lit())
                EXPECT_EQ(canvas.At(x, y), bpp == 8 ? 0x67u : 0x4567u) << c.name;
        }
    }
}

// The line has one pixel in each of 101 columns but does not reach its end point's row. This
// agrees with a step rounded down to 4096ths: 100 * 4096 / 101 gives 4055, and 100 such steps come
// to 405500 / 4096, just under 99, hence row 98. Swapping the ends must not move the shortfall to
// the other end.
TEST(Lines, LongNearDiagonalFallsShortAndIgnoresEndOrder) {
    for (bool reversed : {false, true}) {
        Canvas canvas(101, 101, 16);
        if (reversed) DrawLine16(100, 99, 0, 0, 1);
        else DrawLine16(0, 0, 100, 99, 1);
        const PixelSet lit = canvas.Lit();
        EXPECT_EQ(lit.size(), 101u);
        EXPECT_TRUE(lit.count({100, 98}));
        EXPECT_FALSE(lit.count({100, 99}));
        EXPECT_TRUE(lit.count({0, 0}));
    }
}

TEST(Lines, PatternPhase) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        uint32_t pattern;
        PixelSet expected;
    } cases[] = {
        {"left to right", 0, 0, 7, 0, 0x0F, Row(0, 0, 3)},
        {"right to left", 7, 0, 0, 0, 0x0F, Row(0, 0, 3)},
        {"vertical from the lower end", 0, 7, 0, 0, 0x0F, Column(0, 0, 3)},
        {"clipped start restarts at bit 0", -2, 1, 7, 1, 0x05, {{0, 1}, {2, 1}}},
        {"stepped", 0, 0, 3, 1, 0x0A, {{1, 0}, {3, 1}}},
        {"bit 32 wraps to bit 0", 0, 2, 9, 2, 0x80000001, {{0, 2}}},
        {"point, bit 0 set", 4, 4, 4, 4, 0x1, {{4, 4}}},
        {"point, bit 0 clear", 4, 4, 4, 4, 0xFFFFFFFE, {}},
    };
    for (const auto& c : cases) {
        for (int kind = 0; kind < 3; ++kind) {
            LineCanvas canvas(kind == 0 ? 8 : 16, {0, 0, 9, 9});
            if (kind == 0) DrawPatternLine8(c.x1, c.y1, c.x2, c.y2, 5, c.pattern);
            if (kind == 1) DrawPatternLine16(c.x1, c.y1, c.x2, c.y2, 5, c.pattern);
            // Level 31 replaces the pixel completely, so the translucent form must light the same
            // pixels as the solid ones.
            if (kind == 2) DrawTranslucentPatternLine16(c.x1, c.y1, c.x2, c.y2, 0x1F00FFFF, c.pattern);
            EXPECT_EQ(canvas.Lit(), c.expected) << c.name << " kind " << kind;
        }
    }
}

TEST(Lines, TranslucentBlend) {
    // Bits 24 to 28 hold the level and the low 16 bits the colour. Above level 0 the colour weighs
    // level + 1 and the old pixel 31 - level, out of 32. The products are added before dividing:
    // red 31 over red 31 at level 1 gives (62 + 930) / 32 = 31, where dividing each first would
    // give 1 + 29 = 30.
    struct Case {
        uint32_t color, under, expected;
    } cases[] = {
        {0x0000FFFF, 0x1234, 0x1234},       // level 0: nothing drawn
        {0x1F00ABCD, 0x1234, 0xABCD},       // level 31: the colour exactly
        {0xFF00ABCD, 0x1234, 0xABCD},       // bits 29-31 ignored
        {0x0F00FFFF, 0x0000, 0x7BEF},       // level 15 white over black: 15, 31, 15
        {0x01FF001F, 0x0000, 0x0001},       // level 1: 2/32 of blue 31 is 1; bits 16-23 ignored
        {0x0100F800, 0xF800, 0xF800},       // weights add up to 32
    };
    for (const auto& c : cases) {
        LineCanvas canvas(16);
        canvas.Fill(c.under);
        DrawTranslucentLine16(1, 1, 3, 1, c.color);
        EXPECT_EQ(canvas.At(2, 1), c.expected) << std::hex << c.color;
        // The pixel just past the end at x 3 must keep the background.
        EXPECT_EQ(canvas.At(4, 1), c.under);
    }
}

TEST(Lines, PointFormsMatchCoordinateForms) {
    // Both ends lie outside the window's x range of 0 to 9, so the two forms are also compared on
    // clipping.
    const Point a{-3, 2}, b{12, 7};
    using Draw = void (*)(const Point*, const Point*);
    using DrawXY = void (*)(int, int, int, int);
    // Lambdas without captures convert to plain function pointers, so colour and pattern are
    // constants inside them and must be equal within a pair.
    struct Case {
        int bpp;
        Draw points;
        DrawXY coords;
    } cases[] = {
        {8, [](const Point* p, const Point* q) { DrawLinePoints8(p, q, 9); },
         [](int x1, int y1, int x2, int y2) { DrawLine8(x1, y1, x2, y2, 9); }},
        {16, [](const Point* p, const Point* q) { DrawLinePoints16(p, q, 9); },
         [](int x1, int y1, int x2, int y2) { DrawLine16(x1, y1, x2, y2, 9); }},
        {8, [](const Point* p, const Point* q) { DrawPatternLinePoints8(p, q, 9, 0x33); },
         [](int x1, int y1, int x2, int y2) { DrawPatternLine8(x1, y1, x2, y2, 9, 0x33); }},
        {16, [](const Point* p, const Point* q) { DrawPatternLinePoints16(p, q, 9, 0x33); },
         [](int x1, int y1, int x2, int y2) { DrawPatternLine16(x1, y1, x2, y2, 9, 0x33); }},
        {16, [](const Point* p, const Point* q) { DrawTranslucentLinePoints16(p, q, 0x1F000009); },
         [](int x1, int y1, int x2, int y2) { DrawTranslucentLine16(x1, y1, x2, y2, 0x1F000009); }},
        {16,
         [](const Point* p, const Point* q) { DrawTranslucentPatternLinePoints16(p, q, 0x1F000009, 0x33); },
         [](int x1, int y1, int x2, int y2) {
             DrawTranslucentPatternLine16(x1, y1, x2, y2, 0x1F000009, 0x33);
         }},
    };
    for (const auto& c : cases) {
        LineCanvas one(c.bpp), two(c.bpp);
        // Both canvases exist at once, so the target has to be chosen before each draw.
        SetCurrentSurface(&one.s);
        c.points(&a, &b);
        SetCurrentSurface(&two.s);
        c.coords(a.X, a.Y, b.X, b.Y);
        // Without this check, two forms that both drew nothing would count as equal.
        EXPECT_FALSE(one.Lit().empty());
        EXPECT_EQ(one.Lit(), two.Lit());
    }
}

// Far-away end points stay within the window and never wrap.
TEST(Lines, ExtremeCoordinatesStayInside) {
    // The smallest int is written as a subtraction because the literal 0x80000000 has an unsigned
    // type.
    const int big = 0x7FFFFFFF, small = -0x7FFFFFFF - 1;
    // The distance from small to big is 2^32 - 1, too large for an int, and even 600000 * 4096
    // exceeds 2^31 - 1, so clipping arithmetic in 32 bits would overflow.
    const int ends[][4] = {{small, small, big, big}, {small, big, big, small},
                           {small, 3, big, 4},       {-600000, -5, 600000, 14},
                           {4, small, 5, big}};
    for (const auto& e : ends) {
        LineCanvas canvas(16);
        DrawLine16(e[0], e[1], e[2], e[3], 1);
        for (const auto& [x, y] : canvas.Lit()) {
            EXPECT_TRUE(x >= 0 && x <= 9 && y >= 0 && y <= 9) << x << "," << y;
        }
    }
}
