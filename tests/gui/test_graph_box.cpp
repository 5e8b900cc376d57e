// The user-drawn area: outline, focus, enter and leave, keys while focused,
// per-scan drawing, and the movable inner origin.
#include "gui/toolkit_fixture.h"

#include <vector>

namespace {

constexpr uint32_t kFrame = 0x001F, kInk = 0xF800, kInk2 = 0x07E0;

struct Log {
    static inline std::vector<std::vector<int>> events;  // {kind, a, b, c}
    static inline GraphBox* scanned = nullptr;
    static inline Window* window = nullptr;
    static inline uint8_t* codeSeen = nullptr;
};
enum { kEnter, kLeave, kChar, kKey };

class GraphBoxTest : public ToolkitTest {
protected:
    Window* w = nullptr;
    void SetUp() override {
        ToolkitTest::SetUp();
        if (HasFatalFailure()) return;
        w = new Window(100, 100, 300, 200, "Area", desktop);
        Log::events.clear();
        Log::window = w;
    }
    uint32_t At(int x, int y) const { return ScreenPixel(ScreenX(*w, x), ScreenY(*w, y)); }
};

TEST_F(GraphBoxTest, OutlineAndOnDrawInTheInnerArea) {
    GraphBox g(10, 10, 59, 49, w, kFrame);
    EXPECT_EQ(At(10, 10), kFrame);
    EXPECT_EQ(At(59, 49), kFrame);
    g.OnDraw = [](GraphBox* b) {
        b->Ctx->FillView(kInk);  // the inner area exactly
        b->Ctx->Pixel(0, 0, kInk2);
    };
    g.Redraw();
    EXPECT_EQ(At(10, 10), kFrame);
    EXPECT_EQ(At(58, 48), kInk);
    EXPECT_EQ(At(11, 11), kInk2);
    EXPECT_EQ(At(60, 30), 0xA534u);  // nothing outside the box
}

TEST_F(GraphBoxTest, InnerOffsetMovesTheDrawingOriginOnly) {
    GraphBox g(10, 10, 59, 49, w, kFrame);
    g.OnDraw = [](GraphBox* b) {
        b->Ctx->Pixel(0, 0, kInk);
        b->Ctx->Pixel(-10, 0, kInk2);
        b->Ctx->Pixel(-11, 0, kInk2);  // outside the inner area: not drawn
    };
    g.SetInnerView(10, 0);
    int dx = -1, dy = -1;
    g.GetInnerOffset(&dx, &dy);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(At(21, 11), kInk);
    EXPECT_EQ(At(11, 11), kInk2);
    EXPECT_EQ(At(10, 11), kFrame);

    // The mouse is reported relative to the moved origin.
    MoveMouseTo(ScreenX(*w, 11 + 3), ScreenY(*w, 11 + 4));
    RunFrame();
    EXPECT_EQ(g.MouseX, 3 - 10);
    EXPECT_EQ(g.MouseY, 4);

    // BeginDraw: the same origin and clip window outside the callbacks.
    Surface saved{};
    GetCurrentSurface(&saved);
    g.BeginDraw();
    desktop->Ctx->Pixel(1, 1, kInk);
    desktop->Ctx->Pixel(40, 1, kInk);  // beyond the inner area's right edge
    SetCurrentSurface(&saved);
    g.Redraw();  // recomposes; OnDraw repaints its two points only
    EXPECT_EQ(PixelOf(w->Canvas, w->Client.OrgX + 22, w->Client.OrgY + 12), 0xA534u);
}

TEST_F(GraphBoxTest, EnterAndLeaveAlternateStartingWithEnter) {
    GraphBox g(10, 10, 59, 49, w, kFrame);
    g.OnEnter = [](int32_t x, int32_t y, int32_t b) { Log::events.push_back({kEnter, x, y, b}); };
    g.OnLeave = [](int32_t x, int32_t y, int32_t b) { Log::events.push_back({kLeave, x, y, b}); };
    MoveMouseTo(ScreenX(*w, 200), ScreenY(*w, 30));
    RunFrames(2);
    EXPECT_TRUE(Log::events.empty());
    MoveMouseTo(ScreenX(*w, 11 + 5), ScreenY(*w, 11 + 6));
    RunFrames(3);
    PressRight();
    MoveMouseTo(ScreenX(*w, 70), ScreenY(*w, 30));
    RunFrames(2);
    ReleaseRight();
    const std::vector<std::vector<int>> expected{{kEnter, 5, 6, 0}, {kLeave, 70 - 11, 30 - 11, 2}};
    EXPECT_EQ(Log::events, expected);
}

TEST_F(GraphBoxTest, KeysReachTheCallbacksOnlyWhileFocused) {
    GraphBox g(10, 10, 59, 49, w, kFrame);
    g.ShowFocus = 1;
    g.OnChar = [](unsigned char* c, KeyFlags) {
        Log::codeSeen = c;
        Log::events.push_back({kChar, *c});
    };
    g.OnKey = [](unsigned char* k, KeyFlags) {
        Log::events.push_back({kKey, *k, k == &Log::window->KeyCode});
        *k = 0;
    };
    Tap("Q");  // 'a' on the French map
    RunFrame();
    EXPECT_TRUE(Log::events.empty());

    ClickAt(ScreenX(*w, 30), ScreenY(*w, 30));
    EXPECT_TRUE(g.HasFocus);
    EXPECT_EQ(At(11, 10), 0x0000u);  // the dotted focus mark over the outline
    Tap("Q");
    RunFrame();
    const std::vector<std::vector<int>> expected{{kChar, 'a'}, {kKey, 0x10, 1}};
    EXPECT_EQ(Log::events, expected);
    EXPECT_EQ(Log::codeSeen, &w->CharCode);
    EXPECT_EQ(w->KeyCode, 0);  // consumed
}

TEST_F(GraphBoxTest, OnScanRunsEveryFrameInTheInnerArea) {
    GraphBox g(10, 10, 59, 49, w, kFrame);
    static int scans;
    scans = 0;
    g.OnScan = [](GraphBox* b) {
        ++scans;
        b->Ctx->FillView(kInk);  // straight into the window's bitmap
        Log::scanned = b;
    };
    Surface before{};
    GetCurrentSurface(&before);
    RunFrames(3);
    EXPECT_EQ(scans, 3);
    EXPECT_EQ(Log::scanned, &g);
    EXPECT_EQ(PixelOf(w->Canvas, w->Client.OrgX + 11, w->Client.OrgY + 11), kInk);
    EXPECT_EQ(PixelOf(w->Canvas, w->Client.OrgX + 10, w->Client.OrgY + 10), kFrame);
    EXPECT_EQ(At(11, 11), 0xA534u);  // on screen only after a repaint
    g.Redraw();
    EXPECT_EQ(CurrentSurface.Pixels, before.Pixels);  // the scan gave the surface back
}

TEST_F(GraphBoxTest, CallbackThatDestroysTheWindowEndsTheScan) {
    auto* g = new GraphBox(10, 10, 59, 49, w, kFrame);
    g->OnEnter = [](int32_t, int32_t, int32_t) { delete Log::window; };
    g->OnScan = [](GraphBox*) { ADD_FAILURE() << "scan callback after the window went"; };
    MoveMouseTo(ScreenX(*w, 30), ScreenY(*w, 30));
    RunFrame();
    EXPECT_FALSE(desktop->HasWindow(w));
    RunFrame();
}

}  // namespace
