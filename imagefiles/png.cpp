#include "imagefiles/png.h"

#include "graphics/checked_size.h"
#include "graphics/image_budget.h"
#include "graphics/pixel.h"
#include "imagefiles/rgb565_rows.h"
#include "imagefiles/whole_file.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

PngReadState PngState{};

namespace {

constexpr png_byte kColorGrey = PNG_COLOR_TYPE_GRAY;
constexpr png_byte kColorPalette = PNG_COLOR_TYPE_PALETTE;
constexpr png_byte kColorRgb = PNG_COLOR_TYPE_RGB;

// Inflate gives at most 1032 bytes per byte of compressed data.
constexpr uint64_t kMaxInflateRatio = 1032;

// Bytes the allocator may add to each row buffer.
constexpr uint64_t kAllocationOverhead = 16;

// The stored rows (a filter byte and fileRowBytes each) must fit in what the
// file's compressed data can give, the row buffers and a 16-bit surface of
// the image must stay within the int32 range of every image allocation, and
// both together within the image memory budget.
bool SizeAllowed(const PngReadState& s, png_size_t fileRowBytes, uint64_t fileSize) {
    int32_t rows = 0, surface = 0;
    const uint64_t stored = (static_cast<uint64_t>(fileRowBytes) + 1) * s.Height;
    return s.RowBytes > 0 && stored <= kMaxInflateRatio * fileSize &&
           CheckedImageSize(s.RowBytes, s.Height, 1, &rows) &&
           CheckedImageSize(s.Width, s.Height, 2, &surface) &&
           s.RowBytes >= static_cast<png_size_t>(s.Width) * s.Channels &&
           WithinImageBudget(uint64_t{s.Height} * (sizeof(png_bytep) + kAllocationOverhead) +
                             static_cast<uint64_t>(rows) + static_cast<uint64_t>(surface));
}

// The library's warnings (damaged ancillary chunks and the like) are not
// the terminal's business; its errors still end in the long jump.
void NoWarning(png_structp, png_const_charp) {}

void AskTransformations(PngReadState& s) {
    png_structp png = s.Read;
    if (s.ColorType == kColorPalette) {
        png_set_palette_to_rgb(png);
        s.ColorType = kColorRgb;
    } else if (s.ColorType == kColorGrey && s.BitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, s.Info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (s.BitDepth == 16) png_set_strip_16(png);
    if (s.BitDepth < 8) png_set_packing(png);
    png_read_update_info(png, s.Info);
}

// One row as delivered: 1 grey, 2 grey and alpha, 3 RGB or 4 RGBA bytes per
// pixel. A pixel whose alpha is 0 becomes 0.
template <int Channels>
void ConvertRowOf(const png_byte* in, uint16_t* out, png_uint_32 width) {
    for (png_uint_32 x = 0; x < width; ++x, in += Channels) {
        const uint16_t p = Channels < 3 ? PackRgb565(in[0], in[0], in[0])
                                        : PackRgb565(in[0], in[1], in[2]);
        out[x] = (Channels == 2 || Channels == 4) && in[Channels - 1] == 0 ? 0 : p;
    }
}

void ConvertRow(const png_byte* in, uint16_t* out, png_uint_32 width, int channels) {
    switch (channels) {
        case 1: GreyRowTo565(in, out, static_cast<int>(width)); break;
        case 2: ConvertRowOf<2>(in, out, width); break;
        case 3: RgbRowTo565(in, out, static_cast<int>(width)); break;
        default: ConvertRowOf<4>(in, out, width); break;
    }
}

}  // namespace

void FreePngReader() {
    PngReadState& s = PngState;
    if (s.Rows) {
        for (png_uint_32 i = 0; i < s.RowsMade; ++i) std::free(s.Rows[i]);
        std::free(s.Rows);
    }
    if (s.Read) png_destroy_read_struct(&s.Read, s.Info ? &s.Info : nullptr,
                                        s.EndInfo ? &s.EndInfo : nullptr);
    if (s.File && !s.FileBorrowed) std::fclose(s.File);
    s = PngReadState{};
}

namespace {

// Reads the file in PngState.File from its start.
int ReadPngState() {
    PngReadState& s = PngState;
    const uint64_t fileSize = FileLength(s.File);
    if (std::fread(s.Signature, 1, 8, s.File) != 8 || png_sig_cmp(s.Signature, 0, 8) != 0) {
        FreePngReader();
        return 0;
    }
    s.Read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, NoWarning);
    if (!s.Read) {
        FreePngReader();
        return 0;
    }
    s.Info = png_create_info_struct(s.Read);
    s.EndInfo = s.Info ? png_create_info_struct(s.Read) : nullptr;
    if (!s.Info || !s.EndInfo) {
        FreePngReader();
        return 0;
    }
    // The library's errors end here; the state is static, so everything
    // made so far (row buffers included) is reachable for the release.
    if (setjmp(png_jmpbuf(s.Read))) {
        FreePngReader();
        return 0;
    }
    png_init_io(s.Read, s.File);
    png_set_sig_bytes(s.Read, 8);
    png_read_info(s.Read, s.Info);
    s.Width = png_get_image_width(s.Read, s.Info);
    s.Height = png_get_image_height(s.Read, s.Info);
    s.ColorType = png_get_color_type(s.Read, s.Info);
    s.BitDepth = png_get_bit_depth(s.Read, s.Info);
    const png_size_t fileRowBytes = png_get_rowbytes(s.Read, s.Info);
    s.InterlacePasses = png_set_interlace_handling(s.Read);
    AskTransformations(s);
    s.RowBytes = png_get_rowbytes(s.Read, s.Info);
    s.Channels = png_get_channels(s.Read, s.Info);
    if (s.Channels < 1 || s.Channels > 4 || !SizeAllowed(s, fileRowBytes, fileSize)) {
        FreePngReader();
        return 0;
    }
    s.Rows = static_cast<png_bytepp>(std::calloc(s.Height, sizeof(png_bytep)));
    if (!s.Rows) {
        FreePngReader();
        return 0;
    }
    for (; s.RowsMade < s.Height; ++s.RowsMade) {
        s.Rows[s.RowsMade] = static_cast<png_bytep>(std::malloc(s.RowBytes));
        if (!s.Rows[s.RowsMade]) {
            FreePngReader();
            return 0;
        }
    }
    png_read_image(s.Read, s.Rows);
    png_read_end(s.Read, s.EndInfo);
    return 1;
}

}  // namespace

int ReadPngFile(const char* name) {
    // A state left filled by an earlier read is released, not dropped.
    FreePngReader();
    PngState.File = OpenRegularFile(name);
    return PngState.File ? ReadPngState() : 0;
}

int ReadPngStream(FILE* f) {
    FreePngReader();
    if (!f) return 0;
    PngState.File = f;
    PngState.FileBorrowed = true;
    return ReadPngState();
}

namespace {

// Converts the rows of a filled PngState into a new surface and releases it.
int ConvertPngState(Surface* S) {
    const PngReadState& s = PngState;
    if (!CreateSurface(S, static_cast<int>(s.Width), static_cast<int>(s.Height), 16)) {
        FreePngReader();
        return 0;
    }
    for (png_uint_32 k = 0; k < s.Height; ++k) {
        ConvertRow(s.Rows[k], reinterpret_cast<uint16_t*>(S->Pixels + static_cast<size_t>(k) * S->Pitch),
                   s.Width, s.Channels);
    }
    FreePngReader();
    return 1;
}

}  // namespace

int LoadPngFile(Surface* S, const char* name) {
    if (!S) return 0;
    DetachSurface(S);
    return ReadPngFile(name) ? ConvertPngState(S) : 0;
}

int LoadPngStream(Surface* S, FILE* f) {
    if (!S) return 0;
    DetachSurface(S);
    return ReadPngStream(f) ? ConvertPngState(S) : 0;
}
