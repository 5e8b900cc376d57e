#include "imagefiles/whole_file.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool ReadOpenFile(FILE* f, uint8_t** data, size_t* size, FileHeadCheck accept) {
    if (accept) {
        uint8_t head[kFileHeadBytes];
        if (!accept(head, std::fread(head, 1, sizeof head, f))) return false;
    }
    if (std::fseek(f, 0, SEEK_END) != 0) return false;
    const long end = std::ftell(f);
    if (end < 0 || end > INT32_MAX || std::fseek(f, 0, SEEK_SET) != 0) return false;
    const size_t n = static_cast<size_t>(end);
    auto* block = static_cast<uint8_t*>(std::malloc(n + 1));
    if (!block) return false;
    // A file that shrank meanwhile yields what was there.
    *size = std::fread(block, 1, n, f);
    *data = block;
    return true;
}

}  // namespace

bool ReadWholeFile(const char* name, uint8_t** data, size_t* size, FileHeadCheck accept) {
    *data = nullptr;
    *size = 0;
    if (!name) return false;
    FILE* f = std::fopen(name, "rb");
    if (!f) return false;
    const bool ok = ReadOpenFile(f, data, size, accept);
    std::fclose(f);
    return ok;
}
