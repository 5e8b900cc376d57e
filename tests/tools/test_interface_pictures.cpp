// The toolbar pictures and the mouse pointer that the build writes into the
// build directory's gfx/ folder, read back through the system's readers and
// drawn the way the image buttons and the frame loop draw them.
#include "graphics/canvas.h"
#include "imagefiles/imagefiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string GfxPath(const std::string& name) {
    const char* dir = std::getenv("ZOLT_BUILD_DIR");
    return std::string(dir ? dir : ".") + "/gfx/" + name;
}

struct SurfaceGuard {
    Surface s{};
    ~SurfaceGuard() { DestroySurface(&s); }
};

constexpr uint32_t kButtonFace = 0xA534;  // the toolkit's LightGrey
constexpr uint32_t kDesktop = 0x03EF;     // the viewer's desktop background

uint32_t Pixel(const Surface& s, int x, int y) {  // y counted from the top row
    const uint8_t* p = s.Pixels + static_cast<size_t>(y) * s.Pitch + static_cast<size_t>(x) * 2;
    return uint32_t(p[0] | p[1] << 8);
}

bool Dark(uint32_t c) { return (c >> 11) < 11 && ((c >> 5) & 63) < 22 && (c & 31) < 11; }
bool Light(uint32_t c) { return (c >> 11) > 21 && ((c >> 5) & 63) > 42 && (c & 31) > 21; }

// An image button's face over the rectangle (0, 0)-(20, 25), 21 x 26 pixels,
// the narrowest of the toolbar: the picture centred on it with its origin at
// its bottom-left pixel and drawn with the masked blit, one pixel right and
// one down when pushed. Returns the pixels the picture covered.
PixelSet DrawOnButton(Surface* picture, bool pushed) {
    Canvas face(21, 26, 16);
    face.Fill(kButtonFace);
    SetSurfaceOrigin(picture, 0, 0);
    const int cx = 20 / 2 + (pushed ? 1 : 0), cy = 25 / 2 - (pushed ? 1 : 0);
    BlitMasked16(picture, cx - picture->Width / 2, cy - picture->Height / 2, 0);
    return face.Lit(kButtonFace);
}

// The number of drawn pixels in each column, from the first drawn column to
// the last.
std::vector<int> ColumnHeights(const Surface& s) {
    std::vector<int> h(static_cast<size_t>(s.Width), 0);
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) h[static_cast<size_t>(x)] += Pixel(s, x, y) != 0;
    while (!h.empty() && h.back() == 0) h.pop_back();
    while (!h.empty() && h.front() == 0) h.erase(h.begin());
    return h;
}

bool MirrorImages(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x)
            if (Pixel(a, x, y) != Pixel(b, a.Width - 1 - x, y)) return false;
    return true;
}

class ToolbarPicture : public testing::TestWithParam<const char*> {};

TEST_P(ToolbarPicture, LoadsAsA16BitPictureThatAButtonShowsWholeInsideItsFrame) {
    SurfaceGuard g;
    ASSERT_EQ(LoadBmp24File(&g.s, GfxPath(GetParam()).c_str()), 1) << GfxPath(GetParam());
    const Surface& s = g.s;
    EXPECT_EQ(s.Width, 20);
    EXPECT_EQ(s.Height, 25);
    EXPECT_EQ(s.Bpp, 16);
    EXPECT_EQ(s.MaskColor, 0);
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 24}, {19, 24}}) EXPECT_EQ(Pixel(s, x, y), 0u);
    size_t drawn = 0;
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) drawn += Pixel(s, x, y) != 0;
    EXPECT_GT(drawn, 40u);
    // Raised or pushed, every drawn pixel shows, inside the two-pixel frame.
    for (bool pushed : {false, true}) {
        const PixelSet covered = DrawOnButton(&g.s, pushed);
        EXPECT_EQ(covered.size(), drawn) << "pushed " << pushed;
        for (auto [x, y] : covered) {
            EXPECT_TRUE(x >= 2 && x <= 18 && y >= 2 && y <= 23) << x << "," << y << " pushed " << pushed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Gfx, ToolbarPicture,
                         testing::Values("open.bmp", "next.bmp", "back.bmp", "begin.bmp", "end.bmp",
                                         "shut.bmp", "about.bmp"));

TEST(ToolbarPictures, ArrowsPointTheWayTheirButtonsStep) {
    SurfaceGuard next, back, begin, end;
    ASSERT_EQ(LoadBmp24File(&next.s, GfxPath("next.bmp").c_str()), 1);
    ASSERT_EQ(LoadBmp24File(&back.s, GfxPath("back.bmp").c_str()), 1);
    ASSERT_EQ(LoadBmp24File(&begin.s, GfxPath("begin.bmp").c_str()), 1);
    ASSERT_EQ(LoadBmp24File(&end.s, GfxPath("end.bmp").c_str()), 1);
    // next: an arrow whose base is on the left and whose one-pixel tip is on
    // the right; back is its mirror image.
    const std::vector<int> n = ColumnHeights(next.s);
    ASSERT_GE(n.size(), 4u);
    EXPECT_EQ(n.front(), *std::max_element(n.begin(), n.end()));
    EXPECT_EQ(n.back(), 1);
    EXPECT_TRUE(MirrorImages(next.s, back.s));
    // end: an arrow pointing right at a bar of full height on the right; begin
    // is its mirror image.
    const std::vector<int> e = ColumnHeights(end.s);
    ASSERT_GE(e.size(), 5u);
    const int tallest = *std::max_element(e.begin(), e.end());
    EXPECT_EQ(e.front(), tallest);
    EXPECT_EQ(e[e.size() - 1], tallest);
    EXPECT_EQ(e[e.size() - 2], tallest);
    EXPECT_EQ(e[e.size() - 3], 0);
    EXPECT_EQ(e[e.size() - 4], 1);
    EXPECT_TRUE(MirrorImages(end.s, begin.s));
}

TEST(MousePointer, IsAnArrowWithItsHotSpotTopLeftAndADarkOutline) {
    SurfaceGuard image8, image16;
    Palette palette{};
    ASSERT_EQ(LoadGifFile(&image8.s, GfxPath("mouseimg.gif").c_str(), &palette), 1);
    const int w = image8.s.Width, h = image8.s.Height;
    EXPECT_EQ(image8.s.Bpp, 8);
    EXPECT_TRUE(w >= 8 && w <= 32 && h >= 8 && h <= 32) << w << "x" << h;
    // Converted and placed as the viewer does: origin on the top-left pixel.
    ASSERT_EQ(CreateSurface(&image16.s, w, h, 16), 1);
    ConvertSurface8To16Pal(&image16.s, &image8.s, &palette);
    SetSurfaceOrigin(&image16.s, 0, h - 1);
    Canvas screen(64, 64, 16);
    screen.Fill(kDesktop);
    BlitMasked16(&image16.s, 20, 40, 0);
    const PixelSet drawn = screen.Lit(kDesktop);
    ASSERT_TRUE(drawn.count({20, 40})) << "the tip is on the mouse position";
    EXPECT_FALSE(drawn.count({20 + w - 1, 40})) << "top-right corner transparent";
    EXPECT_FALSE(drawn.count({20 + w - 1, 40 - (h - 1)})) << "bottom-right corner transparent";
    size_t light = 0;
    for (auto [x, y] : drawn) {
        EXPECT_TRUE(x >= 20 && y <= 40) << x << "," << y << " left of or above the hot spot";
        const uint32_t c = screen.At(x, y);
        const bool edge = !drawn.count({x - 1, y}) || !drawn.count({x + 1, y}) || !drawn.count({x, y - 1}) ||
                          !drawn.count({x, y + 1});
        if (edge) {
            EXPECT_TRUE(Dark(c)) << "outline at " << x << "," << y << ": " << std::hex << c;
        } else {
            light += Light(c);
        }
    }
    EXPECT_GT(light, 20u);
}

}  // namespace
