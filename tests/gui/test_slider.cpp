// The horizontal slider through the real drivers: the thumb drag, presses
// beside the thumb, keys, the setters' reports and a slider too short for
// its thumb.
#include "probe_widget.h"
#include "toolkit_fixture.h"

#include <memory>
#include <vector>

namespace {

std::vector<int32_t> reports;
void Record(int32_t v) { reports.push_back(v); }

class SliderTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        reports.clear();
        w = std::make_unique<Window>(100, 100, 300, 200, "Slider", desktop);
    }
    void TearDown() override {
        w.reset();
        ToolkitTest::TearDown();
    }
    void PressAt(int cx, int cy) {
        MoveMouseTo(ScreenX(*w, cx), ScreenY(*w, cy));
        PressLeft();
        RunFrame();
    }
    std::unique_ptr<Window> w;
};

TEST_F(SliderTest, GeometryAndTheThumbsPlaceOnScreen) {
    HzSlider s(10, 124, 20, w.get(), 0, 10);
    EXPECT_EQ(s.TrackLen, 100);
    EXPECT_EQ(s.LeftEndX, 10);
    EXPECT_EQ(s.LeftEndY, 22);
    EXPECT_EQ(s.RightEndX, 117);
    s.SetValue(5);
    EXPECT_EQ(s.ThumbPos, 46);  // 5 x 92 / 10
    RunFrame();
    // Thumb body LX + P + 9 .. LX + P + 13 by LY + 6 .. LY + 10 in LightGrey;
    // the groove's dark line at LY + 7 beside it.
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 10 + 46 + 11), ScreenY(*w, 22 + 9)), 0xA534u);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 10 + 30), ScreenY(*w, 22 + 7)), 0x630Cu);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 10 + 30), ScreenY(*w, 22 + 6)), 0xE71Cu);
}

TEST_F(SliderTest, OnlyAPressOnTheThumbDragsIt) {
    HzSlider s(10, 124, 20, w.get(), 0, 92);
    s.OnValue = Record;
    PressAt(60, 30);  // beside the thumb: no paging, no repeat
    for (int i = 0; i < 100; ++i) {
        AdvanceTicks(2);
        RunFrame();
    }
    EXPECT_EQ(s.GetValue(), 0);
    EXPECT_EQ(s.ThumbDrag, 0);
    EXPECT_EQ(s.HasFocus, 1);
    ReleaseLeft();
    RunFrame();

    PressAt(10 + 11, 28);  // thumb press rectangle 17 .. 25 by 22 .. 34
    EXPECT_EQ(s.ThumbDrag, 1);
    MoveMouseTo(ScreenX(*w, 10 + 11 + 40), ScreenY(*w, 60));
    RunFrame();
    EXPECT_EQ(s.GetValue(), 40);
    MoveMouseTo(ScreenX(*w, 290), ScreenY(*w, 60));
    RunFrame();
    EXPECT_EQ(s.GetValue(), 92);
    EXPECT_EQ(s.ThumbPos, 92);
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(s.ThumbDrag, 0);
    EXPECT_EQ(reports, (std::vector<int32_t>{40, 92}));
}

TEST_F(SliderTest, KeysActOnlyWithTheFocusAndAreConsumed) {
    HzSlider s(10, 124, 20, w.get(), 0, 5);
    Probe later(200, 10, 230, 40, w.get(), 0x1234);
    std::vector<int> seen;
    later.OnScan = [&](Probe* p) { seen.push_back(p->Owner->KeyCode); };
    Tap("End");
    RunFrame();
    EXPECT_EQ(s.GetValue(), 0);  // no focus yet
    s.SetFocus();
    struct Case {
        const char* key;
        int32_t value;
        int seenByLater;
    } cases[] = {{"End", 5, 0}, {"Right", 5, 0}, {"Left", 4, 0}, {"Home", 0, 0}, {"PgDn", 0, 0xD1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        seen.clear();
        Tap(c.key);
        RunFrame();
        EXPECT_EQ(s.GetValue(), c.value);
        EXPECT_EQ(seen, std::vector<int>{c.seenByLater});
    }
}

TEST_F(SliderTest, SettersReportOnceAndClampTheValue) {
    HzSlider s(10, 124, 20, w.get(), 0, 10);
    s.OnValue = Record;
    s.SetValue(0);
    s.SetValue(-3);
    EXPECT_TRUE(reports.empty());
    s = 7;
    EXPECT_EQ(reports, std::vector<int32_t>{7});
    RunFrame();  // no second report from the scan
    EXPECT_EQ(reports.size(), 1u);
    s.SetRange(0, 4);
    EXPECT_EQ(reports, (std::vector<int32_t>{7, 4}));
    EXPECT_EQ(s.ThumbPos, 92);
    RunFrame();
    EXPECT_EQ(reports.size(), 2u);
    int32_t lo, hi;
    s.GetRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 4);
    s.SetRange(9, 1);  // an empty range becomes the single value 9
    EXPECT_EQ(s.Max, 9);
    EXPECT_EQ(s.GetValue(), 9);
}

TEST_F(SliderTest, ASliderTooShortForItsThumbStaysAtTheStart) {
    HzSlider s(10, 24, 20, w.get(), 0, 50);  // track 0, thumb 8
    s.SetValue(50);
    EXPECT_EQ(s.ThumbPos, 0);
    PressAt(18, 28);
    MoveMouseTo(ScreenX(*w, 200), ScreenY(*w, 28));
    RunFrame();
    ReleaseLeft();
    RunFrame();
    EXPECT_GE(s.GetValue(), 0);
    EXPECT_LE(s.GetValue(), 50);
    EXPECT_EQ(s.ThumbPos, 0);
}

}  // namespace
