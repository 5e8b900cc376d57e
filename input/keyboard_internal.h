// State shared by the keyboard handler, its flag rules, its queues and the
// keyboard-map translation. Everything here is locked while the driver is
// installed.
#pragma once

#include "input/kbmap.h"
#include "input/keyboard.h"

#include <cstddef>
#include <cstdint>

namespace kbd {

constexpr int kQueueSlots = 32;

struct CodeSlot {
    uint8_t Code;
    uint32_t Value;  // KeyFlags for presses and characters, ticks held for releases
};

struct Queue {
    CodeSlot Slots[kQueueSlots];
    uint32_t Read;
    uint32_t Write;
    uint32_t Count;
};

// Header words of the map copy that the driver uses for itself.
constexpr uint32_t kPendingDeadKeyField = 36;  // file offset of the pending DeadKey, or 0
constexpr uint32_t kMapActiveField = 40;       // non-zero while a map is current

struct State {
    uint8_t MapHeader[kKbMapHeaderSize];  // copy of the current map's header
    const KbMap* Map;                     // the current map's block
    uint32_t DownMap[256 / 32];
    uint32_t KeyTimes[256];
    Queue Downs;
    Queue Ups;
    Queue Chars;
    uint8_t LastMake;
    uint8_t PauseFlag;
    uint8_t PrefixE0;
    uint8_t PrefixE1;
};

extern State Kbd;

// Flag rules, run by the handler for every make and break.
void UpdateKeyFlagsDown(uint8_t code);
void UpdateKeyFlagsUp(uint8_t code);
bool IsNoTranslateKey(uint8_t code);
// Whether a rule or key set applies under the current flags.
bool RuleApplies(uint32_t counted, uint32_t forbidden, uint32_t base);
// The fixed rule data, for locking.
const void* RuleTables();
size_t RuleTablesSize();

void PushKeyDown(uint8_t code);
void PushKeyUp(uint8_t code);
void EmptyQueue(Queue* q);

// Whether the current map is active, and dropping it (interrupts already off).
bool MapActive();
void DropMapLocked();

// Interrupt-level code, for locking: each routine's entry and a nominal extent.
constexpr size_t kCodeLockSize = 4096;

}  // namespace kbd
