// Text and image buttons through the real drivers: click semantics, the
// default and cancel outlines, the pushed look, image placement and masking.
#include "gui/toolkit_fixture.h"

#include <set>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kBlack = 0x0000, kLightGrey = 0xA534, kPaleGrey = 0xE71C;

// The members are public because the click callback calls LooksPushed through a plain ButtonTest
// pointer, which protected access would not allow from a derived test class. Client y grows
// upwards, so Y1 is a button's bottom edge.
class ButtonTest : public ToolkitTest {
public:
    Window* w = nullptr;

    void SetUp() override {
        ToolkitTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the window would be built on a desktop that may not exist.
        if (HasFatalFailure()) return;
        w = new Window(100, 100, 300, 200, "Buttons", desktop);
        ASSERT_TRUE(w->IsActive);
    }

    int X(const Child& b, int dx) const { return ScreenX(*w, b.X1 + dx); }
    // dy counts up from the bottom edge, so 0 is the outer bottom line that LooksPushed samples.
    int Y(const Child& b, int dy) const { return ScreenY(*w, b.Y1 + dy); }
    // The frame's outer bottom line: black raised, pale grey sunken.
    bool LooksPushed(const Child& b) const { return ScreenPixel(X(b, 5), Y(b, 0)) == kPaleGrey; }
    // The outer left column is light grey unless the default outline covers it.
    bool Outlined(const Child& b) const { return ScreenPixel(X(b, 0), Y(b, 5)) == kBlack; }
    // Black pixels inside the focus mark, in client coordinates.
    std::set<std::pair<int, int>> BlackInside(const Child& b) const {
        std::set<std::pair<int, int>> s;
        // The focus mark lies 3 pixels in from the edge. Starting at 4 leaves out the mark, the
        // frame and the default outline, so only the caption can add black pixels.
        for (int y = b.Y1 + 4; y <= b.Y2 - 4; ++y)
            for (int x = b.X1 + 4; x <= b.X2 - 4; ++x)
                if (ScreenPixel(ScreenX(*w, x), ScreenY(*w, y)) == kBlack) s.insert({x, y});
        return s;
    }
};

// The callbacks capture nothing and so reach the test through these statics. They outlive a test,
// so Reset must run before a button is used.
struct ClickLog {
    static inline std::vector<Button*> clicks;
    static inline std::vector<std::pair<int, int>> stateAtClick;  // focus, pushed
    static inline bool raisedOnScreen = false;
    static inline ButtonTest* test = nullptr;
    static void Reset(ButtonTest* t) {
        clicks.clear();
        stateAtClick.clear();
        test = t;
    }
};

TEST_F(ButtonTest, PressMoveOffReleaseFiresNothingAndKeepsTheFocus) {
    ClickLog::Reset(this);
    // The last two arguments make a button the default and the cancel button; this one is neither.
    Button b(10, 10, 89, 39, w, "Ok", false, false);
    b.OnClick = [](Button* x) { ClickLog::clicks.push_back(x); };
    EXPECT_FALSE(LooksPushed(b));

    MoveMouseTo(X(b, 20), Y(b, 10));
    PressLeft();
    RunFrame();
    EXPECT_TRUE(b.HasFocus);
    EXPECT_TRUE(b.Pushed);
    EXPECT_TRUE(LooksPushed(b));

    // The button ends at dx 79, so 200 is well outside. The mouse button is still held, so the
    // face must rise while the focus stays.
    MoveMouseTo(X(b, 200), Y(b, 10));
    RunFrame();
    EXPECT_FALSE(b.Pushed);
    EXPECT_FALSE(LooksPushed(b));

    ReleaseLeft();
    RunFrame();
    EXPECT_TRUE(ClickLog::clicks.empty());
    EXPECT_TRUE(b.HasFocus);
    EXPECT_EQ(desktop->Ctx->MouseLatch, 1);
}

TEST_F(ButtonTest, ReleaseBackOnTheButtonClicksAfterKillFocusAndRepaint) {
    ClickLog::Reset(this);
    Button b(10, 10, 89, 39, w, "Ok", false, false);
    static Button* self;
    // Assigned apart from its declaration, because a static is initialised only once and would
    // keep the address of an earlier run's button if the test were repeated.
    self = &b;
    b.OnClick = [](Button* x) {
        ClickLog::clicks.push_back(x);
        ClickLog::stateAtClick.push_back({x->HasFocus, x->Pushed});
        ClickLog::raisedOnScreen = !ClickLog::test->LooksPushed(*self);
    };
    MoveMouseTo(X(b, 20), Y(b, 10));
    PressLeft();
    RunFrame();
    MoveMouseTo(X(b, 200), Y(b, 10));
    RunFrame();
    MoveMouseTo(X(b, 30), Y(b, 12));
    RunFrame();
    EXPECT_TRUE(b.Pushed);
    EXPECT_TRUE(LooksPushed(b));
    ReleaseLeft();
    RunFrame();
    ASSERT_EQ(ClickLog::clicks.size(), 1u);
    EXPECT_EQ(ClickLog::clicks[0], &b);
    // The callback recorded focus and pushed as they stood during the click. Both are already 0,
    // so a callback sees the button at rest and not halfway through its release.
    EXPECT_EQ(ClickLog::stateAtClick[0], std::make_pair(0, 0));
    EXPECT_TRUE(ClickLog::raisedOnScreen);
    EXPECT_EQ(w->Focused, nullptr);
}

TEST_F(ButtonTest, DefaultOutlineFollowsTheFocusAndEnterEscRunDefaultAndCancel) {
    static int okRuns, cancelRuns;
    okRuns = cancelRuns = 0;
    Button ok(10, 10, 89, 39, w, "Ok", true, false);
    Button cancel(100, 10, 179, 39, w, "Cancel", false, true);
    ok.OnClick = [](Button*) { ++okRuns; };
    cancel.OnClick = [](Button*) { ++cancelRuns; };
    EXPECT_TRUE(Outlined(ok));
    EXPECT_FALSE(Outlined(cancel));

    MoveMouseTo(X(cancel, 20), Y(cancel, 10));
    PressLeft();
    RunFrame();
    // The press alone moves the focus, and the outline goes with it. The completed click then
    // drops the focus, which hands the outline back to the default button.
    EXPECT_FALSE(Outlined(ok));
    EXPECT_TRUE(Outlined(cancel));
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(cancelRuns, 1);
    EXPECT_TRUE(Outlined(ok));
    EXPECT_FALSE(Outlined(cancel));

    Tap("Enter");
    RunFrame();
    EXPECT_EQ(okRuns, 1);
    Tap("Esc");
    RunFrame();
    // One run came from the mouse click and one from Esc.
    EXPECT_EQ(cancelRuns, 2);

    // A new default button takes the outline from the old one at once.
    Button other(190, 10, 269, 39, w, "Other", true, false);
    // No frame has run since the new button was built, so its constructor must already have
    // cleared the old default and repainted it.
    EXPECT_FALSE(ok.IsDefault);
    EXPECT_FALSE(Outlined(ok));
    EXPECT_TRUE(Outlined(other));
    EXPECT_EQ(w->Default, other.Node);
}

TEST_F(ButtonTest, PushedCaptionMovesOneRightAndOneDown) {
    Button b(10, 10, 109, 49, w, "Ok", false, false);
    const auto raised = BlackInside(b);
    // Without any caption pixels the comparison below would match two empty sets and prove
    // nothing.
    ASSERT_FALSE(raised.empty());
    MoveMouseTo(X(b, 30), Y(b, 20));
    PressLeft();
    RunFrame();
    ASSERT_TRUE(b.Pushed);
    std::set<std::pair<int, int>> moved;
    // Down is y - 1 in client coordinates: a pixel at (40, 30) has to appear at (41, 29).
    for (auto [x, y] : raised) moved.insert({x + 1, y - 1});
    EXPECT_EQ(BlackInside(b), moved);
    ReleaseLeft();
    RunFrame();
}

TEST_F(ButtonTest, CaptionChangeRepaintsAtTheNextScan) {
    Button b(10, 10, 109, 49, w, "", false, false);
    EXPECT_TRUE(BlackInside(b).empty());
    b.Caption = "Ok";
    EXPECT_TRUE(BlackInside(b).empty());
    RunFrame();
    EXPECT_FALSE(BlackInside(b).empty());
}

// A 16-bit image 8 x 6: transparent in its left half, red in its right half.
class ImageButtonTest : public ButtonTest {
protected:
    static constexpr uint32_t kRed = 0xF800, kMask = 0x07E0;
    Surface image{};

    void SetUp() override {
        ButtonTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(CreateSurface(&image, 8, 6, 16), 1);
        image.MaskColor = kMask;
        // Pixels are written low byte first, so red F800h is stored as 00h, F8h. The rows are all
        // alike, so their vertical order does not matter.
        for (int row = 0; row < 6; ++row)
            for (int x = 0; x < 8; ++x) {
                uint8_t* p = image.Pixels + row * image.Pitch + x * 2;
                const uint32_t c = x < 4 ? kMask : kRed;
                p[0] = static_cast<uint8_t>(c);
                p[1] = static_cast<uint8_t>(c >> 8);
            }
        SetSurfaceOrigin(&image, 3, 2);  // the button puts it back to (0, 0)
    }
    void TearDown() override {
        DestroySurface(&image);
        ButtonTest::TearDown();
    }
};

TEST_F(ImageButtonTest, ImageCentredMaskedOrOpaque) {
    struct Case {
        int32_t flags;
        uint32_t leftHalf;
    };
    // With flags 9 the mask-coloured pixels are skipped and the face shows through; with 5 they
    // are drawn.
    for (const Case c : {Case{9, kLightGrey}, Case{5, kMask}}) {
        // The image starts at 25 - 4 = 21 and 20 - 3 = 17, so it covers x 21 to 28 and y 17 to 22,
        // with red from x 25. The samples at x 20 and 29 lie just outside it.
        ImgButton b(10, 10, 41, 31, w, &image, c.flags, false, false);
        ASSERT_EQ(b.Image, &image);
        EXPECT_EQ(image.OrgX, 0);
        EXPECT_EQ(image.OrgY, 0);
        // Centre (25, 20): the image's bottom-left pixel lands on (21, 17).
        EXPECT_EQ(ScreenPixel(ScreenX(*w, 25), ScreenY(*w, 17)), kRed) << c.flags;
        EXPECT_EQ(ScreenPixel(ScreenX(*w, 28), ScreenY(*w, 22)), kRed) << c.flags;
        EXPECT_EQ(ScreenPixel(ScreenX(*w, 29), ScreenY(*w, 20)), kLightGrey) << c.flags;
        EXPECT_EQ(ScreenPixel(ScreenX(*w, 21), ScreenY(*w, 17)), c.leftHalf) << c.flags;
        EXPECT_EQ(ScreenPixel(ScreenX(*w, 24), ScreenY(*w, 22)), c.leftHalf) << c.flags;
        EXPECT_EQ(ScreenPixel(ScreenX(*w, 20), ScreenY(*w, 17)), kLightGrey) << c.flags;
    }
}

TEST_F(ImageButtonTest, PushedImageMovesAndClickRunsTheCallback) {
    static int clicks;
    clicks = 0;
    ImgButton b(10, 10, 41, 31, w, &image, 9, false, false);
    b.OnClick = [](ImgButton*) { ++clicks; };
    MoveMouseTo(X(b, 5), Y(b, 5));
    PressLeft();
    RunFrame();
    EXPECT_TRUE(LooksPushed(b));
    // Pushed, the image covers x 22 to 29 and y 16 to 21. Position 25 now falls on its fourth
    // column, which is transparent, and the first red column has moved to 26.
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 25), ScreenY(*w, 17)), kLightGrey);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 26), ScreenY(*w, 16)), kRed);
    // No focus mark without ShowFocus (the mark would be black at X1 + 3).
    EXPECT_NE(ScreenPixel(X(b, 3), Y(b, 10)), kBlack);
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ImageButtonTest, ImageOfAnotherDepthIsNotShown) {
    Surface eight{};
    ASSERT_EQ(CreateSurface(&eight, 8, 6, 8), 1);
    // If these bytes were wrongly read as 16-bit pixels they would give 0909h, which differs from
    // the light grey face.
    std::fill(eight.Pixels, eight.Pixels + eight.Size, uint8_t{9});
    ImgButton b(10, 10, 41, 31, w, &eight, 9, false, false);
    EXPECT_EQ(b.Image, nullptr);
    // The button is 32 x 22, so these ranges cover the whole face inside a margin of 4 pixels,
    // wherever an image might have been placed.
    for (int y = 4; y <= 17; ++y)
        for (int x = 4; x <= 27; ++x)
            ASSERT_EQ(ScreenPixel(X(b, x), Y(b, y)), kLightGrey) << x << "," << y;
    DestroySurface(&eight);
}

}  // namespace
