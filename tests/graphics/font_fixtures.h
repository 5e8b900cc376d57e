// Test helpers: a builder of FCHR font byte images, a font record that frees
// itself, and a 16-bit drawing target made current.
#pragma once

#include "graphics/graphics.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Glyph rows bottom first; bit i of a row is the pixel i columns from the left.
struct TestGlyph {
    int8_t advance = 0;
    int8_t offsetY = 0;
    uint8_t width = 0;
    std::vector<uint64_t> rows;
};

struct FontImage {
    uint8_t height = 10;
    int8_t top = 8;
    int8_t centre = -2;
    uint8_t rtl = 0;
    TestGlyph glyphs[256];

    // Every character from 1 to 255 as a solid block `width` wide and
    // `rows` high with the given advance.
    static FontImage Uniform(int8_t advance, uint8_t width, uint8_t rows) {
        FontImage img;
        for (int c = 1; c < 256; ++c) {
            img.glyphs[c] = {advance, 0, width, std::vector<uint64_t>(rows, Ones(width))};
        }
        return img;
    }
    static uint64_t Ones(int width) { return width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1; }

    // Header, entries, then every glyph's rows in character order.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out(2176, 0);
        std::memcpy(out.data(), "FCHR", 4);
        out[4] = height;
        out[5] = static_cast<uint8_t>(top);
        out[6] = static_cast<uint8_t>(centre);
        out[7] = rtl;
        for (int c = 0; c < 256; ++c) {
            const TestGlyph& g = glyphs[c];
            uint8_t* e = out.data() + 128 + 8 * c;
            PutLe32(e, static_cast<uint32_t>(out.size() - 2176));
            e[4] = static_cast<uint8_t>(g.advance);
            e[5] = static_cast<uint8_t>(g.offsetY);
            e[6] = static_cast<uint8_t>(g.rows.size());
            e[7] = g.width;
            if (c == 0) continue;  // never counted, never stored
            for (uint64_t row : g.rows) {
                uint8_t w[8];
                PutLe32(w, static_cast<uint32_t>(row));
                PutLe32(w + 4, static_cast<uint32_t>(row >> 32));
                out.insert(out.end(), w, w + GlyphRowBytes(g.width));
            }
        }
        PutLe32(out.data() + 8, static_cast<uint32_t>(out.size() - 2176));
        PutLe32(out.data() + 12, 2176);
        return out;
    }
};

struct FontGuard {
    Font f{};
    ~FontGuard() { FreeFont(&f); }
    bool Load(const FontImage& img) {
        const auto bytes = img.Bytes();
        return LoadFont(&f, bytes.data(), static_cast<uint32_t>(bytes.size())) == 1;
    }
};

// A cleared 16-bit surface of the given size, made the current surface.
struct Target16 {
    Surface s{};
    Target16(int w, int h) {
        CreateSurface(&s, w, h, 16);
        std::memset(s.Pixels, 0, static_cast<size_t>(s.Size));
        SetCurrentSurface(&s);
    }
    ~Target16() {
        CurrentSurface = Surface{};
        DestroySurface(&s);
    }
    Target16(const Target16&) = delete;
    Target16& operator=(const Target16&) = delete;

    uint16_t At(int x, int y) const {
        uint16_t v;
        std::memcpy(&v, SurfacePixelAt(s, x, y, 2), 2);
        return v;
    }
    // The clip window of the current surface, origin at the bottom-left pixel.
    void Clip(int minX, int minY, int maxX, int maxY) {
        const View v{0, 0, maxX, maxY, minX, minY};
        SetSurfaceView(&CurrentSurface, &v);
    }
    // Row y as '#' for pixels of colour c and '.' for others, columns x0..x1.
    std::string Row(int y, int x0, int x1, uint16_t c) const {
        std::string r;
        for (int x = x0; x <= x1; ++x) r += At(x, y) == c ? '#' : '.';
        return r;
    }
    int Count(uint16_t c) const {
        int n = 0;
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) n += At(x, y) == c;
        return n;
    }
};
