// What the image readers take from outside besides the bytes: only regular
// files are read, and one image's decode stays within the memory budget.
#include "file_fixture.h"
#include "image_fixtures.h"
#include "graphics/graphics.h"
#include "imagefiles/imagefiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

Palette palette;

const struct Reader {
    const char* name;
    int (*load)(Surface*, const char*);
} kReaders[] = {
    {"bmp24", LoadBmp24File},
    {"bmp8", [](Surface* s, const char* n) { return LoadBmp8File(s, n, &palette); }},
    {"pcx", [](Surface* s, const char* n) { return LoadPcxFile(s, n, &palette); }},
    {"gif", [](Surface* s, const char* n) { return LoadGifFile(s, n, &palette); }},
    {"jpeg", LoadJpegFile},
    {"png", LoadPngFile},
};

// A FIFO, a directory or a device under the name gives 0 at once: none of
// them is opened in a way that waits or read without end.
TEST(RegularFilesOnly, EveryReaderRefusesAFifoADirectoryAndADevice) {
    const NonRegularEntries entries;
    for (const Reader& r : kReaders) {
        for (const std::string& path : entries.Paths()) {
            SCOPED_TRACE(std::string(r.name) + " " + path);
            Surface s{};
            EXPECT_EQ(r.load(&s, path.c_str()), 0);
            EXPECT_EQ(s.Pixels, nullptr);
        }
    }
}

// The readers of an open file read that file to the end even when its name
// is given to a FIFO meanwhile: what was checked is what is read.
TEST(RegularFilesOnly, AnOpenFileIsReadWhateverItsNameBecomes) {
    Surface image{};
    ASSERT_EQ(CreateSurface(&image, 24, 16, 16), 1);
    for (int i = 0; i < image.Size; ++i) image.Pixels[i] = static_cast<uint8_t>(i * 11);
    const TempFile bmp(".bmp"), jpeg(".jpg");
    ASSERT_EQ(SaveBmp24File(&image, bmp.Path()), 1);
    ASSERT_TRUE(WriteFileBytes(jpeg.Path(), EncodeJpeg(24, 16, 1, JCS_GRAYSCALE, 90, [](int x, int, int) {
                                   return static_cast<uint8_t>(x * 9);
                               })));
    const struct {
        const TempFile& file;
        int (*load)(Surface*, std::FILE*);
    } rows[] = {{bmp, LoadBmp24Stream}, {jpeg, LoadJpegStream}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file.Path());
        std::FILE* f = OpenRegularFile(r.file.Path());
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::remove(r.file.Path()), 0);
        ASSERT_EQ(::mkfifo(r.file.Path(), 0600), 0);
        Surface s{};
        // Twice, as the image loader hands one file to reader after reader.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(LoadPngStream(&s, f), 0);
            ASSERT_EQ(r.load(&s, f), 1);
            EXPECT_EQ(s.Width, 24);
            DestroySurface(&s);
        }
        std::fclose(f);
    }
    DestroySurface(&image);
}

// The same 64 x 48 picture in every format: within the machine's budget
// each loads, with a budget below its surface each is refused, and a small
// budget that holds the surface and the reader's own buffers still loads it.
TEST(ImageBudget, EveryReaderStaysWithinIt) {
    Surface image16{}, image8{};
    ASSERT_EQ(CreateSurface(&image16, 64, 48, 16), 1);
    ASSERT_EQ(CreateSurface(&image8, 64, 48, 8), 1);
    for (int i = 0; i < image8.Size; ++i) image8.Pixels[i] = static_cast<uint8_t>(i * 7 + i / 64);
    for (int i = 0; i < image16.Size; ++i) image16.Pixels[i] = static_cast<uint8_t>(i * 13);
    const TempFile bmp24(".b24"), bmp8(".b8"), pcx(".pcx"), gif(".gif"), jpeg(".jpg"), png(".png");
    ASSERT_EQ(SaveBmp24File(&image16, bmp24.Path()), 1);
    ASSERT_EQ(SaveBmp8File(&image8, bmp8.Path(), &palette), 1);
    ASSERT_EQ(SavePcxFile(&image8, pcx.Path(), &palette), 1);
    GifParts g;
    g.globalTable.assign(768, 9);
    g.width = 64;
    g.height = 48;
    g.codes = LzwEncoder().Encode(Bytes(image8.Pixels, image8.Pixels + image8.Size));
    ASSERT_TRUE(WriteFileBytes(gif.Path(), GifFile(g)));
    ASSERT_TRUE(WriteFileBytes(jpeg.Path(), EncodeJpeg(64, 48, 3, JCS_RGB, 90, [](int x, int y, int c) {
                                   return static_cast<uint8_t>(x * 3 + y * c);
                               })));
    std::vector<png_byte> row(3 * 64, 0x5A);
    PngImage p;
    p.width = 64;
    p.height = 48;
    p.colorType = PNG_COLOR_TYPE_RGB;
    p.row = [&](int) { return row.data(); };
    ASSERT_TRUE(WritePngFile(png.Path(), p));

    struct Row {
        const char* reader;
        const TempFile& file;
        uint64_t surface;  // bytes of the reader's surface
    } rows[] = {{"bmp24", bmp24, 64 * 48 * 2}, {"bmp8", bmp8, 64 * 48},       {"pcx", pcx, 64 * 48},
                {"gif", gif, 64 * 48},        {"jpeg", jpeg, 64 * 48 * 2},    {"png", png, 64 * 48 * 2}};
    for (const Row& r : rows) {
        const Reader& reader = *std::find_if(std::begin(kReaders), std::end(kReaders),
                                             [&](const Reader& k) { return std::string(k.name) == r.reader; });
        SCOPED_TRACE(r.reader);
        for (uint64_t budget : {uint64_t{0}, r.surface - 1, r.surface * 3 + 4096}) {
            SCOPED_TRACE(budget);
            SetImageMemoryBudget(budget);
            Surface s{};
            const int expected = budget == 0 || budget > r.surface * 3 ? 1 : 0;
            EXPECT_EQ(reader.load(&s, r.file.Path()), expected);
            DestroySurface(&s);
        }
    }
    SetImageMemoryBudget(0);
    DestroySurface(&image16);
    DestroySurface(&image8);
}

}  // namespace
