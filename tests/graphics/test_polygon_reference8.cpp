// Random polygons of every 8 bpp fill type, drawn by the rasteriser and by a
// plain per-pixel model of the same rules (truncating divisions, no shifted
// accumulators, no look-up columns, no runs), must agree on every pixel.
#include "polygon_model.h"

namespace {

using namespace polygon_model;

uint8_t& Byte(const Surface& s, int x, int y) { return *SurfacePixelAt(s, x, y, 1); }

struct Model8 : Geometry {
    const Surface& tex;
    int type;
    uint32_t color;
    const uint8_t* remap;
    Table ll, rl;

    Model8(const Surface& target, const Surface& texture, int t, uint32_t c, const uint8_t* map,
           std::vector<V> vertices)
        : Geometry(target, std::move(vertices)), tex(texture), type(t), color(c), remap(map) {}

    static int64_t Level(const V& p) { return p.Light & 63; }

    // Unclipped: every edge from its lower end, by the rule of x. Clipped:
    // every edge from its first vertex in walk order, rows in the window.
    void WalkLight() {
        Edges([&](const V& a, const V& b) {
            const bool rising = a.Y < b.Y;
            const int64_t dy = std::abs(int64_t{b.Y} - a.Y);
            const V& from = clipped || rising ? a : b;
            const V& to = clipped || rising ? b : a;
            const int64_t dl = (Level(to) - Level(from)) * 4096 / dy;
            for (int64_t y = std::min(a.Y, b.Y); y <= std::max(a.Y, b.Y); ++y)
                if (RowInWindow(y)) (rising ? ll : rl)[y] = Level(from) + std::abs(y - from.Y) * dl / 4096;
        });
    }

    void Fill(const Surface& c) {
        const bool textured = type == 1 || type == 2 || (type >= 5 && type <= 8);
        const bool gouraud = type == 4 || type == 7 || type == 8 || type == 10;
        const bool masked = type == 2 || type == 6 || type == 8;
        if (type == 11 && !remap) return;
        if (textured) WalkTexture();
        if (gouraud) WalkLight();
        const int64_t flat = Level(v[0]);
        const uint8_t colour = static_cast<uint8_t>(color);
        Pixels([&](int x, int y, int64_t k, int64_t len) {
            uint8_t& pixel = Byte(c, x, y);
            uint8_t source = colour;
            if (type >= 9) source = pixel;
            if (textured) {
                const auto [u, w] = TexelPlace(y, k, len);
                source = Byte(tex, static_cast<int>(u), static_cast<int>(w));
                if (masked && source == 0) return;
            }
            int64_t level = flat;
            if (gouraud) {
                const int64_t dl = len ? (rl.at(y) - ll.at(y)) * 4096 / len : 0;
                level = (ll.at(y) * 4096 + k * dl) >> 12;
            }
            if (type == 0 || type == 1 || type == 2) pixel = source;
            else if (type == 11) pixel = remap[source];
            else pixel = LightTable[source][level];
        });
    }
};

// Draws the scene both ways and counts the pixels that differ; the model's
// colour word after a type 3 fill must match too.
int Disagreements(const Scene& sc, int type, uint32_t color, const uint8_t* remap, uint32_t seed) {
    Surface tex{};
    EXPECT_EQ(CreateSurface(&tex, sc.texW, sc.texH, 8), 1);
    std::mt19937 r(seed);
    for (int32_t i = 0; i < tex.Size; ++i) tex.Pixels[i] = static_cast<uint8_t>(r() % 3 ? r() : 0);
    SetSurfaceOrigin(&tex, sc.texOrgX, sc.texOrgY);
    Canvas got(sc.w, sc.h, sc.orgX, sc.orgY, 8), want(sc.w, sc.h, sc.orgX, sc.orgY, 8);
    for (Canvas* c : {&got, &want}) {
        std::mt19937 fill(seed);
        for (int32_t i = 0; i < c->s.Size; ++i) c->s.Pixels[i] = static_cast<uint8_t>(fill());
        if (sc.window) c->Window(sc.minX, sc.minY, sc.maxX, sc.maxY);
    }
    Model8 m(CurrentSurface, tex, type, color, remap, sc.poly);
    const bool drawn = m.SetUp(sc.bothFaces, false);
    if (drawn) m.Fill(want.s);
    got.MakeCurrent();
    RemapTable = remap;
    Poly p{};
    p.v = sc.poly;
    p.Link();
    PolyState.Color = 0;
    DrawPolygon8(&p.list, &tex, type | (sc.bothFaces ? PolyBothFaces : 0), color);
    RemapTable = nullptr;
    int wrong = 0;
    for (int32_t i = 0; i < got.s.Size; ++i) wrong += got.s.Pixels[i] != want.s.Pixels[i];
    if (type == 3 && drawn && !m.lx.empty())
        wrong += (PolyState.Color & 0xff) != LightTable[color & 0xff][Model8::Level(m.v[0])];
    DestroySurface(&tex);
    return wrong;
}

// A light table and a remap table of random bytes.
class PolygonReference8 : public ::testing::Test {
  protected:
    std::mt19937 r{2024};
    uint8_t remap[256];
    void SetUp() override {
        for (auto& row : LightTable)
            for (auto& entry : row) entry = static_cast<uint8_t>(r());
        for (auto& entry : remap) entry = static_cast<uint8_t>(r());
    }
};

}  // namespace

TEST_F(PolygonReference8, SmallPolygonsOfEveryTypeAgreeWithTheModel) {
    for (int i = 0; i < 500; ++i) {
        const Scene s = RandomSmallScene(r);
        for (int type = 0; type < kPolyTypes8; ++type) {
            const uint32_t color = r();
            const uint8_t* map = type == 11 && Pick(r, 0, 3) == 0 ? nullptr : remap;
            ASSERT_EQ(Disagreements(s, type, color, map, r()), 0) << Describe(s, type) << " colour " << color;
        }
    }
}

TEST_F(PolygonReference8, LongSpansAgreeWithTheModel) {
    // Spans of hundreds of pixels, lit and textured along their length.
    for (int i = 0; i < 40; ++i) {
        Scene s = RandomLongScene(r, 700);
        for (V& p : s.poly) p.Light = static_cast<int32_t>(r());
        for (int type = 0; type < kPolyTypes8; ++type) {
            const uint32_t color = r();
            ASSERT_EQ(Disagreements(s, type, color, remap, r()), 0) << Describe(s, type) << " colour " << color;
        }
    }
}
