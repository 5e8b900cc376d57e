// Uncompressed Windows BMP files: 8 bits per pixel with a 256-entry colour
// table (an 8-bit surface and a Palette) and 24 bits per pixel (a 16-bit
// RGB565 surface). Readers and writers return 1 on success and 0 on failure.
#pragma once

#include "graphics/palette.h"
#include "graphics/surface.h"

#include <cstdio>

int LoadBmp8File(Surface* s, const char* name, Palette* p);
int LoadBmp8Mem(Surface* s, const unsigned char* buffer, Palette* p, unsigned length);
// The file reader on a file already open (read from its start, left open).
int LoadBmp8Stream(Surface* s, std::FILE* f, Palette* p);
int SaveBmp8File(const Surface* s, const char* name, const Palette* p);
int SaveBmp8Mem(const Surface* s, unsigned char* out, const Palette* p);
int GetBmp8MemSize(const Surface* s);  // bytes SaveBmp8Mem writes, 0 when it would refuse

int LoadBmp24File(Surface* s, const char* name);
int LoadBmp24Mem(Surface* s, const unsigned char* buffer, unsigned length);
int LoadBmp24Stream(Surface* s, std::FILE* f);
int SaveBmp24File(const Surface* s, const char* name);
int SaveBmp24Mem(const Surface* s, unsigned char* out);
int GetBmp24MemSize(const Surface* s);  // bytes SaveBmp24Mem writes, 0 when it would refuse
