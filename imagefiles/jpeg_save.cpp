/*
 * Writes a 16-bit RGB565 surface to a JPEG file through libjpeg, expanding one scanline at a time
 * into a single RGB row buffer. Buffer and file are acquired before the recovery point is set, so
 * a library error at any later step releases both in one branch.
 */
#include "imagefiles/jpeg.h"

#include <csetjmp>
#include <cstdint>
#include <cstdlib>

namespace {

void Rgb565RowToRgb(const uint16_t* in, JSAMPLE* out, int width) {
    for (int x = 0; x < width; ++x, out += 3) {
        const unsigned p = in[x];
        // The low bits stay 0: 0xFFFF becomes 248, 252, 248.
        out[0] = static_cast<JSAMPLE>((p & 0xF800) >> 8);
        out[1] = static_cast<JSAMPLE>((p & 0x07E0) >> 3);
        out[2] = static_cast<JSAMPLE>((p & 0x001F) << 3);
    }
}

}  // namespace

int SaveJpegFile(const Surface* S, const char* name, int quality) {
    if (!S || !S->Pixels || S->Bpp != 16 || S->Width <= 0 || S->Height <= 0 || !name) return 0;
    auto* row = static_cast<JSAMPLE*>(std::malloc(static_cast<size_t>(S->Width) * 3));
    if (!row) return 0;
    FILE* f = std::fopen(name, "wb");
    if (!f) {
        std::free(row);
        return 0;
    }
    jpeg_compress_struct cinfo{};
    JpegErrorRecord err{};
    cinfo.err = jpeg_std_error(&err.Manager);
    err.Manager.error_exit = JpegErrorExit;
    // Set before jpeg_create_compress, which can itself fail; the zeroed cinfo then gives the
    // destroy call nothing to free.
    if (setjmp(err.Recovery)) {
        // What was written stays in the file.
        std::free(row);
        jpeg_destroy_compress(&cinfo);
        std::fclose(f);
        return 0;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(S->Width);
    cinfo.image_height = static_cast<JDIMENSION>(S->Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it comes first; quality then rescales the default
    // tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto* in =
            reinterpret_cast<const uint16_t*>(S->Pixels + static_cast<size_t>(cinfo.next_scanline) * S->Pitch);
        Rgb565RowToRgb(in, row, S->Width);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // The destination reports write errors through the error exit.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(row);
    // Closing flushes the last buffered bytes, so a failure here fails the save.
    return std::fclose(f) == 0 ? 1 : 0;
}
