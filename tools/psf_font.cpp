/*
 * Loads a console font in two steps: the file is decompressed into memory under a size limit, then
 * the bytes are parsed into packed glyph rows and a map from code point to glyph. The parser tells
 * the two PSF versions apart by their magic bytes, sets the dimensions, copies the bitmaps and
 * reads the Unicode table that starts right after them. The dimensions must be set before the
 * copy, which computes its sizes from them.
 */
#include "tools/psf_font.h"

#include "graphics/byte_order.h"
#include "graphics/checked_size.h"

#include <zlib.h>

namespace {

// With at most 8 bytes per row and 255 rows, a glyph takes no more than 2040 bytes, so Height *
// RowBytes stays far inside 32 bits.
constexpr uint32_t kMaxWidth = 64;
constexpr uint32_t kMaxHeight = 255;
constexpr uint32_t kMaxGlyphs = 65536;

// Version 1 table: per glyph, 16-bit code points ending in FFFF; FFFE starts
// the glyph's combining sequences, which are skipped.
bool ParseTable1(const uint8_t* p, size_t size, PsfFont* f) {
    size_t i = 0;
    for (uint32_t g = 0; g < f->Count; ++g) {
        bool inSequence = false;
        for (;;) {
            // Each glyph needs its own FFFF, so a table that ends early is an error rather than a
            // shorter list.
            if (i + 2 > size) return false;
            const uint16_t v = GetLe16(p + i);
            i += 2;
            if (v == 0xFFFF) break;
            if (v == 0xFFFE) inSequence = true;
            // emplace keeps an existing entry: if glyphs 5 and 9 both list the same code point,
            // the map stays at 5.
            if (!inSequence) f->Glyphs.emplace(v, g);
        }
    }
    return true;
}

// One UTF-8 character at p[*i]; false when it is cut short or malformed.
bool DecodeUtf8(const uint8_t* p, size_t size, size_t* i, uint32_t* cp) {
    const uint8_t b = p[*i];
    int extra = 0;
    if (b < 0x80) {
        *cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        *cp = b & 0x1F, extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        *cp = b & 0x0F, extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        *cp = b & 0x07, extra = 3;
    } else {
        return false;
    }
    // The whole character must fit before its continuation bytes are read; *i moves only on
    // success.
    if (!RangeInside(*i + 1, extra, size)) return false;
    // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 29h gives E9h, the
    // code point of é.
    for (int k = 1; k <= extra; ++k) {
        const uint8_t c = p[*i + k];
        if ((c & 0xC0) != 0x80) return false;
        *cp = (*cp << 6) | (c & 0x3F);
    }
    *i += 1 + extra;
    return true;
}

// Version 2 table: per glyph, UTF-8 characters ending in FF; FE starts a
// combining sequence, which is skipped.
bool ParseTable2(const uint8_t* p, size_t size, PsfFont* f) {
    size_t i = 0;
    for (uint32_t g = 0; g < f->Count; ++g) {
        bool inSequence = false;
        for (;;) {
            if (i >= size) return false;
            // FF and FE never occur in UTF-8, so they can serve as markers; they are tested first
            // because DecodeUtf8 rejects them.
            if (p[i] == 0xFF) {
                ++i;
                break;
            }
            if (p[i] == 0xFE) {
                inSequence = true;
                ++i;
                continue;
            }
            uint32_t cp = 0;
            if (!DecodeUtf8(p, size, &i, &cp)) return false;
            if (!inSequence) f->Glyphs.emplace(cp, g);
        }
    }
    return true;
}

// The glyph bitmaps of `count` glyphs of `charSize` bytes at `at`; returns the
// offset just after them, or 0 when they do not fit.
uint64_t TakeBitmaps(const std::vector<uint8_t>& bytes, uint64_t at, uint32_t charSize,
                     PsfFont* f) {
    int64_t total = 0;
    if (!CheckedMul(f->Count, charSize, INT32_MAX, &total)) return 0;
    if (!RangeInside(at, static_cast<uint64_t>(total), bytes.size())) return 0;
    f->Bits.clear();
    // Keep only the rows of each glyph (version 2 may pad a glyph's bitmap).
    const uint32_t used = f->Height * f->RowBytes;
    // Source glyphs lie charSize bytes apart but are stored without padding, which is the spacing
    // PsfFont::Pixel computes with.
    for (uint32_t g = 0; g < f->Count; ++g) {
        const auto* src = bytes.data() + at + uint64_t{g} * charSize;
        f->Bits.insert(f->Bits.end(), src, src + used);
    }
    return at + static_cast<uint64_t>(total);
}

}  // namespace

bool ReadGzipFile(const char* path, size_t limit, std::vector<uint8_t>* out) {
    gzFile gz = gzopen(path, "rb");
    if (!gz) return false;
    out->clear();
    uint8_t chunk[16384];
    bool ok = true;
    for (;;) {
        // gzread passes an uncompressed file through unchanged. It returns 0 at the end and a
        // negative value on error, which must be tested before the cast to size_t makes it huge.
        const int n = gzread(gz, chunk, sizeof chunk);
        if (n < 0 || out->size() + static_cast<size_t>(n) > limit) {
            ok = false;
            break;
        }
        if (n == 0) break;
        out->insert(out->end(), chunk, chunk + n);
    }
    gzclose(gz);
    return ok;
}

bool ParsePsf(const std::vector<uint8_t>& bytes, PsfFont* f, std::string* error) {
    const uint8_t* p = bytes.data();
    const size_t size = bytes.size();
    uint64_t tableAt = 0;
    bool hasTable = false;
    bool version2 = false;
    // Version 1 has a 4-byte header and is always 8 pixels wide, one byte per row. With 256 glyphs
    // of 16 rows the bitmaps take 4096 bytes, so the table starts at 4100.
    if (size >= 4 && p[0] == 0x36 && p[1] == 0x04) {
        f->Count = (p[2] & 0x01) ? 512 : 256;
        f->Width = 8;
        f->Height = p[3];
        f->RowBytes = 1;
        hasTable = (p[2] & 0x06) != 0;
        tableAt = TakeBitmaps(bytes, 4, f->Height, f);
    } else if (size >= 32 && GetLe32(p) == 0x864AB572u) {
        const uint32_t headerSize = GetLe32(p + 8), flags = GetLe32(p + 12);
        const uint32_t charSize = GetLe32(p + 20);
        f->Count = GetLe32(p + 16);
        f->Height = GetLe32(p + 24);
        f->Width = GetLe32(p + 28);
        if (f->Width == 0 || f->Width > kMaxWidth || f->Height > kMaxHeight ||
            f->Count > kMaxGlyphs) {
            *error = "unsupported glyph size or count";
            return false;
        }
        f->RowBytes = (f->Width + 7) / 8;
        // TakeBitmaps copies Height * RowBytes bytes from each glyph, so a smaller charSize would
        // make it read into the next glyph or past the last one.
        if (charSize < f->Height * f->RowBytes) {
            *error = "glyph size smaller than its rows";
            return false;
        }
        hasTable = (flags & 1) != 0;
        version2 = true;
        tableAt = TakeBitmaps(bytes, headerSize, charSize, f);
    } else {
        *error = "not a PSF font";
        return false;
    }
    if (tableAt == 0 || f->Height == 0) {
        *error = "truncated glyph bitmaps";
        return false;
    }
    if (!hasTable) {
        *error = "no Unicode table";
        return false;
    }
    f->Glyphs.clear();
    const bool ok = version2 ? ParseTable2(p + tableAt, size - tableAt, f)
                             : ParseTable1(p + tableAt, size - tableAt, f);
    if (!ok) *error = "malformed Unicode table";
    return ok;
}
