// The timer interrupt: port writes, tick counts, chaining to the previous
// handler, removal and reinstall, refused rates and failed installs.
#include <gtest/gtest.h>

#include "input/input.h"
#include "platform/platform.h"

namespace {

int gPrevious = 0;
// Stands in for the handler that was there before the timer. It sends the end of interrupt (20h to
// port 20h) because an interrupt passed on to it has to be acknowledged.
void PreviousHandler() {
    ++gPrevious;
    PortOut8(0x20, 0x20);
}

class Timer : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMachine();
        gPrevious = 0;
        // Set before a test installs the timer, so that this is the handler the timer finds,
        // chains to and puts back.
        ASSERT_TRUE(DpmiSetProtectedVector(8, PreviousHandler));
        ClearPortWriteLog();
    }
    void TearDown() override { RemoveTimer(); }
    static void Interrupts(int n) {
        for (int i = 0; i < n; ++i) RaiseIrq(0);
    }
    // Leaves out the writes to port 20h, the acknowledgements, so that what remains is the
    // programming of the timer chip.
    static std::vector<std::pair<int, int>> Log() {
        std::vector<std::pair<int, int>> out;
        for (const PortWrite& w : PortWriteLog())
            if (w.Port != 0x20) out.push_back({w.Port, w.Value});
        return out;
    }
};

// The divisor is 1193180 / rate, rounded down, and goes out as control word 36h followed by the
// low and then the high byte. For 200 it is 5965, or 174Dh, so port 40h gets 4Dh and then 17h.
TEST_F(Timer, InstallProgramsChannelZero) {
    struct Case {
        unsigned Freq;
        uint32_t Divisor;
    };
    // 1193180 / 19 = 62798 by integer division.
    const Case cases[] = {{200, 5965}, {19, 62798}, {1000, 1193}, {596590, 2}};
    for (const Case& c : cases) {
        ClearPortWriteLog();
        ASSERT_EQ(InstallTimer(c.Freq), -1) << c.Freq;
        EXPECT_EQ(Log(), (std::vector<std::pair<int, int>>{
                             {0x43, 0x36}, {0x40, int(c.Divisor & 0xFF)}, {0x40, int(c.Divisor >> 8)}}));
        EXPECT_EQ(PitReload(), c.Divisor);
        EXPECT_EQ(TimerFreq, c.Freq);
        EXPECT_EQ(TimerTicks, 0u);
        EXPECT_TRUE(IsLocked(const_cast<const uint32_t*>(&TimerTicks), 4));
        RemoveTimer();
    }
}

// The divisor has to fit in 16 bits and be at least 2: 18 would need 66287, and 596591 gives 1. A
// rate of 0 has no divisor at all. Each is refused before any port is written or memory locked.
TEST_F(Timer, RefusedRatesTouchNothing) {
    for (unsigned freq : {0u, 18u, 596591u, 1193180u}) {
        EXPECT_EQ(InstallTimer(freq), 0) << freq;
        EXPECT_EQ(TimerFreq, 0u);
    }
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(LockedRanges().empty());
}

// Each interrupt adds its divisor to a running clock count, and the old handler is called when
// that passes 65536, its usual period. So 200 x 5965 = 1193000 clocks make 18 calls.
TEST_F(Timer, TicksAndPassOnToThePreviousHandler) {
    ASSERT_EQ(InstallTimer(200), -1);
    Interrupts(10);  // 10 x 5965 < 65536
    EXPECT_EQ(TimerTicks, 10u);
    EXPECT_EQ(gPrevious, 0);
    EXPECT_EQ(PicInService(), 0);  // acknowledged by the handler itself
    Interrupts(1);                 // 65615: passes on
    EXPECT_EQ(gPrevious, 1);
    Interrupts(189);
    EXPECT_EQ(TimerTicks, 200u);
    EXPECT_EQ(gPrevious, 18);  // about 18.2 a second
    // The remainder rule adds its first extra tick at the 6425th interrupt.
    Interrupts(6424 - 200);
    EXPECT_EQ(TimerTicks, 6424u);
    Interrupts(1);
    EXPECT_EQ(TimerTicks, 6426u);
}

TEST_F(Timer, RunsOnVirtualTime) {
    ASSERT_EQ(InstallTimer(200), -1);
    AdvanceMilliseconds(1000);
    EXPECT_EQ(TimerTicks, 200u);  // 1193180 / 5965 = 200.03 a second
    EXPECT_EQ(gPrevious, 18);
}

TEST_F(Timer, RemoveRestoresAndReinstallRestarts) {
    RemoveTimer();  // without an install: nothing happens
    EXPECT_TRUE(Log().empty());
    ASSERT_EQ(InstallTimer(200), -1);
    Interrupts(5);
    ClearPortWriteLog();
    RemoveTimer();
    // A reload value of 0 means 65536 to the chip, which is the standard rate.
    EXPECT_EQ(Log(), (std::vector<std::pair<int, int>>{{0x43, 0x36}, {0x40, 0}, {0x40, 0}}));
    EXPECT_EQ(PitReload(), 65536u);
    EXPECT_EQ(TimerFreq, 0u);
    EXPECT_EQ(TimerTicks, 0u);
    EXPECT_TRUE(LockedRanges().empty());
    InterruptHandler h = nullptr;
    ASSERT_TRUE(DpmiGetProtectedVector(8, &h));
    EXPECT_EQ(h, PreviousHandler);
    ASSERT_EQ(InstallTimer(100), -1);
    EXPECT_EQ(TimerTicks, 0u);
    Interrupts(3);
    EXPECT_EQ(TimerTicks, 3u);
}

// A second install must not take the timer's own handler for the previous one, or it would chain
// to itself and removal would restore the wrong vector.
TEST_F(Timer, InstallAgainKeepsTheOriginalChain) {
    ASSERT_EQ(InstallTimer(200), -1);
    ASSERT_EQ(InstallTimer(1000), -1);
    EXPECT_EQ(PitReload(), 1193u);
    Interrupts(60);  // 60 x 1193 > 65536: passes on once, to the first handler
    EXPECT_EQ(gPrevious, 1);
    RemoveTimer();
    InterruptHandler h = nullptr;
    ASSERT_TRUE(DpmiGetProtectedVector(8, &h));
    EXPECT_EQ(h, PreviousHandler);
}

TEST_F(Timer, FailedInstallUndoesItsSteps) {
    for (uint16_t fn : {0x0006, 0x0600, 0x0204, 0x0205}) {
        ResetMachine();
        ASSERT_TRUE(DpmiSetProtectedVector(8, PreviousHandler));
        // The fault is set after the vector, since failing 0205h would stop that call too. It is
        // cleared again before the vector is read back, because 0204h is also among the failing
        // calls.
        CurrentProfile().Faults.FailingDpmi = {fn};
        EXPECT_EQ(InstallTimer(200), 0) << std::hex << fn;
        EXPECT_EQ(TimerFreq, 0u);
        EXPECT_TRUE(LockedRanges().empty());
        EXPECT_EQ(PitReload(), 65536u);
        InterruptHandler h = nullptr;
        CurrentProfile().Faults.FailingDpmi.clear();
        ASSERT_TRUE(DpmiGetProtectedVector(8, &h));
        EXPECT_EQ(h, PreviousHandler);
        RemoveTimer();  // nothing installed: harmless
        EXPECT_EQ(h, PreviousHandler);
    }
}

}  // namespace
