/*
 * Checks the way from an image file to the shown picture: fit arithmetic, smoothing thresholds,
 * scaling, loading by content, whole shows and scroll arithmetic. The arithmetic tests pass plain
 * numbers. The show tests write image files, fill ImageList, trigger a show and then compare
 * ShownImage, the zoom texts and what Glue recorded. ImageList, DisplayMode, ViewerConfig and the
 * shown surfaces are shared globals, so the steps inside a test build on each other and must keep
 * their order. Expected pixels come from the same stretch and smooth functions applied step by
 * step to generated patterns.
 */
#include "viewer_fixture.h"

#include "graphics/convert.h"
#include "imagefiles/image_fixtures.h"
#include "tools/gif_writer.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace {

using Bytes = std::vector<uint8_t>;

// Steps by Pitch, not by width, and copies the two bytes out, so it needs no cast of the byte
// pointer. It checks no bounds: x and row must lie inside the surface.
uint16_t Px(const Surface& s, int x, int row) {  // row 0 is the top row
    uint16_t v;
    std::memcpy(&v, s.Pixels + static_cast<size_t>(row) * s.Pitch + 2 * static_cast<size_t>(x), 2);
    return v;
}

// A 16-bit surface whose pixels vary in both directions (never 0).
Surface Pattern16(int w, int h, uint32_t seed = 7) {
    Surface s{};
    // EXPECT, not ASSERT: the ASSERT macros return without a value, which a function returning a
    // Surface cannot do.
    EXPECT_EQ(CreateSurface(&s, w, h, 16), 1);
    auto* p = reinterpret_cast<uint16_t*>(s.Pixels);
    // Fills the surface as one run of w * h pixels, so the pattern counts on rows without padding.
    for (int i = 0; i < w * h; ++i) {
        // Unsigned arithmetic wraps, so a seed gives the same pattern on every run. The shift
        // skips the low bits, which repeat quickly in such a generator, and the | 1 keeps a pixel
        // from being 0, the value that the stretch tests read as not drawn.
        seed = seed * 1103515245u + 12345u;
        p[i] = static_cast<uint16_t>((seed >> 12) | 1);
    }
    return s;
}

// Each call uses the default seed, so equal sizes give equal files. A failed ASSERT leaves only
// this helper, and the calling test goes on.
void SaveBmp24(const std::string& name, int w, int h) {
    Surface s = Pattern16(w, h);
    ASSERT_EQ(SaveBmp24File(&s, name.c_str()), 1);
    DestroySurface(&s);
}

// ---- fit arithmetic ----

struct FitCase {
    const char* name;
    // The display mode, the image size and the view size handed to FitImage, in that order.
    int32_t mode, w, h, viewW, viewH;
    float scale;
    // Expected width and height after scaling, origin x and y, and the zoom percentage. The
    // origins have opposite signs: a picture narrower than the view has a negative ox, one lower
    // than the view a positive oy.
    int32_t fw, fh, ox, oy, percent;
};

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, GivesSizeOriginAndPercent) {
    const FitCase& c = GetParam();
    const ImageFit f = FitImage(c.mode, c.w, c.h, c.viewW, c.viewH);
    // Exact float equality works because the expected scales are written as the single-precision
    // quotient, such as 427.0f / 600. A fit computed in another precision could differ in the last
    // bit.
    EXPECT_EQ(f.Scale, c.scale);
    EXPECT_EQ(f.Width, c.fw);
    EXPECT_EQ(f.Height, c.fh);
    // A centred origin is half the difference, cut toward zero. For 800x600 As Is in 629x427, x is
    // (800 - 629) / 2 = 85.5, giving 85, and y is (427 - 600) / 2 = -86.5, giving -86.
    EXPECT_EQ(f.OrgX, c.ox);
    EXPECT_EQ(f.OrgY, c.oy);
    // The percentage comes from the scale, not from the final sides: WidthLongStrip keeps 2 rows,
    // yet its scale of 0.03145 reads 3.
    EXPECT_EQ(ZoomPercent(f.Scale), c.percent);
}

// Sides are cut, not rounded: 600 x 0.78625 = 471.75 gives 471. In View800x600 the float 427 / 600
// lies just under the true quotient, so the height comes out as 426 rather than 427. Fit View
// takes the smaller of the two ratios.
INSTANTIATE_TEST_SUITE_P(
    Modes, Fit,
    testing::Values(FitCase{"Width800x600", FitWidth, 800, 600, 629, 427, 0.78625f, 629, 471, 0, 0, 78},
                    FitCase{"View800x600", FitView, 800, 600, 629, 427, 427.0f / 600, 569, 426, -30, 0, 71},
                    FitCase{"View1000x1000", FitView, 1000, 1000, 629, 427, 0.427f, 426, 426, -101, 0, 42},
                    // Lower than the view: Fit View centres it, Fit Width does not.
                    FitCase{"ViewWide", FitView, 400, 100, 629, 427, 1.5725f, 629, 157, 0, 135, 157},
                    FitCase{"WidthWide", FitWidth, 400, 100, 629, 427, 1.5725f, 629, 157, 0, 0, 157},
                    FitCase{"AsIs800x600", AsIs, 800, 600, 629, 427, 1.0f, 800, 600, 85, -86, 100},
                    FitCase{"AsIsSmall", AsIs, 300, 200, 629, 427, 1.0f, 300, 200, -164, 113, 100},
                    // 0.7 as a float is below 0.7: the percentage is 69.
                    FitCase{"Percent69", FitWidth, 1000, 10, 700, 427, 0.7f, 700, 6, 0, 0, 69},
                    // A side that would scale to less than 2 pixels (the
                    // smallest surface) keeps 2.
                    FitCase{"WidthLongStrip", FitWidth, 20000, 2, 629, 427, 629.0f / 20000, 629, 2, 0, 0, 3},
                    FitCase{"ViewLongStrip", FitView, 20000, 2, 629, 427, 629.0f / 20000, 629, 2, 0, 212, 3},
                    FitCase{"ViewTallStrip", FitView, 2, 20000, 629, 427, 427.0f / 20000, 2, 427, -313, 0, 2},
                    FitCase{"WidthShortRows", FitWidth, 1000, 3, 629, 427, 0.629f, 629, 2, 0, 0, 62}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitPan, AsIsPansOnlyWhereTheImageIsLarger) {
    // The range ends one pixel short of the overhang: 800 - 629 = 171 gives 0 to 170 across, and
    // 600 - 427 = 173 gives -172 to 0 down. Y runs negative, as the y origin does.
    const PanRange big = FitImage(AsIs, 800, 600, 629, 427).Pan;
    EXPECT_EQ(big.MinX, 0);
    EXPECT_EQ(big.MaxX, 170);
    EXPECT_EQ(big.MinY, -172);
    EXPECT_EQ(big.MaxY, 0);
    const PanRange wide = FitImage(AsIs, 800, 427, 629, 427).Pan;  // as high as the view
    EXPECT_EQ(wide.MinY, wide.MaxY);
    EXPECT_LT(wide.MinX, wide.MaxX);
    // A picture smaller than the view gets a range of one value on each axis, equal to its centred
    // origin, so it cannot be moved.
    const PanRange small = FitImage(AsIs, 300, 200, 629, 427).Pan;
    EXPECT_EQ(small.MinX, -164);
    EXPECT_EQ(small.MaxX, -164);
    EXPECT_EQ(small.MinY, 113);
    EXPECT_EQ(small.MaxY, 113);
}

TEST(SmoothingPasses, FollowTheThresholds) {
    // The configuration is global: it is reset here to start from defaults and again at the end,
    // so that these thresholds do not reach later tests.
    ViewerConfig = ViewerConfigRecord();
    ViewerConfig.SmoothDownSize = {true, 0.7f, 0.25f};
    ViewerConfig.SmoothZoom = {true, 1.5f, 3.0f};
    // The thresholds themselves count: 0.7 already gives one pass and 0.25 two, while 0.71 gives
    // none. Zooming mirrors this, with 1.5 and 3.0 included.
    const std::pair<float, int> down[] = {{1.0f, 0}, {0.71f, 0}, {0.7f, 1}, {0.3f, 1}, {0.25f, 2}, {0.1f, 2}};
    for (auto [scale, passes] : down) EXPECT_EQ(DownSizePasses(scale), passes) << scale;
    const std::pair<float, int> zoom[] = {{1.0f, 0}, {1.49f, 0}, {1.5f, 1}, {2.99f, 1}, {3.0f, 2}, {8.0f, 2}};
    for (auto [scale, passes] : zoom) EXPECT_EQ(ZoomPasses(scale), passes) << scale;
    ViewerConfig.SmoothDownSize.Enabled = false;
    ViewerConfig.SmoothZoom.Enabled = false;
    EXPECT_EQ(DownSizePasses(0.1f), 0);
    EXPECT_EQ(ZoomPasses(8.0f), 0);
    ViewerConfig = ViewerConfigRecord();
}

// ---- scaling ----

TEST(Stretch, BandsSampleExactlyAsOneFill) {
    Surface src = Pattern16(300, 700);
    Surface one{}, banded{};
    ASSERT_EQ(CreateSurface(&one, 257, 1900, 16), 1);
    ASSERT_EQ(CreateSurface(&banded, 257, 1900, 16), 1);
    // Cleared so that a row which no band draws stays 0 and differs from the single fill, whose
    // source has no zero pixel.
    std::memset(banded.Pixels, 0, static_cast<size_t>(banded.Size));
    StretchSurface(&one, &src);
    // 1900 rows in bands of 97 make 19 full bands and a last one of 57 rows, so the short final
    // band is tested too.
    StretchSurfaceInBands(&banded, &src, 97);
    EXPECT_EQ(std::memcmp(one.Pixels, banded.Pixels, static_cast<size_t>(one.Size)), 0);
    // The bottom corners map onto the source's bottom corners.
    EXPECT_EQ(Px(one, 0, 1899), Px(src, 0, 699));
    EXPECT_EQ(Px(one, 256, 1899), Px(src, 299, 699));
    DestroySurface(&src);
    DestroySurface(&one);
    DestroySurface(&banded);
}

// Each source row one colour: every row of a destination taller than the
// rasteriser's row limit is drawn, the source rows in order from the bottom
// row up (the upper rows may lag one row behind, as in any single fill).
TEST(Stretch, DestinationTallerThanTheRowLimit) {
    Surface src{}, dst{};
    ASSERT_EQ(CreateSurface(&src, 16, 1500, 16), 1);
    // Row r gets colour r + 1, so a destination pixel tells which source row it came from, and 0
    // still means not drawn.
    for (int r = 0; r < 1500; ++r) {
        const uint16_t colour = static_cast<uint16_t>(r + 1);
        for (int x = 0; x < 16; ++x) std::memcpy(src.Pixels + r * src.Pitch + 2 * x, &colour, 2);
    }
    ASSERT_EQ(CreateSurface(&dst, 32, 4700, 16), 1);
    std::memset(dst.Pixels, 0, static_cast<size_t>(dst.Size));
    StretchSurface(&dst, &src);
    uint16_t previous = 0;
    for (int r = 0; r < 4700; ++r) {
        const uint16_t v = Px(dst, 0, r);
        ASSERT_NE(v, 0) << r;
        ASSERT_GE(v, previous) << r;
        // About 3.1 destination rows share one source row, so the colour mostly repeats or rises
        // by 1. A rise of 2 is the largest allowed, which leaves room for the one-row lag where
        // two fills meet.
        ASSERT_LE(v - previous, 2) << r;
        // The last column must match the first, so a row drawn over only part of its width fails.
        ASSERT_EQ(Px(dst, 31, r), v) << r;
        previous = v;
    }
    EXPECT_LE(Px(dst, 0, 0), 2);
    EXPECT_EQ(previous, 1500);
    DestroySurface(&src);
    DestroySurface(&dst);
}

// ---- loading by content ----

class LoadByContent : public ViewerDirectory {};

// Red rises, green falls and blue is i * 7 modulo 256, so swapped channels show up. Entry 200 is
// red 200, green 55, blue 120.
Palette TestPalette() {
    Palette p{};
    for (int i = 0; i < 256; ++i)
        p.Entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 0};
    return p;
}

Surface Pattern8(int w, int h) {
    Surface s{};
    EXPECT_EQ(CreateSurface(&s, w, h, 8), 1);
    // The index grows by 31 along a row and by one more at each new row, wrapping at 256. With a
    // width of 37, pixel 36 is 92 and pixel 37 is 124.
    for (int i = 0; i < w * h; ++i) s.Pixels[i] = static_cast<uint8_t>(i * 31 + i / w);
    return s;
}

void ExpectSame16(const Surface& a, const Surface& b) {
    // The sizes are asserted first: with different sizes, the byte comparison could read past the
    // end of the smaller surface.
    ASSERT_EQ(a.Width, b.Width);
    ASSERT_EQ(a.Height, b.Height);
    EXPECT_EQ(std::memcmp(a.Pixels, b.Pixels, static_cast<size_t>(a.Size)), 0);
}

TEST_F(LoadByContent, EveryFormatWhateverItsName) {
    const Palette pal = TestPalette();
    Surface image8 = Pattern8(37, 23);
    Surface expect8{};
    ASSERT_EQ(CreateSurface(&expect8, 37, 23, 16), 1);
    // The three 8-bit files must all load as this surface, the indexed pattern turned into 16 bits
    // through the palette.
    ConvertSurface8To16Pal(&expect8, &image8, &pal);
    Surface image24 = Pattern16(41, 19);

    // Each name carries the extension of another format, or none, so a loader that went by the
    // name would pick the wrong decoder.
    ASSERT_EQ(SaveBmp24File(&image24, "a.gif"), 1);
    ASSERT_EQ(SaveBmp8File(&image8, "b.jpg", &pal), 1);
    ASSERT_EQ(SavePcxFile(&image8, "c.bmp", &pal), 1);
    GifParts gif;
    for (int i = 0; i < 256; ++i)
        gif.globalTable.insert(gif.globalTable.end(), {pal.Entries[i].Red, pal.Entries[i].Green, pal.Entries[i].Blue});
    gif.width = 37;
    gif.height = 23;
    // The encoder gets all the surface's bytes as one index stream, which fits the 37-pixel GIF
    // lines only while the 8-bit rows have no padding.
    gif.codes = LzwEncoder().Encode(Bytes(image8.Pixels, image8.Pixels + image8.Size));
    ASSERT_TRUE(WriteFileBytes("d.png", GifFile(gif)));
    ASSERT_TRUE(WriteFileBytes("e.pcx", EncodeJpeg(33, 17, 3, JCS_RGB, 95, [](int, int, int c) {
                                   return static_cast<uint8_t>(c == 0 ? 255 : 0);
                               })));
    // One green row serves for every line of the PNG. The row callback returns a pointer into this
    // vector, so it must stay alive until the file is written.
    std::vector<png_byte> row(3 * 29);
    for (int x = 0; x < 29; ++x) row[3 * x] = 0, row[3 * x + 1] = 255, row[3 * x + 2] = 0;
    PngImage png;
    png.width = 29;
    png.height = 13;
    png.colorType = PNG_COLOR_TYPE_RGB;
    png.row = [&](int) { return row.data(); };
    ASSERT_TRUE(WritePngFile("f", png));

    Surface s{};
    ASSERT_TRUE(LoadImageByContent("a.gif", &s));  // 24-bit BMP
    ExpectSame16(s, image24);
    DestroySurface(&s);
    for (const char* name : {"b.jpg", "c.bmp", "d.png"}) {  // 8-bit BMP, PCX, GIF
        // Cleared before each load, so that the palette check below cannot pass on what the
        // previous file left behind.
        std::memset(&ImagePalette, 0, sizeof ImagePalette);
        ASSERT_TRUE(LoadImageByContent(name, &s)) << name;
        ASSERT_EQ(s.Bpp, 16);
        ExpectSame16(s, expect8);
        EXPECT_EQ(ImagePalette.Entries[200].Blue, pal.Entries[200].Blue) << name;
        DestroySurface(&s);
    }
    ASSERT_TRUE(LoadImageByContent("e.pcx", &s));  // JPEG: pure red, within the coding error
    EXPECT_EQ(s.Width, 33);
    EXPECT_EQ(s.Height, 17);
    // In 5-6-5 pixels the top five bits are red, at most 31. The lower eleven hold green above
    // blue, and 0x41 is green 2 with blue 1.
    EXPECT_GE(Px(s, 10, 10) >> 11, 29);
    EXPECT_LE(Px(s, 10, 10) & 0x7FF, 0x41);
    DestroySurface(&s);
    ASSERT_TRUE(LoadImageByContent("f", &s));  // PNG
    EXPECT_EQ(s.Width, 29);
    EXPECT_EQ(Px(s, 5, 5), 0x07E0);
    DestroySurface(&s);

    DestroySurface(&image8);
    DestroySurface(&expect8);
    DestroySurface(&image24);
}

TEST_F(LoadByContent, RefusesMissingDamagedAndDirectories) {
    Surface image = Pattern16(64, 48);
    ASSERT_EQ(SaveBmp24File(&image, "good.bmp"), 1);
    DestroySurface(&image);
    std::ifstream in("good.bmp", std::ios::binary);
    // The second iterator, {}, is the end of the stream, so this reads the whole file.
    const Bytes good((std::istreambuf_iterator<char>(in)), {});
    Bytes garbage(5000);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 77 + (i >> 3));
    ASSERT_TRUE(WriteFileBytes("garbage.bmp", garbage));
    std::ofstream("empty.jpg").close();
    // Only the first 60 bytes stay, while the pixels of a 64x48 picture at 24 bits need 9216, so
    // the file starts properly and then runs out.
    ASSERT_TRUE(WriteFileBytes("cut.bmp", Bytes(good.begin(), good.begin() + 60)));
    std::filesystem::create_directory("folder.png");
    Surface s{};
    for (const char* name : {"missing.bmp", "garbage.bmp", "empty.jpg", "cut.bmp", "folder.png", ""}) {
        EXPECT_FALSE(LoadImageByContent(name, &s)) << name;
        // A refused load leaves no pixels behind, so the same surface goes into the next attempt
        // without being destroyed.
        EXPECT_EQ(s.Pixels, nullptr) << name;
    }
}

// ---- the whole pipeline ----

class ShowImage : public ViewerDirectory {};

TEST_F(ShowImage, FitsAndNamesTheImage) {
    for (const char* name : {"pic1.bmp", "pic2.bmp", "pic3.bmp", "pic4.bmp"}) {
        SaveBmp24(name, 800, 600);
        ImageList.Add(name);
    }
    DisplayMode = FitWidth;
    ShowCurrentImage();
    ASSERT_TRUE(ImageShown);
    EXPECT_EQ(ShownImage.Width, 629);
    EXPECT_EQ(ShownImage.Height, 471);
    EXPECT_EQ(Zoom, 0.78625f);
    // The "Img 1/4 - " part appears only when the list holds more than one image; the single entry
    // further down shows just size and zoom.
    EXPECT_STREQ(InfoText.Text, "Img 1/4 - 800x600 78%");
    EXPECT_EQ(Glue.Title, "ZOLT Viewer 0.4<pic1.bmp>Img 1/4 - 800x600 78%");
    // One redraw per show. ShowLastImage brings the count to 2, and ShowNextImage on the last
    // entry must leave it there.
    EXPECT_EQ(Glue.Redraws, 1);
    EXPECT_TRUE(Glue.Messages.empty());

    ShowLastImage();
    EXPECT_EQ(Glue.Title, "ZOLT Viewer 0.4<pic4.bmp>Img 4/4 - 800x600 78%");
    ShowNextImage();  // at the end: nothing
    EXPECT_EQ(Glue.Redraws, 2);

    ImageList.Clear();
    // A full path goes in, and the title must show only the file name.
    ImageList.Add((root_ + "/pic2.bmp").c_str());
    ImageIndex = 0;
    ShowCurrentImage();
    EXPECT_EQ(Glue.Title, "ZOLT Viewer 0.4<pic2.bmp>800x600 78%");
}

// Leaving As Is refits the image in memory; the file is not read again.
TEST_F(ShowImage, ModeChangesAndReuse) {
    SaveBmp24("one.bmp", 800, 600);
    ImageList.Add("one.bmp");
    DisplayMode = FitView;
    ChangeDisplayMode(nullptr, AsIs);  // no image yet: only the mode changes
    EXPECT_EQ(DisplayMode, AsIs);
    EXPECT_FALSE(ImageShown);
    ShowCurrentImage();
    ASSERT_TRUE(ImageShown);
    EXPECT_EQ(ShownImage.Width, 800);
    EXPECT_EQ(ShownImage.OrgX, 85);
    EXPECT_EQ(ShownImage.OrgY, -86);
    EXPECT_EQ(PanLimits.MaxX, 170);
    EXPECT_STREQ(InfoText.Text, "800x600 100%");

    // With the file gone, the next change can succeed only from the full-size image that As Is
    // kept in memory.
    std::filesystem::remove("one.bmp");
    ChangeDisplayMode(nullptr, FitView);
    ASSERT_TRUE(ImageShown);
    EXPECT_EQ(ShownImage.Width, 569);
    EXPECT_EQ(ShownImage.Height, 426);
    EXPECT_EQ(ShownImage.OrgX, -30);
    EXPECT_EQ(ShownImage.OrgY, 0);
    EXPECT_STREQ(InfoText.Text, "800x600 71%");

    // No choice in the combo box (-1) changes nothing.
    ChangeDisplayMode(nullptr, -1);
    EXPECT_EQ(DisplayMode, FitView);
    EXPECT_TRUE(ImageShown);

    // From a fit mode the file is read again: it is gone now.
    ChangeDisplayMode(nullptr, FitWidth);
    EXPECT_FALSE(ImageShown);
    ASSERT_EQ(Glue.Messages.size(), 1u);
    // The failed show also takes the old picture away and puts the title back to the bare program
    // name.
    EXPECT_EQ(Glue.Messages[0], "Error!|Error loading image File one.bmp\n");
    EXPECT_EQ(Glue.Title, "ZOLT Viewer 0.4");

    // After the failed show the next mode change tries the entry again.
    SaveBmp24("one.bmp", 800, 600);
    // Nothing usable is in memory after the failure, so the file is read again even though the
    // mode changes too. The message count stays at 1.
    ChangeDisplayMode(nullptr, AsIs);
    ASSERT_TRUE(ImageShown);
    EXPECT_EQ(ShownImage.Width, 800);
    EXPECT_EQ(Glue.Title, "ZOLT Viewer 0.4<one.bmp>800x600 100%");
    EXPECT_EQ(Glue.Messages.size(), 1u);
}

// Long, thin images in every mode, stepped through as F6 steps. The one fit
// that cannot be made (2 x 20000 fitted to the width is 629 x 6290000
// pixels) is reported, and the next mode shows the image again.
TEST_F(ShowImage, ThinImagesInEveryMode) {
    SaveBmp24("wide.bmp", 20000, 2);
    SaveBmp24("tall.bmp", 2, 20000);
    ImageList.Add("wide.bmp");
    ImageList.Add("tall.bmp");
    struct Step {
        // A plain function pointer is enough because the lambdas capture nothing and work on the
        // globals.
        void (*action)();
        int32_t width, height, orgX, orgY;  // width 0: nothing shown
        const char* title;
    };
    // Each step starts from the state the one before it left, so the order matters. As Is centres
    // the wide image at (20000 - 629) / 2 = 9685 and the tall one at (427 - 20000) / 2 = -9786,
    // both cut toward zero.
    const Step steps[] = {
        {[] { ShowCurrentImage(); }, 629, 2, 0, 0, "ZOLT Viewer 0.4<wide.bmp>Img 1/2 - 20000x2 3%"},
        {[] { ChangeDisplayMode(nullptr, FitView); }, 629, 2, 0, 212, "ZOLT Viewer 0.4<wide.bmp>Img 1/2 - 20000x2 3%"},
        {[] { ChangeDisplayMode(nullptr, AsIs); }, 20000, 2, 9685, 212, "ZOLT Viewer 0.4<wide.bmp>Img 1/2 - 20000x2 100%"},
        {[] { ShowNextImage(); }, 2, 20000, -313, -9786, "ZOLT Viewer 0.4<tall.bmp>Img 2/2 - 2x20000 100%"},
        {[] { ChangeDisplayMode(nullptr, FitWidth); }, 0, 0, 0, 0, "ZOLT Viewer 0.4"},
        {[] { ChangeDisplayMode(nullptr, FitView); }, 2, 427, -313, 0, "ZOLT Viewer 0.4<tall.bmp>Img 2/2 - 2x20000 2%"},
    };
    DisplayMode = FitWidth;
    for (const Step& step : steps) {
        step.action();
        SCOPED_TRACE(step.title);
        EXPECT_EQ(Glue.Title, step.title);
        ASSERT_EQ(ImageShown, step.width != 0);
        // The step that fails has no shown surface to compare; its title and its message are still
        // checked.
        if (!ImageShown) continue;
        EXPECT_EQ(ShownImage.Width, step.width);
        EXPECT_EQ(ShownImage.Height, step.height);
        EXPECT_EQ(ShownImage.OrgX, step.orgX);
        EXPECT_EQ(ShownImage.OrgY, step.orgY);
    }
    // One message over all six steps: the fit that fails is reported once, and the step after it
    // adds nothing.
    EXPECT_EQ(Glue.Messages, std::vector<std::string>{"Error!|No memory"});
}

// Down-size smoothing: the shown image is the full-size image after the
// configured passes, scaled; zoom smoothing keeps a smoothed copy.
TEST_F(ShowImage, SmoothingPasses) {
    Surface full = Pattern16(1000, 700);
    ASSERT_EQ(SaveBmp24File(&full, "big.bmp"), 1);
    Surface once{}, twice{}, expect{};
    ASSERT_EQ(CreateSurface(&once, 1000, 700, 16), 1);
    ASSERT_EQ(CreateSurface(&twice, 1000, 700, 16), 1);
    // Two passes mean smoothing the result of the first pass again, so the second surface is made
    // from the first.
    SmoothSurface16(&once, &full);
    SmoothSurface16(&twice, &once);
    ImageList.Add("big.bmp");
    DisplayMode = FitWidth;
    ViewerConfig.SmoothDownSize = {true, 0.7f, 0.25f};
    // The source is 1000 wide, so the view width sets the scale: 629 gives 0.629 and one pass, 200
    // gives 0.2 and two, 800 gives 0.8 and none.
    for (auto [viewW, source] : {std::pair{629, &once}, std::pair{200, &twice}, std::pair{800, &full}}) {
        Glue.ViewWidth = viewW;
        ShowCurrentImage();
        ASSERT_TRUE(ImageShown);
        // The size is taken from the shown image, so this loop tests only the pixels; the fit
        // tests cover the sizes.
        ASSERT_EQ(CreateSurface(&expect, ShownImage.Width, ShownImage.Height, 16), 1);
        StretchSurface(&expect, source);
        ExpectSame16(ShownImage, expect);
        DestroySurface(&expect);
    }
    // Down-size smoothing happens before scaling and ends up in ShownImage itself, so no separate
    // smoothed copy exists.
    EXPECT_EQ(SmoothedImage.Pixels, nullptr);

    ViewerConfig.SmoothDownSize.Enabled = false;
    ViewerConfig.SmoothZoom = {true, 1.5f, 3.0f};
    Glue.ViewWidth = 2000;  // zoom 2: one pass
    ShowCurrentImage();
    ASSERT_NE(SmoothedImage.Pixels, nullptr);
    ASSERT_EQ(CreateSurface(&expect, ShownImage.Width, ShownImage.Height, 16), 1);
    // Zoom smoothing works the other way round: it runs on the picture already scaled, and
    // ShownImage stays unsmoothed beside the copy.
    SmoothSurface16(&expect, &ShownImage);
    ExpectSame16(SmoothedImage, expect);
    // The copy must carry the origin as well, or the smoothed picture would sit elsewhere in the
    // view.
    EXPECT_EQ(SmoothedImage.OrgY, ShownImage.OrgY);
    DestroySurface(&expect);

    Glue.ViewWidth = 3000;  // zoom 3: two passes
    ShowCurrentImage();
    ASSERT_NE(SmoothedImage.Pixels, nullptr);
    Surface first{};
    ASSERT_EQ(CreateSurface(&first, ShownImage.Width, ShownImage.Height, 16), 1);
    ASSERT_EQ(CreateSurface(&expect, ShownImage.Width, ShownImage.Height, 16), 1);
    SmoothSurface16(&first, &ShownImage);
    SmoothSurface16(&expect, &first);
    ExpectSame16(SmoothedImage, expect);
    DestroySurface(&first);
    DestroySurface(&expect);
    ViewerConfig.SmoothZoom.Enabled = false;
    // Run with zoom smoothing switched off, this drops the copy left by the show before.
    SmoothZoomedImage();
    EXPECT_EQ(SmoothedImage.Pixels, nullptr);

    DestroySurface(&full);
    DestroySurface(&once);
    DestroySurface(&twice);
}

// Fit Width of a tall image gives a shown image beyond the rasteriser's row
// limit; every row is drawn.
TEST_F(ShowImage, TallImageFitWidth) {
    SaveBmp24("tall.bmp", 200, 1500);
    ImageList.Add("tall.bmp");
    DisplayMode = FitWidth;
    ShowCurrentImage();
    ASSERT_TRUE(ImageShown);
    EXPECT_EQ(ShownImage.Width, 629);
    EXPECT_EQ(ShownImage.Height, 4717);  // trunc(1500 x 3.145)
    Surface loaded{};
    ASSERT_TRUE(LoadImageByContent("tall.bmp", &loaded));
    // The bottom row comes from the source's bottom row, so the drawing reached the end of the
    // tall surface.
    EXPECT_EQ(Px(ShownImage, 0, 4716), Px(loaded, 0, 1499));
    for (int r = 0; r < 4717; r += 7) ASSERT_NE(Px(ShownImage, 314, r), 0) << r;
    DestroySurface(&loaded);
}

TEST_F(ShowImage, FailuresAreReported) {
    // A path longer than any fixed message buffer.
    std::string dir = root_;
    // Six names of 80 letters, each with a slash, add 486 characters to the root. The levels are
    // made one by one because create_directory does not create missing parents.
    for (int i = 0; i < 6; ++i) {
        dir += "/" + std::string(80, static_cast<char>('a' + i));
        std::filesystem::create_directory(dir);
    }
    const std::string damaged = dir + "/damaged.jpg";
    ASSERT_TRUE(WriteFileBytes(damaged, Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x40, 0, 0x40, 0}));
    SaveBmp24("strip.bmp", 2, 40000);  // Fit Width asks for 629 x 12580000
    ImageList.Add(damaged.c_str());
    ImageList.Add("strip.bmp");
    ShowCurrentImage();
    EXPECT_FALSE(ImageShown);
    ASSERT_EQ(Glue.Messages.size(), 1u);
    EXPECT_EQ(Glue.Messages[0], "Error!|Error loading image File " + damaged + "\n");
    EXPECT_EQ(Glue.Title, "ZOLT Viewer 0.4");

    DisplayMode = FitWidth;
    // The first failure left the same title, so it is cleared to prove that the second failure
    // sets it again.
    Glue.Title.clear();
    ShowNextImage();
    EXPECT_FALSE(ImageShown);
    ASSERT_EQ(Glue.Messages.size(), 2u);
    EXPECT_EQ(Glue.Messages[1], "Error!|No memory");
    EXPECT_EQ(Glue.Title, "ZOLT Viewer 0.4");

    // An empty list: no image, nothing reported.
    ImageList.Clear();
    ShowCurrentImage();
    EXPECT_FALSE(ImageShown);
    EXPECT_EQ(Glue.Messages.size(), 2u);
}

TEST_F(ShowImage, MultiPatternAndList) {
    const std::pair<const char*, const char*> patterns[] = {
        {"D:\\PICS\\IMG0012.JPG", "IMG*.JPG"}, {"shot2-15b.gif", "shot*-*b.gif"}, {"c:/a1/plain.bmp", "plain.bmp"}};
    // The directory is dropped and each run of digits in the name becomes one star:
    // "shot2-15b.gif" has two runs and gives "shot*-*b.gif". The digit in "a1" belongs to the
    // directory and leaves no trace.
    for (auto [path, expected] : patterns) {
        String p(path), out;
        BuildMultiPattern(&p, &out);
        EXPECT_STREQ(out.Text, expected);
    }
    for (const char* name : {"PIC1.BMP", "PIC10.BMP", "PIC7.BMP", "PICA.BMP"}) SaveBmp24(name, 8, 8);
    // A directory whose name fits the pattern must not enter the list.
    std::filesystem::create_directory("PIC9.BMP");
    String chosen("c:/somewhere/PIC7.BMP");
    // PIC7.BMP becomes PIC*.BMP, so PICA.BMP matches too. The names are found in the current
    // directory, whatever directory the chosen path has.
    OpenChosenFile(&chosen, 3, true);
    ASSERT_EQ(ImageList.Count(), 4);
    EXPECT_STREQ(ImageList.Item(0)->Text, "PIC1.BMP");
    // The order is that of text, not of numbers: PIC10 comes before PIC7.
    EXPECT_STREQ(ImageList.Item(1)->Text, "PIC10.BMP");
    EXPECT_STREQ(ImageList.Item(2)->Text, "PIC7.BMP");
    EXPECT_STREQ(ImageList.Item(3)->Text, "PICA.BMP");
    EXPECT_EQ(ViewerConfig.DefaultTypeOpen, 3);
    // The first match is shown, not the chosen file. Fitting 8 rows to 427 gives a zoom of 53.375,
    // shown as 5337%.
    EXPECT_EQ(Glue.Title, "ZOLT Viewer 0.4<PIC1.BMP>Img 1/4 - 8x8 5337%");
}

// ---- scroll arithmetic ----

TEST(ScrollArithmetic, StepsSpeedsAndHeldTimes) {
    EXPECT_EQ(LineStep(427), 17);
    EXPECT_EQ(ScrollSpeed(427), 213);
    EXPECT_EQ(LineStep(20), 1);
    // Half of 15 would be 7, so a small view gets a higher speed than half its height; 427 gives
    // 213.
    EXPECT_EQ(ScrollSpeed(15), 10);
    EXPECT_EQ(HeldSeconds(50, 200), 0.25f);
    EXPECT_EQ(HeldSeconds(1, 3), static_cast<float>(1.0 / 3.0));
    // A tick rate of 0 gives 0 seconds instead of a division by zero.
    EXPECT_EQ(HeldSeconds(5, 0), 0.0f);
    // Held Down from 0: 17 at once, then 213 pixels a second from 0.25 s on.
    EXPECT_EQ(HeldPosition(0 + 17, 1, 1.25f, 0.25f, 213), 230);
    // Held Up starts at 83 after the first step. Half a second past the delay moves it 106.5
    // pixels back, to -23 once cut to whole pixels.
    EXPECT_EQ(HeldPosition(100 - 17, -1, 0.75f, 0.25f, 213), -23);
    // Only the direction counts: a difference of 2 still gives one step.
    EXPECT_EQ(WheelStep(5, 3), 1);
    EXPECT_EQ(WheelStep(3, 5), -1);
    EXPECT_EQ(WheelStep(4, 4), 0);
    EXPECT_EQ(WaitSeconds(0.5f), 0.5f);
    EXPECT_EQ(WaitSeconds(-2.0f), 0.0f);
    // Both ends are limited: a huge wait is cut to kMaxWaitSeconds, and a negative one becomes 0.
    EXPECT_EQ(WaitSeconds(3.0e38f), kMaxWaitSeconds);
    // NaN compares false with every number, so a plain pair of limits could let it through; it has
    // to come out as 0.
    EXPECT_EQ(WaitSeconds(std::nanf("")), 0.0f);
}

}  // namespace
