/*
 * Measures an open file and reads it into one heap block; the by-name reader opens and closes the
 * file around the stream reader, which leaves its file open.
 */
#include "imagefiles/whole_file.h"

#include "graphics/image_budget.h"
#include "graphics/regular_file.h"

#include <cstdlib>

uint64_t FileLength(FILE* f) {
    long end = -1;
    const bool told = std::fseek(f, 0, SEEK_END) == 0 && (end = std::ftell(f)) >= 0;
    const bool back = std::fseek(f, 0, SEEK_SET) == 0;
    // An empty file gives 0 too, so callers cannot tell it from a failure.
    return told && back ? static_cast<uint64_t>(end) : 0;
}

bool ReadWholeStream(FILE* f, uint8_t** data, size_t* size, FileHeadCheck accept) {
    *data = nullptr;
    *size = 0;
    if (!f || std::fseek(f, 0, SEEK_SET) != 0) return false;
    if (accept) {
        uint8_t head[kFileHeadBytes];
        if (!accept(head, std::fread(head, 1, sizeof head, f))) return false;
    }
    // Measuring also rewinds, which undoes the head check's read.
    const uint64_t end = FileLength(f);
    if (end > INT32_MAX || !WithinImageBudget(end)) return false;
    const size_t n = static_cast<size_t>(end);
    // The spare byte keeps the request above zero for an empty file, where malloc(0) may return
    // null.
    auto* block = static_cast<uint8_t*>(std::malloc(n + 1));
    if (!block) return false;
    // A file that shrank meanwhile yields what was there.
    *size = std::fread(block, 1, n, f);
    *data = block;
    return true;
}

bool ReadWholeFile(const char* name, uint8_t** data, size_t* size, FileHeadCheck accept) {
    *data = nullptr;
    *size = 0;
    FILE* f = OpenRegularFile(name);
    if (!f) return false;
    const bool ok = ReadWholeStream(f, data, size, accept);
    std::fclose(f);
    return ok;
}
