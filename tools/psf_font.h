// Reader of the Linux console's PSF bitmap fonts (versions 1 and 2, usually
// gzip-compressed) with their Unicode tables, for the font generator.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PsfFont {
    uint32_t Width = 0;     // pixels per row
    uint32_t Height = 0;    // rows per glyph
    uint32_t RowBytes = 0;  // bytes per row, leftmost pixel in the top bit
    uint32_t Count = 0;     // glyphs
    std::vector<uint8_t> Bits;            // Count glyphs of Height x RowBytes bytes
    std::map<uint32_t, uint32_t> Glyphs;  // code point -> first glyph that shows it

    bool Pixel(uint32_t glyph, uint32_t row, uint32_t col) const {
        const uint8_t byte = Bits[(size_t{glyph} * Height + row) * RowBytes + col / 8];
        return (byte >> (7 - col % 8)) & 1;
    }
};

// The whole decompressed content of a gzip (or plain) file, at most `limit`
// bytes; false when it cannot be read or is larger.
bool ReadGzipFile(const char* path, size_t limit, std::vector<uint8_t>* out);

// Parses a PSF image; false with a reason when it is malformed, has no
// Unicode table or is wider than 64 pixels.
bool ParsePsf(const std::vector<uint8_t>& bytes, PsfFont* out, std::string* error);
