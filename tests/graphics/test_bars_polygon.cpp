// Bars are filled directly as clipped spans; they must cover exactly the
// pixels the polygon rasteriser gives the same four-corner polygon (bars with
// two equal corner coordinates are lines and are left out).
#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

struct Target {
    Surface s{};
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot stand
    // in a constructor.
    explicit Target(int bpp) { EXPECT_EQ(CreateSurface(&s, 64, 48, bpp), 1); }
    ~Target() { DestroySurface(&s); }
    // Sets the view before making the surface current. It also picks the drawing target, so the
    // last Reset decides where the next bar or polygon lands.
    void Reset(const View& v, uint8_t fill) {
        std::memset(s.Pixels, fill, static_cast<size_t>(s.Size));
        SetSurfaceView(&s, &v);
        SetCurrentSurface(&s);
    }
    // Copies the whole buffer, including what lies outside the view, so a pixel written past the
    // clip limits fails the comparison too.
    std::vector<uint8_t> Bytes() const { return {s.Pixels, s.Pixels + s.Size}; }
};

using BarFn = void (*)(int32_t, int32_t, int32_t, int32_t, uint32_t);
using PolyFn = void (*)(PolygonList*, const Surface*, PolyFillType, uint32_t);

// The bar's polygon, corners in the order the bar routines use.
void PolygonBar(PolyFn draw, int type, int x1, int y1, int x2, int y2, uint32_t color) {
    PolygonVertex v[4] = {{x2, y2, 0, 0, 0, 0}, {x1, y2, 0, 0, 0, 0}, {x1, y1, 0, 0, 0, 0},
                          {x2, y1, 0, 0, 0, 0}};
    PolygonVertex* p[4] = {&v[0], &v[1], &v[2], &v[3]};
    PolygonList list{4, p};
    // Swapping only x1 and x2 reverses the order of the corners round the bar. Random bars come in
    // both windings, hence PolyBothFaces.
    draw(&list, nullptr, type | PolyBothFaces, color);
}

}  // namespace

TEST(BarsAgreeWithPolygons, SolidAndTranslucent16) {
    // The type is the polygon fill that must match the bar routine. For the translucent bar the
    // level sits in the top byte: 0x09000000 is level 9, with the colour in the low 16 bits.
    struct Kind { const char* name; BarFn bar; int type; uint32_t color; } kinds[] = {
        {"solid", FillBar16, 0, 0xF81Fu},
        {"translucent level 9", FillTranslucentBar16, 13, 0x09000000u | 0x07E0u},
        {"translucent level 31", FillTranslucentBar16, 13, 0x1F000000u | 0x001Fu},
    };
    // A View lists its origin, then the upper limits, then the lower ones: {10, 5, 30, 20, -4, -3}
    // has its origin at (10, 5) and limits -4..30 in x and -3..20 in y.
    const View views[] = {{0, 0, 63, 47, 0, 0}, {10, 5, 30, 20, -4, -3}, {20, 20, 5, 5, 0, 0}};
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-20, 80);
    Target a(16), b(16);
    for (const auto& k : kinds)
        for (const View& v : views)
            for (int i = 0; i < 300; ++i) {
                const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
                if (x1 == x2 || y1 == y2) continue;  // drawn as lines, not polygons
                a.Reset(v, 0x5A);
                k.bar(x1, y1, x2, y2, k.color);
                b.Reset(v, 0x5A);
                PolygonBar(DrawPolygon16, k.type, x1, y1, x2, y2, k.color);
                ASSERT_EQ(a.Bytes(), b.Bytes())
                    << k.name << " bar " << x1 << "," << y1 << " " << x2 << "," << y2;
            }
}

TEST(BarsAgreeWithPolygons, ViewFill16) {
    const View views[] = {{0, 0, 63, 47, 0, 0}, {10, 5, 30, 20, -4, -3}, {5, 5, 70, 70, -9, -9},
                          {40, 30, 2, 9, -3, -8}};
    Target a(16), b(16);
    for (const View& v : views) {
        a.Reset(v, 0x11);
        FillView16(0x1234);
        b.Reset(v, 0x11);
        // Read after Reset, so the corners are the limits the surface really holds and not those
        // the view asked for: the third view wants 70 on a surface 64 wide.
        const Surface& s = CurrentSurface;
        PolygonBar(DrawPolygon16, 0, s.MinX, s.MinY, s.MaxX, s.MaxY, 0x1234);
        EXPECT_EQ(a.Bytes(), b.Bytes()) << v.OrgX << "," << v.OrgY;
    }
}

TEST(BarsAgreeWithPolygons, Solid8) {
    const View views[] = {{0, 0, 63, 47, 0, 0}, {10, 5, 30, 20, -4, -3}};
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-20, 80);
    Target a(8), b(8);
    for (const View& v : views)
        for (int i = 0; i < 300; ++i) {
            const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
            if (x1 == x2 || y1 == y2) continue;
            a.Reset(v, 0x5A);
            FillBar8(x1, y1, x2, y2, 0x3C);
            b.Reset(v, 0x5A);
            PolygonBar(DrawPolygon8, 0, x1, y1, x2, y2, 0x3C);
            ASSERT_EQ(a.Bytes(), b.Bytes()) << x1 << "," << y1 << " " << x2 << "," << y2;
        }
    // The view fill reuses both targets, so each is reset to 0 before it is drawn on.
    a.Reset(views[1], 0);
    FillView8(7);
    b.Reset(views[1], 0);
    PolygonBar(DrawPolygon8, 0, CurrentSurface.MinX, CurrentSurface.MinY, CurrentSurface.MaxX,
               CurrentSurface.MaxY, 7);
    EXPECT_EQ(a.Bytes(), b.Bytes());
}
