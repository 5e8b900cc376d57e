// Virtual time and the programmable interval timer. Time is counted in PIT
// input clocks; advancing it raises every IRQ0 and keyboard repeat that falls
// due on the way, in order, and runs the front end's timed hook.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/core.h"

namespace {

using vpc::Guard;
using vpc::M;

vpc::TimedHook gHook;
std::atomic<vpc::FrontEnd> gFrontEnd{vpc::FrontEnd::Headless};
const auto gStart = std::chrono::steady_clock::now();

// The device thread's sleep and what ends it early.
std::mutex gWakeLock;
std::condition_variable gWake;
bool gWoken = false;

// While the program sleeps toward the display's next refresh it reads no
// time, so the device thread does not wake for each of its timer ticks:
// the program takes the ticks that fell due when it wakes (ProgramAwake).
// The device thread still delivers them should the program stay away
// longer than the grace, and keeps every other event to its time.
std::atomic<uint64_t> gProgramAsleepUntil{0};
constexpr uint64_t kAsleepGrace = vpc::kPitHz / 20;  // 50 ms

// The first real time at which RealClocks() reaches `clocks`.
std::chrono::steady_clock::time_point RealTimeOf(uint64_t clocks) {
    const uint64_t whole = clocks / vpc::kPitHz, part = clocks % vpc::kPitHz;
    const uint64_t us = whole * 1000000 + (part * 1000000 + vpc::kPitHz - 1) / vpc::kPitHz;
    return gStart + std::chrono::microseconds(us);
}

}  // namespace

namespace vpc {

void SetTimedHook(TimedHook hook) { gHook = hook; }

void SetFrontEnd(FrontEnd kind) { gFrontEnd = kind; }
FrontEnd CurrentFrontEnd() { return gFrontEnd.load(); }

uint64_t RealClocks() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::steady_clock::now() - gStart)
                  .count();
    return static_cast<uint64_t>(ns) / 1000 * kPitHz / 1000000;
}

void ProgramAsleepUntil(uint64_t clocks) { gProgramAsleepUntil = clocks; }

void ProgramAwake() {
    gProgramAsleepUntil = 0;
    AdvanceTo(RealClocks());
}

void SleepUntilDue() {
    uint64_t due = gHook.NextDue ? gHook.NextDue() : UINT64_MAX;
    {
        Guard g(MachineLock());
        uint64_t irq = M().Pit.NextIrq;
        const uint64_t asleep = gProgramAsleepUntil.load();
        if (asleep) irq = std::max(irq, asleep + kAsleepGrace);
        due = std::min({due, irq, KeyboardNextRepeat()});
    }
    std::unique_lock<std::mutex> lock(gWakeLock);
    // The PIT always has a next IRQ0 within a period; the bound only keeps
    // the conversion to real time in range.
    constexpr uint64_t kLongest = kPitHz;
    const uint64_t now = RealClocks();
    if (due > now + kLongest) due = now + kLongest;
    gWake.wait_until(lock, RealTimeOf(due), [] { return gWoken; });
    gWoken = false;
}

void WakeDevices() {
    {
        std::lock_guard<std::mutex> lock(gWakeLock);
        gWoken = true;
    }
    gWake.notify_one();
}

void AdvanceTo(uint64_t target) {
    for (;;) {
        uint64_t hookDue = gHook.NextDue ? gHook.NextDue() : UINT64_MAX;
        bool timer = false, repeat = false;
        {
            Guard g(MachineLock());
            MachineState& m = M();
            uint64_t irq = m.Pit.NextIrq;
            uint64_t rep = KeyboardNextRepeat();
            uint64_t due = std::min({irq, rep, hookDue});
            if (due > target) {
                m.Clocks = std::max(m.Clocks, target);
                return;
            }
            m.Clocks = std::max(m.Clocks, due);
            if (due == irq) {
                m.Pit.NextIrq += m.Pit.Reload;
                timer = true;
            } else if (due == rep) {
                repeat = true;
            }
        }
        if (timer)
            RaiseIrq(0);
        else if (repeat)
            KeyboardRunRepeat();
        else
            gHook.Run();
    }
}

uint64_t StatusClocks() {
    if (CurrentFrontEnd() == FrontEnd::Window) return RealClocks();
    Guard g(MachineLock());
    return M().Clocks;
}

// 60 frames a second; the retrace takes the first twentieth of each frame.
bool RetraceActive(uint64_t clocks) {
    uint64_t phase = clocks * 60 % kPitHz;
    return phase < kPitHz / 20;
}

void PitWrite(uint16_t port, uint8_t value) {
    Guard g(MachineLock());
    PitState& pit = M().Pit;
    if (port == 0x43) {
        if ((value >> 6) != 0) return;       // only channel 0 is wired to anything
        uint8_t access = (value >> 4) & 3;
        if (access == 0) return;             // counter latch: nothing to latch for
        pit.Access = access;
        pit.HighNext = false;
        return;
    }
    uint32_t count;
    if (pit.Access == 3) {
        if (!pit.HighNext) {
            pit.LowByte = value;
            pit.HighNext = true;
            return;
        }
        pit.HighNext = false;
        count = static_cast<uint32_t>(value) << 8 | pit.LowByte;
    } else if (pit.Access == 1) {
        count = value;
    } else {
        count = static_cast<uint32_t>(value) << 8;
    }
    // The new count starts a new period now. In the window the machine's
    // clock moves only when something falls due, so now is the real clock.
    pit.Reload = count == 0 ? kPitMaxCount : count;
    uint64_t now = M().Clocks;
    if (CurrentFrontEnd() == FrontEnd::Window) now = std::max(now, RealClocks());
    pit.NextIrq = now + pit.Reload;
    WakeDevices();  // the device thread may sleep toward the old period's end
}

}  // namespace vpc

uint64_t VirtualClocks() {
    vpc::Guard g(vpc::MachineLock());
    return M().Clocks;
}

void AdvanceClocks(uint64_t clocks) { vpc::AdvanceTo(VirtualClocks() + clocks); }

void AdvanceMilliseconds(uint64_t ms) { AdvanceClocks(ms * vpc::kPitHz / 1000); }

uint32_t PitReload() {
    vpc::Guard g(vpc::MachineLock());
    return M().Pit.Reload;
}
