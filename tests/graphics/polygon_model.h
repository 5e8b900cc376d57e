// A plain model of the polygon set-up shared by the reference tests of both
// colour depths: facing, culling and reversal, the clipped or unclipped
// choice, the x walk and the u, v walk, with truncating divisions and no
// shifted accumulators; and the random scenes that the tests draw.
#pragma once

#include "graphics/polygon_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace polygon_model {

using V = PolygonVertex;
using Table = std::map<int64_t, int64_t>;

struct Geometry {
    const Surface& cs;
    std::vector<V> v;
    bool clipped = false;
    Table lx, rx, lu, ru, lv, rv;

    Geometry(const Surface& target, std::vector<V> vertices) : cs(target), v(std::move(vertices)) {}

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

    // False when nothing is drawn. `limitBox` refuses clipped boxes 2^19 or
    // more pixels across.
    bool SetUp(bool bothFaces, bool limitBox) {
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
            if (limitBox && (maxX - minX >= 524288 || maxY - minY >= 524288)) return false;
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

    // The texel (u, v) of pixel k of row y's span of length len.
    std::pair<int64_t, int64_t> TexelPlace(int64_t y, int64_t k, int64_t len) const {
        const int64_t su = len ? (ru.at(y) - lu.at(y)) * 4096 / len : 0;
        const int64_t sv = len ? (rv.at(y) - lv.at(y)) * 4096 / len : 0;
        return {lu.at(y) + k * su / 4096, lv.at(y) + k * sv / 4096};
    }

    // Calls fn(x, y, k, len) for every pixel the fill covers: k its place in
    // the uncut span counted from the smaller x, len that span's length.
    template <class Fn>
    void Pixels(Fn fn) const {
        for (const auto& [y, left] : lx) {
            const int64_t right = rx.at(y);
            const int64_t lo = std::min(left, right), hi = std::max(left, right), len = hi - lo;
            for (int64_t x = lo; x <= hi; ++x) {
                if (clipped && (x < cs.MinX || x > cs.MaxX)) continue;
                fn(static_cast<int>(x), static_cast<int>(y), x - lo, len);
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

inline std::string Describe(const Scene& s, int type) {
    std::string d = "type " + std::to_string(type) + " target " + std::to_string(s.w) + "x" +
                    std::to_string(s.h) + " texture " + std::to_string(s.texW) + "x" +
                    std::to_string(s.texH) + " window " +
                    (s.window ? std::to_string(s.minX) + "," + std::to_string(s.minY) + ".." +
                                    std::to_string(s.maxX) + "," + std::to_string(s.maxY)
                              : "whole") +
                    " vertices";
    for (const V& p : s.poly)
        d += " (" + std::to_string(p.X) + "," + std::to_string(p.Y) + "; " + std::to_string(p.U) +
             "," + std::to_string(p.V) + "; " + std::to_string(p.Light) + ")";
    return d;
}

inline int Pick(std::mt19937& r, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); }

inline void PickWindow(std::mt19937& r, Scene& s) {
    s.window = Pick(r, 0, 2) != 0;
    s.minX = Pick(r, -s.orgX - 2, s.w - s.orgX);
    s.maxX = Pick(r, s.minX - 1, s.w - s.orgX + 2);
    s.minY = Pick(r, -s.orgY - 2, s.h - s.orgY);
    s.maxY = Pick(r, s.minY - 1, s.h - s.orgY + 2);
}

inline V Corner(std::mt19937& r, const Scene& s, int x, int y) {
    const int u = Pick(r, -s.texOrgX, s.texW - 1 - s.texOrgX);
    const int v = Pick(r, -s.texOrgY, s.texH - 1 - s.texOrgY);
    return V{x, y, 0, u, v, static_cast<int32_t>(r() & 0xffff)};
}

// A small target, window, texture and polygon: any list (concave, crossed,
// repeated corners) or corners around an ellipse, either way round, often
// inside the target.
inline Scene RandomSmallScene(std::mt19937& r) {
    Scene s{};
    s.w = Pick(r, 2, 40), s.h = Pick(r, 2, 40);
    s.orgX = Pick(r, -5, s.w + 5), s.orgY = Pick(r, -5, s.h + 5);
    PickWindow(r, s);
    s.texW = Pick(r, 2, 24), s.texH = Pick(r, 2, 24);
    s.texOrgX = Pick(r, 0, s.texW - 1), s.texOrgY = Pick(r, 0, s.texH - 1);
    const int n = Pick(r, 3, 7);
    const int x0 = -s.orgX - 8, x1 = s.w - s.orgX + 8, y0 = -s.orgY - 8, y1 = s.h - s.orgY + 8;
    if (Pick(r, 0, 3) == 0) {
        for (int k = 0; k < n; ++k) s.poly.push_back(Corner(r, s, Pick(r, x0, x1), Pick(r, y0, y1)));
    } else {
        double cx = Pick(r, x0, x1), cy = Pick(r, y0, y1), rx = Pick(r, 0, 30), ry = Pick(r, 0, 30);
        if (Pick(r, 0, 1)) {  // inside the target, mostly unclipped
            rx = Pick(r, 0, (s.w - 1) / 2), ry = Pick(r, 0, (s.h - 1) / 2);
            cx = Pick(r, static_cast<int>(rx), s.w - 1 - static_cast<int>(rx)) - s.orgX;
            cy = Pick(r, static_cast<int>(ry), s.h - 1 - static_cast<int>(ry)) - s.orgY;
        }
        std::vector<double> a;
        for (int k = 0; k < n; ++k) a.push_back(std::uniform_real_distribution<double>(0, 6.2831853)(r));
        std::sort(a.begin(), a.end());
        if (Pick(r, 0, 1)) std::reverse(a.begin(), a.end());
        for (double t : a)
            s.poly.push_back(Corner(r, s, static_cast<int>(cx + rx * std::cos(t)),
                                    static_cast<int>(cy + ry * std::sin(t))));
    }
    s.bothFaces = Pick(r, 0, 1);
    return s;
}

// One row band of up to `maxWidth` pixels, textured along its length scaled
// up or down, mirrored or not, often cut by a window; every Light is 0.
inline Scene RandomLongScene(std::mt19937& r, int maxWidth) {
    Scene s{};
    s.w = Pick(r, 8, maxWidth), s.h = Pick(r, 2, 4);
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
    return s;
}

}  // namespace polygon_model
