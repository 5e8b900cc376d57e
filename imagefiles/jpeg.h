// JPEG loading from a file or from memory and JPEG saving, over libjpeg
// (API version 62). Library errors come back through a non-local jump to
// the recovery point of the error record.
#pragma once

#include "graphics/surface.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

// The library's standard error manager followed by the recovery point that
// JpegErrorExit jumps to, the size of the whole compressed stream when it is
// known (0 when not) and, for a file source, the open file. From these
// DecodeJpeg learns how many bytes follow the headers, which bounds the
// image size it accepts.
struct JpegErrorRecord {
    jpeg_error_mgr Manager;
    jmp_buf Recovery;
    uint64_t DataBytes;
    std::FILE* File;
};

// Decode into a new 16-bit RGB565 surface; 1 on success, 0 with S empty.
int LoadJpegFile(Surface* S, const char* name);
int LoadJpegMem(Surface* S, const unsigned char* buffer, int size);
// The file loader on a file already open (read from its start, left open).
int LoadJpegStream(Surface* S, std::FILE* f);

// Installs the in-memory source in a decompressor made by the caller. When
// the data runs out the source feeds an end-of-image marker, so the library
// never reads past the buffer.
void SetJpegMemSource(j_decompress_ptr cinfo, const unsigned char* buffer, int size);

// Reads the header and the image of a decompressor whose error manager is a
// JpegErrorRecord with its recovery point set and whose source is set, into
// a new 16-bit surface. Always destroys the decompressor. Only 1- and
// 3-component images are taken, none with more blocks than the data from
// the first scan on can code, and none whose surface and library buffers
// exceed the image memory budget (the library is held to it).
int DecodeJpeg(Surface* S, j_decompress_ptr cinfo);

// Encodes a 16-bit surface as a baseline JPEG file; 0 for any other surface.
int SaveJpegFile(const Surface* S, const char* name, int quality);

// The error exit given to the library: jumps to the recovery point with 1.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo);

// The in-memory source manager's entries.
void JpegMemInitSource(j_decompress_ptr cinfo);
void JpegMemTermSource(j_decompress_ptr cinfo);
boolean JpegMemFillBuffer(j_decompress_ptr cinfo);
void JpegMemSkipData(j_decompress_ptr cinfo, long count);
