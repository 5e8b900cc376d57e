/*
 * Checks the BMP readers and writers against byte images built here and against each other.
 * MakeBmp builds a well-formed file, a test edits fields or the length with Le16, Le32 and
 * DropLast, and LoadBoth hands the result to the memory and file readers, which must agree.
 * Expected pixels come from the raw file bytes, whose rows run bottom-up, are padded to 4 bytes
 * and hold blue first in the 24-bit form. The round trips save to a file and to memory, compare
 * the two byte for byte and load both back.
 */
#include "file_fixture.h"
#include "graphics/graphics.h"
#include "imagefiles/imagefiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Releases the surface even when a failed ASSERT leaves the test early. It starts zeroed, so the
// destructor can also run after a refused load. The guard must not be copied, since both copies
// would destroy the same pixels.
struct SurfaceGuard {
    Surface s{};
    ~SurfaceGuard() { DestroySurface(&s); }
};

// Shortens b by n bytes (to nothing when it is shorter).
void DropLast(Bytes& b, size_t n) { b.erase(b.end() - std::ptrdiff_t(std::min(n, b.size())), b.end()); }

// These helpers patch a field in place without checking the length, so they have to run before any
// edit that shortens the file. A negative side is passed as its bit pattern: uint32_t(-3) is
// 0xFFFFFFFD.
void Le16(Bytes& b, size_t at, uint32_t v) { PutLe16(b.data() + at, v); }
void Le32(Bytes& b, size_t at, uint32_t v) { PutLe32(b.data() + at, v); }

// A well-formed file of the given depth (8 or 24) built byte by byte.
Bytes MakeBmp(int w, int h, int bpp) {
    // Rows are rounded up to a multiple of 4: three 24-bit pixels take 9 bytes, padded to 12, and
    // three 8-bit pixels take 3, padded to 4.
    const size_t row = size_t(w) * (bpp / 8), padded = (row + 3) & ~size_t{3};
    // Pixels follow the 14-byte file header and the 40-byte info header, and with 8 bits also a
    // colour table of 256 entries of 4 bytes: 54 + 1024 = 1078.
    const size_t offset = bpp == 8 ? 1078 : 54;
    Bytes b(offset + padded * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Le32(b, 2, uint32_t(b.size()));
    Le32(b, 10, uint32_t(offset));
    Le32(b, 14, 40);
    Le32(b, 18, uint32_t(w));
    Le32(b, 22, uint32_t(h));
    Le16(b, 26, 1);
    Le16(b, 28, uint32_t(bpp));
    for (size_t i = 54; i < offset; ++i) b[i] = uint8_t(i * 13);
    for (int r = 0; r < h; ++r)
        for (size_t i = 0; i < row; ++i) b[offset + r * padded + i] = uint8_t(1 + r * 31 + i * 7);
    return b;
}

// Loads with the memory reader and, through a temporary file, with the file
// reader; both results must agree.
int LoadBoth(const Bytes& b, int bpp, Surface* mem, Surface* file, Palette* pm, Palette* pf) {
    const TempFile path(".bmp");
    path.Write(b);
    int rm, rf;
    if (bpp == 8) {
        rm = LoadBmp8Mem(mem, b.data(), pm, unsigned(b.size()));
        rf = LoadBmp8File(file, path.Path(), pf);
    } else {
        rm = LoadBmp24Mem(mem, b.data(), unsigned(b.size()));
        rf = LoadBmp24File(file, path.Path());
    }
    // EXPECT is used because ASSERT works only in a void function; the memory reader's result is
    // returned even if the two differ.
    EXPECT_EQ(rm, rf);
    return rm;
}

// Copies Width * Height values at once, which needs a loaded 16-bit surface whose rows follow each
// other without gaps.
std::vector<uint16_t> Pixels16(const Surface& s) {
    std::vector<uint16_t> v(size_t(s.Width) * s.Height);
    std::memcpy(v.data(), s.Pixels, v.size() * 2);
    return v;
}

Palette TestPalette() {
    Palette p;
    // The four bytes of an entry follow different rules, so swapped or lost channels show up:
    // entry 1 is 1, 254, 3, 0x5B.
    for (int i = 0; i < 256; ++i) p.Entries[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), uint8_t(i ^ 0x5A)};
    return p;
}

}  // namespace

// Each case damages a fresh 3 x 4 file, 102 bytes with 24 bits or 1094 with 8, and expects a
// result of 0, no pixels and an untouched palette. The cases with a data offset past the end also
// raise the size field to 0xFFFFFFFF, so the offset passes a comparison with that field and only
// the real length can refuse it. The cuts in the last row remove the filling and one pixel byte
// more.
TEST(Bmp, HostileAndTruncatedInputIsRefused) {
    struct Case {
        const char* name;
        int bpp;
        // Edits the file in place. Sides of 46000 multiply to 2,116,000,000, which still fits a
        // signed 32-bit integer, so an overflow check alone would not refuse that case.
        std::function<void(Bytes&)> spoil;
    } cases[] = {
        {"signature", 24, [](Bytes& b) { b[1] = 'A'; }},
        {"data offset 53", 24, [](Bytes& b) { Le32(b, 10, 53); }},
        {"data offset past the size field", 24, [](Bytes& b) { Le32(b, 10, uint32_t(b.size()) + 1); }},
        {"size field below the data offset", 8, [](Bytes& b) { Le32(b, 2, 1077); }},
        {"data offset past the end", 24, [](Bytes& b) { Le32(b, 2, 0xFFFFFFFF); Le32(b, 10, 0xFFFFFFF0); }},
        {"data offset past the end 8-bit", 8, [](Bytes& b) { Le32(b, 2, 0xFFFFFFFF); Le32(b, 10, 0x80000000); }},
        {"width 0", 24, [](Bytes& b) { Le32(b, 18, 0); }},
        {"height 0", 8, [](Bytes& b) { Le32(b, 22, 0); }},
        {"one column", 24, [](Bytes& b) { Le32(b, 18, 1); }},
        {"one row", 8, [](Bytes& b) { Le32(b, 22, 1); }},
        {"top-down rows", 24, [](Bytes& b) { Le32(b, 22, uint32_t(-3)); }},
        {"negative width", 8, [](Bytes& b) { Le32(b, 18, uint32_t(-3)); }},
        {"most negative height", 24, [](Bytes& b) { Le32(b, 22, 0x80000000); }},
        {"huge sides", 24, [](Bytes& b) { Le32(b, 18, 0x7FFFFFFF); Le32(b, 22, 0x7FFFFFFF); }},
        {"large sides, little data", 24, [](Bytes& b) { Le32(b, 18, 30000); Le32(b, 22, 30000); }},
        {"large sides, little data 8-bit", 8, [](Bytes& b) { Le32(b, 18, 46000); Le32(b, 22, 46000); }},
        {"4 bits per pixel", 8, [](Bytes& b) { Le16(b, 28, 4); }},
        {"16 bits per pixel", 24, [](Bytes& b) { Le16(b, 28, 16); }},
        {"32 bits per pixel", 24, [](Bytes& b) { Le16(b, 28, 32); }},
        {"8-bit file to the 24-bit reader", 24, [](Bytes& b) { Le16(b, 28, 8); }},
        {"RLE8", 8, [](Bytes& b) { Le32(b, 30, 1); }},
        {"RLE4", 8, [](Bytes& b) { Le32(b, 30, 2); }},
        {"bit fields", 24, [](Bytes& b) { Le32(b, 30, 3); }},
        {"empty", 24, [](Bytes& b) { b.clear(); }},
        {"cut in the file header", 24, [](Bytes& b) { b.resize(13); }},
        {"cut after the file header", 24, [](Bytes& b) { b.resize(14); }},
        {"cut in the info header", 8, [](Bytes& b) { b.resize(40); }},
        {"cut after the info header", 24, [](Bytes& b) { b.resize(54); }},
        {"cut in the colour table", 8, [](Bytes& b) { b.resize(600); }},
        {"cut after the colour table", 8, [](Bytes& b) { b.resize(1078); }},
        {"cut in the first row", 24, [](Bytes& b) { b.resize(58); }},
        {"cut in the last row", 24, [](Bytes& b) { DropLast(b, 4); }},
        {"cut in the last row 8-bit", 8, [](Bytes& b) { DropLast(b, 2); }},
    };
    for (const auto& c : cases) {
        Bytes b = MakeBmp(3, 4, c.bpp);
        c.spoil(b);
        SurfaceGuard mem, file;
        mem.s.Width = file.s.Width = 77;
        const Palette before = TestPalette();
        Palette pm = before, pf = before;
        EXPECT_EQ(LoadBoth(b, c.bpp, &mem.s, &file.s, &pm, &pf), 0) << c.name;
        EXPECT_EQ(mem.s.Pixels, nullptr) << c.name;
        EXPECT_EQ(file.s.Pixels, nullptr) << c.name;
        EXPECT_EQ(std::memcmp(&pm, &before, sizeof before), 0) << c.name;
        EXPECT_EQ(std::memcmp(&pf, &before, sizeof before), 0) << c.name;
    }
}

// The file may end right after the last row's pixels: a 3 x 4 file of 102 bytes loads from 99, and
// a 5 x 3 8-bit one of 1102 from 1099. Extra bytes after the picture are ignored, although the
// size field still gives the shorter length.
TEST(Bmp, ReadsRowsBottomUpAndToleratesAMissingLastFilling) {
    struct Case {
        const char* name;
        int w, h, bpp;
        std::function<void(Bytes&)> change;
    } cases[] = {
        {"24-bit, rows of 9 + 3", 3, 4, 24, [](Bytes&) {}},
        {"24-bit, last filling missing", 3, 4, 24, [](Bytes& b) { DropLast(b, 3); }},
        {"8-bit, no filling", 4, 3, 8, [](Bytes&) {}},
        {"8-bit, last filling missing", 5, 3, 8, [](Bytes& b) { DropLast(b, 3); }},
        {"trailing bytes", 5, 2, 24, [](Bytes& b) { b.resize(b.size() + 100, 0xEE); }},
    };
    for (const auto& c : cases) {
        Bytes b = MakeBmp(c.w, c.h, c.bpp);
        const Bytes whole = b;
        c.change(b);
        SurfaceGuard mem, file;
        Palette pm{}, pf{};
        ASSERT_EQ(LoadBoth(b, c.bpp, &mem.s, &file.s, &pm, &pf), 1) << c.name;
        ASSERT_EQ(mem.s.Width, c.w);
        ASSERT_EQ(mem.s.Height, c.h);
        ASSERT_EQ(mem.s.Bpp, c.bpp == 8 ? 8 : 16);
        EXPECT_EQ(std::memcmp(mem.s.Pixels, file.s.Pixels, mem.s.Size), 0) << c.name;
        const size_t offset = c.bpp == 8 ? 1078 : 54, row = size_t(c.w) * (c.bpp / 8);
        const size_t padded = (row + 3) & ~size_t{3};
        for (int r = 0; r < c.h; ++r) {
            // With h = 4 and padded = 12, memory row 0 comes from file row 3, at 54 + 36 = 90.
            const uint8_t* f = whole.data() + offset + (c.h - 1 - r) * padded;  // memory row r
            for (int x = 0; x < c.w; ++x) {
                if (c.bpp == 8) {
                    ASSERT_EQ(mem.s.Pixels[r * c.w + x], f[x]) << c.name;
                } else {
                    const uint16_t want = PackRgb565(f[3 * x + 2], f[3 * x + 1], f[3 * x]);
                    ASSERT_EQ(Pixels16(mem.s)[r * c.w + x], want) << c.name;
                }
            }
        }
        if (c.bpp == 8) {
            // The palette has the same layout as the file's colour table, fourth byte included, so
            // the 1024 bytes can be compared directly.
            EXPECT_EQ(std::memcmp(&pm, whole.data() + 54, 1024), 0) << c.name;
            EXPECT_EQ(std::memcmp(&pf, &pm, 1024), 0) << c.name;
        }
    }
}

TEST(Bmp, ChannelOrderOfTheTwentyFourBitForms) {
    Bytes b = MakeBmp(2, 2, 24);
    // Cut to 5, 6 and 5 bits this is blue 1, green 32 and red 31: 31 << 11 | 32 << 5 | 1 = 0xFC01.
    // Saving fills the lost low bits with 0, so red comes back as 0xF8.
    const uint8_t bgr[] = {0x08, 0x80, 0xFF};
    std::memcpy(b.data() + 54, bgr, 3);
    SurfaceGuard s;
    ASSERT_EQ(LoadBmp24Mem(&s.s, b.data(), unsigned(b.size())), 1);
    EXPECT_EQ(Pixels16(s.s)[2], 0xFC01);  // bottom-left pixel: memory row 1
    Bytes out(GetBmp24MemSize(&s.s));
    ASSERT_EQ(out.size(), 70u);
    ASSERT_EQ(SaveBmp24Mem(&s.s, out.data()), 1);
    EXPECT_EQ(out[54], 0x08);
    EXPECT_EQ(out[55], 0x80);
    EXPECT_EQ(out[56], 0xF8);
}

// An offset of 54 makes the pixel rows start inside the colour table, so the same bytes serve as
// palette and as pixels.
TEST(Bmp, DataOffsetOverTheColourTableIsAccepted) {
    Bytes b = MakeBmp(4, 2, 8);
    Le32(b, 10, 54);
    SurfaceGuard s;
    Palette p{};
    ASSERT_EQ(LoadBmp8Mem(&s.s, b.data(), &p, unsigned(b.size())), 1);
    EXPECT_EQ(s.s.Pixels[4], b[54]);  // the first file row fills the last memory row
    EXPECT_EQ(std::memcmp(&p, b.data() + 54, 1024), 0);
}

// The widths give rows of 6, 9, 15 and 24 bytes and so each possible filling: 2, 3, 1 and 0 bytes.
// Widening a 5- or 6-bit channel and cutting it back loses nothing, so the pixels must match
// exactly.
TEST(Bmp, TwentyFourBitRoundTrip) {
    for (int w : {2, 3, 5, 8}) {
        SurfaceGuard s;
        ASSERT_EQ(CreateSurface(&s.s, w, 3, 16), 1);
        for (int i = 0; i < w * 3; ++i) {
            const uint16_t v = uint16_t(i * 0x9E37 + 0x1234);
            std::memcpy(s.s.Pixels + 2 * i, &v, 2);
        }
        const TempFile path(".bmp");
        ASSERT_EQ(SaveBmp24File(&s.s, path.Path()), 1);
        // The memory writer is given no buffer length, so the buffer has to be sized by
        // GetBmp24MemSize first.
        Bytes mem(GetBmp24MemSize(&s.s));
        ASSERT_EQ(SaveBmp24Mem(&s.s, mem.data()), 1);
        const Bytes file = path.Read();
        EXPECT_EQ(file, mem) << w;
        const size_t row = size_t(w) * 3, padded = (row + 3) & ~size_t{3};
        EXPECT_EQ(mem.size(), 54 + padded * 3);
        EXPECT_EQ(GetLe32(mem.data() + 2), mem.size());
        EXPECT_EQ(GetLe32(mem.data() + 10), 54u);
        EXPECT_EQ(GetLe32(mem.data() + 14), 40u);
        EXPECT_EQ(GetLe16(mem.data() + 26), 1);
        EXPECT_EQ(GetLe16(mem.data() + 28), 24);
        for (size_t r = 0; r < 3; ++r)
            for (size_t i = row; i < padded; ++i) EXPECT_EQ(mem[54 + r * padded + i], 0) << "filling";

        SurfaceGuard back, backMem;
        ASSERT_EQ(LoadBmp24File(&back.s, path.Path()), 1);
        ASSERT_EQ(LoadBmp24Mem(&backMem.s, mem.data(), unsigned(mem.size())), 1);
        EXPECT_EQ(Pixels16(back.s), Pixels16(s.s)) << w;
        EXPECT_EQ(Pixels16(backMem.s), Pixels16(s.s)) << w;
    }
}

TEST(Bmp, EightBitRoundTrip) {
    SurfaceGuard s;
    ASSERT_EQ(CreateSurface(&s.s, 7, 4, 8), 1);
    for (int i = 0; i < 28; ++i) s.s.Pixels[i] = uint8_t(i * 37);
    const Palette pal = TestPalette();
    const TempFile path(".bmp");
    ASSERT_EQ(SaveBmp8File(&s.s, path.Path(), &pal), 1);
    Bytes mem(GetBmp8MemSize(&s.s));
    ASSERT_EQ(mem.size(), 1078u + 8 * 4);
    ASSERT_EQ(SaveBmp8Mem(&s.s, mem.data(), &pal), 1);
    EXPECT_EQ(path.Read(), mem);
    EXPECT_EQ(GetLe32(mem.data() + 10), 1078u);
    for (int f = 0; f < 2; ++f) {
        SurfaceGuard back;
        Palette p{};
        const int ok = f ? LoadBmp8File(&back.s, path.Path(), &p)
                         : LoadBmp8Mem(&back.s, mem.data(), &p, unsigned(mem.size()));
        ASSERT_EQ(ok, 1);
        EXPECT_EQ(std::memcmp(back.s.Pixels, s.s.Pixels, 28), 0);
        EXPECT_EQ(std::memcmp(&p, &pal, sizeof pal), 0);
    }
}

TEST(Bmp, WritersAndSizesRefuse) {
    SurfaceGuard s8, s16;
    ASSERT_EQ(CreateSurface(&s8.s, 2, 2, 8), 1);
    ASSERT_EQ(CreateSurface(&s16.s, 2, 2, 16), 1);
    std::memset(s8.s.Pixels, 1, s8.s.Size);
    std::memset(s16.s.Pixels, 1, s16.s.Size);
    const Palette pal = TestPalette();
    uint8_t buf[2048];

    EXPECT_EQ(GetBmp24MemSize(&s16.s), 70);
    EXPECT_EQ(GetBmp8MemSize(&s8.s), 1078 + 8);
    EXPECT_EQ(GetBmp8MemSize(&s16.s), 0);
    EXPECT_EQ(GetBmp24MemSize(&s8.s), 0);
    EXPECT_EQ(SaveBmp8Mem(&s16.s, buf, &pal), 0);
    EXPECT_EQ(SaveBmp24Mem(&s8.s, buf), 0);
    EXPECT_EQ(SaveBmp8Mem(&s8.s, nullptr, &pal), 0);
    EXPECT_EQ(SaveBmp24Mem(&s16.s, nullptr), 0);

    // The altered records are plain Surface copies that share the guarded pixels, so they must not
    // be destroyed themselves.
    Surface none = s16.s;
    none.Pixels = nullptr;
    EXPECT_EQ(GetBmp24MemSize(&none), 0);
    EXPECT_EQ(SaveBmp24Mem(&none, buf), 0);
    Surface flat = s16.s;
    flat.Height = 0;
    EXPECT_EQ(GetBmp24MemSize(&flat), 0);
    const TempFile never(".bmp");
    EXPECT_EQ(SaveBmp24File(&flat, never.Path()), 0);
    EXPECT_TRUE(never.Read().empty());

    // The surface's bytes fit 32 bits but the 24-bit file would not; a
    // record whose buffer is smaller than its rows is refused as well.
    Surface big = s16.s;
    // The surface would take 1,800,000,000 bytes but the file's rows 2,700,000,000, more than a
    // signed 32-bit size can hold. Pixels still points to the small buffer of s16, so the refusal
    // has to come before any pixel is read.
    big.Width = 30000;
    big.Height = 30000;
    big.Size = 30000 * 30000 * 2;
    EXPECT_EQ(GetBmp24MemSize(&big), 0);
    EXPECT_EQ(SaveBmp24Mem(&big, buf), 0);
    Surface lying = s8.s;
    // Fifty rows of 2 need 100 bytes while Size still says 4. The file would be 1278 bytes and fit
    // buf, so the destination is not the reason for the refusal.
    lying.Height = 50;
    EXPECT_EQ(GetBmp8MemSize(&lying), 0);
    EXPECT_EQ(SaveBmp8Mem(&lying, buf, &pal), 0);

    EXPECT_EQ(SaveBmp24File(&s16.s, "/nonexistent-dir/x.bmp"), 0);
    SurfaceGuard r;
    EXPECT_EQ(LoadBmp24File(&r.s, "/nonexistent-dir/x.bmp"), 0);
    Palette p{};
    EXPECT_EQ(LoadBmp8Mem(&r.s, nullptr, &p, 5000), 0);
}
