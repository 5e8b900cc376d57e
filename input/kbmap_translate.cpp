// The current keyboard map and the translation of key codes into
// characters, run inside the keyboard interrupt on every make.
#include "input/kbmap_internal.h"
#include "input/keyboard_internal.h"

#include "graphics/byte_order.h"
#include "platform/dpmi.h"
#include "platform/hardware.h"

#include <cstring>

using namespace kbd;

namespace {

// These work on the driver's copy of the header. The active mark and the pending dead key are kept
// there, which leaves the map's own bytes unchanged.
uint32_t Header(uint32_t field) { return GetLe32(Kbd.MapHeader + field); }
void SetHeader(uint32_t field, uint32_t v) { PutLe32(Kbd.MapHeader + field, v); }

const uint8_t* MapBytes() { return Kbd.Map->Bytes.get(); }
uint32_t Word(uint32_t offset) { return GetLe32(MapBytes() + offset); }

bool RecordApplies(uint32_t offset) {
    return RuleApplies(Word(offset + kmap::kCountedMask), Word(offset + kmap::kForbiddenMask),
                       Word(offset + kmap::kParityBase));
}

// The first non-zero character that an applying key set of the table gives.
uint8_t WalkSets(uint32_t offset, uint32_t count, uint8_t code) {
    if (offset == 0) return 0;
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t at = offset + i * kKbMapKeySetSize;
        if (!RecordApplies(at)) continue;
        const KeySet set = {Word(at + kmap::kCountedMask), Word(at + kmap::kForbiddenMask),
                            Word(at + kmap::kParityBase), Word(at + kmap::kSetPairCount),
                            MapBytes() + Word(at + kmap::kSetPairs)};
        const uint8_t ch = FindKeyChar(&set, code);
        // A set that lacks the code, or gives 0 for it, does not end the search; the next applying
        // set is tried.
        if (ch != 0) return ch;
    }
    return 0;
}

uint8_t MainChar(uint8_t code) {
    return WalkSets(Header(kmap::kMainTable), Header(kmap::kMainCount), code);
}

// Offset of the first applying dead key on `code`, or 0.
uint32_t FindDeadKey(uint8_t code) {
    // A table offset of 0 means no table, so no record can lie at offset 0 and that value is free
    // to mean "none found".
    const uint32_t table = Header(kmap::kDeadKeyTable);
    if (table == 0) return 0;
    const uint32_t count = Header(kmap::kDeadKeyCount);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t at = table + i * kKbMapDeadKeySize;
        if (MapBytes()[at + kmap::kDeadCode] == code && RecordApplies(at)) return at;
    }
    return 0;
}

uint8_t DeadChar(uint32_t deadKey) { return MapBytes()[deadKey + kmap::kDeadChar]; }

const uint8_t* Body(const KbMap* map) { return map->Bytes.get() + GetLe32(map->Bytes.get() + kmap::kBodyOffset); }
size_t BodySize(const KbMap* map) { return GetLe32(map->Bytes.get() + kmap::kBodySize); }

}  // namespace

namespace kbd {

// Both callers turn interrupts off first, so the handler cannot run halfway through. The region is
// unlocked before the pointer is cleared, because its address and size are read from the map. The
// map itself is not freed.
void DropMapLocked() {
    EmptyQueue(&Kbd.Chars);
    if (!MapActive()) return;
    SetHeader(kMapActiveField, 0);
    SetHeader(kPendingDeadKeyField, 0);
    DpmiUnlockRegion(Body(Kbd.Map), BodySize(Kbd.Map));
    Kbd.Map = nullptr;
}

}  // namespace kbd

// The code is cut to 8 bits and the first matching pair wins, even if its character is 0.
uint8_t FindKeyChar(const KeySet* set, int code) {
    if (!set || !set->Pairs) return 0;
    const uint8_t k = static_cast<uint8_t>(code);
    for (uint32_t i = 0; i < set->PairCount; i++) {
        if (set->Pairs[2 * i] == k) return set->Pairs[2 * i + 1];
    }
    return 0;
}

void TranslateKey(int keyCode) {
    const uint8_t code = static_cast<uint8_t>(keyCode);
    if (!MapActive() || IsNoTranslateKey(code)) return;
    // Between calls a dead key is remembered as the offset of its record, with 0 for none. Keys
    // turned away above leave it pending.
    const uint32_t pending = Header(kPendingDeadKeyField);
    if (pending == 0) {
        // The main table goes first, so a code that gives a character there is not taken as a dead
        // key.
        const uint8_t ch = MainChar(code);
        if (ch != 0) {
            PushChar(ch);
            return;
        }
        SetHeader(kPendingDeadKeyField, FindDeadKey(code));
        return;
    }
    // Cleared before the lookup, so a dead key acts on one following key whatever comes of it.
    SetHeader(kPendingDeadKeyField, 0);
    const uint8_t composed = WalkSets(Word(pending + kmap::kDeadFollowSets),
                                      Word(pending + kmap::kDeadFollowCount), code);
    if (composed != 0) {
        PushChar(composed);
        return;
    }
    // The two keys do not combine, so the dead key's own character is delivered, then that of this
    // key. If this key is dead too, its character follows at once and it does not become pending.
    PushChar(DeadChar(pending));
    const uint32_t second = FindDeadKey(code);
    if (second != 0) {
        PushChar(DeadChar(second));
        return;
    }
    // A key without a character gives 0 here, which PushChar ignores.
    PushChar(MainChar(code));
}

int SetKbMap(KbMap* map) {
    // A map that fails the check is refused before the current one is dropped, so that one stays
    // in use. If locking fails later, no map is left active.
    if (!map || !kmap::ValidMap(map->Bytes.get(), map->Size)) return 0;
    // Header copy, lock and pointer change together with interrupts off, so the handler cannot
    // pair one map's header with another's bytes.
    const bool was = SaveAndDisableInterrupts();
    DropMapLocked();
    std::memcpy(Kbd.MapHeader, map->Bytes.get(), kKbMapHeaderSize);
    SetHeader(kPendingDeadKeyField, 0);
    const bool locked = DpmiLockRegion(Body(map), BodySize(map));
    SetHeader(kMapActiveField, locked ? 0xFFFFFFFFu : 0);
    Kbd.Map = locked ? map : nullptr;
    RestoreInterrupts(was);
    return locked ? -1 : 0;
}

// The copy carries the driver's active mark and pending dead key, so it can differ from the header
// in the file.
void GetKbMap(void* header64) {
    if (header64) std::memcpy(header64, Kbd.MapHeader, kKbMapHeaderSize);
}

void DropKbMap() {
    const bool was = SaveAndDisableInterrupts();
    DropMapLocked();
    RestoreInterrupts(was);
}

int LockKbMap() {
    if (!MapActive()) return 0;
    return DpmiLockRegion(Body(Kbd.Map), BodySize(Kbd.Map)) ? -1 : 0;
}

void UnlockKbMap() {
    if (MapActive()) DpmiUnlockRegion(Body(Kbd.Map), BodySize(Kbd.Map));
}

void FreeKbMap(KbMap* map) {
    if (!map) return;
    // Freeing the current map would leave the handler reading freed memory.
    if (MapActive() && Kbd.Map == map) DropKbMap();
    delete map;
}
