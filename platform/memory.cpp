// Conventional memory, descriptors, locked regions and physical mappings.
#include <algorithm>
#include <cstring>

#include "platform/core.h"

namespace {

using vpc::Guard;
using vpc::M;

// The low three bits of 7 mean local table and privilege level 3. Index 1 gives 0Fh and index 2
// gives 17h, so neighbouring selectors are 8 apart.
constexpr uint16_t SelectorOf(size_t index) { return static_cast<uint16_t>((index << 3) | 7); }

// The caller must hold the machine lock while it uses the result, which points into the table
// itself. Selectors with other low bits, index 0, an index past the end or an unused entry give
// null.
vpc::Descriptor* Find(uint16_t selector) {
    size_t index = selector >> 3;
    auto& table = M().Descriptors;
    if ((selector & 7) != 7 || index == 0 || index >= table.size()) return nullptr;
    return table[index].Used ? &table[index] : nullptr;
}

}  // namespace

namespace vpc {

void ResetMemory() {
    auto& table = M().Descriptors;
    // Every selector handed out before the reset becomes invalid here, except that index 1 is set
    // up again just below. Index 0 stays unused.
    table.assign(kDescriptorCount, Descriptor{});
    // Index 1: the program's flat data segment.
    table[1].Used = true;
    table[1].Base = 0;
    table[1].Limit = 0xFFFFFFFFu;
}

bool ConventionalRange(uint32_t linear, size_t size) {
    // Subtracting from the total avoids the overflow that linear + size could cause. At linear
    // 10FFFFh one byte is left, so size 1 passes and size 2 fails; size 0 passes even at the very
    // end.
    return linear <= kConventionalSize && size <= kConventionalSize - linear;
}

}  // namespace vpc

uint16_t DpmiDataSelector() { return SelectorOf(1); }

bool DpmiSegmentToDescriptor(uint16_t segment, uint16_t* selector) {
    if (vpc::DpmiFails(0x0002) || !selector) return false;
    Guard g(vpc::MachineLock());
    auto& table = M().Descriptors;
    // Zero means no free entry seen yet, which is unambiguous because the search starts at index
    // 2.
    size_t freeIndex = 0;
    for (size_t i = 2; i < table.size(); ++i) {
        // A segment that already has a descriptor gets the same selector again, so repeated calls
        // do not use up the table. The search must therefore go on past the first free entry.
        if (table[i].Used && table[i].Segment == segment) {
            *selector = SelectorOf(i);
            return true;
        }
        if (!table[i].Used && freeIndex == 0) freeIndex = i;
    }
    if (freeIndex == 0) return false;
    vpc::Descriptor& d = table[freeIndex];
    d.Used = true;
    d.Segment = segment;
    // The base is a host address: segment B800h starts B8000h bytes into conventional memory. Even
    // segment FFFFh with the 64 KB limit ends at 10FFEFh, inside the array.
    d.Base = reinterpret_cast<uintptr_t>(ConventionalMemory()) + (static_cast<uintptr_t>(segment) << 4);
    d.Limit = 0xFFFF;
    *selector = SelectorOf(freeIndex);
    return true;
}

bool DpmiGetSegmentBase(uint16_t selector, uintptr_t* base) {
    if (vpc::DpmiFails(0x0006) || !base) return false;
    Guard g(vpc::MachineLock());
    vpc::Descriptor* d = Find(selector);
    if (!d) return false;
    *base = d->Base;
    return true;
}

bool DpmiAllocDescriptors(int count, uint16_t* selector) {
    if (vpc::DpmiFails(0x0000) || !selector || count < 1) return false;
    Guard g(vpc::MachineLock());
    auto& table = M().Descriptors;
    // Finds the first run of count adjacent free entries. Only the first selector is returned; the
    // caller reaches the others by adding 8 for each.
    for (size_t first = 2; first + static_cast<size_t>(count) <= table.size(); ++first) {
        size_t n = 0;
        while (n < static_cast<size_t>(count) && !table[first + n].Used) ++n;
        if (n == static_cast<size_t>(count)) {
            // The -1 marks an entry as not tied to a real-mode segment, which is what lets the set
            // and free calls accept it.
            for (size_t i = 0; i < n; ++i) table[first + i] = vpc::Descriptor{true, 0, 0, -1};
            *selector = SelectorOf(first);
            return true;
        }
        // Skips to the used entry that ended the run, and the loop's own increment then passes it.
        // With count 3, entries 2 and 3 free and 4 used, the search continues at 5.
        first += n;
    }
    return false;
}

bool DpmiFreeDescriptor(uint16_t selector) {
    if (vpc::DpmiFails(0x0001)) return false;
    Guard g(vpc::MachineLock());
    vpc::Descriptor* d = Find(selector);
    // The program's own segment and the real-mode segment selectors stay.
    if (!d || selector == DpmiDataSelector() || d->Segment >= 0) return false;
    *d = vpc::Descriptor{};
    return true;
}

bool DpmiSetSegmentBase(uint16_t selector, uintptr_t base) {
    if (vpc::DpmiFails(0x0007)) return false;
    Guard g(vpc::MachineLock());
    vpc::Descriptor* d = Find(selector);
    // Segment descriptors are shared by everyone who asked for that segment, so their base may not
    // be moved.
    if (!d || d->Segment >= 0) return false;
    d->Base = base;
    return true;
}

bool DpmiSetSegmentLimit(uint16_t selector, uint64_t limit) {
    if (vpc::DpmiFails(0x0008)) return false;
    Guard g(vpc::MachineLock());
    vpc::Descriptor* d = Find(selector);
    // As with the base, the 64 KB limit of a shared segment descriptor cannot be changed.
    if (!d || d->Segment >= 0) return false;
    d->Limit = limit;
    return true;
}

bool DpmiGetSegmentLimit(uint16_t selector, uint64_t* limit) {
    if (!limit) return false;
    Guard g(vpc::MachineLock());
    vpc::Descriptor* d = Find(selector);
    if (!d) return false;
    *limit = d->Limit;
    return true;
}

bool DpmiLockRegion(const void* address, size_t size) {
    if (vpc::DpmiFails(0x0600)) return false;
    // An empty region succeeds without being recorded; DpmiUnlockRegion accepts it in the same
    // way, so such pairs stay balanced.
    if (size == 0) return true;
    Guard g(vpc::MachineLock());
    // Duplicates are kept as separate entries, so a region locked twice needs two unlocks.
    M().Locks.push_back(LockedRange{reinterpret_cast<uintptr_t>(address), size});
    return true;
}

// Unlocking takes back one earlier lock of exactly that region; a region
// that was never locked is refused, so a mismatched unlock shows.
bool DpmiUnlockRegion(const void* address, size_t size) {
    if (vpc::DpmiFails(0x0601)) return false;
    if (size == 0) return true;
    Guard g(vpc::MachineLock());
    auto& locks = M().Locks;
    uintptr_t start = reinterpret_cast<uintptr_t>(address);
    // The search runs from the newest lock to the oldest. Erasing invalidates the iterator, which
    // is why the function returns right after it.
    for (auto it = locks.end(); it != locks.begin();) {
        --it;
        if (it->Start == start && it->Size == size) {
            locks.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<LockedRange> LockedRanges() {
    Guard g(vpc::MachineLock());
    return M().Locks;
}

// True when every byte of the region is covered, even if several locks share the work; a region of
// size 0 counts as locked.
bool IsLocked(const void* address, size_t size) {
    Guard g(vpc::MachineLock());
    uintptr_t pos = reinterpret_cast<uintptr_t>(address);
    uintptr_t end = pos + size;
    // Walk forward through the union of the locked ranges.
    for (bool advanced = true; pos < end && advanced;) {
        // Locks may be in any order, so passes repeat until one makes no progress. With 150..199
        // and 100..149 locked in that order, a query for 120..179 moves pos to 150 in the first
        // pass and to 200 in the second.
        advanced = false;
        for (const LockedRange& r : M().Locks) {
            if (r.Start <= pos && pos < r.Start + r.Size) {
                pos = r.Start + r.Size;
                advanced = true;
            }
        }
    }
    return pos >= end;
}

bool DpmiMapPhysical(uint32_t physical, uint32_t size, uintptr_t* linear) {
    if (vpc::DpmiFails(0x0800) || !linear || size == 0) return false;
    Guard g(vpc::MachineLock());
    auto& m = M();
    // The sum is formed in 64 bits so that a range near the top of the 32-bit space does not wrap
    // to a small end and pass the checks below.
    uint64_t end = static_cast<uint64_t>(physical) + size;
    uint64_t fb = m.Profile.Card.FrameBufferPhysical;
    uintptr_t host = 0;
    // The whole range has to fit in video memory; one that starts inside and runs past the end is
    // not cut short.
    if (physical >= fb && end <= fb + m.Video.Memory.size()) {
        host = reinterpret_cast<uintptr_t>(m.Video.Memory.data()) + (physical - fb);
    } else if (end <= kConventionalSize) {
        host = reinterpret_cast<uintptr_t>(ConventionalMemory()) + physical;
    } else {
        return false;  // nothing behind that physical range
    }
    // Mapping the same range again returns the same address but adds another entry, so each
    // mapping needs its own unmap.
    m.Mappings.push_back(vpc::Mapping{host, physical, size});
    *linear = host;
    return true;
}

// Expects the exact address DpmiMapPhysical returned; one further inside the mapping is refused.
// One matching entry is removed per call.
bool DpmiUnmapPhysical(uintptr_t linear) {
    if (vpc::DpmiFails(0x0801)) return false;
    Guard g(vpc::MachineLock());
    auto& maps = M().Mappings;
    auto it = std::find_if(maps.begin(), maps.end(),
                           [&](const vpc::Mapping& m) { return m.Linear == linear; });
    if (it == maps.end()) return false;
    maps.erase(it);
    return true;
}

bool EnableNearPointers() {
    Guard g(vpc::MachineLock());
    M().NearPointers = true;
    return true;
}

void DisableNearPointers() {
    Guard g(vpc::MachineLock());
    M().NearPointers = false;
}

bool NearPointersEnabled() {
    Guard g(vpc::MachineLock());
    return M().NearPointers;
}

uint16_t TransferBufferSegment() { return vpc::kTransferSegment; }
size_t TransferBufferSize() { return vpc::kTransferSize; }

bool CopyFromConventional(uint32_t realLinear, void* dst, size_t size) {
    // The range is checked before anything is copied, so a failed call leaves dst untouched. A
    // null dst is accepted only with size 0.
    if (!vpc::ConventionalRange(realLinear, size) || (size && !dst)) return false;
    if (size) std::memcpy(dst, ConventionalMemory() + realLinear, size);
    return true;
}

bool CopyToConventional(uint32_t realLinear, const void* src, size_t size) {
    if (!vpc::ConventionalRange(realLinear, size) || (size && !src)) return false;
    // memcpy must not be given a null pointer even for zero bytes, hence the test on size.
    if (size) std::memcpy(ConventionalMemory() + realLinear, src, size);
    return true;
}
