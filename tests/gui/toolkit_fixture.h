// A virtual PC set up for toolkit tests: timer at 200 Hz, keyboard driver
// with the French map "azertfr.map" current, mouse installed and clamped to
// the screen, the font "hello.chr" current, and a 640 x 480 16-bit Desktop
// with its background 0x03EF. Helpers drive the real drivers in virtual time
// and read pixels back from the desktop's Screen.
//
//   class MyWidgetTest : public ToolkitTest {};
//   TEST_F(MyWidgetTest, Clicks) {
//       Window w(100, 100, 200, 150, "Title", desktop);
//       MyWidget b(10, 10, 60, 30, &w);
//       ClickAt(ScreenX(w, 20), ScreenY(w, 20));   // press, frame, release, frame
//       EXPECT_EQ(ScreenPixel(ScreenX(w, 11), ScreenY(w, 11)), ...);
//   }
//
// Coordinates are the desktop's: screen pixels, y upward from the bottom row.
#pragma once

#include "graphics/graphics.h"
#include "gui/gui.h"
#include "input/input.h"
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

class ToolkitTest : public ::testing::Test {
protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;
    static constexpr uint32_t kBackground = 0x03EF;

    Desktop* desktop = nullptr;  // deleted by TearDown unless a test took it
    Surface target{};            // 640 x 480 x 16: where RunFrame presents
    Font font{};
    KbMap* map = nullptr;

    // A file the build writes into its directory ("hello.chr", "azertfr.map").
    static std::string BuildFile(const char* name) {
        const char* dir = std::getenv("ZOLT_BUILD_DIR");
        return std::string(dir ? dir : ".") + "/" + name;
    }

    void SetUp() override {
        ResetMachine();
        ASSERT_EQ(InstallTimer(200), -1);
        ASSERT_EQ(InstallKeyboard(), -1);
        ASSERT_EQ(LoadKbMapFile(&map, BuildFile("azertfr.map").c_str()), 1);
        ASSERT_EQ(SetKbMap(map), -1);
        ASSERT_EQ(InstallMouse(), -1);
        const View screen{0, 0, kScreenWidth - 1, kScreenHeight - 1, 0, 0};
        SetMouseView(&screen);
        SetMousePos(0, 0);
        ASSERT_EQ(LoadFontFile(&font, BuildFile("hello.chr").c_str()), 1);
        SetFont(&font);
        ASSERT_EQ(CreateSurface(&target, kScreenWidth, kScreenHeight, 16), 1);
        PopupLeftPress = PopupRightPress = 0;
        desktop = new Desktop(kScreenWidth, kScreenHeight, 16, kBackground, nullptr);
        ASSERT_TRUE(desktop->IsValid());
    }

    void TearDown() override {
        delete desktop;
        desktop = nullptr;
        DestroySurface(&target);
        RemoveMouse();
        DropKbMap();
        RemoveKeyboard();
        FreeKbMap(map);
        map = nullptr;
        RemoveTimer();
        FreeFont(&font);
    }

    // Keys by the platform's names ("Tab", "Enter", "Esc", "A", "LShift"...).
    static void Press(const std::string& key) { ASSERT_TRUE(KeyboardPress(key)) << key; }
    static void Release(const std::string& key) { ASSERT_TRUE(KeyboardRelease(key)) << key; }
    static void Tap(const std::string& key) {
        Press(key);
        Release(key);
    }

    // The mouse to an absolute screen position (the driver's own position
    // set, clamped to its view); buttons as the int 33h driver reports them.
    static void MoveMouseTo(int x, int y) { SetMousePos(x, y); }
    static void PressLeft() { MouseButtons(CurMouse.Buttons | 1); }
    static void ReleaseLeft() { MouseButtons(CurMouse.Buttons & ~1); }
    static void PressRight() { MouseButtons(CurMouse.Buttons | 2); }
    static void ReleaseRight() { MouseButtons(CurMouse.Buttons & ~2); }

    // Virtual time in whole timer ticks (5 ms each at 200 Hz).
    static void AdvanceTicks(uint32_t n) {
        const uint32_t start = TimerTicks;
        while (TimerTicks - start < n) AdvanceClocks(1193180 / 200 / 4);
    }

    // One frame of the application's loop: the desktop's input scan, then
    // the composed screen (and carets) presented onto `target`.
    void RunFrame() {
        desktop->Scan();
        desktop->Present(&target);
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) RunFrame();
    }
    // Taps a key and runs the frame that reads it.
    void TapFrame(const std::string& key) {
        Tap(key);
        RunFrame();
    }

    // A left click at a screen position: move, press, frame, release, frame.
    void ClickAt(int x, int y) {
        MoveMouseTo(x, y);
        PressLeft();
        RunFrame();
        ReleaseLeft();
        RunFrame();
    }

    // A pixel of the desktop's Screen / of the presented target at screen
    // (x, y), y upward.
    static uint32_t PixelOf(const Surface& s, int x, int y) {
        const uint8_t* p = s.Pixels + static_cast<size_t>(s.Height - 1 - y) * s.Pitch +
                           static_cast<size_t>(x) * BytesPerPixel(s.Bpp);
        return s.Bpp == 16 ? static_cast<uint32_t>(p[0] | (p[1] << 8)) : p[0];
    }
    uint32_t ScreenPixel(int x, int y) const { return PixelOf(desktop->Screen, x, y); }
    uint32_t TargetPixel(int x, int y) const { return PixelOf(target, x, y); }

    // Screen position of a point given in a window's client coordinates.
    static int ScreenX(const Window& w, int x) { return w.X + w.Client.OrgX + x; }
    static int ScreenY(const Window& w, int y) { return w.Y + w.Client.OrgY + y; }
    // Height of the current font, which sizes the title bar.
    static int FontHeight() { return TextState.Height; }
};
