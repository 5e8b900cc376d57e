// PNG loading over libpng: the whole image is read into row buffers with
// the transformations palette to RGB, grey to 8 bits, tRNS to alpha, 16 to
// 8 bits, packing and interlace handling, then converted to RGB565.
#pragma once

#include "graphics/surface.h"

#include <cstdint>
#include <cstdio>

#include <png.h>

// The one PNG being read: filled by ReadPngFile, released by FreePngReader.
struct PngReadState {
    int InterlacePasses;
    uint8_t ColorType;         // the file's colour type; 2 for a palette image
    uint8_t Signature[8];
    png_uint_32 Width;
    png_uint_32 Height;
    png_bytepp Rows;           // Height row buffers of RowBytes bytes
    png_uint_32 RowsMade;      // row buffers allocated so far
    png_size_t RowBytes;
    uint8_t Channels;          // bytes per pixel of the rows as delivered
    png_infop Info;
    png_infop EndInfo;
    png_structp Read;
    uint8_t BitDepth;
    FILE* File;
    bool FileBorrowed;         // File belongs to the caller and stays open
};

extern PngReadState PngState;

// Reads the named PNG into a new 16-bit surface; 1 on success, 0 with S empty.
// Transparent pixels (alpha 0) become 0.
int LoadPngFile(Surface* S, const char* name);
// Reads the whole file into PngState; on success the state stays filled for
// the caller to convert and release.
int ReadPngFile(const char* name);
// The same on a file already open (read from its start), which the release
// leaves open.
int ReadPngStream(FILE* f);
int LoadPngStream(Surface* S, FILE* f);
// Frees the rows and the library records, closes the file, resets PngState.
void FreePngReader();
