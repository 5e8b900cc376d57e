// Generates the interface font "hello.chr" from a console font in PSF form.
//
//   make_font <font.psf[.gz]> <out.chr>
//
// Character bytes are ISO-8859-1 (Latin-1), the character set of the
// keyboard map: every printable byte (32 to 126 and 160 to 255) takes the
// PSF glyph of the same Unicode code point, and the control bytes (1 to 31,
// 127 to 159) get empty glyphs that do not advance. Each glyph keeps only its
// inked rows and columns; the cursor's y is the baseline (the bottom row of
// 'H'), so a glyph's vertical offset is negative for descenders. The line
// height spans every inked row of the font; the top offset is the first
// line's distance from the top of the window down to the baseline, and the
// centre offset is the lowest inked row relative to the baseline, so a line
// centred vertically fits its whole cell.
#include "graphics/byte_order.h"
#include "graphics/font.h"
#include "tools/psf_font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kEntriesAt = 128;
constexpr uint32_t kMaxLineHeight = 14;
constexpr size_t kMaxSourceBytes = 1u << 22;

struct Ink {
    bool any = false;
    uint32_t top = 0, bottom = 0, right = 0;  // PSF rows count downward
};

Ink InkOf(const PsfFont& f, uint32_t glyph) {
    Ink ink;
    for (uint32_t r = 0; r < f.Height; ++r) {
        for (uint32_t c = 0; c < f.Width; ++c) {
            if (!f.Pixel(glyph, r, c)) continue;
            if (!ink.any) ink.top = r;
            ink.any = true;
            ink.bottom = r;
            ink.right = std::max(ink.right, c);
        }
    }
    return ink;
}

bool Printable(int b) { return (b >= 32 && b <= 126) || b >= 160; }

// The PSF glyph of a Latin-1 byte; a missing no-break space falls back to
// the space.
bool GlyphFor(const PsfFont& f, int b, uint32_t* glyph) {
    auto it = f.Glyphs.find(static_cast<uint32_t>(b));
    if (it == f.Glyphs.end() && b == 0xA0) it = f.Glyphs.find(0x20);
    if (it == f.Glyphs.end()) return false;
    *glyph = it->second;
    return true;
}

int Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "make_font: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: make_font <font.psf.gz> <out.chr>", "");
    std::vector<uint8_t> source;
    if (!ReadGzipFile(argv[1], kMaxSourceBytes, &source)) return Fail("cannot read", argv[1]);
    PsfFont psf;
    std::string error;
    if (!ParsePsf(source, &psf, &error)) return Fail(argv[1], error);
    if (psf.Width > 127) return Fail(argv[1], "too wide for a glyph advance");

    uint32_t glyphOf[256] = {};
    Ink inkOf[256] = {};
    for (int b = 1; b < 256; ++b) {
        if (!Printable(b)) continue;
        if (!GlyphFor(psf, b, &glyphOf[b])) {
            return Fail(argv[1], "no glyph for Latin-1 character " + std::to_string(b));
        }
        inkOf[b] = InkOf(psf, glyphOf[b]);
    }
    if (!inkOf['H'].any) return Fail(argv[1], "no baseline ('H' is blank)");
    const uint32_t baseline = inkOf['H'].bottom;
    uint32_t top = psf.Height, bottom = 0;
    for (const Ink& ink : inkOf) {
        if (!ink.any) continue;
        top = std::min(top, ink.top);
        bottom = std::max(bottom, ink.bottom);
    }
    const uint32_t lineHeight = bottom - top + 1;
    if (lineHeight > kMaxLineHeight) return Fail(argv[1], "lines taller than 14 rows");

    std::vector<uint8_t> out(kFontHeaderSize, 0);
    std::memcpy(out.data(), "FCHR", 4);
    out[4] = static_cast<uint8_t>(lineHeight);
    out[5] = static_cast<uint8_t>(static_cast<int8_t>(baseline - top));             // top offset
    out[6] = static_cast<uint8_t>(static_cast<int8_t>(-int32_t(bottom - baseline)));  // centre offset
    out[7] = 0;                                                                      // left to right
    for (int b = 1; b < 256; ++b) {
        uint8_t* e = out.data() + kEntriesAt + 8 * b;
        if (!Printable(b)) continue;  // control byte: empty, no advance
        const Ink& ink = inkOf[b];
        e[4] = static_cast<uint8_t>(psf.Width);
        if (!ink.any) continue;  // blank glyph (space): advance only
        const uint32_t rows = ink.bottom - ink.top + 1, width = ink.right + 1;
        PutLe32(e, static_cast<uint32_t>(out.size() - kFontHeaderSize));
        e[5] = static_cast<uint8_t>(static_cast<int8_t>(int32_t(baseline) - int32_t(ink.bottom)));
        e[6] = static_cast<uint8_t>(rows);
        e[7] = static_cast<uint8_t>(width);
        for (uint32_t r = 0; r < rows; ++r) {  // bottom row first
            uint64_t bits = 0;
            for (uint32_t c = 0; c < width; ++c) {
                if (psf.Pixel(glyphOf[b], ink.bottom - r, c)) bits |= uint64_t{1} << c;
            }
            uint8_t word[8];
            PutLe32(word, static_cast<uint32_t>(bits));
            PutLe32(word + 4, static_cast<uint32_t>(bits >> 32));
            out.insert(out.end(), word, word + GlyphRowBytes(width));
        }
    }
    PutLe32(out.data() + 8, static_cast<uint32_t>(out.size() - kFontHeaderSize));
    PutLe32(out.data() + 12, kFontHeaderSize);

    std::FILE* f = std::fopen(argv[2], "wb");
    if (!f) return Fail("cannot create", argv[2]);
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (std::fclose(f) != 0 || !written) {
        std::remove(argv[2]);
        return Fail("cannot write", argv[2]);
    }
    return 0;
}
