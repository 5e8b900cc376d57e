// 8 bpp polygon fills: texture stepping, texel 0 transparency, flat and
// Gouraud light through the light table, relighting and remapping of the
// pixels already there, the texture's bounds, and clipped against unclipped.
#include "graphics/polygon_canvas.h"

#include <array>
#include <cstdlib>
#include <functional>

namespace {

uint8_t Get8(const Canvas& c, int x, int y) { return *SurfacePixelAt(c.s, x, y, 1); }
void Set8(Canvas& c, int x, int y, uint8_t v) { *SurfacePixelAt(c.s, x, y, 1) = v; }
std::vector<uint8_t> Bytes(const Canvas& c) { return {c.s.Pixels, c.s.Pixels + c.s.Size}; }

// An 8-bit texture whose texel (u, v) holds f(u, v); origin at the bottom left.
struct Texture8 {
    Surface s{};
    Texture8(int w, int h, const std::function<uint8_t(int, int)>& f, int bpp = 8) {
        EXPECT_EQ(CreateSurface(&s, w, h, bpp), 1);
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u) *SurfacePixelAt(s, u, v, BytesPerPixel(bpp)) = f(u, v);
    }
    ~Texture8() { DestroySurface(&s); }
    Texture8(const Texture8&) = delete;
    Texture8& operator=(const Texture8&) = delete;
};

uint8_t UV(int u, int v) { return static_cast<uint8_t>(u | v << 4); }

// A light table whose every entry tells its colour and level apart.
uint8_t Lit(int c, int l) { return static_cast<uint8_t>(c * 7 + l * 4 + 1); }
void FillLightTable(const std::function<uint8_t(int, int)>& f) {
    for (int c = 0; c < 256; ++c)
        for (int l = 0; l < 64; ++l) LightTable[c][l] = f(c, l);
}

class PolygonFill8 : public ::testing::Test {
  protected:
    void SetUp() override {
        FillLightTable(Lit);
        RemapTable = nullptr;
    }
    void TearDown() override { RemapTable = nullptr; }
};

}  // namespace

TEST_F(PolygonFill8, TextureStepping) {
    Texture8 tex(8, 8, UV);
    const TexelRowCase cases[] = {
        {"u 0 to 2 over four pixels", {At(0, 0, 0, 3), At(3, 0, 2, 3), At(3, 1, 2, 3), At(0, 1, 0, 3)},
         kWhole, 0, 0, {{0, 3}, {0, 3}, {1, 3}, {1, 3}}},
        {"u 2 down to 0 over four pixels", {At(0, 0, 2, 3), At(3, 0, 0, 3), At(3, 1, 0, 3), At(0, 1, 2, 3)},
         kWhole, 0, 0, {{2, 3}, {2, 3}, {1, 3}, {1, 3}}},
        {"v falls 7 to 4 over five pixels", {At(0, 0, 5, 7), At(4, 0, 5, 4), At(4, 1, 5, 4), At(0, 1, 5, 7)},
         kWhole, 0, 0, {{5, 7}, {5, 7}, {5, 6}, {5, 5}, {5, 4}}},
        {"both coordinates step", {At(0, 0, 0, 0), At(6, 0, 6, 3), At(0, 6, 0, 6)}, kWhole, 0, 0,
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}}},
        {"cut at the left starts at the unclipped texel",
         {At(0, 0, 0, 0), At(6, 0, 6, 3), At(0, 6, 0, 6)}, {true, 3, 0, 11, 7}, 0, 3,
         {{3, 1}, {4, 2}, {5, 2}, {6, 3}}},
        {"cut at the right", {At(0, 0, 0, 0), At(6, 0, 6, 3), At(0, 6, 0, 6)}, {true, 0, 0, 3, 7}, 0, 0,
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        // Rows 3 and 4 of this crossed list have their right end left of
        // their left end: coordinates still run from the left entries.
        {"right end left of the left end", {At(0, 0, 0), At(4, 0, 4), At(0, 4, 4), At(4, 4, 0)}, kWhole,
         4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"one-pixel span takes the left texel", {At(0, 0, 0), At(4, 0, 4), At(0, 4, 4), At(4, 4, 0)},
         kWhole, 2, 2, {{0, 0}}},
        {"long row along u", {At(0, 0, 7, 1), At(40, 0, 0, 1), At(40, 1, 0, 1), At(0, 1, 7, 1)}, kWhole,
         0, 0, {{7, 1}, {7, 1}, {7, 1}, {7, 1}, {7, 1}, {7, 1}, {6, 1}, {6, 1}, {6, 1}, {6, 1}, {6, 1},
                {6, 1}, {5, 1}}},
    };
    for (const auto& c : cases) {
        Canvas canvas(48, 8, 0, 0, 8);
        if (c.clip.on) canvas.Window(c.clip.minX, c.clip.minY, c.clip.maxX, c.clip.maxY);
        Poly p = c.poly;
        DrawPolygon8(&p.list, &tex.s, 1, 0);
        for (size_t k = 0; k < c.uv.size(); ++k) {
            const int x = c.x0 + static_cast<int>(k);
            EXPECT_EQ(Get8(canvas, x, c.y), UV(c.uv[k].first, c.uv[k].second)) << c.name << " x " << x;
        }
        if (c.x0 > 0) {
            EXPECT_EQ(Get8(canvas, c.x0 - 1, c.y), Canvas::kBackground & 0xff) << c.name;
        }
    }
}

TEST_F(PolygonFill8, PixelOperations) {
    // A quad over x 0..3 and rows 0..1, texels along u {0, 255, 7, 9}; the
    // pixels there before the fill are 10 + x. Light: per vertex, counter-
    // clockwise from the bottom left.
    const uint8_t texels[] = {0, 255, 7, 9};
    Texture8 tex(4, 2, [&](int u, int) { return texels[u]; });
    uint8_t remap[256];
    for (int i = 0; i < 256; ++i) remap[i] = static_cast<uint8_t>(255 - i);
    const std::array<int, 4> flat{0x40 | 40, 5, 9, 63}, ramp{0, 63, 63, 0};
    const int levels[] = {0, 21, 42, 63};  // the ramp across the four pixels
    auto under = [](int x) { return 10 + x; };
    struct Case {
        const char* name;
        PolyFillType type;
        std::array<int, 4> light;
        bool withRemap;
        std::function<int(int x)> want;
    } cases[] = {
        {"solid takes the colour's low byte", 0, flat, false, [](int) { return 0x56; }},
        {"texture", 1, flat, false, [&](int x) { return texels[x]; }},
        {"masked texture keeps the pixel under texel 0", 2, flat, false,
         [&](int x) { return x == 0 ? under(x) : texels[x]; }},
        {"colour lit by the first vertex", 3, flat, false, [](int) { return Lit(0x56, 40); }},
        {"colour with Gouraud light", 4, ramp, false, [&](int x) { return Lit(0x56, levels[x]); }},
        {"texture lit by the first vertex", 5, flat, false, [&](int x) { return Lit(texels[x], 40); }},
        {"masked, lit by the first vertex", 6, flat, false,
         [&](int x) { return x == 0 ? under(x) : Lit(texels[x], 40); }},
        {"texture with Gouraud light", 7, ramp, false, [&](int x) { return Lit(texels[x], levels[x]); }},
        {"masked, Gouraud light", 8, ramp, false,
         [&](int x) { return x == 0 ? under(x) : Lit(texels[x], levels[x]); }},
        {"pixels relit by the first vertex", 9, flat, false, [&](int x) { return Lit(under(x), 40); }},
        {"pixels relit with Gouraud light", 10, ramp, false,
         [&](int x) { return Lit(under(x), levels[x]); }},
        {"pixels remapped", 11, flat, true, [&](int x) { return remap[under(x)]; }},
        {"no remap table draws nothing", 11, flat, false, [&](int x) { return under(x); }},
    };
    for (const auto& c : cases) {
        for (bool clipped : {false, true}) {
            const std::string name = std::string(c.name) + (clipped ? ", clipped" : "");
            Canvas canvas(6, 3, 0, 0, 8);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 6; ++x) Set8(canvas, x, y, static_cast<uint8_t>(under(x)));
            if (clipped) canvas.Window(0, 0, 2, 0);  // cuts the top row and the right column
            RemapTable = c.withRemap ? remap : nullptr;
            Poly quad{At(0, 0, 0, 0, c.light[0]), At(3, 0, 3, 0, c.light[1]), At(3, 1, 3, 1, c.light[2]),
                      At(0, 1, 0, 1, c.light[3])};
            DrawPolygon8(&quad.list, &tex.s, c.type, 0x12345656u);
            const int drawn = clipped ? 3 : 4;
            for (int x = 0; x < 6; ++x) {
                const int want = x < drawn ? c.want(x) : under(x);
                EXPECT_EQ(Get8(canvas, x, 0), want) << name << " x " << x;
                EXPECT_EQ(Get8(canvas, x, 1), clipped || x >= drawn ? under(x) : want) << name << " x " << x;
            }
            if (c.type == 3) {
                EXPECT_EQ(PolyState.Color, 0x12345600u | Lit(0x56, 40)) << name;
            }
        }
    }
}

TEST_F(PolygonFill8, LightLevels) {
    // One row of 64 pixels lit along the row: level k at pixel k of the span.
    struct Case {
        const char* name;
        int left, right;  // levels of the left and right vertices
        std::function<int(int k)> level;
    } cases[] = {
        {"0 to 63 runs through all 64 levels", 0, 63, [](int k) { return k; }},
        {"63 down to 0", 63, 0, [](int k) { return 63 - k; }},
        {"the same level everywhere", 25, 25, [](int) { return 25; }},
        {"only the low six bits count", 0x3C0 | 10, 0x40 | 10, [](int) { return 10; }},
        {"levels stay between the ends", 10, 12, [](int k) { return 10 + (k * (2 * 4096 / 63) >> 12); }},
    };
    for (const auto& c : cases) {
        for (bool clipped : {false, true}) {
            Canvas canvas(64, 2, 0, 0, 8);
            if (clipped) canvas.Window(0, 0, 63, 0);
            Poly quad{At(0, 0, 0, 0, c.left), At(63, 0, 0, 0, c.right), At(63, 1, 0, 0, c.right),
                      At(0, 1, 0, 0, c.left)};
            DrawPolygon8(&quad.list, nullptr, 4, 17);
            int wrong = 0;
            for (int k = 0; k < 64; ++k) wrong += Get8(canvas, k, 0) != Lit(17, c.level(k));
            EXPECT_EQ(wrong, 0) << c.name << (clipped ? ", clipped" : "");
        }
    }
}

TEST_F(PolygonFill8, UnclippedLightWalksEveryEdgeFromItsLowerEnd) {
    // The falling right edge runs from level 1 at (3, 0) up to level 0 at
    // (0, 3). Walked from its lower end it gives level 1 on rows 0 to 2; the
    // clipped walk counts down from its upper end and gives 0 there.
    struct Case {
        bool clipped;
        int row0[4], row1[3];
    } cases[] = {
        {false, {5, 3, 2, 1}, {4, 2, 1}},
        {true, {5, 3, 1, 0}, {4, 2, 0}},
    };
    for (const auto& c : cases) {
        Canvas canvas(8, 8, 0, 0, 8);
        if (c.clipped) canvas.Window(0, 0, 7, 2);
        Poly p{At(0, 0, 0, 0, 5), At(3, 0, 0, 0, 1), At(0, 3, 0, 0, 0)};
        DrawPolygon8(&p.list, nullptr, 4, 17);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Get8(canvas, x, 0), Lit(17, c.row0[x])) << c.clipped << " x " << x;
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Get8(canvas, x, 1), Lit(17, c.row1[x])) << c.clipped << " x " << x;
    }
}

TEST_F(PolygonFill8, ShadingRereadsTheSurface) {
    // The relighting types read what is on the surface, so a second fill
    // applies the lookup again.
    Canvas canvas(4, 4, 0, 0, 8);
    canvas.Clear(3);
    Poly quad{At(0, 0, 0, 0, 20), At(3, 0, 0, 0, 20), At(3, 3, 0, 0, 20), At(0, 3, 0, 0, 20)};
    DrawPolygon8(&quad.list, nullptr, 9, 0);
    EXPECT_EQ(Get8(canvas, 1, 1), Lit(3, 20));
    DrawPolygon8(&quad.list, nullptr, 9, 0);
    EXPECT_EQ(Get8(canvas, 1, 1), Lit(Lit(3, 20), 20));
    DrawPolygon8(&quad.list, nullptr, 10, 0);
    EXPECT_EQ(Get8(canvas, 2, 2), Lit(Lit(Lit(3, 20), 20), 20));
}

TEST_F(PolygonFill8, TextureMustBeAnEightBitSurfaceHoldingEveryTexel) {
    Texture8 tex(6, 5, UV);
    Texture8 wide(6, 5, UV, 16);
    struct Case {
        const char* name;
        const Surface* texture;
        int u1, v1;  // the texture corner of the upper right vertex
        bool drawn;
    } cases[] = {
        {"inside", &tex.s, 5, 4, true},
        {"u past the last column", &tex.s, 6, 4, false},
        {"v past the top row", &tex.s, 5, 5, false},
        {"a 16-bit texture", &wide.s, 5, 4, false},
    };
    for (const auto& c : cases) {
        for (PolyFillType type : {1, 2, 5, 6, 7, 8}) {
            for (bool clipped : {false, true}) {
                Canvas canvas(8, 8, 0, 0, 8);
                if (clipped) canvas.Window(0, 0, 2, 7);
                Poly p{At(0, 0, 0, 0), At(4, 0, c.u1, 0), At(4, 4, c.u1, c.v1), At(0, 4, 0, c.v1)};
                DrawPolygon8(&p.list, c.texture, type, 0);
                const auto bytes = Bytes(canvas);
                const bool drawn = std::any_of(bytes.begin(), bytes.end(),
                                               [](uint8_t b) { return b != (Canvas::kBackground & 0xff); });
                EXPECT_EQ(drawn, c.drawn) << c.name << " type " << type << (clipped ? " clipped" : "");
            }
        }
    }
}

TEST_F(PolygonFill8, OnlyTexturedTypesTakeTheTexture) {
    Texture8 tex(4, 4, UV);
    Texture8 other(4, 4, [](int, int) { return uint8_t{0x77}; });
    Poly quad{At(0, 0, 0, 0), At(3, 0, 3, 0), At(3, 3, 3, 3), At(0, 3, 0, 3)};
    Canvas canvas(4, 4, 0, 0, 8);
    for (PolyFillType type : {0, 3, 4, 9, 10, 11}) {
        SetSourceSurface(&other.s);
        DrawPolygon8(&quad.list, &tex.s, type, 0);
        EXPECT_EQ(SourceSurface.Pixels, other.s.Pixels) << "type " << type;
    }
    DrawPolygon8(&quad.list, nullptr, 1, 0);  // draws from the record already there
    EXPECT_EQ(Get8(canvas, 2, 1), 0x77);
    DrawPolygon8(&quad.list, &tex.s, 5, 0);
    EXPECT_EQ(SourceSurface.Pixels, tex.s.Pixels);
    EXPECT_EQ(Get8(canvas, 2, 1), Lit(UV(2, 1), 0));
}

TEST_F(PolygonFill8, ClippedFillsMatchUnclippedInsideTheWindow) {
    // The light table keeps the level in the low six bits, so the Gouraud
    // types can be seen to stay close: along falling edges a clipped fill
    // walks light from the upper end and an unclipped one from the lower end,
    // each truncated toward its own end with a truncated step, so the two can
    // lie two levels apart (33 up to 60 over 15 rows: 41 against 43 at row
    // 13 of the first polygon). Every other type matches exactly.
    FillLightTable([](int c, int l) { return static_cast<uint8_t>((c & 0xC0) | l); });
    uint8_t remap[256];
    for (int i = 0; i < 256; ++i) remap[i] = static_cast<uint8_t>(i * 5 + 3);
    RemapTable = remap;
    Texture8 tex(16, 16, [](int u, int v) { return static_cast<uint8_t>(((u * 7 + v * 13) % 5) * 51); });
    const Poly polys[] = {
        {At(1, 1, 0, 0, 3), At(17, 3, 15, 2, 60), At(12, 18, 9, 15, 33), At(2, 14, 1, 12, 7)},
        {At(3, 2, 15, 0, 63), At(18, 9, 15, 15, 0), At(4, 19, 0, 8, 41)},
        {At(0, 0, 0, 15, 0), At(19, 0, 15, 15, 63), At(19, 19, 15, 0, 20), At(0, 19, 0, 0, 50)},
    };
    const Clip windows[] = {
        {true, 5, 4, 14, 15}, {true, 0, 0, 9, 19}, {true, 10, 0, 19, 19}, {true, 0, 10, 19, 19},
        {true, 7, 7, 7, 19},  {true, 6, 6, 8, 8},
    };
    auto pattern = [](Canvas& c) {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) Set8(c, x, y, static_cast<uint8_t>((x * 2654435761u + y * 40503u) >> 7));
    };
    for (PolyFillType type = 0; type < kPolyTypes8; ++type) {
        const bool gouraud = type == 4 || type == 7 || type == 8 || type == 10;
        for (size_t pi = 0; pi < std::size(polys); ++pi) {
            Canvas canvas(20, 20, 0, 0, 8);
            pattern(canvas);
            const std::vector<uint8_t> before = Bytes(canvas);
            Poly p = polys[pi];
            DrawPolygon8(&p.list, &tex.s, type, 0x8Au);
            const std::vector<uint8_t> reference = Bytes(canvas);
            EXPECT_NE(reference, before) << "type " << type << " polygon " << pi;
            for (const auto& w : windows) {
                Canvas cut(20, 20, 0, 0, 8);
                pattern(cut);
                cut.Window(w.minX, w.minY, w.maxX, w.maxY);
                Poly q = polys[pi];
                DrawPolygon8(&q.list, &tex.s, type, 0x8Au);
                const std::vector<uint8_t> after = Bytes(cut);
                int wrong = 0;
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 20; ++x) {
                        const size_t i = static_cast<size_t>((19 - y) * 20 + x);
                        const bool inside = x >= w.minX && x <= w.maxX && y >= w.minY && y <= w.maxY;
                        const uint8_t want = inside ? reference[i] : before[i];
                        if (!inside || !gouraud)
                            wrong += after[i] != want;
                        else
                            wrong += (after[i] & 0xC0) != (want & 0xC0) ||
                                     std::abs((after[i] & 63) - (want & 63)) > 2;
                    }
                EXPECT_EQ(wrong, 0) << "type " << type << " polygon " << pi << " window " << w.minX << ","
                                    << w.minY << ".." << w.maxX << "," << w.maxY;
            }
        }
    }
}
