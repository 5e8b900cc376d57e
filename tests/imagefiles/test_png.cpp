/*
 * Checks the PNG loader by writing small images in many colour types and depths, loading them back
 * and comparing every pixel with an RGB565 value the case works out itself. Each case pairs a
 * function that makes the stored samples with one that gives the expected pixel, so the two sides
 * meet only in the loader. Other tests feed it files that must fail: headers that promise more
 * than the data holds, files cut short, a broken signature. The reader's global PngState runs
 * through them all: a load must leave it empty, whether it succeeds or fails, while a bare read
 * keeps it until FreePngReader.
 */
#include "file_fixture.h"
#include "image_fixtures.h"
#include "graphics/graphics.h"
#include "imagefiles/imagefiles.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <functional>

namespace {

// Sample value v (0 to 2^depth - 1) of channel c at (x, y).
using Sampler = std::function<unsigned(int x, int y, int c)>;

struct PngCase {
    const char* name;
    int colorType;
    int depth;
    bool interlaced;
    bool trns;
    // The value must fit in depth bits: below 8 bits WritePng ORs it into a shared byte without
    // masking, so a larger one would spill into the neighbouring samples.
    Sampler at;
    // The RGB565 pixel expected at (x, y).
    std::function<uint16_t(int x, int y)> expect;
};

// With 13 pixels a row, depths 1, 2 and 4 end inside a byte (13, 26 and 52 bits), so the padding
// at the row's end is met too. Both sides are longer than the 8 x 8 tile that PNG interlacing
// repeats.
constexpr int kW = 13, kH = 9;

// Samples per pixel as stored in the file. A palette pixel is one index, so it counts as one
// sample, not three.
int Channels(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        default: return 4;
    }
}

// Palette entry i of the palette fixtures.
png_color PaletteColor(unsigned i) {
    // Red moves by 9 per entry, more than the 8 that one RGB565 red step spans, so two different
    // entries never pack to the same pixel. Nothing wraps for the 16 entries in use: entry 15 is
    // (135, 180, 45).
    return {static_cast<png_byte>(i * 9), static_cast<png_byte>(255 - i * 5), static_cast<png_byte>(i * 3)};
}

// Writes a PNG through the library: samples packed at the case's depth.
void WritePng(const char* path, const PngCase& p) {
    PngImage img;
    img.width = kW;
    img.height = kH;
    img.colorType = p.colorType;
    img.depth = p.depth;
    img.interlaced = p.interlaced;
    if (p.colorType == PNG_COLOR_TYPE_PALETTE)
        for (unsigned i = 0; i < 16; ++i) img.palette.push_back(PaletteColor(i));
    // Palette: entry 2 clear; grey: level 1 clear; RGB: (1, 2, 3) clear.
    img.trns = p.trns;
    // Alpha bytes belong to the first palette entries in order; entries 3 to 15 have none here and
    // count as opaque.
    img.trnsAlpha = {255, 255, 0};
    img.trnsKey.gray = 1;
    img.trnsKey.red = 1;
    img.trnsKey.green = 2;
    img.trnsKey.blue = 3;
    const int n = Channels(p.colorType);
    // Rounded up to whole bytes: 13 grey pixels of 1 bit need (13 + 7) / 8 = 2 bytes, and 13 RGB
    // pixels of 16 bits need 78.
    const size_t rowBytes = (static_cast<size_t>(kW) * n * p.depth + 7) / 8;
    // The rows must start at zero, because samples below 16 bits are ORed in.
    std::vector<Bytes> rows(kH, Bytes(rowBytes, 0));
    for (int y = 0; y < kH; ++y) {
        // The bit position starts again for each row, since PNG rows begin on a byte boundary.
        size_t bit = 0;
        for (int x = 0; x < kW; ++x) {
            for (int c = 0; c < n; ++c, bit += static_cast<size_t>(p.depth)) {
                const unsigned v = p.at(x, y, c);
                // PNG stores 16-bit samples with the high byte first.
                if (p.depth == 16) {
                    rows[y][bit / 8] = static_cast<png_byte>(v >> 8);
                    rows[y][bit / 8 + 1] = static_cast<png_byte>(v);
                } else {
                    // Samples fill a byte from its high bits down. At depth 2 the second pixel has
                    // bit = 2, so it is shifted by 8 - 2 - 2 = 4 and a value of 3 becomes 0x30. At
                    // depth 8 the shift is 0.
                    rows[y][bit / 8] |= static_cast<png_byte>(v << (8 - p.depth - bit % 8));
                }
            }
        }
    }
    // The callback points into rows, so rows has to live until WritePngFile returns.
    img.row = [&](int y) { return rows[y].data(); };
    ASSERT_TRUE(WritePngFile(path, img));
}

uint16_t Grey(unsigned g) { return PackRgb565(g, g, g); }
// Numbers the pixels row by row and wraps after max: with max 3, pixel (2, 1) is 15 % 4 = 3. With
// max 255 it doesn't wrap, as the last pixel is number 116.
unsigned Level(int x, int y, unsigned max) { return static_cast<unsigned>(x + y * kW) % (max + 1); }

class PngLoad : public testing::TestWithParam<PngCase> {};

// Pitch counts bytes, so the row address is worked out on the byte pointer before the cast to
// 16-bit pixels. The last two checks run without a call to FreePngReader: LoadPngFile has to
// release its reader itself.
TEST_P(PngLoad, ConvertsEveryPixel) {
    const PngCase& p = GetParam();
    TempFile file(".png");
    WritePng(file.Path(), p);
    Surface s{};
    ASSERT_EQ(LoadPngFile(&s, file.Path()), 1);
    ASSERT_EQ(s.Width, kW);
    ASSERT_EQ(s.Height, kH);
    ASSERT_EQ(s.Bpp, 16);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(reinterpret_cast<uint16_t*>(s.Pixels + y * s.Pitch)[x], p.expect(x, y))
                << x << "," << y;
    DestroySurface(&s);
    EXPECT_EQ(PngState.Read, nullptr);
    EXPECT_EQ(PngState.File, nullptr);
}

// The 50 between channels makes swapped channels show: pixel (3, 2) is (71, 121, 171).
unsigned Rgb(int x, int y, int c) { return static_cast<unsigned>((x * 19 + y * 7 + c * 50) % 256); }
uint16_t RgbAt(int x, int y) { return PackRgb565(Rgb(x, y, 0), Rgb(x, y, 1), Rgb(x, y, 2)); }
unsigned Rgb16(int x, int y, int c) { return Rgb(x, y, c) * 256 + 99; }  // high byte is Rgb
// RGB key (1, 2, 3) on the first pixel of every row.
unsigned KeyedRgb(int x, int y, int c) { return x == 0 ? static_cast<unsigned>(c + 1) : Rgb(x, y, c); }
uint16_t PaletteAt(unsigned i) {
    const png_color c = PaletteColor(i);
    return PackRgb565(c.red, c.green, c.blue);
}

// Low grey depths are expected stretched to the full range: 1 * 255, 3 * 85 and 15 * 17 all give
// 255. 16-bit samples keep just their high byte: 7 * 256 + 200 must give 7, where rounding would
// give 8 and another RGB565 value. A fully clear pixel becomes 0, so palette entry 2, (18, 245,
// 6), is expected black, while alpha 128 leaves the colour as it is, without blending.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngLoad,
    testing::Values(
        PngCase{"Grey8", PNG_COLOR_TYPE_GRAY, 8, false, false, [](int x, int y, int) { return Level(x, y, 255) * 3 % 256; },
                [](int x, int y) { return Grey(Level(x, y, 255) * 3 % 256); }},
        PngCase{"Grey1", PNG_COLOR_TYPE_GRAY, 1, false, false, [](int x, int y, int) { return Level(x, y, 1); },
                [](int x, int y) { return Grey(Level(x, y, 1) * 255); }},
        PngCase{"Grey2", PNG_COLOR_TYPE_GRAY, 2, false, false, [](int x, int y, int) { return Level(x, y, 3); },
                [](int x, int y) { return Grey(Level(x, y, 3) * 85); }},
        PngCase{"Grey4", PNG_COLOR_TYPE_GRAY, 4, false, false, [](int x, int y, int) { return Level(x, y, 15); },
                [](int x, int y) { return Grey(Level(x, y, 15) * 17); }},
        PngCase{"Grey16", PNG_COLOR_TYPE_GRAY, 16, false, false,
                [](int x, int y, int) { return Level(x, y, 255) * 256 + 200; },
                [](int x, int y) { return Grey(Level(x, y, 255)); }},
        PngCase{"GreyTrns", PNG_COLOR_TYPE_GRAY, 8, false, true, [](int x, int y, int) { return Level(x, y, 3); },
                [](int x, int y) { return Level(x, y, 3) == 1 ? uint16_t{0} : Grey(Level(x, y, 3)); }},
        PngCase{"GreyAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false,
                [](int x, int y, int c) { return c ? (x % 2) * 255u : Level(x, y, 255); },
                [](int x, int y) { return x % 2 ? Grey(Level(x, y, 255)) : uint16_t{0}; }},
        PngCase{"Rgb8", PNG_COLOR_TYPE_RGB, 8, false, false, Rgb, RgbAt},
        PngCase{"Rgb16", PNG_COLOR_TYPE_RGB, 16, false, false, Rgb16, RgbAt},
        PngCase{"RgbTrns", PNG_COLOR_TYPE_RGB, 8, false, true, KeyedRgb,
                [](int x, int y) { return x == 0 ? uint16_t{0} : RgbAt(x, y); }},
        PngCase{"RgbInterlaced", PNG_COLOR_TYPE_RGB, 8, true, false, Rgb, RgbAt},
        PngCase{"Rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false,
                [](int x, int y, int c) { return c == 3 ? (y % 3 ? 128u : 0u) : Rgb(x, y, c); },
                [](int x, int y) { return y % 3 ? RgbAt(x, y) : uint16_t{0}; }},
        PngCase{"Palette", PNG_COLOR_TYPE_PALETTE, 8, false, false, [](int x, int y, int) { return Level(x, y, 15); },
                [](int x, int y) { return PaletteAt(Level(x, y, 15)); }},
        PngCase{"Palette4Trns", PNG_COLOR_TYPE_PALETTE, 4, true, true,
                [](int x, int y, int) { return Level(x, y, 15); },
                [](int x, int y) { return Level(x, y, 15) == 2 ? uint16_t{0} : PaletteAt(Level(x, y, 15)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Png, ReadKeepsTheStateUntilReleased) {
    // The expected-pixel function stays null because this test never asks for it.
    PngCase p{"GreyTrns", PNG_COLOR_TYPE_GRAY, 8, false, true, [](int, int, int) { return 7u; }, nullptr};
    TempFile file(".png");
    WritePng(file.Path(), p);
    ASSERT_EQ(ReadPngFile(file.Path()), 1);
    EXPECT_EQ(PngState.Width, static_cast<png_uint_32>(kW));
    EXPECT_EQ(PngState.ColorType, PNG_COLOR_TYPE_GRAY);
    EXPECT_EQ(PngState.Channels, 2);  // the tRNS chunk adds an alpha channel
    ASSERT_NE(PngState.Rows, nullptr);
    // Each pixel in Rows is now a grey byte followed by its alpha, so byte 0 of the last row is
    // the grey sample 7.
    EXPECT_EQ(PngState.Rows[kH - 1][0], 7);
    // A second read releases the first.
    ASSERT_EQ(ReadPngFile(file.Path()), 1);
    FreePngReader();
    EXPECT_EQ(PngState.Rows, nullptr);
    EXPECT_EQ(PngState.Read, nullptr);
}

// A PNG whose chunks are put together by hand, CRCs included.
void Chunk(Bytes& out, const char* type, const Bytes& data) {
    // The length goes first, high byte first, and counts the data alone, without type or CRC.
    const uint32_t n = static_cast<uint32_t>(data.size());
    out.insert(out.end(), {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                           static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    // Type and data are joined because the CRC covers both, but not the length. The range type to
    // type + 4 leaves out the string's terminator.
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    const uLong crc = crc32(0, body.data(), static_cast<uInt>(body.size()));
    out.insert(out.end(), {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                           static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)});
}

// Builds an 8-bit RGB PNG whose header claims w x h while its data holds rowsOfData rows, so the
// two can disagree although every chunk is well formed.
Bytes HandMadePng(uint32_t w, uint32_t h, size_t rowsOfData) {
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Chunk(png, "IHDR", {static_cast<uint8_t>(w >> 24), static_cast<uint8_t>(w >> 16), static_cast<uint8_t>(w >> 8),
                        static_cast<uint8_t>(w), static_cast<uint8_t>(h >> 24), static_cast<uint8_t>(h >> 16),
                        static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h), 8, 2, 0, 0, 0});
    // Each row is one filter byte and 3 bytes per pixel. All zero means no filter and black
    // pixels; for w = 40 and 20 rows that makes 20 * 121 = 2420 bytes.
    Bytes raw(rowsOfData * (3 * static_cast<size_t>(w) + 1), 0);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    // packedSize goes in as the room available and comes back as the bytes used, hence the resize
    // that follows.
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

struct LieCase {
    const char* name;
    uint32_t w, h;
    size_t rowsOfData;
};

class PngRefusal : public testing::TestWithParam<LieCase> {};

TEST_P(PngRefusal, FailsAndReleasesEverything) {
    const LieCase& c = GetParam();
    TempFile file(".png");
    file.Write(HandMadePng(c.w, c.h, c.rowsOfData));
    Surface s{};
    EXPECT_EQ(LoadPngFile(&s, file.Path()), 0);
    EXPECT_EQ(s.Pixels, nullptr);
    EXPECT_EQ(PngState.Read, nullptr);
    EXPECT_EQ(PngState.Rows, nullptr);
}

// 300 rows of 40 pixels would need 36300 bytes, but 20 rows supply 2420. OneRow is different: its
// 151 bytes are all there, so it is the shape of the image that gets refused.
INSTANTIATE_TEST_SUITE_P(Lies, PngRefusal,
                         testing::Values(LieCase{"FewerRowsThanItSays", 40, 300, 20},
                                         LieCase{"MoreThanItsDataCanHold", 100000, 100000, 1},
                                         LieCase{"ZeroWidth", 0, 10, 1},
                                         LieCase{"OneRow", 50, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Png, CutShortOrNotPngIsRefused) {
    TempFile good(".png");
    WritePng(good.Path(), PngCase{"Rgb8", PNG_COLOR_TYPE_RGB, 8, true, false, Rgb, RgbAt});
    const Bytes png = good.Read();
    TempFile file(".png");
    Surface s{};
    // The cut moves up in steps of 4 and stays below the full size, so the longest attempt lacks
    // only the last one to four bytes and must still fail.
    for (size_t n = 0; n < png.size(); n += 4) {
        file.Write(Bytes(png.begin(), png.begin() + static_cast<long>(n)));
        EXPECT_EQ(LoadPngFile(&s, file.Path()), 0) << n;
        EXPECT_EQ(s.Pixels, nullptr);
    }
    // Changes the P in the signature and leaves the rest whole, so the signature alone must cause
    // the refusal.
    Bytes notPng = png;
    notPng[1] = 'Q';
    file.Write(notPng);
    EXPECT_EQ(LoadPngFile(&s, file.Path()), 0);
    EXPECT_EQ(LoadPngFile(&s, "/nonexistent/x.png"), 0);
    EXPECT_EQ(PngState.File, nullptr);
}

// An ancillary chunk with a wrong checksum makes the library warn and drop
// it; the image loads and nothing reaches the terminal.
TEST(Png, LibraryWarningsAreNotPrinted) {
    std::vector<png_byte> row(3 * 8, 0x40);
    PngImage p;
    p.width = 8;
    p.height = 4;
    p.colorType = PNG_COLOR_TYPE_RGB;
    p.row = [&](int) { return row.data(); };
    TempFile file(".png");
    ASSERT_TRUE(WritePngFile(file.Path(), p));
    Bytes b = file.Read();
    // A tEXt chunk with 4 data bytes: keyword a, its zero terminator and the text bc. The last
    // four zeros stand where the CRC belongs.
    const Bytes text = {0, 0, 0, 4, 't', 'E', 'X', 't', 'a', 0, 'b', 'c', 0, 0, 0, 0};
    // The signature takes 8 bytes and IHDR 4 + 4 + 13 + 4 = 25, which gives 33.
    b.insert(b.begin() + 33, text.begin(), text.end());  // after the signature and IHDR
    file.Write(b);
    testing::internal::CaptureStderr();
    Surface s{};
    // The result is kept for later because GetCapturedStderr also ends the capture and comes
    // first.
    const int loaded = LoadPngFile(&s, file.Path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(loaded, 1);
    DestroySurface(&s);
}

}  // namespace
