// The video layer: VESA linear-frame-buffer modes, video pages over the
// frame buffer, showing a page, the palette of 8-bit modes and the retrace.
#pragma once

#include "graphics/palette.h"
#include "graphics/surface.h"

#include <cstdint>

struct VesaMode {
    int32_t Width;
    int32_t Height;
    uint32_t FrameBuffer;   // physical address
    uint16_t Number;        // VBE mode number
    uint16_t Attributes;    // stored XOR 20h
    uint8_t Bpp;
};

extern VesaMode* VesaModes;
extern int VesaModeCount;
extern int VisiblePage;

// Operation slots, filled by InitVesa with the protected-mode routines when
// the BIOS offers them, else with the BIOS calls.
extern void (*ShowPage)(int page);
extern void (*ShowPageOnRetrace)(int page);
extern void (*SetPalette)(int first, int count, const Palette* entries);

int InitVesa();
int SetVesaMode(int width, int height, int bpp, int pages);
void CloseVesaMode();
void CloseVesa();
void SchedulePage(int page);
void SetDac8Bit();
void WaitVerticalRetrace();
void GetVesaPmInterface();

void ShowPageBios(int page);
void ShowPageOnRetraceBios(int page);
void SetPaletteDac(int first, int count, const Palette* entries);
void ShowPagePm(int page);
void ShowPageOnRetracePm(int page);
void SetPalettePm(int first, int count, const Palette* entries);

// The palette as last loaded (6-bit values when the DAC is 6 bits wide).
const Palette* VesaPaletteCopy();
int VesaDacIs6Bit();
// Video memory in bytes, as the controller reported it.
uint32_t VesaMemorySize();
// The frame buffer does not notice writes into it: a routine that wrote
// the pixels of s tells the display so when they lie in video memory.
void NoteVideoWrite(const Surface* s);
// Whether the pixels of s lie in video memory.
bool IsVideoMemory(const Surface* s);
