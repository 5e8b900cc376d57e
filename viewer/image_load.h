// Reading an image file into a 16-bit surface by its content, whatever its
// name's extension says.
#pragma once

#include "graphics/palette.h"
#include "graphics/surface.h"

// Filled by the 8-bit readers: the palette of the last 8-bit image read.
extern Palette ImagePalette;

// The directory search finds the name as a file (hidden and system entries
// included); directories do not count.
bool FileExists(const char* name);

// Reads the named file into a new 16-bit surface in out. The readers are
// tried in the order 24-bit BMP, PNG, JPEG (16-bit results), then 8-bit BMP,
// GIF, PCX (8-bit results, converted through ImagePalette); the first that
// accepts the file wins; the file is opened once and every reader reads that
// one open file. False, with out empty, when the file is missing or is not
// a regular file (a FIFO or a device is refused at once, without waiting),
// no reader accepts it, or there is no memory for the 16-bit copy.
bool LoadImageByContent(const char* name, Surface* out);
