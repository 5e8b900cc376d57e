/*
 * Answers feature questions through CPUID and switches the default memory type in the MTRR
 * registers to write-combining and back. Enabling first checks the privilege level, then the
 * feature bits, then the capability register, because each step relies on the one before. The
 * file-wide flag and saved type byte link enabling to restoring.
 */
#include "graphics/cpu_features.h"

#include "platform/platform.h"

namespace {

constexpr uint32_t kMmxBit = 1u << 23;
constexpr uint32_t kMsrBit = 1u << 5;
constexpr uint32_t kMtrrBit = 1u << 12;
constexpr uint32_t kMsrMtrrCap = 0xFE;
constexpr uint32_t kMsrMtrrDefType = 0x2FF;
constexpr uint64_t kWriteCombiningSupported = 1u << 10;
constexpr uint8_t kWriteCombiningType = 0x01;

bool wcEnabled = false;
uint8_t savedDefaultType = 0;

uint32_t Edx(uint32_t leaf) {
    uint32_t r[4];
    CpuidQuery(leaf, &r[0], &r[1], &r[2], &r[3]);
    return r[3];
}

// Rewrites the low byte of the default memory type register with interrupts
// off, after writing back the caches.
void WriteDefaultType(uint8_t type) {
    const bool was = SaveAndDisableInterrupts();
    WriteBackCaches();
    const uint64_t v = ReadMsr(kMsrMtrrDefType);
    // Only the type byte is replaced; the higher bits, which include the MTRR enable flags, are
    // written back as read.
    WriteMsr(kMsrMtrrDefType, (v & ~uint64_t{0xFF}) | type);
    RestoreInterrupts(was);
}

}  // namespace

int CpuidPresent() { return CpuidAvailable() ? 1 : 0; }

void CpuidQuery(uint32_t leaf, uint32_t* eax, uint32_t* ebx, uint32_t* ecx, uint32_t* edx) {
    // Without CPUID the results stay zero, which callers see as no features.
    uint32_t r[4] = {0, 0, 0, 0};
    if (CpuidAvailable()) Cpuid(leaf, r);
    *eax = r[0];
    *ebx = r[1];
    *ecx = r[2];
    *edx = r[3];
}

int HasMmx() {
    if (!CpuidPresent()) return 0;
    uint32_t r[4];
    CpuidQuery(0, &r[0], &r[1], &r[2], &r[3]);
    if (r[0] >= 1 && (Edx(1) & kMmxBit)) return 1;
    CpuidQuery(0x80000000u, &r[0], &r[1], &r[2], &r[3]);
    // Leaf 0x80000000 reports the highest extended leaf, so anything above it means 0x80000001 can
    // be queried.
    if (r[0] > 0x80000000u && (Edx(0x80000001u) & kMmxBit)) return 1;
    return 0;
}

int EnableWriteCombining() {
    // Model-specific registers exist only at privilege level 0; elsewhere the
    // access would fault, so the request is refused.
    if (!CpuidPresent() || PrivilegeLevel() != 0) return 0;
    const uint32_t features = Edx(1);
    if (!(features & kMsrBit) || !(features & kMtrrBit)) return 0;
    if (!(ReadMsr(kMsrMtrrCap) & kWriteCombiningSupported)) return 0;
    // Saved on the first enable only; a repeated call would otherwise record write-combining as
    // the type to restore.
    if (!wcEnabled) savedDefaultType = static_cast<uint8_t>(ReadMsr(kMsrMtrrDefType));
    WriteDefaultType(kWriteCombiningType);
    wcEnabled = true;
    return 1;
}

int SetWriteCombining() {
    if (!CpuidPresent() || PrivilegeLevel() != 0) return 0;
    return EnableWriteCombining();
}

void RestoreWriteCombining() {
    if (!wcEnabled) return;
    WriteDefaultType(savedDefaultType);
    wcEnabled = false;
}
