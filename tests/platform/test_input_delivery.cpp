// Mouse input queued by a front end reaches the program at its frame
// boundaries: one button change or wheel step per boundary, in order with
// the placements, none lost however fast they came.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

RealModeRegs gRegs;

struct Call {
    uint16_t Mask;
    uint8_t Buttons;
    int8_t Wheel;
    int16_t Dx, Dy;  // mickeys since the call before
};
std::vector<Call> gCalls;
uint16_t gLastX = 0, gLastY = 0;

void Handler(RealModeRegs* r) {
    gCalls.push_back({static_cast<uint16_t>(r->eax), static_cast<uint8_t>(r->ebx),
                      static_cast<int8_t>(r->ebx >> 8), static_cast<int16_t>(r->esi - gLastX),
                      static_cast<int16_t>(r->edi - gLastY)});
    gLastX = static_cast<uint16_t>(r->esi);
    gLastY = static_cast<uint16_t>(r->edi);
    uint16_t frame[2];
    CopyFromConventional(RealModeLinear(r->ss, r->sp), frame, 4);
    r->ip = frame[0];
    r->cs = frame[1];
    r->sp += 4;
}

class InputDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMachine();
        gCalls.clear();
        gLastX = gLastY = 0;
        uint16_t seg = 0, off = 0;
        ASSERT_TRUE(DpmiAllocRealModeCallback(Handler, &gRegs, &seg, &off));
        RealModeRegs r{};
        r.eax = 0x000C;
        r.ecx = 0x00FF;
        r.es = seg;
        r.edx = off;
        ASSERT_TRUE(DpmiRealModeInterrupt(0x33, &r));
    }
    // The calls one frame boundary made.
    static std::vector<Call> Boundary() {
        gCalls.clear();
        PlatformFrame();
        return gCalls;
    }
};

TEST_F(InputDelivery, EachButtonChangeAndWheelStepGetsABoundaryOfItsOwn) {
    // Two instant clicks, a wheel turn of three steps toward the user and one
    // back, all between two frames; a repeated state is no change.
    for (int b : {1, 0, 0, 1, 0}) QueueMouseButtons(b);
    QueueMouseWheel(2);
    QueueMouseWheel(1);
    QueueMouseWheel(-1);
    struct Expected {
        uint16_t Mask;
        uint8_t Buttons;
        int8_t Wheel;
    };
    const Expected expected[] = {{0x02, 1, 0}, {0x04, 0, 0}, {0x02, 1, 0}, {0x04, 0, 0},
                                 {0x80, 0, 1}, {0x80, 0, 1}, {0x80, 0, 1}, {0x80, 0, -1}};
    for (const Expected& e : expected) {
        const std::vector<Call> calls = Boundary();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Mask, e.Mask);
        EXPECT_EQ(calls[0].Buttons, e.Buttons);
        EXPECT_EQ(calls[0].Wheel, e.Wheel);
    }
    EXPECT_EQ(QueuedMouseInput(), 0u);
    EXPECT_TRUE(Boundary().empty());
}

TEST_F(InputDelivery, PlacementsGoInOrderWithTheButtonsAndCountAsTheLastOne) {
    // A press at one place, a drag, the release at another: the press goes
    // with the placement before it, the release with the last placement
    // before the release.
    QueuePointerPlacement(5, 6);
    QueueMouseButtons(1);
    QueuePointerPlacement(50, 60);
    QueuePointerPlacement(70, 80);
    QueueMouseButtons(0);
    QueuePointerPlacement(90, 100);
    EXPECT_EQ(QueuedMouseInput(), 5u);

    // The handler is new: its first call only gives it the counts, so the
    // first placement pins twice. A pin is far up and left, past any range.
    std::vector<Call> calls = Boundary();
    ASSERT_EQ(calls.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(calls[i].Mask, 0x01);
        EXPECT_LE(calls[i].Dx, -4096);
        EXPECT_LE(calls[i].Dy, -4096);
    }
    EXPECT_EQ(calls[2].Dx, 5);
    EXPECT_EQ(calls[2].Dy, 6);
    EXPECT_EQ(calls[3].Mask, 0x02);

    calls = Boundary();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_LE(calls[0].Dx, -4096);
    EXPECT_EQ(calls[1].Dx, 70);
    EXPECT_EQ(calls[1].Dy, 80);
    EXPECT_EQ(calls[2].Mask, 0x04);
    EXPECT_EQ(calls[2].Buttons, 0);

    calls = Boundary();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].Dx, 90);
    EXPECT_EQ(calls[1].Dy, 100);
    EXPECT_TRUE(Boundary().empty());
}

}  // namespace
