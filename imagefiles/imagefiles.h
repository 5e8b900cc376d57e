// Image files: BMP, PCX, GIF, JPEG and PNG readers and the BMP, PCX and
// JPEG writers. Every reader yields a Surface (with a Palette for 8-bit images).
#pragma once

#include "imagefiles/bmp.h"
#include "imagefiles/bytes.h"
#include "imagefiles/gif.h"
#include "imagefiles/jpeg.h"
#include "imagefiles/pcx.h"
#include "imagefiles/png.h"
