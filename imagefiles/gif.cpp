#include "imagefiles/gif.h"

#include "graphics/image_budget.h"
#include "imagefiles/bytes.h"
#include "imagefiles/rgb_triples.h"
#include "imagefiles/whole_file.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kHeaderSize = 13;
constexpr size_t kTableSize = 768;
constexpr size_t kDescriptorSize = 10;
constexpr uint64_t kMaxString = 4096;  // bytes of the longest LZW string
// A buffer must hold the header and a whole global table, present or not.
constexpr size_t kMinMemLength = kHeaderSize + kTableSize;

// Skips extension blocks ('!', label, sub-blocks up to a 0 length). False
// when one is cut short.
bool SkipExtensions(ByteReader& r) {
    for (;;) {
        const uint8_t* b = r.Peek(1);
        if (!b || *b != '!') return true;
        if (!r.Skip(2)) return false;
        for (;;) {
            uint8_t n;
            if (!r.U8(&n)) return false;
            if (n == 0) break;
            if (!r.Skip(n)) return false;
        }
    }
}

// Joins the image's data sub-blocks, after the code-size byte, into one
// code stream. Joining stops at a 0 length or at the end of the data; a
// last block cut short gives what is there. Returns the joined byte count.
size_t JoinSubBlocks(ByteReader& r, uint8_t* out) {
    size_t n = 0;
    if (!r.Skip(1)) return 0;
    for (;;) {
        uint8_t len;
        if (!r.U8(&len) || len == 0) return n;
        const size_t take = len < r.Remaining() ? len : r.Remaining();
        r.Take(out + n, take);
        n += take;
        if (take < len) return n;
    }
}

// The shared reader of files and buffers; a file's bytes are a block of the
// reader's own and count towards the image's memory.
int LoadGif(Surface* S, const uint8_t* data, size_t size, Palette* P, bool fromMemory) {
    if (!S) return 0;
    DetachSurface(S);
    if (!data || !P) return 0;
    if (fromMemory && size < kMinMemLength + 1) return 0;
    ByteReader r(data, size);
    const uint8_t* header = r.Peek(kHeaderSize);
    if (!header || std::memcmp(header, "GIF8", 4) != 0 || (header[10] & 7) != 7) return 0;
    r.Skip(kHeaderSize);
    // Without any colour table the palette is all zero.
    uint8_t table[kTableSize] = {};
    if ((header[10] & 0x80) && !r.Take(table, kTableSize)) return 0;
    if (!SkipExtensions(r)) return 0;
    uint8_t d[kDescriptorSize];
    if (!r.Take(d, kDescriptorSize) || d[0] != ',') return 0;
    const int width = static_cast<int16_t>(GetLe16(d + 5));
    const int height = static_cast<int16_t>(GetLe16(d + 7));
    // A local table must lie inside the data; with nothing after it the
    // image is all 0.
    if ((d[9] & 0x80) && !r.Take(table, kTableSize)) return 0;
    PaletteFromRgbTriples(table, P);
    // A code of at least 9 bits yields at most one table string: an image
    // larger than the rest of the data can code is refused before its
    // surface is allocated.
    const uint64_t codeLimit = kMaxString * (static_cast<uint64_t>(r.Remaining()) * 8 / 9 + 1);
    if (width > 0 && height > 0 && static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > codeLimit)
        return 0;
    const uint64_t held = (fromMemory ? 0 : size) + r.Remaining() + 1;
    const uint64_t pixels = width > 0 && height > 0 ? static_cast<uint64_t>(width) * static_cast<uint64_t>(height) : 0;
    if (!WithinImageBudget(held + pixels)) return 0;
    if (!CreateSurface(S, width, height, 8)) return 0;
    auto* codes = static_cast<uint8_t*>(std::malloc(r.Remaining() + 1));
    if (!codes) {
        DestroySurface(S);
        return 0;
    }
    const size_t n = JoinSubBlocks(r, codes);
    std::memset(S->Pixels, 0, static_cast<size_t>(S->Size));
    LzwDecode(codes, static_cast<unsigned>(n), S->Pixels, static_cast<unsigned>(S->Size));
    std::free(codes);
    return 1;
}

// Files that do not start like a GIF are not read any further.
bool GifHead(const uint8_t* head, size_t n) { return n >= 4 && std::memcmp(head, "GIF8", 4) == 0; }

}  // namespace

int LoadGifStream(Surface* S, FILE* f, Palette* P) {
    if (S) DetachSurface(S);
    uint8_t* data = nullptr;
    size_t size = 0;
    if (!ReadWholeStream(f, &data, &size, GifHead)) return 0;
    const int result = LoadGif(S, data, size, P, false);
    std::free(data);
    return result;
}

int LoadGifFile(Surface* S, const char* name, Palette* P) {
    if (S) DetachSurface(S);
    return ReadNamedFile(name, [&](FILE* f) { return LoadGifStream(S, f, P); });
}

int LoadGifMem(Surface* S, const unsigned char* buffer, Palette* P, unsigned length) {
    return LoadGif(S, buffer, length, P, true);
}
