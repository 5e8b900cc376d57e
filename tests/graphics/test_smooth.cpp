/*
 * Checks SmoothSurface16, which replaces each pixel by the average of the 3 x 3 block around it,
 * against uniform fills, a worked block and random data. Owned holds each test surface and
 * Reference recomputes one pixel the slow way. Both address pixels from the top row by width, so
 * they are unaffected by a surface's origin or window.
 */
#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Frees its buffer on leaving scope. Pass it by reference: a copy would hold the same pixel
// pointer and release it a second time.
struct Owned {
    Surface s{};
    Owned(int w, int h) { CreateSurface(&s, w, h, 16); }
    ~Owned() { DestroySurface(&s); }
    uint16_t At(int x, int row) const {  // row 0 is the top row
        uint16_t v;
        std::memcpy(&v, s.Pixels + 2 * (row * s.Width + x), 2);
        return v;
    }
    void Set(int x, int row, uint16_t v) { std::memcpy(s.Pixels + 2 * (row * s.Width + x), &v, 2); }
    void Fill(uint16_t v) {
        for (int r = 0; r < s.Height; ++r)
            for (int x = 0; x < s.Width; ++x) Set(x, r, v);
    }
};

// The per-channel formula written out: the block limited to the surface,
// nine pixels x 455 >> 12, six x 682 >> 12, four >> 2.
uint16_t Reference(const Owned& o, int x, int row) {
    unsigned sum[3] = {0, 0, 0}, count = 0;
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = x - 1; c <= x + 1; ++c) {
            // Skipped neighbours shrink the divisor. Surfaces are at least 2 x 2, so count can
            // only end as 9, 6 or 4, the three cases below.
            if (r < 0 || c < 0 || r >= o.s.Height || c >= o.s.Width) continue;
            const unsigned p = o.At(c, r);
            sum[0] += p >> 11;
            sum[1] += (p >> 5) & 63;
            sum[2] += p & 31;
            ++count;
        }
    unsigned ch[3];
    for (int i = 0; i < 3; ++i)
        ch[i] = count == 9 ? sum[i] * 455 >> 12 : count == 6 ? sum[i] * 682 >> 12 : sum[i] >> 2;
    return static_cast<uint16_t>(ch[0] << 11 | ch[1] << 5 | ch[2]);
}

}  // namespace

TEST(Smooth, UniformSurfaces) {
    struct Case {
        // 455 / 4096 and 682 / 4096 fall just short of 1/9 and 1/6, so a full channel of 31 drops
        // to 30 and a channel of 1 to 0. Corners divide by exactly 4 and keep the fill.
        uint16_t fill, inside, corner;
    } cases[] = {{0xFFFF, 0xF7DE, 0xFFFF}, {0x0000, 0x0000, 0x0000}, {0x0821, 0x0000, 0x0821}};
    for (const auto& c : cases) {
        Owned src(37, 6), dst(37, 6);
        src.Fill(c.fill);
        SmoothSurface16(&dst.s, &src.s);
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 37; ++x) {
                const bool corner = (x == 0 || x == 36) && (r == 0 || r == 5);
                EXPECT_EQ(dst.At(x, r), corner ? c.corner : c.inside) << x << "," << r;
            }
    }
}

TEST(Smooth, ThreeByThreeBlocks) {
    Owned src(3, 3), dst(3, 3);
    // Tripled, the largest value is 27, which still fits the five blue bits and leaves red and
    // green at zero.
    const uint16_t blue[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 3; ++x) src.Set(x, r, blue[r][x] * 3);
    SmoothSurface16(&dst.s, &src.s);
    // Sums of blue: centre 135 (nine), edge centres e.g. top 63 (six),
    // corners e.g. top-left 36 (four).
    const uint16_t expected[3][3] = {{36 >> 2, (63 * 682) >> 12, 48 >> 2},
                                     {(81 * 682) >> 12, (135 * 455) >> 12, (99 * 682) >> 12},
                                     {72 >> 2, (117 * 682) >> 12, 84 >> 2}};
    // The centre is 61425 >> 12 = 14, one below the true mean of 15.
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.At(x, r), expected[r][x]) << x << "," << r;
}

// Random pixels over sizes that exercise every remainder of the vector loop,
// and two-pixel sides whose blocks hold four or six pixels.
TEST(Smooth, MatchesTheFormulaOnRandomData) {
    std::mt19937 rng(1234);
    const int sizes[][2] = {{2, 2}, {2, 7}, {7, 2}, {3, 3}, {9, 4}, {10, 5}, {11, 3}, {17, 9},
                            {18, 8}, {25, 6}, {64, 5}, {67, 13}};
    for (const auto& sz : sizes) {
        Owned src(sz[0], sz[1]), dst(sz[0], sz[1]), same(sz[0], sz[1]);
        for (int r = 0; r < sz[1]; ++r)
            for (int x = 0; x < sz[0]; ++x) src.Set(x, r, static_cast<uint16_t>(rng()));
        std::memcpy(same.s.Pixels, src.s.Pixels, static_cast<size_t>(src.s.Size));
        SmoothSurface16(&dst.s, &src.s);
        // Source and destination are one buffer here, so neighbours must still count with their
        // old values after earlier pixels were replaced.
        SmoothSurface16(&same.s, &same.s);  // in place gives the same result
        for (int r = 0; r < sz[1]; ++r)
            for (int x = 0; x < sz[0]; ++x) {
                ASSERT_EQ(dst.At(x, r), Reference(src, x, r)) << sz[0] << "x" << sz[1] << " " << x << "," << r;
                ASSERT_EQ(same.At(x, r), dst.At(x, r)) << "in place " << x << "," << r;
            }
    }
}

TEST(Smooth, OriginsAndWindowsPlayNoPart) {
    Owned src(6, 4), a(6, 4), b(6, 4);
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < 6; ++x) src.Set(x, r, static_cast<uint16_t>(x * 0x1234 + r * 0x0821));
    SmoothSurface16(&a.s, &src.s);
    const View v{2, 1, 1, 1, 0, 0};
    SetSurfaceView(&src.s, &v);
    SetSurfaceView(&b.s, &v);
    SmoothSurface16(&b.s, &src.s);
    // 48 bytes is the whole 6 x 4 buffer, well beyond the 2 x 2 window, so the comparison shows
    // that pixels outside the window were smoothed as well.
    EXPECT_EQ(std::memcmp(a.s.Pixels, b.s.Pixels, 48), 0);
}
