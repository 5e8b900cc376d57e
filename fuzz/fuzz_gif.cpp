// GIF reader on any bytes, and the LZW decoder on the same bytes as a code
// stream into a small destination.
#include "imagefiles/imagefiles.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Surface s{};
    Palette p{};
    if (LoadGifMem(&s, data, &p, static_cast<unsigned>(size))) DestroySurface(&s);
    std::vector<unsigned char> out(size % 5000 + 1);
    LzwDecode(data, static_cast<unsigned>(size), out.data(), static_cast<unsigned>(out.size()));
    return 0;
}
