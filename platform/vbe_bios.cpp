// The video BIOS: VBE controller and mode information, mode set, display
// start, DAC width, the protected-mode interface, and text mode 03h.
#include <cstring>

#include "platform/core.h"

namespace {

using vpc::Guard;
using vpc::M;

// Video ROM layout (segment C000h).
constexpr uint16_t kOemStringOffset = 0x0010;
constexpr uint16_t kPmTableOffset = 0x0800;
// Offsets from the start of the table at kPmTableOffset. VbeProtectedModeCall uses the first three
// as its case labels, so a change here moves both the ROM table and the dispatch.
constexpr uint16_t kPmSetWindow = 0x0010, kPmDisplayStart = 0x0020, kPmPalette = 0x0030,
                   kPmPortList = 0x0040;
constexpr const char kOemString[] = "Zolt virtual VBE";

// AL = 4Fh says the function exists; AH then holds the outcome, 0 for success and 1 for failure.
constexpr uint16_t kOk = 0x004F;
constexpr uint16_t kFailed = 0x014F;
constexpr uint16_t kUnsupported = 0x0100;  // AL not 4Fh: no such function

uint16_t Low16(uint32_t v) { return static_cast<uint16_t>(v); }
void SetLow16(uint32_t* reg, uint16_t v) { *reg = (*reg & 0xFFFF0000u) | v; }
void SetAx(RealModeRegs* r, uint16_t ax) { r->eax = (r->eax & 0xFFFF0000u) | ax; }
uint32_t RomLinear(uint16_t offset) { return RealModeLinear(vpc::kVideoRomSegment, offset); }

void Put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Rounds up to whole bytes, so a 15-bit mode takes (15 + 7) / 8 = 2 bytes per pixel.
int BytesPerPixel(const VirtualMode& m) { return (m.Bpp + 7) / 8; }

// Must agree with what ResetVideoRom lays out: 64 bytes up to the port list and 8 for the ports,
// then 8 for a memory range with its end mark (80 in all) or 2 for a lone end mark (74).
uint16_t PmTableLength() {
    const VirtualCard& c = M().Profile.Card;
    return static_cast<uint16_t>(kPmPortList + 8 + (c.PmMemoryPhysical ? 8 : 2));
}

// The caller's buffer is at ES:DI, so the upper half of EDI is ignored. A false result becomes
// kFailed in AX.
bool WriteBlock(const RealModeRegs* r, const uint8_t* block, size_t size) {
    return CopyToConventional(RealModeLinear(r->es, Low16(r->edi)), block, size);
}

void ControllerInfo(RealModeRegs* r) {
    const VirtualCard& c = M().Profile.Card;
    uint8_t b[512] = {};
    std::memcpy(b, "VESA", 4);
    Put16(b + 4, c.VbeVersion);
    Put16(b + 6, kOemStringOffset);
    Put16(b + 8, vpc::kVideoRomSegment);
    // Capability bit 0 tells the program that function 08h can change the DAC width.
    Put32(b + 0x0A, c.DacSwitchable ? 1 : 0);
    Put16(b + 0x0E, c.ModeListOffset);
    Put16(b + 0x10, vpc::kVideoRomSegment);
    // Memory is reported in 64 KB blocks: 4096 KB gives 64.
    Put16(b + 0x12, static_cast<uint16_t>(c.MemoryKb / 64));
    SetAx(r, WriteBlock(r, b, sizeof b) ? kOk : kFailed);
}

void ModeInfo(RealModeRegs* r) {
    const VirtualMode* m = vpc::FindMode(Low16(r->ecx));
    if (!m) return SetAx(r, kFailed);
    const VirtualCard& c = M().Profile.Card;
    uint8_t b[256] = {};
    uint32_t pitch = static_cast<uint32_t>(m->Width) * BytesPerPixel(*m);
    uint32_t page = pitch * m->Height;
    Put16(b + 0x00, m->Attributes);
    b[0x02] = 0x07;                      // window A readable and writable
    Put16(b + 0x04, 64);                 // granularity, KB
    Put16(b + 0x06, 64);                 // window size, KB
    Put16(b + 0x08, 0xA000);
    Put16(b + 0x10, static_cast<uint16_t>(pitch));
    Put16(b + 0x12, m->Width);
    Put16(b + 0x14, m->Height);
    b[0x16] = 8;
    b[0x17] = 16;
    b[0x18] = 1;                         // planes
    b[0x19] = m->Bpp;
    b[0x1A] = 1;                         // banks
    b[0x1B] = m->Bpp == 8 ? 4 : 6;       // packed pixel, direct colour
    // Whole pages that fit, stored below as the count less one and capped at 255. At 640x480 with
    // 16 bits a page is 614400 bytes, so 4 MB holds 6 and the field gets 5.
    uint32_t pages = page ? static_cast<uint32_t>(M().Video.Memory.size()) / page : 0;
    b[0x1D] = static_cast<uint8_t>(pages > 0 ? (pages - 1 > 255 ? 255 : pages - 1) : 0);
    b[0x1E] = 1;
    if (m->Bpp > 8) {
        // Pairs of field size and bit position, red first. A 5-6-5 layout puts red at bit 11,
        // green at 5 and blue at 0, matching the shifts in ConvertRaw.
        b[0x1F] = m->RedBits;
        b[0x20] = static_cast<uint8_t>(m->GreenBits + m->BlueBits);
        b[0x21] = m->GreenBits;
        b[0x22] = m->BlueBits;
        b[0x23] = m->BlueBits;
        b[0x24] = 0;
    }
    Put32(b + 0x28, m->Linear ? c.FrameBufferPhysical : 0);
    SetAx(r, WriteBlock(r, b, sizeof b) ? kOk : kFailed);
}

void SetMode(RealModeRegs* r) {
    uint16_t bx = Low16(r->ebx);
    // Bits 14 and 15 are flags, not part of the number: BX = C101h asks for mode 101h with the
    // linear frame buffer (4000h) and memory left uncleared (8000h).
    uint16_t number = bx & 0x3FFF;
    vpc::VideoState& v = M().Video;
    if (number == 0x0003) {
        v.TextMode = true;
        return SetAx(r, kOk);
    }
    const VirtualMode* m = vpc::FindMode(number);
    // Every check comes before the first write to the state, so a refused mode set leaves the
    // current mode as it was.
    if (!m || !(m->Attributes & 1) || ((bx & 0x4000) && !m->Linear)) return SetAx(r, kFailed);
    uint64_t page = static_cast<uint64_t>(m->Width) * m->Height * BytesPerPixel(*m);
    if (page > v.Memory.size()) return SetAx(r, kFailed);
    v.TextMode = false;
    v.Mode = *m;
    // A mode set also undoes earlier panning and an 8-bit DAC; a program that wants either must
    // ask again afterwards.
    v.DisplayStart = 0;
    v.DacBits = 6;
    if (!(bx & 0x8000)) std::memset(v.Memory.data(), 0, v.Memory.size());
    SetAx(r, kOk);
}

// Shared by the real-mode and protected-mode calls. The start alone must lie inside video memory;
// a page may run past the end, and TakeRaw fills the rest with zeros. The offset stays 64-bit
// until it is checked, so a large one can't wrap into range.
bool SetDisplayStart(uint64_t offset) {
    vpc::VideoState& v = M().Video;
    if (v.TextMode || offset >= v.Memory.size()) return false;
    v.DisplayStart = static_cast<uint32_t>(offset);
    return true;
}

void DisplayStart(RealModeRegs* r) {
    vpc::VideoState& v = M().Video;
    uint8_t bl = static_cast<uint8_t>(r->ebx);
    uint32_t pitch = v.TextMode ? 0 : static_cast<uint32_t>(v.Mode.Width) * BytesPerPixel(v.Mode);
    if (bl == 0x00 || bl == 0x80) {
        // DX is the first line and CX the first pixel. With a pitch of 1280, DX = 480 and CX = 2
        // at 2 bytes per pixel give 614404. In text mode SetDisplayStart refuses whatever comes
        // out.
        uint64_t offset = static_cast<uint64_t>(Low16(r->edx)) * pitch +
                          static_cast<uint64_t>(Low16(r->ecx)) * BytesPerPixel(v.Mode);
        return SetAx(r, SetDisplayStart(offset) ? kOk : kFailed);
    }
    if (bl == 0x01) {
        if (v.TextMode || pitch == 0) return SetAx(r, kFailed);
        SetLow16(&r->edx, static_cast<uint16_t>(v.DisplayStart / pitch));
        SetLow16(&r->ecx, static_cast<uint16_t>(v.DisplayStart % pitch / BytesPerPixel(v.Mode)));
        r->ebx &= 0xFFFF00FFu;
        return SetAx(r, kOk);
    }
    // Scheduled display start by byte offset came with VBE 3.0.
    if (bl == 0x02 && M().Profile.Card.VbeVersion >= 0x0300)
        return SetAx(r, SetDisplayStart(r->ecx) ? kOk : kFailed);
    SetAx(r, kFailed);
}

void DacWidth(RealModeRegs* r) {
    vpc::VideoState& v = M().Video;
    uint8_t bl = static_cast<uint8_t>(r->ebx);
    if (bl == 0x00) {
        if (!M().Profile.Card.DacSwitchable) {
            r->ebx = (r->ebx & 0xFFFF00FFu) | 0x0600;
            return SetAx(r, kFailed);
        }
        uint8_t want = static_cast<uint8_t>(r->ebx >> 8);
        // Widths other than 6 and 8 are rounded to one of them, and BH returns the width in force:
        // asking for 7 yields 6.
        v.DacBits = want >= 8 ? 8 : 6;
    } else if (bl != 0x01) {
        return SetAx(r, kFailed);
    }
    r->ebx = (r->ebx & 0xFFFF00FFu) | static_cast<uint32_t>(v.DacBits) << 8;
    SetAx(r, kOk);
}

void PmInterface(RealModeRegs* r) {
    const VirtualCard& c = M().Profile.Card;
    if (!c.ProtectedModeInterface || c.VbeVersion < 0x0200 || static_cast<uint8_t>(r->ebx) != 0)
        return SetAx(r, kFailed);
    r->es = vpc::kVideoRomSegment;
    SetLow16(&r->edi, kPmTableOffset);
    SetLow16(&r->ecx, PmTableLength());
    SetAx(r, kOk);
}

}  // namespace

namespace vpc {

// The ROM area: OEM string, mode list and protected-mode table.
void ResetVideoRom() {
    // The string is copied with its terminating zero, which ends it for a program following the
    // pointer from ControllerInfo.
    uint8_t* rom = ConventionalMemory() + RomLinear(0);
    const VirtualCard& c = M().Profile.Card;
    std::memcpy(rom + kOemStringOffset, kOemString, sizeof kOemString);
    std::vector<uint16_t> list;
    for (const VirtualMode& m : CardModes())
        if (m.Listed) list.push_back(m.Number);
    // FFFFh ends the mode list, so a card with no listed modes still has a valid, empty one.
    list.push_back(0xFFFF);
    CopyToConventional(RomLinear(c.ModeListOffset), list.data(), list.size() * 2);
    uint8_t table[kPmPortList + 16] = {};
    Put16(table + 0, kPmSetWindow);
    Put16(table + 2, kPmDisplayStart);
    Put16(table + 4, kPmPalette);
    Put16(table + 6, kPmPortList);
    // C3h is a near return, so a program that calls a routine in the ROM comes straight back; the
    // work is done in VbeProtectedModeCall.
    for (uint16_t at : {kPmSetWindow, kPmDisplayStart, kPmPalette}) table[at] = 0xC3;
    uint8_t* list2 = table + kPmPortList;
    Put16(list2 + 0, 0x03C8);
    Put16(list2 + 2, 0x03C9);
    Put16(list2 + 4, 0x03DA);
    Put16(list2 + 6, 0xFFFF);
    // The port list is followed by a memory list: a 32-bit address, a 16-bit length and an end
    // mark, or just the end mark when the card has no such range.
    if (c.PmMemoryPhysical) {
        Put32(list2 + 8, c.PmMemoryPhysical);
        Put16(list2 + 12, c.PmMemoryLength);
        Put16(list2 + 14, 0xFFFF);
    } else {
        Put16(list2 + 8, 0xFFFF);
    }
    CopyToConventional(RomLinear(kPmTableOffset), table, PmTableLength());
}

void VideoBios(RealModeRegs* r) {
    // Declared before the guard because locals are destroyed in reverse order; swapping the two
    // would run the notice's destructor with the lock still held.
    const VideoChangeNotice notice;  // after the lock is given back
    Guard g(MachineLock());
    uint16_t ax = Low16(r->eax);
    if (ax == 0x0003) {
        M().Video.TextMode = true;
        return;
    }
    if ((ax >> 8) != 0x4F) return;
    if (!M().Profile.Card.Present) return SetAx(r, kUnsupported);
    if (VbeFails(ax)) return SetAx(r, kUnsupported);  // fails the AL and the AH checks
    switch (ax) {
    // The ROM is written anew first, so the string and mode list that the returned block points to
    // match the current card profile.
    case 0x4F00: ResetVideoRom(); return ControllerInfo(r);
    case 0x4F01: return ModeInfo(r);
    case 0x4F02: return SetMode(r);
    case 0x4F07: return DisplayStart(r);
    case 0x4F08: return DacWidth(r);
    case 0x4F0A: return PmInterface(r);
    default: return SetAx(r, kFailed);
    }
}

}  // namespace vpc

bool VbeProtectedModeCall(uint16_t routineOffset, PmCallRegs* regs) {
    const vpc::VideoChangeNotice notice;  // after the lock is given back
    Guard g(vpc::MachineLock());
    const VirtualCard& c = M().Profile.Card;
    if (!regs || !c.Present || !c.ProtectedModeInterface) return false;
    vpc::VideoState& v = M().Video;
    uint8_t bl = static_cast<uint8_t>(regs->ebx);
    switch (routineOffset) {
    // Accepted without effect; the call still reports success.
    case kPmSetWindow: break;
    case kPmDisplayStart: {
        if (bl != 0x00 && bl != 0x80) return false;
        // DX:CX counts 4-byte units: DX = 2 and CX = 5800h make 25800h = 153600 units, or byte
        // 614400.
        uint64_t units = (regs->edx & 0xFFFFu) << 16 | (regs->ecx & 0xFFFFu);
        SetDisplayStart(units * 4);
        break;
    }
    case kPmPalette: {
        // The first index is checked before the subtraction, so 256 - edx can't wrap. Starting at
        // 250, at most 6 entries are taken, which keeps writes within the 256 triples.
        if ((bl != 0x00 && bl != 0x80) || regs->edx > 255 || regs->ecx > 256 - regs->edx)
            return false;
        uintptr_t base = 0;
        if (!DpmiGetSegmentBase(regs->es, &base)) return false;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(base + regs->edi);
        uint8_t mask = v.DacBits == 8 ? 0xFF : 0x3F;
        for (uint32_t i = 0; i < regs->ecx; ++i) {
            uint8_t* dac = v.Dac + (regs->edx + i) * 3;
            // Source entries are four bytes, blue first with the last unused, while the DAC keeps
            // red first: 10, 20, 30, 0 is stored as 30, 20, 10. The mask drops bits a 6-bit DAC
            // doesn't hold.
            dac[0] = p[i * 4 + 2] & mask;
            dac[1] = p[i * 4 + 1] & mask;
            dac[2] = p[i * 4 + 0] & mask;
        }
        break;
    }
    default: return false;
    }
    regs->eax = kOk;
    return true;
}
