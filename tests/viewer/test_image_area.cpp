#include "viewer_fixture.h"

#include "imagefiles/bmp.h"

#include <cstring>

namespace {

constexpr uint32_t kFreq = 200;

ScrollFrame Frame() {
    ScrollFrame f{};
    f.ViewWidth = 629;
    f.ViewHeight = 427;
    f.TimerFreq = kFreq;
    f.Inside = true;
    return f;
}

ScrollKey Held(uint32_t ticks) { return ScrollKey{true, ticks}; }

class ImageArea : public ViewerDirectory {
protected:
    void Show(int w, int h, int32_t mode, int count = 1) {
        for (int i = 0; i < count; ++i) {
            const std::string name = "img" + std::to_string(i) + ".bmp";
            Surface s{};
            ASSERT_EQ(CreateSurface(&s, w, h, 16), 1);
            for (int k = 0; k < w * h; ++k) reinterpret_cast<uint16_t*>(s.Pixels)[k] = static_cast<uint16_t>(k | 1);
            ASSERT_EQ(SaveBmp24File(&s, name.c_str()), 1);
            DestroySurface(&s);
            ImageList.Add(name.c_str());
        }
        DisplayMode = mode;
        ShowCurrentImage();
        ASSERT_TRUE(ImageShown);
        UpOffset = DownOffset = 0;
        TopEdgeArmed = BottomEdgeArmed = LeftFirstStep = RightFirstStep = true;
        DragDoneX = DragDoneY = 0;
        LastWheelCount = 0;
    }
};

// Fit Width of 800 x 2000 in 629 x 427: a press scrolls 17 at once and, from
// 0.25 s on, 213 pixels a second more.
TEST_F(ImageArea, HeldKeyStepsThenScrollsAtSpeed) {
    Show(800, 2000, FitWidth);
    ScrollFrame f = Frame();
    f.Down = Held(0);
    EXPECT_TRUE(ScrollImageArea(f));
    EXPECT_EQ(ScrollPos, 17);
    f.Down = Held(40);  // 0.2 s: nothing more
    EXPECT_FALSE(ScrollImageArea(f));
    EXPECT_EQ(ScrollPos, 17);
    f.Down = Held(250);  // 1.25 s
    EXPECT_TRUE(ScrollImageArea(f));
    EXPECT_EQ(ScrollPos, 230);
    f.Down = {};
    f.Up = Held(0);  // the other way from here
    EXPECT_TRUE(ScrollImageArea(f));
    EXPECT_EQ(ScrollPos, 213);
}

// A wheel notch is a press of held time 0; one in the very next frame in the
// same direction does not move, since the latch re-arms only in a frame
// without activity.
TEST_F(ImageArea, WheelStepsInTheFitModes) {
    Show(800, 2000, FitWidth);
    ScrollPos = 100;
    ScrollFrame f = Frame();
    f.WheelCount = 1;  // +1 with MsWheelScrollDir 1: toward the top
    EXPECT_TRUE(ScrollImageArea(f));
    EXPECT_EQ(ScrollPos, 83);
    f.WheelCount = 2;
    EXPECT_FALSE(ScrollImageArea(f));
    EXPECT_EQ(ScrollPos, 83);
    EXPECT_FALSE(ScrollImageArea(f));  // a quiet frame
    f.WheelCount = 3;
    EXPECT_TRUE(ScrollImageArea(f));
    EXPECT_EQ(ScrollPos, 66);
    f.WheelCount = 2;  // toward the bottom
    EXPECT_TRUE(ScrollImageArea(f));
    EXPECT_EQ(ScrollPos, 83);
    f.Inside = false;  // outside the area the wheel does nothing
    f.WheelCount = 5;
    ScrollImageArea(f);
    EXPECT_EQ(ScrollPos, 83);
}

// Holding Down with a page wait of 0.5 s: the bottom stops it, 0.5 s later
// the next image is shown from its top and scrolling starts over.
TEST_F(ImageArea, HeldAtTheBottomTurnsThePage) {
    ViewerConfig.KeyBWaitPageDOWN = {true, 0.5f};
    Show(800, 700, FitWidth, 2);  // 629 x 550: ScrollMax 123
    ScrollFrame f = Frame();
    f.Down = Held(0);
    ScrollImageArea(f);
    f.Down = Held(200);  // 1 s: 17 + 0.75 x 213 is past the end
    ScrollImageArea(f);
    EXPECT_EQ(ScrollPos, 123);
    EXPECT_FALSE(BottomEdgeArmed);
    f.Down = Held(300);  // 0.5 s after reaching the edge: not yet
    ScrollImageArea(f);
    EXPECT_EQ(ImageIndex, 0);
    f.Down = Held(302);
    EXPECT_TRUE(ScrollImageArea(f));
    EXPECT_EQ(ImageIndex, 1);
    EXPECT_EQ(ScrollPos, 0);
    f.Down = Held(303);  // held time starts again from 0 for the new image
    ScrollImageArea(f);
    EXPECT_EQ(ScrollPos, 17);
    // The last image never pages forward.
    for (uint32_t t = 400; t < 2000; t += 100) {
        f.Down = Held(t);
        ScrollImageArea(f);
    }
    EXPECT_EQ(ImageIndex, 1);
    EXPECT_EQ(ScrollPos, 123);
}

TEST_F(ImageArea, DragScrollsAndStopsAtTheEnds) {
    Show(800, 700, FitWidth);
    ScrollFrame f = Frame();
    f.Pressed = true;
    f.PressY = 100;
    f.PointerY = 130;
    EXPECT_TRUE(ScrollImageArea(f));
    EXPECT_EQ(ScrollPos, 30);
    EXPECT_FALSE(ScrollImageArea(f));
    f.PointerY = 400;  // beyond the end
    ScrollImageArea(f);
    EXPECT_EQ(ScrollPos, 123);
    f.PointerY = 120;  // back at once
    ScrollImageArea(f);
    EXPECT_EQ(ScrollPos, 0);
}

// A fitted picture lower (or narrower) than the view is shown at ScrollPos 0:
// the frame after the show repaints it once, the frames after that repaint
// nothing, and a key press that cannot move it still repaints only the
// frame of the press.
TEST_F(ImageArea, PictureLowerOrNarrowerThanTheViewRepaintsOnlyAfterTheShow) {
    struct Case {
        int W, H;
        int32_t Mode;
    };
    const Case cases[] = {{800, 300, FitWidth}, {2000, 300, FitView}, {300, 2000, FitView}, {300, 200, FitWidth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " mode " + std::to_string(c.Mode));
        ImageList.Clear();
        ImageIndex = 0;
        Show(c.W, c.H, c.Mode);
        EXPECT_TRUE(ScrollImageArea(Frame()));
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(ScrollImageArea(Frame()));
            EXPECT_EQ(ScrollPos, 0);
        }
        ScrollFrame f = Frame();
        f.Down = Held(0);
        EXPECT_TRUE(ScrollImageArea(f));
        EXPECT_EQ(ScrollPos, 0);
        f.Down = Held(20);
        EXPECT_FALSE(ScrollImageArea(f));
        f.Down = {};
        EXPECT_FALSE(ScrollImageArea(f));
        EXPECT_EQ(ScrollPos, 0);
    }
}

TEST_F(ImageArea, AsIsPansWithinItsLimits) {
    Show(800, 600, AsIs);  // origin (85, -86), x 0..170, y -172..0
    ScrollFrame f = Frame();
    f.Up = Held(0);
    EXPECT_TRUE(ScrollImageArea(f));
    EXPECT_EQ(ShownImage.OrgY, -69);
    f.Up = Held(1000);  // 5 s: stops at the limit
    ScrollImageArea(f);
    EXPECT_EQ(ShownImage.OrgY, 0);
    f.Up = {};
    f.Right = Held(0);
    ScrollImageArea(f);
    EXPECT_EQ(ShownImage.OrgX, 85 + 25);
    f.Right = {};
    // The wheel pans sideways while the right button is down.
    f.RightButton = true;
    f.WheelCount = -1;
    ScrollImageArea(f);
    EXPECT_EQ(ShownImage.OrgX, 85);
    f.RightButton = false;
    // A drag: the picture follows the pointer; far beyond, it stops at the limit.
    f.Pressed = true;
    f.PressX = 300;
    f.PointerX = 290;
    ScrollImageArea(f);
    EXPECT_EQ(ShownImage.OrgX, 95);
    EXPECT_FALSE(ScrollImageArea(f));
    f.PointerX = -1000;
    ScrollImageArea(f);
    EXPECT_EQ(ShownImage.OrgX, 170);
}

TEST_F(ImageArea, DrawPlacesTheImageAtTheViewTop) {
    Show(800, 600, FitView);  // 569 x 426 at (-30, 0)
    Surface view{};
    ASSERT_EQ(CreateSurface(&view, 629, 427, 16), 1);
    Surface saved;
    GetCurrentSurface(&saved);
    ASSERT_TRUE(SetCurrentSurface(&view));
    DrawImageArea(0x1234);
    SetCurrentSurface(&saved);
    auto at = [](const Surface& s, int x, int row) {
        uint16_t v;
        std::memcpy(&v, s.Pixels + row * s.Pitch + 2 * x, 2);
        return v;
    };
    EXPECT_EQ(at(view, 29, 0), 0x1234);
    EXPECT_EQ(at(view, 30, 0), at(ShownImage, 0, 0));
    EXPECT_EQ(at(view, 598, 425), at(ShownImage, 568, 425));
    EXPECT_EQ(at(view, 599, 0), 0x1234);
    EXPECT_EQ(at(view, 300, 426), 0x1234);  // one row short of the view
    DestroySurface(&view);
}

}  // namespace

namespace {

class AboutBox : public ViewerDirectory {};

TEST_F(AboutBox, TextEndsWithTheImageInfoWhileOneIsShown) {
    auto texts = [] {
        std::vector<std::string> t;
        for (const AboutLine& l : AboutTextLines(0xFFFF)) t.push_back(l.Text.Text);
        return t;
    };
    std::vector<std::string> lines = texts();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "ZOLT Viewer 0.41 WIP - DOS Image Viewer\n");
    EXPECT_EQ(lines[4], "ZOLT 1.16 WIP & ZOLT+ 0.31 WIP\n");
    EXPECT_EQ(lines[8], "Libjpeg, Zlib, Libpng\n\n");
    EXPECT_EQ(AboutTextLines(0xFFFF)[4].Color, 0x001Fu);

    Surface s{};
    ASSERT_EQ(CreateSurface(&s, 800, 600, 16), 1);
    ASSERT_EQ(SaveBmp24File(&s, "pic.bmp"), 1);
    DestroySurface(&s);
    ImageList.Add("pic.bmp");
    DisplayMode = FitWidth;
    ShowCurrentImage();
    lines = texts();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[9], "Current Image Inf: 800x600 78%\n");

    int32_t x, y;
    AboutWindowPosition(640, 480, &x, &y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 110);
}

}  // namespace
