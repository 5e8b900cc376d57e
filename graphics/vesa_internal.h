// State shared by the video layer's files.
#pragma once

#include "graphics/palette.h"
#include "graphics/vesa.h"

#include <cstdint>
#include <vector>

struct VesaState {
    uint8_t ControllerInfo[1280] = {};
    uint32_t Capabilities = 0;
    uint32_t MemorySize = 0;
    uint32_t FrameBufferPhysical = 0;
    uintptr_t FrameBufferLinear = 0;
    uint8_t* FrameBuffer = nullptr;   // as the program addresses it

    VesaMode Mode{};
    uint16_t ModeWord = 0;            // mode number OR 4000h

    Palette PaletteCopy{};
    bool Dac6 = false;

    std::vector<uint8_t> PmTable;     // heap copy of the protected-mode table
    bool PmPresent = false;
    uint16_t PmSetWindow = 0, PmDisplayStart = 0, PmPalette = 0;  // routine offsets
    uintptr_t PmMemoryLinear = 0;
    uint32_t PmMemorySize = 0;
    uint16_t PmSelector = 0;

    int WriteCombining = 0;
};

extern VesaState Vesa;

void FreeVideoPages();
void SetTextMode();
