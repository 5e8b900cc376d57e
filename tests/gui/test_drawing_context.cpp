// The drawing context: entries and colours per depth, the 3D frames' corner
// pixels, arrow buttons pressed and not, and the point-in-rectangle edges.
#include "graphics/graphics.h"
#include "gui/drawing_context.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The order here is the order of each expected row below: black, white, dark blue, light grey,
// dark grey, pale grey, dark red. TargetPalette lists its targets in the same order, so a change
// to one needs the same change in the other.
std::array<uint32_t, 7> Colours(const GraphCtx& c) {
    return {c.Black, c.White, c.DarkBlue, c.LightGrey, c.DarkGrey, c.PaleGrey, c.DarkRed};
}

// A palette far from every toolkit colour except entries 200-206, which hold
// the seven targets exactly (blue, green, red).
Palette TargetPalette() {
    Palette p{};
    // Without this fill the zeroed entries would all be exact black, and entry 200 would no longer
    // be the single right answer for it.
    for (auto& e : p.Entries) e = {40, 200, 90, 0};
    const uint8_t targets[7][3] = {{0, 0, 0},       {255, 255, 255}, {127, 0, 0}, {165, 165, 165},
                                   {96, 96, 96},    {224, 224, 224}, {0, 0, 138}};
    for (int i = 0; i < 7; ++i)
        p.Entries[200 + i] = {targets[i][0], targets[i][1], targets[i][2], 0};
    return p;
}

// At 16 bpp the colours are packed 5-6-5 and the palette changes nothing: light grey 165 gives 20,
// 41, 20, which is 0xA534. At 8 bpp they are palette indices, fixed ones without a palette and the
// matching entries 200 to 206 with one. At 24 bpp the fixed indices are still stored, but nothing
// can be drawn.
TEST(GraphCtxInit, ColoursAndEntriesFollowTheDepth) {
    const Palette pal = TargetPalette();
    struct Case {
        int bpp;
        const Palette* palette;
        std::array<uint32_t, 7> colours;
        bool draws;
    } cases[] = {
        {16, nullptr, {0x0000, 0xFFFF, 0x000F, 0xA534, 0x630C, 0xE71C, 0x8800}, true},
        {16, &pal, {0x0000, 0xFFFF, 0x000F, 0xA534, 0x630C, 0xE71C, 0x8800}, true},
        {8, nullptr, {0, 15, 1, 7, 8, 11, 4}, true},
        {8, &pal, {200, 201, 202, 203, 204, 205, 206}, true},
        {24, nullptr, {0, 15, 1, 7, 8, 11, 4}, false},
        {24, &pal, {0, 15, 1, 7, 8, 11, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bpp, palette " << (c.palette != nullptr));
        GraphCtx ctx;
        // Both fields start at the opposite of the value expected after Init, so the checks fail
        // if Init leaves either alone.
        ctx.BreakFlag = 1;
        ctx.MouseLatch = 0;
        ctx.Init(c.bpp, c.palette);
        EXPECT_EQ(Colours(ctx), c.colours);
        EXPECT_EQ(ctx.BreakFlag, 0);
        EXPECT_EQ(ctx.MouseLatch, 1);
        EXPECT_EQ(ctx.CanDraw(), c.draws);
        if (c.bpp == 16) {
            EXPECT_EQ(ctx.FillBar, &FillBar16);
            EXPECT_EQ(ctx.TextInView, &DrawTextInView16);
        } else if (c.bpp == 8) {
            EXPECT_EQ(ctx.Line, &DrawLine8);
            EXPECT_EQ(ctx.Polygon, &DrawPolygon8);
        } else {
            // The drawing pointers are null at this depth, so a caller has to ask CanDraw before
            // calling through them.
            EXPECT_EQ(ctx.Clear, nullptr);
            EXPECT_EQ(ctx.TextInView, nullptr);
        }
    }
}

class Canvas16 : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CreateSurface(&s, 32, 32, 16), 1);
        // GetPixel16 takes no surface argument, so At reads whichever surface is current; this
        // call has to come before any drawing or reading.
        SetCurrentSurface(&s);
        ctx.Init(16, nullptr);
        // 0x1234 is none of the toolkit colours, so a pixel that still holds it was not drawn on.
        ctx.Clear(0x1234);
    }
    void TearDown() override { DestroySurface(&s); }
    static uint32_t At(int x, int y) { return static_cast<uint32_t>(GetPixel16(x, y)); }
    Surface s{};
    GraphCtx ctx;
};

// y grows upwards, so (2, 3) is the bottom-left corner. In both rings the bottom and right sides
// own three corners, and the left and top sides keep only the top-left one.
TEST_F(Canvas16, FramesColourTheirCornersByBottomRightAndTopLeft) {
    using Frame = void (GraphCtx::*)(int32_t, int32_t, int32_t, int32_t) const;
    struct Case {
        const char* name;
        Frame draw;
        uint32_t c1, c2, c3, c4;  // outer bottom/right, inner bottom/right, inner left/top, outer left/top
    } cases[] = {
        {"raised", &GraphCtx::DrawRaisedFrame, 0x0000, 0x630C, 0xE71C, 0xA534},
        {"sunken", &GraphCtx::DrawSunkenFrame, 0xE71C, 0xA534, 0x630C, 0x0000},
        {"field", &GraphCtx::DrawFieldFrame, 0xE71C, 0xA534, 0x0000, 0x630C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sunken and field frames share their bottom and right colours, so pixels left from
        // one could hide a gap in the other.
        ctx.Clear(0x1234);
        (ctx.*c.draw)(2, 3, 20, 15);
        EXPECT_EQ(At(2, 3), c.c1);    // outer bottom-left
        EXPECT_EQ(At(20, 15), c.c1);  // outer top-right
        EXPECT_EQ(At(20, 3), c.c1);
        EXPECT_EQ(At(2, 15), c.c4);   // outer top-left
        EXPECT_EQ(At(10, 15), c.c4);
        EXPECT_EQ(At(2, 9), c.c4);
        EXPECT_EQ(At(3, 4), c.c2);    // inner bottom-left
        EXPECT_EQ(At(19, 14), c.c2);  // inner top-right
        EXPECT_EQ(At(3, 14), c.c3);   // inner top-left
        EXPECT_EQ(At(10, 14), c.c3);
        EXPECT_EQ(At(4, 5), 0x1234u);  // inside untouched
        EXPECT_EQ(At(1, 3), 0x1234u);  // nothing outside
        EXPECT_EQ(At(21, 15), 0x1234u);
    }
}

TEST_F(Canvas16, PressedArrowButtonIsSunkenWithTheArrowOneRightOneDown) {
    ctx.DrawArrowButtonUp(2, 2, 0);
    EXPECT_EQ(At(2, 2), 0x0000u);   // raised: black outer bottom
    EXPECT_EQ(At(8, 9), 0x0000u);   // tip at (x+6, y+7)
    EXPECT_EQ(At(6, 7), 0x0000u);   // five-pixel line from (x+4, y+5)
    EXPECT_EQ(At(11, 6), 0xA534u);
    // Drawn over the raised button without a clear, so the old tip and line must be repainted with
    // the face colour.
    ctx.DrawArrowButtonUp(2, 2, 1);
    EXPECT_EQ(At(2, 2), 0xE71Cu);   // sunken: pale outer bottom
    EXPECT_EQ(At(2, 14), 0x0000u);  // black outer top
    EXPECT_EQ(At(9, 8), 0x0000u);   // tip moved to (x+7, y+6)
    EXPECT_EQ(At(8, 9), 0xA534u);
    EXPECT_EQ(At(7, 6), 0x0000u);   // five-pixel line now from (x+5, y+4)
    // The line's last pixel: five pixels from x = 7 end at 11. The same spot was face colour while
    // the button was up.
    EXPECT_EQ(At(11, 6), 0x0000u);
    EXPECT_EQ(At(6, 7), 0xA534u);
}

// The corners are not swapped into order: with x1 = 30 and x2 = 10, a point at x = 20 lies between
// them and still counts as outside.
TEST(GraphCtxPointInRect, EdgesAreInsideAndAnInvertedRectangleHoldsNothing) {
    struct Case {
        int x1, y1, x2, y2, px, py, inside;
    } cases[] = {
        {10, 20, 30, 40, 10, 20, 1}, {10, 20, 30, 40, 30, 40, 1}, {10, 20, 30, 40, 10, 40, 1},
        {10, 20, 30, 40, 30, 20, 1}, {10, 20, 30, 40, 9, 30, 0},  {10, 20, 30, 40, 31, 30, 0},
        {10, 20, 30, 40, 20, 19, 0}, {10, 20, 30, 40, 20, 41, 0}, {30, 20, 10, 40, 20, 30, 0},
        {10, 40, 30, 20, 20, 30, 0}, {5, 5, 5, 5, 5, 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphCtx::PointInRect(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.inside)
            << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " point " << c.px << ","
            << c.py;
}

// The fixed rectangle is (10, 20) to (30, 40). Touching at one corner, as at (30, 40), is enough
// to meet, and so is either rectangle containing the other. The four misses start or end one pixel
// beyond each side in turn.
TEST(GraphCtxRectsMeet, ASharedEdgeMeetsAndAGapOfOnePixelDoesNot) {
    struct Case {
        int bx1, by1, bx2, by2;
        bool meet;
    } cases[] = {
        {30, 40, 50, 60, true},  {0, 0, 10, 20, true},   {15, 25, 20, 30, true},
        {0, 0, 100, 100, true},  {31, 20, 50, 40, false}, {0, 20, 9, 40, false},
        {10, 41, 30, 60, false}, {10, 0, 30, 19, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphCtx::RectsMeet(10, 20, 30, 40, c.bx1, c.by1, c.bx2, c.by2), c.meet)
            << c.bx1 << "," << c.by1 << "," << c.bx2 << "," << c.by2;
}

}  // namespace
