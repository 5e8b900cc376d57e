/*
 * Checks the conversions between 8-bit indexed and 16-bit surfaces, once with a palette passed in
 * and once through the shared colour tables, and then the calls that must write nothing. The table
 * test has to run BuildColorTables first and only then overwrite cells of InverseColorMap, since
 * building fills that map. Those tables are globals, so the changed cells stay in place after the
 * test.
 */
#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Owned {
    Surface s{};
    Owned(int w, int h, int bpp, uint8_t fill = 0) {
        CreateSurface(&s, w, h, bpp);
        std::memset(s.Pixels, fill, static_cast<size_t>(s.Size));
    }
    ~Owned() { DestroySurface(&s); }
    uint16_t Word(int i) const {
        uint16_t v;
        std::memcpy(&v, s.Pixels + 2 * i, 2);
        return v;
    }
    void SetWord(int i, uint16_t v) { std::memcpy(s.Pixels + 2 * i, &v, 2); }
    std::vector<uint8_t> Bytes() const { return {s.Pixels, s.Pixels + s.Size}; }
};

}  // namespace

TEST(Convert, PaletteToRgb565) {
    // Entries hold blue, green, red and a byte that plays no part. The low 3 bits of blue and red
    // and the low 2 of green are cut off, not rounded: 7, 3, 7 gives 0 and 8, 4, 8 gives 0x0821.
    struct Case {
        PaletteEntry entry;
        uint16_t expected;
    } cases[] = {
        {{255, 255, 255, 0}, 0xFFFF}, {{7, 3, 7, 0}, 0x0000},   {{8, 4, 8, 0}, 0x0821},
        {{0, 0, 255, 0}, 0xF800},     {{0, 255, 0, 0}, 0x07E0}, {{255, 0, 0, 77}, 0x001F},
    };
    Palette pal{};
    for (int i = 0; i < 6; ++i) pal.Entries[10 + i] = cases[i].entry;
    Owned src(3, 3, 8), dst(3, 3, 16, 0xAA);  // nine pixels: an odd count
    for (int i = 0; i < 9; ++i) src.s.Pixels[i] = static_cast<uint8_t>(10 + i % 6);
    ConvertSurface8To16Pal(&dst.s, &src.s, &pal);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dst.Word(i), cases[i % 6].expected) << i;
}

TEST(Convert, TablesBothWays) {
    Palette pal{};
    for (int i = 0; i < 256; ++i) pal.Entries[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
    BuildColorTables(&pal);
    Owned src(5, 3, 8), wide(5, 3, 16), back(5, 3, 8);
    for (int i = 0; i < 15; ++i) src.s.Pixels[i] = static_cast<uint8_t>(i * 17);
    ConvertSurface8To16(&wide.s, &src.s);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(wide.Word(i), Rgb565Table[i * 17]) << i;

    // Green's lowest bit plays no part in the inverse index.
    InverseColorMap[0x03E0] = 42;
    InverseColorMap[0x0000] = 7;
    InverseColorMap[(0x1F << 10) | (0x11 << 5) | 0x1F] = 99;
    // The index is red, then green halved, then blue, at five bits each. 0xFC5F has green 34, so
    // it reads the cell with green 17, which is 0x11.
    const uint16_t pixels[] = {0x07E0, 0x07C0, 0x0000, 0x0020, 0xFC5F};
    const uint8_t expected[] = {42, 42, 7, 7, 99};
    for (int i = 0; i < 5; ++i) wide.SetWord(i, pixels[i]);
    ConvertSurface16To8(&back.s, &wide.s);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back.s.Pixels[i], expected[i]) << i;

    // The 15-bit loop runs on the parameter block directly.
    std::vector<uint16_t> out(4, 0xEEEE);
    const uint8_t idx[] = {0, 1, 200, 255};
    // Converts three pixels in one row; the fourth word of out must stay 0xEEEE, which catches a
    // loop that runs too far.
    ConvertParams = {idx, reinterpret_cast<uint8_t*>(out.data()), nullptr, 3, 1};
    Convert8To15Table();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], Rgb555Table[idx[i]]);
    EXPECT_EQ(out[3], 0xEEEE);
}

TEST(Convert, RefusedCallsWriteNothing) {
    Palette pal{};
    // An all-white palette would write 0xFFFF, which stands out from the 0x5A filling.
    for (auto& e : pal.Entries) e = {255, 255, 255, 0};
    // The targets dst15, wider and taller differ from a valid one in depth, width and height in
    // turn.
    Owned src8(4, 4, 8, 1), src16(4, 4, 16, 1), dst16(4, 4, 16, 0x5A), dst8(4, 4, 8, 0x5A),
        dst15(4, 4, 15, 0x5A), wider(5, 4, 16, 0x5A), taller(4, 5, 8, 0x5A);
    const std::vector<uint8_t> before16 = dst16.Bytes(), before8 = dst8.Bytes();
    ConvertSurface8To16Pal(&dst16.s, &src8.s, nullptr);  // no palette: nothing
    ConvertSurface8To16Pal(nullptr, &src8.s, &pal);
    ConvertSurface8To16Pal(&dst16.s, nullptr, &pal);
    ConvertSurface8To16Pal(&dst15.s, &src8.s, &pal);
    ConvertSurface8To16Pal(&wider.s, &src8.s, &pal);
    ConvertSurface8To16Pal(&dst16.s, &src16.s, &pal);  // source not 8 bpp
    ConvertSurface8To16(&dst15.s, &src8.s);
    ConvertSurface8To16(&wider.s, &src8.s);
    ConvertSurface16To8(&taller.s, &src16.s);
    ConvertSurface16To8(&dst8.s, &dst15.s);
    SmoothSurface16(&dst15.s, &src16.s);
    SmoothSurface16(&wider.s, &src16.s);
    SmoothSurface16(&dst16.s, nullptr);
    EXPECT_EQ(dst16.Bytes(), before16);
    EXPECT_EQ(dst8.Bytes(), before8);
    for (const Owned* o : {&dst15, &wider, &taller})
        for (uint8_t b : o->Bytes()) EXPECT_EQ(b, 0x5A);
}
