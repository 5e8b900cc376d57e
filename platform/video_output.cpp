// What the video hardware shows: the visible page from the display start,
// through the DAC in 8-bit modes, as 0x00RRGGBB pixels.

#include "platform/core.h"

namespace {

using vpc::Guard;
using vpc::M;

uint32_t Expand(uint32_t v, int bits) {
    if (bits <= 0) return 0;
    v &= (1u << bits) - 1;
    uint32_t out = 0;
    for (int shift = 8 - bits; shift > -bits; shift -= bits)
        out |= shift >= 0 ? v << shift : v >> -shift;
    return out & 0xFF;
}

// The display reads video memory while the program draws into it, as a
// card's scan-out does, so a picture may catch a drawing half done. That
// race is the hardware's own; the thread checker leaves this one read alone.
__attribute__((no_sanitize("thread"))) uint32_t ScanOut(const uint8_t* p, int bytes) {
    uint32_t raw = 0;
    for (int i = 0; i < bytes; ++i) raw |= static_cast<uint32_t>(p[i]) << (8 * i);
    return raw;
}

}  // namespace

namespace vpc {

bool Visible(VisibleFrame* out) {
    Guard g(MachineLock());
    const VideoState& v = M().Video;
    if (v.TextMode || !out) return false;
    const VirtualMode& m = v.Mode;
    int bytes = (m.Bpp + 7) / 8;
    size_t pitch = static_cast<size_t>(m.Width) * bytes;
    out->Width = m.Width;
    out->Height = m.Height;
    out->Bpp = m.Bpp;
    out->Rgb.assign(static_cast<size_t>(m.Width) * m.Height, 0);
    int dacBits = v.DacBits;
    int rb = m.RedBits, gb = m.GreenBits, bb = m.BlueBits;
    if (m.Bpp >= 24 && rb == 0) rb = gb = bb = 8;
    for (int y = 0; y < m.Height; ++y) {
        size_t row = v.DisplayStart + y * pitch;
        for (int x = 0; x < m.Width; ++x) {
            size_t at = row + static_cast<size_t>(x) * bytes;
            if (at + bytes > v.Memory.size()) continue;  // beyond video memory: black
            uint32_t raw = ScanOut(&v.Memory[at], bytes);
            uint32_t rgb;
            if (m.Bpp == 8) {
                const uint8_t* d = v.Dac + raw * 3;
                rgb = Expand(d[0], dacBits) << 16 | Expand(d[1], dacBits) << 8 | Expand(d[2], dacBits);
            } else {
                rgb = Expand(raw >> (gb + bb), rb) << 16 | Expand(raw >> bb, gb) << 8 | Expand(raw, bb);
            }
            out->Rgb[static_cast<size_t>(y) * m.Width + x] = rgb;
        }
    }
    return true;
}

}  // namespace vpc

bool CaptureVisible(VisibleFrame* out) { return vpc::Visible(out); }

bool InTextMode() {
    Guard g(vpc::MachineLock());
    return M().Video.TextMode;
}

uint16_t CurrentVbeMode() {
    Guard g(vpc::MachineLock());
    return M().Video.TextMode ? 0 : M().Video.Mode.Number;
}

uint32_t DisplayStartOffset() {
    Guard g(vpc::MachineLock());
    return M().Video.DisplayStart;
}

uint8_t* VideoMemory() { return M().Video.Memory.data(); }
