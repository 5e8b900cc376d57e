// What the video hardware shows: the visible page from the display start,
// through the DAC in 8-bit modes, as 0x00RRGGBB pixels.

#include "platform/core.h"

#include <algorithm>
#include <atomic>
#include <cstring>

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
// race is the hardware's own; the thread checker leaves these reads alone.
__attribute__((no_sanitize("thread"))) void ScanOut(uint8_t* dst, const uint8_t* src, size_t n) {
    for (size_t i = 0; i < n; ++i) dst[i] = src[i];
}
// The visible bytes of the page (zeros beyond video memory), taken under the
// machine lock; the conversion runs outside it.
void TakeRaw(const vpc::VideoState& v, vpc::RawPicture* out) {
    const VirtualMode& m = v.Mode;
    const size_t bytes = static_cast<size_t>((m.Bpp + 7) / 8);
    const size_t total = static_cast<size_t>(m.Width) * m.Height * bytes;
    out->Mode = m;
    out->DacBits = v.DacBits;
    std::memcpy(out->Dac, v.Dac, sizeof(out->Dac));
    out->Bytes.assign(total, 0);
    const size_t start = v.DisplayStart;
    out->Valid = start < v.Memory.size() ? std::min(total, v.Memory.size() - start) : 0;
    if (out->Valid) ScanOut(out->Bytes.data(), &v.Memory[start], out->Valid);
}

}  // namespace

namespace vpc {

namespace {
std::atomic<uint64_t> gVideoChanges{0};
std::atomic<void (*)()> gVideoListener{nullptr};
}  // namespace

void NoteVideoChange() {
    gVideoChanges.fetch_add(1, std::memory_order_release);
    if (void (*listener)() = gVideoListener.load(std::memory_order_acquire)) listener();
}

uint64_t VideoChangeCount() { return gVideoChanges.load(std::memory_order_acquire); }

void SetVideoChangeListener(void (*listener)()) { gVideoListener.store(listener, std::memory_order_release); }

void ConvertRaw(const RawPicture& raw, VisibleFrame* out) {
    const VirtualMode& m = raw.Mode;
    const int bytes = (m.Bpp + 7) / 8;
    out->Width = m.Width;
    out->Height = m.Height;
    out->Bpp = m.Bpp;
    const size_t count = static_cast<size_t>(m.Width) * m.Height;
    out->Rgb.resize(count);
    int rb = m.RedBits, gb = m.GreenBits, bb = m.BlueBits;
    if (m.Bpp >= 24 && rb == 0) rb = gb = bb = 8;
    auto colour = [&](uint32_t v) {
        return Expand(v >> (gb + bb), rb) << 16 | Expand(v >> bb, gb) << 8 | Expand(v, bb);
    };
    const uint8_t* p = raw.Bytes.data();
    uint32_t* o = out->Rgb.data();
    if (m.Bpp == 8) {
        uint32_t table[256];
        for (int i = 0; i < 256; ++i) {
            const uint8_t* d = raw.Dac + i * 3;
            table[i] = Expand(d[0], raw.DacBits) << 16 | Expand(d[1], raw.DacBits) << 8 | Expand(d[2], raw.DacBits);
        }
        for (size_t i = 0; i < count; ++i) o[i] = table[p[i]];
    } else if (bytes == 2) {
        // One table entry per 16-bit value, remade only when the layout changes.
        thread_local std::vector<uint32_t> table;
        thread_local int tableBits = -1;
        const int key = rb << 16 | gb << 8 | bb;
        if (tableBits != key) {
            table.resize(65536);
            for (uint32_t v = 0; v < 65536; ++v) table[v] = colour(v);
            tableBits = key;
        }
        for (size_t i = 0; i < count; ++i) o[i] = table[static_cast<uint32_t>(p[2 * i]) | p[2 * i + 1] << 8];
    } else {
        for (size_t i = 0; i < count; ++i) {
            uint32_t v = 0;
            for (int b = 0; b < bytes; ++b) v |= static_cast<uint32_t>(p[i * bytes + b]) << (8 * b);
            o[i] = colour(v);
        }
    }
    // Pixels beyond video memory are black.
    const size_t shown = raw.Valid / static_cast<size_t>(bytes);
    for (size_t i = shown; i < count; ++i) o[i] = 0;
}

bool Visible(VisibleFrame* out) {
    if (!out) return false;
    RawPicture raw;
    if (!TakeVisible(&raw)) return false;
    ConvertRaw(raw, out);
    return true;
}

bool TakeVisible(RawPicture* out) {
    Guard g(MachineLock());
    if (M().Video.TextMode) return false;
    TakeRaw(M().Video, out);
    return true;
}

}  // namespace vpc

bool CaptureVisible(VisibleFrame* out) { return vpc::Visible(out); }

void VideoMemoryWritten() { vpc::NoteVideoChange(); }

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
