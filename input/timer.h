// The timer interrupt with its global tick count, and the caller-owned
// synchronisation timers built on it.
#pragma once

#include <cstdint>

// Written only by the timer's interrupt handler (and by install and remove);
// everything else reads them. TimerFreq is 0 while no timer is installed.
extern volatile uint32_t TimerTicks;
extern volatile uint32_t TimerFreq;

// -1 installed, 0 failed (frequency below 19 or whose divisor would fall
// below 2, a failed host call); a failure leaves nothing behind.
int InstallTimer(unsigned freq);
// Restores the standard rate and the previous handler; harmless when no
// timer is installed.
void RemoveTimer();

struct SyncTimer {
    uint32_t Stamps[32];
    float Speed;           // position units per second
    float Position;
    uint32_t StartTick;
    uint32_t LastTick;
    int32_t IdleCount;
    int32_t Idle;
    int32_t SavedIdleCount;
    int32_t StampCount;
    int32_t Oldest;
    int32_t Newest;
};

int InitSyncTimer(SyncTimer* t, int* position, float speed);
void ResetSyncTimer(SyncTimer* t, int* position);
int AdvanceSyncTimer(SyncTimer* t, int* position);
double GetSyncTimerElapsed(const SyncTimer* t);
double GetSyncTimerAverage(const SyncTimer* t);
double GetSyncTimerLast(const SyncTimer* t);
int WaitSyncTimer(SyncTimer* t, int* position);
