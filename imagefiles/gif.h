// The first image of a 256-colour GIF, read into an 8-bit surface and a
// palette, and the GIF LZW decoder.
#pragma once

#include "graphics/palette.h"
#include "graphics/surface.h"

#include <cstdio>

// 1 on success, 0 with S empty. A damaged code stream is not a failure: what
// it decodes to is the image, and the pixels it does not reach are 0.
int LoadGifFile(Surface* S, const char* name, Palette* P);
int LoadGifMem(Surface* S, const unsigned char* buffer, Palette* P, unsigned length);
// The file reader on a file already open (read from its start, left open).
int LoadGifStream(Surface* S, std::FILE* f, Palette* P);

// Decodes a GIF code stream with 8-bit roots (9- to 12-bit codes, least
// significant bit first) into at most destinationSize bytes. Decoding stops
// at the end code, at the end of the code bytes, at a code that is not yet
// defined, or when the destination is full.
void LzwDecode(const unsigned char* codes, unsigned codeBytes, unsigned char* destination,
               unsigned destinationSize);
