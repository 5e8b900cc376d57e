// The INT 09h handler: one byte from port 60h per interrupt, prefixes E0h
// and E1h, the held-key map and press times, then the flags, the queues and
// the translation. Install, remove and the key-state and controller calls.
#include "input/keyboard_internal.h"
#include "input/locked_regions.h"
#include "input/timer.h"
#include "graphics/byte_order.h"
#include "platform/dpmi.h"
#include "platform/hardware.h"

#include <cstring>

KeyFlags CurKeyFlags = 0;

namespace kbd {

State Kbd;

namespace {

constexpr uint16_t kDataPort = 0x60;
constexpr uint16_t kStatusPort = 0x64;
constexpr uint8_t kInputBufferFull = 0x02;
constexpr uint32_t kBiosShiftFlags = 0x0417;  // 0040:0017
// Reads of the status port before a command byte is given up: the handler
// must not hang on a controller that never empties its input buffer.
constexpr int kControllerPolls = 65536;

bool Installed = false;
InterruptHandler PreviousHandler = nullptr;
uint16_t DataSelector = 0;
uint16_t BiosSelector = 0;

bool WaitControllerReady() {
    for (int i = 0; i < kControllerPolls; i++) {
        if ((PortIn8(kStatusPort) & kInputBufferFull) == 0) return true;
    }
    return false;
}

void SendCommand(uint8_t command, uint8_t value) {
    if (!WaitControllerReady()) return;
    PortOut8(kDataPort, command);
    if (!WaitControllerReady()) return;
    PortOut8(kDataPort, value);
}

bool Held(uint8_t code) { return (Kbd.DownMap[code >> 5] >> (code & 31)) & 1u; }

void Make(uint8_t code) {
    Kbd.LastMake = code;
    if (!Held(code)) {
        Kbd.DownMap[code >> 5] |= 1u << (code & 31);
        Kbd.KeyTimes[code] = TimerTicks;
    }
    UpdateKeyFlagsDown(code);
    PushKeyDown(code);
    TranslateKey(code);
}

void Break(uint8_t code) {
    Kbd.LastMake = 0;
    Kbd.DownMap[code >> 5] &= ~(1u << (code & 31));
    PushKeyUp(code);
    UpdateKeyFlagsUp(code);
}

void KeyboardIsr() {
    const uint8_t byte = PortIn8(kDataPort);
    if (Kbd.PrefixE0) {
        Kbd.PrefixE0 = 0;
        if (byte == 0x2A || byte == 0xAA) {
            // the keyboard's added Shift codes around grey keys
        } else if (byte < 0x80) {
            Make(static_cast<uint8_t>(0x80 + byte));
        } else {
            Break(byte);
        }
    } else if (Kbd.PrefixE1) {
        if (byte == 0xC5) {
            Kbd.PrefixE1 = 0;
            Kbd.PauseFlag = 1;
            CurKeyFlags ^= KeyFlagPause;
        }
    } else if (byte == 0xE0) {
        Kbd.PrefixE0 = 1;
    } else if (byte == 0xE1) {
        Kbd.PrefixE1 = 1;
    } else if (byte < 0x80) {
        Make(byte);
    } else {
        Break(static_cast<uint8_t>(byte - 0x80));
    }
    PortOut8(0x20, 0x20);
}

using locks::Region;

// Everything the handler touches: its code, the rule tables and the data.
int Regions(Region* out) {
    int n = 0;
    out[n++] = {reinterpret_cast<const void*>(&KeyboardIsr), kCodeLockSize};
    out[n++] = {reinterpret_cast<const void*>(&UpdateKeyFlagsDown), kCodeLockSize};
    out[n++] = {reinterpret_cast<const void*>(&UpdateKeyFlagsUp), kCodeLockSize};
    out[n++] = {reinterpret_cast<const void*>(&TranslateKey), kCodeLockSize};
    out[n++] = {reinterpret_cast<const void*>(&PushChar), kCodeLockSize};
    out[n++] = {RuleTables(), RuleTablesSize()};
    out[n++] = {&Kbd, sizeof(Kbd)};
    out[n++] = {&CurKeyFlags, sizeof(CurKeyFlags)};
    out[n++] = {&PreviousHandler, sizeof(PreviousHandler)};
    return n;
}

}  // namespace

bool MapActive() { return GetLe32(Kbd.MapHeader + kMapActiveField) != 0; }

}  // namespace kbd

using namespace kbd;

int InstallKeyboard() {
    // Installed twice: start again from the handler that came before. When
    // the vector no longer holds this handler the machine was reset under
    // the driver, and nothing of the old install remains to undo.
    InterruptHandler current = nullptr;
    if (Installed && DpmiGetProtectedVector(0x09, &current) && current == &KeyboardIsr) {
        RemoveKeyboard();
    }
    Installed = false;
    // A map left current from before is let go; installing starts without one.
    if (MapActive()) {
        const bool was = SaveAndDisableInterrupts();
        DropMapLocked();
        RestoreInterrupts(was);
    }
    std::memset(&Kbd, 0, sizeof(Kbd));
    CurKeyFlags = 0;

    uintptr_t base = 0;
    DataSelector = DpmiDataSelector();
    if (!DpmiGetSegmentBase(DataSelector, &base)) return 0;
    if (!DpmiSegmentToDescriptor(0x0040, &BiosSelector)) return 0;
    uint8_t word[2] = {0, 0};
    if (!CopyFromConventional(kBiosShiftFlags, word, sizeof(word))) return 0;
    CurKeyFlags = static_cast<KeyFlags>(word[0] | (word[1] << 8));

    Region regions[16];
    const int count = Regions(regions);
    if (!locks::LockAll(regions, count)) return 0;
    if (!DpmiGetProtectedVector(0x09, &PreviousHandler)) {
        locks::UnlockAll(regions, count);
        return 0;
    }
    const bool was = SaveAndDisableInterrupts();
    const bool set = DpmiSetProtectedVector(0x09, &KeyboardIsr);
    RestoreInterrupts(was);
    if (!set) {
        locks::UnlockAll(regions, count);
        return 0;
    }
    Installed = true;
    return -1;
}

void RemoveKeyboard() {
    if (!Installed) return;
    DisableInterrupts();
    const uint16_t bios = static_cast<uint16_t>(CurKeyFlags & 0xF7FFu);
    const uint8_t word[2] = {static_cast<uint8_t>(bios), static_cast<uint8_t>(bios >> 8)};
    CopyToConventional(kBiosShiftFlags, word, sizeof(word));
    Region regions[16];
    locks::UnlockAll(regions, Regions(regions));
    EmptyQueue(&Kbd.Chars);
    if (MapActive()) DropMapLocked();
    DpmiSetProtectedVector(0x09, PreviousHandler);
    Installed = false;
    EnableInterrupts();
}

int IsKeyDown(int code) { return Held(static_cast<uint8_t>(code)) ? 1 : 0; }

uint32_t GetKeyHeldTicks(int code) {
    const uint8_t k = static_cast<uint8_t>(code);
    const bool was = SaveAndDisableInterrupts();
    const uint32_t held = Held(k) ? TimerTicks - Kbd.KeyTimes[k] : 0;
    RestoreInterrupts(was);
    return held;
}

uint8_t WaitKeyPress() {
    while (Kbd.LastMake == 0) PlatformIdle();
    const bool was = SaveAndDisableInterrupts();
    const uint8_t code = Kbd.LastMake;
    Kbd.LastMake = 0;
    RestoreInterrupts(was);
    return code;
}

int TakePauseFlag() {
    const bool was = SaveAndDisableInterrupts();
    const int flag = Kbd.PauseFlag;
    Kbd.PauseFlag = 0;
    RestoreInterrupts(was);
    return flag;
}

void SetTypematic(uint8_t rateAndDelay) { SendCommand(0xF3, rateAndDelay); }

void SendKeyLeds() { SendCommand(0xED, static_cast<uint8_t>((CurKeyFlags >> 4) & 7)); }
