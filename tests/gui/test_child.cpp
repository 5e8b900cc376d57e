// The widget base: clicks and double clicks in virtual time, the hit test
// against a container box's visible area, repaints clipped to the box, focus
// bookkeeping and the teardown.
#include "probe_widget.h"
#include "toolkit_fixture.h"

#include <vector>

namespace {

class ChildTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        w = std::make_unique<Window>(100, 100, 300, 200, "Widgets", desktop);
        p = std::make_unique<Probe>(10, 10, 60, 40, w.get(), 0x1234);
    }
    void TearDown() override {
        p.reset();
        w.reset();
        ToolkitTest::TearDown();
    }
    void Click() { ClickAt(ScreenX(*w, 20), ScreenY(*w, 20)); }
    std::unique_ptr<Window> w;
    std::unique_ptr<Probe> p;
};

TEST_F(ChildTest, DoubleClicksCountReleasesInTimerTicks) {
    // Gaps in ticks between successive releases at 200 ticks per second (a
    // double click under 66, the wait over at 100) and each click's report.
    struct Case {
        const char* name;
        std::vector<uint32_t> gaps;
        std::vector<int> doubles;
    } cases[] = {
        {"50 apart", {50}, {0, 1}},
        {"65 apart", {65}, {0, 1}},
        {"66 apart", {66}, {0, 0}},
        {"80: neither, third starts a pair", {80, 50, 50}, {0, 0, 0, 1}},
        {"120: the wait is over, a new first click", {120, 50}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->Clicks.clear();
        p->Waiting = 0;
        Click();
        for (uint32_t gap : c.gaps) {
            AdvanceTicks(gap);
            Click();
        }
        EXPECT_EQ(p->Clicks, c.doubles);
        AdvanceTicks(200);
        RunFrame();
    }
}

TEST_F(ChildTest, WithoutTheTimerNoDoubleClickAndTheFirstClickKeepsWaiting) {
    RemoveTimer();
    ASSERT_EQ(TimerFreq, 0u);
    for (int i = 0; i < 3; ++i) Click();
    EXPECT_EQ(p->Clicks, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(p->Waiting, 1);
}

TEST_F(ChildTest, PressTakenInsideReleasedOutsideIsAClickWithInsideClear) {
    MoveMouseTo(ScreenX(*w, 20), ScreenY(*w, 20));
    PressLeft();
    RunFrame();
    EXPECT_TRUE(p->Pressed);
    EXPECT_EQ(desktop->Ctx->MouseLatch, 0);
    EXPECT_EQ(p->PressX, ScreenX(*w, 20));
    MoveMouseTo(ScreenX(*w, 200), ScreenY(*w, 20));
    RunFrame();
    EXPECT_TRUE(p->Pressed);  // holds the latch wherever the mouse goes
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(p->Clicks.size(), 1u);
    EXPECT_FALSE(p->Inside);
    EXPECT_FALSE(p->Pressed);
    EXPECT_EQ(desktop->Ctx->MouseLatch, 1);
}

TEST_F(ChildTest, InABoxOnlyTheVisibleAreaTakesPressesAndIsRepainted) {
    ContBox box(100, 20, 200, 120, w.get());
    box.ChildView.MaxX = 50;  // the right half of the box is scrolled away
    box.ChildView.MaxY = 60;
    Probe inner(-5, 5, 80, 90, w.get(), 0x4321, &box);
    ASSERT_EQ(inner.Box, &box);
    ASSERT_EQ(inner.ContView, &box.ChildView);
    // Box coordinates (bx, by) are screen pixels from the box's child view.
    auto sx = [&](int bx) { return w->X + box.ChildView.OrgX + bx; };
    auto sy = [&](int by) { return w->Y + box.ChildView.OrgY + by; };
    MoveMouseTo(sx(70), sy(30));  // inside the widget, outside the visible area
    PressLeft();
    inner.Scan();
    EXPECT_FALSE(inner.Inside);
    EXPECT_FALSE(inner.Pressed);
    ReleaseLeft();
    inner.Scan();
    MoveMouseTo(sx(40), sy(30));
    PressLeft();
    inner.Scan();
    EXPECT_TRUE(inner.Pressed);
    ReleaseLeft();
    inner.Scan();
    EXPECT_EQ(inner.Clicks.size(), 1u);

    // A repaint covers the widget's rectangle cut to the visible area
    // (box 0..50 by 5..60) and nothing more.
    const uint32_t stale = 0xF81F;
    CurrentSurface = desktop->Screen;
    desktop->Ctx->FillBar(w->X, w->Y, w->X2, w->Y2, stale);
    inner.Redraw();  // the box paints the widget, clipped to its visible area
    EXPECT_EQ(ScreenPixel(sx(0), sy(5)), 0x4321u);
    EXPECT_EQ(ScreenPixel(sx(50), sy(60)), 0x4321u);
    EXPECT_EQ(ScreenPixel(sx(-1), sy(30)), stale);
    EXPECT_EQ(ScreenPixel(sx(51), sy(30)), stale);
    EXPECT_EQ(ScreenPixel(sx(20), sy(4)), stale);
    EXPECT_EQ(ScreenPixel(sx(20), sy(61)), stale);
    // Wholly outside the visible area: nothing.
    inner.X1 = 55;
    desktop->Ctx->FillBar(w->X, w->Y, w->X2, w->Y2, stale);
    inner.Redraw();
    EXPECT_EQ(ScreenPixel(sx(52), sy(30)), stale);
    EXPECT_EQ(ScreenPixel(sx(20), sy(30)), stale);
}

TEST_F(ChildTest, FocusLostIsReportedForOneScan) {
    p->SetFocus();
    RunFrame();
    p->KillFocus();
    RunFrame();
    EXPECT_EQ(p->FocusLost, 1);
    RunFrame();
    EXPECT_EQ(p->FocusLost, 0);
    // Lost and got back before the next scan: nothing to report.
    p->KillFocus();
    p->SetFocus();
    RunFrame();
    EXPECT_EQ(p->FocusLost, 0);
}

TEST_F(ChildTest, KillFocusAlwaysEmptiesTheKeyQueues) {
    Tap("A");
    w->CharCode = 'a';
    p->KillFocus();  // has no focus
    uint8_t ch = 0;
    KeyFlags f = 0;
    EXPECT_EQ(PopChar(&ch, &f), 0);
    EXPECT_EQ(PopKeyDown(&ch, &f), 0);
    EXPECT_EQ(w->CharCode, 0);
}

TEST_F(ChildTest, TeardownClearsTheWindowsReferencesAndFreesTheLatch) {
    auto* def = new Probe(100, 10, 150, 40, w.get(), 0x1111);
    def->IsDefault = 1;
    w->Default = def->Node;
    w->Cancel = def->Node;
    delete def;
    EXPECT_EQ(w->Default, nullptr);
    EXPECT_EQ(w->Cancel, nullptr);
    EXPECT_EQ(w->DefaultLit, 0);

    auto* held = new Probe(100, 50, 150, 80, w.get(), 0x2222);
    held->SetFocus();
    MoveMouseTo(ScreenX(*w, 120), ScreenY(*w, 60));
    PressLeft();
    RunFrame();
    ASSERT_TRUE(held->Pressed);
    ASSERT_EQ(desktop->Ctx->MouseLatch, 0);
    const int x = ScreenX(*w, 120), y = ScreenY(*w, 60);
    EXPECT_EQ(ScreenPixel(x, y), 0x2222u);
    delete held;
    EXPECT_EQ(w->Focused, nullptr);
    EXPECT_EQ(desktop->Ctx->MouseLatch, 1);
    EXPECT_EQ(ScreenPixel(x, y), 0xA534u);  // its area repainted
    ReleaseLeft();
    RunFrame();
}

TEST_F(ChildTest, ShowAndHideRepaintOnlyOnAChange) {
    const int x = ScreenX(*w, 20), y = ScreenY(*w, 20);
    EXPECT_EQ(ScreenPixel(x, y), 0x1234u);
    p->Hide();
    EXPECT_EQ(ScreenPixel(x, y), 0xA534u);
    p->Face = 0x5555;
    p->Hide();
    p->Show();
    EXPECT_EQ(ScreenPixel(x, y), 0x5555u);
    p->Face = 0x6666;
    p->Show();
    EXPECT_EQ(ScreenPixel(x, y), 0x5555u);
}

}  // namespace
