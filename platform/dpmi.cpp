// DPMI protected-mode vectors, real-mode interrupt simulation and real-mode
// callbacks.
#include "platform/core.h"

using vpc::Guard;
using vpc::M;

// A simulated host failure and bad arguments are both answered before the lock is taken, and
// *handler then keeps its old value.
bool DpmiGetProtectedVector(int vector, InterruptHandler* handler) {
    if (vpc::DpmiFails(0x0204) || !handler || vector < 0 || vector > 255) return false;
    Guard g(vpc::MachineLock());
    *handler = M().Vectors[vector];
    return true;
}

// A null handler is refused, so a vector cannot be cleared through this call.
bool DpmiSetProtectedVector(int vector, InterruptHandler handler) {
    if (vpc::DpmiFails(0x0205) || !handler || vector < 0 || vector > 255) return false;
    Guard g(vpc::MachineLock());
    M().Vectors[vector] = handler;
    return true;
}

// Only the two BIOS services that the system calls exist; another vector is
// refused rather than silently doing nothing.
bool DpmiRealModeInterrupt(int vector, RealModeRegs* regs) {
    if (vpc::DpmiFails(0x0300) || !regs) return false;
    switch (vector) {
    case 0x10: vpc::VideoBios(regs); return true;
    case 0x33: vpc::MouseBios(regs); return true;
    default: return false;
    }
}

bool DpmiAllocRealModeCallback(RealModeCallback routine, RealModeRegs* regs, uint16_t* segment,
                               uint16_t* offset) {
    if (vpc::DpmiFails(0x0303) || !routine || !regs || !segment || !offset) return false;
    Guard g(vpc::MachineLock());
    // The first free slot wins and its index gives the address: slot 2 becomes F000:1020. The slot
    // keeps the regs pointer itself, so that structure must outlive the callback. With all slots
    // in use the outputs stay untouched.
    for (int i = 0; i < vpc::kCallbackCount; ++i) {
        vpc::Callback& c = M().Callbacks[i];
        if (c.Used) continue;
        c = vpc::Callback{true, routine, regs};
        *segment = vpc::kHostCodeSegment;
        *offset = static_cast<uint16_t>(vpc::kCallbackOffsetBase + 16 * i);
        return true;
    }
    return false;
}

namespace vpc {

const Callback* FindCallback(uint16_t segment, uint16_t offset) {
    if (segment != kHostCodeSegment || offset < kCallbackOffsetBase) return nullptr;
    // Undoes the address arithmetic of the allocation: offset 0x1030 gives 48 and so slot 3, while
    // 0x1034 lies inside a slot and is refused. The caller must hold the lock, as the result
    // points into the table.
    unsigned rel = offset - kCallbackOffsetBase;
    if (rel % 16 != 0 || rel / 16 >= static_cast<unsigned>(kCallbackCount)) return nullptr;
    const Callback& c = M().Callbacks[rel / 16];
    return c.Used ? &c : nullptr;
}

}  // namespace vpc

bool DpmiFreeRealModeCallback(uint16_t segment, uint16_t offset) {
    if (vpc::DpmiFails(0x0304)) return false;
    Guard g(vpc::MachineLock());
    const vpc::Callback* c = vpc::FindCallback(segment, offset);
    // A second free of the same address ends here, since FindCallback rejects unused slots.
    if (!c) return false;
    *const_cast<vpc::Callback*>(c) = vpc::Callback{};
    return true;
}
