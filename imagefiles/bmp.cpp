#include "imagefiles/bmp.h"

#include "graphics/checked_size.h"
#include "graphics/image_budget.h"
#include "graphics/pixel.h"
#include "imagefiles/bytes.h"
#include "imagefiles/whole_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 54;  // 14-byte file header and 40-byte info header
constexpr uint32_t kTableBytes = 1024;
constexpr uint32_t kTableEnd = kHeaderBytes + kTableBytes;

// Sizes of one image in the file and in its surface. `fileBpp` is 8 or 24;
// the surface has 8 or 16 bits per pixel.
struct Layout {
    int32_t width = 0;
    int32_t height = 0;
    int fileBpp = 0;
    int64_t rowBytes = 0;     // pixel bytes of one file row
    int64_t paddedRow = 0;    // the row filled up to a multiple of 4 bytes
    int64_t surfaceRow = 0;   // bytes of one surface row
    int64_t dataOffset = 0;   // first pixel row in the file
    int64_t fileBytes = 0;    // the whole file as the writers produce it
};

int SurfaceBpp(int fileBpp) { return fileBpp == 8 ? 8 : 16; }
uint32_t TableBytes(int fileBpp) { return fileBpp == 8 ? kTableBytes : 0; }

// Row sizes for a width x height image; false when the surface would not
// fit a 32-bit size or the file's whole size would not fit an int.
bool FillSizes(Layout* l) {
    int32_t surfaceBytes = 0;
    const int sb = BytesPerPixel(SurfaceBpp(l->fileBpp));
    if (!CheckedImageSize(l->width, l->height, sb, &surfaceBytes)) return false;
    l->rowBytes = int64_t{l->width} * (l->fileBpp / 8);
    l->paddedRow = (l->rowBytes + 3) & ~int64_t{3};
    l->surfaceRow = int64_t{l->width} * sb;
    int64_t data = 0;
    if (!CheckedMul(l->paddedRow, l->height, INT32_MAX, &data)) return false;
    l->fileBytes = data + kHeaderBytes + TableBytes(l->fileBpp);
    return l->fileBytes <= INT32_MAX;
}

// ---- reading ----

// The header checks of both readers, on the first 54 bytes.
bool ParseHeader(const uint8_t* h, int fileBpp, Layout* l) {
    if (h[0] != 'B' || h[1] != 'M') return false;
    const uint32_t fileSize = GetLe32(h + 2);
    const uint32_t offset = GetLe32(h + 10);
    if (offset < kHeaderBytes || offset > fileSize) return false;
    l->width = GetLe32Signed(h + 18);
    l->height = GetLe32Signed(h + 22);
    if (l->width == 0 || l->height == 0) return false;
    if (GetLe16(h + 28) != fileBpp || GetLe32(h + 30) != 0) return false;
    // Surfaces are at least 2 x 2, so top-down (negative height) files fail here.
    if (l->width < 2 || l->height < 2) return false;
    l->fileBpp = fileBpp;
    l->dataOffset = offset;
    return FillSizes(l);
}

// The colour table and every pixel row must lie inside the input; the last
// row may lack its filling bytes.
bool DataPresent(const Layout& l, uint64_t length) {
    if (l.fileBpp == 8 && length < kTableEnd) return false;
    const int64_t span = l.paddedRow * (l.height - 1) + l.rowBytes;
    return RangeInside(static_cast<uint64_t>(l.dataOffset), static_cast<uint64_t>(span), length);
}

// Sequential input from a buffered file.
struct FileIn {
    FILE* f;
    bool Seek(uint64_t pos) { return std::fseek(f, static_cast<long>(pos), SEEK_SET) == 0; }
    bool Read(void* dst, size_t n) { return std::fread(dst, 1, n, f) == n; }
    bool Skip(size_t n) {
        uint8_t pad[4];
        return Read(pad, n);
    }
};

// Sequential input from a caller's buffer, bounds checked in 64 bits.
struct MemIn {
    ByteReader r;
    bool Seek(uint64_t pos) { return r.Seek(pos); }
    bool Read(void* dst, size_t n) { return r.Take(dst, n); }
    bool Skip(size_t n) { return r.Skip(n); }
};

void Convert24RowTo565(const uint8_t* bgr, uint16_t* out, int32_t width) {
    for (int32_t i = 0; i < width; ++i, bgr += 3) out[i] = PackRgb565(bgr[2], bgr[1], bgr[0]);
}

// Reads the pixel rows, bottom image row first, into the surface's rows
// from the last memory row upward.
template <typename In>
bool ReadRows(In& in, const Layout& l, Surface* s) {
    if (!in.Seek(static_cast<uint64_t>(l.dataOffset))) return false;
    uint8_t* bgr = nullptr;
    if (l.fileBpp == 24) {
        bgr = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(l.rowBytes)));
        if (!bgr) return false;
    }
    bool ok = true;
    const size_t pad = static_cast<size_t>(l.paddedRow - l.rowBytes);
    for (int32_t k = 0; ok && k < l.height; ++k) {
        uint8_t* row = s->Pixels + (l.height - 1 - k) * l.surfaceRow;
        if (k > 0 && pad) ok = in.Skip(pad);
        if (!ok) break;
        if (bgr) {
            ok = in.Read(bgr, static_cast<size_t>(l.rowBytes));
            if (ok) Convert24RowTo565(bgr, reinterpret_cast<uint16_t*>(row), l.width);
        } else {
            ok = in.Read(row, static_cast<size_t>(l.rowBytes));
        }
    }
    std::free(bgr);
    return ok;
}

// Both readers of both depths: headers, then (8-bit) the colour table from
// offset 54, then the rows. Nothing reaches s or p unless the whole image
// is there; a surface created for an image that then fails is released.
template <typename In>
int Load(Surface* s, In& in, uint64_t length, int fileBpp, Palette* p) {
    uint8_t h[kHeaderBytes];
    Layout l;
    if (!in.Seek(0) || !in.Read(h, sizeof h)) return 0;
    if (!ParseHeader(h, fileBpp, &l) || !DataPresent(l, length)) return 0;
    uint8_t table[kTableBytes];
    if (fileBpp == 8 && !in.Read(table, sizeof table)) return 0;
    const uint64_t rowBuffer = fileBpp == 24 ? static_cast<uint64_t>(l.rowBytes) : 0;
    if (!WithinImageBudget(static_cast<uint64_t>(l.surfaceRow) * static_cast<uint64_t>(l.height) + rowBuffer))
        return 0;
    if (!CreateSurface(s, l.width, l.height, SurfaceBpp(fileBpp))) return 0;
    if (!ReadRows(in, l, s)) {
        DestroySurface(s);
        return 0;
    }
    if (fileBpp == 8) {
        for (int i = 0; i < 256; ++i)
            p->Entries[i] = PaletteEntry{table[4 * i], table[4 * i + 1], table[4 * i + 2],
                                         table[4 * i + 3]};
    }
    return 1;
}

int LoadStream(Surface* s, FILE* f, int fileBpp, Palette* p) {
    if (!s || !f || (fileBpp == 8 && !p)) return 0;
    FileIn in{f};
    return Load(s, in, FileLength(f), fileBpp, p);
}

int LoadFile(Surface* s, const char* name, int fileBpp, Palette* p) {
    if (!s || !name || (fileBpp == 8 && !p)) return 0;
    return ReadNamedFile(name, [&](FILE* f) { return LoadStream(s, f, fileBpp, p); });
}

int LoadMem(Surface* s, const unsigned char* buffer, unsigned length, int fileBpp, Palette* p) {
    if (!s || !buffer || (fileBpp == 8 && !p)) return 0;
    if (length <= (fileBpp == 8 ? kTableEnd : kHeaderBytes)) return 0;
    MemIn in{ByteReader(buffer, length)};
    return Load(s, in, length, fileBpp, p);
}

// ---- writing ----

// The writers' refusals: no pixels, another depth, a side <= 0, a buffer
// smaller than its rows, or a file whose size would not fit an int.
bool WriterLayout(const Surface* s, int fileBpp, Layout* l) {
    if (!s || !s->Pixels || s->Bpp != SurfaceBpp(fileBpp)) return false;
    if (s->Width <= 0 || s->Height <= 0) return false;
    l->width = s->Width;
    l->height = s->Height;
    l->fileBpp = fileBpp;
    l->dataOffset = kHeaderBytes + TableBytes(fileBpp);
    if (!FillSizes(l)) return false;
    return l->surfaceRow * l->height <= s->Size;
}

void PutHeader(uint8_t* h, const Layout& l) {
    std::memset(h, 0, kHeaderBytes);
    h[0] = 'B';
    h[1] = 'M';
    PutLe32(h + 2, static_cast<uint32_t>(l.fileBytes));
    PutLe32(h + 10, static_cast<uint32_t>(l.dataOffset));
    PutLe32(h + 14, 40);
    PutLe32(h + 18, static_cast<uint32_t>(l.width));
    PutLe32(h + 22, static_cast<uint32_t>(l.height));
    PutLe16(h + 26, 1);
    PutLe16(h + 28, static_cast<uint32_t>(l.fileBpp));
}

void Convert565RowTo24(const uint16_t* in, uint8_t* bgr, int32_t width) {
    for (int32_t i = 0; i < width; ++i, bgr += 3) {
        const uint32_t p = in[i];
        bgr[0] = static_cast<uint8_t>((p & 0x1F) << 3);
        bgr[1] = static_cast<uint8_t>(((p >> 5) & 0x3F) << 2);
        bgr[2] = static_cast<uint8_t>((p >> 11) << 3);
    }
}

struct FileOut {
    FILE* f;
    void Write(const void* src, size_t n) { std::fwrite(src, 1, n, f); }
};

struct MemOut {
    uint8_t* at;
    void Write(const void* src, size_t n) {
        std::memcpy(at, src, n);
        at += n;
    }
};

// Headers, the colour table for 8 bits, then the rows from the last memory
// row up, each in a zeroed row buffer so that its filling bytes are 0.
template <typename Out>
int Save(const Surface* s, Out& out, const Layout& l, const Palette* p) {
    uint8_t h[kHeaderBytes];
    PutHeader(h, l);
    out.Write(h, sizeof h);
    if (l.fileBpp == 8) {
        uint8_t table[kTableBytes];
        for (int i = 0; i < 256; ++i) {
            const PaletteEntry& e = p->Entries[i];
            table[4 * i] = e.Blue;
            table[4 * i + 1] = e.Green;
            table[4 * i + 2] = e.Red;
            table[4 * i + 3] = e.Unused;
        }
        out.Write(table, sizeof table);
    }
    auto* row = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(l.paddedRow), 1));
    if (!row) return 0;
    for (int32_t r = l.height - 1; r >= 0; --r) {
        const uint8_t* src = s->Pixels + r * l.surfaceRow;
        if (l.fileBpp == 8) {
            std::memcpy(row, src, static_cast<size_t>(l.rowBytes));
        } else {
            Convert565RowTo24(reinterpret_cast<const uint16_t*>(src), row, l.width);
        }
        out.Write(row, static_cast<size_t>(l.paddedRow));
    }
    std::free(row);
    return 1;
}

int SaveFile(const Surface* s, const char* name, int fileBpp, const Palette* p) {
    Layout l;
    if (!name || !WriterLayout(s, fileBpp, &l) || (fileBpp == 8 && !p)) return 0;
    FILE* f = std::fopen(name, "wb");
    if (!f) return 0;
    FileOut out{f};
    const int ok = Save(s, out, l, p);
    std::fclose(f);
    return ok;
}

int SaveMem(const Surface* s, unsigned char* buffer, int fileBpp, const Palette* p) {
    Layout l;
    if (!buffer || !WriterLayout(s, fileBpp, &l) || (fileBpp == 8 && !p)) return 0;
    MemOut out{buffer};
    return Save(s, out, l, p);
}

int MemSize(const Surface* s, int fileBpp) {
    Layout l;
    return WriterLayout(s, fileBpp, &l) ? static_cast<int>(l.fileBytes) : 0;
}

}  // namespace

int LoadBmp8File(Surface* s, const char* name, Palette* p) { return LoadFile(s, name, 8, p); }
int LoadBmp8Mem(Surface* s, const unsigned char* buffer, Palette* p, unsigned length) {
    return LoadMem(s, buffer, length, 8, p);
}
int LoadBmp8Stream(Surface* s, FILE* f, Palette* p) { return LoadStream(s, f, 8, p); }
int SaveBmp8File(const Surface* s, const char* name, const Palette* p) {
    return SaveFile(s, name, 8, p);
}
int SaveBmp8Mem(const Surface* s, unsigned char* out, const Palette* p) {
    return SaveMem(s, out, 8, p);
}
int GetBmp8MemSize(const Surface* s) { return MemSize(s, 8); }

int LoadBmp24File(Surface* s, const char* name) { return LoadFile(s, name, 24, nullptr); }
int LoadBmp24Mem(Surface* s, const unsigned char* buffer, unsigned length) {
    return LoadMem(s, buffer, length, 24, nullptr);
}
int LoadBmp24Stream(Surface* s, FILE* f) { return LoadStream(s, f, 24, nullptr); }
int SaveBmp24File(const Surface* s, const char* name) { return SaveFile(s, name, 24, nullptr); }
int SaveBmp24Mem(const Surface* s, unsigned char* out) { return SaveMem(s, out, 24, nullptr); }
int GetBmp24MemSize(const Surface* s) { return MemSize(s, 24); }
