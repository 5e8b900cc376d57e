// Random polygons of every 16 bpp fill type, drawn by the rasteriser and by a
// plain per-pixel model of the same rules (truncating divisions, no shifted
// accumulators, no fast paths), must agree on every pixel of the target.
#include "graphics/polygon_canvas.h"
#include "graphics/polygon_span.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

using V = PolygonVertex;
using Table = std::map<int64_t, int64_t>;

// A 16-bit texture of random texels.
struct Texture16 {
    Surface s{};
    Texture16(int w, int h, uint32_t seed) {
        EXPECT_EQ(CreateSurface(&s, w, h, 16), 1);
        std::mt19937 r(seed);
        for (int32_t i = 0; i < s.Size; ++i) s.Pixels[i] = static_cast<uint8_t>(r() % 7 * 37);
    }
    ~Texture16() { DestroySurface(&s); }
    uint16_t At(int u, int v) const {
        uint16_t t;
        std::memcpy(&t, SurfacePixelAt(s, u, v, 2), 2);
        return t;
    }
};

struct Model {
    const Surface& cs;
    const Surface* tex;
    int type;
    uint32_t color;
    std::vector<V> v;
    bool clipped = false;
    Table lx, rx, lu, ru, lv, rv, ll, rl;

    // Edges (P0, Pn-1), (Pn-1, Pn-2), ..., (P1, P0), horizontal ones left out.
    template <class Fn>
    void Edges(Fn fn) const {
        const size_t n = v.size();
        for (size_t j = n; j >= 1; --j) {
            const V& a = v[j == n ? 0 : j];
            const V& b = v[j - 1];
            if (a.Y != b.Y) fn(a, b);
        }
    }
    bool RowInWindow(int64_t y) const { return !clipped || (y >= cs.MinY && y <= cs.MaxY); }

    static int64_t Cross(const V& p, const V& q, const V& r) {
        return (int64_t{q.X} - p.X) * (int64_t{r.Y} - q.Y) -
               (int64_t{q.Y} - p.Y) * (int64_t{r.X} - q.X);
    }

    // False when nothing is drawn.
    bool SetUp(bool bothFaces) {
        const size_t n = v.size();
        int64_t c = Cross(v[0], v[1], v[2]);
        if (c == 0) {
            if (n == 3) return false;
            size_t q = 1;
            while (q < n && v[q].X == v[0].X && v[q].Y == v[0].Y) ++q;
            if (q == n) return false;
            size_t r = q + 1;
            while (r < n && Cross(v[0], v[q], v[r]) == 0) ++r;
            if (r >= n) return false;
            c = Cross(v[0], v[q], v[r]);
        }
        if (c < 0) {
            if (!bothFaces) return false;
            std::reverse(v.begin() + 1, v.end());
        }
        int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
        for (const V& p : v) {
            minX = std::min<int64_t>(minX, p.X), maxX = std::max<int64_t>(maxX, p.X);
            minY = std::min<int64_t>(minY, p.Y), maxY = std::max<int64_t>(maxY, p.Y);
        }
        clipped = !(minX >= cs.MinX && maxX <= cs.MaxX && minY >= cs.MinY && maxY <= cs.MaxY);
        if (clipped) {
            if (maxX < cs.MinX || maxY < cs.MinY || minX > cs.MaxX || minY > cs.MaxY) return false;
            if (maxX - minX >= 524288 || maxY - minY >= 524288) return false;
        }
        bool visible = true;
        Edges([&](const V& a, const V& b) {
            const V& lo = a.Y < b.Y ? a : b;
            const V& hi = a.Y < b.Y ? b : a;
            if (clipped && (hi.Y < cs.MinY || lo.Y > cs.MaxY)) return;
            const int64_t dy = hi.Y - lo.Y, s = (int64_t{hi.X} - lo.X) * 4096 / dy;
            auto x = [&](int64_t y) { return lo.X + (y - lo.Y) * s / 4096; };
            const bool rising = a.Y < b.Y;
            if (clipped) {
                const bool below = lo.Y < cs.MinY, above = hi.Y > cs.MaxY;
                if (rising && s > 0 && below && x(cs.MinY) > cs.MaxX) visible = false;
                if (rising && s < 0 && above && x(cs.MaxY) > cs.MaxX) visible = false;
                if (!rising && s < 0 && below && x(cs.MinY) < cs.MinX) visible = false;
                if (!rising && s > 0 && above && x(cs.MaxY) < cs.MinX) visible = false;
            }
            for (int64_t y = lo.Y; y <= hi.Y; ++y)
                if (RowInWindow(y)) (rising ? lx : rx)[y] = x(y);
        });
        return visible;
    }

    // u and v as told: steps from A toward B, rising edges counted from A
    // upward, falling edges from B upward with the step negated.
    void WalkTexture() {
        Edges([&](const V& a, const V& b) {
            const int64_t dy = std::abs(int64_t{b.Y} - a.Y);
            const int64_t du = (int64_t{b.U} - a.U) * 4096 / dy,
                          dv = (int64_t{b.V} - a.V) * 4096 / dy;
            if (a.Y < b.Y) {
                for (int64_t y = a.Y; y <= b.Y; ++y)
                    if (RowInWindow(y))
                        lu[y] = a.U + (y - a.Y) * du / 4096, lv[y] = a.V + (y - a.Y) * dv / 4096;
            } else {
                for (int64_t y = b.Y; y <= a.Y; ++y)
                    if (RowInWindow(y))
                        ru[y] = b.U + -(y - b.Y) * du / 4096, rv[y] = b.V + -(y - b.Y) * dv / 4096;
            }
        });
    }

    // One RGB565 field ramp: field f of `from` toward `to` over q, value at k.
    static uint32_t Ramp(uint32_t from, uint32_t to, int64_t q, int64_t k) {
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
        const uint32_t l = (color >> 24) & 31, k = color & 0xffff;
        if (type == 13 && l == 0) return;
        for (const auto& [y, left] : lx) {
            const int64_t right = rx.at(y);
            const int64_t lo = std::min(left, right), hi = std::max(left, right), len = hi - lo;
            for (int64_t x = lo; x <= hi; ++x) {
                if (clipped && (x < cs.MinX || x > cs.MaxX)) continue;
                const int64_t i = x - lo;
                const int px = static_cast<int>(x), py = static_cast<int>(y);
                const uint16_t under = c.At(px, py);
                uint16_t out = under;
                if (type == 0) out = static_cast<uint16_t>(k);
                if (type == 13) out = Weight565(k, under, l);
                if (type == 12)
                    out = static_cast<uint16_t>(Ramp(static_cast<uint32_t>(ll.at(y)),
                                                     static_cast<uint32_t>(rl.at(y)),
                                                     clipped ? len : len + 1, i));
                if (textured) {
                    const int64_t su = len ? (ru.at(y) - lu.at(y)) * 4096 / len : 0;
                    const int64_t sv = len ? (rv.at(y) - lv.at(y)) * 4096 / len : 0;
                    const uint16_t t = Texel(lu.at(y) + i * su / 4096, lv.at(y) + i * sv / 4096);
                    const bool clear =
                        (type == 2 || type == 15) && t == static_cast<uint16_t>(tex->MaskColor);
                    if (!clear) out = type >= 14 ? Weight565(k, t, l) : t;
                }
                c.Set(px, py, out);
            }
        }
    }
};

struct Scene {
    int w, h, orgX, orgY;
    bool window;
    int minX, minY, maxX, maxY;
    int texW, texH, texOrgX, texOrgY;
    std::vector<V> poly;
    bool bothFaces;
};

std::string Describe(const Scene& s, int type) {
    std::string d = "type " + std::to_string(type) + " target " + std::to_string(s.w) + "x" +
                    std::to_string(s.h) + " texture " + std::to_string(s.texW) + "x" +
                    std::to_string(s.texH) + " window " +
                    (s.window ? std::to_string(s.minX) + "," + std::to_string(s.minY) + ".." +
                                    std::to_string(s.maxX) + "," + std::to_string(s.maxY)
                              : "whole") +
                    " vertices";
    for (const V& p : s.poly)
        d += " (" + std::to_string(p.X) + "," + std::to_string(p.Y) + "; " + std::to_string(p.U) +
             "," + std::to_string(p.V) + ")";
    return d;
}

// Draws the scene both ways and counts the pixels that differ.
int Disagreements(const Scene& sc, int type, uint32_t color, uint32_t seed) {
    Texture16 tex(sc.texW, sc.texH, seed);
    SetSurfaceOrigin(&tex.s, sc.texOrgX, sc.texOrgY);
    tex.s.MaskColor = tex.At(0, 0);
    Canvas got(sc.w, sc.h, sc.orgX, sc.orgY), want(sc.w, sc.h, sc.orgX, sc.orgY);
    for (Canvas* c : {&got, &want}) {
        std::mt19937 fill(seed);
        for (int y = c->MinY(); y <= c->MaxY(); ++y)
            for (int x = c->MinX(); x <= c->MaxX(); ++x)
                c->Set(x, y, static_cast<uint16_t>(fill()));
        if (sc.window) c->Window(sc.minX, sc.minY, sc.maxX, sc.maxY);
    }
    Model m{CurrentSurface, &tex.s, type, color, sc.poly, false, {}, {}, {}, {}, {}, {}, {}, {}};
    if (m.SetUp(sc.bothFaces)) m.Fill(want);
    got.MakeCurrent();
    Poly p{};
    p.v = sc.poly;
    p.Link();
    DrawPolygon16(&p.list, &tex.s, type | (sc.bothFaces ? PolyBothFaces : 0), color);
    int wrong = 0;
    for (int y = got.MinY(); y <= got.MaxY(); ++y)
        for (int x = got.MinX(); x <= got.MaxX(); ++x) wrong += got.At(x, y) != want.At(x, y);
    return wrong;
}

constexpr int kFillTypes[] = {0, 1, 2, 12, 13, 14, 15};

int Pick(std::mt19937& r, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); }

void PickWindow(std::mt19937& r, Scene& s) {
    s.window = Pick(r, 0, 2) != 0;
    s.minX = Pick(r, -s.orgX - 2, s.w - s.orgX);
    s.maxX = Pick(r, s.minX - 1, s.w - s.orgX + 2);
    s.minY = Pick(r, -s.orgY - 2, s.h - s.orgY);
    s.maxY = Pick(r, s.minY - 1, s.h - s.orgY + 2);
}

V Corner(std::mt19937& r, const Scene& s, int x, int y) {
    const int u = Pick(r, -s.texOrgX, s.texW - 1 - s.texOrgX);
    const int v = Pick(r, -s.texOrgY, s.texH - 1 - s.texOrgY);
    return V{x, y, 0, u, v, static_cast<int32_t>(r() & 0xffff)};
}

}  // namespace

TEST(PolygonReference, SmallPolygonsOfEveryTypeAgreeWithTheModel) {
    std::mt19937 r(12345);
    for (int i = 0; i < 1500; ++i) {
        Scene s{};
        s.w = Pick(r, 2, 40), s.h = Pick(r, 2, 40);
        s.orgX = Pick(r, -5, s.w + 5), s.orgY = Pick(r, -5, s.h + 5);
        PickWindow(r, s);
        s.texW = Pick(r, 2, 24), s.texH = Pick(r, 2, 24);
        s.texOrgX = Pick(r, 0, s.texW - 1), s.texOrgY = Pick(r, 0, s.texH - 1);
        const int n = Pick(r, 3, 7);
        const int x0 = -s.orgX - 8, x1 = s.w - s.orgX + 8, y0 = -s.orgY - 8, y1 = s.h - s.orgY + 8;
        if (Pick(r, 0, 3) == 0) {  // any list: concave, crossed, repeated corners
            for (int k = 0; k < n; ++k)
                s.poly.push_back(Corner(r, s, Pick(r, x0, x1), Pick(r, y0, y1)));
        } else {  // corners around an ellipse, either way round
            double cx = Pick(r, x0, x1), cy = Pick(r, y0, y1), rx = Pick(r, 0, 30),
                   ry = Pick(r, 0, 30);
            if (Pick(r, 0, 1)) {  // inside the target, mostly unclipped
                rx = Pick(r, 0, (s.w - 1) / 2), ry = Pick(r, 0, (s.h - 1) / 2);
                cx = Pick(r, static_cast<int>(rx), s.w - 1 - static_cast<int>(rx)) - s.orgX;
                cy = Pick(r, static_cast<int>(ry), s.h - 1 - static_cast<int>(ry)) - s.orgY;
            }
            std::vector<double> a;
            for (int k = 0; k < n; ++k)
                a.push_back(std::uniform_real_distribution<double>(0, 6.2831853)(r));
            std::sort(a.begin(), a.end());
            if (Pick(r, 0, 1)) std::reverse(a.begin(), a.end());
            for (double t : a)
                s.poly.push_back(Corner(r, s, static_cast<int>(cx + rx * std::cos(t)),
                                        static_cast<int>(cy + ry * std::sin(t))));
        }
        s.bothFaces = Pick(r, 0, 1);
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
        Scene s{};
        s.w = Pick(r, 8, 2600), s.h = Pick(r, 2, 4);
        s.texW = Pick(r, 2, 4000), s.texH = Pick(r, 2, 6);
        s.texOrgX = Pick(r, 0, 3) ? 0 : Pick(r, 0, s.texW - 1), s.texOrgY = 0;
        s.orgX = 0, s.orgY = 0;
        PickWindow(r, s);
        int u0 = Pick(r, 0, s.texW / 3), u1 = Pick(r, u0, s.texW - 1);
        if (Pick(r, 0, 1)) std::swap(u0, u1);
        u0 -= s.texOrgX, u1 -= s.texOrgX;
        const int x0 = Pick(r, -20, 20), x1 = s.w - 1 + Pick(r, -20, 20);
        const int y1 = s.h - 1, v1 = Pick(r, 0, s.texH - 1);
        s.poly = {V{x0, 0, 0, u0, 0, 0}, V{x1, 0, 0, u1, 0, 0}, V{x1, y1, 0, u1, v1, 0},
                  V{x0, y1, 0, u0, v1, 0}};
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
        const int64_t last = (acc + (n - 1) * step) >> 12;
        if (last >= polygon_internal::kMaxShuffledIndex) continue;
        std::vector<uint16_t> row(static_cast<size_t>(last + 1));
        for (auto& t : row) t = static_cast<uint16_t>(r());
        std::vector<uint16_t> out(static_cast<size_t>(n), 0xdead);
        const int32_t done =
            GatherTexelRow16(reinterpret_cast<uint8_t*>(out.data()),
                             reinterpret_cast<const uint8_t*>(row.data()), n, acc, step);
        ASSERT_LE(done, n);
        shuffled += done;
        for (int32_t k = 0; k < done; ++k)
            ASSERT_EQ(out[static_cast<size_t>(k)], row[static_cast<size_t>((acc + k * step) >> 12)])
                << "n " << n << " acc " << acc << " step " << step << " pixel " << k;
        for (int32_t k = done; k < n; ++k) ASSERT_EQ(out[static_cast<size_t>(k)], 0xdead);
    }
    if (__builtin_cpu_supports("ssse3")) {
        EXPECT_GT(shuffled, 0);
    }
}
