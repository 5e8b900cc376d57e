// Reading a whole file into one heap block, for the readers that parse from
// memory. The block is sized from the file's real length, not from any field.
#pragma once

#include <cstddef>
#include <cstdint>

// Opens name ("rb") and reads all of it into a new malloc block (freed by the
// caller with free) of *size bytes. False, with nothing allocated, when the
// file cannot be opened, its length exceeds the int32 range or the memory is
// not there.
bool ReadWholeFile(const char* name, uint8_t** data, size_t* size);
