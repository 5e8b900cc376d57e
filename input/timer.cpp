// The timer interrupt: channel 0 of the interval timer runs at the chosen
// rate, each interrupt counts a tick, and the previous handler (the BIOS
// clock) still runs about 18.2 times a second, fed from an accumulator of
// input clocks; a once-per-second remainder rule adds the odd extra tick.
#include "input/timer.h"

#include "input/locked_regions.h"
#include "platform/platform.h"

volatile uint32_t TimerTicks = 0;
volatile uint32_t TimerFreq = 0;

namespace {

constexpr uint32_t kInputClock = 1193180;

// The handler's state, locked in memory while installed.
struct TimerState {
    InterruptHandler Previous;
    uint32_t Accumulator;     // input clocks since the last pass-on, below 65536
    uint32_t SecondClocks;    // input clocks gathered toward one second
    uint32_t RemainderSum;
    uint32_t Divisor;
    uint32_t Remainder;       // 1193180 mod the frequency
    uint16_t DataSelector;
};
TimerState gState;
bool gInstalled = false;

void TimerHandler() {
    TimerState& s = gState;
    TimerTicks = TimerTicks + 1;
    uint32_t a = s.Divisor + s.Accumulator;
    if (a < 65536) {
        s.Accumulator = a;
        PortOut8(0x20, 0x20);
        return;
    }
    s.SecondClocks += a;
    s.Accumulator = a & 0xFFFF;
    if (s.SecondClocks >= kInputClock) {
        s.RemainderSum += s.Remainder;
        if (s.RemainderSum >= s.Divisor) {
            s.RemainderSum %= s.Divisor;
            TimerTicks = TimerTicks + 1;
        }
        s.SecondClocks = (s.SecondClocks + s.Remainder) % kInputClock;
        s.Accumulator = s.SecondClocks & 0xFFFF;
    }
    s.Previous();  // acknowledges the interrupt itself
}

// What the handler touches, as the regions to lock. The handler's code is
// locked from its entry for a span that covers its body.
constexpr size_t kHandlerCodeSize = 1024;
const locks::Region kRegions[] = {
    {reinterpret_cast<const void*>(&TimerHandler), kHandlerCodeSize},
    {&gState, sizeof gState},
    {const_cast<const uint32_t*>(&TimerTicks), sizeof TimerTicks},
    {const_cast<const uint32_t*>(&TimerFreq), sizeof TimerFreq},
};
constexpr int kRegionCount = sizeof kRegions / sizeof kRegions[0];

void ProgramPit(uint32_t divisor) {
    PortOut8(0x43, 0x36);
    PortOut8(0x40, static_cast<uint8_t>(divisor & 0xFF));
    PortOut8(0x40, static_cast<uint8_t>(divisor >> 8));
}

}  // namespace

int InstallTimer(unsigned freq) {
    // The count must fit 16 bits (19 Hz and up) and mode 3 needs at least 2.
    if (freq < 19 || kInputClock / freq < 2) return 0;
    InterruptHandler current = nullptr;
    if (gInstalled && DpmiGetProtectedVector(8, &current) && current == TimerHandler) {
        // Already running: only the rate changes; the saved handler stays
        // the one from before the first install.
        DisableInterrupts();
        gState.Divisor = kInputClock / freq;
        gState.Remainder = kInputClock % freq;
        gState.Accumulator = gState.SecondClocks = gState.RemainderSum = 0;
        TimerTicks = 0;
        TimerFreq = freq;
        ProgramPit(gState.Divisor);
        EnableInterrupts();
        return -1;
    }
    gInstalled = false;
    TimerFreq = 0;
    uintptr_t base = 0;
    if (!DpmiGetSegmentBase(DpmiDataSelector(), &base)) return 0;
    gState.DataSelector = DpmiDataSelector();
    if (!locks::LockAll(kRegions, kRegionCount)) return 0;
    InterruptHandler previous = nullptr;
    if (!DpmiGetProtectedVector(8, &previous) || !previous) {
        locks::UnlockAll(kRegions, kRegionCount);
        return 0;
    }
    gState.Previous = previous;

    DisableInterrupts();
    gState.Divisor = kInputClock / freq;
    gState.Remainder = kInputClock % freq;
    ProgramPit(gState.Divisor);
    TimerTicks = 0;
    gState.Accumulator = gState.SecondClocks = gState.RemainderSum = 0;
    TimerFreq = freq;
    bool accepted = DpmiSetProtectedVector(8, TimerHandler);
    if (!accepted) {
        // Nothing stays behind: the standard rate and no locks.
        TimerFreq = 0;
        ProgramPit(0);
        locks::UnlockAll(kRegions, kRegionCount);
    }
    gInstalled = accepted;
    EnableInterrupts();
    return accepted ? -1 : 0;
}

void RemoveTimer() {
    if (!gInstalled) return;
    DisableInterrupts();
    locks::UnlockAll(kRegions, kRegionCount);
    PortOut8(0x43, 0x36);
    TimerFreq = 0;
    TimerTicks = 0;
    PortOut8(0x40, 0);
    PortOut8(0x40, 0);
    DpmiSetProtectedVector(8, gState.Previous);
    gInstalled = false;
    EnableInterrupts();
}
