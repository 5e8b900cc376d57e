#include "imagefiles/jpeg.h"

#include "imagefiles/rgb565_rows.h"
#include "imagefiles/whole_file.h"

#include <csetjmp>
#include <cstdint>

namespace {

// Scanlines asked of the library per call; the batch is converted while it
// is still in the cache.
constexpr int kBatchRows = 16;

uint16_t* SurfaceRow(const Surface* S, JDIMENSION k) {
    return reinterpret_cast<uint16_t*>(S->Pixels + static_cast<size_t>(k) * S->Pitch);
}

// Huffman-coded data needs at least one bit per 8 x 8 block and component,
// so no real image has more than 512 pixels per byte of data; the limit
// leaves room for arithmetic coding. A header that claims far more is a lie
// that would make the library and the surface allocate for nothing.
constexpr uint64_t kMaxPixelsPerByte = 4096;

bool CodableSize(const JpegErrorRecord* err, uint64_t width, uint64_t height) {
    return err->DataBytes == 0 || width * height <= kMaxPixelsPerByte * err->DataBytes;
}

// The loaders' shared frame: the decompressor with its error record. The
// caller fills the source between Prepare and DecodeJpeg.
void PrepareDecompressor(jpeg_decompress_struct* cinfo, JpegErrorRecord* err, uint64_t dataBytes) {
    cinfo->err = jpeg_std_error(&err->Manager);
    err->Manager.error_exit = JpegErrorExit;
    err->DataBytes = dataBytes;
}

}  // namespace

int DecodeJpeg(Surface* S, j_decompress_ptr cinfo) {
    jpeg_read_header(cinfo, TRUE);
    const int width = static_cast<int>(cinfo->image_width);
    const int height = static_cast<int>(cinfo->image_height);
    const int components = cinfo->num_components;
    if (width <= 0 || height <= 0 || (components != 1 && components != 3) ||
        !CodableSize(reinterpret_cast<const JpegErrorRecord*>(cinfo->err), cinfo->image_width,
                     cinfo->image_height)) {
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
    JpegErrorRecord err{};
    PrepareDecompressor(&cinfo, &err, FileLength(f));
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
    JpegErrorRecord err{};
    PrepareDecompressor(&cinfo, &err, static_cast<uint64_t>(size));
    if (setjmp(err.Recovery)) {
        jpeg_destroy_decompress(&cinfo);
        DestroySurface(S);
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    SetJpegMemSource(&cinfo, buffer, size);
    return DecodeJpeg(S, &cinfo);
}
