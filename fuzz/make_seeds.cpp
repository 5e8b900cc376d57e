// Writes a small starting corpus for each fuzz target into DIR/pcx, DIR/gif,
// DIR/jpeg, DIR/png, DIR/bmp, DIR/font, DIR/kbmap and DIR/config (the
// folders must exist).
#include "graphics/graphics.h"
#include "imagefiles/imagefiles.h"
#include "tests/imagefiles/image_fixtures.h"
#include "tools/kbmap_writer.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shared by Put and Png, which prefix it to each name, so main must set it before the first seed
// of each group.
std::string dir;

// A failed write ends the whole run with status 1, so a missing folder stops it there; seeds
// already written stay on disk.
void Put(const std::string& name, const std::vector<unsigned char>& b) {
    if (!WriteFileBytes(dir + "/" + name, b)) std::exit(1);
}

// The caller owns the returned surface and must destroy it.
Surface Image(int w, int h, int bpp) {
    Surface s{};
    CreateSurface(&s, w, h, bpp);
    // The base value rises by 13 every seven bytes and wraps at 256, while every fifth byte gets
    // 0xC8 more: 200, 0, 0, 0, 0, 200, 0, 13. Bytes of 0xC0 and above matter to PCX, which can
    // store them only behind a run count.
    for (int i = 0; i < s.Size; ++i) s.Pixels[i] = static_cast<uint8_t>((i / 7) * 13 + (i % 5 == 0 ? 0xC8 : 0));
    return s;
}

// Every byte as its own 9-bit code, with a clear before the table would grow.
std::vector<unsigned char> LiteralGif(int w, int h, bool local) {
    GifParts g;
    for (int i = 0; i < 768; ++i) g.globalTable.push_back(static_cast<unsigned char>(i));
    g.control = true;
    g.width = static_cast<uint16_t>(w);
    g.height = static_cast<uint16_t>(h);
    if (local) {
        // 0x80 is the descriptor bit that announces a local colour table. That table runs down
        // from 255 where the global one runs up from 0, so using the wrong one changes the
        // colours.
        g.imageFlags = 0x80;
        for (int i = 0; i < 768; ++i) g.localTable.push_back(static_cast<unsigned char>(255 - i));
    }
    // 256 is the clear code and 257 the end code for 8-bit data.
    std::vector<int> codes = {256};
    for (int i = 0; i < w * h; ++i) {
        codes.push_back((i * 7) & 0xFF);
        // The first code after a clear adds no table entry, so 250 literals fill entries 258 to
        // 506. The table stays under 512 and the codes stay 9 bits wide. The 40 x 20 image clears
        // again after 250, 500 and 750 pixels.
        if ((i + 1) % 250 == 0) codes.push_back(256);
    }
    codes.push_back(257);
    g.codes = PackCodes9(codes);
    return GifFile(g);
}

std::vector<unsigned char> Jpeg(int w, int h, int comps, J_COLOR_SPACE cs, bool progressive) {
    return EncodeJpeg(
        w, h, comps, cs, 75, [&](int x, int y, int k) { return static_cast<uint8_t>((x * comps + k) * 5 + y * 3); },
        progressive, progressive ? 0 : 2);
}

void Png(const std::string& name, int type, int depth, bool interlace, bool trns) {
    PngImage p;
    p.width = 9;
    p.height = 7;
    p.colorType = type;
    p.depth = depth;
    p.interlaced = interlace;
    if (type == PNG_COLOR_TYPE_PALETTE)
        for (int i = 0; i < 16; ++i) p.palette.push_back({static_cast<png_byte>(i * 16), 40, static_cast<png_byte>(255 - i)});
    p.trns = trns;
    p.trnsAlpha = {0, 128};
    // Eight bytes a pixel is the widest case, 16-bit RGBA, so one buffer of 72 bytes serves every
    // type and depth. All rows share it, and it must outlive the write because the callback only
    // hands out its pointer.
    const std::vector<unsigned char> row(static_cast<size_t>(p.width) * 8, 0x5A);
    p.row = [&](int) { return row.data(); };
    if (!WritePngFile(dir + "/" + name, p)) std::exit(1);
}

void Bmps(const Palette& pal) {
    // BMP rows are padded to four bytes, and these widths vary the padding: 2, 3 and 1 bytes at 24
    // bits, 2, 1 and 3 at 8 bits. The width also names the file, so it must not repeat.
    for (auto [w, h] : {std::pair{2, 2}, std::pair{3, 5}, std::pair{13, 4}}) {
        Surface s = Image(w, h, 16);
        std::vector<unsigned char> b(static_cast<size_t>(GetBmp24MemSize(&s)));
        SaveBmp24Mem(&s, b.data());
        Put("bgr" + std::to_string(w), b);
        DestroySurface(&s);
        s = Image(w, h, 8);
        b.assign(static_cast<size_t>(GetBmp8MemSize(&s)), 0);
        SaveBmp8Mem(&s, b.data(), &pal);
        Put("pal" + std::to_string(w), b);
        DestroySurface(&s);
    }
}

// A font with glyphs for 'A' (8 wide), 'B' (40 wide) and a space.
std::vector<unsigned char> FontFile() {
    // 2176 is the 128-byte header plus 256 glyph entries of 8 bytes; the bitmaps follow.
    std::vector<unsigned char> b(2176, 0);
    std::memcpy(b.data(), "FCHR", 4);
    b[4] = 12;
    b[5] = 2;
    b[6] = 1;
    const struct { int c, advance, rows, width; } glyphs[] = {{'A', 9, 10, 8}, {'B', 41, 3, 40}, {' ', 4, 0, 0}};
    uint32_t data = 0;
    for (const auto& g : glyphs) {
        unsigned char* e = b.data() + 128 + 8 * g.c;
        PutLe32(e, data);
        e[4] = static_cast<unsigned char>(g.advance);
        e[6] = static_cast<unsigned char>(g.rows);
        e[7] = static_cast<unsigned char>(g.width);
        // A row takes 4 bytes up to 32 pixels wide and 8 beyond. 'A' takes 40 bytes at offset 0,
        // 'B' 24 at offset 40, and the space none at offset 64, the very end of the data.
        data += static_cast<uint32_t>(g.rows * (g.width > 32 ? 8 : 4));
    }
    PutLe32(b.data() + 8, data);
    PutLe32(b.data() + 12, 2176);
    for (uint32_t i = 0; i < data; ++i) b.push_back(static_cast<unsigned char>(i * 37 + 1));
    return b;
}

std::vector<unsigned char> KbMapFile() {
    KbMapSetSpec plain{0x0003, 0, 1, {{0x10, 'a'}, {0x11, 'z'}, {0x12, 'e'}}};
    KbMapSetSpec shifted{0x0003, 0, 0, {{0x10, 'A'}, {0x11, 'Z'}}};
    // Code 0x12 gives 'e' in the plain set and 0xEA, the Latin-1 e with circumflex, here, so one
    // key has a result both with and without the dead key.
    KbMapDeadKeySpec circ{0, 0, 1, 0x1A, '^', {KbMapSetSpec{0, 0, 1, {{0x12, 0xEA}}}}};
    return BuildKbMap({plain, shifted}, {circ});
}

// The terminating zero is left out of the seed.
std::vector<unsigned char> Text(const char* t) { return std::vector<unsigned char>(t, t + std::strlen(t)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const std::string root = argv[1];
    dir = root + "/pcx";
    Palette pal{};
    // The first and third components run in opposite directions, so swapping them changes the
    // palette.
    for (int i = 0; i < 256; ++i) pal.Entries[i] = {static_cast<uint8_t>(i), 9, static_cast<uint8_t>(255 - i), 0};
    for (auto [w, h] : {std::pair{2, 2}, std::pair{17, 5}, std::pair{64, 3}}) {
        Surface s = Image(w, h, 8);
        std::vector<unsigned char> b(static_cast<size_t>(GetPcxMemSize(&s)));
        SavePcxMem(&s, b.data(), &pal);
        Put("seed" + std::to_string(w), b);
        DestroySurface(&s);
    }
    dir = root + "/gif";
    Put("plain", LiteralGif(12, 9, false));
    Put("local", LiteralGif(40, 20, true));
    dir = root + "/jpeg";
    Put("rgb", Jpeg(24, 17, 3, JCS_RGB, false));
    Put("grey", Jpeg(9, 30, 1, JCS_GRAYSCALE, false));
    Put("progressive", Jpeg(33, 16, 3, JCS_RGB, true));
    dir = root + "/png";
    // Nine 1-bit pixels spill into a second byte, leaving a partly used one at the end of each
    // row.
    Png("grey1", PNG_COLOR_TYPE_GRAY, 1, false, false);
    Png("grey16", PNG_COLOR_TYPE_GRAY, 16, true, false);
    Png("greytrns", PNG_COLOR_TYPE_GRAY, 8, false, true);
    Png("ga", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false);
    Png("rgb", PNG_COLOR_TYPE_RGB, 8, true, false);
    Png("rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false);
    Png("pal", PNG_COLOR_TYPE_PALETTE, 4, false, true);
    dir = root + "/bmp";
    Bmps(pal);
    dir = root + "/font";
    Put("three", FontFile());
    dir = root + "/kbmap";
    Put("circ", KbMapFile());
    dir = root + "/config";
    Put("all", Text("[VideoMode]\n800,600\n[MousePosition]\n0.25,0.75\n[KeyBWaitPageUP]\n1,0.5\n"
                    "[KeyBWaitPageDOWN]\n1,0.3\n[KeyBWaitStartScroll]\n0.2\n[SmoothDownSize]\n1,0.6,0.2\n"
                    "[SmoothZoom]\n1,1.8,4 ; zoom\n[MsWheelScrollDir]\n-1\n[DefaultTypeOpen]\n3\n"
                    "[EnableDefaultMultiLoad]\n1\n[ImageDisplayMode]\n2\n[CheckWinNT]\n0\n"));
    // Most sections are absent and the two present come in the opposite order to the full seed.
    Put("short", Text("[SmoothZoom]\n0,0.5\n\n[VideoMode]\n1,1\n"));
    return 0;
}
