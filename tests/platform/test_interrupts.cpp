// The interrupt flag, the interrupt controller's end of interrupt and the
// timer's reprogramming, on virtual time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core.h"
#include "platform/platform.h"

namespace {

int gTicks = 0;
// While this is false TimerHandler sends no end of interrupt, so IRQ 0 stays in service and
// further requests can only be latched.
bool gAcknowledge = true;
void TimerHandler() {
    ++gTicks;
    EXPECT_FALSE(InterruptsEnabled());
    if (gAcknowledge) PortOut8(0x20, 0x20);
}

class Interrupts : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMachine();
        gTicks = 0;
        gAcknowledge = true;
        ASSERT_TRUE(DpmiSetProtectedVector(8, TimerHandler));
    }
};

TEST_F(Interrupts, NoDeliveryWhileInServiceUntilEndOfInterrupt) {
    gAcknowledge = false;
    // The first request runs the handler at once. The next two find IRQ 0 still in service and
    // share a single request bit.
    RaiseIrq(0);
    RaiseIrq(0);
    RaiseIrq(0);  // latched once
    EXPECT_EQ(gTicks, 1);
    EXPECT_EQ(PicInService(), 1);
    EXPECT_EQ(PicRequests(), 1);
    gAcknowledge = true;
    // The handler runs inside this write, so gAcknowledge has to be true beforehand; otherwise the
    // second run would leave IRQ 0 in service again.
    PortOut8(0x20, 0x20);  // the latched request follows at once
    EXPECT_EQ(gTicks, 2);
    EXPECT_EQ(PicInService(), 0);
    EXPECT_EQ(PicRequests(), 0);
}

TEST_F(Interrupts, DisabledSectionsDeferDeliveryToTheirEnd) {
    EXPECT_TRUE(InterruptsEnabled());
    // The return value is the previous state of the flag. Handing each value back in reverse order
    // means that only the outermost restore turns delivery on again.
    bool was = SaveAndDisableInterrupts();
    EXPECT_TRUE(was);
    EXPECT_FALSE(SaveAndDisableInterrupts());  // nested
    RaiseIrq(0);
    AdvanceClocks(65536 * 3);
    EXPECT_EQ(gTicks, 0);
    RestoreInterrupts(false);
    EXPECT_EQ(gTicks, 0);
    RestoreInterrupts(was);
    EXPECT_EQ(gTicks, 1);  // one latched request, whatever fell due meanwhile
    EXPECT_TRUE(InterruptsEnabled());
    DisableInterrupts();
    ResetMachine();  // power-on clears the flag state too
    EXPECT_TRUE(InterruptsEnabled());
}

TEST_F(Interrupts, PitReprogrammingSetsTheRate) {
    struct Case {
        uint16_t Divisor;
        uint32_t Reload;
        int Ticks;  // in 200000 clocks
    };
    // Ticks is 200000 / Reload rounded down: 200000 / 5965 = 33.5 gives 33, and a divisor of 0
    // counts as 65536, which gives 3.
    const Case cases[] = {{5965, 5965, 33}, {0, 65536, 3}, {62798, 62798, 3}, {2, 2, 100000}};
    for (const Case& c : cases) {
        ResetMachine();
        ASSERT_TRUE(DpmiSetProtectedVector(8, TimerHandler));
        gTicks = 0;
        PortOut8(0x43, 0x36);
        PortOut8(0x40, c.Divisor & 0xFF);
        EXPECT_EQ(PitReload(), 65536u);  // waits for the high byte
        PortOut8(0x40, c.Divisor >> 8);
        EXPECT_EQ(PitReload(), c.Reload);
        // Taken before the clocks advance, so the handler's own writes to port 20h cannot be among
        // the three entries.
        auto log = PortWriteLog();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0].Port, 0x43);
        EXPECT_EQ(log[2].Value, c.Divisor >> 8);
        AdvanceClocks(200000);
        EXPECT_EQ(gTicks, c.Ticks) << c.Divisor;
    }
}

// In the window the device thread leaves a sleeping program's timer ticks to
// it: on waking it takes every tick that fell due meanwhile, none lost, and
// the machine's clock stands at the real one.
TEST_F(Interrupts, AWakingProgramTakesTheTicksThatFellDueWhileItSlept) {
    PortOut8(0x43, 0x36);
    PortOut8(0x40, 5965 & 0xFF);  // 200 Hz
    PortOut8(0x40, 5965 >> 8);
    const uint64_t start = VirtualClocks();
    vpc::ProgramAsleepUntil(vpc::RealClocks() + vpc::kPitHz / 25);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    const uint64_t real = vpc::RealClocks();
    vpc::ProgramAwake();
    const uint64_t now = VirtualClocks();
    EXPECT_GE(now, real);
    EXPECT_EQ(static_cast<uint64_t>(gTicks), (now - start) / 5965);
    EXPECT_GE(gTicks, 7);  // 40 ms at 200 Hz
}

TEST_F(Interrupts, RetraceBitTogglesSixtyTimesASecond) {
    int rises = 0;
    bool last = PortIn8(0x3DA) & 8;
    // The body only reads the port, so the loop ends because those reads move virtual time.
    // 1193180 timer clocks make one second.
    for (uint64_t start = VirtualClocks(); VirtualClocks() - start < 1193180;) {
        bool now = PortIn8(0x3DA) & 8;
        rises += now && !last;
        last = now;
    }
    EXPECT_EQ(rises, 60);
}

}  // namespace
