// Windows on the desktop: composition order and title bars, the title-bar
// drag, refused windows and stored window handles.
#include "probe_widget.h"
#include "toolkit_fixture.h"

namespace {

constexpr uint32_t kBlack = 0x0000, kWhite = 0xFFFF, kDarkBlue = 0x000F, kLightGrey = 0xA534,
                   kDarkGrey = 0x630C;

class WindowTest : public ToolkitTest {
protected:
    // Pixels of the given colour in a window's title bar on the screen.
    int TitleCount(const Window& w, uint32_t colour) {
        int n = 0;
        const int h = FontHeight();
        for (int by = w.Height - 6 - h; by <= w.Height - 4; ++by)
            for (int bx = 3; bx <= w.Width - 4; ++bx)
                n += ScreenPixel(w.X + bx, w.Y + by) == colour;
        return n;
    }
    // A title-bar point far right of the title text.
    static int TitleX(const Window& w) { return w.X2 - 12; }
    static int TitleY(const Window& w) { return w.Y2 - 5; }
};

TEST_F(WindowTest, FirstWindowIsActiveAndActivationRecomposesBoth) {
    Window a(50, 60, 200, 150, "Alpha", desktop);
    Window b(150, 20, 200, 150, "Beta", desktop);
    ASSERT_TRUE(a.IsValid() && b.IsValid());
    EXPECT_EQ(desktop->ActiveWindow(), &a);
    EXPECT_TRUE(a.Shown && a.IsActive);
    EXPECT_FALSE(b.Shown || b.IsActive);
    // The second window is not composed; the first has its frame and an
    // active title with white text.
    EXPECT_EQ(ScreenPixel(b.X2 - 20, b.Y2 - 20), kBackground);
    EXPECT_EQ(ScreenPixel(a.X, a.Y), kBlack);                  // outer bottom-left
    EXPECT_EQ(ScreenPixel(a.X, a.Y2 - 1), kLightGrey);          // outer top-left
    EXPECT_EQ(ScreenPixel(a.X2 - 1, a.Y2 - 1), kBlack);         // outer top-right
    EXPECT_EQ(ScreenPixel(a.X + 20, a.Y + 20), kLightGrey);     // client
    EXPECT_EQ(ScreenPixel(TitleX(a), TitleY(a)), kDarkBlue);
    EXPECT_GT(TitleCount(a, kWhite), 0);

    b.Activate();
    EXPECT_EQ(desktop->ActiveWindow(), &b);
    EXPECT_TRUE(b.Shown && b.IsActive && a.Shown);
    EXPECT_FALSE(a.IsActive);
    // Beta on top with the active bar; Alpha's bar dark grey with light grey text.
    EXPECT_EQ(ScreenPixel(TitleX(b), TitleY(b)), kDarkBlue);
    EXPECT_EQ(ScreenPixel(b.X + 30, TitleY(b)), kDarkBlue);     // lies over Alpha's client
    EXPECT_EQ(ScreenPixel(a.X + 90, TitleY(a)), kDarkGrey);
    EXPECT_EQ(TitleCount(a, kWhite), 0);
    EXPECT_GT(TitleCount(a, kLightGrey), 0);

    a.Activate();
    EXPECT_EQ(ScreenPixel(b.X + 30, TitleY(b)), kLightGrey);    // Alpha's client on top
    EXPECT_EQ(ScreenPixel(TitleX(b), TitleY(b)), kDarkGrey);
    EXPECT_EQ(ScreenPixel(a.X + 90, TitleY(a)), kDarkBlue);

    a.Hide();
    EXPECT_EQ(desktop->ActiveWindow(), nullptr);
    EXPECT_EQ(ScreenPixel(a.X + 20, a.Y + 20), kBackground);
    EXPECT_EQ(ScreenPixel(b.X + 30, TitleY(b)), kDarkGrey);
}

TEST_F(WindowTest, TitleBarDragMovesTheWindowAndHoldsTheLatch) {
    Window w(100, 100, 200, 150, "Drag", desktop);
    const int x0 = w.X, y0 = w.Y;
    MoveMouseTo(TitleX(w), TitleY(w));
    PressLeft();
    RunFrame();
    EXPECT_EQ(desktop->Dragging, 1);
    EXPECT_EQ(desktop->Ctx->MouseLatch, 0);
    MoveMouseTo(TitleX(w) + 40, TitleY(w) - 30);
    RunFrame();
    EXPECT_EQ(w.X, x0 + 40);
    EXPECT_EQ(w.Y, y0 - 30);
    EXPECT_EQ(w.X2, w.X + 200);
    EXPECT_EQ(w.Y2, w.Y + 150);
    EXPECT_EQ(ScreenPixel(x0 + 5, y0 + 140), kBackground);  // old place recomposed
    EXPECT_EQ(ScreenPixel(w.X, w.Y), kBlack);                // new place drawn
    EXPECT_EQ(TargetPixel(w.X, w.Y), kBlack);                // and presented
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(desktop->Dragging, 0);
    EXPECT_EQ(desktop->Ctx->MouseLatch, 1);
    MoveMouseTo(TitleX(w) + 80, TitleY(w));
    RunFrame();
    EXPECT_EQ(w.X, x0 + 40);  // no longer follows

    // A press taken by a widget holds the latch: moving onto the title starts no drag.
    Probe p(20, 20, 80, 60, &w, 0x1234);
    MoveMouseTo(ScreenX(w, 30), ScreenY(w, 30));
    PressLeft();
    RunFrame();
    MoveMouseTo(TitleX(w), TitleY(w));
    RunFrame();
    EXPECT_EQ(desktop->Dragging, 0);
    EXPECT_EQ(w.X, x0 + 40);
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(p.Clicks.size(), 1u);
}

TEST_F(WindowTest, RefusedWindowsHaveNoChildrenAndStayOutOfTheDesktop) {
    Window first(10, 10, 100, 100, "First", desktop);
    Window tall(10, 10, 100, 2049, "Tall", desktop);
    Window tiny(10, 10, 1, 1, "Tiny", desktop);  // no bitmap can be made
    for (Window* w : {&tall, &tiny}) {
        EXPECT_FALSE(w->IsValid());
        EXPECT_FALSE(desktop->HasWindow(w));
        Probe p(0, 0, 10, 10, w, 0x1234);  // stays unlinked
        EXPECT_FALSE(p.IsLinked());
        p.SetFocus();
        p.Redraw();
        w->Activate();
        w->Show();
        w->MoveTo(50, 50);
        w->Dispatch();
    }
    EXPECT_EQ(desktop->ActiveWindow(), &first);
    EXPECT_TRUE(desktop->HasWindow(&first));
    int count = 0;
    for (ListNode* n = desktop->Windows->Oldest; n; n = n->Newer) ++count;
    EXPECT_EQ(count, 1);
}

TEST_F(WindowTest, StoredHandleOfADestroyedWindowIsRecognised) {
    auto* w = new Window(10, 10, 100, 100, "Gone", desktop);
    Window* stored = w;
    EXPECT_TRUE(desktop->HasWindow(stored));
    delete w;
    EXPECT_FALSE(desktop->HasWindow(stored));
    EXPECT_EQ(desktop->ActiveWindow(), nullptr);
    EXPECT_EQ(desktop->Ctx->BreakFlag, 1);  // the active window went away
}

TEST(DesktopDepth, OnlyEightAndSixteenBitsMakeAValidDesktop) {
    for (int bpp : {8, 16, 24, 32}) {
        SCOPED_TRACE(bpp);
        Desktop d(64, 48, bpp, 3, nullptr);
        EXPECT_EQ(d.IsValid(), bpp == 8 || bpp == 16);
        Window w(4, 4, 40, 30, "W", &d);
        EXPECT_EQ(w.IsValid(), d.IsValid());
        Surface target{};
        ASSERT_EQ(CreateSurface(&target, 64, 48, bpp == 24 || bpp == 32 ? 16 : bpp), 1);
        d.Scan();
        d.Present(&target);
        DestroySurface(&target);
    }
}

}  // namespace
