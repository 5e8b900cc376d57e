/*
 * Draws pixels, clears, bars, window fills and rectangle outlines, and compares the result with
 * pixel sets or byte patterns worked out from the coordinates alone. Most drawing calls name no
 * target: they act on the current surface, so each test sets up its canvas or surface and its
 * window before drawing. The set-based tests build their expectations with Box and Border. The
 * byte-based tests lay a surface over a block filled with 0xEE, so a stray write shows up in the
 * surrounding bytes. Coordinates count upward from the origin and both corners belong to the
 * shape.
 */
#include "graphics/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Both corners are included. Reversed corners give an empty set instead of being swapped, and
// Border depends on that.
PixelSet Box(int xa, int ya, int xb, int yb) {
    PixelSet out;
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) out.insert({x, y});
    return out;
}

// The outline is the full box minus the box one pixel further in. With one or two rows that inner
// box is empty: for (0,0)-(9,1) it is Box(1, 1, 8, 0), so nothing is erased and the whole box
// remains.
PixelSet Border(int xa, int ya, int xb, int yb) {
    PixelSet out = Box(xa, ya, xb, yb);
    for (const auto& p : Box(xa + 1, ya + 1, xb - 1, yb - 1)) out.erase(p);
    return out;
}

// A rectangle given by two corners and the pixels it should light.
struct CornersCase {
    const char* name;
    int x1, y1, x2, y2;
    // The bar cases list this already cut to the canvas, while the outline cases may name pixels
    // outside it, which that test trims first.
    PixelSet expected;
};

}  // namespace

TEST(Pixels, ClippedAccessAtTheWindowEdges) {
    Canvas c(20, 20, 16);
    // The origin lies 4 pixels in from the left and bottom, and the inclusive window runs from
    // (-2,-1) to (5,6). Pixels such as (-3,0) are therefore outside the window but still inside
    // the buffer, so the unclipped calls may touch them.
    c.SetWindow(4, 4, -2, -1, 5, 6);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{5, 6, true}, {-2, -1, true}, {6, -1, false}, {5, 7, false},
                 {-3, 0, false}, {0, -2, false}};
    for (const auto& k : cases) {
        // A known value goes in first, so a clipped write that was dropped shows as 0x1111, and a
        // clipped read outside the window must give 0 and not that stored value.
        c.Set(k.x, k.y, 0x1111);
        PutPixelClip16(k.x, k.y, 0xBEEF);
        EXPECT_EQ(c.At(k.x, k.y), k.inside ? 0xBEEFu : 0x1111u) << k.x << "," << k.y;
        EXPECT_EQ(GetPixelClip16(k.x, k.y), k.inside ? 0xBEEF : 0) << k.x << "," << k.y;
        // The unclipped forms reach any pixel of the buffer.
        PutPixel16(k.x, k.y, 0xF00D);
        EXPECT_EQ(GetPixel16(k.x, k.y), 0xF00D);
    }
    Canvas c8(20, 20, 8);
    c8.SetWindow(4, 4, -2, -1, 5, 6);
    // Only the low byte of the colour reaches an 8-bit pixel: 0x1AB is stored as 0xAB.
    PutPixelClip8(5, 6, 0x1AB);
    PutPixelClip8(6, 6, 0x1AB);
    EXPECT_EQ(c8.Lit(), (PixelSet{{5, 6}}));
    EXPECT_EQ(GetPixelClip8(5, 6), 0xAB);
    EXPECT_EQ(GetPixelClip8(6, 6), 0);
    // With the origin at (4,4) this is the corner pixel of the buffer, the lowest coordinates the
    // unclipped point calls may use here.
    const Point p{-4, -4};
    WritePixel8(&p, 7);
    EXPECT_EQ(ReadPixel8(&p), 7);
    EXPECT_EQ(GetPixel8(-4, -4), 7);
}

TEST(Pixels, TranslucentPixelLevels) {
    struct Case {
        // The level sits in the bits from 16 up and the 5-6-5 colour in the low 16. In 0x0F004202
        // over 0xA507 the blue fields are 2 and 7, whose mean of 4.5 has to come out as 4.
        uint32_t color, under, expected;
    } cases[] = {
        {0x1F001234, 0xFFFF, 0x1234},  // level 31: the colour exactly
        {0x00001234, 0xFFFF, 0xFFFF},  // level 0: unchanged
        // level 15: the rounded-down mean per channel, (8+20)/2, (16+40)/2, (2+6)/2
        {0x0F004202, 0xA507, 0x7384},
    };
    for (const auto& k : cases) {
        Canvas c(4, 4, 16);
        c.Fill(k.under);
        PutTranslucentPixel16(1, 2, k.color);
        const Point p{2, 2};
        PutTranslucentPoint16(&p, k.color);
        EXPECT_EQ(c.At(1, 2), k.expected) << std::hex << k.color;
        EXPECT_EQ(c.At(2, 2), k.expected);
        // Lit counts the pixels that differ from the fill, so a level 0 blend must leave none,
        // while the other cases change just the two that were drawn.
        EXPECT_EQ(c.Lit(k.under).size(), k.expected == k.under ? 0u : 2u);
        PutTranslucentPixel16(4, 2, k.color);  // outside the window
    }
}

TEST(Clear, WritesExactlySizeBytesWhateverTheAlignment) {
    // The block is aligned to 8, so the offset added to it fixes the alignment of the first pixel.
    // The largest surface is 5 x 3 x 2 = 30 bytes, which at offset 6 still leaves guard bytes
    // behind it.
    alignas(8) uint8_t block[64];
    for (int offset : {0, 1, 2, 6}) {
        for (int bpp : {8, 16}) {
            std::memset(block, 0xEE, sizeof block);
            Surface s{};
            ASSERT_EQ(CreateSurfaceOn(&s, 5, 3, bpp, block + offset), 1);
            SetCurrentSurface(&s);
            if (bpp == 8) ClearSurface8(0x1234);
            else ClearSurface16(0xA1B2);
            for (int i = 0; i < 64; ++i) {
                const int rel = i - offset;
                uint8_t want = 0xEE;
                // Parity counts from the start of the buffer and not from the address, so a 16-bit
                // clear at an odd address must still put the low byte 0xB2 first in every pixel.
                if (rel >= 0 && rel < s.Size) want = bpp == 8 ? 0x34 : (rel % 2 ? 0xA1 : 0xB2);
                EXPECT_EQ(block[i], want) << "offset " << offset << " byte " << i << " @" << bpp;
            }
        }
    }
}

// Long buffers take the wide stores: every start alignment, an odd size
// (the last byte is not a whole pixel and stays), and sizes just past the
// block and string-store thresholds.
TEST(Clear, LongBuffersAtEveryAlignmentAndSize) {
    constexpr int kGuard = 32;
    for (int size : {16, 17, 31, 48, 2046, 2048, 2051, 4100}) {
        // There is a guard on each side, and 16 spare bytes let the start move by up to 15 without
        // eating into the rear guard.
        std::vector<uint8_t> block(size + 2 * kGuard + 16);
        for (int offset = 0; offset < 16; ++offset) {
            for (int bpp : {8, 16}) {
                std::fill(block.begin(), block.end(), 0xEE);
                uint8_t* pixels = block.data() + kGuard + offset;
                Surface s{};
                ASSERT_EQ(CreateSurfaceOn(&s, 2, 2, bpp, pixels), 1);
                // The size is overridden after creation, so the clear has to go by Size and not by
                // the 2 x 2 dimensions. This must happen before the surface is made current.
                s.Size = size;
                SetCurrentSurface(&s);
                if (bpp == 8) ClearSurface8(0x1234);
                else ClearSurface16(0xA1B2);
                // A 16-bit clear writes whole pixels only: a size of 2051 gives 2050 bytes written
                // and the last one still 0xEE.
                const int written = bpp == 8 ? size : size / 2 * 2;
                for (int i = 0; i < int(block.size()); ++i) {
                    const int rel = i - kGuard - offset;
                    uint8_t want = 0xEE;
                    if (rel >= 0 && rel < written) want = bpp == 8 ? 0x34 : (rel % 2 ? 0xA1 : 0xB2);
                    ASSERT_EQ(block[i], want)
                        << "size " << size << " offset " << offset << " byte " << rel << " @" << bpp;
                }
            }
        }
    }
}

// Pixels is null while Size claims 1000 bytes. Returning without touching memory is the whole
// check.
TEST(Clear, NothingWithoutABuffer) {
    Surface s{};
    s.Size = 1000;
    SetCurrentSurface(&s);
    ClearSurface8(1);
    ClearSurface16(1);
}

TEST(Bars, CoverBothCornersInAnyOrder) {
    const CornersCase cases[] = {
        {"vertical", 10, 10, 10, 20, Box(10, 10, 10, 20)},
        {"horizontal", 10, 10, 20, 10, Box(10, 10, 20, 10)},
        {"one pixel", 5, 5, 5, 5, Box(5, 5, 5, 5)},
        {"corners swapped", 20, 30, 10, 5, Box(10, 5, 20, 30)},
        {"corners in order", 10, 5, 20, 30, Box(10, 5, 20, 30)},
        {"anti-diagonal corners", 10, 30, 20, 5, Box(10, 5, 20, 30)},
        {"clipped", -5, -5, 3, 50, Box(0, 0, 3, 39)},
        {"clipped line", 2, -5, 2, 50, Box(2, 0, 2, 39)},
        {"outside", 40, 0, 45, 10, {}},
        {"whole rows", 0, 5, 39, 7, Box(0, 5, 39, 7)},
        {"whole rows clipped", 50, 45, -5, 37, Box(0, 37, 39, 39)},
    };
    for (const auto& k : cases) {
        for (int kind = 0; kind < 4; ++kind) {
            // Kind 0 is the only 8-bit call. The solid colours carry one bit more than a pixel
            // holds, which must be cut off, and the translucent call uses level 31 so that it
            // writes its colour exactly.
            Canvas c(40, 40, kind == 0 ? 8 : 16);
            const Point a{k.x1, k.y1}, b{k.x2, k.y2};
            switch (kind) {
                case 0: FillBar8(k.x1, k.y1, k.x2, k.y2, 0x1FF); break;
                case 1: FillBar16(k.x1, k.y1, k.x2, k.y2, 0x1FFFF); break;
                case 2: FillBarPoints16(&a, &b, 0x1FFFF); break;
                case 3: FillTranslucentBarPoints16(&a, &b, 0x1F00FFFF); break;
            }
            EXPECT_EQ(c.Lit(), k.expected) << k.name << " kind " << kind;
            for (const auto& [x, y] : c.Lit()) EXPECT_EQ(c.At(x, y), kind == 0 ? 0xFFu : 0xFFFFu);
        }
    }
    Canvas c8(40, 40, 8);
    const Point a{3, 4}, b{1, 1};
    FillBarPoints8(&a, &b, 2);
    EXPECT_EQ(c8.Lit(), Box(1, 1, 3, 4));
}

// A bar across whole rows: with no padding between rows they are one run
// in memory; with padding (a pitch wider than the row) the padding stays.
TEST(Bars, WholeRowsLeaveRowPaddingAlone) {
    struct Case {
        int pitch, x1, y1, x2, y2;
    } cases[] = {{20, 0, 0, 9, 3}, {24, 0, 0, 9, 3}, {24, 9, 3, 0, 0}, {22, 0, 1, 9, 2}};
    for (const auto& k : cases) {
        for (bool translucent : {false, true}) {
            std::vector<uint8_t> block(4 * k.pitch + 8, 0xEE);
            Surface s{};
            ASSERT_EQ(CreateSurfaceOn(&s, 10, 4, 16, block.data()), 1);
            // Widening the pitch by hand means Size and Origin must follow. Origin is the start of
            // the bottom row, which is the fourth in memory, hence 3 * pitch.
            s.Pitch = k.pitch;
            s.Size = 4 * k.pitch;
            s.Origin = reinterpret_cast<uintptr_t>(s.Pixels) + 3 * k.pitch;
            SetCurrentSurface(&s);
            if (translucent) FillTranslucentBar16(k.x1, k.y1, k.x2, k.y2, 0x1F00A1B2);
            else FillBar16(k.x1, k.y1, k.x2, k.y2, 0xA1B2);
            const int top = std::max(k.y1, k.y2), bottom = std::min(k.y1, k.y2);
            for (int i = 0; i < int(block.size()); ++i) {
                // The first bytes in memory belong to the top row, 3. The 8 bytes after the last
                // row come out as row -1, below every bar, so they are expected to stay 0xEE.
                const int row = 3 - i / k.pitch, col = i % k.pitch;
                const bool in = row >= bottom && row <= top && col < 20;
                const uint8_t want = in ? (col % 2 ? 0xA1 : 0xB2) : 0xEE;
                ASSERT_EQ(block[i], want) << "pitch " << k.pitch << " byte " << i;
            }
        }
    }
}

TEST(Bars, TranslucentBarBlendsEachPixelOnce) {
    struct Case {
        // On a black canvas, level 15 halves white to 15, 31, 15, which is 0x7BEF. A pixel blended
        // twice would be brighter and fail.
        uint32_t color, expected;
    } cases[] = {{0x0000FFFF, 0x0000}, {0x1F00ABCD, 0xABCD}, {0x0F00FFFF, 0x7BEF}};
    for (const auto& k : cases) {
        for (int h : {0, 4}) {  // a line and a filled bar
            Canvas c(10, 10, 16);
            FillTranslucentBar16(2, 3, 6, 3 + h, k.color);
            const PixelSet lit = c.Lit();
            // Level 0 over black leaves nothing lit. Otherwise the bar is 5 pixels wide and h + 1
            // rows high, so 5 or 25 pixels.
            EXPECT_EQ(lit.size(), k.expected ? 5u * (h + 1) : 0u);
            for (const auto& [x, y] : lit) EXPECT_EQ(c.At(x, y), k.expected);
        }
    }
}

TEST(Bars, EmptyWindowDrawsNothing) {
    Canvas c(20, 20, 16);
    // The left edge, 6, is past the right edge, 5, while the rows 2 to 9 are valid, so only the
    // horizontal test can reject these shapes. The second bar is a single line inside those rows.
    c.SetWindow(0, 0, 6, 2, 5, 9);
    FillBar16(0, 0, 19, 19, 1);
    FillBar16(0, 4, 19, 4, 1);
    FillView16(1);
    FillTranslucentBar16(0, 0, 19, 19, 0x1F000001);
    EXPECT_TRUE(c.Lit().empty());
}

TEST(FillView, FillsExactlyTheWindow) {
    struct Case {
        // The windows are one row, one column, one reaching below the origin, and a single pixel.
        int minX, minY, maxX, maxY;
    } cases[] = {{3, 7, 20, 7}, {5, 1, 5, 30}, {-2, -3, 4, 2}, {9, 9, 9, 9}};
    for (const auto& k : cases) {
        for (int bpp : {8, 16}) {
            Canvas c(40, 50, bpp);
            c.SetWindow(10, 10, k.minX, k.minY, k.maxX, k.maxY);
            if (bpp == 8) FillView8(0x101);
            else FillView16(0x10001);
            EXPECT_EQ(c.Lit(), Box(k.minX, k.minY, k.maxX, k.maxY)) << k.maxX << " @" << bpp;
        }
    }
}

TEST(FillView, FillsAFullScreenWindowAndNothingOutside) {
    Canvas c(642, 482, 16);
    // The origin at (1,1) leaves a border one pixel wide around the 640 x 480 window, and the
    // loops from -1 visit that border as well.
    c.SetWindow(1, 1, 0, 0, 639, 479);
    FillView16(0xFFFF);
    int64_t inside = 0, outside = 0;
    for (int y = -1; y <= 480; ++y)
        for (int x = -1; x <= 640; ++x) {
            const bool in = x >= 0 && x <= 639 && y >= 0 && y <= 479;
            (in ? inside : outside) += c.At(x, y) == 0xFFFF;
        }
    EXPECT_EQ(inside, 640 * 480);
    EXPECT_EQ(outside, 0);
}

TEST(Rects, Outlines) {
    const CornersCase cases[] = {
        {"square", 0, 0, 9, 9, Border(0, 0, 9, 9)},
        {"corners reversed", 9, 9, 0, 0, Border(0, 0, 9, 9)},
        {"one row", 0, 0, 9, 0, Box(0, 0, 9, 0)},
        {"two rows", 0, 0, 9, 1, Box(0, 0, 9, 1)},
        {"one column", 3, 0, 3, 5, Box(3, 0, 3, 5)},
        {"clipped", -3, 2, 30, 5, Border(-3, 2, 30, 5)},
    };
    for (const auto& k : cases) {
        PixelSet want;
        // The outline is cut to the canvas, not redrawn along its edge: for (-3,2)-(30,5) both
        // vertical sides fall outside, so just rows 2 and 5 remain.
        for (const auto& [x, y] : k.expected)
            if (x >= 0 && x < 20 && y >= 0 && y < 20) want.insert({x, y});
        for (int kind = 0; kind < 6; ++kind) {
            Canvas c(20, 20, kind == 0 || kind == 3 ? 8 : 16);
            switch (kind) {
                case 0: DrawRect8(k.x1, k.y1, k.x2, k.y2, 1); break;
                case 1: DrawRect16(k.x1, k.y1, k.x2, k.y2, 1); break;
                case 2: DrawTranslucentRect16(k.x1, k.y1, k.x2, k.y2, 0x1F000001); break;
                // A pattern with every bit set must light the same pixels as the solid outline, so
                // kinds 3 to 5 share the expectations of kinds 0 to 2.
                case 3: DrawPatternRect8(k.x1, k.y1, k.x2, k.y2, 1, ~0u); break;
                case 4: DrawPatternRect16(k.x1, k.y1, k.x2, k.y2, 1, ~0u); break;
                case 5: DrawTranslucentPatternRect16(k.x1, k.y1, k.x2, k.y2, 0x1F000001, ~0u); break;
            }
            EXPECT_EQ(c.Lit(), want) << k.name << " kind " << kind;
        }
    }
}

// Sides that cover the same pixel blend it again: on a two-row rectangle the
// vertical sides run back over the corners.
TEST(Rects, TranslucentOverlapsBlendTwice) {
    struct Case {
        int x1, y1, x2, y2;
        // Pixels that must have been blended twice. In the one-row case the top and bottom sides
        // are the same line, so its middle (5,0) is listed too. An empty list means that every lit
        // pixel was blended once.
        std::vector<std::pair<int, int>> twice;
    } cases[] = {
        {0, 0, 9, 1, {{0, 0}, {0, 1}, {9, 0}, {9, 1}}},
        {0, 0, 9, 0, {{0, 0}, {5, 0}, {9, 0}}},
        {0, 0, 9, 9, {}},
    };
    // For a five-bit channel, 31 over 0 gives 15, and 31 over 15 gives 23.
    const uint32_t once = 0x7BEF, twice = 0xBDF7;  // white at level 15 over black, once and twice
    for (const auto& k : cases) {
        Canvas c(12, 12, 16);
        DrawTranslucentRect16(k.x1, k.y1, k.x2, k.y2, 0x0F00FFFF);
        for (const auto& [x, y] : k.twice) EXPECT_EQ(c.At(x, y), twice) << x << "," << y;
        if (k.twice.empty()) {
            for (const auto& [x, y] : c.Lit()) EXPECT_EQ(c.At(x, y), once);
        }
    }
}

// Each side starts the pattern afresh at its left or lower end.
TEST(Rects, PatternRestartsOnEverySide) {
    Canvas c(12, 12, 8);
    // Vertical sides leave the corners to the horizontal ones and begin at row 1, so bits 0 and 2
    // light rows 1 and 3 there, not 0 and 2.
    DrawPatternRect8(0, 0, 5, 5, 1, 0x5);  // pixels 0 and 2 of each side
    EXPECT_EQ(c.Lit(), (PixelSet{{0, 0}, {2, 0}, {0, 5}, {2, 5}, {0, 1}, {0, 3}, {5, 1}, {5, 3}}));
    Canvas d(12, 12, 16);
    DrawPatternRect16(0, 5, 5, 0, 1, 0x5);  // y1 > y2: vertical sides still start at the bottom
    EXPECT_EQ(d.Lit(), (PixelSet{{0, 0}, {2, 0}, {0, 5}, {2, 5}, {0, 1}, {0, 3}, {5, 1}, {5, 3}}));
}
