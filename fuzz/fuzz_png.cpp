// PNG loader on any bytes, through a file of this process's own.
#include "imagefiles/imagefiles.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/zolt_fuzz_png_" + std::to_string(getpid()) + ".png";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Surface s{};
    if (LoadPngFile(&s, path.c_str())) DestroySurface(&s);
    return 0;
}
