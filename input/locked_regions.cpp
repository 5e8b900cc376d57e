/*
 * Locks or unlocks a list of memory regions through DPMI, one by one in list order, with a failed
 * lock releasing the regions before it.
 */
#include "input/locked_regions.h"

#include "platform/dpmi.h"

namespace locks {

bool LockAll(const Region* regions, int count) {
    for (int i = 0; i < count; i++) {
        if (!DpmiLockRegion(regions[i].Start, regions[i].Size)) {
            UnlockAll(regions, i);
            return false;
        }
    }
    return true;
}

void UnlockAll(const Region* regions, int count) {
    for (int i = 0; i < count; i++) DpmiUnlockRegion(regions[i].Start, regions[i].Size);
}

}  // namespace locks
