// The font loaders on any bytes, from memory and from a file of this
// process's own. They must agree (the file loader also takes empty glyph
// data whose offset lies past the file's end, which the memory loader
// refuses) and give the same font; every glyph of an accepted font is then
// drawn, so a bitmap outside the glyph data shows.
#include "graphics/graphics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void DrawEveryGlyph(const Font& font) {
    Surface canvas{};
    if (!CreateSurface(&canvas, 160, 120, 8)) return;
    Surface saved{};
    GetCurrentSurface(&saved);
    SetCurrentSurface(&canvas);
    SetFont(&font);
    char all[256];
    for (int c = 1; c < 256; ++c) all[c - 1] = static_cast<char>(c);
    all[255] = 0;
    SetTextCursorColor(40, 60, 7);
    DrawText8(all);
    Font none{};
    SetFont(&none);
    SetCurrentSurface(&saved);
    DestroySurface(&canvas);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/zolt_fuzz_font_" + std::to_string(getpid()) + ".chr";
    if (size > (1u << 24)) return 0;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Font mem{}, file{};
    const int m = LoadFont(&mem, data, static_cast<uint32_t>(size));
    const int l = LoadFontFile(&file, path.c_str());
    const bool emptyPastEnd = size >= static_cast<size_t>(kFontHeaderSize) && GetLe32(data + 8) == 0 &&
                              GetLe32(data + 12) > size;
    Check(emptyPastEnd ? m == 0 : m == l);
    if (m && l) {
        Check(mem.Height == file.Height && mem.TopOffset == file.TopOffset &&
              mem.CenterOffset == file.CenterOffset && mem.RightToLeft == file.RightToLeft);
        for (int c = 1; c < kFontGlyphCount; ++c) {
            const Glyph& a = mem.GlyphTable[c];
            const Glyph& b = file.GlyphTable[c];
            Check(a.Advance == b.Advance && a.OffsetY == b.OffsetY && a.Rows == b.Rows && a.Width == b.Width);
            const size_t bytes = size_t{a.Rows} * (a.Width > 32 ? 8 : 4);
            Check(std::memcmp(a.Bitmap, b.Bitmap, bytes) == 0);
        }
    }
    if (m) DrawEveryGlyph(mem);
    if (l) DrawEveryGlyph(file);
    FreeFont(&mem);
    FreeFont(&file);
    return 0;
}
