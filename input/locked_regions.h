// The memory that interrupt-level code touches, locked together while a
// driver is installed and unlocked together when it goes.
#pragma once

#include <cstddef>

namespace locks {

struct Region {
    const void* Start;
    size_t Size;
};

// Locks every region in turn; when one cannot be locked, unlocks those
// already locked and returns false.
bool LockAll(const Region* regions, int count);
void UnlockAll(const Region* regions, int count);

}  // namespace locks
