// Starting and closing the video layer: processor checks, controller and
// mode information, the frame-buffer mapping and the BIOS's protected-mode
// interface.
#include "graphics/vesa.h"
#include "graphics/vesa_internal.h"

#include "graphics/byte_order.h"
#include "graphics/cpu_features.h"
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <vector>

VesaMode* VesaModes = nullptr;
int VesaModeCount = 0;

VesaState Vesa;

namespace {

constexpr uint16_t kStandardModes[] = {0x100, 0x101, 0x103, 0x105, 0x107,
                                       0x10E, 0x111, 0x114, 0x117, 0x11A};
constexpr size_t kControllerInfoSize = 1280;
constexpr size_t kModeInfoSize = 256;
constexpr size_t kModeListBlock = 1024;

// 4F01h for one mode into `info`; false unless the BIOS answers 004Fh and
// the block can be read back.
bool QueryMode(uint16_t number, uint8_t info[kModeInfoSize]) {
    RealModeRegs r{};
    r.eax = 0x4F01;
    r.ecx = number;
    r.es = TransferBufferSegment();
    r.edi = 0;
    if (!DpmiRealModeInterrupt(0x10, &r) || (r.eax & 0xFFFF) != 0x004F) return false;
    return CopyFromConventional(RealModeLinear(r.es, 0), info, kModeInfoSize);
}

// The raw mode list, read from the controller reply's real-mode pointer:
// 1000 bytes, or up to the end of the pointer's 64 KB segment.
bool ReadModeList(const uint8_t* info, std::vector<uint16_t>* numbers) {
    const uint16_t off = GetLe16(info + 0x0E);
    const uint16_t seg = GetLe16(info + 0x10);
    const size_t bytes = off > 0xFBFF ? 65535u - off : 1000u;
    std::vector<uint8_t> raw(kModeListBlock, 0);
    if (!CopyFromConventional(RealModeLinear(seg, off), raw.data(), bytes)) return false;
    const size_t limit = bytes / 2 < 512 ? bytes / 2 : 512;
    for (size_t i = 0; i < limit; ++i) {
        const uint16_t n = GetLe16(&raw[i * 2]);
        if (n == 0xFFFF) break;
        numbers->push_back(n);
    }
    for (uint16_t std_mode : kStandardModes) {
        bool found = false;
        for (uint16_t n : *numbers) found |= (n == std_mode);
        if (!found) numbers->push_back(std_mode);
    }
    return true;
}

// Kept: supported, colour, graphics and linear (attributes AND 99h), at most
// 2048 rows, and 8 bits or 16 bits with 5:6:5 masks.
bool Usable(const uint8_t* mi) {
    const uint16_t attr = GetLe16(mi);
    const int height = GetLe16(mi + 0x14);
    const int bpp = mi[0x19];
    if ((attr & 0x99) != 0x99 || height > 2048) return false;
    if (bpp == 8) return true;
    return bpp == 16 && mi[0x1F] == 5 && mi[0x21] == 6 && mi[0x23] == 5;
}

void UnmapFrameBuffer() {
    if (Vesa.FrameBufferLinear) DpmiUnmapPhysical(Vesa.FrameBufferLinear);
    Vesa.FrameBufferLinear = 0;
    Vesa.FrameBuffer = 0;
}

// Maps the video memory at the address 4F01h gives for mode 101h and makes
// it reachable through near addresses of the data segment.
bool MapFrameBuffer() {
    uint8_t mi[kModeInfoSize];
    if (!QueryMode(0x101, mi)) return false;
    Vesa.FrameBufferPhysical = GetLe32(mi + 0x28);
    uintptr_t linear = 0;
    if (!DpmiMapPhysical(Vesa.FrameBufferPhysical, Vesa.MemorySize, &linear)) return false;
    Vesa.FrameBufferLinear = linear;
    uintptr_t base = 0;
    const uint16_t ds = DpmiDataSelector();
    if (!DpmiGetSegmentBase(ds, &base)) return false;
    uint64_t limit = 0;
    DpmiGetSegmentLimit(ds, &limit);
    const uint64_t needed = uint64_t(linear - base) + Vesa.MemorySize - 1;
    if (needed > limit && !DpmiSetSegmentLimit(ds, needed)) return false;
    if (!EnableNearPointers()) return false;
    Vesa.FrameBuffer = reinterpret_cast<uint8_t*>(linear - base);
    return true;
}

void FreePmInterface() {
    if (Vesa.PmMemoryLinear) {
        DpmiUnlockRegion(reinterpret_cast<void*>(Vesa.PmMemoryLinear), Vesa.PmMemorySize);
        DpmiUnmapPhysical(Vesa.PmMemoryLinear);
    }
    if (Vesa.PmSelector) DpmiFreeDescriptor(Vesa.PmSelector);
    if (!Vesa.PmTable.empty()) DpmiUnlockRegion(Vesa.PmTable.data(), Vesa.PmTable.size());
    Vesa.PmTable.clear();
    Vesa.PmTable.shrink_to_fit();
    Vesa.PmPresent = false;
    Vesa.PmMemoryLinear = 0;
    Vesa.PmMemorySize = 0;
    Vesa.PmSelector = 0;
}

}  // namespace

void GetVesaPmInterface() {
    FreePmInterface();
    RealModeRegs r{};
    r.eax = 0x4F0A;
    r.ebx = 0;
    if (!DpmiRealModeInterrupt(0x10, &r) || (r.eax & 0xFFFF) != 0x004F) return;
    const size_t len = r.ecx & 0xFFFF;
    if (len < 8) return;  // too short to hold the four offsets
    Vesa.PmTable.resize(len);
    if (!CopyFromConventional(RealModeLinear(r.es, r.edi & 0xFFFF), Vesa.PmTable.data(), len)) {
        Vesa.PmTable.clear();
        return;
    }
    DpmiLockRegion(Vesa.PmTable.data(), len);
    const uint8_t* t = Vesa.PmTable.data();
    Vesa.PmSetWindow = GetLe16(t);
    Vesa.PmDisplayStart = GetLe16(t + 2);
    Vesa.PmPalette = GetLe16(t + 4);
    Vesa.PmPresent = true;
    // The port list runs to FFFFh; a memory area (32-bit address, 16-bit
    // length) may follow. Every read stays inside the table's length.
    size_t pos = GetLe16(t + 6);
    if (pos == 0) return;
    while (pos + 2 <= len && GetLe16(t + pos) != 0xFFFF) pos += 2;
    pos += 2;
    if (pos + 6 > len || GetLe16(t + pos) == 0xFFFF) return;
    const uint32_t phys = GetLe32(t + pos);
    const uint32_t size = 2u * GetLe16(t + pos + 4);
    uintptr_t linear = 0;
    if (size == 0 || !DpmiMapPhysical(phys, size, &linear)) return;
    Vesa.PmMemoryLinear = linear;
    Vesa.PmMemorySize = size;
    DpmiLockRegion(reinterpret_cast<void*>(linear), size);
    uint16_t sel = 0;
    if (DpmiAllocDescriptors(1, &sel)) {
        Vesa.PmSelector = sel;
        DpmiSetSegmentBase(sel, linear);
        DpmiSetSegmentLimit(sel, 0xFFFF);
    }
}

int InitVesa() {
    if (!HasMmx()) return 0;

    RealModeRegs r{};
    r.eax = 0x4F00;
    r.es = TransferBufferSegment();
    r.edi = 0;
    if (!DpmiRealModeInterrupt(0x10, &r) || (r.eax & 0xFF) != 0x4F) return 0;
    if (!CopyFromConventional(RealModeLinear(r.es, 0), Vesa.ControllerInfo, kControllerInfoSize))
        return 0;
    const uint8_t* info = Vesa.ControllerInfo;
    // The reply is checked before its mode-list pointer is followed.
    if (std::memcmp(info, "VESA", 4) != 0 || info[5] < 2) return 0;

    std::vector<uint16_t> numbers;
    if (!ReadModeList(info, &numbers)) return 0;

    Vesa.Capabilities = GetLe32(info + 0x0A);
    Vesa.MemorySize = static_cast<uint32_t>(GetLe16(info + 0x12)) * 65536u;
    if (!MapFrameBuffer()) {
        UnmapFrameBuffer();
        DisableNearPointers();
        return 0;
    }

    std::vector<VesaMode> kept;
    for (uint16_t n : numbers) {
        uint8_t mi[kModeInfoSize];
        if (!QueryMode(n, mi) || !Usable(mi)) continue;
        kept.push_back(VesaMode{GetLe16(mi + 0x12), GetLe16(mi + 0x14), GetLe32(mi + 0x28), n,
                                static_cast<uint16_t>(GetLe16(mi) ^ 0x20), mi[0x19]});
    }
    std::free(VesaModes);
    VesaModes = static_cast<VesaMode*>(std::malloc(sizeof(VesaMode) * (kept.size() + 1)));
    if (!VesaModes) {
        VesaModeCount = 0;
        UnmapFrameBuffer();
        return 0;
    }
    if (!kept.empty()) std::memcpy(VesaModes, kept.data(), sizeof(VesaMode) * kept.size());
    VesaModeCount = static_cast<int>(kept.size());

    GetVesaPmInterface();
    if (Vesa.PmPresent) {
        ShowPage = ShowPagePm;
        ShowPageOnRetrace = ShowPageOnRetracePm;
        SetPalette = SetPalettePm;
    } else {
        ShowPage = ShowPageBios;
        ShowPageOnRetrace = ShowPageOnRetraceBios;
        SetPalette = SetPaletteDac;
    }

    if (CpuidPresent() && PrivilegeLevel() == 0) Vesa.WriteCombining = EnableWriteCombining();
    return 1;
}

// A drawing slot that still describes video memory would draw into memory
// that is about to be unmapped: it is emptied (no pixels, empty window).
static void ForgetFrameBufferSurface(Surface* s) {
    const auto fb = reinterpret_cast<uintptr_t>(Vesa.FrameBuffer);
    const auto p = reinterpret_cast<uintptr_t>(s->Pixels);
    if (!Vesa.FrameBuffer || p < fb || p >= fb + Vesa.MemorySize) return;
    *s = Surface{};
    s->MaxX = s->MaxY = s->AbsMaxX = s->AbsMaxY = -1;
}

void CloseVesa() {
    ForgetFrameBufferSurface(&CurrentSurface);
    ForgetFrameBufferSurface(&SourceSurface);
    RestoreWriteCombining();
    Vesa.WriteCombining = 0;
    std::free(VesaModes);
    VesaModes = nullptr;
    VesaModeCount = 0;
    FreePmInterface();
    FreeVideoPages();
    DisableNearPointers();
    UnmapFrameBuffer();
    Vesa.Dac6 = false;
    SetTextMode();
}
