/*
 * Drives a virtual mouse and checks how the mouse module turns driver events into a position,
 * button and wheel state, and queued events. Motion is scaled by the speeds, with remainders kept,
 * and then clamped to the view. The fixture installs the mouse and uses up the first event, which
 * only records the counters, so that later moves in a test count in full from (320, 240).
 */
#include "input/input.h"
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The values stand in the order origin, maximum, minimum, so this view runs from 0 to 639 and from
// 0 to 479.
const View kScreen = {0, 0, 639, 479, 0, 0};

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override { Start(VirtualMouseKind::Wheel); }
    void TearDown() override { RemoveMouse(); }
    // Can be called again within a test to start over with another mouse. The position is set
    // last, after the view that would clamp it; the counters are left at 1, which the wrap test
    // relies on.
    void Start(VirtualMouseKind kind) {
        RemoveMouse();
        MachineProfile profile;
        profile.Mouse = kind;
        ResetMachine(profile);
        ASSERT_EQ(InstallMouse(), -1);
        SetMouseView(&kScreen);
        MouseMove(1, 1);  // the first event only takes the counts
        SetMousePos(320, 240);
    }
};

TEST_F(MouseTest, MotionIsIntegratedWithSpeedsAndRemainders) {
    struct Move {
        int dx, dy;
        int x, y;  // position afterwards
    };
    struct Row {
        const char* name;
        unsigned sx, sy;
        std::vector<Move> moves;
    };
    // A move gives (counts x 32 + remainder) / speed pixels. At speed 64 one count is 32 / 64, so
    // 0 with 32 left over; the next makes 64 / 64 = 1. Positive vertical counts lower y, and
    // motion beyond an edge is discarded, so 10 back from 639 gives 629.
    const Row rows[] = {
        {"5 right at speed 32", 32, 32, {{5, 0, 325, 240}}},
        {"3 down lowers y", 32, 32, {{0, 3, 320, 237}}},
        {"remainder carries", 64, 64, {{1, 0, 320, 240}, {1, 0, 321, 240}}},
        {"negative remainder", 64, 64, {{-1, 0, 320, 240}, {-1, 0, 319, 240}, {0, -1, 319, 240}, {0, -1, 319, 241}}},
        {"remainder cancels", 64, 32, {{1, 0, 320, 240}, {-1, 0, 320, 240}, {1, 0, 320, 240}}},
        {"slow vertical", 32, 96, {{0, 2, 320, 240}, {0, 1, 320, 239}}},
        {"clamped right and down", 32, 32, {{1000, 1000, 639, 0}}},
        {"clamped left and up", 32, 32, {{-1000, -1000, 0, 479}}},
        {"back from the edge", 32, 32, {{1000, 0, 639, 240}, {-10, 0, 629, 240}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Start(VirtualMouseKind::Wheel);
        SetMouseSpeed(r.sx, r.sy);
        for (const Move& m : r.moves) {
            MouseMove(m.dx, m.dy);
            EXPECT_EQ(CurMouse.X, m.x);
            EXPECT_EQ(CurMouse.Y, m.y);
        }
    }
}

TEST_F(MouseTest, FirstEventMovesNothing) {
    RemoveMouse();
    ResetMachine();
    ASSERT_EQ(InstallMouse(), -1);
    EXPECT_EQ(CurMouse.FirstEvent, 1);
    SetMouseView(&kScreen);
    SetMousePos(100, 100);
    MouseMove(50, -70);
    EXPECT_EQ(CurMouse.X, 100);
    EXPECT_EQ(CurMouse.Y, 100);
    EXPECT_EQ(CurMouse.FirstEvent, 0);
    MouseMove(1, 1);
    EXPECT_EQ(CurMouse.X, 101);
    EXPECT_EQ(CurMouse.Y, 99);
}

// The step from 7FFFh to 8000h must be taken as a signed 16-bit difference, which is 1. Comparing
// the counters as wider signed numbers would give -65535 and throw the pointer to an edge.
TEST_F(MouseTest, CounterWrapIsOneStep) {
    MouseMove(0x7FFE, 0x7FFE);  // the counters stand at 7FFFh
    SetMousePos(300, 300);
    MouseMove(1, 1);  // counters wrap from 7FFFh to 8000h
    EXPECT_EQ(CurMouse.X, 301);
    EXPECT_EQ(CurMouse.Y, 299);
}

TEST_F(MouseTest, WheelCountsOnlyWithAWheel) {
    for (VirtualMouseKind kind : {VirtualMouseKind::Wheel, VirtualMouseKind::NoWheel}) {
        Start(kind);
        EnableMouseQueue();
        MouseWheel(1);
        MouseWheel(1);
        MouseWheel(-1);
        const bool wheel = kind == VirtualMouseKind::Wheel;
        EXPECT_EQ(MouseHasWheel(), wheel ? 1 : 0);
        EXPECT_EQ(CurMouse.Wheel, wheel ? 1 : 0);
        MouseEvent e{};
        // An event holds the running wheel count, not its own step: the last one reads 1 + 1 - 1 =
        // 1 although the wheel had just turned by -1.
        int last = 0;
        while (PopMouseEvent(&e)) last = e.Wheel;
        EXPECT_EQ(last, wheel ? 1 : 0);
    }
}

TEST_F(MouseTest, ButtonsAndQueue) {
    MouseEvent e{};
    MouseButtons(1);
    EXPECT_EQ(CurMouse.Buttons, 1);
    EXPECT_EQ(PopMouseEvent(&e), 0);  // disabled: nothing queued
    EnableMouseQueue();
    MouseMove(4, 0);
    MouseButtons(2);
    ASSERT_EQ(PopMouseEvent(&e), 1);
    EXPECT_EQ(e.X, 324);
    EXPECT_EQ(e.Y, 240);
    EXPECT_NE(e.Mask & 1, 0);
    ASSERT_EQ(PopMouseEvent(&e), 1);
    EXPECT_EQ(e.Buttons, 2);
    e.X = 77;
    EXPECT_EQ(PopMouseEvent(&e), 0);
    // A pop from an empty queue leaves the caller's record alone, unlike the keyboard pops, which
    // write zeros.
    EXPECT_EQ(e.X, 77);
    for (int i = 0; i < 300; i++) MouseMove(i % 2 ? 1 : -1, 0);
    int n = 0;
    while (PopMouseEvent(&e)) n++;
    EXPECT_EQ(n, 256);
    MouseMove(1, 0);
    DisableMouseQueue();
    // The move just queued is no longer delivered once the queue is disabled.
    EXPECT_EQ(PopMouseEvent(&e), 0);
    EXPECT_EQ(MouseFarReturnFaults(), 0);  // every call returned to the driver
}

TEST_F(MouseTest, SpeedsViewAndOrigin) {
    SetMouseSpeed(10, 100);
    EXPECT_EQ(CurMouse.SpeedX, 32u);
    EXPECT_EQ(CurMouse.SpeedY, 100u);

    SetMouseOrigin(100, 50);
    View v{};
    GetMouseView(&v);
    EXPECT_EQ(v.OrgX, 100);
    EXPECT_EQ(v.OrgY, 50);
    // Moving the origin shifts the limits the other way, 639 - 100 = 539 and 0 - 100 = -100, while
    // the pointer's own coordinates stay as they were.
    EXPECT_EQ(v.MaxX, 539);
    EXPECT_EQ(v.MinX, -100);
    EXPECT_EQ(v.MaxY, 429);
    EXPECT_EQ(v.MinY, -50);
    EXPECT_EQ(CurMouse.X, 320);

    const View inverted = {0, 0, 10, 10, 20, 20};  // minimum above maximum
    SetMouseView(&inverted);
    // With the limits crossed the minimum wins, so both 320 and the later 5 end up at 20.
    EXPECT_EQ(CurMouse.X, 20);
    EXPECT_EQ(CurMouse.Y, 20);
    SetMousePos(5, 5);
    EXPECT_EQ(CurMouse.X, 20);
}

TEST(MouseInstall, MissingDriverOrFailedStepLeavesNothing) {
    RemoveMouse();  // harmless without an install
    MachineProfile profile;
    profile.Mouse = VirtualMouseKind::Absent;
    ResetMachine(profile);
    EXPECT_EQ(InstallMouse(), 0);
    EXPECT_TRUE(LockedRanges().empty());
    // These are the DPMI calls that allocate the real-mode callback and lock memory; a failure in
    // either must leave no range locked.
    for (uint16_t failing : {0x0303, 0x0600}) {
        SCOPED_TRACE(failing);
        MachineProfile p;
        p.Faults.FailingDpmi = {failing};
        ResetMachine(p);
        EXPECT_EQ(InstallMouse(), 0);
        EXPECT_TRUE(LockedRanges().empty());
        RemoveMouse();
    }
    ResetMachine();
    ASSERT_EQ(InstallMouse(), -1);
    EXPECT_TRUE(IsLocked(&CurMouse, sizeof(CurMouse)));
    RemoveMouse();
    EXPECT_FALSE(IsLocked(&CurMouse, sizeof(CurMouse)));
}

}  // namespace
