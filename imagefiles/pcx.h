// PCX images of 8 bits per pixel in one plane (version 5, 256-colour palette
// at the end of the file) and the PCX run-length code.
#pragma once

#include "graphics/palette.h"
#include "graphics/surface.h"

#include <cstdio>

// Readers: a new 8-bit surface and the palette; 1 on success, 0 with S empty.
int LoadPcxFile(Surface* S, const char* name, Palette* P);
int LoadPcxMem(Surface* S, const unsigned char* buffer, Palette* P, unsigned length);
// The file reader on a file already open (read from its start, left open).
int LoadPcxStream(Surface* S, std::FILE* f, Palette* P);

// Writers of an 8-bit surface; 0 for any other surface. SavePcxMem writes
// GetPcxMemSize(S) bytes into out.
int SavePcxFile(const Surface* S, const char* name, const Palette* P);
int SavePcxMem(const Surface* S, unsigned char* out, const Palette* P);
// Coded size of S plus 897 bytes of header, marker and palette; 0 unless S
// is an 8-bit surface with pixels.
int GetPcxMemSize(const Surface* S);

// Decodes the run-length code of source until count bytes are written or the
// source is used up. A run is cut at the end of the destination; a count byte
// without its value byte ends the data.
void RleDecode(const unsigned char* source, int sourceSize, unsigned char* destination, int count);
// Codes total bytes as rows of rowLength bytes (runs never cross a row end);
// returns the position after the last byte written.
unsigned char* RleEncode(unsigned char* destination, const unsigned char* pixels, int total,
                         int rowLength);
// The number of bytes that RleEncode writes for the same input.
int RleEncodedSize(const unsigned char* pixels, int total, int rowLength);
