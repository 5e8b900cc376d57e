// What Desktop::Present copies onto its target: nothing when nothing
// changed, the recomposed rectangles, the carets that appeared or went and
// what its caller drew over; after every frame the target holds exactly
// what presenting the whole screen gives.
#include "toolkit_fixture.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

class DesktopPresent : public ToolkitTest {
protected:
    // The target as a whole present leaves it: the screen, then the active
    // window's carets.
    bool TargetAsWhole() const {
        Surface whole{};
        if (!CreateSurface(&whole, kScreenWidth, kScreenHeight, 16)) return false;
        CopySurfacePixels(&whole, &desktop->Screen);
        if (Window* w = desktop->ActiveWindow()) w->DrawCarets(&whole);
        const bool same = std::memcmp(whole.Pixels, target.Pixels, static_cast<size_t>(whole.Size)) == 0;
        DestroySurface(&whole);
        return same;
    }
    // One frame a tick after the previous one, checked against a whole present.
    void Frame() {
        AdvanceTicks(1);
        RunFrame();
        ASSERT_TRUE(TargetAsWhole()) << "at tick " << TimerTicks;
    }
    static bool Inside(const DamageRect& r, const DamageRect& area) {
        return r.X1 >= area.X1 && r.Y1 >= area.Y1 && r.X2 <= area.X2 && r.Y2 <= area.Y2;
    }
    static constexpr DamageRect kWhole{0, 0, kScreenWidth - 1, kScreenHeight - 1};
};

TEST_F(DesktopPresent, PresentsOnlyWhatChangedSinceTheLastPresent) {
    Window w(100, 100, 200, 150, "Title", desktop);
    Button b(10, 10, 60, 30, &w, "Ok", false, false);
    RunFrame();
    EXPECT_EQ(desktop->Presented, kWhole);  // the first present onto a target
    RunFrame();
    EXPECT_TRUE(desktop->Presented.Empty());

    // A pixel of the target that nothing recomposed is left alone, until
    // the caller says it drew over it.
    *reinterpret_cast<uint16_t*>(target.Pixels + (kScreenHeight - 1 - 5) * target.Pitch + 2 * 5) = 0x1234;
    RunFrame();
    EXPECT_EQ(TargetPixel(5, 5), 0x1234u);
    desktop->DamageTarget(5, 5, 5, 5);
    RunFrame();
    EXPECT_EQ(TargetPixel(5, 5), kBackground);
    EXPECT_EQ(desktop->Presented, (DamageRect{5, 5, 5, 5}));

    struct Case {
        const char* What;
        std::function<void()> Change;
        DamageRect Presented;
    };
    const Case cases[] = {
        {"widget repaint", [&] { b.Redraw(); },
         DamageRect{ScreenX(w, 10), ScreenY(w, 10), ScreenX(w, 60), ScreenY(w, 30)}},
        {"two widget repaints", [&] { w.RedrawRect(0, 0, 4, 4), w.RedrawRect(20, 40, 30, 50); },
         DamageRect{ScreenX(w, 0), ScreenY(w, 0), ScreenX(w, 30), ScreenY(w, 50)}},
        {"window moved", [&] { w.MoveTo(150, 120); }, DamageRect{100, 100, 350, 270}},
        {"nothing", [] {}, DamageRect{}},
        {"window hidden", [&] { w.Hide(); }, DamageRect{150, 120, 350, 270}},
        {"whole presents forced", [&] { desktop->PresentAll = true; }, kWhole},
        {"whole presents go on", [] {}, kWhole},
        {"and end", [&] { desktop->PresentAll = false; }, DamageRect{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Change();
        RunFrame();
        EXPECT_EQ(desktop->Presented, c.Presented);
        EXPECT_TRUE(TargetAsWhole());
    }
}

// The caret blinks every 20 ticks at 200 Hz: the frames in which it comes
// or goes present its rectangle, the others nothing.
TEST_F(DesktopPresent, BlinkingCaretPresentsOnlyWhenItComesOrGoes) {
    Window w(100, 100, 300, 150, "Text", desktop);
    TextBox text(10, 10, 200, 40, &w, "some text", 0);
    text.SetFocus();
    RunFrame();
    const DamageRect box{ScreenX(w, 10), ScreenY(w, 10), ScreenX(w, 200), ScreenY(w, 40)};
    int changes = 0;
    for (int t = 0; t < 100; ++t) {
        const uint32_t phase = TimerTicks / 20 & 1;
        Frame();
        if ((TimerTicks / 20 & 1) != phase) {
            ++changes;
            EXPECT_FALSE(desktop->Presented.Empty()) << "at tick " << TimerTicks;
            EXPECT_TRUE(Inside(desktop->Presented, box));
        } else {
            EXPECT_TRUE(desktop->Presented.Empty()) << "at tick " << TimerTicks;
        }
    }
    EXPECT_GE(changes, 4);
}

// Pop-ups opening, scrolling on a held arrow and closing, a typed text with
// its caret, a window dragged by its title bar: every frame's target is
// what a whole present gives, and a frame after all that presents nothing.
TEST_F(DesktopPresent, EveryFrameOfASessionIsWhatAWholePresentGives) {
    Window w(100, 60, 320, 360, "Session", desktop);
    TextBox text(10, 10, 200, 40, &w, "", 0);
    const int h = FontHeight() + 6;
    ComBox combo(10, 250 - h, 120, h, &w, nullptr, -1);
    for (int i = 0; i < 20; ++i) combo.Items->Add(("item " + std::to_string(i)).c_str());
    RunFrame();

    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) Frame();
    };
    MoveMouseTo(ScreenX(w, combo.X1 + 20), ScreenY(w, combo.Y1 + 3));
    PressLeft();
    frames(2);
    ReleaseLeft();
    frames(2);
    auto* list = NodeObject<FlyListBox>(desktop->Popups->Newest);
    ASSERT_NE(list, nullptr);
    if (list->HasScrollBar) {
        MoveMouseTo(list->DownX + 6, list->DownY + 6);
        PressLeft();
        frames(40);  // the held arrow repeats
        ReleaseLeft();
        frames(2);
        EXPECT_GT(list->TopRow, 1);
    }
    MoveMouseTo(list->X1 + 20, list->Y2 - 3 - FontHeight() / 2);
    frames(3);
    PressLeft();
    frames(2);
    ReleaseLeft();
    frames(3);
    EXPECT_TRUE(desktop->Popups->IsEmpty());

    MoveMouseTo(ScreenX(w, 30), ScreenY(w, 20));
    PressLeft();
    frames(2);
    ReleaseLeft();
    frames(2);
    for (const char* key : {"A", "B", "C", "Backspace", "D"}) {
        Tap(key);
        frames(3);
    }
    frames(30);  // the caret blinks

    MoveMouseTo(w.X + 40, w.Y2 - 6);
    PressLeft();
    frames(2);
    for (int i = 0; i < 5; ++i) {
        MoveMouseTo(w.X + 40 + 7 * (i + 1), w.Y2 - 6 - 5 * (i + 1));
        frames(1);
    }
    ReleaseLeft();
    frames(2);
    EXPECT_NE(w.X, 100);

    text.KillFocus();
    frames(2);
    RunFrame();
    EXPECT_TRUE(desktop->Presented.Empty());
}

}  // namespace
