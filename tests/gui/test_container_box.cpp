// The container box: its child view and scrolling, clipped repaints, the
// frame and caption, the focus moving in and out and along its children,
// presses on an empty box, and children that destroy the box from a scan.
#include "probe_widget.h"
#include "toolkit_fixture.h"

#include <memory>

namespace {

class ContainerBoxTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        w = std::make_unique<Window>(100, 100, 400, 250, "Box", desktop);
    }
    void TearDown() override {
        w.reset();
        ToolkitTest::TearDown();
    }
    // Client point of a box's child-view point.
    static int InnerX(const ContBox& b, int x) { return b.ChildView.OrgX - b.ContView->OrgX + x; }
    static int InnerY(const ContBox& b, int y) { return b.ChildView.OrgY - b.ContView->OrgY + y; }
    Child* WindowFocus() const { return NodeObject<Child>(w->Focused); }
    Child* BoxFocus(const ContBox& b) const { return NodeObject<Child>(b.Focused); }
    std::unique_ptr<Window> w;
};

TEST_F(ContainerBoxTest, ChildrenSitInsideTheFrameAndScrollWithinAFixedArea) {
    ContBox box(10, 10, 200, 120, w.get(), "Options");
    const int h = FontHeight();
    EXPECT_EQ(box.ChildView.MinX, 0);
    EXPECT_EQ(box.ChildView.MaxX, 184);
    EXPECT_EQ(box.ChildView.MinY, 0);
    EXPECT_EQ(box.ChildView.MaxY, 106 - h);
    new Probe(0, 0, 20, 20, w.get(), 0x1234, &box);  // the box owns it
    RunFrame();
    EXPECT_EQ(InnerX(box, 0), 13);
    EXPECT_EQ(InnerY(box, 0), 13);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 13), ScreenY(*w, 13)), 0x1234u);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 12), ScreenY(*w, 13)), 0xA534u);

    // Scrolling (0, -20) moves the child 20 pixels down while the visible
    // area stays: only its top row (view y 20) still shows, at client 13.
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 14), ScreenY(*w, 30)), 0x1234u);
    box.SetScroll(0, -20);
    int32_t dx = 1, dy = 1;
    box.GetScroll(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, -20);
    EXPECT_EQ(box.ChildView.MinY, 20);
    EXPECT_EQ(box.ChildView.MaxY, 126 - h);
    RunFrame();
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 14), ScreenY(*w, 30)), 0xA534u);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 14), ScreenY(*w, 14)), 0xA534u);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 14), ScreenY(*w, 13)), 0x1234u);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 14), ScreenY(*w, 12)), 0xA534u);

    // The same offset again repaints nothing.
    const uint32_t stale = 0xF81F;
    Surface saved = CurrentSurface;
    CurrentSurface = desktop->Screen;
    desktop->Ctx->FillBar(w->X, w->Y, w->X2, w->Y2, stale);
    CurrentSurface = saved;
    box.SetScroll(0, -20);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 14), ScreenY(*w, 13)), stale);
    // A repaint wholly below the visible area does nothing; one across its
    // edge repaints only the visible part.
    box.RedrawRect(0, 0, 50, 19);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 14), ScreenY(*w, 13)), stale);
    box.RedrawRect(0, 0, 50, 25);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 14), ScreenY(*w, 13)), 0x1234u);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 14), ScreenY(*w, 12)), stale);
}

TEST_F(ContainerBoxTest, TheCaptionCutsTheTopEdgeAtTheStartOfTheTextDirection) {
    // The test font runs left to right, so a right-to-left caption still
    // extends rightward from its cursor: look at the cut's far end.
    const int tw = TextWidth("Caption");
    struct Case {
        uint8_t rightToLeft;
        int cutX, frameX;  // client x on the frame's top edge
    } cases[] = {{0, 15, 195}, {1, 208 - tw, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.rightToLeft});
        TextState.RightToLeft = c.rightToLeft;
        ContBox box(10, 10, 200, 120, w.get(), "Caption");
        RunFrame();
        // Etched frame: dark top edge at Y2 - 4, pale one below it at Y2 - 5.
        EXPECT_EQ(ScreenPixel(ScreenX(*w, c.frameX), ScreenY(*w, 116)), 0x630Cu);
        EXPECT_EQ(ScreenPixel(ScreenX(*w, c.frameX), ScreenY(*w, 115)), 0xE71Cu);
        EXPECT_EQ(ScreenPixel(ScreenX(*w, c.cutX), ScreenY(*w, 115)), 0xA534u);
        EXPECT_EQ(ScreenPixel(ScreenX(*w, 10), ScreenY(*w, 50)), 0x630Cu);   // left edge
        EXPECT_EQ(ScreenPixel(ScreenX(*w, 200), ScreenY(*w, 50)), 0xE71Cu);  // right edge
    }
    TextState.RightToLeft = 0;
}

TEST_F(ContainerBoxTest, TabReturnsToTheChildThatLastHadTheFocus) {
    Probe before(300, 10, 330, 40, w.get(), 0x1111);
    ContBox box(10, 10, 200, 120, w.get(), "Group");
    CocheBox a(0, 60, 150, 80, w.get(), &box, "A", 0);
    CocheBox b(0, 30, 150, 50, w.get(), &box, "B", 0);
    CocheBox c(0, 0, 150, 20, w.get(), &box, "C", 0);
    b.SetFocus();
    EXPECT_EQ(WindowFocus(), &box);
    EXPECT_EQ(BoxFocus(box), &b);
    EXPECT_TRUE(box.HasFocus && b.HasFocus);
    TapFrame("Tab");  // out to the next widget (wrapping to the oldest)
    EXPECT_EQ(WindowFocus(), &before);
    EXPECT_FALSE(box.HasFocus || b.HasFocus);
    EXPECT_EQ(BoxFocus(box), &b);
    TapFrame("Tab");
    EXPECT_EQ(WindowFocus(), &box);
    EXPECT_TRUE(b.HasFocus);
    EXPECT_FALSE(a.HasFocus || c.HasFocus);
}

TEST_F(ContainerBoxTest, ArrowKeysMoveTheFocusAlongVisibleChildrenAndWrap) {
    ContBox box(10, 10, 200, 120, w.get(), "Group");
    CocheBox a(0, 60, 150, 80, w.get(), &box, "A", 0);
    CocheBox b(0, 30, 150, 50, w.get(), &box, "B", 0);
    CocheBox c(0, 0, 150, 20, w.get(), &box, "C", 0);
    b.Hide();
    box.SetFocus();
    EXPECT_EQ(BoxFocus(box), &a);
    struct Step {
        const char* key;
        Child* focused;
    } steps[] = {{"Right", &c}, {"Right", &a}, {"Left", &c}, {"Down", &a}, {"Up", &c}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        TapFrame(s.key);
        EXPECT_EQ(BoxFocus(box), s.focused);
        EXPECT_TRUE(s.focused->HasFocus);
        EXPECT_EQ(a.HasFocus + b.HasFocus + c.HasFocus, 1);
    }
    // A hidden focused child loses the focus at the next scan; the box then
    // goes to the first visible child.
    c.Hide();
    RunFrame();
    EXPECT_FALSE(c.HasFocus);
    a.Hide();
    b.Show();
    box.SetFocus();
    EXPECT_EQ(BoxFocus(box), &b);
    // With only one visible child the arrows keep the focus there.
    TapFrame("Right");
    EXPECT_EQ(BoxFocus(box), &b);
}

TEST_F(ContainerBoxTest, BoxesWithNothingVisiblePassTheFocusOnWithoutBouncing) {
    Probe first(300, 10, 330, 40, w.get(), 0x1111);
    ContBox empty(10, 10, 100, 60, w.get(), "Empty");
    ContBox hidden(110, 10, 200, 60, w.get(), "Hidden");
    CocheBox inner(0, 0, 60, 20, w.get(), &hidden, "X", 0);
    inner.Hide();
    Probe last(300, 50, 330, 80, w.get(), 0x2222);
    first.SetFocus();
    TapFrame("Tab");
    EXPECT_EQ(WindowFocus(), &last);
    EXPECT_FALSE(empty.HasFocus || hidden.HasFocus);

    // Only the two boxes visible: neither keeps the focus, and the walk ends.
    first.Hide();
    last.Hide();
    empty.SetFocus();
    EXPECT_EQ(WindowFocus(), nullptr);
    EXPECT_FALSE(empty.HasFocus || hidden.HasFocus);
    TapFrame("Tab");
    EXPECT_EQ(WindowFocus(), nullptr);
}

TEST_F(ContainerBoxTest, AnEmptyBoxIgnoresTheMouseAndAChildsPressFocusesTheBox) {
    Probe other(300, 10, 330, 40, w.get(), 0x1111);
    ContBox empty(10, 10, 100, 60, w.get(), "Empty");
    other.SetFocus();
    ClickAt(ScreenX(*w, 50), ScreenY(*w, 30));
    EXPECT_EQ(empty.Pressed, 0);
    EXPECT_EQ(WindowFocus(), &other);

    ContBox box(110, 10, 290, 120, w.get(), "Full");
    CocheBox a(0, 30, 150, 50, w.get(), &box, "A", 0);
    CocheBox b(0, 0, 150, 20, w.get(), &box, "B", 0);
    ClickAt(ScreenX(*w, InnerX(box, 5)), ScreenY(*w, InnerY(box, 10)));
    EXPECT_EQ(WindowFocus(), &box);
    EXPECT_EQ(BoxFocus(box), &b);
    EXPECT_TRUE(b.Checked);
    // A press on the box's own frame gives the focus to its focused child.
    ClickAt(ScreenX(*w, 111), ScreenY(*w, 60));
    EXPECT_EQ(WindowFocus(), &box);
    EXPECT_EQ(BoxFocus(box), &b);
    EXPECT_EQ(desktop->Ctx->MouseLatch, 1);
}

TEST_F(ContainerBoxTest, ABoxInARefusedWindowAndItsWidgetsStayUnlinked) {
    Window refused(10, 10, 100, 4000, "Too tall", desktop);
    ASSERT_FALSE(refused.IsValid());
    ContBox box(10, 10, 90, 90, &refused, "Box");
    CocheBox inside(0, 0, 60, 20, &refused, &box, "X", 0);
    EXPECT_FALSE(box.IsLinked());
    EXPECT_FALSE(inside.IsLinked());
    EXPECT_EQ(inside.Box, nullptr);
    EXPECT_EQ(box.AddChild(&inside), nullptr);
    box.SetFocus();
    box.FocusNext();
    box.FocusPrev();
    box.Draw();
    box.Scan();
    EXPECT_EQ(box.HasFocus, 0);
}

Window* doomedWindow = nullptr;
ContBox* doomedBox = nullptr;
void DestroyBox(int32_t) {
    delete doomedBox;
    doomedBox = nullptr;
}
void DestroyWindow(int32_t) {
    delete doomedWindow;
    doomedWindow = nullptr;
}

TEST_F(ContainerBoxTest, AChildThatDestroysItsBoxOrWindowEndsTheScan) {
    new Probe(300, 10, 330, 40, w.get(), 0x1111);  // the window owns them
    doomedBox = new ContBox(10, 10, 200, 120, w.get(), "Doomed");
    auto* a = new CocheBox(0, 30, 150, 50, w.get(), doomedBox, "A", 0);
    new CocheBox(0, 0, 150, 20, w.get(), doomedBox, "B", 0);
    a->OnChange = DestroyBox;
    auto* later = new Probe(300, 50, 330, 80, w.get(), 0x2222);
    ClickAt(ScreenX(*w, 20), ScreenY(*w, 13 + 40));
    EXPECT_EQ(doomedBox, nullptr);
    EXPECT_EQ(WindowFocus(), nullptr);
    const int scans = later->Scans;
    RunFrame();
    EXPECT_EQ(later->Scans, scans + 1);

    auto* box = new ContBox(10, 10, 200, 120, w.get(), "Doomed");
    auto* b = new CocheBox(0, 30, 150, 50, w.get(), box, "B", 0);
    b->OnChange = DestroyWindow;
    b->SetFocus();
    doomedWindow = w.release();
    Tap("Space");
    RunFrame();
    EXPECT_EQ(doomedWindow, nullptr);
    RunFrame();
}

}  // namespace
