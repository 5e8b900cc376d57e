/*
 * Builds small font images in memory, alters them at known byte offsets and checks which ones
 * load, which are refused and how text behaves while a font comes and goes. Most altered images
 * pass through LoadBoth, which gives the same bytes to the memory loader and, by way of a
 * temporary file, to the file loader. The later tests work on TextState, the global record that
 * SetFont fills and that drawing and measuring read. It outlives a test, so the tests that set it
 * put back a zeroed record at the end.
 */
#include "graphics/font_fixtures.h"
#include "imagefiles/file_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

// A small valid font: three drawn glyphs, the rest empty.
FontImage SmallFont() {
    // The refusal cases depend on this layout. Rows are stored in character order, so '.' takes
    // bytes 0 to 3, 'A' 4 to 19 and 'W' 20 to 43: 44 bytes of glyph data in all. 'W' is 40 pixels
    // wide to cover rows of two 32-bit words, and the space has an advance but no rows.
    FontImage img;
    img.glyphs['A'] = {8, 0, 6, {0x3F, 0x21, 0x21, 0x1E}};
    img.glyphs['W'] = {9, -1, 40, std::vector<uint64_t>(3, FontImage::Ones(40))};
    img.glyphs['.'] = {3, 0, 1, {1}};
    img.glyphs[' '] = {4, 0, 0, {}};
    return img;
}

// A byte image written to a private temporary file, removed afterwards.
struct TempFile {
    // The destructor removes this file, so the object has to stay in scope until the load has
    // finished.
    std::string path;
    explicit TempFile(const std::vector<uint8_t>& bytes) {
        // mkstemp writes the chosen name over the X's, which is why this is a writable array and
        // path is copied from it only after the call.
        char name[] = "/tmp/zolt_fontXXXXXX";
        const int fd = mkstemp(name);
        path = name;
        if (fd >= 0) {
            // An empty image skips the write and leaves a file of length zero, so the file loader
            // gets the empty case too.
            if (!bytes.empty() && write(fd, bytes.data(), bytes.size()) < 0) path.clear();
            close(fd);
        }
    }
    ~TempFile() { std::remove(path.c_str()); }
};

void PutField(std::vector<uint8_t>& b, size_t at, uint32_t v) { PutLe32(b.data() + at, v); }
// The entries follow a 128-byte header, 8 bytes each: 'A' is 65, so its entry starts at 128 + 520
// = 648. Within an entry the bitmap offset is at +0, advance at +4, vertical offset at +5, row
// count at +6 and width at +7.
size_t EntryAt(int c) { return 128 + 8 * size_t(c); }

// Loads through both loaders; a refusal must leave the record as it was.
int LoadBoth(const std::vector<uint8_t>& bytes, const std::string& what) {
    // Distinct non-zero values make a partly filled record show up in the byte comparison after a
    // refusal. GlyphTable stays null, so a refused record can still be passed to FreeFont.
    Font sentinel{};
    sentinel.Height = 77;
    sentinel.TabWidth = 3;
    sentinel.CursorX = 5;
    sentinel.Color = 0x1234;
    int results[2];
    for (int fromFile = 0; fromFile < 2; ++fromFile) {
        Font f = sentinel;
        if (fromFile) {
            TempFile t(bytes);
            results[1] = LoadFontFile(&f, t.path.c_str());
        } else {
            results[0] = LoadFont(&f, bytes.data(), static_cast<uint32_t>(bytes.size()));
        }
        if (results[fromFile] == 0) {
            EXPECT_EQ(std::memcmp(&f, &sentinel, sizeof f), 0) << what << " changed the record";
        }
        FreeFont(&f);
    }
    EXPECT_EQ(results[0], results[1]) << what << ": memory and file loaders disagree";
    return results[0];
}

}  // namespace

TEST(FontLoad, FillsMetricsAndKeepsCursorAndColour) {
    FontImage img = SmallFont();
    img.height = 13;
    img.top = 9;
    img.centre = -2;
    img.rtl = 1;
    const auto bytes = img.Bytes();
    Font f{};
    // Cursor and colour are set before the load because the loader must leave them alone, while it
    // overwrites the metrics.
    f.CursorX = 11;
    f.CursorY = -12;
    f.Color = 0xBEEF;
    ASSERT_EQ(LoadFont(&f, bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
    EXPECT_NE(f.GlyphTable, nullptr);
    EXPECT_EQ(f.Height, 13);
    EXPECT_EQ(f.LineStep, 13);
    EXPECT_EQ(f.TopOffset, 9);
    EXPECT_EQ(f.CenterOffset, -2);
    EXPECT_EQ(f.RightToLeft, 1);
    // The image has no field for the tab width; 8 comes from the loader.
    EXPECT_EQ(f.TabWidth, 8);
    EXPECT_EQ(f.CursorX, 11);
    EXPECT_EQ(f.CursorY, -12);
    EXPECT_EQ(f.Color, 0xBEEFu);
    const Glyph& w = f.GlyphTable['W'];
    EXPECT_EQ(w.Advance, 9);
    EXPECT_EQ(w.OffsetY, -1);
    EXPECT_EQ(w.Rows, 3);
    EXPECT_EQ(w.Width, 40);
    // Bitmaps are resolved to addresses inside the block's glyph data.
    const auto* data = reinterpret_cast<const uint8_t*>(f.GlyphTable + 256);
    EXPECT_EQ(f.GlyphTable['A'].Bitmap, data + GetLe32(bytes.data() + EntryAt('A')));
    // 'A' is 6 pixels wide, so a row takes 4 bytes and this reads its second row from the bottom,
    // 0x21.
    EXPECT_EQ(GetLe32(f.GlyphTable['A'].Bitmap + 4), 0x21u);
    FreeFont(&f);
}

TEST(FontLoad, AcceptedImages) {
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> make;
    } cases[] = {
        {"header only, no glyphs, size 0", [] {
             auto b = FontImage{}.Bytes();
             EXPECT_EQ(b.size(), 2176u);
             return b;
         }},
        {"entry 0 is neither counted nor checked", [] {
             auto b = SmallFont().Bytes();
             // Offset, row count and width are all values that would get any other entry refused.
             PutField(b, EntryAt(0), 0xFFFFFFFF);
             b[EntryAt(0) + 6] = 200;
             b[EntryAt(0) + 7] = 255;
             return b;
         }},
        {"bytes after the glyph data", [] {
             auto b = SmallFont().Bytes();
             b.resize(b.size() + 17, 0xAA);
             return b;
         }},
        {"glyph data placed after a gap", [] {
             auto b = SmallFont().Bytes();
             // The five extra bytes move the glyph data to 2181, which also takes it off a
             // four-byte boundary.
             b.insert(b.begin() + 2176, 5, 0);
             PutField(b, 12, 2181);
             return b;
         }},
        {"zero-row glyph with any offset", [] {
             auto b = SmallFont().Bytes();
             PutField(b, EntryAt(' '), 0xFFFFFFF0);
             return b;
         }},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadBoth(c.make(), c.what), 1) << c.what;
}

TEST(FontLoad, SizeFieldCountsOneOrTwoWordsPerRow) {
    // A row takes 4 bytes up to 32 pixels and 8 bytes above, so ten rows need 40 at width 32 and
    // 80 at width 33. A width of 0 still costs one word per row: 3 rows make 12 bytes.
    struct Case { uint8_t width, rows; uint32_t bytes; } cases[] = {
        {32, 10, 40}, {33, 10, 80}, {64, 10, 80}, {0, 3, 12}, {1, 255, 1020},
    };
    for (const auto& c : cases) {
        FontImage img;
        img.glyphs['x'] = {5, 0, c.width, std::vector<uint64_t>(c.rows, 1)};
        auto b = img.Bytes();
        EXPECT_EQ(GetLe32(b.data() + 8), c.bytes);
        EXPECT_EQ(LoadBoth(b, "exact size"), 1) << int(c.width);
        // The size field and the data shrink together, so they still agree with each other and the
        // refusal has to come from the sum over the glyph entries.
        PutField(b, 8, c.bytes - 4);
        b.resize(b.size() - 4);
        EXPECT_EQ(LoadBoth(b, "size short by a row"), 0) << int(c.width);
    }
}

TEST(FontLoad, RefusedImages) {
    // Each case spoils a fresh copy of this image, and the last check of the test loads it
    // untouched, so a refusal is due to the spoiling alone.
    const auto good = SmallFont().Bytes();
    const uint32_t size = GetLe32(good.data() + 8);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"header cut short", [](auto& b) { b.resize(2175); }},
        {"wrong magic", [](auto& b) { b[3] = 'X'; }},
        {"size field larger than the glyphs", [](auto& b) { PutField(b, 8, GetLe32(&b[8]) + 4); }},
        {"size field smaller than the glyphs", [](auto& b) { PutField(b, 8, GetLe32(&b[8]) - 4); }},
        {"glyph data cut short", [](auto& b) { b.pop_back(); }},
        {"data offset beyond the image", [](auto& b) { PutField(b, 12, 0x00100000); }},
        {"data offset wrapping in 32 bits", [size](auto& b) { PutField(b, 12, 0u - size + 16); }},
        {"data offset at the far end", [](auto& b) { PutField(b, 12, 0xFFFFFFFF); }},
        {"glyph wider than 64 pixels", [](auto& b) { b[EntryAt('W') + 7] = 65; }},
        {"glyph 255 pixels wide", [](auto& b) { b[EntryAt('W') + 7] = 255; }},
        {"bitmap starting at the data end", [size](auto& b) { PutField(b, EntryAt('.'), size); }},
        {"bitmap running past the data end", [size](auto& b) { PutField(b, EntryAt('A'), size - 8); }},
        {"bitmap offset wrapping in 32 bits", [](auto& b) { PutField(b, EntryAt('A'), 0xFFFFFFFC); }},
        {"rows added without data", [](auto& b) {
             // The row count goes from 1 to 255 and the size field grows by the matching 254 * 4
             // bytes. The two agree, so only the length of the image gives the missing data away.
             b[EntryAt('.') + 6] = 255;
             PutField(b, 8, GetLe32(&b[8]) + 254 * 4);
         }},
    };
    for (const auto& c : cases) {
        auto b = good;
        c.spoil(b);
        EXPECT_EQ(LoadBoth(b, c.what), 0) << c.what;
    }
    EXPECT_EQ(LoadBoth(good, "unspoilt"), 1);
}

TEST(FontLoad, MissingFileIsRefused) {
    Font f{};
    EXPECT_EQ(LoadFontFile(&f, "/nonexistent/dir/hello.chr"), 0);
    EXPECT_EQ(f.GlyphTable, nullptr);
}

// A FIFO (which an open that waits for a writer would hang on), a directory
// and a device are refused at once.
TEST(FontLoad, OnlyRegularFilesAreRead) {
    const NonRegularEntries entries;
    for (const std::string& path : entries.Paths()) {
        Font f{};
        EXPECT_EQ(LoadFontFile(&f, path.c_str()), 0) << path;
        EXPECT_EQ(f.GlyphTable, nullptr);
    }
}

// Every truncation, and bytes of the header garbled at random: the loader
// refuses or yields a font whose every glyph can be drawn and measured.
TEST(FontLoad, HostileImagesNeverReachOutsideTheirData) {
    const auto good = SmallFont().Bytes();
    Target16 t(64, 16);
    int loaded = 0;
    auto exercise = [&](const std::vector<uint8_t>& b) {
        Font f{};
        if (!LoadFont(&f, b.data(), static_cast<uint32_t>(b.size()))) return;
        ++loaded;
        SetFont(&f);
        char all[256];
        // Character 0 is left out since it ends the string; the other 255 are all drawn and
        // measured.
        for (int c = 1; c < 256; ++c) all[c - 1] = static_cast<char>(c);
        all[255] = 0;
        TextState.CursorX = 2;
        TextState.CursorY = 4;
        DrawText16(all);
        TextFitCount(all, 50);
        FreeFont(&f);
    };
    for (size_t n = 0; n <= good.size(); ++n) {
        exercise(std::vector<uint8_t>(good.begin(), good.begin() + n));
    }
    // A fixed seed and wrapping unsigned arithmetic give the same images on every run, so a
    // failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 3000; ++i) {
        auto b = good;
        for (int k = 0; k < 2; ++k) {
            const uint32_t r = next();
            // Mostly the glyph entries of the drawn characters, now and then
            // the size and offset fields.
            const size_t at = (r & 7) == 0 ? 8 + (r >> 8) % 8
                                            : EntryAt("AW. "[(r >> 4) & 3]) + (r >> 8) % 8;
            b[at] = static_cast<uint8_t>(next() >> 24);
        }
        // Garbled row counts and widths mostly break the size check, and the image would be
        // refused before a glyph is drawn. Recomputing the sum, without entry 0 as the loader
        // does, and resizing the data lets many of them through to the drawing code.
        if (next() & 3) {  // mostly keep the size field and the data length in step
            uint32_t sum = 0;
            for (int c = 1; c < 256; ++c) sum += b[EntryAt(c) + 6] * GlyphRowBytes(b[EntryAt(c) + 7]);
            PutField(b, 8, sum);
            b.resize(2176 + sum, 0x55);
        }
        exercise(b);
    }
    // Without this the test could pass by having nearly every image refused and nothing drawn.
    EXPECT_GT(loaded, 500);  // garbled glyphs that load get drawn
    TextState = Font{};
}

TEST(FontState, SetFontCopiesTheWholeRecord) {
    FontGuard g;
    ASSERT_TRUE(g.Load(SmallFont()));
    TextState.CursorX = 99;
    SetFont(&g.f);  // zeroed record: cursor (0, 0), colour 0
    EXPECT_EQ(TextState.GlyphTable, g.f.GlyphTable);
    EXPECT_EQ(TextState.CursorX, 0);
    EXPECT_EQ(TextState.CursorY, 0);
    EXPECT_EQ(TextState.Color, 0u);
    // These changes go to TextState alone, so GetFont has to return the current state and not the
    // record given to SetFont.
    TextState.CursorY = -4;
    TextState.Color = 0xF800;
    Font out{};
    GetFont(&out);
    EXPECT_EQ(std::memcmp(&out, &TextState, sizeof out), 0);
    TextState = Font{};
}

TEST(FontState, FreeFontClearsMetricsButNotTabWidth) {
    FontGuard g, other;
    ASSERT_TRUE(g.Load(SmallFont()));
    ASSERT_TRUE(other.Load(SmallFont()));
    SetFont(&other.f);
    TextState.Color = 0x07E0;
    FreeFont(&g.f);
    EXPECT_EQ(g.f.GlyphTable, nullptr);
    EXPECT_EQ(g.f.Height, 0);
    EXPECT_EQ(g.f.LineStep, 0);
    EXPECT_EQ(g.f.TopOffset, 0);
    EXPECT_EQ(g.f.CenterOffset, 0);
    EXPECT_EQ(g.f.TabWidth, 8);
    // The text colour is reset even though the font being freed is not the current one.
    EXPECT_EQ(TextState.Color, 0u);
    EXPECT_EQ(TextState.GlyphTable, other.f.GlyphTable);  // another font stays current
    FreeFont(&g.f);                                        // freeing twice is harmless
    TextState = Font{};
}

TEST(FontState, FreeingTheCurrentFontStopsTextUsingIt) {
    Target16 t(32, 16);
    FontGuard g;
    ASSERT_TRUE(g.Load(SmallFont()));
    SetFont(&g.f);
    SetTextCursorColor(1, 1, 0xFFFF);
    FreeFont(&g.f);
    EXPECT_EQ(TextState.GlyphTable, nullptr);
    // Freeing the font reset the colour to 0. Unless it is set again, the count of 0xFFFF pixels
    // would be 0 even if glyphs were drawn.
    SetTextColor(0xFFFF);
    DrawText16("A.A");  // would read the freed block
    EXPECT_EQ(t.Count(0xFFFF), 0);
    EXPECT_EQ(TextState.CursorX, 1);
    EXPECT_EQ(TextWidth("AA"), 0);
    // Freeing the current record itself also releases its block.
    FontGuard h;
    ASSERT_TRUE(h.Load(SmallFont()));
    SetFont(&h.f);
    // SetFont copied the pointer, so both records refer to one block. Clearing this one leaves
    // TextState as the sole holder, and the guard's destructor then finds nothing to release a
    // second time.
    h.f = Font{};
    FreeFont(&TextState);
    EXPECT_EQ(TextState.GlyphTable, nullptr);
    TextState = Font{};
}
