#include "imagefiles/jpeg.h"

#include <csetjmp>

#include <jerror.h>

namespace {

// Fed when the data is used up: the library then sees a clean end of image
// and fills what is missing itself, after its "premature end" warning.
const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

}  // namespace

void JpegErrorExit(j_common_ptr cinfo) {
    auto* record = reinterpret_cast<JpegErrorRecord*>(cinfo->err);
    std::longjmp(record->Recovery, 1);
}

void JpegMemInitSource(j_decompress_ptr) {}
void JpegMemTermSource(j_decompress_ptr) {}

boolean JpegMemFillBuffer(j_decompress_ptr cinfo) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kFakeEndOfImage;
    cinfo->src->bytes_in_buffer = sizeof kFakeEndOfImage;
    return TRUE;
}

void JpegMemSkipData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    if (static_cast<unsigned long>(count) > src->bytes_in_buffer) {
        // A skip past the end leaves the buffer empty; the next read gets
        // the end-of-image marker.
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
        return;
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void SetJpegMemSource(j_decompress_ptr cinfo, const unsigned char* buffer, int size) {
    if (!cinfo->src) {
        cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    }
    jpeg_source_mgr* src = cinfo->src;
    src->init_source = JpegMemInitSource;
    src->fill_input_buffer = JpegMemFillBuffer;
    src->skip_input_data = JpegMemSkipData;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = JpegMemTermSource;
    src->next_input_byte = buffer;
    src->bytes_in_buffer = buffer && size > 0 ? static_cast<size_t>(size) : 0;
}
