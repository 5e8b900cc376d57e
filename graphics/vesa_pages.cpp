// Setting a mode and its video pages, showing pages, the palette and the
// vertical retrace.
#include "graphics/vesa.h"
#include "graphics/vesa_internal.h"

#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

// Turns a mode request into video pages laid end to end in the frame buffer, then switches between
// those pages and loads the palette. SetVesaMode must succeed before a page can be shown, because
// the show routines ignore page numbers outside the current VideoPages. BIOS and protected-mode
// variants sit behind the same slots and share their page check, VisiblePage and the palette copy
// in Vesa. The DAC width found at mode setting decides how later palette loads are scaled.
int VisiblePage = 0;
void (*ShowPage)(int) = ShowPageBios;
void (*ShowPageOnRetrace)(int) = ShowPageOnRetraceBios;
void (*SetPalette)(int, int, const Palette*) = SetPaletteDac;

namespace {

bool BiosCall(RealModeRegs* r) { return DpmiRealModeInterrupt(0x10, r); }

// Fills the palette copy for a palette call and returns the number of
// entries it loads from *first (taken modulo 256): 0 unless count is 1 to
// 256; the range is cut at the end of the 256-entry table.
int LoadPaletteCopy(int* first, int count, const Palette* entries) {
    if (!entries || count < 1 || count > 256) return 0;
    *first &= 255;
    // With first 250 and count 10, only entries 250 to 255 are loaded and 6 is returned.
    if (count > 256 - *first) count = 256 - *first;
    // The caller's table is read at the same index as the copy, so entries must be a whole
    // palette, not a run starting at first.
    for (int i = *first; i < *first + count; ++i) {
        PaletteEntry e = entries->Entries[i];
        // A 6-bit DAC takes components 0 to 63, so 255 becomes 63.
        if (Vesa.Dac6) {
            e.Blue >>= 2;
            e.Green >>= 2;
            e.Red >>= 2;
        }
        Vesa.PaletteCopy.Entries[i] = e;
    }
    return count;
}

bool PageValid(int page) { return VideoPages && page >= 0 && page < VideoPageCount; }

void DisplayStartBios(int page, uint8_t bl) {
    if (!PageValid(page)) return;
    VisiblePage = page;
    RealModeRegs r{};
    r.eax = 0x4F07;
    r.ebx = bl;
    r.ecx = 0;
    r.edx = static_cast<uint32_t>(page * VideoPages[0].Height) & 0xFFFF;
    BiosCall(&r);
}

void DisplayStartPm(int page, uint8_t bl) {
    if (!PageValid(page)) return;
    VisiblePage = page;
    // The protected-mode routine takes the start in 4-byte units, split over CX and DX. Page 1 of
    // 640x480 in 8 bits lies at byte 307200, unit 76800 (12C00h), giving CX 2C00h and DX 1.
    const uint32_t quads = static_cast<uint32_t>(VideoPages[page].Owned) / 4;
    PmCallRegs r{};
    r.ebx = bl;
    r.ecx = quads & 0xFFFF;
    r.edx = quads >> 16;
    r.es = Vesa.PmSelector;
    VbeProtectedModeCall(Vesa.PmDisplayStart, &r);
}

}  // namespace

void FreeVideoPages() {
    std::free(VideoPages);
    VideoPages = nullptr;
    VideoPageCount = 0;
}

void SetTextMode() {
    RealModeRegs r{};
    r.eax = 0x0003;
    BiosCall(&r);
}

int SetVesaMode(int width, int height, int bpp, int pages) {
    if (pages < 1) return 0;
    const VesaMode* mode = nullptr;
    for (int i = 0; i < VesaModeCount && !mode; ++i) {
        const VesaMode& m = VesaModes[i];
        if (m.Width == width && m.Height == height && m.Bpp == bpp) mode = &m;
    }
    if (!mode || !Vesa.FrameBuffer) return 0;
    const int b = BytesPerPixel(bpp);
    const uint64_t pageSize = uint64_t(width) * uint64_t(height) * uint64_t(b);
    // At 640x480 in 16 bits a page is 614400 bytes, so 2 MB holds three pages but not four.
    if (uint64_t(pages) * pageSize > Vesa.MemorySize) return 0;

    FreeVideoPages();
    auto* records = static_cast<Surface*>(std::calloc(size_t(pages) + 1, sizeof(Surface)));
    if (!records) return 0;
    for (int j = 0; j < pages; ++j) {
        Surface& s = records[j];
        const uint64_t offset = uint64_t(j) * pageSize;
        CreateSurfaceOn(&s, width, height, bpp, Vesa.FrameBuffer + offset);
        // Owned carries the page's byte offset in video memory here; DisplayStartPm and
        // SchedulePage read it back.
        s.Owned = static_cast<int32_t>(offset);
    }
    // One extra record describes the memory left after the pages as a single row. VideoPageCount
    // leaves it out, so PageValid rejects its index.
    Surface& rest = records[pages];
    const uint64_t used = uint64_t(pages) * pageSize;
    rest.Origin = reinterpret_cast<uintptr_t>(Vesa.FrameBuffer) + used;
    rest.Width = static_cast<int32_t>(Vesa.MemorySize - used);
    rest.Height = 1;
    VideoPages = records;
    VideoPageCount = pages;
    SetCurrentSurface(&VideoPages[0]);

    Vesa.Mode = *mode;
    // Bit 14 asks the BIOS for the linear frame buffer, which the page addresses rely on.
    Vesa.ModeWord = mode->Number | 0x4000;
    RealModeRegs r{};
    r.eax = 0x4F02;
    r.ebx = Vesa.ModeWord;
    if (!BiosCall(&r) || (r.eax & 0xFFFF) != 0x004F) return 0;
    VisiblePage = 0;
    if (bpp == 8) SetDac8Bit();
    return 1;
}

void SetDac8Bit() {
    // Capability bit 0 tells whether the DAC can be switched to 8 bits per component.
    if (!(Vesa.Capabilities & 1)) {
        Vesa.Dac6 = true;
        return;
    }
    RealModeRegs r{};
    r.eax = 0x4F08;
    r.ebx = 0x0800;  // BL 0 set, BH 8 bits
    BiosCall(&r);
    // The BIOS returns the width actually set in BH.
    Vesa.Dac6 = ((r.ebx >> 8) & 0xFF) != 8;
}

void CloseVesaMode() {
    FreeVideoPages();
    SetTextMode();
}

void ShowPageBios(int page) { DisplayStartBios(page, 0x00); }
void ShowPageOnRetraceBios(int page) { DisplayStartBios(page, 0x80); }
void ShowPagePm(int page) { DisplayStartPm(page, 0x00); }
void ShowPageOnRetracePm(int page) { DisplayStartPm(page, 0x80); }

void SchedulePage(int page) {
    if (!PageValid(page)) return;
    VisiblePage = page;
    RealModeRegs r{};
    r.eax = 0x4F07;
    r.ebx = 0x02;
    r.ecx = static_cast<uint32_t>(VideoPages[page].Owned);
    BiosCall(&r);
}

void SetPaletteDac(int first, int count, const Palette* entries) {
    count = LoadPaletteCopy(&first, count, entries);
    if (!count) return;
    // The index is written once; the DAC advances by itself after each red, green, blue triple.
    PortOut8(0x3C8, static_cast<uint8_t>(first));
    for (int i = first; i < first + count; ++i) {
        const PaletteEntry& e = Vesa.PaletteCopy.Entries[i];
        PortOut8(0x3C9, e.Red);
        PortOut8(0x3C9, e.Green);
        PortOut8(0x3C9, e.Blue);
    }
}

void SetPalettePm(int first, int count, const Palette* entries) {
    count = LoadPaletteCopy(&first, count, entries);
    if (!count) return;
    PmCallRegs r{};
    r.ebx = 0;
    r.ecx = static_cast<uint32_t>(count);
    r.edx = static_cast<uint32_t>(first);
    r.es = DpmiDataSelector();
    // Passes the copy, not the caller's table, because the copy is already scaled to the DAC
    // width.
    r.edi = reinterpret_cast<uintptr_t>(&Vesa.PaletteCopy.Entries[first]);
    VbeProtectedModeCall(Vesa.PmPalette, &r);
}

// Letting a retrace already under way finish first makes the return fall at the start of a new
// one.
void WaitVerticalRetrace() {
    while (PortIn8(0x3DA) & 8) PlatformIdle();
    while (!(PortIn8(0x3DA) & 8)) PlatformIdle();
}

const Palette* VesaPaletteCopy() { return &Vesa.PaletteCopy; }
int VesaDacIs6Bit() { return Vesa.Dac6 ? 1 : 0; }
uint32_t VesaMemorySize() { return Vesa.MemorySize; }

bool IsVideoMemory(const Surface* s) {
    if (!s || !s->Pixels || !Vesa.FrameBuffer) return false;
    const uintptr_t p = reinterpret_cast<uintptr_t>(s->Pixels);
    const uintptr_t start = reinterpret_cast<uintptr_t>(Vesa.FrameBuffer);
    return p >= start && p - start < Vesa.MemorySize;
}

void NoteVideoWrite(const Surface* s) {
    if (IsVideoMemory(s)) VideoMemoryWritten();
}
