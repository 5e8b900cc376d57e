// The window's geometry: where the page is shown in the window's output,
// and which page pixel lies under a point of it (the one the drawn pointer
// is put on).
#include <gtest/gtest.h>

#include "platform/pointer_placement.h"

namespace {

TEST(WindowGeometry, PagePixelUnderAPoint) {
    struct Case {
        const char* Name;
        int OutW, OutH, PageW, PageH;
        // The halves in the cases are pixel centres: 0.5 is the middle of output pixel 0, so no
        // case lies on a boundary between pixels.
        double X, Y;  // output point
        int Px, Py;
    };
    // Scaled-down points grow by 1920 / 1024 = 1.875: 512.5 becomes 960.9, cut to 960. With side
    // bars the 80-pixel offset comes off first, so 790.5 gives 710.5, held to the last column,
    // 639.
    const Case cases[] = {
        {"same size, top-left pixel", 640, 480, 640, 480, 0.5, 0.5, 0, 0},
        {"same size, bottom-right pixel", 640, 480, 640, 480, 639.5, 479.5, 639, 479},
        {"scaled down, first output pixel", 1024, 576, 1920, 1080, 0.5, 0.5, 0, 0},
        {"scaled down, last output pixel", 1024, 576, 1920, 1080, 1023.5, 575.5, 1919, 1079},
        {"scaled down, middle", 1024, 576, 1920, 1080, 512.5, 288.5, 960, 540},
        {"scaled up twice", 1280, 960, 640, 480, 3.5, 2.5, 1, 1},
        {"bars beside, left of the page", 800, 480, 640, 480, 10.5, 100.5, 0, 100},
        {"bars beside, right of the page", 800, 480, 640, 480, 790.5, 100.5, 639, 100},
        {"bars beside, first page column", 800, 480, 640, 480, 80.5, 0.5, 0, 0},
        {"bars above and below, past the bottom", 640, 600, 640, 480, 5.5, 599.5, 5, 479},
        {"outside the window", 640, 480, 640, 480, -30.0, 900.0, 0, 479},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // No expected coordinate is negative, so an output left unwritten fails the comparison.
        int px = -1, py = -1;
        PagePixelAt(c.X, c.Y, FitPage(c.OutW, c.OutH, c.PageW, c.PageH), c.PageW, c.PageH, &px, &py);
        EXPECT_EQ(px, c.Px);
        EXPECT_EQ(py, c.Py);
    }
}

TEST(WindowGeometry, PageFitsCentredWithItsAspectRatio) {
    // Height limits the scale to 1; the 160 spare columns are split evenly, 80 a side.
    const ShownRect bars = FitPage(800, 480, 640, 480);
    EXPECT_EQ(bars.X, 80);
    EXPECT_EQ(bars.Y, 0);
    EXPECT_EQ(bars.W, 640);
    EXPECT_EQ(bars.H, 480);
    // Width limits here: 1080 x 1024 / 1920 = 576 rows, and half of the 192 left over is 96.
    const ShownRect down = FitPage(1024, 768, 1920, 1080);
    EXPECT_EQ(down.W, 1024);
    EXPECT_EQ(down.H, 576);
    EXPECT_EQ(down.Y, 96);
}

}  // namespace
