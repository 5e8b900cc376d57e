// The simulated processor: identification leaves and model-specific
// registers, reachable only at privilege level 0.
#include <cstring>

#include "platform/core.h"

namespace {

using vpc::Guard;
using vpc::M;

constexpr uint32_t kMtrrCap = 0xFE, kMtrrDefType = 0x2FF;

// Gate for register access and cache write-back: each refusal adds one to PrivilegeFaults. It
// takes no lock itself, so callers must already hold the machine lock.
bool Privileged() {
    if (M().Profile.Cpu.PrivilegeLevel == 0) return true;
    ++M().Cpu.PrivilegeFaults;
    return false;
}

// Linear search of the number/value list. The result points into the vector, so it is good only
// under the lock and until an entry is added; null means the register was neither set up at reset
// nor written since.
uint64_t* FindMsr(uint32_t msr) {
    for (auto& [number, value] : M().Cpu.Msrs)
        if (number == msr) return &value;
    return nullptr;
}

}  // namespace

namespace vpc {

void ResetCpu() {
    // The profile must be in place first, because the capability value depends on it: 0x508 with
    // write-combining, 0x108 without. The write log and the counters are left alone.
    const VirtualCpu& c = M().Profile.Cpu;
    // Eight variable ranges, fixed ranges, write-combining when supported.
    uint64_t cap = 0x108 | (c.WriteCombining ? 0x400 : 0);
    M().Cpu.Msrs = {{kMtrrCap, cap}, {kMtrrDefType, 0x0C06}};
}

}  // namespace vpc

bool CpuidAvailable() {
    Guard g(vpc::MachineLock());
    return M().Profile.Cpu.CpuidAvailable;
}

void Cpuid(uint32_t leaf, uint32_t out[4]) {
    Guard g(vpc::MachineLock());
    const VirtualCpu& c = M().Profile.Cpu;
    // Clearing first makes an unknown leaf, or a processor without CPUID, answer all zeros.
    out[0] = out[1] = out[2] = out[3] = 0;
    if (!c.CpuidAvailable) return;
    // An extended-only processor hides MMX from leaf 1 and shows it in leaf 0x80000001 alone.
    bool mmx = c.Mmx && !c.MmxExtendedOnly;
    switch (leaf) {
    case 0: {
        out[0] = 1;
        const char vendor[] = "ZoltVirtual!";  // EBX, EDX, ECX
        std::memcpy(&out[1], vendor, 4);
        std::memcpy(&out[3], vendor + 4, 4);
        std::memcpy(&out[2], vendor + 8, 4);
        break;
    }
    case 1:
        out[0] = 0x0543;  // family 5, model 4, stepping 3
        out[3] = 0x1 | 0x10 | 0x100 | (c.Msr ? 0x20 : 0) | (c.Mtrr ? 0x1000 : 0) |
                 (mmx ? 0x800000 : 0);
        break;
    case 0x80000000u: out[0] = 0x80000001u; break;
    case 0x80000001u: out[3] = (c.Mmx || c.MmxExtendedOnly) ? 0x800000 : 0; break;
    default: break;
    }
}

int PrivilegeLevel() {
    Guard g(vpc::MachineLock());
    return M().Profile.Cpu.PrivilegeLevel;
}

uint64_t ReadMsr(uint32_t msr) {
    Guard g(vpc::MachineLock());
    if (!Privileged()) return 0;
    uint64_t* v = FindMsr(msr);
    return v ? *v : 0;
}

void WriteMsr(uint32_t msr, uint64_t value) {
    // Sampled on entry, so the log tells whether the caller had interrupts enabled during the
    // write.
    bool enabled = InterruptsEnabled();
    Guard g(vpc::MachineLock());
    if (!Privileged()) return;
    M().Cpu.Writes.push_back(MsrWrite{msr, value, enabled});
    if (uint64_t* v = FindMsr(msr))
        *v = value;
    else
        M().Cpu.Msrs.emplace_back(msr, value);
}

void WriteBackCaches() {
    Guard g(vpc::MachineLock());
    if (Privileged()) ++M().Cpu.CacheWriteBacks;
}

std::vector<MsrWrite> MsrWriteLog() {
    Guard g(vpc::MachineLock());
    return M().Cpu.Writes;
}

// Skips the privilege check, so unlike ReadMsr it works at any level and counts no fault.
uint64_t MsrValue(uint32_t msr) {
    Guard g(vpc::MachineLock());
    uint64_t* v = FindMsr(msr);
    return v ? *v : 0;
}

int PrivilegeFaults() {
    Guard g(vpc::MachineLock());
    return M().Cpu.PrivilegeFaults;
}

int CacheWriteBackCount() {
    Guard g(vpc::MachineLock());
    return M().Cpu.CacheWriteBacks;
}
