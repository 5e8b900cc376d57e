// Writes a small starting corpus for each fuzz target into DIR/pcx, DIR/gif,
// DIR/jpeg and DIR/png (the folders must exist).
#include "graphics/graphics.h"
#include "imagefiles/imagefiles.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string dir;

void Put(const std::string& name, const std::vector<unsigned char>& b) {
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!f) std::exit(1);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

Surface Image(int w, int h, int bpp) {
    Surface s{};
    CreateSurface(&s, w, h, bpp);
    for (int i = 0; i < s.Size; ++i) s.Pixels[i] = static_cast<uint8_t>((i / 7) * 13 + (i % 5 == 0 ? 0xC8 : 0));
    return s;
}

// Every byte as its own 9-bit code, with a clear before the table would grow.
std::vector<unsigned char> LiteralGif(int w, int h, bool local) {
    std::vector<unsigned char> b = {'G', 'I', 'F', '8', '9', 'a', 0, 1, 0, 1, 0x87, 0, 0};
    for (int i = 0; i < 768; ++i) b.push_back(static_cast<unsigned char>(i));
    b.insert(b.end(), {0x21, 0xF9, 4, 0, 0, 0, 0, 0});
    b.insert(b.end(), {',', 0, 0, 0, 0, static_cast<unsigned char>(w), 0, static_cast<unsigned char>(h), 0,
                       static_cast<unsigned char>(local ? 0x80 : 0)});
    if (local)
        for (int i = 0; i < 768; ++i) b.push_back(static_cast<unsigned char>(255 - i));
    std::vector<unsigned char> codes;
    uint32_t bits = 0;
    int count = 0, since = 0;
    auto put = [&](unsigned c) {
        bits |= c << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8) codes.push_back(static_cast<unsigned char>(bits));
    };
    put(256);
    for (int i = 0; i < w * h; ++i) {
        put(static_cast<unsigned>(i * 7) & 0xFF);
        if (++since == 250) {
            put(256);
            since = 0;
        }
    }
    put(257);
    if (count) codes.push_back(static_cast<unsigned char>(bits));
    b.push_back(8);
    for (size_t i = 0; i < codes.size(); i += 255) {
        const size_t n = codes.size() - i < 255 ? codes.size() - i : 255;
        b.push_back(static_cast<unsigned char>(n));
        b.insert(b.end(), codes.begin() + static_cast<long>(i), codes.begin() + static_cast<long>(i + n));
    }
    b.push_back(0);
    b.push_back(';');
    return b;
}

std::vector<unsigned char> Jpeg(int w, int h, int comps, J_COLOR_SPACE cs, bool progressive) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = comps;
    c.in_color_space = cs;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 75, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    c.restart_interval = progressive ? 0 : 2;
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w * comps));
    while (c.next_scanline < c.image_height) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>(i * 5 + c.next_scanline * 3);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<unsigned char> b(out, out + size);
    std::free(out);
    return b;
}

void Png(const std::string& name, int type, int depth, bool interlace, bool trns) {
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!f) std::exit(1);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    const int w = 9, h = 7;
    png_set_IHDR(png, info, w, h, depth, type, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_color pal[16];
        for (int i = 0; i < 16; ++i) pal[i] = {static_cast<png_byte>(i * 16), 40, static_cast<png_byte>(255 - i)};
        png_set_PLTE(png, info, pal, 16);
    }
    if (trns) {
        png_byte alpha[2] = {0, 128};
        png_color_16 key{};
        png_set_tRNS(png, info, alpha, 2, &key);
    }
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 8, 0x5A);
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass)
        for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const std::string root = argv[1];
    dir = root + "/pcx";
    Palette pal{};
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
    Png("grey1", PNG_COLOR_TYPE_GRAY, 1, false, false);
    Png("grey16", PNG_COLOR_TYPE_GRAY, 16, true, false);
    Png("greytrns", PNG_COLOR_TYPE_GRAY, 8, false, true);
    Png("ga", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false);
    Png("rgb", PNG_COLOR_TYPE_RGB, 8, true, false);
    Png("rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false);
    Png("pal", PNG_COLOR_TYPE_PALETTE, 4, false, true);
    return 0;
}
