/*
 * Checks the blit routines against a slow reference that works out the target one pixel at a time.
 * MakePair builds a patterned source and target, a snapshot of the target is taken, the blit runs,
 * and Expected applies placement, clip window and a per-pixel Rule to the snapshot. Blits draw on
 * the surface last made current and record their source in SourceSurface, so a test sets the view,
 * then the current surface, then blits. The remaining tests use small hand-worked cases for
 * mirroring, source replacement, blend levels and refused surfaces.
 */
#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <vector>

namespace {

struct SurfaceGuard {
    Surface s{};
    ~SurfaceGuard() { DestroySurface(&s); }
};

// Reads pixel i in memory order, rows following each other without padding. A depth other than 8
// is read as two bytes, through memcpy because Pixels is a byte pointer.
uint32_t Get(const Surface& s, int i) {
    if (s.Bpp == 8) return s.Pixels[i];
    uint16_t v;
    std::memcpy(&v, s.Pixels + 2 * i, 2);
    return v;
}

// Keeps only the low 8 or 16 bits of v. FillTarget relies on this: its pixel 1199 works out as
// 0x1364F and is stored as 0x364F.
void Put(Surface& s, int i, uint32_t v) {
    if (s.Bpp == 8) {
        s.Pixels[i] = static_cast<uint8_t>(v);
        return;
    }
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(s.Pixels + 2 * i, &w, 2);
}

std::vector<uint32_t> Pixels(const Surface& s) {
    std::vector<uint32_t> v(s.Width * s.Height);
    for (size_t i = 0; i < v.size(); ++i) v[i] = Get(s, int(i));
    return v;
}

// Source pixels are distinct and non-zero, except for a scatter of pixels
// equal to the transparent value `key`, at every column parity.
void FillSource(Surface& s, uint32_t key) {
    for (int i = 0; i < s.Width * s.Height; ++i) {
        // The 8-bit values lie in 1..250 and do not repeat within 189 pixels, since 7 and 250
        // share no factor; pixel 40 gets 1 + 280 % 250 = 31.
        uint32_t v = s.Bpp == 8 ? 1 + (i * 7) % 250 : 0x0841u * (1 + i % 29) + uint32_t(i) * 3;
        // With 21 pixels to a row, i % 5 moves on by one from row to row, so these key pixels form
        // diagonals and not fixed columns.
        if (i % 5 == 2 || i % 11 == 0) v = key;
        Put(s, i, v);
    }
}

void FillTarget(Surface& s) {
    for (int i = 0; i < s.Width * s.Height; ++i) Put(s, i, s.Bpp == 8 ? 200 + i % 50 : 0xF000u ^ (i * 97));
}

using Rule = std::function<uint32_t(uint32_t s, uint32_t d)>;
using BlitFn = std::function<void(Surface*, int, int, int)>;

// What the blit must leave on the target, pixel by pixel: the source pixel
// that lands on each target pixel inside the clip window, by the placement
// rule, combined with what was there.
std::vector<uint32_t> Expected(const Surface& src, const Surface& dst, const std::vector<uint32_t>& before,
                               int x, int y, int flags, const Rule& rule) {
    // Starts from the old target, so pixels the blit should leave alone are checked as well.
    std::vector<uint32_t> out = before;
    // The sums are 64-bit, since the placements at INT_MAX and INT_MIN would overflow int.
    const int64_t w = src.MaxX - src.MinX + 1, h = src.MaxY - src.MinY + 1;
    // Mirroring keeps the source's origin column on x and extends the rest the other way. With
    // source limits 0..9 and x 5 the span is 5..14, mirrored -4..5.
    const int64_t left = (flags & 1) ? int64_t{x} - src.MaxX : int64_t{x} + src.MinX;
    const int64_t bottom = (flags & 2) ? int64_t{y} - src.MaxY : int64_t{y} + src.MinY;
    const int64_t right = left + w - 1, top = bottom + h - 1;
    for (int ay = 0; ay < dst.Height; ++ay) {
        for (int ax = 0; ax < dst.Width; ++ax) {
            const int64_t X = ax - dst.OrgX, Y = ay - dst.OrgY;
            if (X < dst.MinX || X > dst.MaxX || Y < dst.MinY || Y > dst.MaxY) continue;
            if (X < left || X > right || Y < bottom || Y > top) continue;
            const int64_t col = (flags & 1) ? right - X : X - left;
            // Row 0 is the top row in memory while Y grows upwards. With bottom 5 and top 14, Y 14
            // reads row 0; mirrored with bottom -4 and top 5, Y 5 reads row 9.
            const int64_t row = (flags & 2) ? Y - bottom : top - Y;
            // ay counts from the bottom: on a target of 30 rows, ay 0 is memory row 29.
            const int i = (dst.Height - 1 - ay) * dst.Width + ax;
            out[i] = rule(Get(src, int(row * src.Width + col)), before[i]);
        }
    }
    return out;
}

// Index of the first pixel that differs, -1 when none does.
int FirstDiff(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return int(i);
    return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
}

constexpr uint16_t kKey16 = 0x1234;

struct Kind {
    const char* name;
    int bpp;
    BlitFn blit;
    Rule rule;
};

// The level is the low five bits of its field, and some entries set higher bits that must not
// count: 0x87 in 0x870007E0 means 7, and 0x40 | 12 means 12. The tinted rules hand Weight565 the
// tint first, the translucent ones the source pixel.
const Kind kKinds[] = {
    {"Blit8", 8, Blit8, [](uint32_t s, uint32_t) { return s; }},
    {"BlitMasked8", 8, BlitMasked8, [](uint32_t s, uint32_t d) { return s ? s : d; }},
    {"Blit16", 16, Blit16, [](uint32_t s, uint32_t) { return s; }},
    {"BlitMasked16", 16, BlitMasked16, [](uint32_t s, uint32_t d) { return s == kKey16 ? d : s; }},
    {"BlitTinted16", 16, [](Surface* s, int x, int y, int f) { BlitTinted16(s, x, y, f, 0x0A00F81Fu); },
     [](uint32_t s, uint32_t) { return Weight565(0xF81F, s, 10); }},
    {"BlitTintedMasked16", 16,
     [](Surface* s, int x, int y, int f) { BlitTintedMasked16(s, x, y, f, 0x870007E0u); },
     [](uint32_t s, uint32_t d) { return s == kKey16 ? d : Weight565(0x07E0, s, 7); }},
    {"BlitTranslucent16", 16, [](Surface* s, int x, int y, int f) { BlitTranslucent16(s, x, y, f, 0x40 | 12); },
     [](uint32_t s, uint32_t d) { return Weight565(s, d, 12); }},
    {"BlitTranslucentMasked16", 16,
     [](Surface* s, int x, int y, int f) { BlitTranslucentMasked16(s, x, y, f, 21); },
     [](uint32_t s, uint32_t d) { return s == kKey16 ? d : Weight565(s, d, 21); }},
};

struct Placement {
    const char* name;
    int x, y, flags;
    View clip;  // absolute window of the target (origin fields ignored)
};

// Target 40 x 30 with its origin at (6, 4); source 21 x 9 with its origin at (3, 2).
const Placement kPlacements[] = {
    {"inside", 5, 3, 0, {0, 0, 39, 29, 0, 0}},
    {"inside mirrored x", 20, 3, 1, {0, 0, 39, 29, 0, 0}},
    {"inside mirrored y", 5, 10, 2, {0, 0, 39, 29, 0, 0}},
    {"inside mirrored both", 20, 10, 3, {0, 0, 39, 29, 0, 0}},
    {"odd alignment", 4, 0, 0, {0, 0, 39, 29, 0, 0}},
    {"cut left and bottom", -12, -8, 0, {0, 0, 39, 29, 0, 0}},
    {"cut right and top", 25, 20, 0, {0, 0, 39, 29, 0, 0}},
    {"cut by a narrow window", 3, 2, 0, {0, 0, 17, 12, 9, 5}},
    {"cut mirrored x by a window", 14, 2, 1, {0, 0, 17, 12, 9, 5}},
    {"cut mirrored y by a window", 3, 8, 2, {0, 0, 17, 12, 9, 5}},
    {"cut mirrored both by a window", 14, 8, 3, {0, 0, 19, 12, 10, 5}},
    {"window fifteen wide", 3, 2, 0, {0, 0, 22, 12, 8, 5}},
    {"window seven wide mirrored", 14, 2, 1, {0, 0, 16, 12, 10, 5}},
    {"window one pixel", 3, 2, 0, {0, 0, 10, 6, 10, 6}},
    {"misses left", -40, 3, 0, {0, 0, 39, 29, 0, 0}},
    {"misses top", 5, 40, 0, {0, 0, 39, 29, 0, 0}},
    {"misses mirrored", 40, 3, 1, {0, 0, 39, 29, 0, 0}},
    {"extreme coordinates", INT_MAX, INT_MIN, 3, {0, 0, 39, 29, 0, 0}},
    {"extreme negative", INT_MIN, INT_MAX, 0, {0, 0, 39, 29, 0, 0}},
};

// Fills guards owned by the caller instead of returning a pair, because ASSERT needs a function
// that returns void.
void MakePair(SurfaceGuard& src, SurfaceGuard& dst, int bpp, const View& clip) {
    ASSERT_EQ(CreateSurface(&src.s, 21, 9, bpp), 1);
    ASSERT_EQ(CreateSurface(&dst.s, 40, 30, bpp), 1);
    SetSurfaceOrigin(&src.s, 3, 2);
    src.s.MaskColor = kKey16;
    // The 8-bit key is 0 although MaskColor is 0x1234 here too: BlitMasked8 must go by zero, not
    // by MaskColor.
    FillSource(src.s, bpp == 8 ? 0 : kKey16);
    FillTarget(dst.s);
    View v = clip;
    // The fixed origin makes window and placement numbers differ: absolute column 9 is x 3.
    v.OrgX = 6;
    v.OrgY = 4;
    SetSurfaceViewAbs(&dst.s, &v);
    ASSERT_EQ(SetCurrentSurface(&dst.s), -1);
}

}  // namespace

// Runs the 8 kinds through the 19 placements, with a new pair for each case so that no drawing
// carries over. The snapshot has to be taken between MakePair and the blit.
TEST(Blit, EveryBlitPlacesClipsAndMirrorsLikeTheUncutBlit) {
    for (const Kind& k : kKinds) {
        for (const Placement& p : kPlacements) {
            SurfaceGuard src, dst;
            MakePair(src, dst, k.bpp, p.clip);
            const auto before = Pixels(dst.s);
            k.blit(&src.s, p.x, p.y, p.flags);
            EXPECT_EQ(FirstDiff(Pixels(dst.s), Expected(src.s, dst.s, before, p.x, p.y, p.flags, k.rule)), -1)
                << k.name << ": " << p.name;
            // This holds for the placements that miss the window as well: a blit that finds no
            // overlap still takes over the source.
            EXPECT_EQ(SourceSurface.Pixels, src.s.Pixels) << k.name << ": " << p.name;
        }
    }
}

TEST(Blit, TenByTenSourceLandsOnItsOrigin) {
    SurfaceGuard src, dst;
    ASSERT_EQ(CreateSurface(&src.s, 10, 10, 16), 1);
    ASSERT_EQ(CreateSurface(&dst.s, 30, 30, 16), 1);
    for (int i = 0; i < 100; ++i) Put(src.s, i, 100 + i);  // memory order: top row first
    std::memset(dst.s.Pixels, 0, dst.s.Size);
    SetCurrentSurface(&dst.s);
    const auto at = [&](int x, int y) { return Get(CurrentSurface, (29 - y) * 30 + x); };

    Blit16(&src.s, 5, 5, 0);
    EXPECT_EQ(at(5, 5), 100u + 90);   // bottom-left pixel
    EXPECT_EQ(at(14, 14), 100u + 9);  // top-right pixel
    EXPECT_EQ(at(4, 5), 0u);
    EXPECT_EQ(at(15, 14), 0u);

    std::memset(dst.s.Pixels, 0, dst.s.Size);
    // A null source draws again from the surface the last blit left in SourceSurface.
    Blit16(nullptr, 5, 5, 1);  // mirrored left-right covers x -4..5
    EXPECT_EQ(at(5, 5), 100u + 90);  // the origin column stays on x = 5
    EXPECT_EQ(at(0, 5), 100u + 95);
    EXPECT_EQ(at(6, 5), 0u);

    std::memset(dst.s.Pixels, 0, dst.s.Size);
    Blit16(nullptr, 5, 5, 2);  // mirrored top-bottom covers y -4..5, its top row the bottom row
    EXPECT_EQ(at(5, 5), 100u + 90);
    EXPECT_EQ(at(5, 4), 100u + 80);
    // x 14 is column 9, and y 0 lies 4 rows above the bottom edge at -4, so the pixel comes from
    // row 4, index 49.
    EXPECT_EQ(at(14, 0), 100u + 49);
    EXPECT_EQ(at(5, 6), 0u);
}

TEST(Blit, EmptyWindowKeepsSourceSurfaceAMissReplacesIt) {
    SurfaceGuard a, b, dst;
    ASSERT_EQ(CreateSurface(&a.s, 4, 4, 16), 1);
    ASSERT_EQ(CreateSurface(&b.s, 4, 4, 16), 1);
    ASSERT_EQ(CreateSurface(&dst.s, 8, 8, 16), 1);
    std::memset(a.s.Pixels, 0x11, a.s.Size);
    std::memset(b.s.Pixels, 0x22, b.s.Size);
    std::memset(dst.s.Pixels, 0, dst.s.Size);
    SetSourceSurface(&a.s);
    // The lower x limit 3 is above the upper limit 2, so the window holds no column.
    const View empty{0, 0, 2, 7, 3, 0};
    SetSurfaceViewAbs(&dst.s, &empty);
    SetCurrentSurface(&dst.s);
    Blit16(&b.s, 0, 0, 0);
    BlitTranslucent16(&b.s, 0, 0, 0, 31);
    EXPECT_EQ(SourceSurface.Pixels, a.s.Pixels);

    const View whole{0, 0, 7, 7, 0, 0};
    SetSurfaceViewAbs(&dst.s, &whole);
    SetCurrentSurface(&dst.s);
    BlitMasked16(&b.s, 100, 0, 0);
    EXPECT_EQ(SourceSurface.Pixels, b.s.Pixels);
    BlitTranslucent16(&a.s, 0, 0, 0, 32);  // level 0: replaces the source, draws nothing
    EXPECT_EQ(SourceSurface.Pixels, a.s.Pixels);
    for (uint32_t v : Pixels(dst.s)) ASSERT_EQ(v, 0u);
}

TEST(Blit, LevelsOfTheTintedAndTranslucentBlits) {
    // Translucent level 0 leaves the target alone, and 32 and 64 count as 0 by their low five
    // bits. Tinted level 0 still mixes in the colour: black into white gives 0xF7BE. The masked
    // cases set no MaskColor and rely on 0 in a new surface; 0x0001 turns into 0x0000 once tinted,
    // yet is drawn because the test looks at the untinted pixel.
    struct Case {
        const char* name;
        std::function<void(Surface*)> blit;
        uint16_t src, dst, want;
    } cases[] = {
        {"translucent 0", [](Surface* s) { BlitTranslucent16(s, 0, 0, 0, 0); }, 0xFFFF, 0x1234, 0x1234},
        {"translucent 32", [](Surface* s) { BlitTranslucent16(s, 0, 0, 0, 32); }, 0xFFFF, 0x1234, 0x1234},
        {"translucent 31", [](Surface* s) { BlitTranslucent16(s, 0, 0, 0, 31); }, 0xABCD, 0x1234, 0xABCD},
        {"translucent 15 white over black", [](Surface* s) { BlitTranslucent16(s, 0, 0, 0, 15); }, 0xFFFF,
         0x0000, Rgb565FromChannels(15, 31, 15)},
        {"translucent masked 0", [](Surface* s) { BlitTranslucentMasked16(s, 0, 0, 0, 64); }, 0xFFFF, 0x1234,
         0x1234},
        {"tinted 31 gives the colour", [](Surface* s) { BlitTinted16(s, 0, 0, 0, 0x1F00F00Fu); }, 0x1234,
         0x0000, 0xF00F},
        {"tinted 0 still tints", [](Surface* s) { BlitTinted16(s, 0, 0, 0, 0xE0000000u); }, 0xFFFF, 0x0000,
         0xF7BE},
        {"tinted masked tests the untinted pixel", [](Surface* s) { BlitTintedMasked16(s, 0, 0, 0, 0x1F000000u); },
         0x0000, 0x4321, 0x4321},
        {"tinted masked draws the rest", [](Surface* s) { BlitTintedMasked16(s, 0, 0, 0, 0x1F000000u); },
         0x0001, 0x4321, 0x0000},
    };
    for (const auto& c : cases) {
        SurfaceGuard src, dst;
        ASSERT_EQ(CreateSurface(&src.s, 11, 3, 16), 1);
        ASSERT_EQ(CreateSurface(&dst.s, 11, 3, 16), 1);
        for (int i = 0; i < 33; ++i) {
            Put(src.s, i, c.src);
            Put(dst.s, i, c.dst);
        }
        SetCurrentSurface(&dst.s);
        c.blit(&src.s);
        for (uint32_t v : Pixels(dst.s)) ASSERT_EQ(v, c.want) << c.name;
    }
}

TEST(Blit, RefusesSourcesItCannotRead) {
    // The last case leaves 58 bytes for 6 by 5 pixels of two bytes, which need 60.
    struct Case {
        const char* name;
        int srcBpp, dstBpp;
        std::function<void(Surface& src, Surface& dst)> spoil;
        BlitFn blit;
    } cases[] = {
        {"8-bit source to a 16-bit blit", 8, 16, [](Surface&, Surface&) {}, Blit16},
        {"16-bit source to an 8-bit blit", 16, 8, [](Surface&, Surface&) {}, BlitMasked8},
        {"16-bit source on an 8-bit target", 16, 8, [](Surface&, Surface&) {}, BlitMasked16},
        {"no source pixels", 16, 16, [](Surface& s, Surface&) { s.Pixels = nullptr; }, BlitMasked16},
        {"no target pixels", 8, 8, [](Surface&, Surface& d) { d.Pixels = nullptr; }, Blit8},
        {"window wider than the source", 16, 16, [](Surface& s, Surface&) { s.MaxX += 1; }, Blit16},
        {"window taller than the source", 8, 8, [](Surface& s, Surface&) { s.MinY -= 3; }, Blit8},
        {"buffer smaller than the rows", 16, 16, [](Surface& s, Surface&) { s.Size -= 2; },
         [](Surface* s, int x, int y, int f) { BlitTranslucent16(s, x, y, f, 9); }},
    };
    for (const auto& c : cases) {
        SurfaceGuard src, dst;
        ASSERT_EQ(CreateSurface(&src.s, 6, 5, c.srcBpp), 1);
        ASSERT_EQ(CreateSurface(&dst.s, 6, 5, c.dstBpp), 1);
        std::memset(src.s.Pixels, 0x5A, src.s.Size);
        std::memset(dst.s.Pixels, 0, dst.s.Size);
        // Only copies of the records are spoiled. The originals keep their real pointers and
        // sizes, so the target can still be read below and the guards free the right buffers.
        Surface s = src.s, d = dst.s;
        c.spoil(s, d);
        SetCurrentSurface(&d);
        c.blit(&s, 0, 0, 0);
        for (uint32_t v : Pixels(dst.s)) ASSERT_EQ(v, 0u) << c.name;
    }
}
