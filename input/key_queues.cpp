// The press, release and character queues: the handler appends and drops
// what does not fit; the main program takes and empties with interrupts off.
#include "input/keyboard_internal.h"
#include "input/timer.h"
#include "platform/hardware.h"

namespace kbd {
namespace {

uint32_t Next(uint32_t index) { return (index + 1) % kQueueSlots; }

// Appends to a press or release queue, which holds all 32 slots.
void Append(Queue* q, uint8_t code, uint32_t value) {
    // The count tells full from empty; the two indices are equal in both cases.
    if (q->Count >= kQueueSlots) return;
    q->Slots[q->Write] = {code, value};
    q->Write = Next(q->Write);
    q->Count++;
}

// Takes the oldest slot; zeros when empty. Returns the code.
uint8_t Take(Queue* q, uint8_t* code, uint32_t* value) {
    if (code) *code = 0;
    if (value) *value = 0;
    if (q->Count == 0) return 0;
    const bool was = SaveAndDisableInterrupts();
    CodeSlot s{0, 0};
    // Tested again because the first look was taken before interrupts were turned off.
    if (q->Count != 0) {
        s = q->Slots[q->Read];
        q->Read = Next(q->Read);
        q->Count--;
    }
    RestoreInterrupts(was);
    if (code) *code = s.Code;
    if (value) *value = s.Value;
    return s.Code;
}

void WaitFor(const Queue* q) {
    while (q->Count == 0) PlatformIdle();
}

void EmptyWithInterruptsOff(Queue* q) {
    const bool was = SaveAndDisableInterrupts();
    EmptyQueue(q);
    RestoreInterrupts(was);
}

}  // namespace

void EmptyQueue(Queue* q) {
    q->Read = 0;
    q->Write = 0;
    q->Count = 0;
}

void PushKeyDown(uint8_t code) {
    // Code 0 is what Take returns for an empty queue, so it cannot be queued as a key.
    if (code == 0) return;
    Append(&Kbd.Downs, code, CurKeyFlags);
}

void PushKeyUp(uint8_t code) {
    // A full queue returns before KeyTimes is touched, so the entry for this code stays as it was.
    if (code == 0 || Kbd.Ups.Count >= kQueueSlots) return;
    // Unsigned subtraction survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is 32
    // ticks. The entry then holds this duration instead of the starting tick.
    const uint32_t held = TimerTicks - Kbd.KeyTimes[code];
    Kbd.KeyTimes[code] = held;
    // A key let go within the same tick has a duration of 0 and leaves no release entry.
    if (held != 0) Append(&Kbd.Ups, code, held);
}

}  // namespace kbd

using namespace kbd;

void PushChar(uint8_t character) {
    if (character == 0) return;
    Queue* q = &Kbd.Chars;
    // An empty queue restarts at the read index, so the write index is set afresh from it.
    if (q->Count == 0) {
        q->Slots[q->Read] = {character, CurKeyFlags};
        q->Write = Next(q->Read);
        q->Count = 1;
        return;
    }
    // The slot is written before the test for room. When the queue is full the write index stays
    // put, so this character does not count and the queue holds one less than its slots.
    q->Slots[q->Write] = {character, CurKeyFlags};
    const uint32_t next = Next(q->Write);
    if (next == q->Read) return;  // full: one slot always stays free
    q->Write = next;
    q->Count++;
}

int PopKeyDown(uint8_t* code, KeyFlags* flags) { return Take(&Kbd.Downs, code, flags); }

int WaitPopKeyDown(uint8_t* code, KeyFlags* flags) {
    WaitFor(&Kbd.Downs);
    return Take(&Kbd.Downs, code, flags);
}

int GetKeyDownCount() { return static_cast<int>(Kbd.Downs.Count); }

// LastMake is reset in the same stretch with interrupts off, so the handler cannot see the emptied
// queue beside the old value.
void ClearKeyDownQueue() {
    const bool was = SaveAndDisableInterrupts();
    EmptyQueue(&Kbd.Downs);
    Kbd.LastMake = 0;
    RestoreInterrupts(was);
}

int PopKeyUp(uint8_t* code, uint32_t* heldTicks) { return Take(&Kbd.Ups, code, heldTicks); }
int GetKeyUpCount() { return static_cast<int>(Kbd.Ups.Count); }
void ClearKeyUpQueue() { EmptyWithInterruptsOff(&Kbd.Ups); }

// Without an active map the outputs are zeroed and the queue is left alone.
int PopChar(uint8_t* character, KeyFlags* flags) {
    if (!MapActive()) {
        if (character) *character = 0;
        if (flags) *flags = 0;
        return 0;
    }
    return Take(&Kbd.Chars, character, flags);
}

int WaitPopChar(uint8_t* character, KeyFlags* flags) {
    // TranslateKey queues nothing without an active map, so the wait is skipped and zeros come
    // back at once.
    if (MapActive()) WaitFor(&Kbd.Chars);
    return PopChar(character, flags);
}

int GetCharCount() { return static_cast<int>(Kbd.Chars.Count); }
void ClearCharQueue() { EmptyWithInterruptsOff(&Kbd.Chars); }
