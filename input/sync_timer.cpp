// Synchronisation timers: a ring of the tick stamps at which advances saw a
// new tick, turned into elapsed seconds, averages and a speed-scaled
// position.
#include <cmath>

#include "input/timer.h"
#include "platform/platform.h"

namespace {

// Counts i from the oldest stamp and wraps at 32: Oldest 30 with i 3 is slot 1.
int Slot(const SyncTimer* t, int i) { return (t->Oldest + i) & 31; }
uint32_t NewestStamp(const SyncTimer* t) { return t->Stamps[Slot(t, t->StampCount - 1)]; }
// Needs at least two stamps; callers check the count or have just added one.
uint32_t PreviousStamp(const SyncTimer* t) { return t->Stamps[Slot(t, t->StampCount - 2)]; }

int Trunc(long double v) { return static_cast<int>(std::trunc(v)); }

// Leaves Speed alone, so a reset, or a restart inside an advance, goes on at the same rate.
void Restart(SyncTimer* t, int* position, uint32_t now) {
    for (uint32_t& s : t->Stamps) s = 0;
    t->Position = 0.0f;
    t->IdleCount = 0;
    t->Idle = 0;
    t->SavedIdleCount = 0;
    t->StartTick = now;
    t->LastTick = now;
    t->Stamps[0] = now;
    t->Oldest = 0;
    t->Newest = 0;
    t->StampCount = 1;
    if (position) *position = 0;
}

}  // namespace

int InitSyncTimer(SyncTimer* t, int* position, float speed) {
    if (!t || TimerFreq == 0) return 0;
    Restart(t, position, TimerTicks);
    t->Speed = speed;
    return 1;
}

void ResetSyncTimer(SyncTimer* t, int* position) {
    if (!t || TimerFreq == 0) return;
    Restart(t, position, TimerTicks);
}

int AdvanceSyncTimer(SyncTimer* t, int* position) {
    // One copy serves both the test and the division, since removing the timer sets TimerFreq to
    // zero.
    uint32_t freq = TimerFreq;
    if (!t || freq == 0) return 0;
    uint32_t now = TimerTicks;
    t->Idle = 0;
    if (now == t->LastTick) {
        if (position) *position = Trunc(t->Position);
        t->Idle = 1;
        ++t->IdleCount;
        return 0;
    }
    // The restart stamps this tick and the code below stamps it again, so this advance adds no
    // motion. The caller's position is written at the end, hence the null.
    if (now < t->LastTick) Restart(t, nullptr, now);  // the timer was reinstalled
    t->LastTick = now;
    if (t->StampCount < 32) {
        t->Newest = Slot(t, t->StampCount);
        t->Stamps[t->Newest] = now;
        ++t->StampCount;
    } else {
        t->Oldest = (t->Oldest + 1) & 31;
        // With the ring full, the new stamp overwrites the former oldest one. Newest returns to
        // slot 0 once per 32 new stamps, which is when the idle count is handed over for the
        // average.
        t->Newest = Slot(t, 31);
        t->Stamps[t->Newest] = now;
        if (t->Newest == 0) {
            t->SavedIdleCount = t->IdleCount;
            t->IdleCount = 0;
        }
    }
    int old = Trunc(t->Position);
    int32_t ticks = static_cast<int32_t>(NewestStamp(t) - PreviousStamp(t));
    long double increment = static_cast<long double>(ticks) / freq * t->Speed;
    long double sum = static_cast<long double>(t->Position) + increment;
    t->Position = static_cast<float>(sum);
    if (position) *position = Trunc(sum);
    // Gives the whole units crossed, counted from the old whole part: 2.75 plus 0.5 is 3.25, and
    // 3.25 - 2 truncates to 1.
    return Trunc(sum - old);
}

double GetSyncTimerElapsed(const SyncTimer* t) {
    uint32_t freq = TimerFreq;
    if (!t || freq == 0) return 0.0;
    return static_cast<double>(TimerTicks - t->StartTick) / freq;
}

// Averages over advances, idle ones included. At 1000 Hz, 32 stamps spanning 310 ticks give 0.01 s
// with no saved idle calls, and 0.005 s with 31.
double GetSyncTimerAverage(const SyncTimer* t) {
    uint32_t freq = TimerFreq;
    if (!t || freq == 0 || t->StampCount < 2) return 0.0;
    double span = static_cast<double>(NewestStamp(t) - t->Stamps[t->Oldest]);
    return span / (static_cast<double>(freq) * (t->StampCount - 1 + t->SavedIdleCount));
}

// Gives 0 after an idle advance, because the newest interval was already reported.
double GetSyncTimerLast(const SyncTimer* t) {
    uint32_t freq = TimerFreq;
    if (!t || freq == 0 || t->StampCount < 2 || t->Idle == 1) return 0.0;
    return static_cast<double>(NewestStamp(t) - PreviousStamp(t)) / freq;
}

// Busy-waits, interrupts enabled, until the position passes its next whole
// unit. A speed of 0 or below never gets there, so it returns at once (0).
int WaitSyncTimer(SyncTimer* t, int* position) {
    if (!t || TimerFreq == 0) return 0;
    int w = Trunc(t->Position);
    if (!(t->Speed > 0.0f)) {
        if (position) *position = w;
        return 0;
    }
    while (Trunc(t->Position) <= w) {
        // Without this test the loop would never end, as an advance without a running timer leaves
        // the position unchanged.
        if (TimerFreq == 0) return 0;  // the timer went away meanwhile
        AdvanceSyncTimer(t, position);
        if (Trunc(t->Position) > w) break;
        PlatformIdle();
    }
    return 1;
}
