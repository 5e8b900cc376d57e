// The DPMI 0.9 host as the system uses it: descriptors, protected-mode
// interrupt vectors, real-mode interrupts and callbacks, memory locking,
// physical mapping and the real-mode transfer buffer. The model is flat: a
// linear address is a host address. Every call returns true when the host
// reports success (the carry flag clear) and false when it sets carry.
#pragma once

#include <cstddef>
#include <cstdint>

// The DPMI real-mode register structure, 50 bytes.
#pragma pack(push, 1)
struct RealModeRegs {
    uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
    uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};
#pragma pack(pop)
static_assert(sizeof(RealModeRegs) == 50, "the DPMI register structure is 50 bytes");

// A protected-mode interrupt handler (vectors 08h and 09h).
using InterruptHandler = void (*)();
// A real-mode callback's protected-mode routine; it receives the callback's
// register structure, filled from the real-mode caller's registers.
using RealModeCallback = void (*)(RealModeRegs* regs);

bool DpmiSegmentToDescriptor(uint16_t segment, uint16_t* selector);     // 0002h
bool DpmiGetSegmentBase(uint16_t selector, uintptr_t* base);            // 0006h
bool DpmiAllocDescriptors(int count, uint16_t* selector);               // 0000h
bool DpmiFreeDescriptor(uint16_t selector);                             // 0001h
bool DpmiSetSegmentBase(uint16_t selector, uintptr_t base);             // 0007h
bool DpmiSetSegmentLimit(uint16_t selector, uint64_t limit);            // 0008h
bool DpmiGetSegmentLimit(uint16_t selector, uint64_t* limit);
// The program's own data selector (whose limit 0008h may raise).
uint16_t DpmiDataSelector();

bool DpmiGetProtectedVector(int vector, InterruptHandler* handler);     // 0204h
bool DpmiSetProtectedVector(int vector, InterruptHandler handler);      // 0205h

// 0300h: run real-mode interrupt `vector` (10h, 33h) with `regs`; SS:SP 0
// selects the host's stack. The registers come back as the interrupt left them.
bool DpmiRealModeInterrupt(int vector, RealModeRegs* regs);

// 0303h / 0304h: a real-mode callback that calls `routine` with `regs`.
bool DpmiAllocRealModeCallback(RealModeCallback routine, RealModeRegs* regs,
                               uint16_t* segment, uint16_t* offset);
bool DpmiFreeRealModeCallback(uint16_t segment, uint16_t offset);

// 0600h / 0601h: lock and unlock a linear region.
bool DpmiLockRegion(const void* address, size_t size);
bool DpmiUnlockRegion(const void* address, size_t size);

// 0800h / 0801h: map physical memory (the frame buffer) to a linear address.
bool DpmiMapPhysical(uint32_t physical, uint32_t size, uintptr_t* linear);
bool DpmiUnmapPhysical(uintptr_t linear);

// Near pointers of the run-time library: in this flat model every linear
// address, the mapped frame buffer included, is already a near address, so
// enabling always succeeds; the state is kept for tests.
bool EnableNearPointers();
void DisableNearPointers();
bool NearPointersEnabled();

// The real-mode transfer buffer in conventional memory.
uint16_t TransferBufferSegment();
size_t TransferBufferSize();

// Bounds-checked copies between conventional memory (a real-mode linear
// address, segment x 16 + offset) and the program's memory. False, and
// nothing copied, when the range leaves conventional memory.
bool CopyFromConventional(uint32_t realLinear, void* dst, size_t size);
bool CopyToConventional(uint32_t realLinear, const void* src, size_t size);
inline uint32_t RealModeLinear(uint16_t segment, uint16_t offset) {
    return (static_cast<uint32_t>(segment) << 4) + offset;
}
