// Scroll bars through the real drivers in virtual time: track and thumb
// arithmetic, paging, the auto-repeat of the arrow buttons and the track,
// the thumb drag, the keys, the setters' reports, and bars too short for
// their thumb or given an empty range.
#include "probe_widget.h"
#include "toolkit_fixture.h"

#include <memory>
#include <vector>

namespace {

std::vector<int32_t> reports;
void Record(int32_t v) { reports.push_back(v); }

Window* doomed = nullptr;
void DestroyWindow(int32_t) {
    delete doomed;
    doomed = nullptr;
}

class ScrollBarTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        reports.clear();
        w = std::make_unique<Window>(100, 100, 300, 200, "Bars", desktop);
    }
    void TearDown() override {
        w.reset();
        ToolkitTest::TearDown();
    }
    // Frames at about 100 a second for the given number of ticks.
    void HoldFor(uint32_t ticks) {
        for (uint32_t t = 0; t < ticks; t += 2) {
            AdvanceTicks(2);
            RunFrame();
        }
    }
    void PressAt(int cx, int cy) {
        MoveMouseTo(ScreenX(*w, cx), ScreenY(*w, cy));
        PressLeft();
        RunFrame();
    }
    std::unique_ptr<Window> w;
};

TEST_F(ScrollBarTest, ThumbLengthPositionAndPageFollowTheRange) {
    struct Case {
        int32_t min, max, value;
        int32_t thumbLen, thumbPos, afterPageForward, afterPageBack;
    } cases[] = {
        {0, 9, 5, 10, 50, 9, 0},     // 100 / 10; 5 x 90 / 9; r = 9 < q = 10: to the ends
        {0, 99, 0, 8, 0, 8, 0},      // 100 / 100 raised to 8; page 99 / 12 = 8
        {0, 99, 50, 8, 46, 58, 42},  // 50 x 92 / 99 = 46.4
        {0, 5, 2, 16, 33, 5, 0},     // 2 x 84 / 5; q = 100 / 16 = 6 exceeds 5: to the ends
        {-50, 49, -50, 8, 0, -42, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.value);
        HzScrollBar bar(0, 128, 10, w.get(), c.min, c.max);
        EXPECT_EQ(bar.TrackLen, 100);
        EXPECT_EQ(bar.ThumbLen, c.thumbLen);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.ThumbPos, c.thumbPos);
        bar.PageForward();
        const int32_t forward = bar.GetValue();
        bar.SetValue(c.value);
        bar.PageBack();
        const int32_t back = bar.GetValue();
        EXPECT_EQ(forward, c.afterPageForward);
        EXPECT_EQ(back, c.afterPageBack);
    }
}

TEST_F(ScrollBarTest, TheThumbIsDrawnWhereItsPositionSays) {
    HzScrollBar bar(0, 128, 10, w.get(), 0, 9);
    bar.SetValue(5);
    RunFrame();
    // Thumb 13 + 50 .. 13 + 60, raised frame two pixels wide; track PaleGrey.
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 13 + 55), ScreenY(*w, 8 + 10)), 0xA534u);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 13 + 40), ScreenY(*w, 8 + 10)), 0xE71Cu);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 13 + 70), ScreenY(*w, 8 + 10)), 0xE71Cu);
    // The rows above and below the buttons show the window's background.
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 13 + 40), ScreenY(*w, 10)), 0xA534u);

    VtScrollBar vbar(200, 0, 130, w.get(), 0, 9);
    vbar.SetValue(5);
    RunFrame();
    // Value grows downward: the thumb spans y 130 - 15 - 50 - 10 .. 130 - 15 - 50.
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 208), ScreenY(*w, 60)), 0xA534u);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 208), ScreenY(*w, 100)), 0xE71Cu);
}

TEST_F(ScrollBarTest, HoldingTheIncreasingButtonStepsOnceThenRepeatsAfterHalfASecond) {
    HzScrollBar bar(0, 128, 10, w.get(), 0, 1000);
    bar.OnValue = Record;
    PressAt(120, 18);  // the right arrow button (114 .. 126 by 12 .. 24)
    EXPECT_EQ(bar.GetValue(), 1);
    EXPECT_EQ(bar.IncLook, 1);
    HoldFor(96);  // 0.48 s
    EXPECT_EQ(bar.GetValue(), 1);
    HoldFor(204);  // on to 1.5 s: about 15 a second for one second
    EXPECT_GE(bar.GetValue(), 14);
    EXPECT_LE(bar.GetValue(), 18);
    EXPECT_EQ(reports.back(), bar.GetValue());

    // Off the button the steps stop and the button shows released.
    MoveMouseTo(ScreenX(*w, 60), ScreenY(*w, 30));
    RunFrame();
    const int32_t held = bar.GetValue();
    HoldFor(100);
    EXPECT_EQ(bar.GetValue(), held);
    EXPECT_EQ(bar.IncLook, 0);
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(bar.IncHeld, 0);
}

TEST_F(ScrollBarTest, TheValueStopsAtMaxAndTheDecreasingButtonAtMin) {
    HzScrollBar bar(0, 128, 10, w.get(), 0, 3);
    PressAt(120, 18);
    HoldFor(600);
    EXPECT_EQ(bar.GetValue(), 3);
    ReleaseLeft();
    RunFrame();
    PressAt(6, 18);  // left arrow button
    EXPECT_EQ(bar.GetValue(), 2);
    EXPECT_EQ(bar.DecLook, 1);
    HoldFor(600);
    EXPECT_EQ(bar.GetValue(), 0);
    ReleaseLeft();
    RunFrame();
    RunFrame();
    EXPECT_EQ(bar.DecLook, 0);
}

TEST_F(ScrollBarTest, HoldingTheTrackPagesUntilTheThumbReachesThePointerThenDrags) {
    HzScrollBar bar(0, 128, 10, w.get(), 0, 99);
    PressAt(73, 18);  // on the track, right of the thumb
    EXPECT_EQ(bar.GetValue(), 8);
    EXPECT_EQ(bar.TrackHeld, 1);
    HoldFor(300);
    // Pages of 8 until the thumb (8 wide) covers x 73: value 56, thumb at 52.
    EXPECT_EQ(bar.GetValue(), 56);
    EXPECT_EQ(bar.ThumbPos, 52);
    EXPECT_EQ(bar.TrackHeld, 0);
    EXPECT_EQ(bar.ThumbDrag, 1);
    MoveMouseTo(ScreenX(*w, 93), ScreenY(*w, 18));
    RunFrame();
    // p = 72: value 72 x 99 / 92 = 77, the thumb snaps to 77 x 92 / 99 = 71.
    EXPECT_EQ(bar.GetValue(), 77);
    EXPECT_EQ(bar.ThumbPos, 71);
}

TEST_F(ScrollBarTest, DraggingTheThumbBeyondEitherEndClamps) {
    HzScrollBar bar(0, 128, 10, w.get(), 0, 9);
    bar.OnValue = Record;
    PressAt(18, 18);  // thumb at 13 .. 23
    EXPECT_EQ(bar.ThumbDrag, 1);
    MoveMouseTo(ScreenX(*w, 280), ScreenY(*w, 18));
    RunFrame();
    EXPECT_EQ(bar.GetValue(), 9);
    EXPECT_EQ(bar.ThumbPos, 90);
    MoveMouseTo(ScreenX(*w, 0), ScreenY(*w, 40));
    RunFrame();
    EXPECT_EQ(bar.GetValue(), 0);
    EXPECT_EQ(bar.ThumbPos, 0);
    EXPECT_EQ(reports, (std::vector<int32_t>{9, 0}));

    // The vertical bar's value follows the pointer downward.
    VtScrollBar vbar(200, 0, 130, w.get(), 0, 9);
    ReleaseLeft();
    RunFrame();
    PressAt(208, 110);  // thumb at y 105 .. 115
    EXPECT_EQ(vbar.ThumbDrag, 1);
    MoveMouseTo(ScreenX(*w, 208), ScreenY(*w, 60));
    RunFrame();
    EXPECT_EQ(vbar.GetValue(), 5);
}

TEST_F(ScrollBarTest, KeysMoveTheValueAndAreConsumedOnlyWhenTheyAct) {
    HzScrollBar bar(0, 128, 10, w.get(), 0, 99);
    VtScrollBar vbar(200, 0, 130, w.get(), 0, 99);
    Probe later(250, 10, 280, 40, w.get(), 0x1234);
    std::vector<int> seen;
    later.OnScan = [&](Probe* p) { seen.push_back(p->Owner->KeyCode); };
    bar.SetFocus();
    struct Case {
        const char* key;
        int32_t value;
        int seenByLater;
    } horizontal[] = {
        {"End", 99, 0}, {"Left", 98, 0}, {"Home", 0, 0}, {"Right", 1, 0},
        {"PgDn", 9, 0}, {"PgUp", 1, 0}, {"Up", 1, 0xC8}, {"Down", 1, 0xD0},
    };
    for (const Case& c : horizontal) {
        SCOPED_TRACE(c.key);
        seen.clear();
        TapFrame(c.key);
        EXPECT_EQ(bar.GetValue(), c.value);
        EXPECT_EQ(seen, std::vector<int>{c.seenByLater});
    }
    vbar.SetFocus();
    Case vertical[] = {{"Down", 1, 0}, {"Up", 0, 0}, {"End", 99, 0}, {"Left", 99, 0xCB}};
    for (const Case& c : vertical) {
        SCOPED_TRACE(c.key);
        seen.clear();
        TapFrame(c.key);
        EXPECT_EQ(vbar.GetValue(), c.value);
        EXPECT_EQ(seen, std::vector<int>{c.seenByLater});
    }
}

TEST_F(ScrollBarTest, SetValueReportsAtOnceAndOnceMoreAtTheNextScan) {
    HzScrollBar bar(0, 128, 10, w.get(), 0, 9);
    bar.OnValue = Record;
    bar.SetValue(0);  // unchanged: repaint only
    bar.SetValue(-4); // clamped to the unchanged 0
    EXPECT_TRUE(reports.empty());
    bar.SetValue(20);
    EXPECT_EQ(reports, std::vector<int32_t>{9});
    EXPECT_EQ(bar.ThumbPos, 90);
    RunFrame();
    EXPECT_EQ(reports, (std::vector<int32_t>{9, 9}));
    RunFrame();
    EXPECT_EQ(reports.size(), 2u);

    bar = 4;
    EXPECT_EQ(reports.back(), 4);
    // A value the application stores directly is reported by the next scan.
    RunFrame();
    reports.clear();
    bar.Value = 7;
    RunFrame();
    EXPECT_EQ(reports, std::vector<int32_t>{7});
    EXPECT_EQ(bar.ThumbPos, 70);
}

TEST_F(ScrollBarTest, SetRangeThatClampsTheValueReportsTheClampedValue) {
    HzScrollBar bar(0, 128, 10, w.get(), 0, 99);
    VtScrollBar vbar(200, 0, 130, w.get(), 0, 99);
    bar.OnValue = vbar.OnValue = Record;
    bar.SetValue(80);
    vbar.SetValue(80);
    RunFrame();
    reports.clear();
    bar.SetRange(0, 9);
    vbar.SetRange(0, 9);
    EXPECT_EQ(reports, (std::vector<int32_t>{9, 9}));
    int32_t lo = -1, hi = -1;
    bar.GetRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 9);
    EXPECT_EQ(bar.ThumbLen, 10);
    EXPECT_EQ(bar.ThumbPos, 90);
    reports.clear();
    bar.SetRange(0, 9);  // unchanged: nothing
    EXPECT_TRUE(reports.empty());
}

TEST_F(ScrollBarTest, BarsTooShortForTheirThumbOrWithAnEmptyRangeStaySound) {
    struct Case {
        const char* name;
        int32_t length, min, max;
    } cases[] = {
        {"track shorter than the thumb", 30, 0, 99},
        {"track equal to the thumb", 36, 0, 99},
        {"no track at all", 10, 0, 99},
        {"empty range", 128, 5, 4},
        {"the widest range", 128, INT32_MIN, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HzScrollBar bar(0, c.length, 10, w.get(), c.min, c.max);
        VtScrollBar vbar(200, 0, c.length + 2, w.get(), c.min, c.max);
        EXPECT_LE(bar.Min, bar.Max);
        EXPECT_GE(bar.ThumbLen, 8);
        bar.SetValue(c.max);
        vbar.SetValue(c.max);
        EXPECT_GE(bar.ThumbPos, 0);
        EXPECT_LE(bar.ThumbPos, std::max(0, bar.TrackLen - bar.ThumbLen));
        bar.PageBack();
        EXPECT_GE(bar.GetValue(), bar.Min);
        bar.PageForward();
        EXPECT_LE(bar.GetValue(), bar.Max);
        // Press and drag over the whole bar.
        PressAt(c.length / 2, 18);
        MoveMouseTo(ScreenX(*w, c.length + 40), ScreenY(*w, 18));
        HoldFor(20);
        MoveMouseTo(ScreenX(*w, 208), ScreenY(*w, 5));
        HoldFor(20);
        ReleaseLeft();
        RunFrame();
        EXPECT_GE(bar.GetValue(), bar.Min);
        EXPECT_LE(bar.GetValue(), bar.Max);
        bar.SetRange(3, 2);
        EXPECT_EQ(bar.Max, 3);
        EXPECT_EQ(bar.GetValue(), 3);
    }
}

TEST_F(ScrollBarTest, ACallbackThatDestroysTheWindowEndsTheBarsWork) {
    auto* bar = new HzScrollBar(0, 128, 10, w.get(), 0, 9);
    bar->OnValue = DestroyWindow;
    doomed = w.release();
    bar->SetValue(5);  // the window and the bar are gone
    EXPECT_EQ(doomed, nullptr);
    RunFrame();

    w = std::make_unique<Window>(100, 100, 300, 200, "Bars", desktop);
    w->Activate();
    auto* key = new HzScrollBar(0, 128, 10, w.get(), 0, 9);
    key->OnValue = DestroyWindow;
    key->SetFocus();
    doomed = w.release();
    TapFrame("End");
    EXPECT_EQ(doomed, nullptr);
    RunFrame();
}

}  // namespace
