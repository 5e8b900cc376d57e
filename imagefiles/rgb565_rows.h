// Rows of 8-bit samples packed to RGB565, for the JPEG and PNG loaders:
// each channel is cut to its top 5, 6 and 5 bits.
#pragma once

#include <cstdint>

// width pixels of R, G, B bytes.
void RgbRowTo565(const uint8_t* in, uint16_t* out, int width);
// width grey bytes, each giving R = G = B.
void GreyRowTo565(const uint8_t* in, uint16_t* out, int width);
