// Image files made for the tests, the benchmarks and the fuzz seeds: JPEG
// written by libjpeg into memory, PNG written by libpng into a file, and GIF
// put together from its parts (tools/gif_writer.h) with the codes split into
// sub-blocks.
#pragma once

#include "imagefiles/imagefiles.h"
#include "tools/gif_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// Writes the bytes to a new file; false when it cannot be written.
inline bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && written;
}

// Sample c of the pixel at (x, y).
using JpegSampler = std::function<uint8_t(int x, int y, int c)>;

// A JPEG written by the library into memory with its defaults, the quality
// given, optionally progressive and with a restart interval in MCU rows.
inline std::vector<uint8_t> EncodeJpeg(int w, int h, int components, J_COLOR_SPACE space, int quality,
                                       const JpegSampler& at, bool progressive = false,
                                       unsigned restartInterval = 0) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = components;
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    c.restart_interval = restartInterval;
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * static_cast<size_t>(components));
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < components; ++k)
                row[static_cast<size_t>(x) * components + k] = at(x, static_cast<int>(c.next_scanline), k);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> b(out, out + size);
    std::free(out);
    return b;
}

// A PNG as libpng is asked to write it.
struct PngImage {
    int width = 0, height = 0;
    int colorType = PNG_COLOR_TYPE_GRAY;
    int depth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;  // a PLTE chunk when not empty
    bool trns = false;               // a tRNS chunk with the two below
    std::vector<png_byte> trnsAlpha;  // the palette entries' alpha
    png_color_16 trnsKey{};          // the clear grey level or colour
    int compressionLevel = -1;       // -1 leaves the library's default
    // Row y, packed at the image's depth.
    std::function<const png_byte*(int y)> row;
};

// Writes the image through libpng, every pass of an interlaced one; false
// when the file cannot be opened.
inline bool WritePngFile(const std::string& path, const PngImage& p) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    if (p.compressionLevel >= 0) png_set_compression_level(png, p.compressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), p.depth,
                 p.colorType, p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), static_cast<int>(p.palette.size()));
    if (p.trns) png_set_tRNS(png, info, p.trnsAlpha.data(), static_cast<int>(p.trnsAlpha.size()), &p.trnsKey);
    png_write_info(png, info);
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass)
        for (int y = 0; y < p.height; ++y) png_write_row(png, p.row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// 9-bit codes packed by hand, least significant bit first.
inline std::vector<uint8_t> PackCodes9(const std::vector<int>& codes) {
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (int c : codes) {
        bits |= static_cast<uint32_t>(c) << count;
        count += 9;
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count) out.push_back(static_cast<uint8_t>(bits));
    return out;
}
