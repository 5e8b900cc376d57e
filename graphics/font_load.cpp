// The "FCHR" loaders. Header (2176 bytes, little-endian): magic, line height,
// top offset, centre offset, right-to-left flag, glyph data size and file
// offset, 112 reserved bytes, then 256 glyph entries of 8 bytes (bitmap
// offset into the glyph data, advance, vertical offset, rows, width).
#include "graphics/byte_order.h"
#include "graphics/checked_size.h"
#include "graphics/font.h"
#include "graphics/regular_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr int kEntriesAt = 128;
constexpr int kEntrySize = 8;

struct FontHeader {
    uint32_t dataSize;
    uint32_t dataOffset;
};

const uint8_t* EntryAt(const uint8_t* header, int c) { return header + kEntriesAt + kEntrySize * c; }

uint64_t BitmapBytes(const uint8_t* entry) {
    return uint64_t{entry[6]} * GlyphRowBytes(entry[7]);
}

// Magic, the size field against the sum of the glyph sizes, and every
// drawable glyph's bitmap inside the glyph data with a width the rows can
// hold. Character 0 is never drawn, so its entry is neither counted nor checked.
bool ParseHeader(const uint8_t* header, FontHeader* out) {
    if (std::memcmp(header, "FCHR", 4) != 0) return false;
    const uint32_t size = GetLe32(header + 8);
    uint64_t sum = 0;
    for (int c = 1; c < kFontGlyphCount; ++c) sum += BitmapBytes(EntryAt(header, c));
    if (sum != size) return false;
    for (int c = 1; c < kFontGlyphCount; ++c) {
        const uint8_t* e = EntryAt(header, c);
        if (e[7] > kFontMaxGlyphWidth) return false;
        if (e[6] != 0 && !RangeInside(GetLe32(e), BitmapBytes(e), size)) return false;
    }
    out->dataSize = size;
    out->dataOffset = GetLe32(header + 12);
    return true;
}

uint8_t* GlyphData(Glyph* block) { return reinterpret_cast<uint8_t*>(block + kFontGlyphCount); }

// One block: the 256 entries with their bitmap offsets turned into addresses
// inside the glyph data that follows them. The data itself is left for the
// caller to fill. A glyph without rows points at the data start (never read).
Glyph* AllocateBlock(const uint8_t* header, uint32_t dataSize) {
    const size_t bytes = sizeof(Glyph) * kFontGlyphCount + size_t{dataSize};
    auto* block = static_cast<Glyph*>(std::malloc(bytes));
    if (!block) return nullptr;
    uint8_t* data = GlyphData(block);
    for (int c = 0; c < kFontGlyphCount; ++c) {
        const uint8_t* e = EntryAt(header, c);
        Glyph& g = block[c];
        if (c == 0) {
            g.Bitmap = nullptr;
        } else {
            g.Bitmap = e[6] ? data + GetLe32(e) : data;
        }
        g.Advance = static_cast<int8_t>(e[4]);
        g.OffsetY = static_cast<int8_t>(e[5]);
        g.Rows = e[6];
        g.Width = e[7];
    }
    return block;
}

// The metrics come from the header; the cursor and the colour stay.
void FillRecord(Font* font, Glyph* block, const uint8_t* header) {
    font->GlyphTable = block;
    font->Height = header[4];
    font->LineStep = header[4];
    font->TopOffset = static_cast<int8_t>(header[5]);
    font->CenterOffset = static_cast<int8_t>(header[6]);
    font->RightToLeft = header[7];
    font->TabWidth = 8;
}

// A file offset past what fseek takes (a 32-bit long) cannot be reached.
bool SeekTo(std::FILE* f, uint32_t offset) {
    constexpr uint64_t kMaxSeek = static_cast<uint64_t>(std::numeric_limits<long>::max());
    if (offset > kMaxSeek) return false;
    return std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0;
}

}  // namespace

int LoadFont(Font* font, const void* data, uint32_t length) {
    if (length < kFontHeaderSize) return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    FontHeader h{};
    if (!ParseHeader(bytes, &h)) return 0;
    if (!RangeInside(h.dataOffset, h.dataSize, length)) return 0;
    Glyph* block = AllocateBlock(bytes, h.dataSize);
    if (!block) return 0;
    if (h.dataSize) std::memcpy(GlyphData(block), bytes + h.dataOffset, h.dataSize);
    FillRecord(font, block, bytes);
    return 1;
}

int LoadFontFile(Font* font, const char* path) {
    std::FILE* f = OpenRegularFile(path);
    if (!f) return 0;
    uint8_t header[kFontHeaderSize];
    FontHeader h{};
    Glyph* block = nullptr;
    bool ok = std::fread(header, 1, sizeof header, f) == sizeof header &&
              ParseHeader(header, &h) && (block = AllocateBlock(header, h.dataSize)) != nullptr &&
              SeekTo(f, h.dataOffset) &&
              std::fread(GlyphData(block), 1, h.dataSize, f) == h.dataSize;
    std::fclose(f);
    if (!ok) {
        std::free(block);
        return 0;
    }
    FillRecord(font, block, header);
    return 1;
}
