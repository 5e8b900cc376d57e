#include "file_fixture.h"
#include "image_fixtures.h"
#include "graphics/graphics.h"
#include "imagefiles/imagefiles.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// The same bytes decoded plainly by the library and packed to RGB565.
std::vector<uint16_t> Reference565(const Bytes& jpeg) {
    jpeg_decompress_struct d{};
    jpeg_error_mgr err;
    // The standard error handler ends the process on a fatal error, so only well-formed files may
    // be passed in.
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    const int n = d.output_components;
    std::vector<uint16_t> out;
    Bytes row(static_cast<size_t>(d.output_width) * n);
    while (d.output_scanline < d.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&d, &r, 1);
        for (JDIMENSION x = 0; x < d.output_width; ++x) {
            const uint8_t* p = &row[x * n];
            // A single component is a grey level and goes into all three channels.
            out.push_back(n == 3 ? PackRgb565(p[0], p[1], p[2]) : PackRgb565(p[0], p[0], p[0]));
        }
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return out;
}

std::vector<uint16_t> Pixels565(const Surface& s) {
    std::vector<uint16_t> v;
    for (int y = 0; y < s.Height; ++y) {
        // Steps by Pitch, so the pixels are gathered correctly even if rows have gaps at their
        // end.
        const auto* row = reinterpret_cast<const uint16_t*>(s.Pixels + y * s.Pitch);
        v.insert(v.end(), row, row + s.Width);
    }
    return v;
}

// The factor c + 1 makes the channels differ, so swapped channels change the picture. The sum is
// cut to 8 bits and may wrap; x = 10, y = 4, c = 1 gives 82 * 2 + 5 = 169.
uint8_t Photo(int x, int y, int c) { return static_cast<uint8_t>((x * 7 + y * 3) * (c + 1) + ((x * y) >> 3)); }

struct DecodeCase {
    const char* name;
    int w, h, components;
    J_COLOR_SPACE space;
    bool progressive;
};

class JpegDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(JpegDecode, MatchesThePlainLibraryDecode) {
    const DecodeCase& c = GetParam();
    const Bytes jpeg = EncodeJpeg(c.w, c.h, c.components, c.space, 90, Photo, c.progressive);
    const std::vector<uint16_t> expected = Reference565(jpeg);
    Surface s{};
    ASSERT_EQ(LoadJpegMem(&s, jpeg.data(), static_cast<int>(jpeg.size())), 1);
    EXPECT_EQ(s.Width, c.w);
    EXPECT_EQ(s.Height, c.h);
    EXPECT_EQ(s.Bpp, 16);
    EXPECT_EQ(Pixels565(s), expected);
    DestroySurface(&s);

    TempFile file(".jpg");
    file.Write(jpeg);
    ASSERT_EQ(LoadJpegFile(&s, file.Path()), 1);
    EXPECT_EQ(Pixels565(s), expected);
    DestroySurface(&s);
}

// 45, 37, 19 and 33 are not multiples of 8, so the last blocks in those directions lie only partly
// inside the picture.
INSTANTIATE_TEST_SUITE_P(Images, JpegDecode,
                         testing::Values(DecodeCase{"Rgb", 45, 37, 3, JCS_RGB, false},
                                         DecodeCase{"Grey", 19, 40, 1, JCS_GRAYSCALE, false},
                                         DecodeCase{"Progressive", 64, 33, 3, JCS_RGB, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Jpeg, GreyLevelsConvertExactly) {
    // Three flat 8 x 8 blocks at quality 100 decode to their exact levels.
    const uint8_t levels[3] = {0, 128, 255};
    const Bytes jpeg = EncodeJpeg(24, 8, 1, JCS_GRAYSCALE, 100, [&](int x, int, int) { return levels[x / 8]; });
    Surface s{};
    ASSERT_EQ(LoadJpegMem(&s, jpeg.data(), static_cast<int>(jpeg.size())), 1);
    const auto* row = reinterpret_cast<const uint16_t*>(s.Pixels);
    EXPECT_EQ(row[3], 0x0000);
    // Level 128 becomes 16, 32, 16 in 5, 6 and 5 bits: 16 << 11 | 32 << 5 | 16 = 0x8410. Columns
    // 3, 11 and 19 each lie inside a different block.
    EXPECT_EQ(row[11], 0x8410);
    EXPECT_EQ(row[19], 0xFFFF);
    DestroySurface(&s);
}

// The CMYK file is well formed, so it is refused for its four components. The junk has no start
// marker, and a length of 1 is too short to hold one.
TEST(Jpeg, RefusalsLeaveTheSurfaceEmpty) {
    const Bytes cmyk = EncodeJpeg(16, 16, 4, JCS_CMYK, 90, Photo);
    const Bytes junk(500, 0x5A);
    Surface s{};
    EXPECT_EQ(LoadJpegMem(&s, cmyk.data(), static_cast<int>(cmyk.size())), 0);
    EXPECT_EQ(s.Pixels, nullptr);
    EXPECT_EQ(LoadJpegMem(&s, junk.data(), static_cast<int>(junk.size())), 0);
    EXPECT_EQ(LoadJpegMem(&s, cmyk.data(), 1), 0);
    EXPECT_EQ(LoadJpegMem(&s, nullptr, 100), 0);
    TempFile file(".jpg");
    file.Write(cmyk);
    EXPECT_EQ(LoadJpegFile(&s, file.Path()), 0);
    file.Write(junk);
    EXPECT_EQ(LoadJpegFile(&s, file.Path()), 0);
    EXPECT_EQ(LoadJpegFile(&s, "/nonexistent/x.jpg"), 0);
    EXPECT_EQ(s.Pixels, nullptr);
    EXPECT_EQ(s.Owned, 0);
}

TEST(Jpeg, CutShortAtAnyPointIsSafe) {
    const Bytes jpeg = EncodeJpeg(40, 24, 3, JCS_RGB, 80, Photo, true);
    Surface s{};
    // Counts the successes, so that the test cannot pass with every cut refused.
    int loaded = 0;
    for (size_t n = 2; n < jpeg.size(); n += 5) {
        const Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<long>(n));
        if (LoadJpegMem(&s, cut.data(), static_cast<int>(n))) {
            // Past the headers the library fills in what is missing.
            ++loaded;
            EXPECT_EQ(s.Width, 40);
            EXPECT_EQ(s.Height, 24);
            DestroySurface(&s);
        } else {
            EXPECT_EQ(s.Pixels, nullptr);
        }
    }
    EXPECT_GT(loaded, 0);
}

TEST(Jpeg, MarkerLongerThanTheDataEnds) {
    // A comment segment claiming 65533 bytes right after the start of image.
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xFE, 0xFF, 0xFF, 1, 2, 3};
    Surface s{};
    // The length field 0xFFFF counts its own two bytes, hence 65533, and only 3 bytes follow it.
    EXPECT_EQ(LoadJpegMem(&s, jpeg.data(), static_cast<int>(jpeg.size())), 0);
}

// A 16 x 16 image whose frame header (FFC0, length, precision, height,
// width) claims another size.
Bytes LyingFrame(uint16_t height, uint16_t width) {
    Bytes jpeg = EncodeJpeg(16, 16, 3, JCS_RGB, 90, Photo);
    // Only the first baseline frame marker is changed. Counted from its 0xFF, height is in bytes 5
    // and 6 and width in 7 and 8, high byte first: 300 is stored as 0x01, 0x2C.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

TEST(Jpeg, FrameLargerThanItsData) {
    // A few more rows than coded: the library fills them in.
    const Bytes taller = LyingFrame(300, 16);
    Surface s{};
    ASSERT_EQ(LoadJpegMem(&s, taller.data(), static_cast<int>(taller.size())), 1);
    EXPECT_EQ(s.Height, 300);
    DestroySurface(&s);
    // Far more pixels than the data could ever code: refused up front.
    const Bytes huge = LyingFrame(60000, 9000);
    // The header claims 540,000,000 pixels where 256 were coded.
    EXPECT_EQ(LoadJpegMem(&s, huge.data(), static_cast<int>(huge.size())), 0);
    TempFile file(".jpg");
    file.Write(huge);
    EXPECT_EQ(LoadJpegFile(&s, file.Path()), 0);
    EXPECT_EQ(s.Pixels, nullptr);
}

TEST(Jpeg, SavedSurfaceLoadsBack) {
    Surface s{};
    ASSERT_EQ(CreateSurface(&s, 48, 32, 16), 1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            reinterpret_cast<uint16_t*>(s.Pixels + y * s.Pitch)[x] =
                PackRgb565(static_cast<uint32_t>(x * 5), static_cast<uint32_t>(y * 7), 200);
    TempFile file(".jpg");
    ASSERT_EQ(SaveJpegFile(&s, file.Path(), 95), 1);
    Surface back{};
    ASSERT_EQ(LoadJpegFile(&back, file.Path()), 1);
    ASSERT_EQ(back.Width, 48);
    ASSERT_EQ(back.Height, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 48; ++x) {
            const unsigned a = reinterpret_cast<uint16_t*>(s.Pixels + y * s.Pitch)[x];
            const unsigned b = reinterpret_cast<uint16_t*>(back.Pixels + y * back.Pitch)[x];
            // The coding is lossy, so each channel may be off by a few steps; the smooth source
            // picture keeps the error small.
            ASSERT_NEAR(Red565(a), Red565(b), 2) << x << "," << y;
            ASSERT_NEAR(Green565(a), Green565(b), 3) << x << "," << y;
            ASSERT_NEAR(Blue565(a), Blue565(b), 2) << x << "," << y;
        }
    }
    DestroySurface(&back);
    DestroySurface(&s);
}

// The saved file is the library's own baseline encoding, with its defaults
// and the quality asked for, of the surface's colours widened to 8 bits.
TEST(Jpeg, SaveUsesTheLibraryDefaultsAndTheQualityGiven) {
    Surface s{};
    ASSERT_EQ(CreateSurface(&s, 21, 13, 16), 1);
    auto pixel = [&](int x, int y) -> uint16_t& { return reinterpret_cast<uint16_t*>(s.Pixels + y * s.Pitch)[x]; };
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 21; ++x) pixel(x, y) = static_cast<uint16_t>(x * 3001 + y * 977);
    // Channels are widened by a shift that leaves the low bits 0, and the saver must do the same
    // for the bytes to match: 0x8410 becomes 0x80, 0x80, 0x80. The sampler reads s, so the surface
    // has to live until the loop is done.
    const JpegSampler widened = [&](int x, int y, int c) {
        const unsigned p = pixel(x, y);
        return static_cast<uint8_t>(c == 0 ? (p & 0xF800) >> 8 : c == 1 ? (p & 0x07E0) >> 3 : (p & 0x1F) << 3);
    };
    for (int quality : {10, 75}) {
        TempFile file(".jpg");
        ASSERT_EQ(SaveJpegFile(&s, file.Path(), quality), 1);
        EXPECT_EQ(file.Read(), EncodeJpeg(21, 13, 3, JCS_RGB, quality, widened)) << quality;
    }
    DestroySurface(&s);
}

TEST(Jpeg, SaveRefusesWhatItCannotWrite) {
    Surface s{};
    ASSERT_EQ(CreateSurface(&s, 8, 8, 8), 1);
    TempFile file(".jpg");
    EXPECT_EQ(SaveJpegFile(&s, file.Path(), 90), 0);
    EXPECT_EQ(SaveJpegFile(nullptr, file.Path(), 90), 0);
    DestroySurface(&s);
    ASSERT_EQ(CreateSurface(&s, 8, 8, 16), 1);
    std::memset(s.Pixels, 0, static_cast<size_t>(s.Size));
    EXPECT_EQ(SaveJpegFile(&s, "/nonexistent/dir/x.jpg", 90), 0);
    // On Linux /dev/full can be opened, but writes to it fail for lack of space, so here the saver
    // has to report a failed write and not just a failed open.
    EXPECT_EQ(SaveJpegFile(&s, "/dev/full", 90), 0);
    DestroySurface(&s);
}

}  // namespace

// ---- frames that lie about their size, and the memory budget ----

// Position of the first marker FF m at or after `from`, or the size.
size_t FindMarker(const Bytes& jpeg, uint8_t m, size_t from = 2) {
    for (size_t i = from; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == m) return i;
    return jpeg.size();
}

// A small image from the library turned hostile: its frame (marker sof)
// claims width x height, `comments` comment segments of 65533 zero bytes
// follow the start of image, and everything after the first scan header is
// dropped (then `tail` is appended).
Bytes HostileJpeg(bool progressive, int components, uint8_t sof, uint16_t width, uint16_t height, int comments,
                  const Bytes& tail) {
    const Bytes small = EncodeJpeg(16, 16, components, components == 3 ? JCS_RGB : JCS_GRAYSCALE, 75, Photo,
                                   progressive);
    const size_t frame = FindMarker(small, sof);
    const size_t scan = FindMarker(small, 0xDA);
    EXPECT_LT(scan, small.size());
    const size_t scanHeaderEnd = scan + 2 + (size_t{small[scan + 2]} << 8 | small[scan + 3]);
    Bytes comment(4 + 65533, 0);
    comment[0] = 0xFF, comment[1] = 0xFE, comment[2] = 0xFF, comment[3] = 0xFF;
    const size_t shift = comment.size() * static_cast<size_t>(comments);
    Bytes out(scanHeaderEnd + shift + tail.size());
    std::copy(small.begin(), small.begin() + 2, out.begin());
    for (int i = 0; i < comments; ++i)
        std::copy(comment.begin(), comment.end(), out.begin() + 2 + static_cast<long>(comment.size()) * i);
    std::copy(small.begin() + 2, small.begin() + static_cast<long>(scanHeaderEnd),
              out.begin() + 2 + static_cast<long>(shift));
    std::copy(tail.begin(), tail.end(), out.begin() + static_cast<long>(scanHeaderEnd + shift));
    out[shift + frame + 5] = static_cast<uint8_t>(height >> 8);
    out[shift + frame + 6] = static_cast<uint8_t>(height);
    out[shift + frame + 7] = static_cast<uint8_t>(width >> 8);
    out[shift + frame + 8] = static_cast<uint8_t>(width);
    return out;
}

struct ChildRun {
    int Result = -1;        // the loader's result, -1 when the child died
    long PeakAboveKb = 0;   // the child's peak resident size above the test's own
    double Seconds = 0;
};

// Runs load in a forked child, so that its peak resident size can be told
// apart: the child's high-water mark (wait4's ru_maxrss, which starts at the
// parent's at the fork) less the test process's own. The alarm only keeps a
// hanging child from stalling the run.
template <typename Load>
ChildRun InChild(Load load) {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        _exit(load());
    }
    int status = 0;
    rusage child{};
    ChildRun r;
    if (pid < 0 || wait4(pid, &status, 0, &child) != pid) return r;
    r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.PeakAboveKb = child.ru_maxrss - self.ru_maxrss;
    if (WIFEXITED(status)) r.Result = WEXITSTATUS(status);
    return r;
}

// Two files whose frames claim about 2^28 and 2^30 pixels while the data
// after their headers could code a few hundred: the bulk of each is
// comments before the scan. Both are refused from memory and from a file
// without the decode's memory ever being taken.
TEST(JpegHostile, FramesBeyondTheirScanDataAreRefusedWithoutTheirMemory) {
    struct Case {
        const char* name;
        Bytes jpeg;
    } cases[] = {
        // Progressive, 16384 x 16400, one scan with no data, then the end.
        {"progressive", HostileJpeg(true, 3, 0xC2, 16384, 16400, 1, {0xFF, 0xD9})},
        // Grey, 32768 x 32767, the file ends with the scan header.
        {"grey", HostileJpeg(false, 1, 0xC0, 32768, 32767, 4, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile file(".jpg");
        file.Write(c.jpeg);
        const ChildRun mem = InChild([&] {
            Surface s{};
            return LoadJpegMem(&s, c.jpeg.data(), static_cast<int>(c.jpeg.size()));
        });
        const ChildRun named = InChild([&] {
            Surface s{};
            return LoadJpegFile(&s, file.Path());
        });
        for (const ChildRun& r : {mem, named}) {
            EXPECT_EQ(r.Result, 0);
            EXPECT_LT(r.PeakAboveKb, 100 * 1024);
            RecordProperty(std::string(c.name) + "_peak_kb", std::to_string(r.PeakAboveKb));
            RecordProperty(std::string(c.name) + "_ms", std::to_string(static_cast<int>(r.Seconds * 1000)));
        }
    }
}

// A photograph cut to a quarter of its bytes still loads at its full size,
// what is missing grey, without a word on the terminal; the data from the
// first scan on is what counts.
TEST(JpegHostile, PhotographCutToAQuarterStillLoads) {
    auto noisy = [](int x, int y, int c) {
        uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                     static_cast<uint32_t>(c) * 83492791u;
        h ^= h >> 13;
        return static_cast<uint8_t>(((x + y) & 0xFF) / 2 + (h & 0x7F));
    };
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const Bytes photo = EncodeJpeg(640, 480, 3, JCS_RGB, 90, noisy, progressive);
        const Bytes cut(photo.begin(), photo.begin() + static_cast<long>(photo.size() / 4));
        Surface s{};
        testing::internal::CaptureStderr();  // the library's warning is not printed
        const int loaded = LoadJpegMem(&s, cut.data(), static_cast<int>(cut.size()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(loaded, 1);
        EXPECT_EQ(s.Width, 640);
        EXPECT_EQ(s.Height, 480);
        if (!progressive) {
            EXPECT_EQ(Pixels565(s).back(), 0x8410);  // grey where nothing came
        }
        DestroySurface(&s);
        TempFile file(".jpg");
        file.Write(cut);
        ASSERT_EQ(LoadJpegFile(&s, file.Path()), 1);
        EXPECT_EQ(s.Height, 480);
        DestroySurface(&s);
    }
}

// A progressive file needs a coefficient buffer of the whole image besides
// its surface; a budget that holds the surface alone refuses it while the
// baseline file of the same picture loads.
TEST(JpegHostile, DecoderBuffersCountTowardsTheBudget) {
    const Bytes baseline = EncodeJpeg(512, 512, 3, JCS_RGB, 80, Photo, false);
    const Bytes progressive = EncodeJpeg(512, 512, 3, JCS_RGB, 80, Photo, true);
    struct Row {
        uint64_t budget;
        int baseline, progressive;
    } rows[] = {{1u << 20, 1, 0}, {8u << 20, 1, 1}, {256u << 10, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.budget);
        SetImageMemoryBudget(r.budget);
        Surface s{};
        EXPECT_EQ(LoadJpegMem(&s, baseline.data(), static_cast<int>(baseline.size())), r.baseline);
        DestroySurface(&s);
        EXPECT_EQ(LoadJpegMem(&s, progressive.data(), static_cast<int>(progressive.size())), r.progressive);
        DestroySurface(&s);
    }
    SetImageMemoryBudget(0);
}
