// Reading a whole file into one heap block, for the readers that parse from
// memory, and the length of an open file, which every file reader measures.
// The block is sized from the file's real length, not from any field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "graphics/regular_file.h"

// Looks at the first bytes of a file (at most kFileHeadBytes, fewer when the
// file is shorter) and tells whether the reader wants the rest.
using FileHeadCheck = bool (*)(const uint8_t* head, size_t n);
constexpr size_t kFileHeadBytes = 16;

// Opens name (a regular file only, see graphics/regular_file.h) and reads
// all of it into a new malloc block (freed by the caller with free) of
// *size bytes. False, with nothing allocated, when the file cannot be
// opened, its head is refused by accept (when given), its length exceeds
// the int32 range or the image budget, or the memory is not there.
bool ReadWholeFile(const char* name, uint8_t** data, size_t* size, FileHeadCheck accept = nullptr);

// The same from a file already open, read from its start.
bool ReadWholeStream(FILE* f, uint8_t** data, size_t* size, FileHeadCheck accept = nullptr);

// Opens name as a regular file, gives the open file to read and closes it;
// 0 when the name cannot be opened as a regular file.
template <typename Read>
int ReadNamedFile(const char* name, Read read) {
    FILE* f = OpenRegularFile(name);
    if (!f) return 0;
    const int result = read(f);
    std::fclose(f);
    return result;
}

// The length of an open file, which is left at its start; 0 when the length
// cannot be told.
uint64_t FileLength(FILE* f);
