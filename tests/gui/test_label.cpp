// Labels: text in the face colour, repainted when the caption changes while
// the window is active, and passed over by Tab.
#include "gui/toolkit_fixture.h"

#include <vector>

namespace {

// Reads label text back from the composed screen by looking for pure black pixels, so the checks
// cover what the user sees and not internal state. The fixture opens one window per test, and the
// labels and buttons are stack objects that go before it. Focus tests follow w->Focused through
// Tab presses, while the drawing tests compare counts, columns or positions of black pixels before
// and after a change.
constexpr uint32_t kBlack = 0x0000;

class LabelTest : public ToolkitTest {
protected:
    Window* w = nullptr;
    void SetUp() override {
        ToolkitTest::SetUp();
        if (HasFatalFailure()) return;
        w = new Window(100, 100, 300, 200, "Labels", desktop);
    }
    // Both corners belong to the label, hence the inclusive loops. The count is taken from the
    // screen, so another window lying over the label would falsify it.
    int BlackPixels(const Child& c) const {
        int n = 0;
        for (int y = c.Y1; y <= c.Y2; ++y)
            for (int x = c.X1; x <= c.X2; ++x)
                n += ScreenPixel(ScreenX(*w, x), ScreenY(*w, y)) == kBlack;
        return n;
    }
};

TEST_F(LabelTest, TabPassesOverLabels) {
    Button a(10, 10, 89, 39, w, "A", false, false);
    Label l(100, 10, 179, 39, w, "Label", 1);
    Button b(190, 10, 269, 39, w, "B", false, false);
    a.SetFocus();
    Tap("Tab");
    RunFrame();
    EXPECT_EQ(w->Focused, b.Node);
    EXPECT_FALSE(l.HasFocus);
    Tap("Tab");
    RunFrame();
    EXPECT_EQ(w->Focused, a.Node);
}

TEST_F(LabelTest, WindowOfLabelsOnlyEndsWithoutFocus) {
    Label only(10, 10, 89, 39, w, "One", 1);
    Tap("Tab");
    RunFrame();
    EXPECT_EQ(w->Focused, nullptr);
    Label second(100, 10, 179, 39, w, "Two", 1);
    Tap("Tab");
    RunFrame();
    EXPECT_EQ(w->Focused, nullptr);
    EXPECT_FALSE(only.HasFocus || second.HasFocus);
}

TEST_F(LabelTest, CaptionChangeRepaintsOnlyWhileTheWindowIsActive) {
    Label l(10, 10, 189, 39, w, "", 1);
    EXPECT_EQ(BlackPixels(l), 0);
    // Placed from x = 400, just past the first window's 100 to 399, so it takes the activation
    // without covering the pixels being counted.
    Window other(400, 10, 100, 100, "Other", desktop);
    other.Activate();
    l.Caption = "Changed";
    RunFrames(2);
    EXPECT_EQ(BlackPixels(l), 0);
    w->Activate();  // redraws the whole window, caption included
    EXPECT_GT(BlackPixels(l), 0);
    l.Caption = "";
    RunFrame();
    EXPECT_EQ(BlackPixels(l), 0);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInTheInnerArea) {
    // Flush left starts at the inner area's left edge; flush right ends at its right edge.
    Label left(10, 10, 189, 39, w, "Wide", 4);
    Label right(10, 50, 189, 79, w, "Wide", 5);
    // Searches inwards from one side and gives -1 when the label shows no black at all; the paired
    // bounds below then reject that value for either side.
    auto column = [&](const Label& l, bool first) {
        for (int i = 0; i <= l.X2 - l.X1; ++i) {
            const int x = first ? l.X1 + i : l.X2 - i;
            for (int y = l.Y1; y <= l.Y2; ++y)
                if (ScreenPixel(ScreenX(*w, x), ScreenY(*w, y)) == kBlack) return x;
        }
        return -1;
    };
    EXPECT_GE(column(left, true), left.X1 + 3);
    EXPECT_LE(column(left, true), left.X1 + 3 + 2);
    EXPECT_LE(column(right, false), right.X2 - 3);
    EXPECT_GE(column(right, false), right.X2 - 3 - 2);
}

TEST_F(LabelTest, PartialRepaintKeepsTheTextInPlace) {
    Label l(10, 10, 189, 39, w, "Centred text", 1);
    auto blacks = [&] {
        std::vector<int> v;
        for (int y = l.Y1; y <= l.Y2; ++y)
            for (int x = l.X1; x <= l.X2; ++x)
                if (ScreenPixel(ScreenX(*w, x), ScreenY(*w, y)) == kBlack) v.push_back(x * 1000 + y);
        return v;
    };
    const auto whole = blacks();
    ASSERT_FALSE(whole.empty());
    // Positions are compared, not counts: a text centred anew within 120 to 189 would keep its
    // shape but move.
    w->RedrawRect(120, 10, 189, 39);  // the label's right part only
    EXPECT_EQ(blacks(), whole);
}

}  // namespace
