#include "imagefiles/pcx.h"

#include "graphics/checked_size.h"
#include "graphics/image_budget.h"
#include "imagefiles/bytes.h"
#include "imagefiles/rgb_triples.h"
#include "imagefiles/whole_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kHeaderSize = 128;
constexpr int kPaletteSize = 768;
constexpr int kTrailerSize = 1 + kPaletteSize;  // 0x0C marker and palette
// Largest side a written header can state: xmax and ymax are read back signed.
constexpr int kMaxSide = 32768;
constexpr int64_t kMaxPixelsPerByte = 32;

struct PcxHeader {
    uint8_t Manufacturer = 0, Version = 0, Encoding = 0, BitsPerPixel = 0;
    int16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

bool ParseHeader(const uint8_t* data, size_t size, PcxHeader* h) {
    ByteReader r(data, size);
    uint16_t xmin, ymin, xmax, ymax;
    if (!r.U8(&h->Manufacturer) || !r.U8(&h->Version) || !r.U8(&h->Encoding) ||
        !r.U8(&h->BitsPerPixel) || !r.Le16(&xmin) || !r.Le16(&ymin) || !r.Le16(&xmax) ||
        !r.Le16(&ymax))
        return false;
    h->XMin = static_cast<int16_t>(xmin);
    h->YMin = static_cast<int16_t>(ymin);
    h->XMax = static_cast<int16_t>(xmax);
    h->YMax = static_cast<int16_t>(ymax);
    return h->Manufacturer == 10 && static_cast<int8_t>(h->Version) > 4 && h->BitsPerPixel == 8;
}

// The shared reader of files and buffers: data holds the whole image, in a
// block of the reader's own (counted towards the image's memory) when
// `held` is its size.
int LoadPcx(Surface* S, const uint8_t* data, size_t size, Palette* P, size_t held) {
    if (!S) return 0;
    DetachSurface(S);
    if (!data || !P || size < static_cast<size_t>(kHeaderSize + kPaletteSize)) return 0;
    PcxHeader h;
    if (!ParseHeader(data, size, &h)) return 0;
    const int width = h.XMax - h.XMin + 1;
    const int height = h.YMax - h.YMin + 1;
    PaletteFromRgbTriples(data + size - kPaletteSize, P);
    // A count byte and its value give at most 63 pixels: an image larger
    // than its data can code is refused before anything is allocated for it.
    if (static_cast<int64_t>(width) * height > kMaxPixelsPerByte * static_cast<int64_t>(size - kHeaderSize))
        return 0;
    const uint64_t pixels = width > 0 && height > 0 ? static_cast<uint64_t>(width) * static_cast<uint64_t>(height) : 0;
    if (!WithinImageBudget(held + pixels)) return 0;
    if (!CreateSurface(S, width, height, 8)) return 0;
    if (h.Encoding != 1) {
        DestroySurface(S);
        return 0;
    }
    // Pixels the data does not reach stay 0.
    std::memset(S->Pixels, 0, static_cast<size_t>(S->Size));
    const size_t coded = size - kHeaderSize;
    RleDecode(data + kHeaderSize, coded > INT32_MAX ? INT32_MAX : static_cast<int>(coded), S->Pixels, S->Size);
    return 1;
}

bool Writable(const Surface* S) {
    return S && S->Pixels && S->Bpp == 8 && S->Width > 0 && S->Height > 0 &&
           S->Width <= kMaxSide && S->Height <= kMaxSide && S->Size >= S->Width;
}

void BuildHeader(const Surface* S, const Palette* P, uint8_t* h) {
    std::memset(h, 0, kHeaderSize);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    PutLe16(h + 8, static_cast<uint32_t>(S->Width - 1));
    PutLe16(h + 10, static_cast<uint32_t>(S->Height - 1));
    PutLe16(h + 12, static_cast<uint32_t>(S->Width));
    PutLe16(h + 14, static_cast<uint32_t>(S->Height));
    PaletteToRgbTriples(P, 16, h + 16);
    h[65] = 1;
    PutLe16(h + 66, static_cast<uint32_t>(S->Width));
    PutLe16(h + 68, 1);
    PutLe16(h + 70, static_cast<uint32_t>(S->Width));
    PutLe16(h + 72, static_cast<uint32_t>(S->Height));
}

// The 0x0C marker and the palette as R, G, B triples.
void BuildTrailer(const Palette* P, uint8_t* t) {
    t[0] = 0x0C;
    PaletteToRgbTriples(P, 256, t + 1);
}

// Files whose first bytes are not a PCX header of 8 bits are not read further.
bool PcxHead(const uint8_t* head, size_t n) {
    return n >= 4 && head[0] == 10 && static_cast<int8_t>(head[1]) > 4 && head[3] == 8;
}

}  // namespace

int LoadPcxStream(Surface* S, FILE* f, Palette* P) {
    if (S) DetachSurface(S);
    uint8_t* data = nullptr;
    size_t size = 0;
    if (!ReadWholeStream(f, &data, &size, PcxHead)) return 0;
    const int result = LoadPcx(S, data, size, P, size);
    std::free(data);
    return result;
}

int LoadPcxFile(Surface* S, const char* name, Palette* P) {
    if (S) DetachSurface(S);
    return ReadNamedFile(name, [&](FILE* f) { return LoadPcxStream(S, f, P); });
}

int LoadPcxMem(Surface* S, const unsigned char* buffer, Palette* P, unsigned length) {
    return LoadPcx(S, buffer, length, P, 0);
}

int GetPcxMemSize(const Surface* S) {
    if (!Writable(S)) return 0;
    const int64_t n = RleEncodedSize(S->Pixels, S->Size, S->Width);
    return n + kHeaderSize + kTrailerSize > INT32_MAX ? 0
                                                      : static_cast<int>(n + kHeaderSize + kTrailerSize);
}

int SavePcxMem(const Surface* S, unsigned char* out, const Palette* P) {
    if (!Writable(S) || !out || !P) return 0;
    BuildHeader(S, P, out);
    unsigned char* end = RleEncode(out + kHeaderSize, S->Pixels, S->Size, S->Width);
    BuildTrailer(P, end);
    return 1;
}

int SavePcxFile(const Surface* S, const char* name, const Palette* P) {
    if (!Writable(S) || !name || !P) return 0;
    uint8_t header[kHeaderSize], trailer[kTrailerSize];
    BuildHeader(S, P, header);
    BuildTrailer(P, trailer);
    const int n = RleEncodedSize(S->Pixels, S->Size, S->Width);
    auto* coded = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(n) + 1));
    if (!coded) return 0;
    FILE* f = std::fopen(name, "wb");
    if (!f) {
        std::free(coded);
        return 0;
    }
    RleEncode(coded, S->Pixels, S->Size, S->Width);
    // A short write (a full disk) is a failure, not a saved image.
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    ok = ok && std::fwrite(coded, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n);
    ok = ok && std::fwrite(trailer, 1, sizeof trailer, f) == sizeof trailer;
    std::free(coded);
    ok = (std::fclose(f) == 0) && ok;
    return ok ? 1 : 0;
}
