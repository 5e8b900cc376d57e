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
    bool Listed = true;     // appears in the controller's mode list (4F01h knows it either way)
};

struct VirtualCard {
    bool Present = true;              // answers 4F00h
    uint16_t VbeVersion = 0x0200;
    uint32_t MemoryKb = 8192;         // video memory (a multiple of 64)
    bool DacSwitchable = true;        // capabilities bit 0
    bool ProtectedModeInterface = false;  // offers 4F0Ah
    uint32_t FrameBufferPhysical = 0xE0000000u;
    std::vector<VirtualMode> Modes;   // empty: the default card's modes
    // Where 4F00h's mode list pointer points: C000:ModeListOffset.
    uint16_t ModeListOffset = 0x0100;
    // A memory area listed in the protected-mode table (physical address
    // and length); 0 lists none.
    uint32_t PmMemoryPhysical = 0;
    uint16_t PmMemoryLength = 0;
};

// The default card's modes: 8 bpp 100h 640x400, 101h 640x480, 103h 800x600,
// 105h 1024x768, 107h 1280x1024; 5:5:5 110h 113h 116h 119h; 5:6:5 111h
// 114h 117h 11Ah (same sizes), and 5:6:5 131h 1920x1080; all linear,
// attributes 9Bh.
std::vector<VirtualMode> DefaultCardModes();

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
// Mouse input as the window front end hands it over: queued, and delivered
// at the program's frame boundaries (PlatformFrame), one button change or
// wheel step per boundary, so that each of them is seen by at least one
// whole frame of a program that reads the mouse once a frame. Placements
// are delivered at the boundaries too, in their order with the buttons;
// several in a row count as the last one.
// QueuePointerPlacement puts the program's pointer on the mode pixel (x, y)
// counted from the top-left: a motion far up and left, which the program's
// own integration clamps into the top-left corner of its range, then x and
// y mickeys. At one mickey per pixel (a driver's starting speed) that lands
// on (x, y) from wherever the pointer was; a program that sets another
// speed gets about (x, y) scaled by the ratio of the speeds.
void QueuePointerPlacement(int x, int y);
void QueueMouseButtons(int buttons);
void QueueMouseWheel(int steps);
size_t QueuedMouseInput();  // queue entries still waiting
// Callbacks whose routine did not complete the far return to the driver
// (CS:IP and SS:SP of the register structure as the driver's call left them).
int MouseFarReturnFaults();

// Keys by name, as the front ends press them: make bytes (E0-prefixed keys,
// the Print Screen and Pause sequences) and break bytes, and the keyboard's
// own typematic repeat of the last key pressed while it is held. Names:
// A..Z, 0..9, F1..F12, Esc, Enter, Space, Tab, Backspace, LShift, RShift,
// LCtrl, RCtrl, LAlt, RAlt, Up, Down, Left, Right, Home, End, PgUp, PgDn,
// Insert, Delete, CapsLock, NumLock, ScrollLock, PrintScreen, Pause, LWin,
// RWin, Menu, KP0..KP9, KPDot, KPPlus, KPMinus, KPStar, KPSlash, KPEnter,
// Minus, Equals, LBracket, RBracket, Semicolon, Quote, Backquote, Backslash,
// Comma, Period, Slash, Key102 (beside left Shift on 102-key keyboards)
// (case ignored). False for an unknown name.
bool KeyboardPress(const std::string& name);
bool KeyboardRelease(const std::string& name);
uint8_t KeyboardTypematic();             // last F3h argument (2Bh at reset)

// The interrupt controller: lines in service and requests latched (bit n
// for line n).
uint16_t PicInService();
uint16_t PicRequests();

// The timer's reload count (1..65536) and every byte written to a port
// (the most recent 4096).
uint32_t PitReload();
struct PortWrite { uint16_t Port; uint8_t Value; };
std::vector<PortWrite> PortWriteLog();
void ClearPortWriteLog();

// Video state for tests.
uint16_t CurrentVbeMode();               // 0 in text mode
uint32_t DisplayStartOffset();           // byte offset of the visible page
uint8_t* VideoMemory();                  // the card's memory (MemoryKb KB)

// Model-specific registers and privileged operations, for tests that check
// what the processor set-up touched. At a privilege level above 0 ReadMsr,
// WriteMsr and WriteBackCaches do nothing but count a fault.
struct MsrWrite { uint32_t Msr; uint64_t Value; bool InterruptsEnabled; };
std::vector<MsrWrite> MsrWriteLog();
uint64_t MsrValue(uint32_t msr);
int PrivilegeFaults();
int CacheWriteBackCount();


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

// Writes a frame as a 24-bit BMP (name ending in .bmp) or else a binary PPM.
bool WriteFrameImage(const VisibleFrame& frame, const std::string& path);
