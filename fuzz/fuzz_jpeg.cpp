// JPEG memory loader on any bytes.
#include "imagefiles/imagefiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Surface s{};
    if (LoadJpegMem(&s, data, static_cast<int>(size > 1u << 30 ? 1u << 30 : size))) DestroySurface(&s);
    return 0;
}
