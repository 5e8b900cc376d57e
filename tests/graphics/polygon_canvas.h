// Small fixtures for the polygon tests: a 16-bit target with a moved origin,
// vertex lists that own their vertices, and span-by-span expectations.
#pragma once

#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A surface made current on construction. Pixels start at `background`.
struct Canvas {
    Surface s{};
    static constexpr uint16_t kBackground = 0x1234;

    Canvas(int w, int h, int orgX = 0, int orgY = 0, int bpp = 16) {
        EXPECT_EQ(CreateSurface(&s, w, h, bpp), 1);
        SetSurfaceOrigin(&s, orgX, orgY);
        Clear(kBackground);
        MakeCurrent();
    }
    ~Canvas() { DestroySurface(&s); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void MakeCurrent() { SetCurrentSurface(&s); }
    void Clear(uint16_t c) {
        if (BytesPerPixel(s.Bpp) == 1) {
            std::memset(s.Pixels, c & 0xff, static_cast<size_t>(s.Size));
            return;
        }
        for (int32_t i = 0; i < s.Size / 2; ++i) std::memcpy(s.Pixels + 2 * i, &c, 2);
    }
    // Narrows the clip window (relative to the origin) and makes it current.
    void Window(int minX, int minY, int maxX, int maxY) {
        const View v{s.OrgX, s.OrgY, maxX, maxY, minX, minY};
        SetSurfaceView(&s, &v);
        MakeCurrent();
    }
    int MinX() const { return -s.OrgX; }
    int MinY() const { return -s.OrgY; }
    int MaxX() const { return s.Width - 1 - s.OrgX; }
    int MaxY() const { return s.Height - 1 - s.OrgY; }
    uint16_t At(int x, int y) const {
        uint16_t v;
        std::memcpy(&v, SurfacePixelAt(s, x, y, 2), 2);
        return v;
    }
    void Set(int x, int y, uint16_t c) { std::memcpy(SurfacePixelAt(s, x, y, 2), &c, 2); }
    std::vector<uint16_t> Pixels() const {
        std::vector<uint16_t> p(static_cast<size_t>(s.Size / 2));
        std::memcpy(p.data(), s.Pixels, p.size() * 2);
        return p;
    }
};

// A clip window for a case of a table, relative to the canvas origin; `on`
// false keeps the surface's whole window.
struct Clip {
    bool on;
    int minX, minY, maxX, maxY;
};
inline constexpr Clip kWhole{false, 0, 0, 0, 0};

// A vertex list that owns its vertices.
struct Poly {
    std::vector<PolygonVertex> v;
    std::vector<PolygonVertex*> p;
    PolygonList list{};

    Poly(std::initializer_list<PolygonVertex> vs) : v(vs) { Link(); }
    Poly(const Poly& o) : v(o.v) { Link(); }
    Poly& operator=(const Poly& o) {
        v = o.v;
        Link();
        return *this;
    }
    void Link() {
        p.clear();
        for (auto& x : v) p.push_back(&x);
        list.Count = static_cast<int32_t>(p.size());
        list.Vertices = p.data();
    }
    // The order of the list as indices into the vertices it was built with.
    std::vector<int> Order() const {
        std::vector<int> o;
        for (auto* q : p) o.push_back(static_cast<int>(q - v.data()));
        return o;
    }
};

inline PolygonVertex At(int x, int y, int u = 0, int v = 0, int light = 0) {
    return PolygonVertex{x, y, 0, u, v, light};
}

// A case of the texture stepping tables: the polygon drawn in its clip
// window, and the texels (u, v) expected at pixels x0, x0 + 1, ... of row y.
struct TexelRowCase {
    const char* name;
    Poly poly;
    Clip clip;
    int y, x0;
    std::vector<std::pair<int, int>> uv;
};

// One row's expected run of drawn pixels, both ends included.
struct Run {
    int y, x0, x1;
};

inline std::vector<Run> Rows(int y0, int y1, int x0, int x1) {
    std::vector<Run> r;
    for (int y = y0; y <= y1; ++y) r.push_back({y, x0, x1});
    return r;
}

// Every pixel of the canvas is `color` inside the runs and the background
// elsewhere; failures name the first wrong pixel.
inline std::string CoverageMismatch(const Canvas& c, const std::vector<Run>& runs, uint16_t color) {
    for (int y = c.MinY(); y <= c.MaxY(); ++y)
        for (int x = c.MinX(); x <= c.MaxX(); ++x) {
            bool in = false;
            for (const auto& r : runs) in |= r.y == y && x >= r.x0 && x <= r.x1;
            const uint16_t want = in ? color : Canvas::kBackground;
            if (c.At(x, y) != want)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(c.At(x, y)) + ", expected " + std::to_string(want);
        }
    return "";
}
