#include "imagefiles/jpeg.h"

#include "imagefiles/bytes.h"

#include <csetjmp>
#include <cstdint>

namespace {

// Scanlines asked of the library per call; the batch is converted while it
// is still in the cache.
constexpr int kBatchRows = 16;

uint16_t Pack565(unsigned r, unsigned g, unsigned b) {
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

// Four pixels at a time from three little-endian words (R0 G0 B0 R1 | G1 B1
// R2 G2 | B2 R3 G3 B3), each channel cut to its bits in place; the rest one
// by one.
void RgbRowTo565(const JSAMPLE* in, uint16_t* out, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4, in += 12) {
        const uint32_t w0 = GetLe32(in), w1 = GetLe32(in + 4), w2 = GetLe32(in + 8);
        const uint32_t p0 = ((w0 & 0xF8) << 8) | ((w0 >> 5) & 0x7E0) | ((w0 >> 19) & 0x1F);
        const uint32_t p1 = ((w0 >> 16) & 0xF800) | ((w1 << 3) & 0x7E0) | ((w1 >> 11) & 0x1F);
        const uint32_t p2 = ((w1 >> 8) & 0xF800) | ((w1 >> 21) & 0x7E0) | ((w2 >> 3) & 0x1F);
        const uint32_t p3 = (w2 & 0xF800) | ((w2 >> 13) & 0x7E0) | (w2 >> 27);
        out[x] = static_cast<uint16_t>(p0);
        out[x + 1] = static_cast<uint16_t>(p1);
        out[x + 2] = static_cast<uint16_t>(p2);
        out[x + 3] = static_cast<uint16_t>(p3);
    }
    for (; x < width; ++x, in += 3) out[x] = Pack565(in[0], in[1], in[2]);
}

void GreyRowTo565(const JSAMPLE* in, uint16_t* out, int width) {
    for (int x = 0; x < width; ++x) out[x] = Pack565(in[x], in[x], in[x]);
}

uint16_t* SurfaceRow(const Surface* S, JDIMENSION k) {
    return reinterpret_cast<uint16_t*>(S->Pixels + static_cast<size_t>(k) * S->Pitch);
}

// The loaders' shared frame: the decompressor with its error record. The
// caller fills the source between Prepare and DecodeJpeg.
void PrepareDecompressor(jpeg_decompress_struct* cinfo, JpegErrorRecord* err) {
    cinfo->err = jpeg_std_error(&err->Manager);
    err->Manager.error_exit = JpegErrorExit;
}

}  // namespace

int DecodeJpeg(Surface* S, j_decompress_ptr cinfo) {
    jpeg_read_header(cinfo, TRUE);
    const int width = static_cast<int>(cinfo->image_width);
    const int height = static_cast<int>(cinfo->image_height);
    const int components = cinfo->num_components;
    if (width <= 0 || height <= 0 || (components != 1 && components != 3)) {
        jpeg_destroy_decompress(cinfo);
        return 0;
    }
    if (!CreateSurface(S, width, height, 16)) {
        jpeg_destroy_decompress(cinfo);
        return 0;
    }
    jpeg_start_decompress(cinfo);
    // The default output (RGB for three components, grey for one, scale 1/1)
    // is what the conversion below reads; anything else is refused.
    if (cinfo->output_components != components || cinfo->output_width != cinfo->image_width ||
        cinfo->output_height != cinfo->image_height) {
        jpeg_destroy_decompress(cinfo);
        DestroySurface(S);
        return 0;
    }
    // Taken from the library's image pool, so a jump back frees it too.
    JSAMPARRAY rows = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                   cinfo->output_width * components, kBatchRows);
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION k = cinfo->output_scanline;
        const JDIMENSION n = jpeg_read_scanlines(cinfo, rows, kBatchRows);
        if (n == 0) {  // a source that cannot deliver: never spin
            jpeg_destroy_decompress(cinfo);
            DestroySurface(S);
            return 0;
        }
        for (JDIMENSION i = 0; i < n; ++i) {
            if (components == 3)
                RgbRowTo565(rows[i], SurfaceRow(S, k + i), width);
            else
                GreyRowTo565(rows[i], SurfaceRow(S, k + i), width);
        }
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return 1;
}

int LoadJpegFile(Surface* S, const char* name) {
    if (!S) return 0;
    DetachSurface(S);
    if (!name) return 0;
    FILE* f = std::fopen(name, "rb");
    if (!f) return 0;
    jpeg_decompress_struct cinfo{};
    JpegErrorRecord err;
    PrepareDecompressor(&cinfo, &err);
    if (setjmp(err.Recovery)) {
        jpeg_destroy_decompress(&cinfo);
        DestroySurface(S);
        std::fclose(f);
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    const int result = DecodeJpeg(S, &cinfo);
    std::fclose(f);
    return result;
}

int LoadJpegMem(Surface* S, const unsigned char* buffer, int size) {
    if (!S) return 0;
    DetachSurface(S);
    if (!buffer || size <= 1) return 0;
    jpeg_decompress_struct cinfo{};
    JpegErrorRecord err;
    PrepareDecompressor(&cinfo, &err);
    if (setjmp(err.Recovery)) {
        jpeg_destroy_decompress(&cinfo);
        DestroySurface(S);
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    SetJpegMemSource(&cinfo, buffer, size);
    return DecodeJpeg(S, &cinfo);
}
