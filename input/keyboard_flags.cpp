// The modifier and lock word: fixed rule tables applied to every make and
// break, and the keys that never become characters.
#include "input/keyboard_internal.h"

#include <bit>

namespace kbd {
namespace {

// Gives a flag by its bit number; 1u keeps bit 31 out of the sign bit.
constexpr uint32_t B(int bit) { return 1u << bit; }

// Key is a key code as the handler numbers it, and the other words are masks over CurKeyFlags.
// Each lock key forbids its own held bit, so typematic repeats do not flip the lock again.
struct LockRule { uint32_t Key, Forbidden, Toggle; };
struct InsertRule { uint32_t Key, Forbidden, Counted, Base, Toggle; };
struct SetRule { uint32_t Key, Set; };
// Forbidden names the same modifier's key on the other side, and Keep is ANDed into the flags, so
// a shared Ctrl, Alt or Shift bit stays while the other key is down.
struct ReleaseRule { uint32_t Key, Forbidden, Keep; };
struct KeepRule { uint32_t Key, Keep; };

// Every table is a count followed by its entries, all 32-bit words.
struct Tables {
    // The loops run to the count words, so a new entry needs its array bound and its count raised
    // together.
    uint32_t LockCount;
    LockRule LockKeyRules[3];
    uint32_t InsertCount;
    InsertRule InsertRules[2];
    uint32_t PressCount;
    SetRule KeyPressBits[30];
    uint32_t ReleaseCount;
    ReleaseRule KeyReleaseRules[6];
    uint32_t KeepCount;
    KeepRule KeyReleaseBits[25];
    uint32_t NoTranslateCount;
    uint32_t NoTranslateKeys[14];
};

// Codes from 80h up are E0h-prefixed keys, because the handler adds 80h to their make byte: right
// Ctrl arrives as E0h 1Dh and is 9Dh here.
const Tables kTables = {
    3,
    {
        {0x46, B(12), B(4)},  // Scroll Lock
        {0x45, B(13), B(5)},  // Num Lock
        {0x3A, B(14), B(6)},  // Caps Lock
    },
    2,
    {
        {0xD2, B(2) | B(3) | B(15), B(31), 1, B(7)},          // grey Insert
        {0x52, B(2) | B(3) | B(15) | B(23), B(5) | B(31), 1, B(7)},  // keypad Ins
    },
    30,
    {
        {0x36, B(0)},  {0x2A, B(1)},  {0x1D, B(2)},  {0x9D, B(2)},  {0x38, B(3)},
        {0xB8, B(3)},  {0x1D, B(8)},  {0x38, B(9)},  {0xB7, B(10)}, {0x46, B(12)},
        {0x45, B(13)}, {0x3A, B(14)}, {0xD2, B(15)}, {0x0F, B(16)}, {0x1C, B(17)},
        {0x39, B(18)}, {0xC8, B(19)}, {0xD0, B(20)}, {0xCD, B(21)}, {0xCB, B(22)},
        {0x52, B(23)}, {0x9D, B(24)}, {0xB8, B(25)}, {0xC9, B(26)}, {0xD1, B(27)},
        {0xC7, B(28)}, {0xCF, B(29)}, {0xD3, B(30)}, {0x36, B(31)}, {0x2A, B(31)},
    },
    6,
    {
        {0x1D, B(24), ~B(2)},   // left Ctrl
        {0x38, B(25), ~B(3)},   // left Alt
        {0x9D, B(8), ~B(2)},    // right Ctrl
        {0xB8, B(9), ~B(3)},    // right Alt
        {0x36, B(1), ~B(31)},   // right Shift
        {0x2A, B(0), ~B(31)},   // left Shift
    },
    25,
    {
        {0x36, ~B(0)},  {0x2A, ~B(1)},  {0x1D, ~B(8)},  {0x38, ~B(9)},  {0xB7, ~B(10)},
        {0x46, ~B(12)}, {0x45, ~B(13)}, {0x3A, ~B(14)}, {0xD2, ~B(15)}, {0x0F, ~B(16)},
        {0x1C, ~B(17)}, {0x39, ~B(18)}, {0xC8, ~B(19)}, {0xD0, ~B(20)}, {0xCD, ~B(21)},
        {0xCB, ~B(22)}, {0x52, ~B(23)}, {0x9D, ~B(24)}, {0xB8, ~B(25)}, {0xC9, ~B(26)},
        {0xD1, ~B(27)}, {0xC7, ~B(28)}, {0xCF, ~B(29)}, {0xD3, ~B(30)}, {0x0E, ~B(31)},
    },
    14,
    {0x36, 0x2A, 0x1D, 0x38, 0xB7, 0x46, 0x45, 0x3A, 0xD2, 0x9D, 0xB8, 0xDB, 0xDC, 0xDD},
};

bool NoneSet(uint32_t forbidden) { return (CurKeyFlags & forbidden) == 0; }

}  // namespace

// Tests whether base plus the number of counted flags is odd. Keypad Ins has base 1 and counts Num
// Lock and Shift: neither gives 1 and both give 3, so Insert toggles; just one gives 2, so it does
// not.
bool RuleApplies(uint32_t counted, uint32_t forbidden, uint32_t base) {
    if (!NoneSet(forbidden)) return false;
    const uint32_t n = base + static_cast<uint32_t>(std::popcount(CurKeyFlags & counted));
    return (n & 1u) != 0;
}

// Toggles come before the held bits are set. In the other order a key's own held bit would forbid
// its toggle on the first press.
void UpdateKeyFlagsDown(uint8_t code) {
    for (uint32_t i = 0; i < kTables.LockCount; i++) {
        const LockRule& r = kTables.LockKeyRules[i];
        if (r.Key != code) continue;
        if (NoneSet(r.Forbidden)) {
            CurKeyFlags ^= r.Toggle;
            SendKeyLeds();
        }
        break;
    }
    for (uint32_t i = kTables.InsertCount; i-- > 0;) {
        const InsertRule& r = kTables.InsertRules[i];
        if (r.Key != code || !NoneSet(r.Forbidden)) continue;
        if (RuleApplies(r.Counted, 0, r.Base)) CurKeyFlags ^= r.Toggle;
        break;
    }
    // There is no break, since a key may have several entries: 1Dh sets both bit 2 and bit 8.
    for (uint32_t i = 0; i < kTables.PressCount; i++) {
        if (kTables.KeyPressBits[i].Key == code) CurKeyFlags |= kTables.KeyPressBits[i].Set;
    }
}

// If left Ctrl goes up while right Ctrl is down, bit 24 preserves the shared bit 2, and the second
// loop still clears bit 8.
void UpdateKeyFlagsUp(uint8_t code) {
    for (uint32_t i = 0; i < kTables.ReleaseCount; i++) {
        const ReleaseRule& r = kTables.KeyReleaseRules[i];
        if (r.Key != code) continue;
        if (NoneSet(r.Forbidden)) CurKeyFlags &= r.Keep;
        break;
    }
    for (uint32_t i = 0; i < kTables.KeepCount; i++) {
        if (kTables.KeyReleaseBits[i].Key == code) CurKeyFlags &= kTables.KeyReleaseBits[i].Keep;
    }
}

bool IsNoTranslateKey(uint8_t code) {
    for (uint32_t i = 0; i < kTables.NoTranslateCount; i++) {
        if (kTables.NoTranslateKeys[i] == code) return true;
    }
    return false;
}

const void* RuleTables() { return &kTables; }
size_t RuleTablesSize() { return sizeof(kTables); }

}  // namespace kbd
