// PCX reader on any bytes; an accepted image must survive a write and a
// second read unchanged.
#include "imagefiles/imagefiles.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Surface s{};
    Palette p{};
    if (!LoadPcxMem(&s, data, &p, static_cast<unsigned>(size))) return 0;
    std::vector<unsigned char> out(static_cast<size_t>(GetPcxMemSize(&s)));
    if (SavePcxMem(&s, out.data(), &p)) {
        Surface back{};
        Palette q{};
        if (!LoadPcxMem(&back, out.data(), &q, static_cast<unsigned>(out.size())) ||
            std::memcmp(back.Pixels, s.Pixels, static_cast<size_t>(s.Size)) != 0)
            std::abort();
        DestroySurface(&back);
    }
    DestroySurface(&s);
    return 0;
}
