/*
 * Checks PCX reading and writing at two levels. The run-length coder is compared byte by byte with
 * short codings, and its decoder is run on cut or oversized runs with exactly sized buffers. The
 * file tests build an 8-bit surface and a palette, save them to memory or disk, load them back and
 * compare pixels and colours. Header and length tests start from a good saved image and alter or
 * shorten it, so a refusal comes from that change.
 */
#include "file_fixture.h"
#include "imagefiles/imagefiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct RleCase {
    const char* name;
    Bytes pixels;
    int rowLength;
    Bytes coded;
};

Bytes Repeat(uint8_t v, size_t n) { return Bytes(n, v); }
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RleCoding : public testing::TestWithParam<RleCase> {};

TEST_P(RleCoding, EncodesAndDecodesBack) {
    const RleCase& c = GetParam();
    const int total = static_cast<int>(c.pixels.size());
    EXPECT_EQ(RleEncodedSize(c.pixels.data(), total, c.rowLength), static_cast<int>(c.coded.size()));
    // Four spare bytes keep an encoding that is slightly too long inside the buffer, so it fails
    // on the end pointer below and does not overrun the heap.
    Bytes out(c.coded.size() + 4, 0xEE);
    unsigned char* end = RleEncode(out.data(), c.pixels.data(), total, c.rowLength);
    EXPECT_EQ(end - out.data(), static_cast<ptrdiff_t>(c.coded.size()));
    out.resize(c.coded.size());
    EXPECT_EQ(out, c.coded);
    Bytes back(c.pixels.size());
    RleDecode(c.coded.data(), static_cast<int>(c.coded.size()), back.data(), total);
    EXPECT_EQ(back, c.pixels);
}

// A count byte is 0xC0 plus a run of up to 63. So 64 times 0x41 becomes 0xFF 0x41 and a bare 0x41,
// while a lone 0xC5 needs the prefix 0xC1 because it would otherwise read as a count.
// PartialLastRow has five pixels in rows of two, which leaves the 9 alone in a short third row.
INSTANTIATE_TEST_SUITE_P(
    Runs, RleCoding,
    testing::Values(
        RleCase{"Run64Below0xC0", Repeat(0x41, 64), 64, {0xFF, 0x41, 0x41}},
        RleCase{"SingleHighByte", {0xC5, 0x00}, 2, {0xC1, 0xC5, 0x00}},
        RleCase{"SingleLowByte", {0x41, 0x42}, 2, {0x41, 0x42}},
        RleCase{"RunsStopAtRowEnd", Repeat(5, 6), 3, {0xC3, 5, 0xC3, 5}},
        RleCase{"Run126", Repeat(0xC0, 126), 126, {0xFF, 0xC0, 0xFF, 0xC0}},
        RleCase{"Mixed", {1, 1, 0xFF, 2, 2, 2}, 6, {0xC2, 1, 0xC1, 0xFF, 0xC3, 2}},
        RleCase{"PartialLastRow", Cat(Repeat(7, 4), {9}), 2, {0xC2, 7, 0xC2, 7, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DecodeCase {
    const char* name;
    Bytes coded;
    int count;
    Bytes expected;  // the destination afterwards; it starts filled with 0xEE
};

class RleDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(RleDecoding, StaysInsideBothBuffers) {
    const DecodeCase& c = GetParam();
    // Exactly sized heap blocks, so a step past either end is caught.
    Bytes src = c.coded;
    Bytes dst(static_cast<size_t>(c.count), 0xEE);
    RleDecode(src.data(), static_cast<int>(src.size()), dst.data(), c.count);
    EXPECT_EQ(dst, c.expected);
}

// 0xC5 asks for five bytes where three fit, so the run is cut. 0xC3 as the last byte has no value
// to repeat and writes nothing. 0xC0 is a run of zero: its value 9 is still consumed, and the 1
// after it lands first.
INSTANTIATE_TEST_SUITE_P(
    Edges, RleDecoding,
    testing::Values(DecodeCase{"RunCutAtEnd", {0xC5, 3}, 3, {3, 3, 3}},
                    DecodeCase{"CountByteLastHasNoValue", {4, 0xC3}, 3, {4, 0xEE, 0xEE}},
                    DecodeCase{"CountZeroWritesNothing", {0xC0, 9, 1}, 2, {1, 0xEE}},
                    DecodeCase{"SourceUsedUp", {1, 2}, 4, {1, 2, 0xEE, 0xEE}},
                    DecodeCase{"RunCrossesRows", {0xC4, 6}, 4, {6, 6, 6, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

Palette TestPalette() {
    Palette p;
    // The channels follow different patterns, so swapped channels or shifted entries show. Blue
    // wraps: entry 37 gives 259, stored as 3.
    for (int i = 0; i < 256; ++i)
        p.Entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                        static_cast<uint8_t>(i * 7), 0};
    return p;
}

Surface TestImage(int w, int h) {
    Surface s{};
    EXPECT_EQ(CreateSurface(&s, w, h, 8), 1);
    // The base value holds for five pixels and every third index adds 0xC0, which mixes short runs
    // with bytes that need a count prefix. Indexes 5 to 7 give 37, 229, 37.
    for (int i = 0; i < s.Size; ++i) s.Pixels[i] = static_cast<uint8_t>((i / 5) * 37 + (i % 3 == 0 ? 0xC0 : 0));
    return s;
}

void ExpectSameImage(const Surface& a, const Surface& b) {
    // A failed ASSERT leaves only this helper, not the calling test. The size checks come first
    // because memcmp reads a.Size bytes from both surfaces.
    ASSERT_EQ(a.Width, b.Width);
    ASSERT_EQ(a.Height, b.Height);
    ASSERT_EQ(b.Bpp, 8);
    EXPECT_EQ(std::memcmp(a.Pixels, b.Pixels, static_cast<size_t>(a.Size)), 0);
}

void ExpectSameColours(const Palette& a, const Palette& b) {
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(a.Entries[i].Red, b.Entries[i].Red) << i;
        EXPECT_EQ(a.Entries[i].Green, b.Entries[i].Green) << i;
        EXPECT_EQ(a.Entries[i].Blue, b.Entries[i].Blue) << i;
    }
}

Bytes SaveToMem(const Surface& s, const Palette& p) {
    // SavePcxMem is given no buffer length, so the buffer must be sized by GetPcxMemSize for the
    // same surface.
    Bytes out(static_cast<size_t>(GetPcxMemSize(&s)));
    EXPECT_EQ(SavePcxMem(&s, out.data(), &p), 1);
    return out;
}

TEST(PcxFiles, MemoryAndFileWritersRoundTrip) {
    Surface img = TestImage(37, 11);
    const Palette pal = TestPalette();
    const Bytes mem = SaveToMem(img, pal);
    ASSERT_GT(mem.size(), 897u);
    EXPECT_EQ(mem[0], 10);
    EXPECT_EQ(mem[mem.size() - 769], 0x0C);

    TempFile file(".pcx");
    ASSERT_EQ(SavePcxFile(&img, file.Path(), &pal), 1);
    EXPECT_EQ(file.Read(), mem);

    Surface back{};
    Palette got{};
    got.Entries[9].Unused = 0x77;
    ASSERT_EQ(LoadPcxMem(&back, mem.data(), &got, static_cast<unsigned>(mem.size())), 1);
    ExpectSameImage(img, back);
    ExpectSameColours(pal, got);
    EXPECT_EQ(got.Entries[9].Unused, 0x77);  // the fourth byte is left alone
    DestroySurface(&back);

    ASSERT_EQ(LoadPcxFile(&back, file.Path(), &got), 1);
    ExpectSameImage(img, back);
    DestroySurface(&back);
    DestroySurface(&img);
}

TEST(PcxFiles, SizeOfTwoByTwoOneColour) {
    Surface s{};
    ASSERT_EQ(CreateSurface(&s, 2, 2, 8), 1);
    std::memset(s.Pixels, 3, 4);
    // Each row of two 3s codes as 0xC2 3, so the size is 128 for the header, 4 for the rows and
    // 769 for the marker and palette.
    EXPECT_EQ(GetPcxMemSize(&s), 901);
    DestroySurface(&s);
}

TEST(PcxFiles, WritersRefuseSurfacesNotOf8Bits) {
    Surface s{};
    ASSERT_EQ(CreateSurface(&s, 4, 4, 16), 1);
    const Palette pal = TestPalette();
    unsigned char out[2048];
    TempFile file(".pcx");
    EXPECT_EQ(GetPcxMemSize(&s), 0);
    EXPECT_EQ(SavePcxMem(&s, out, &pal), 0);
    EXPECT_EQ(SavePcxFile(&s, file.Path(), &pal), 0);
    DestroySurface(&s);
    Surface empty{};
    EXPECT_EQ(GetPcxMemSize(&empty), 0);
    EXPECT_EQ(SavePcxMem(&empty, out, &pal), 0);
}

struct HeaderCase {
    const char* name;
    size_t offset;
    Bytes value;
};

class PcxHeaderRefusal : public testing::TestWithParam<HeaderCase> {};

TEST_P(PcxHeaderRefusal, LeavesSurfaceEmpty) {
    Surface img = TestImage(4, 4);
    const Palette pal = TestPalette();
    Bytes mem = SaveToMem(img, pal);
    DestroySurface(&img);
    std::copy(GetParam().value.begin(), GetParam().value.end(), mem.begin() + GetParam().offset);
    Surface s{};
    Palette p{};
    EXPECT_EQ(LoadPcxMem(&s, mem.data(), &p, static_cast<unsigned>(mem.size())), 0);
    EXPECT_EQ(s.Pixels, nullptr);
    EXPECT_EQ(s.Owned, 0);
}

// The saved image is 4 x 4, so its ymax is 3. ReversedRows overwrites xmin and ymin together, with
// 0 and 9.
INSTANTIATE_TEST_SUITE_P(
    Fields, PcxHeaderRefusal,
    testing::Values(HeaderCase{"Manufacturer", 0, {9}}, HeaderCase{"Version4", 1, {4}},
                    HeaderCase{"VersionNegative", 1, {0x85}}, HeaderCase{"Encoding", 2, {0}},
                    HeaderCase{"FourBits", 3, {4}},
                    HeaderCase{"OneColumn", 8, {0, 0}},                 // xmax = xmin
                    HeaderCase{"ReversedRows", 4, {0, 0, 9, 0}},        // ymin above ymax
                    HeaderCase{"Huge", 8, {0xFF, 0x7F, 0xFF, 0x7F}}),  // 32768 x 32768
    [](const auto& info) { return std::string(info.param.name); });

TEST(PcxFiles, ShortOrMissingInputIsRefused) {
    Surface img = TestImage(40, 30);
    const Palette pal = TestPalette();
    const Bytes mem = SaveToMem(img, pal);
    Surface s{};
    Palette p{};
    EXPECT_EQ(LoadPcxMem(&s, nullptr, &p, 5000), 0);
    // Every cut below the header and palette is refused; longer cuts load
    // with the pixels that were there.
    for (size_t n = 0; n < mem.size(); n += 7) {
        Bytes cut(mem.begin(), mem.begin() + static_cast<long>(n));
        const int r = LoadPcxMem(&s, cut.data(), &p, static_cast<unsigned>(n));
        // 896 is the 128-byte header plus 768 palette bytes. The step of 7 lands exactly on it (7
        // x 128), and the cut before it, 889, must fail.
        EXPECT_EQ(r, n >= 896 ? 1 : 0) << n;
        // This runs after refused loads as well, so a failed load has to leave a surface that
        // DestroySurface accepts.
        DestroySurface(&s);
    }
    TempFile file(".pcx");
    file.Write(Bytes(mem.begin(), mem.begin() + 895));
    EXPECT_EQ(LoadPcxFile(&s, file.Path(), &p), 0);
    EXPECT_EQ(LoadPcxFile(&s, "/nonexistent/none.pcx", &p), 0);
    EXPECT_EQ(s.Pixels, nullptr);
    DestroySurface(&img);
}

}  // namespace
