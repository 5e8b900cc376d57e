#include "imagefiles/jpeg.h"

#include "graphics/image_budget.h"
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

// Every block of a scan takes at least one bit of Huffman code (its DC
// difference), so the first scan's components can have no more blocks than
// eight per byte of the data from that scan on; arithmetic coding gets a
// wider bound. A header that claims more is a lie that would make the
// library and the surface allocate for nothing.
constexpr uint64_t kHuffmanBlocksPerByte = 8;
constexpr uint64_t kArithmeticBlocksPerByte = 64;
constexpr uint64_t kBlockBytes = sizeof(JBLOCK);

// Bytes of the stream after the headers, which the library has read up to
// the first scan's data; unknown (the largest value) when the record does
// not say how long the stream is.
uint64_t BytesFromFirstScan(j_decompress_ptr cinfo) {
    const auto* err = reinterpret_cast<const JpegErrorRecord*>(cinfo->err);
    if (err->DataBytes == 0) return UINT64_MAX;
    const uint64_t buffered = cinfo->src->bytes_in_buffer;
    if (!err->File) return buffered;
    const long at = std::ftell(err->File);
    if (at < 0) return UINT64_MAX;
    const uint64_t consumed = static_cast<uint64_t>(at) > buffered ? static_cast<uint64_t>(at) - buffered : 0;
    return err->DataBytes > consumed ? err->DataBytes - consumed : 0;
}

bool CodableSize(j_decompress_ptr cinfo) {
    const uint64_t bytes = BytesFromFirstScan(cinfo);
    if (bytes == UINT64_MAX) return true;
    uint64_t blocks = 0;
    for (int i = 0; i < cinfo->comps_in_scan; ++i) {
        const jpeg_component_info* c = cinfo->cur_comp_info[i];
        blocks += uint64_t{c->width_in_blocks} * c->height_in_blocks;
    }
    const uint64_t perByte = cinfo->arith_code ? kArithmeticBlocksPerByte : kHuffmanBlocksPerByte;
    return blocks <= perByte * bytes;
}

uint64_t RoundUp(uint64_t n, uint64_t step) { return step ? (n + step - 1) / step * step : n; }

// The whole-image coefficient buffer that progressive and multi-scan files
// need (what the library asks for, MCU rows rounded up), 0 for single-scan.
uint64_t CoefficientBytes(j_decompress_ptr cinfo) {
    if (!jpeg_has_multiple_scans(cinfo)) return 0;
    uint64_t bytes = 0;
    for (int i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info& c = cinfo->comp_info[i];
        bytes += RoundUp(c.width_in_blocks, c.h_samp_factor) * RoundUp(c.height_in_blocks, c.v_samp_factor) *
                 kBlockBytes;
    }
    return bytes;
}

// Silences the library's messages: a damaged or cut file is no news for the
// terminal, and the loader's 0 or its grey fill says what happened.
void NoMessage(j_common_ptr) {}

// The loaders' shared frame: the decompressor with its error record. The
// caller fills the source between Prepare and DecodeJpeg.
void PrepareDecompressor(jpeg_decompress_struct* cinfo, JpegErrorRecord* err, uint64_t dataBytes,
                         std::FILE* file) {
    cinfo->err = jpeg_std_error(&err->Manager);
    err->Manager.error_exit = JpegErrorExit;
    err->Manager.output_message = NoMessage;
    err->DataBytes = dataBytes;
    err->File = file;
}

}  // namespace

int DecodeJpeg(Surface* S, j_decompress_ptr cinfo) {
    jpeg_read_header(cinfo, TRUE);
    const int width = static_cast<int>(cinfo->image_width);
    const int height = static_cast<int>(cinfo->image_height);
    const int components = cinfo->num_components;
    if (width <= 0 || height <= 0 || (components != 1 && components != 3) || !CodableSize(cinfo)) {
        jpeg_destroy_decompress(cinfo);
        return 0;
    }
    // The surface and the library's whole-image buffer must fit the budget
    // together; the library is then held to what the surface leaves.
    const uint64_t surfaceBytes = uint64_t{cinfo->image_width} * cinfo->image_height * 2;
    const uint64_t budget = ImageMemoryBudget();
    if (surfaceBytes > budget || CoefficientBytes(cinfo) > budget - surfaceBytes) {
        jpeg_destroy_decompress(cinfo);
        return 0;
    }
    cinfo->mem->max_memory_to_use = static_cast<long>(budget - surfaceBytes);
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

int LoadJpegStream(Surface* S, FILE* f) {
    if (!S) return 0;
    DetachSurface(S);
    if (!f) return 0;
    jpeg_decompress_struct cinfo{};
    JpegErrorRecord err{};
    PrepareDecompressor(&cinfo, &err, FileLength(f), f);
    if (setjmp(err.Recovery)) {
        jpeg_destroy_decompress(&cinfo);
        DestroySurface(S);
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    return DecodeJpeg(S, &cinfo);
}

int LoadJpegFile(Surface* S, const char* name) {
    if (!S) return 0;
    DetachSurface(S);
    if (!name) return 0;
    return ReadNamedFile(name, [&](FILE* f) { return LoadJpegStream(S, f); });
}

int LoadJpegMem(Surface* S, const unsigned char* buffer, int size) {
    if (!S) return 0;
    DetachSurface(S);
    if (!buffer || size <= 1) return 0;
    jpeg_decompress_struct cinfo{};
    JpegErrorRecord err{};
    PrepareDecompressor(&cinfo, &err, static_cast<uint64_t>(size), nullptr);
    if (setjmp(err.Recovery)) {
        jpeg_destroy_decompress(&cinfo);
        DestroySurface(S);
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    SetJpegMemSource(&cinfo, buffer, size);
    return DecodeJpeg(S, &cinfo);
}
