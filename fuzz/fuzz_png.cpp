// PNG loader on any bytes, through a file of this process's own. The CRC of
// every whole chunk is set right first, so that mutations reach past the
// library's chunk checks.
#include "imagefiles/imagefiles.h"

#include <zlib.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void FixChunkCrcs(std::vector<uint8_t>& b) {
    size_t pos = 8;
    while (pos + 12 <= b.size()) {
        const uint64_t n = Be32(&b[pos]);
        if (n > b.size() - pos - 12) break;
        const uLong crc = crc32(0, &b[pos + 4], static_cast<uInt>(n + 4));
        uint8_t* out = &b[pos + 8 + n];
        out[0] = static_cast<uint8_t>(crc >> 24);
        out[1] = static_cast<uint8_t>(crc >> 16);
        out[2] = static_cast<uint8_t>(crc >> 8);
        out[3] = static_cast<uint8_t>(crc);
        pos += 12 + n;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/zolt_fuzz_png_" + std::to_string(getpid()) + ".png";
    std::vector<uint8_t> bytes(data, data + size);
    FixChunkCrcs(bytes);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    Surface s{};
    if (LoadPngFile(&s, path.c_str())) DestroySurface(&s);
    return 0;
}
