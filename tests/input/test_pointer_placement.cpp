// The window front end's placements land the mouse driver's pointer on the
// screen pixel asked for (counted from the top-left, while the driver counts
// y upward), from wherever it was: right after installation, after the
// program placed it itself, at the corners of small and large screens.
#include "input/input.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

class PointerPlacement : public ::testing::Test {
protected:
    void TearDown() override { RemoveMouse(); }
    static void Start(int w, int h) {
        RemoveMouse();
        ResetMachine();
        ASSERT_EQ(InstallMouse(), -1);
        const View screen = {0, 0, w - 1, h - 1, 0, 0};
        SetMouseView(&screen);
        SetMousePos(w / 2, h / 2);
    }
    // Where the pointer is after one frame boundary, from the top-left.
    static std::pair<int, int> PlacedAt(int x, int y, int h) {
        QueuePointerPlacement(x, y);
        PlatformFrame();
        return {CurMouse.X, h - 1 - CurMouse.Y};
    }
};

TEST_F(PointerPlacement, LandsOnThePixelFromAnywhere) {
    struct Size {
        int W, H;
    };
    for (const Size s : {Size{640, 480}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(s.W) + "x" + std::to_string(s.H));
        // Straight after installation the driver takes its first event only
        // as its starting counts.
        Start(s.W, s.H);
        EXPECT_EQ(PlacedAt(17, 23, s.H), std::make_pair(17, 23));
        const std::pair<int, int> targets[] = {
            {0, 0}, {s.W - 1, 0}, {0, s.H - 1}, {s.W - 1, s.H - 1}, {s.W / 2, s.H / 2}, {s.W - 19, 34}};
        for (const auto& [x, y] : targets) EXPECT_EQ(PlacedAt(x, y, s.H), std::make_pair(x, y));
        // The program moved its pointer itself in between.
        SetMousePos(3, 3);
        EXPECT_EQ(PlacedAt(100, 200, s.H), std::make_pair(100, 200));
    }
}

TEST_F(PointerPlacement, AnotherSpeedScalesThePlacement) {
    Start(640, 480);
    SetMouseSpeed(64, 96);
    const auto [x, y] = PlacedAt(300, 240, 480);
    EXPECT_NEAR(x, 150, 1);
    EXPECT_NEAR(y, 80, 1);
}

}  // namespace
