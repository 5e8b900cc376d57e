// A zero-filled surface made current, with direct access to its pixels for
// checking what the drawing routines wrote.
#pragma once

#include "graphics/graphics.h"

#include <cstring>
#include <set>
#include <utility>

using PixelSet = std::set<std::pair<int, int>>;  // (x, y) relative to the origin

struct Canvas {
    Surface s{};
    int bytes;

    Canvas(int w, int h, int bpp) : bytes(bpp == 8 ? 1 : 2) {
        CreateSurface(&s, w, h, bpp);
        std::memset(s.Pixels, 0, static_cast<size_t>(s.Size));
        SetCurrentSurface(&s);
    }
    ~Canvas() { DestroySurface(&s); }

    // Moves the origin to absolute (orgX, orgY) and sets the relative window.
    void SetWindow(int orgX, int orgY, int minX, int minY, int maxX, int maxY) {
        const View v{orgX, orgY, maxX, maxY, minX, minY};
        SetSurfaceView(&s, &v);
        SetCurrentSurface(&s);
    }

    uint8_t* Address(int x, int y) const {
        const int ax = x + s.OrgX, ay = y + s.OrgY;
        return s.Pixels + (static_cast<size_t>(s.Height - 1 - ay) * s.Width + ax) * bytes;
    }
    uint32_t At(int x, int y) const {
        const uint8_t* p = Address(x, y);
        return bytes == 1 ? p[0] : uint32_t(p[0] | p[1] << 8);
    }
    void Set(int x, int y, uint32_t v) const {
        uint8_t* p = Address(x, y);
        p[0] = uint8_t(v);
        if (bytes == 2) p[1] = uint8_t(v >> 8);
    }
    void Fill(uint32_t v) const {
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) Set(x - s.OrgX, y - s.OrgY, v);
    }
    // Every pixel whose value differs from `background`.
    PixelSet Lit(uint32_t background = 0) const {
        PixelSet out;
        for (int ay = 0; ay < s.Height; ++ay)
            for (int ax = 0; ax < s.Width; ++ax)
                if (At(ax - s.OrgX, ay - s.OrgY) != background) out.insert({ax - s.OrgX, ay - s.OrgY});
        return out;
    }
};
