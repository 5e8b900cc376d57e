/*
 * Checks the LZW decoder alone and then the GIF loaders around it. Pattern makes repeatable data,
 * LzwEncoder or PackCodes9 turns data or chosen codes into a stream, and Decode runs it into a
 * buffer filled beforehand, so that untouched bytes can be told apart. For whole files a GifLayout
 * goes through BuildGif to GifFile, and ExpectImage and ExpectTable compare what was loaded with
 * what went in. Damaged codes must keep what was decoded before the damage, while damaged headers
 * must be refused without leaving a surface behind.
 */
#include "file_fixture.h"
#include "image_fixtures.h"
#include "tools/gif_writer.h"
#include "imagefiles/imagefiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Bytes with enough repetition for long strings and enough variety to fill
// the table: a small linear congruential walk over a few symbols.
Bytes Pattern(size_t n, int symbols, uint32_t seed = 1) {
    Bytes b(n);
    for (auto& v : b) {
        // Unsigned arithmetic wraps, so a seed gives the same bytes on every run. The upper bits
        // are used because the low bits of such a generator repeat after a short period. symbols
        // must not be 0.
        seed = seed * 1103515245u + 12345u;
        v = static_cast<uint8_t>((seed >> 16) % static_cast<uint32_t>(symbols));
    }
    return b;
}

Bytes Decode(const Bytes& codes, size_t n, uint8_t fill = 0xEE) {
    Bytes out(n, fill);
    LzwDecode(codes.data(), static_cast<unsigned>(codes.size()), out.data(), static_cast<unsigned>(n));
    return out;
}

struct LzwCase {
    const char* name;
    Bytes data;
    int clearEvery;
    // The widest code the encoder has to reach, in bits. It proves that the data really drives the
    // table as far as the case intends.
    int expectedMaxSize;
};

class LzwRoundTrip : public testing::TestWithParam<LzwCase> {};

TEST_P(LzwRoundTrip, DecodesWhatTheEncoderWrote) {
    const LzwCase& c = GetParam();
    LzwEncoder enc(c.clearEvery);
    const Bytes codes = enc.Encode(c.data);
    EXPECT_EQ(enc.MaxSize(), c.expectedMaxSize);
    EXPECT_EQ(Decode(codes, c.data.size()), c.data);
}

// In KwKwK, 200 equal bytes split into strings of 1, 2, 3 and more bytes, so about 20 codes are
// enough and the width stays at 9 bits.
INSTANTIATE_TEST_SUITE_P(
    Streams, LzwRoundTrip,
    testing::Values(LzwCase{"KwKwK", Bytes(200, 'a'), 0, 9},
                    LzwCase{"GrowsTo10Bits", Pattern(2000, 4), 0, 10},
                    // Far more strings than the table holds, without a clear:
                    // the rest is coded with 12 bits and a fixed table.
                    LzwCase{"FullTable", Pattern(200000, 7), 0, 12},
                    LzwCase{"ClearCodes", Pattern(60000, 5), 300, 10},
                    LzwCase{"AllRoots", Pattern(5000, 256), 0, 12}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    Bytes codes;
    Bytes expected;  // first bytes of an 6-byte destination filled with 0xEE
};

class LzwDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(LzwDamaged, StopsWithWhatWasDecoded) {
    Bytes expected = GetParam().expected;
    expected.resize(6, 0xEE);
    EXPECT_EQ(Decode(GetParam().codes, 6), expected);
}

// 256 clears, 257 ends and 258 is the first free code. After X and Y, 258 stands for XY, so the
// output is XYXY. After Q alone, 258 is still being made and means Q followed by its own first
// byte, which gives QQQ in all. Z, 258, 259, 260 would give 1 + 2 + 3 + 4 = 10 bytes, of which the
// destination takes 6. 300 lies above the next free code and ends the decoding.
INSTANTIATE_TEST_SUITE_P(
    Codes, LzwDamaged,
    testing::Values(
        DamagedCase{"CodeAboveNextFree", PackCodes9({256, 'A', 300, 'B'}), {'A'}},
        DamagedCase{"UndefinedRightAfterClear", PackCodes9({256, 258, 'A'}), {}},
        DamagedCase{"AfterClearIsOneByte", PackCodes9({256, 'X', 'Y', 258, 257}), {'X', 'Y', 'X', 'Y'}},
        DamagedCase{"NewestCodeIsKwKwK", PackCodes9({256, 'Q', 258, 257}), {'Q', 'Q', 'Q'}},
        DamagedCase{"EndCodeStops", PackCodes9({256, 'A', 257, 'B'}), {'A'}},
        DamagedCase{"ClearThenEnd", PackCodes9({256, 256, 257, 'C'}), {}},
        DamagedCase{"OutputBoundedByDestination", PackCodes9({256, 'Z', 258, 259, 260}),
                    {'Z', 'Z', 'Z', 'Z', 'Z', 'Z'}},
        DamagedCase{"EndOfData", PackCodes9({256, 'A', 'B'}), {'A', 'B'}}),
    [](const auto& info) { return std::string(info.param.name); });

// A stream need not open with a clear code: its first code is then data.
TEST(Lzw, StreamWithoutLeadingClearDecodesFromItsFirstCode) {
    for (const Bytes& data : {Pattern(2000, 4), Pattern(200000, 7), Bytes(200, 'a')}) {
        const Bytes codes = LzwEncoder(0, false, false).Encode(data);
        EXPECT_EQ(Decode(codes, data.size()), data);
    }
    EXPECT_EQ(Decode(PackCodes9({'X', 'Y', 258, 257}), 6),
              (Bytes{'X', 'Y', 'X', 'Y', 0xEE, 0xEE}));
    // An end code or an undefined code in first place leaves the destination untouched.
    EXPECT_EQ(Decode(PackCodes9({257, 'A'}), 2), (Bytes{0xEE, 0xEE}));
    EXPECT_EQ(Decode(PackCodes9({300, 'A'}), 2), (Bytes{0xEE, 0xEE}));
}

// The data holds only the values 0 to 5, so 0xEE cannot be a decoded byte. From the first
// difference on, the rest must still be 0xEE, which shows that the decoder wrote a correct prefix
// and nothing else.
TEST(Lzw, EveryTruncationDecodesAPrefix) {
    const Bytes data = Pattern(3000, 6);
    const Bytes codes = LzwEncoder().Encode(data);
    for (size_t n = 0; n <= codes.size(); n += 3) {
        const Bytes cut(codes.begin(), codes.begin() + static_cast<long>(n));
        Bytes out(data.size(), 0xEE);
        LzwDecode(cut.data(), static_cast<unsigned>(n), out.data(), static_cast<unsigned>(out.size()));
        size_t same = 0;
        while (same < out.size() && out[same] == data[same]) ++same;
        for (size_t i = same; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << n << " " << i;
    }
}

// A GIF of these tests: the global table Table(1) when the screen flags ask
// for one, optionally the control extension and a local table Table(9), and
// the pixels coded by the encoder.
struct GifLayout {
    int width = 5, height = 4;
    uint8_t screenFlags = 0x87;  // global table of 256 entries
    bool control = false;
    bool local = false;
    Bytes pixels;
};

// The seed tells the tables apart: Table(1) starts with 1, 4, 7 and Table(9) with 9, 12, 15. The
// values wrap at 256.
Bytes Table(uint8_t seed) {
    Bytes t(768);
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>(i * 3 + seed);
    return t;
}

Bytes BuildGif(const GifLayout& g) {
    GifParts parts;
    parts.screenFlags = g.screenFlags;
    if (g.screenFlags & 0x80) parts.globalTable = Table(1);
    parts.control = g.control;
    parts.width = static_cast<uint16_t>(g.width);
    parts.height = static_cast<uint16_t>(g.height);
    if (g.local) {
        parts.imageFlags = 0x87;
        parts.localTable = Table(9);
    }
    parts.codes = LzwEncoder().Encode(g.pixels);
    return GifFile(parts);
}

// A failed ASSERT leaves only this helper, not the calling test. Comparing Size bytes at once
// needs rows without gaps.
void ExpectImage(const Surface& s, const GifLayout& g) {
    ASSERT_EQ(s.Width, g.width);
    ASSERT_EQ(s.Height, g.height);
    ASSERT_EQ(s.Bpp, 8);
    EXPECT_EQ(Bytes(s.Pixels, s.Pixels + s.Size), g.pixels);
}

void ExpectTable(const Palette& p, uint8_t seed) {
    const Bytes t = Table(seed);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(p.Entries[i].Red, t[3 * i]) << i;
        ASSERT_EQ(p.Entries[i].Green, t[3 * i + 1]) << i;
        ASSERT_EQ(p.Entries[i].Blue, t[3 * i + 2]) << i;
    }
}

TEST(GifFiles, LoadsFromFileAndMemory) {
    GifLayout g;
    g.width = 300;
    g.height = 40;
    g.control = true;
    g.pixels = Pattern(12000, 9);
    const Bytes gif = BuildGif(g);
    Surface s{};
    Palette p{};
    // Marks the fourth byte of an entry, which the loader must leave alone when it writes the
    // three colours.
    p.Entries[3].Unused = 0x55;
    ASSERT_EQ(LoadGifMem(&s, gif.data(), &p, static_cast<unsigned>(gif.size())), 1);
    ExpectImage(s, g);
    ExpectTable(p, 1);
    EXPECT_EQ(p.Entries[3].Unused, 0x55);
    DestroySurface(&s);

    TempFile file(".gif");
    file.Write(gif);
    ASSERT_EQ(LoadGifFile(&s, file.Path(), &p), 1);
    ExpectImage(s, g);
    DestroySurface(&s);
}

TEST(GifFiles, CodesWithoutLeadingClearGiveTheImage) {
    GifLayout g;
    g.width = 100;
    g.height = 30;
    g.pixels = Pattern(3000, 6);
    GifParts parts;
    parts.globalTable = Table(1);
    parts.width = 100;
    parts.height = 30;
    parts.codes = LzwEncoder(0, false, false).Encode(g.pixels);
    const Bytes gif = GifFile(parts);
    Surface s{};
    Palette p{};
    ASSERT_EQ(LoadGifMem(&s, gif.data(), &p, static_cast<unsigned>(gif.size())), 1);
    ExpectImage(s, g);
    DestroySurface(&s);
}

TEST(GifFiles, LocalTableReplacesGlobal) {
    GifLayout g;
    g.local = true;
    g.pixels = Pattern(20, 3);
    const Bytes gif = BuildGif(g);
    Surface s{};
    Palette p{};
    ASSERT_EQ(LoadGifMem(&s, gif.data(), &p, static_cast<unsigned>(gif.size())), 1);
    ExpectTable(p, 9);
    DestroySurface(&s);
}

TEST(GifFiles, WithoutAnyTableThePaletteIsBlack) {
    GifLayout g;
    g.screenFlags = 0x07;
    g.pixels = Pattern(20, 3);
    const Bytes gif = BuildGif(g);
    // 781 is the 13 bytes of header and screen descriptor plus a table of 768.
    ASSERT_LT(gif.size(), 781u);
    TempFile file(".gif");
    file.Write(gif);
    Surface s{};
    Palette p;
    std::memset(&p, 0x33, sizeof p);
    // Too short for the memory reader, fine for the file reader.
    EXPECT_EQ(LoadGifMem(&s, gif.data(), &p, static_cast<unsigned>(gif.size())), 0);
    ASSERT_EQ(LoadGifFile(&s, file.Path(), &p), 1);
    ExpectImage(s, g);
    EXPECT_EQ(p.Entries[200].Red, 0);
    EXPECT_EQ(p.Entries[200].Unused, 0x33);
    DestroySurface(&s);
}

struct RefusalCase {
    const char* name;
    GifLayout layout;
};

GifLayout Layout(int w, int h, uint8_t flags = 0x87) {
    GifLayout g;
    g.width = w;
    g.height = h;
    g.screenFlags = flags;
    // Small positive sides get exactly w * h pixels. Others get 64, so the 30000 x 30000 file
    // stays tiny; the sign tests keep a negative product from being converted to a huge size.
    g.pixels = Pattern(w > 0 && h > 0 && w * h < 4096 ? static_cast<size_t>(w * h) : 64, 3);
    return g;
}

class GifRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(GifRefusal, GivesZeroAndAnEmptySurface) {
    const Bytes gif = BuildGif(GetParam().layout);
    Surface s{};
    Palette p{};
    EXPECT_EQ(LoadGifMem(&s, gif.data(), &p, static_cast<unsigned>(gif.size())), 0);
    // No DestroySurface follows, so a refusal has to leave nothing allocated.
    EXPECT_EQ(s.Pixels, nullptr);
    TempFile file(".gif");
    file.Write(gif);
    EXPECT_EQ(LoadGifFile(&s, file.Path(), &p), 0);
    EXPECT_EQ(s.Pixels, nullptr);
}

// The low three bits n of the flags give a table of 2^(n + 1) entries: 0x83 means 16 and 0x86
// means 128, both refused, while 0x87 means 256. The width of -20 is stored in 16 bits as 65516.
INSTANTIATE_TEST_SUITE_P(
    Files, GifRefusal,
    testing::Values(RefusalCase{"Table16", Layout(4, 4, 0x83)}, RefusalCase{"Table128", Layout(4, 4, 0x86)},
                    RefusalCase{"OneColumn", Layout(1, 9)}, RefusalCase{"OneRow", Layout(9, 1)},
                    RefusalCase{"NegativeWidth", Layout(-20, 4)},
                    // 30000 x 30000 from a few hundred bytes of codes.
                    RefusalCase{"LargerThanItsData", Layout(30000, 30000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GifFiles, EveryTruncationIsSafe) {
    GifLayout g;
    g.width = 64;
    g.height = 16;
    g.control = true;
    g.local = true;
    g.pixels = Pattern(1024, 5);
    const Bytes gif = BuildGif(g);
    // Header and screen descriptor, global table, control extension, image descriptor and local
    // table add up to 1567 bytes. From that length on the load succeeds, even without any code
    // data.
    const size_t dataStart = 13 + 768 + 8 + 10 + 768;
    Palette p{};
    for (size_t n = 0; n < gif.size(); ++n) {
        const Bytes cut(gif.begin(), gif.begin() + static_cast<long>(n));
        Surface s{};
        const int r = LoadGifMem(&s, cut.data(), &p, static_cast<unsigned>(n));
        // Cut inside the headers: refused; cut right after the local table
        // or inside the codes: the image as far as it goes, the rest 0.
        ASSERT_EQ(r, n >= dataStart ? 1 : 0) << n;
        if (r) {
            // The pixels include 0, so this count may run on into undecoded bytes that happen to
            // match. The loop after it still catches any other value.
            size_t same = 0;
            while (same < g.pixels.size() && s.Pixels[same] == g.pixels[same]) ++same;
            for (size_t i = same; i < g.pixels.size(); ++i) ASSERT_EQ(s.Pixels[i], 0) << n;
        }
        DestroySurface(&s);
    }
}

TEST(GifFiles, ExtensionRunningPastTheDataIsRefused) {
    GifLayout g = Layout(4, 4);
    Bytes gif = BuildGif(g);
    // The control extension's sub-block claims 200 bytes.
    Bytes bad(gif.begin(), gif.begin() + 13 + 768);
    bad.insert(bad.end(), {0x21, 0xF9, 200, 1, 2});
    // 790 bytes are more than the 781 of header and table, but after the length byte of 200 only 6
    // are left.
    bad.resize(790, 0);
    Surface s{};
    Palette p{};
    EXPECT_EQ(LoadGifMem(&s, bad.data(), &p, static_cast<unsigned>(bad.size())), 0);
    EXPECT_EQ(LoadGifMem(&s, nullptr, &p, 5000), 0);
    EXPECT_EQ(LoadGifFile(&s, "/nonexistent/x.gif", &p), 0);
}

TEST(GifFiles, DamagedCodesStillLoad) {
    GifLayout g = Layout(8, 8);
    Bytes gif = BuildGif(g);
    // Skips header, global table and image descriptor, then the code size byte and the length of
    // the first sub-block, which both stay as they were. Of the new codes 256 clears, 7 is a pixel
    // and 400 is undefined, so the encoder's codes behind them are not used.
    const size_t codes = 13 + 768 + 10 + 2;
    const Bytes bad = PackCodes9({256, 7, 400});
    std::copy(bad.begin(), bad.end(), gif.begin() + static_cast<long>(codes));
    Surface s{};
    Palette p{};
    ASSERT_EQ(LoadGifMem(&s, gif.data(), &p, static_cast<unsigned>(gif.size())), 1);
    EXPECT_EQ(s.Pixels[0], 7);
    EXPECT_EQ(s.Pixels[1], 0);
    DestroySurface(&s);
}

}  // namespace
