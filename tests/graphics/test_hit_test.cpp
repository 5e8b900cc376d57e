// Sprite hit tests: placement and mirroring, the cut to the clip window or a
// given window, and the pixel read under the point.
#include "graphics/polygon_canvas.h"

#include <random>

namespace {

// A 10 x 10 8-bit sprite with its origin at the bottom left. Memory row r,
// column c holds a non-zero byte except at the holes.
struct Sprite {
    Surface s{};
    Sprite() {
        EXPECT_EQ(CreateSurface(&s, 10, 10, 8), 1);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) s.Pixels[r * 10 + c] = static_cast<uint8_t>(1 + r * 10 + c);
        for (auto [r, c] : {std::pair{7, 4}, std::pair{9, 0}, std::pair{0, 2}}) s.Pixels[r * 10 + c] = 0;
    }
    ~Sprite() { DestroySurface(&s); }
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
};

enum Query { Box, Pixel, BoxInView, PixelInView };

int Ask(Query t, const int32_t* words, Surface* s, int x, int y, int flags, int px, int py) {
    switch (t) {
    case Box: return HitTestSpriteBox(s, x, y, flags, px, py);
    case Pixel: return HitTestSpritePixel(s, x, y, flags, px, py);
    case BoxInView: return HitTestSpriteBoxInView(words, s, x, y, flags, px, py);
    case PixelInView: return HitTestSpritePixelInView(words, s, x, y, flags, px, py);
    }
    return 99;
}

}  // namespace

TEST(HitTest, SpritesPlacedLikeBlits) {
    // The target's clip window is x and y -8..31 unless narrowed.
    const int32_t view[5] = {12345, 9, 9, 0, 0};
    struct Case {
        const char* name;
        Query test;
        Clip clip;
        int flags, px, py;
        int want;
    } cases[] = {
        {"bottom-left corner", Box, kWhole, 0, 5, 5, -1},
        {"top-right corner", Box, kWhole, 0, 14, 14, -1},
        {"right of the sprite", Box, kWhole, 0, 15, 14, 0},
        {"left of the sprite", Box, kWhole, 0, 4, 5, 0},
        {"below the sprite", Box, kWhole, 0, 5, 4, 0},
        {"on a pixel", Pixel, kWhole, 0, 6, 5, -1},
        {"on a zero pixel: memory row 9, column 0", Pixel, kWhole, 0, 5, 5, 0},
        {"outside the sprite", Pixel, kWhole, 0, 15, 5, 0},
        {"cut away by the window", Box, {true, 8, -8, 20, 31}, 0, 6, 7, 0},
        {"cut away by the window, pixel", Pixel, {true, 8, -8, 20, 31}, 0, 6, 7, 0},
        {"cut sprite reads column 4 under the point", Pixel, {true, 8, -8, 20, 31}, 0, 9, 7, 0},
        {"cut sprite, column 5 beside it", Pixel, {true, 8, -8, 20, 31}, 0, 10, 7, -1},
        {"empty window", Box, {true, 5, 5, 4, 14}, 0, 5, 5, 0},
        {"mirrored left-right covers x -4", Box, kWhole, 1, -4, 5, -1},
        {"mirrored left-right ends at x 5", Box, kWhole, 1, 5, 5, -1},
        {"mirrored left-right, not x 6", Box, kWhole, 1, 6, 5, 0},
        {"mirrored left-right, x 5 is the first column", Pixel, kWhole, 1, 5, 5, 0},
        {"mirrored left-right, x -4 is the last column", Pixel, kWhole, 1, -4, 5, -1},
        {"mirrored left-right, x -4 cut away", Box, {true, -3, -8, 31, 31}, 1, -4, 5, 0},
        {"mirrored top-bottom covers y -4", Box, kWhole, 2, 5, -4, -1},
        {"mirrored top-bottom, y -4 is the top memory row", Pixel, kWhole, 2, 7, -4, 0},
        {"unmirrored, the top memory row is at y 14", Pixel, kWhole, 0, 7, 14, 0},
        {"mirrored both ways", Pixel, kWhole, 3, 3, -4, 0},
        {"mirrored both ways, the next column", Pixel, kWhole, 3, 2, -4, -1},
        {"other flag bits are ignored", Box, kWhole, 4, 14, 14, -1},
        {"given window, inside", BoxInView, kWhole, 0, 9, 9, -1},
        {"given window, past its right", BoxInView, kWhole, 0, 10, 9, 0},
        {"given window, whatever the clip window", BoxInView, {true, 5, 5, 4, 4}, 0, 9, 9, -1},
        {"given window, pixel", PixelInView, {true, 5, 5, 4, 4}, 0, 6, 5, -1},
        {"given window, zero pixel", PixelInView, kWhole, 0, 5, 5, 0},
        {"given window, outside it", PixelInView, kWhole, 0, 12, 5, 0},
    };
    Sprite sprite;
    for (const auto& c : cases) {
        Canvas canvas(40, 40, 8, 8, 8);
        if (c.clip.on) canvas.Window(c.clip.minX, c.clip.minY, c.clip.maxX, c.clip.maxY);
        EXPECT_EQ(Ask(c.test, view, &sprite.s, 5, 5, c.flags, c.px, c.py), c.want) << c.name;
        EXPECT_EQ(SourceSurface.Pixels, sprite.s.Pixels) << c.name;
    }
    EXPECT_EQ(HitTestWindow.MaxX, 9);
    EXPECT_EQ(HitTestWindow.MaxY, 9);
    EXPECT_EQ(HitTestWindow.MinX, 0);
    EXPECT_EQ(HitTestWindow.MinY, 0);
}

TEST(HitTest, SpriteRecordsAndWindows) {
    Sprite sprite;
    Canvas canvas(40, 40, 8, 8, 8);
    // A null sprite tests the one in SourceSurface.
    SetSourceSurface(&sprite.s);
    EXPECT_EQ(HitTestSpriteBox(nullptr, 5, 5, 0, 14, 14), -1);
    EXPECT_EQ(HitTestSpritePixel(nullptr, 5, 5, 0, 5, 5), 0);

    // A null window answers 0 for every point and keeps the last window,
    // but still takes the sprite.
    const int32_t view[5] = {0, 20, 20, -5, -5};
    EXPECT_EQ(HitTestSpriteBoxInView(view, &sprite.s, 5, 5, 0, 14, 14), -1);
    Sprite other;
    for (Query t : {BoxInView, PixelInView}) {
        SetSourceSurface(&sprite.s);
        EXPECT_EQ(Ask(t, nullptr, &other.s, 5, 5, 0, 6, 6), 0);
        EXPECT_EQ(SourceSurface.Pixels, other.s.Pixels);
    }
    EXPECT_EQ(HitTestWindow.MaxX, 20);
    EXPECT_EQ(HitTestWindow.MinY, -5);

    // A sprite whose clip window reaches past its pixels: the box still
    // counts, but no byte is read from beyond the buffer.
    Surface wide = sprite.s;
    wide.MaxX = 19;
    wide.MaxY = 19;
    EXPECT_EQ(HitTestSpriteBox(&wide, 0, 0, 0, 15, 15), -1);
    EXPECT_EQ(HitTestSpritePixel(&wide, 0, 0, 0, 15, 15), 0);  // column 15
    EXPECT_EQ(HitTestSpritePixel(&wide, 0, 0, 0, 5, 0), 0);    // memory row 19
    EXPECT_EQ(HitTestSpritePixel(&wide, 0, 0, 0, 5, 15), -1);  // memory row 4, column 5
    Surface none{};
    none.MaxX = none.MaxY = 3;
    EXPECT_EQ(HitTestSpritePixel(&none, 0, 0, 0, 1, 1), 0);
}

TEST(HitTest, AnswersWhatTheBlitsDraw) {
    // A sprite of random bytes, many of them 0, placed anywhere with any
    // flags and any origin of its own: the box forms answer yes exactly
    // where the opaque blit writes, the pixel forms where the masked blit
    // writes a non-zero byte, in the clip window or in a given window.
    std::mt19937 r(31);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); };
    for (int i = 0; i < 150; ++i) {
        Surface sprite{};
        ASSERT_EQ(CreateSurface(&sprite, pick(2, 9), pick(2, 9), 8), 1);
        for (int32_t k = 0; k < sprite.Size; ++k) sprite.Pixels[k] = static_cast<uint8_t>(r() % 3 ? r() | 1 : 0);
        SetSurfaceOrigin(&sprite, pick(-2, sprite.Width + 1), pick(-2, sprite.Height + 1));
        Canvas canvas(24, 24, pick(0, 23), pick(0, 23), 8);
        const int minX = canvas.MinX() + pick(0, 12), minY = canvas.MinY() + pick(0, 12);
        const int maxX = pick(minX - 1, canvas.MaxX()), maxY = pick(minY - 1, canvas.MaxY());
        const bool given = pick(0, 1);
        const int32_t words[5] = {0, maxX, maxY, minX, minY};
        canvas.Window(minX, minY, maxX, maxY);
        const int x = pick(canvas.MinX() - 10, canvas.MaxX() + 10), y = pick(canvas.MinY() - 10, canvas.MaxY() + 10);
        const int flags = pick(0, 7);
        Canvas opaque(24, 24, canvas.s.OrgX, canvas.s.OrgY, 8), masked(24, 24, canvas.s.OrgX, canvas.s.OrgY, 8);
        for (Canvas* c : {&opaque, &masked}) {
            c->Clear(0);
            c->Window(minX, minY, maxX, maxY);
        }
        std::vector<uint8_t> all1(static_cast<size_t>(sprite.Size), 1);
        Surface solid = sprite;
        solid.Pixels = all1.data();
        opaque.MakeCurrent();
        Blit8(&solid, x, y, flags);
        masked.MakeCurrent();
        BlitMasked8(&sprite, x, y, flags);
        if (!given) canvas.Window(minX, minY, maxX, maxY);
        else canvas.Window(canvas.MinX(), canvas.MinY(), canvas.MaxX(), canvas.MaxY());
        for (int py = canvas.MinY(); py <= canvas.MaxY(); ++py)
            for (int px = canvas.MinX(); px <= canvas.MaxX(); ++px) {
                const int box = given ? HitTestSpriteBoxInView(words, &sprite, x, y, flags, px, py)
                                      : HitTestSpriteBox(&sprite, x, y, flags, px, py);
                const int pixel = given ? HitTestSpritePixelInView(words, &sprite, x, y, flags, px, py)
                                        : HitTestSpritePixel(&sprite, x, y, flags, px, py);
                ASSERT_EQ(box, *SurfacePixelAt(opaque.s, px, py, 1) ? -1 : 0) << i << " at " << px << "," << py;
                ASSERT_EQ(pixel, *SurfacePixelAt(masked.s, px, py, 1) ? -1 : 0) << i << " at " << px << "," << py;
            }
        DestroySurface(&sprite);
    }
}
