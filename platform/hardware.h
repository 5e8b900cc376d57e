// PC hardware as the system uses it: I/O ports, the interrupt flag, the
// processor's identification and model-specific registers, and the hooks
// that let the machine run while the program waits.
#pragma once

#include <cstdint>
#include <cstddef>

uint8_t PortIn8(uint16_t port);
void PortOut8(uint16_t port, uint8_t value);

// The interrupt flag. Handlers run atomically with respect to any section
// that disabled interrupts; inside a handler interrupts are disabled.
void DisableInterrupts();
void EnableInterrupts();
// Disables interrupts and returns whether they were enabled before.
bool SaveAndDisableInterrupts();
void RestoreInterrupts(bool wereEnabled);
bool InterruptsEnabled();

// Processor identification: whether the EFLAGS ID bit can be toggled, and
// CPUID leaf `leaf` into eax, ebx, ecx, edx.
bool CpuidAvailable();
void Cpuid(uint32_t leaf, uint32_t out[4]);
// Current privilege level (0 to 3); model-specific registers are reachable at 0.
int PrivilegeLevel();
uint64_t ReadMsr(uint32_t msr);
void WriteMsr(uint32_t msr, uint64_t value);
void WriteBackCaches();

// Every busy-wait loop above the platform calls this once per turn: the
// headless machine advances its virtual clock and script, the window
// machine lets its front end run.
void PlatformIdle();

// The frame buffer does not notice writes into it on this machine: whoever
// writes video memory says so here, and the display takes the visible page
// again. Mode sets, display starts and palette loads are seen by the card
// itself.
void VideoMemoryWritten();

// The video BIOS's protected-mode interface (4F0Ah). No x86 code runs on the
// virtual PC, so the table's routines are reached through this call: the
// routine is named by its offset within the table (word 0 set window, word 2
// display start, word 4 palette), and the registers are those the routine
// takes. Display start: BL 00h or 80h, CX and DX the low and high words of
// the start's byte offset / 4. Palette: BL 00h or 80h, ECX count, EDX first
// entry, ES:EDI the entries {blue, green, red, fourth byte} in the DAC's
// width (the address is EDI plus the base of selector ES). Set window:
// accepted, does nothing. EAX comes back 004Fh. False, nothing done, when
// the card offers no protected-mode interface or no routine sits at the
// offset.
struct PmCallRegs {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0;
    uintptr_t edi = 0;   // flat: a host address when ES has base 0
    uint16_t es = 0;
};
bool VbeProtectedModeCall(uint16_t routineOffset, PmCallRegs* regs);
