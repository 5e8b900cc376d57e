// Synchronisation timers on the virtual timer: position, idle advances, the
// stamp ring, the readers and the busy wait.
#include <gtest/gtest.h>

#include "input/input.h"
#include "platform/platform.h"

namespace {

// Each test starts at tick 0 with the timer at 200 a second, so one raised interrupt stands for 5
// ms. The record starts zeroed and pos at -1, which shows whether a call wrote to it.
class Sync : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMachine();
        ASSERT_EQ(InstallTimer(200), -1);
    }
    void TearDown() override { RemoveTimer(); }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) RaiseIrq(0);
    }
    SyncTimer t{};
    int pos = -1;
};

TEST_F(Sync, NeutralWithoutTimerOrRecord) {
    // Without a timer there is no time base, so the calls return 0 and pos keeps its -1. The
    // second half has a timer but passes a null record.
    RemoveTimer();
    EXPECT_EQ(InitSyncTimer(&t, &pos, 30.0f), 0);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(AdvanceSyncTimer(&t, &pos), 0);
    EXPECT_EQ(WaitSyncTimer(&t, &pos), 0);
    EXPECT_EQ(GetSyncTimerElapsed(&t), 0.0);
    ASSERT_EQ(InstallTimer(200), -1);
    EXPECT_EQ(InitSyncTimer(nullptr, &pos, 30.0f), 0);
    EXPECT_EQ(AdvanceSyncTimer(nullptr, &pos), 0);
    EXPECT_EQ(GetSyncTimerAverage(nullptr), 0.0);
    EXPECT_EQ(GetSyncTimerLast(nullptr), 0.0);
}

TEST_F(Sync, AdvanceAddsSpeedScaledTime) {
    ASSERT_EQ(InitSyncTimer(&t, &pos, 30.0f), 1);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(t.StampCount, 1);
    t.Position = 1.6f;
    Ticks(10);  // 10 / 200 x 30 = 1.5: 1.6 becomes 3.1
    // The result is the number of whole units crossed, taken from the record and not from pos:
    // from 1.6 to 3.1 the whole part goes from 1 to 3, which gives 2.
    EXPECT_EQ(AdvanceSyncTimer(&t, &pos), 2);
    EXPECT_EQ(pos, 3);
    EXPECT_FLOAT_EQ(t.Position, 3.1f);
    EXPECT_DOUBLE_EQ(GetSyncTimerLast(&t), 0.05);
    EXPECT_DOUBLE_EQ(GetSyncTimerElapsed(&t), 0.05);

    EXPECT_EQ(AdvanceSyncTimer(&t, &pos), 0);  // no new tick
    EXPECT_EQ(t.Idle, 1);
    EXPECT_EQ(t.IdleCount, 1);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(GetSyncTimerLast(&t), 0.0);
    Ticks(1);
    AdvanceSyncTimer(&t, &pos);
    EXPECT_EQ(t.Idle, 0);
}

TEST_F(Sync, RingWrapsAfterThirtyTwoStamps) {
    ASSERT_EQ(InitSyncTimer(&t, nullptr, 1.0f), 1);
    for (int i = 0; i < 31; ++i) {
        Ticks(2);
        AdvanceSyncTimer(&t, nullptr);
        AdvanceSyncTimer(&t, nullptr);  // idle
    }
    EXPECT_EQ(t.StampCount, 32);
    EXPECT_EQ(t.Oldest, 0);
    EXPECT_EQ(t.IdleCount, 31);
    // Initialising stored the first stamp, so 31 new ticks fill the ring with stamps 0 to 62.
    // Until it wraps, the average divides by the 31 intervals and leaves the idle advances out.
    EXPECT_DOUBLE_EQ(GetSyncTimerAverage(&t), 62.0 / (200.0 * 31));
    Ticks(2);
    AdvanceSyncTimer(&t, nullptr);  // the 32nd new tick
    EXPECT_EQ(t.StampCount, 32);
    // The new stamp, 64, overwrites slot 0, so the oldest is now slot 1 with tick 2, and the span
    // stays at 64 - 2 = 62.
    EXPECT_EQ(t.Oldest, 1);
    EXPECT_EQ(t.Newest, 0);
    EXPECT_EQ(t.Stamps[0], 64u);
    EXPECT_EQ(t.SavedIdleCount, 31);
    EXPECT_EQ(t.IdleCount, 0);
    // Idle advances now count in the average: 62 ticks over 31 + 31 advances.
    EXPECT_DOUBLE_EQ(GetSyncTimerAverage(&t), 62.0 / (200.0 * 62));
}

TEST_F(Sync, ReinstalledTimerRestartsTheRecord) {
    ASSERT_EQ(InitSyncTimer(&t, &pos, 100.0f), 1);
    Ticks(40);
    AdvanceSyncTimer(&t, &pos);
    EXPECT_EQ(pos, 20);
    RemoveTimer();
    ASSERT_EQ(InstallTimer(200), -1);
    // The tick count has restarted and stands at 3, below the earlier stamp of 40. Subtracting
    // that stamp would give a meaningless step, so the record restarts from tick 3 and keeps its
    // speed.
    Ticks(3);
    EXPECT_EQ(AdvanceSyncTimer(&t, &pos), 0);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(t.StartTick, 3u);
    EXPECT_EQ(t.StampCount, 2);
    EXPECT_FLOAT_EQ(t.Speed, 100.0f);
}

TEST_F(Sync, WaitRunsOnVirtualTimeUntilTheNextUnit) {
    ASSERT_EQ(InitSyncTimer(&t, &pos, 25.0f), 1);  // one unit per 8 ticks
    // The wait itself lets virtual time pass, so no ticks are raised here: the first unit is
    // reached at tick 8 and the second at tick 16.
    EXPECT_EQ(WaitSyncTimer(&t, &pos), 1);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(TimerTicks, 8u);
    EXPECT_EQ(WaitSyncTimer(&t, &pos), 1);
    EXPECT_EQ(TimerTicks, 16u);
    for (float speed : {0.0f, -5.0f}) {  // would never get there
        ASSERT_EQ(InitSyncTimer(&t, &pos, speed), 1);
        uint64_t before = VirtualClocks();
        EXPECT_EQ(WaitSyncTimer(&t, &pos), 0);
        EXPECT_EQ(VirtualClocks(), before);
        EXPECT_EQ(pos, 0);
    }
}

}  // namespace
