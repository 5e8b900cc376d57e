// Field offsets of the "KMAP" records and the load-time check that the
// translation relies on.
#pragma once

#include "input/kbmap.h"

#include <cstdint>

// Maps hold tens of key sets and a few hundred pairs; anything past this
// is refused rather than read and walked inside the interrupt.
constexpr uint64_t kKbMapMaxSize = 1u << 20;

namespace kmap {

// Header.
constexpr uint32_t kBodySize = 4;
constexpr uint32_t kBodyOffset = 8;
constexpr uint32_t kDeadKeyCount = 12;
constexpr uint32_t kDeadKeyTable = 16;
constexpr uint32_t kFollowCount = 20;
constexpr uint32_t kFollowTable = 24;
constexpr uint32_t kMainCount = 28;
constexpr uint32_t kMainTable = 32;
// KeySet and DeadKey share their first four words.
constexpr uint32_t kCountedMask = 0;
constexpr uint32_t kForbiddenMask = 4;
constexpr uint32_t kParityBase = 8;
constexpr uint32_t kSetPairCount = 12;
constexpr uint32_t kSetPairs = 16;
constexpr uint32_t kDeadFollowCount = 12;
constexpr uint32_t kDeadFollowSets = 16;
constexpr uint32_t kDeadChar = 24;
constexpr uint32_t kDeadCode = 25;

// True when the header fits, the body size matches `size`, and every table,
// pair list and dead-key follow-up range lies inside the bytes.
bool ValidMap(const uint8_t* bytes, uint64_t size);

}  // namespace kmap
