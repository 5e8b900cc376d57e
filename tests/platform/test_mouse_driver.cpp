// The int 33h mouse driver and the register set its callback receives.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

RealModeRegs gRegs;
std::vector<RealModeRegs> gCalls;
bool gReturn = true;

// Takes the far return address off the real-mode stack, as a handler must.
void Handler(RealModeRegs* r) {
    // Copied before the return address is popped, so the tests see the registers as they were on
    // entry.
    gCalls.push_back(*r);
    if (!gReturn) return;
    // A far call leaves the offset at the lower address and the segment above it. Both words come
    // off, so sp rises by 4.
    uint16_t frame[2];
    ASSERT_TRUE(CopyFromConventional(RealModeLinear(r->ss, r->sp), frame, 4));
    r->ip = frame[0];
    r->cs = frame[1];
    r->sp += 4;
}

// Function 0Ch wants the event mask in cx and the handler address in es:dx, which is why es comes
// before dx here.
RealModeRegs Call(uint16_t ax, uint16_t cx = 0, uint16_t es = 0, uint16_t dx = 0) {
    RealModeRegs r{};
    r.eax = ax;
    r.ecx = cx;
    r.es = es;
    r.edx = dx;
    EXPECT_TRUE(DpmiRealModeInterrupt(0x33, &r));
    return r;
}

void Install() {
    uint16_t seg = 0, off = 0;
    ASSERT_TRUE(DpmiAllocRealModeCallback(Handler, &gRegs, &seg, &off));
    // The mask FFh selects all eight event bits, including 80h for the wheel.
    Call(0x000C, 0x00FF, seg, off);
}

class MouseDriver : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMachine();
        gCalls.clear();
        gReturn = true;
    }
};

TEST_F(MouseDriver, ProfilesAnswerResetAndWheelCheck) {
    struct Case {
        VirtualMouseKind Kind;
        uint16_t ResetAx, WheelAx;
    };
    const Case cases[] = {{VirtualMouseKind::Absent, 0x0000, 0x0011},
                          {VirtualMouseKind::NoWheel, 0xFFFF, 0x0011},
                          {VirtualMouseKind::Wheel, 0xFFFF, 0x574D}};
    for (const Case& c : cases) {
        MachineProfile p;
        p.Mouse = c.Kind;
        ResetMachine(p);
        EXPECT_EQ(+Call(0x0000).eax & 0xFFFF, c.ResetAx);
        RealModeRegs w = Call(0x0011);
        EXPECT_EQ(+w.eax & 0xFFFF, c.WheelAx);
        if (c.Kind == VirtualMouseKind::Wheel) {
            EXPECT_EQ(+w.ecx & 1, 1u);
        }
    }
}

TEST_F(MouseDriver, CallbackGetsMaskButtonsWheelAndMickeyCounters) {
    Call(0x0000);
    Install();
    MouseMove(5, -3);
    MouseButtons(1);
    MouseWheel(-2);
    MouseButtons(0);
    ASSERT_EQ(gCalls.size(), 4u);
    // The unary plus hands the macro a temporary value; the macro takes its arguments by reference
    // and would otherwise bind to the field itself.
    EXPECT_EQ(+gCalls[0].eax, 0x01u);
    EXPECT_EQ(+gCalls[0].esi, 5u);
    // The counters are 16 bits wide, so -3 appears as 10000h - 3 = FFFDh.
    EXPECT_EQ(+gCalls[0].edi, 0xFFFDu);
    EXPECT_EQ(+gCalls[1].eax, 0x02u);
    EXPECT_EQ(+gCalls[1].ebx & 0xFF, 1u);
    EXPECT_EQ(+gCalls[2].eax, 0x80u);
    // The wheel movement is a signed byte in the high half of bx, above the button bits, so it
    // needs the cast to come back as -2.
    EXPECT_EQ(static_cast<int8_t>(gCalls[2].ebx >> 8), -2);
    EXPECT_EQ(+gCalls[3].eax, 0x04u);
    EXPECT_EQ(MouseFarReturnFaults(), 0);
    EXPECT_EQ(PicInService(), 0);
}

TEST_F(MouseDriver, MickeyCountersWrapAtSixteenBits) {
    Install();
    // The counters add up across calls: 7FFFh + 1 is 8000h, which a handler reading si as signed
    // sees as -32768. Such a handler has to work with differences.
    MouseMove(0x7FFF, 0);
    MouseMove(1, 0);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(+gCalls[1].esi, 0x8000u);
}

TEST_F(MouseDriver, MaskAndResetSelectWhatIsCalled) {
    uint16_t seg = 0, off = 0;
    ASSERT_TRUE(DpmiAllocRealModeCallback(Handler, &gRegs, &seg, &off));
    Call(0x000C, 0x0001, seg, off);  // motion only
    // The press is not in the mask, so the single call counted below comes from the motion.
    MouseButtons(1);
    MouseMove(1, 1);
    EXPECT_EQ(gCalls.size(), 1u);
    Call(0x0021);  // drops the handler
    MouseMove(1, 1);
    EXPECT_EQ(gCalls.size(), 1u);
}

TEST_F(MouseDriver, MissingFarReturnIsCounted) {
    Install();
    // The handler now leaves cs:ip and sp as they were, which the driver notices after the call.
    gReturn = false;
    MouseMove(1, 0);
    EXPECT_EQ(MouseFarReturnFaults(), 1);
}

TEST_F(MouseDriver, EventsWaitForInterruptsAndNoWheelIgnoresTheWheel) {
    MachineProfile p;
    p.Mouse = VirtualMouseKind::NoWheel;
    ResetMachine(p);
    Install();
    DisableInterrupts();
    MouseMove(1, 0);
    MouseMove(2, 0);
    // On this mouse the wheel event is dropped, not queued, so two calls follow and not three.
    MouseWheel(1);
    EXPECT_TRUE(gCalls.empty());
    EnableInterrupts();
    ASSERT_EQ(gCalls.size(), 2u);  // each motion is its own call
    // The counter holds the sum of both motions, 1 + 2.
    EXPECT_EQ(+gCalls[1].esi, 3u);
}

}  // namespace
