// Random polygons of every 16 bpp fill type, drawn by the rasteriser and by a
// plain per-pixel model of the same rules (truncating divisions, no shifted
// accumulators, no fast paths), must agree on every pixel of the target.
#include "graphics/polygon_span.h"
#include "polygon_model.h"

namespace {

using namespace polygon_model;

// A 16-bit texture of random texels.
struct Texture16 {
    Surface s{};
    Texture16(int w, int h, uint32_t seed) {
        EXPECT_EQ(CreateSurface(&s, w, h, 16), 1);
        std::mt19937 r(seed);
        // Each byte is one of seven values, 0 to 222, so a texel has just 49 possible values and
        // the mask colour taken from one texel is likely to turn up in others too.
        for (int32_t i = 0; i < s.Size; ++i) s.Pixels[i] = static_cast<uint8_t>(r() % 7 * 37);
    }
    ~Texture16() { DestroySurface(&s); }
    uint16_t At(int u, int v) const {
        uint16_t t;
        std::memcpy(&t, SurfacePixelAt(s, u, v, 2), 2);
        return t;
    }
};

struct Model : Geometry {
    const Surface* tex;
    int type;
    uint32_t color;
    // Packed RGB565 colours at the left and right ends of each row, keyed by y; WalkColours fills
    // them and Fill reads them for type 12.
    Table ll, rl;

    Model(const Surface& target, const Surface* texture, int t, uint32_t c, std::vector<V> vertices)
        : Geometry(target, std::move(vertices)), tex(texture), type(t), color(c) {}

    // One RGB565 field ramp: field f of `from` toward `to` over q, value at k.
    static uint32_t Ramp(uint32_t from, uint32_t to, int64_t q, int64_t k) {
        // The fields stay in place rather than being shifted down, so one unit of a field is 1 <<
        // (12 + low) in the 12-bit fixed point. A falling field starts one less than a unit
        // higher, which rounds it up: blue 31 to 0 over q 4 has step -31744, and k 1 gives (126976
        // + 4095 - 31744) >> 12 = 24, where plain truncation would give 23. A zero q keeps `from`.
        static const int64_t masks[3] = {0x001f, 0x07e0, 0xf800}, low[3] = {0, 5, 11};
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            const int64_t f = from & masks[c], t = to & masks[c];
            const int64_t step = q ? (t - f) * 4096 / q : 0;
            const int64_t e = step < 0 ? (int64_t{1} << (12 + low[c])) - 1 : 0;
            out |= static_cast<uint32_t>(((f * 4096 + e + k * step) >> 12) & masks[c]);
        }
        return out;
    }

    // Both sides are ramped from the lower vertex, clipped or not. The row offset counts from lo.Y
    // even when the window hides the first rows, so clipping leaves the visible colours of an edge
    // unchanged.
    void WalkColours() {
        Edges([&](const V& a, const V& b) {
            const V& lo = a.Y < b.Y ? a : b;
            const V& hi = a.Y < b.Y ? b : a;
            for (int64_t y = lo.Y; y <= hi.Y; ++y)
                if (RowInWindow(y))
                    (a.Y < b.Y ? ll : rl)[y] = Ramp(lo.Light, hi.Light, hi.Y - lo.Y, y - lo.Y);
        });
    }

    uint16_t Texel(int64_t u, int64_t w) const {
        uint16_t t;
        std::memcpy(&t, SurfacePixelAt(*tex, static_cast<int>(u), static_cast<int>(w), 2), 2);
        return t;
    }

    void Fill(Canvas& c) {
        const bool textured = type == 1 || type == 2 || type == 14 || type == 15;
        if (textured) WalkTexture();
        if (type == 12) WalkColours();
        // The blend weight sits in bits 24 to 28 and the colour in the low 16 bits: 0x1200F800
        // gives weight 18 and colour 0xF800.
        const uint32_t l = (color >> 24) & 31, k = color & 0xffff;
        if (type == 13 && l == 0) return;
        Pixels([&](int x, int y, int64_t i, int64_t len) {
            const uint16_t under = c.At(x, y);
            uint16_t out = under;
            if (type == 0) out = static_cast<uint16_t>(k);
            if (type == 13) out = Weight565(k, under, l);
            // The divisor depends on clipping. With len 4 the colour difference is divided by 4
            // when clipped and by 5 otherwise, so at i = 4 the unclipped ramp has covered just
            // four fifths of the way.
            if (type == 12)
                out = static_cast<uint16_t>(Ramp(static_cast<uint32_t>(ll.at(y)),
                                                 static_cast<uint32_t>(rl.at(y)),
                                                 clipped ? len : len + 1, i));
            if (textured) {
                const auto [u, w] = TexelPlace(y, i, len);
                const uint16_t t = Texel(u, w);
                // A masked texel leaves `out` at the pixel already there. Types 14 and 15 blend
                // the colour with the texel, whereas type 13 blends it with that pixel.
                const bool clear = (type == 2 || type == 15) && t == static_cast<uint16_t>(tex->MaskColor);
                if (!clear) out = type >= 14 ? Weight565(k, t, l) : t;
            }
            c.Set(x, y, out);
        });
    }
};

// Draws the scene both ways and counts the pixels that differ.
int Disagreements(const Scene& sc, int type, uint32_t color, uint32_t seed) {
    Texture16 tex(sc.texW, sc.texH, seed);
    SetSurfaceOrigin(&tex.s, sc.texOrgX, sc.texOrgY);
    // Taking the mask colour from a real texel ensures that the texture holds at least one texel
    // for types 2 and 15 to skip.
    tex.s.MaskColor = tex.At(0, 0);
    Canvas got(sc.w, sc.h, sc.orgX, sc.orgY), want(sc.w, sc.h, sc.orgX, sc.orgY);
    for (Canvas* c : {&got, &want}) {
        // Reseeding for each canvas gives both the same noise, which the blending and masked types
        // let through to the result.
        std::mt19937 fill(seed);
        for (int y = c->MinY(); y <= c->MaxY(); ++y)
            for (int x = c->MinX(); x <= c->MaxX(); ++x)
                c->Set(x, y, static_cast<uint16_t>(fill()));
        if (sc.window) c->Window(sc.minX, sc.minY, sc.maxX, sc.maxY);
    }
    Model m(CurrentSurface, &tex.s, type, color, sc.poly);
    // When SetUp rejects the polygon, `want` keeps its noise, so the rasteriser must draw nothing
    // either.
    if (m.SetUp(sc.bothFaces, true)) m.Fill(want);
    // DrawPolygon16 is given no target, so `got` has to be the current one before the call.
    got.MakeCurrent();
    Poly p{};
    p.v = sc.poly;
    p.Link();
    DrawPolygon16(&p.list, &tex.s, type | (sc.bothFaces ? PolyBothFaces : 0), color);
    int wrong = 0;
    // The comparison covers the whole canvas, not just the window, so stray writes outside the
    // clip count as well.
    for (int y = got.MinY(); y <= got.MaxY(); ++y)
        for (int x = got.MinX(); x <= got.MaxX(); ++x) wrong += got.At(x, y) != want.At(x, y);
    return wrong;
}

// A type added here needs its own branch in Model::Fill, which otherwise leaves the pixels as they
// were. It also shifts the random sequence, and with it the later scenes of the first test.
constexpr int kFillTypes[] = {0, 1, 2, 12, 13, 14, 15};

}  // namespace

TEST(PolygonReference, SmallPolygonsOfEveryTypeAgreeWithTheModel) {
    std::mt19937 r(12345);
    for (int i = 0; i < 1500; ++i) {
        const Scene s = RandomSmallScene(r);
        for (int type : kFillTypes) {
            const uint32_t color = r();
            ASSERT_EQ(Disagreements(s, type, color, r()), 0)
                << Describe(s, type) << " colour " << color;
        }
    }
}

TEST(PolygonReference, LongScaledSpansAgreeWithTheModel) {
    // Rows of up to a few thousand pixels, scaled up and down, mirrored or
    // not, some cut by a window: the spans that the fast paths take.
    std::mt19937 r(777);
    for (int i = 0; i < 120; ++i) {
        const Scene s = RandomLongScene(r, 2600);
        for (int type : {1, 2, 14, 15}) {
            const uint32_t color = r();
            ASSERT_EQ(Disagreements(s, type, color, r()), 0)
                << Describe(s, type) << " colour " << color;
        }
    }
}

TEST(PolygonReference, ShuffledTexelRowsMatchTheScalarWalk) {
    // The row gather against the plain walk, on a row that ends at the last
    // texel it may read, so that any read past it is caught.
    using polygon_internal::GatherTexelRow16;
    std::mt19937 r(99);
    int64_t shuffled = 0;
    for (int i = 0; i < 3000; ++i) {
        const int32_t n = Pick(r, 1, i % 10 ? 300 : 9000);
        const int64_t step =
            Pick(r, 0, 3) ? Pick(r, 0, polygon_internal::kMaxShuffledStep) : Pick(r, 0, 12000);
        const int64_t acc = Pick(r, 0, 1 << Pick(r, 0, 20));
        // The step is never negative, so the last pixel reads the highest index. With n 3, acc
        // 2048 and step 6144 the indices are 0, 2 and 3, and the row gets exactly four texels.
        const int64_t last = (acc + (n - 1) * step) >> 12;
        if (last >= polygon_internal::kMaxShuffledIndex) continue;
        std::vector<uint16_t> row(static_cast<size_t>(last + 1));
        for (auto& t : row) t = static_cast<uint16_t>(r());
        std::vector<uint16_t> out(static_cast<size_t>(n), 0xdead);
        // The gather may stop short of n and returns how many pixels it wrote.
        const int32_t done =
            GatherTexelRow16(reinterpret_cast<uint8_t*>(out.data()),
                             reinterpret_cast<const uint8_t*>(row.data()), n, acc, step);
        ASSERT_LE(done, n);
        shuffled += done;
        for (int32_t k = 0; k < done; ++k)
            ASSERT_EQ(out[static_cast<size_t>(k)], row[static_cast<size_t>((acc + k * step) >> 12)])
                << "n " << n << " acc " << acc << " step " << step << " pixel " << k;
        // Pixels beyond the returned count must still hold the filler, since the gather may not
        // write further than it reports.
        for (int32_t k = done; k < n; ++k) ASSERT_EQ(out[static_cast<size_t>(k)], 0xdead);
    }
    // A gather that returned 0 each time would pass the loop above, so where SSSE3 is present some
    // pixels must really have gone through it.
    if (__builtin_cpu_supports("ssse3")) {
        EXPECT_GT(shuffled, 0);
    }
}
