/*
 * Checks how surfaces are created, addressed, windowed, copied and released. A surface keeps its
 * window twice: in absolute pixels counted from the bottom-left corner, and relative to a movable
 * origin, and the tests hold the two together through every change of origin or view. Others cover
 * the page-wide calls, the current and source surfaces, and who frees a buffer. Expected addresses
 * are worked out from the memory layout, where the top row comes first.
 */
#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Releases the surface at the end of the scope, also when a failed ASSERT leaves the test early.
// The zeroed start keeps the destructor harmless if nothing was created.
struct SurfaceGuard {
    Surface s{};
    ~SurfaceGuard() { DestroySurface(&s); }
};

// Origin is held as an integer address, so pointers are converted before they are compared with
// it.
uintptr_t Addr(const uint8_t* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

TEST(Surface, CreateRefusesBadSidesAndDepths) {
    // A side of 1 is refused and 2 is the smallest accepted here. Depth 15 takes two bytes like
    // 16, and 0x110 is read as 0x10, that is 16, while 0x1FF becomes 0xFF and is refused.
    struct Case { int w, h, bpp, ok, bytes; } cases[] = {
        {1, 100, 16, 0, 0}, {100, 1, 16, 0, 0}, {2, 2, 16, 1, 2}, {2, 2, 12, 0, 0},
        {4, 3, 15, 1, 2},   {4, 3, 8, 1, 1},    {4, 3, 24, 1, 3}, {4, 3, 32, 1, 4},
        {4, 3, 0x110, 1, 2} /* only the low byte counts */, {4, 3, 0x1FF, 0, 0},
    };
    for (const auto& c : cases) {
        SurfaceGuard g;
        g.s.Width = 77;
        // This address was never allocated. Besides the checks below, the guard's destructor
        // relies on a refused creation clearing Pixels and Owned.
        g.s.Pixels = reinterpret_cast<uint8_t*>(&g);  // must be reset on failure too
        g.s.Owned = 5;
        EXPECT_EQ(CreateSurface(&g.s, c.w, c.h, c.bpp), c.ok) << c.w << "x" << c.h << "@" << c.bpp;
        if (!c.ok) {
            EXPECT_EQ(g.s.Pixels, nullptr);
            EXPECT_EQ(g.s.Owned, 0);
            EXPECT_EQ(g.s.Origin, 0u);
            EXPECT_EQ(g.s.Width, 77);  // other fields untouched
            continue;
        }
        EXPECT_EQ(g.s.Size, c.w * c.h * c.bytes);
        EXPECT_EQ(g.s.Pitch, c.w * c.bytes);
        // The value -1 marks a buffer that the surface itself must free.
        EXPECT_EQ(g.s.Owned, -1);
        EXPECT_EQ(g.s.MaskColor, 0);
        // Origin points at the bottom row, the last in memory: for 4 x 3 at 16 bits it is 2 * 8 =
        // 16 bytes in.
        EXPECT_EQ(g.s.Origin, Addr(g.s.Pixels) + uintptr_t(c.h - 1) * c.w * c.bytes);
    }
}

TEST(Surface, TwoByTwoLayout) {
    SurfaceGuard g;
    ASSERT_EQ(CreateSurface(&g.s, 2, 2, 16), 1);
    EXPECT_EQ(g.s.Size, 8);
    EXPECT_EQ(g.s.Pitch, 4);
    EXPECT_EQ(g.s.Origin, Addr(g.s.Pixels) + 4);
    EXPECT_EQ(g.s.Bpp, 16);
}

TEST(Surface, HugeSizesAreRefused) {
    SurfaceGuard g;
    // In 32 bits these products would go wrong unnoticed: 65536 * 65536 * 2 is 2^33 and wraps to
    // 0, and 0x7fffffff * 2 turns negative. The size has to be checked in wider arithmetic or
    // before multiplying.
    EXPECT_EQ(CreateSurface(&g.s, 65536, 65536, 16), 0);
    EXPECT_EQ(CreateSurface(&g.s, 0x7fffffff, 2, 8), 0);
    uint8_t block[16];
    EXPECT_EQ(CreateSurfaceOn(&g.s, 100000, 100000, 32, block), 0);
    EXPECT_EQ(g.s.Pixels, nullptr);
}

TEST(Surface, OriginRowsRunUpward) {
    SurfaceGuard g;
    ASSERT_EQ(CreateSurface(&g.s, 100, 50, 8), 1);
    // Row 0 is the last in memory, 49 rows of 100 bytes in, and row 49 is the first.
    EXPECT_EQ(SurfacePixelAt(g.s, 0, 0, 1), g.s.Pixels + 49 * 100);
    EXPECT_EQ(SurfacePixelAt(g.s, 0, 49, 1), g.s.Pixels);
}

TEST(Surface, MovedOriginKeepsAbsoluteWindow) {
    SurfaceGuard g;
    ASSERT_EQ(CreateSurface(&g.s, 100, 50, 16), 1);
    SetSurfaceOrigin(&g.s, 10, 20);
    EXPECT_EQ(g.s.MinX, -10);
    EXPECT_EQ(g.s.MaxX, 89);
    EXPECT_EQ(g.s.MinY, -20);
    EXPECT_EQ(g.s.MaxY, 29);
    EXPECT_EQ(g.s.AbsMinX, 0);
    EXPECT_EQ(g.s.AbsMaxX, 99);
    EXPECT_EQ(g.s.AbsMinY, 0);
    EXPECT_EQ(g.s.AbsMaxY, 49);
    // Relative row 0 is now absolute row 20, so 29 rows lie above it: 29 * 200 bytes plus 10
    // pixels of 2 bytes.
    EXPECT_EQ(SurfacePixelAt(g.s, 0, 0, 2), g.s.Pixels + (49 - 20) * 200 + 10 * 2);
    // An origin outside the surface is allowed and not clamped.
    SetSurfaceOrigin(&g.s, -30, 70);
    EXPECT_EQ(g.s.OrgX, -30);
    EXPECT_EQ(g.s.MinY, -70);
    // Relative (30,-70) with the origin at (-30,70) is absolute (0,0), the start of the bottom
    // row.
    EXPECT_EQ(SurfacePixelAt(g.s, 30, -70, 2), g.s.Pixels + 49 * 200);
    // The relative window follows by 32-bit arithmetic, wrapping at the extremes.
    SetSurfaceOrigin(&g.s, INT32_MIN + 5, INT32_MAX);
    // The expected value is computed unsigned because the signed subtraction would overflow, which
    // is undefined. Here 99 - (INT32_MIN + 5) wraps to -2147483554.
    EXPECT_EQ(g.s.MaxX, static_cast<int32_t>(99u - uint32_t(INT32_MIN + 5)));
    EXPECT_EQ(g.s.MinY, static_cast<int32_t>(0u - uint32_t(INT32_MAX)));
    EXPECT_EQ(g.s.AbsMaxX, 99);
}

TEST(Surface, ViewOperations) {
    struct Case {
        const char* name;
        void (*op)(Surface*, const View*);
        View first;   // applied first with SetSurfaceView (the whole surface when zero)
        // The initialisers run origin, maximum, minimum. In "set relative", {10, 5, 20, 10, 1, 2}
        // puts the absolute maximum at 20 + 10 = 30 and 10 + 5 = 15, and the minimum at 11 and 7.
        View v;
        // An empty window is stored with its minimum past its maximum. In "clip outside", columns
        // 0 to 20 meet 40 to 45, giving maximum 20 and minimum 40.
        int absMaxX, absMaxY, absMinX, absMinY;
    } cases[] = {
        {"set clamps past the edges", SetSurfaceView, {}, {10, 10, 500, 500, -50, -50}, 99, 49, 0, 0},
        {"set relative", SetSurfaceView, {}, {10, 5, 20, 10, 1, 2}, 30, 15, 11, 7},
        {"set abs", SetSurfaceViewAbs, {}, {3, 4, 60, 70, -1, 8}, 60, 49, 0, 8},
        {"clip narrows", ClipSurfaceView, {0, 0, 50, 40, 10, 10}, {5, 5, 100, 100, 0, 0}, 50, 40, 10, 10},
        {"clip outside leaves empty", ClipSurfaceView, {0, 0, 20, 20, 0, 0}, {40, 30, 5, 5, 0, 0}, 20, 20, 40, 30},
        {"clip abs", ClipSurfaceViewAbs, {0, 0, 50, 40, 10, 10}, {0, 0, 30, 45, 12, 0}, 30, 40, 12, 10},
    };
    for (const auto& c : cases) {
        SurfaceGuard g;
        ASSERT_EQ(CreateSurface(&g.s, 100, 50, 16), 1);
        const View zero{};
        if (std::memcmp(&c.first, &zero, sizeof zero) != 0) SetSurfaceView(&g.s, &c.first);
        c.op(&g.s, &c.v);
        EXPECT_EQ(g.s.AbsMaxX, c.absMaxX) << c.name;
        EXPECT_EQ(g.s.AbsMaxY, c.absMaxY) << c.name;
        EXPECT_EQ(g.s.AbsMinX, c.absMinX) << c.name;
        EXPECT_EQ(g.s.AbsMinY, c.absMinY) << c.name;
        // The clipping calls take over the new origin too, even where the window itself does not
        // change.
        EXPECT_EQ(g.s.OrgX, c.v.OrgX) << c.name;
        EXPECT_EQ(g.s.MaxX, g.s.AbsMaxX - g.s.OrgX) << c.name;
        EXPECT_EQ(g.s.MinY, g.s.AbsMinY - g.s.OrgY) << c.name;
        View back{}, abs{};
        GetSurfaceView(&g.s, &back);
        GetSurfaceViewAbs(&g.s, &abs);
        EXPECT_EQ(back.OrgX, c.v.OrgX);
        EXPECT_EQ(back.MaxX, g.s.MaxX);
        EXPECT_EQ(abs.MaxX, g.s.AbsMaxX);
        EXPECT_EQ(abs.MinY, g.s.AbsMinY);
    }
}

TEST(Surface, PageWideOperationsWalkOnlyThePages) {
    Surface pages[3]{};
    uint8_t* blocks[2];
    for (int i = 0; i < 2; ++i) {
        blocks[i] = static_cast<uint8_t*>(std::malloc(40 * 30 * 2));
        ASSERT_EQ(CreateSurfaceOn(&pages[i], 40, 30, 16, blocks[i]), 1);
    }
    // This third entry lies beyond VideoPageCount, so its origin must survive the page-wide calls.
    pages[2].OrgX = 1234;
    VideoPages = pages;
    VideoPageCount = 2;
    SetPagesOrigin(5, 6);
    const View v{1, 2, 10, 10, 0, 0};
    ClipPagesView(&v);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pages[i].OrgX, 1);
        // The relative maximum 10 plus the new origin 1. The earlier origin (5,6) has been
        // replaced and not added to.
        EXPECT_EQ(pages[i].AbsMaxX, 11);
    }
    EXPECT_EQ(pages[2].OrgX, 1234);
    VideoPageCount = 0;
    // With pages to walk this would set the absolute maximum to 10, so the 11 below shows that
    // neither was touched.
    SetPagesViewAbs(&v);  // nothing to walk
    EXPECT_EQ(pages[0].AbsMaxX, 11);
    // The array is local, so the global pointer must not outlive it.
    VideoPages = nullptr;
    for (auto& p : pages) DestroySurface(&p);
}

TEST(Surface, CurrentSurfaceHeightLimit) {
    Surface tall{};
    tall.Height = 2048;
    tall.Width = 7;
    // Success is -1 here, unlike the 1 of the create calls. A height of 2048 is still accepted,
    // 2049 gives 0 and keeps the previous surface, and null reports -1 but changes nothing.
    EXPECT_EQ(SetCurrentSurface(&tall), -1);
    EXPECT_EQ(CurrentSurface.Width, 7);
    Surface taller = tall;
    taller.Height = 2049;
    taller.Width = 9;
    EXPECT_EQ(SetCurrentSurface(&taller), 0);
    EXPECT_EQ(CurrentSurface.Width, 7);
    EXPECT_EQ(SetCurrentSurface(nullptr), -1);
    EXPECT_EQ(CurrentSurface.Width, 7);
    Surface out{};
    GetCurrentSurface(&out);
    EXPECT_EQ(out.Height, 2048);
    EXPECT_EQ(MaxSurfaceHeight(), 2048);
    // The height limit does not apply to the source surface: the one of 2049 rows is taken, and
    // null then leaves it in place.
    SetSourceSurface(&taller);
    SetSourceSurface(nullptr);
    EXPECT_EQ(SourceSurface.Width, 9);
}

TEST(Surface, DestroyOnlyFreesOwnedBuffers) {
    Surface s{};
    ASSERT_EQ(CreateSurface(&s, 4, 4, 8), 1);
    Surface copy = s;
    // Both records share one buffer, so the copy must give up ownership or it would be freed
    // twice.
    copy.Owned = 0;
    DestroySurface(&copy);  // a copy owns nothing
    EXPECT_NE(copy.Pixels, nullptr);
    DestroySurface(&s);
    EXPECT_EQ(s.Pixels, nullptr);
    DestroySurface(&s);  // twice is harmless
    Surface page{};
    page.Pixels = reinterpret_cast<uint8_t*>(&page);
    page.Owned = 4096;  // a video page's offset
    DestroySurface(&page);
    EXPECT_NE(page.Pixels, nullptr);
    void* block = std::malloc(64);
    Surface on{};
    ASSERT_EQ(CreateSurfaceOn(&on, 4, 4, 16, block), 1);
    // Detaching drops the pointer without freeing the block, so the test releases it itself, and
    // the DestroySurface in between must do nothing.
    DetachSurface(&on);
    EXPECT_EQ(on.Pixels, nullptr);
    DestroySurface(&on);
    std::free(block);
    EXPECT_EQ(CreateSurfaceOn(&on, 4, 4, 16, nullptr), 0);
}

TEST(Surface, CreateOnUnknownDepthHasNoBytes) {
    void* block = std::malloc(64);
    Surface s{};
    // CreateSurface refuses depth 12, but wrapping an existing block accepts it with zero bytes
    // per pixel. Origin still moves by 3 rows of 4, although the pitch is 0.
    ASSERT_EQ(CreateSurfaceOn(&s, 4, 4, 12, block), 1);
    EXPECT_EQ(s.Size, 0);
    EXPECT_EQ(s.Pitch, 0);
    EXPECT_EQ(s.Origin, Addr(s.Pixels) + 3 * 4);
    DestroySurface(&s);
}

// The rectangle is in absolute pixels counted from the bottom row, cut to
// both buffers; a destination of another height takes the same rows counted
// from its bottom; another depth takes nothing.
TEST(Surface, CopyRectCopiesTheSamePixelsCutToBothBuffers) {
    struct Case {
        int DstW, DstH, DstBpp;
        int X1, Y1, X2, Y2;
        // The cut is the overlap of the rectangle with both buffers: (3,2)-(7,5) into a 5 x 4
        // destination lands on (3,2)-(4,3). Reversed corners copy nothing, as they are not
        // swapped.
        int CutX1, CutY1, CutX2, CutY2;  // what lands, empty when CutX1 > CutX2
    };
    const Case cases[] = {
        {8, 6, 16, 2, 1, 4, 3, 2, 1, 4, 3},      {8, 6, 16, -3, -2, 1, 0, 0, 0, 1, 0},
        {8, 6, 16, 6, 4, 20, 20, 6, 4, 7, 5},    {8, 6, 16, 0, 0, 7, 5, 0, 0, 7, 5},
        {5, 4, 16, 3, 2, 7, 5, 3, 2, 4, 3},      {8, 6, 16, 9, 0, 12, 5, 1, 0, 0, -1},
        {8, 6, 16, 4, 3, 2, 1, 1, 0, 0, -1},     {8, 6, 8, 0, 0, 7, 5, 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.DstW << "x" << c.DstH << " (" << c.X1 << "," << c.Y1 << ")-(" << c.X2
                                          << "," << c.Y2 << ")");
        SurfaceGuard src, dst;
        ASSERT_EQ(CreateSurface(&src.s, 8, 6, 16), 1);
        ASSERT_EQ(CreateSurface(&dst.s, c.DstW, c.DstH, c.DstBpp), 1);
        // Finds a 16-bit pixel counted from the bottom row, independently of Origin and the
        // library's own addressing.
        auto at = [](const Surface& s, int x, int y) {
            return reinterpret_cast<uint16_t*>(s.Pixels + (s.Height - 1 - y) * s.Pitch) + x;
        };
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) *at(src.s, x, y) = static_cast<uint16_t>(0x100 * y + x + 1);
        std::memset(dst.s.Pixels, 0xEE, static_cast<size_t>(dst.s.Size));
        CopySurfaceRect(&dst.s, &src.s, c.X1, c.Y1, c.X2, c.Y2);
        // The lookup above assumes two bytes per pixel, so a destination of another depth is
        // compared byte by byte.
        if (c.DstBpp != 16) {
            for (int i = 0; i < dst.s.Size; ++i) ASSERT_EQ(dst.s.Pixels[i], 0xEE);
            continue;
        }
        for (int y = 0; y < c.DstH; ++y)
            for (int x = 0; x < c.DstW; ++x) {
                const bool in = x >= c.CutX1 && x <= c.CutX2 && y >= c.CutY1 && y <= c.CutY2;
                EXPECT_EQ(*at(dst.s, x, y), in ? *at(src.s, x, y) : 0xEEEE) << x << "," << y;
            }
    }
}

TEST(Surface, CopyPixelsIsBoundedByBothSizes) {
    std::vector<uint8_t> src(203), dst(210, 0xEE);
    // Multiplying by the odd number 7 keeps all 203 bytes distinct, so a copy that slips by a byte
    // is caught.
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 7 + 1);
    // Odd destination address; the source is 101 x 2 bytes + 1 trailing.
    Surface a{}, b{};
    a.Pixels = src.data();
    a.Size = 203;
    b.Pixels = dst.data() + 1;
    b.Size = 205;
    CopySurfacePixels(&b, &a);
    EXPECT_EQ(std::memcmp(dst.data() + 1, src.data(), 203), 0);
    EXPECT_EQ(dst[0], 0xEE);
    // The copy fills bytes 1 to 203. Byte 204 is still within the destination's size but past the
    // source's, so it must keep its fill.
    EXPECT_EQ(dst[204], 0xEE);
    // A smaller destination takes only its own size.
    std::fill(dst.begin(), dst.end(), 0xEE);
    b.Size = 50;
    CopySurfacePixels(&b, &a);
    EXPECT_EQ(std::memcmp(dst.data() + 1, src.data(), 50), 0);
    EXPECT_EQ(dst[51], 0xEE);
    a.Size = 0;
    CopySurfacePixels(&b, &a);
}
