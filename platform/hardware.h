// PC hardware as the system uses it: I/O ports, the interrupt flag, the
// processor's identification and model-specific registers, and the hooks
// that let the machine run while the program waits.
#pragma once

#include <cstdint>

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
