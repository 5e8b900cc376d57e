// The virtual PC's configuration and direct control: the card, processor
// and mouse profiles, virtual time, and the devices' inputs. Tests and the
// front ends use this; the system above the platform never does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct VirtualMode {
    uint16_t Number;        // VBE mode number
    uint16_t Width;
    uint16_t Height;
    uint8_t Bpp;            // 8, 15, 16, 24, 32
    uint8_t RedBits, GreenBits, BlueBits;  // mask sizes (5:6:5, 5:5:5, ...)
    uint16_t Attributes;    // mode attributes word as the BIOS reports it
    bool Linear = true;     // reports a linear frame buffer address
};

struct VirtualCard {
    bool Present = true;              // answers 4F00h
    uint16_t VbeVersion = 0x0200;
    uint32_t MemoryKb = 8192;         // video memory (a multiple of 64)
    bool DacSwitchable = true;        // capabilities bit 0
    bool ProtectedModeInterface = false;  // offers 4F0Ah
    uint32_t FrameBufferPhysical = 0xE0000000u;
    std::vector<VirtualMode> Modes;   // empty: the default card's modes
};

struct VirtualCpu {
    bool CpuidAvailable = true;
    bool Mmx = true;                  // leaf 1 EDX bit 23
    bool MmxExtendedOnly = false;     // MMX only in leaf 80000001h
    bool Msr = true;                  // leaf 1 EDX bit 5
    bool Mtrr = true;                 // leaf 1 EDX bit 12
    int PrivilegeLevel = 3;
    bool WriteCombining = true;       // MSR 0FEh bit 10
};

enum class VirtualMouseKind { Absent, NoWheel, Wheel };

// Fault injection: the named DPMI function (0x0300 ...) or BIOS call
// (0x4F02 ...) fails from now on.
struct VirtualFaults {
    std::vector<uint16_t> FailingDpmi;
    std::vector<uint16_t> FailingVbe;
};

struct MachineProfile {
    VirtualCard Card;
    VirtualCpu Cpu;
    VirtualMouseKind Mouse = VirtualMouseKind::Wheel;
    VirtualFaults Faults;
};

// Puts the machine back to power-on state with the given profile: memory
// cleared, default BIOS vectors, PIT at 65536, PIC idle, no callbacks.
void ResetMachine(const MachineProfile& profile = MachineProfile{});
MachineProfile& CurrentProfile();

// Virtual time, counted in PIT input clocks (1193180 Hz). Advancing delivers
// every IRQ0 that falls due, and the 60 Hz retrace toggles with it.
uint64_t VirtualClocks();
void AdvanceClocks(uint64_t clocks);
void AdvanceMilliseconds(uint64_t ms);

// Raises an interrupt request line (0 timer, 1 keyboard) at the PIC; it is
// delivered at once when interrupts are enabled and the line is not in
// service, else latched (one pending request per line).
void RaiseIrq(int line);

// The keyboard: a byte arrives at port 60h and raises IRQ1.
void KeyboardSendByte(uint8_t scancode);
// Bytes the program wrote to port 60h (LED and typematic commands, values).
std::vector<uint8_t> KeyboardCommandLog();
uint8_t KeyboardLeds();

// The int 33h mouse: motion in mickeys, buttons (bit 0 left, bit 1 right)
// and wheel steps; the driver calls the registered callback when its mask
// asks for the event.
void MouseMove(int dxMickeys, int dyMickeys);
void MouseButtons(int buttons);
void MouseWheel(int steps);

// What the video hardware shows.
struct VisibleFrame {
    int Width = 0, Height = 0, Bpp = 0;
    std::vector<uint32_t> Rgb;        // 0x00RRGGBB per pixel, top row first
};
bool CaptureVisible(VisibleFrame* out);  // false in text mode
bool InTextMode();
const uint8_t* DacPalette();             // 256 x {r, g, b}, as programmed
int DacWidthBits();                      // 6 or 8

// Locked regions, for tests that check what the drivers lock.
struct LockedRange { uintptr_t Start; size_t Size; };
std::vector<LockedRange> LockedRanges();
bool IsLocked(const void* address, size_t size);

// Conventional memory, 1 MB plus 64 KB, as host bytes.
uint8_t* ConventionalMemory();
constexpr size_t kConventionalSize = 0x110000;
