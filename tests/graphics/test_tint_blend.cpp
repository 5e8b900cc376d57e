// Whole-surface tints and blends: the levels, the mask, work in place, and
// the surfaces refused.
#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Holds one surface for the length of a scope. A failed creation is only recorded by EXPECT_EQ, so
// the test runs on. Copying is deleted because two copies would both destroy the same surface.
struct Owned {
    Surface s{};
    Owned(int w, int h, int bpp = 16) { EXPECT_EQ(CreateSurface(&s, w, h, bpp), 1); }
    ~Owned() { DestroySurface(&s); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    // Repeats the pattern in memory order, one 16-bit word at a time, over the whole of Size. On
    // an 8-bit surface a word covers two pixels, so an 8 x 4 one takes 16 words. The pattern must
    // not be empty, since its size is the divisor.
    void Fill(const std::vector<uint16_t>& p) {
        for (int32_t i = 0; i < s.Size / 2; ++i) std::memcpy(s.Pixels + 2 * i, &p[i % p.size()], 2);
    }
    std::vector<uint16_t> Pixels() const {
        std::vector<uint16_t> p(static_cast<size_t>(s.Size / 2));
        std::memcpy(p.data(), s.Pixels, p.size() * 2);
        return p;
    }
};

uint16_t Rgb(int r, int g, int b) { return Rgb565FromChannels(r, g, b); }

constexpr uint16_t kWhite = 0xffff, kBlack = 0, kRed = 0xf800, kBlue = 0x001f;

using Op = std::function<void(Surface*, Surface*)>;

}  // namespace

TEST(TintBlend, LevelsAndMask) {
    // Source pixels cycle through white, black, red and blue over a target of
    // blue; black is the source's MaskColor (0, as created).
    const std::vector<uint16_t> source{kWhite, kBlack, kRed, kBlue};
    // The expected values fit a weight of (level + 1) / 32, rounded down. At level 15 white over
    // blue gives red 31 * 16 / 32 = 15 and green 63 * 16 / 32 = 31, with blue kept at 31. A tint
    // at level 0 still moves 1/32 of the way, so white becomes (30, 61, 30), which is F7BEh, while
    // a blend at level 0 leaves the target as it was.
    struct Case {
        const char* name;
        Op op;
        uint16_t want[4];  // over each source pixel
    } cases[] = {
        {"blend level 0 does nothing", [](Surface* d, Surface* s) { BlendSurface16(d, s, 0); },
         {kBlue, kBlue, kBlue, kBlue}},
        {"blend level 32 is level 0", [](Surface* d, Surface* s) { BlendSurface16(d, s, 32); },
         {kBlue, kBlue, kBlue, kBlue}},
        {"blend level 31 copies", [](Surface* d, Surface* s) { BlendSurface16(d, s, 31); },
         {kWhite, kBlack, kRed, kBlue}},
        {"blend level 15", [](Surface* d, Surface* s) { BlendSurface16(d, s, 15); },
         {Rgb(15, 31, 31), Rgb(0, 0, 15), Rgb(15, 0, 15), kBlue}},
        {"blend masked keeps the target under black", [](Surface* d, Surface* s) { BlendSurfaceMasked16(d, s, 63); },
         {kWhite, kBlue, kRed, kBlue}},
        {"blend masked level 0", [](Surface* d, Surface* s) { BlendSurfaceMasked16(d, s, 0); },
         {kBlue, kBlue, kBlue, kBlue}},
        {"tint level 0 toward black", [](Surface* d, Surface* s) { TintSurface16(d, s, 0x00000000u); },
         {0xf7be, kBlack, Rgb(30, 0, 0), Rgb(0, 0, 30)}},
        {"tint level 31 gives the colour", [](Surface* d, Surface* s) { TintSurface16(d, s, 0xFFFF07E0u); },
         {0x07e0, 0x07e0, 0x07e0, 0x07e0}},
        {"tint level 15 toward white", [](Surface* d, Surface* s) { TintSurface16(d, s, 0x0F00FFFFu); },
         {kWhite, Rgb(15, 31, 15), Rgb(31, 31, 15), Rgb(15, 31, 31)}},
        {"tint masked keeps the target under black", [](Surface* d, Surface* s) { TintSurfaceMasked16(d, s, 0x00000000u); },
         {0xf7be, kBlue, Rgb(30, 0, 0), Rgb(0, 0, 30)}},
    };
    for (const auto& c : cases) {
        Owned src(5, 3), dst(5, 3);  // 15 pixels: not a multiple of four
        src.Fill(source);
        dst.Fill({kBlue});
        // Origins and clip windows play no part.
        SetSurfaceOrigin(&src.s, 2, 1);
        // Drawing clipped to this view could reach one pixel at most, so a full set of results
        // shows that the window is ignored.
        const View narrow{0, 0, 0, 0, 0, 0};
        SetSurfaceView(&dst.s, &narrow);
        c.op(&dst.s, &src.s);
        const std::vector<uint16_t> got = dst.Pixels();
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.want[i % 4]) << c.name << " pixel " << i;
    }
    Owned white(2, 2), black(2, 2);
    white.Fill({kWhite});
    black.Fill({kBlack});
    BlendSurface16(&black.s, &white.s, 15);
    EXPECT_EQ(black.Pixels(), std::vector<uint16_t>(4, Rgb(15, 31, 15))) << "white over black at level 15";
}

TEST(TintBlend, MaskColorOtherThanBlack) {
    Owned src(2, 2), dst(2, 2);
    src.Fill({kWhite, kRed, kBlack, kBlue});
    src.s.MaskColor = 0x1234F800;  // the low 16 bits count: red
    dst.Fill({0x5555});
    // Level 31 in the top byte replaces each unmasked pixel by blue, whatever the source held.
    // Black is drawn too, because the mask is now red.
    TintSurfaceMasked16(&dst.s, &src.s, 0x1F00001Fu);
    EXPECT_EQ(dst.Pixels(), (std::vector<uint16_t>{kBlue, 0x5555, kBlue, kBlue}));
    BlendSurfaceMasked16(&dst.s, &src.s, 31);
    EXPECT_EQ(dst.Pixels(), (std::vector<uint16_t>{kWhite, 0x5555, kBlack, kBlue}));
}

TEST(TintBlend, InPlace) {
    Owned s(3, 3);
    s.Fill({kWhite, kRed});
    TintSurface16(&s.s, &s.s, 0);
    EXPECT_EQ(s.Pixels()[0], 0xf7be);
    EXPECT_EQ(s.Pixels()[1], Rgb(30, 0, 0));
    // The weights are 8/32 and 24/32. For a channel of 30 the parts are 7.5 and 22.5, so rounding
    // each down before adding would give 29 instead of 30.
    BlendSurface16(&s.s, &s.s, 7);  // each pixel over itself stays
    EXPECT_EQ(s.Pixels()[0], 0xf7be);
}

TEST(TintBlend, RefusedSurfacesAreLeftAlone) {
    // dst8 is no smaller than src in either direction, so only its depth can have it refused.
    Owned src(4, 4), small(4, 3), dst(4, 4), dst8(8, 4, 8), src8(8, 4, 8), larger(5, 4);
    Surface empty{};
    struct Case {
        const char* name;
        Surface* dst;
        Surface* src;
        bool drawn;
    } cases[] = {
        {"a larger target", &larger.s, &src.s, true},
        {"a target smaller than the source", &small.s, &src.s, false},
        {"an 8-bit target", &dst8.s, &src.s, false},
        {"an 8-bit source", &dst.s, &src8.s, false},
        {"no target", nullptr, &src.s, false},
        {"no source", &dst.s, nullptr, false},
        {"a target without pixels", &empty, &src.s, false},
        {"a source without pixels", &dst.s, &empty, false},
    };
    // At level 31, with red as the tint or the source, each operation writes plain red. Red is not
    // the mask colour, so the red words on a blue target count the pixels drawn.
    const Op ops[] = {
        [](Surface* d, Surface* s) { TintSurface16(d, s, 0x1F00F800u); },
        [](Surface* d, Surface* s) { TintSurfaceMasked16(d, s, 0x1F00F800u); },
        [](Surface* d, Surface* s) { BlendSurface16(d, s, 31); },
        [](Surface* d, Surface* s) { BlendSurfaceMasked16(d, s, 31); },
    };
    for (const auto& c : cases) {
        for (size_t k = 0; k < std::size(ops); ++k) {
            src.Fill({kRed});
            src8.Fill({kRed});
            for (Owned* o : {&small, &dst, &dst8, &larger}) o->Fill({kBlue});
            ops[k](c.dst, c.src);
            for (Owned* o : {&small, &dst, &dst8, &larger}) {
                const std::vector<uint16_t> p = o->Pixels();
                const bool target = c.dst == &o->s;
                const size_t changed = static_cast<size_t>(std::count(p.begin(), p.end(), kRed));
                // The larger target gets 16 red pixels out of its 20, the area of the 4 x 4
                // source. The other surfaces must stay blue, which also catches a write to the
                // wrong one.
                EXPECT_EQ(changed, target && c.drawn ? 16u : 0u) << c.name << " op " << k;
            }
        }
    }
}
