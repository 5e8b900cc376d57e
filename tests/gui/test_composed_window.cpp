// One window holding a widget of every kind, with a menu bar, driven through
// the real drivers: the pixels that each widget's geometry fixes, the Tab
// order through every focusable widget (into and out of the container box),
// and pop-ups (the combo box's list, a menu) that cover the window and leave
// it exactly as it was when they close.
#include "toolkit_fixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The toolkit's colours at 16 bits per pixel.
constexpr uint32_t kBlack = 0x0000;
constexpr uint32_t kWhite = 0xFFFF;
constexpr uint32_t kDarkBlue = 0x000F;
constexpr uint32_t kLightGrey = 0xA534;
constexpr uint32_t kDarkGrey = 0x630C;
constexpr uint32_t kPaleGrey = 0xE71C;
constexpr uint32_t kDarkRed = 0x8800;
constexpr uint32_t kFrameRed = 0xF800;  // the graph box's outline

// The image button's bitmap: 12 x 10, every pixel different.
constexpr int kImageW = 12;
constexpr int kImageH = 10;
uint32_t ImageColour(int x, int y) { return 0x2000u + static_cast<uint32_t>(y * 32 + x); }

MenuNode fileItems[] = {
    {"Open a picture from the disk", 0, nullptr, 1, nullptr},
    {"Save", 0, nullptr, 1, nullptr},
    {"Quit", 0, nullptr, 1, nullptr},
};
MenuNode helpItems[] = {{"About", 0, nullptr, 1, nullptr}};
MenuNode barItems[] = {
    {"File", 3, fileItems, 1, nullptr},
    {"Help", 1, helpItems, 1, nullptr},
};
MenuNode menuRoot{"", 2, barItems, 1, nullptr};

struct Probe {
    const char* what;
    int x, y;  // client coordinates of the window
    uint32_t colour;
};

class ComposedWindowTest : public ToolkitTest {
protected:
    std::unique_ptr<Window> w;
    Surface image{};
    Menu* bar = nullptr;
    Label* label = nullptr;
    TextBox* text = nullptr;
    Button* ok = nullptr;
    ImgButton* imageButton = nullptr;
    GraphBox* graph = nullptr;
    ListBox* list = nullptr;
    ComBox* combo = nullptr;
    HzScrollBar* hzBar = nullptr;
    CocheBox* check = nullptr;
    VtScrollBar* vtBar = nullptr;
    HzSlider* slider = nullptr;
    ContBox* box = nullptr;
    OptionButt* small = nullptr;
    OptionButt* large = nullptr;
    CocheBox* bold = nullptr;
    CocheBox* hiddenInBox = nullptr;
    Button* hiddenButton = nullptr;
    Button* last = nullptr;
    int fh = 0;

    void SetUp() override {
        ToolkitTest::SetUp();
        fh = FontHeight();
        ASSERT_EQ(CreateSurface(&image, kImageW, kImageH, 16), 1);
        for (int y = 0; y < kImageH; ++y)
            for (int x = 0; x < kImageW; ++x) {
                uint8_t* p = image.Pixels + static_cast<size_t>(kImageH - 1 - y) * image.Pitch + x * 2;
                p[0] = static_cast<uint8_t>(ImageColour(x, y));
                p[1] = static_cast<uint8_t>(ImageColour(x, y) >> 8);
            }

        StrList listItems;
        for (int i = 0; i < 30; ++i) listItems.Add(("Item " + std::to_string(i)).c_str());
        const char* colours[] = {"Red", "Green", "Blue", "Cyan"};
        StrList comboItems(4, colours);

        // Creation order is the Tab order; the window owns every widget.
        w = std::make_unique<Window>(10, 5, 620, 470, "Composed", desktop);
        bar = new Menu(w.get(), &menuRoot);
        label = new Label(10, 370, 100, 390, w.get(), "Name", 0);
        text = new TextBox(110, 370, 290, 390, w.get(), "hello", 0);
        ok = new Button(300, 366, 380, 394, w.get(), "OK", false, false);
        imageButton = new ImgButton(400, 360, 440, 400, w.get(), &image, 5, false, false);
        graph = new GraphBox(460, 340, 600, 400, w.get(), kFrameRed);
        list = new ListBox(10, 160, 150, 350, w.get(), &listItems);
        combo = new ComBox(170, 320, 120, 20, w.get(), &comboItems, 1);
        hzBar = new HzScrollBar(170, 298, 290, w.get(), 0, 9);
        check = new CocheBox(170, 250, 290, 270, w.get(), nullptr, "Check", 1);
        vtBar = new VtScrollBar(310, 160, 320, w.get(), 0, 12);
        slider = new HzSlider(350, 464, 300, w.get(), 0, 46);
        box = new ContBox(350, 160, 600, 280, w.get(), "Options");
        small = new OptionButt(5, 60, 120, 80, w.get(), box, "Small", 0);
        large = new OptionButt(5, 35, 120, 55, w.get(), box, "Large", 1);
        bold = new CocheBox(5, 10, 120, 30, w.get(), box, "Bold", 0);
        hiddenInBox = new CocheBox(130, 10, 240, 30, w.get(), box, "Hidden", 1);
        hiddenButton = new Button(10, 10, 100, 40, w.get(), "Hidden", false, false);
        last = new Button(120, 10, 220, 40, w.get(), "Last", false, false);

        hiddenInBox->Hide();
        hiddenButton->Hide();
        list->Selected = 2;
        hzBar->SetValue(5);
        vtBar->SetValue(6);
        slider->SetValue(23);
        RunFrames(3);
    }

    void TearDown() override {
        desktop->ClosePopups();
        w.reset();
        DestroySurface(&image);
        ToolkitTest::TearDown();
    }

    uint32_t ClientPixel(int x, int y) const { return ScreenPixel(ScreenX(*w, x), ScreenY(*w, y)); }

    void ExpectPixels(const std::vector<Probe>& probes) const {
        for (const Probe& p : probes)
            EXPECT_EQ(ClientPixel(p.x, p.y), p.colour)
                << p.what << " at client (" << p.x << ", " << p.y << ")";
    }

    Child* WindowFocus() const {
        return w->Focused ? static_cast<Child*>(w->Focused->Object) : nullptr;
    }
    Child* BoxFocus() const { return box->Focused ? static_cast<Child*>(box->Focused->Object) : nullptr; }


    struct Rect {
        int x1, y1, x2, y2;  // client coordinates, inclusive
    };
    // Pixels of the desktop that differ from `before`, outside the rectangles.
    int CountChangedOutside(const std::vector<uint8_t>& before, const std::vector<Rect>& skip) const {
        const Surface& s = desktop->Screen;
        int changed = 0;
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) {
                bool skipped = false;
                for (const Rect& r : skip)
                    skipped |= x >= ScreenX(*w, r.x1) && x <= ScreenX(*w, r.x2) &&
                               y >= ScreenY(*w, r.y1) && y <= ScreenY(*w, r.y2);
                const size_t at = static_cast<size_t>(s.Height - 1 - y) * s.Pitch + x * 2;
                if (!skipped && (before[at] != s.Pixels[at] || before[at + 1] != s.Pixels[at + 1]))
                    ++changed;
            }
        return changed;
    }

    std::vector<uint8_t> CaptureScreen() const {
        const Surface& s = desktop->Screen;
        return std::vector<uint8_t>(s.Pixels, s.Pixels + static_cast<size_t>(s.Pitch) * s.Height);
    }
};

TEST_F(ComposedWindowTest, FramesFacesAndIndicatorsSitWhereTheGeometryPutsThem) {
    // The window itself (screen coordinates): raised frame and active title bar.
    const int W = w->Width, H = w->Height;
    EXPECT_EQ(ScreenPixel(w->X, w->Y), kBlack);
    EXPECT_EQ(ScreenPixel(w->X + W - 1, w->Y + H - 1), kBlack);
    EXPECT_EQ(ScreenPixel(w->X, w->Y + H - 1), kLightGrey);
    EXPECT_EQ(ScreenPixel(w->X + 1, w->Y + H - 2), kPaleGrey);
    EXPECT_EQ(ScreenPixel(w->X + W - 2, w->Y + 1), kDarkGrey);
    EXPECT_EQ(ScreenPixel(w->X + W - 4, w->Y + H - 4), kDarkBlue);
    EXPECT_EQ(ScreenPixel(w->X + 3, w->Y + H - 6 - fh), kDarkBlue);
    EXPECT_EQ(ScreenPixel(w->X + W - 4, w->Y + H - 7 - fh), kLightGrey);

    const int tw = TextWidth("Options");
    const int fileW = TextWidth("File");
    const int barY2 = w->Client.MaxY;
    const int rowTop2 = 350 - 3 - 2 * (fh + 1);  // list row 2 (selected)
    const int thumbLen = std::max(160 * list->VisibleRows / 30, 8);
    ASSERT_GT(30, list->VisibleRows);
    std::vector<Probe> probes = {
        // Menu bar strip with no entry open: light grey across its top row.
        {"menu bar, left end", 0, barY2 - 2, kLightGrey},
        {"menu bar, after File", fileW + 12, barY2 - 2, kLightGrey},
        // Text box: entry-field frame and white field.
        {"text box outer bottom-left", 110, 370, kPaleGrey},
        {"text box outer top-right", 290, 390, kPaleGrey},
        {"text box outer top-left", 110, 390, kDarkGrey},
        {"text box inner top-left", 111, 389, kBlack},
        {"text box inner bottom-right", 289, 371, kLightGrey},
        {"text box field", 286, 380, kWhite},
        // Button: raised frame, light grey face.
        {"button outer bottom-left", 300, 366, kBlack},
        {"button outer top-right", 380, 394, kBlack},
        {"button outer top-left", 300, 394, kLightGrey},
        {"button inner top-left", 301, 393, kPaleGrey},
        {"button inner bottom-right", 379, 367, kDarkGrey},
        {"button face", 303, 369, kLightGrey},
        // Image button: its frame (the image is checked below).
        {"image button outer bottom-left", 400, 360, kBlack},
        {"image button face", 403, 363, kLightGrey},
        // Graph box: one-pixel outline in its own colour, nothing inside.
        {"graph box outline bottom-left", 460, 340, kFrameRed},
        {"graph box outline top-right", 600, 400, kFrameRed},
        {"graph box inside", 461, 341, kLightGrey},
        // List box: field frame, selection bar of row 2, its scroll bar's thumb at the top.
        {"list box outer bottom-left", 10, 160, kPaleGrey},
        {"list row 2 selection bar", 134, rowTop2, kDarkRed},
        {"list row 2 selection bar bottom", 134, rowTop2 - fh - 1, kDarkRed},
        {"list row 1", 134, rowTop2 + 1, kWhite},
        {"list row 3", 134, rowTop2 - fh - 2, kWhite},
        {"list thumb top-right", 148, 335, kBlack},
        {"list thumb top-left", 136, 335, kLightGrey},
        {"list thumb bottom-left", 136, 335 - thumbLen, kBlack},
        {"list track below the thumb", 136, 334 - thumbLen, kPaleGrey},
        // Combo box: field frame, white field, arrow button with its triangle.
        {"combo outer bottom-left", 170, 320, kPaleGrey},
        {"combo outer top-left", 170, 340, kDarkGrey},
        {"combo field", 270, 330, kWhite},
        {"combo button bottom-left", 276, 322, kBlack},
        {"combo button top-right", 288, 338, kBlack},
        {"combo triangle base", 280, 332, kBlack},
        {"combo triangle tip", 282, 330, kBlack},
        {"combo beside the tip", 280, 330, kLightGrey},
        // Horizontal scroll bar, range 0..9, value 5: track 100, thumb 10 at 50.
        {"hz bar left button", 170, 292, kBlack},
        {"hz bar right button top-right", 296, 304, kBlack},
        {"hz thumb bottom-left", 233, 292, kBlack},
        {"hz thumb top-right", 243, 304, kBlack},
        {"hz thumb top-left", 233, 304, kLightGrey},
        {"hz thumb face", 238, 298, kLightGrey},
        {"hz track left of the thumb", 232, 298, kPaleGrey},
        {"hz track right of the thumb", 244, 298, kPaleGrey},
        // Check box in the window, checked: field frame and the tick.
        {"check square bottom-left", 171, 254, kPaleGrey},
        {"check square top-left", 171, 266, kDarkGrey},
        {"check mark short stroke", 174, 259, kBlack},
        {"check mark long stroke end", 180, 263, kBlack},
        {"check square under the stroke", 180, 258, kWhite},
        {"check square top-left inside", 174, 263, kWhite},
        // Vertical scroll bar, range 0..12, value 6: track 130, thumb 10 at 60.
        {"vt thumb bottom-left", 312, 235, kBlack},
        {"vt thumb top-right", 324, 245, kBlack},
        {"vt thumb top-left", 312, 245, kLightGrey},
        {"vt track above the thumb", 312, 246, kPaleGrey},
        {"vt track below the thumb", 312, 234, kPaleGrey},
        // Slider, range 0..46, value 23: track 100, thumb 8 at 46.
        {"slider left stop bottom-left", 350, 302, kBlack},
        {"slider left stop top-right", 356, 314, kBlack},
        {"slider right stop bottom-left", 457, 302, kBlack},
        {"slider groove", 380, 309, kDarkGrey},
        {"slider groove light line", 380, 308, kPaleGrey},
        {"slider thumb top-right", 411, 314, kBlack},
        {"slider thumb top-left", 403, 314, kLightGrey},
        {"slider thumb face", 407, 310, kLightGrey},
        {"slider thumb point light pixel", 403, 308, kPaleGrey},
        {"slider thumb tip", 407, 304, kBlack},
        {"slider thumb tip shadow", 406, 304, kDarkGrey},
        // Container box: etched frame with the caption cut into its top edge.
        {"box corner", 350, 160, kLightGrey},
        {"box dark bottom-left", 350, 161, kDarkGrey},
        {"box pale bottom-right", 600, 160, kPaleGrey},
        {"box dark top edge", 350 + tw + 8, 276, kDarkGrey},
        {"box pale top edge", 350 + tw + 8, 275, kPaleGrey},
        {"box top edge cut by the caption", 355, 276, kLightGrey},
        {"box pale edge cut by the caption", 355, 275, kLightGrey},
        // Inside the box (children at client +353, +163).
        {"option Small unchecked centre", 365, 233, kWhite},
        {"option Small bottom edge", 365, 227, kPaleGrey},
        {"option Small top edge", 365, 239, kDarkGrey},
        {"option Large checked centre", 365, 208, kBlack},
        {"check Bold square bottom-left", 359, 177, kPaleGrey},
        {"check Bold unchecked inside", 362, 182, kWhite},
        {"hidden check box not drawn", 484, 177, kLightGrey},
        // Hidden button not drawn; the last button drawn.
        {"hidden button not drawn", 10, 10, kLightGrey},
        {"hidden button not drawn, top-right", 100, 40, kLightGrey},
        {"last button bottom-left", 120, 10, kBlack},
    };
    ExpectPixels(probes);

    // The image button's bitmap, centred: (420, 380) - (6, 5).
    for (int y = 0; y < kImageH; ++y)
        for (int x = 0; x < kImageW; ++x)
            ASSERT_EQ(ClientPixel(414 + x, 375 + y), ImageColour(x, y)) << x << ", " << y;
    EXPECT_EQ(ClientPixel(413, 380), kLightGrey);
    EXPECT_EQ(ClientPixel(426, 380), kLightGrey);

    // What reached the target is what the desktop composed.
    for (const Probe& p : probes)
        EXPECT_EQ(TargetPixel(ScreenX(*w, p.x), ScreenY(*w, p.y)), p.colour) << p.what;
}

TEST_F(ComposedWindowTest, TabWalksEveryFocusableWidgetInCreationOrder) {
    ASSERT_EQ(WindowFocus(), nullptr);
    // The menu bar and the label pass the focus on; hidden widgets are skipped.
    const std::vector<Child*> order = {text,  ok,    imageButton, graph, list, combo,
                                       hzBar, check, vtBar,       slider, box,  last};
    for (int round = 0; round < 2; ++round)
        for (Child* expected : order) {
            TapFrame("Tab");
            ASSERT_EQ(WindowFocus(), expected) << "round " << round;
            EXPECT_EQ(expected->HasFocus, 1);
            // The focused push button shows the black outline at its top-left
            // corner; the focused combo field turns dark red.
            EXPECT_EQ(ClientPixel(300, 394), expected == ok ? kBlack : kLightGrey);
            EXPECT_EQ(ClientPixel(400, 400), expected == imageButton ? kBlack : kLightGrey);
            EXPECT_EQ(ClientPixel(270, 330), expected == combo ? kDarkRed : kWhite);
            if (expected == box) {
                // Into the box: its first visible child the first time,
                // the one it had when it lost the focus the second time.
                EXPECT_EQ(BoxFocus(), round == 0 ? static_cast<Child*>(small) : bold);
                EXPECT_EQ(BoxFocus()->HasFocus, 1);
                if (round == 0) {
                    TapFrame("Right");
                    EXPECT_EQ(BoxFocus(), large);
                    TapFrame("Right");
                    EXPECT_EQ(BoxFocus(), bold);
                    TapFrame("Right");  // past the hidden one, wrapping
                    EXPECT_EQ(BoxFocus(), small);
                    TapFrame("Left");  // wrapping back to the newest visible
                    EXPECT_EQ(BoxFocus(), bold);
                    EXPECT_EQ(small->HasFocus, 0);
                    EXPECT_EQ(WindowFocus(), box);
                }
            }
        }
    // Out of the box the focus left its child too.
    EXPECT_EQ(bold->HasFocus, 0);
    EXPECT_EQ(box->HasFocus, 0);
    EXPECT_EQ(label->HasFocus, 0);
    EXPECT_EQ(bar->HasFocus, 0);
    EXPECT_EQ(hiddenButton->HasFocus, 0);
    EXPECT_EQ(hiddenInBox->HasFocus, 0);
}

TEST_F(ComposedWindowTest, AClickInsideTheBoxTakesTheWindowFocusAndSwitchesTheGroup) {
    ClickAt(ScreenX(*w, 60), ScreenY(*w, 200));  // a row of the list box
    ASSERT_EQ(WindowFocus(), list);
    ClickAt(ScreenX(*w, 365), ScreenY(*w, 233));  // the Small option's indicator
    EXPECT_EQ(WindowFocus(), box);
    EXPECT_EQ(BoxFocus(), small);
    EXPECT_EQ(list->HasFocus, 0);
    EXPECT_EQ(small->Checked, 1);
    EXPECT_EQ(large->Checked, 0);
    EXPECT_EQ(hiddenInBox->Checked, 1);  // not an option button, and hidden
    RunFrame();
    EXPECT_EQ(ClientPixel(365, 233), kBlack);  // Small's dot
    EXPECT_EQ(ClientPixel(365, 208), kWhite);  // Large's dot gone
    TapFrame("Tab");
    EXPECT_EQ(WindowFocus(), last);
    EXPECT_EQ(small->HasFocus, 0);
}

TEST_F(ComposedWindowTest, ComboListOpensOnTopAndClosingRestoresTheWindow) {
    const int emptyX = ScreenX(*w, 300), emptyY = ScreenY(*w, 100);  // no widget there
    // A click opens the list and focuses the combo; a click elsewhere closes it.
    ClickAt(ScreenX(*w, 200), ScreenY(*w, 330));
    ASSERT_FALSE(desktop->Popups->IsEmpty());
    ClickAt(emptyX, emptyY);
    ASSERT_TRUE(desktop->Popups->IsEmpty());
    ASSERT_EQ(WindowFocus(), combo);
    RunFrames(2);
    // The focused field: dark red with the white dotted mark inside the frame.
    EXPECT_EQ(ClientPixel(270, 330), kDarkRed);
    const std::vector<uint8_t> before = CaptureScreen();

    TapFrame("Down");
    RunFrame();
    ASSERT_FALSE(desktop->Popups->IsEmpty());
    // Just below the field, as wide as the field, five rows high.
    const int h = 5 * fh + 11;
    const int x1 = ScreenX(*w, 170), y1 = ScreenY(*w, 320) - 1 - h;
    const int x2 = x1 + 120, y2 = y1 + h;
    EXPECT_EQ(ScreenPixel(x1, y1), kBlack);
    EXPECT_EQ(ScreenPixel(x1, y2), kBlack);  // the row just below the field
    EXPECT_EQ(ScreenPixel(x2, y1), kBlack);  // as wide as the field, edges included
    EXPECT_EQ(ScreenPixel(x2, y2), kBlack);
    EXPECT_EQ(ClientPixel(170, 320), kPaleGrey);  // the field's own frame stays
    EXPECT_EQ(ScreenPixel(x1 + 1, y1 + 1), kWhite);
    // Its first row highlighted; the rows below it white, over the widgets.
    EXPECT_EQ(ScreenPixel(x2 - 5, y2 - 5), kDarkRed);
    EXPECT_EQ(ScreenPixel(x2 - 5, y1 + 4), kWhite);
    // Over the horizontal scroll bar's left button, which is hidden now.
    ASSERT_LT(y1 + 1, ScreenY(*w, 292));
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 171), ScreenY(*w, 292)), kWhite);
    // Nothing outside the list changed.
    EXPECT_EQ(CountChangedOutside(before, {{170, 320 - 1 - h, 290, 319}}), 0);

    ClickAt(emptyX, emptyY);
    RunFrame();
    ASSERT_TRUE(desktop->Popups->IsEmpty());
    EXPECT_EQ(WindowFocus(), combo);
    EXPECT_EQ(combo->Index, 1);
    EXPECT_TRUE(CaptureScreen() == before);
}

TEST_F(ComposedWindowTest, TabClosesTheOpenComboListAndTheComboOpensAgainLater) {
    const std::vector<uint8_t> unfocused = CaptureScreen();
    for (int i = 0; i < 6; ++i) TapFrame("Tab");
    ASSERT_EQ(WindowFocus(), combo);
    TapFrame("Down");
    ASSERT_FALSE(desktop->Popups->IsEmpty());

    TapFrame("Tab");  // the focus moves on and the pop-ups close
    EXPECT_TRUE(desktop->Popups->IsEmpty());
    EXPECT_EQ(WindowFocus(), hzBar);
    // The list's area shows the window again: the widgets it covered are
    // back, the combo field unfocused.
    RunFrame();
    EXPECT_EQ(ClientPixel(171, 292), kBlack);  // left arrow button of the bar
    EXPECT_EQ(ClientPixel(174, 259), kBlack);  // the check mark
    EXPECT_EQ(ClientPixel(270, 330), kWhite);
    EXPECT_EQ(ClientPixel(171, 254), kPaleGrey);
    // Everything else as before the first Tab, but the focused bar and the
    // text box (the first Tab, with no widget focused yet, reached its scan).
    EXPECT_EQ(CountChangedOutside(unfocused, {{110, 370, 290, 390}, {170, 290, 298, 306}}), 0);

    for (int i = 0; i < 11; ++i) TapFrame("Tab");
    ASSERT_EQ(WindowFocus(), combo);
    RunFrame();  // the focused combo notices its list has gone
    TapFrame("Down");
    EXPECT_FALSE(desktop->Popups->IsEmpty());
    ClickAt(ScreenX(*w, 300), ScreenY(*w, 100));
    EXPECT_TRUE(desktop->Popups->IsEmpty());
}

TEST_F(ComposedWindowTest, MenuOpensOnTopAndClosingRestoresTheWindow) {
    const std::vector<uint8_t> before = CaptureScreen();
    const int barY1 = w->Client.MaxY - 6 - fh, barY2 = w->Client.MaxY;
    const int fileW = TextWidth("File");

    ClickAt(ScreenX(*w, 10), ScreenY(*w, barY2 - 4));
    ASSERT_FALSE(desktop->Popups->IsEmpty());
    ASSERT_EQ(w->MenuHolds, 1);
    // The open entry's highlight in the bar, the next entry plain.
    EXPECT_EQ(ClientPixel(0, barY2 - 2), kDarkRed);
    EXPECT_EQ(ClientPixel(fileW + 12, barY2 - 2), kDarkRed);
    EXPECT_EQ(ClientPixel(fileW + 13, barY2 - 2), kLightGrey);
    // The pop-up below the entry: its top covers the bar's lowest three rows.
    const int h = 3 * (fh + 1) + 8;
    const int x1 = ScreenX(*w, 0), y2 = ScreenY(*w, barY1 + 2), y1 = y2 - h;
    EXPECT_EQ(ScreenPixel(x1, y1), kBlack);
    EXPECT_EQ(ScreenPixel(x1, y1 + 1), kLightGrey);
    EXPECT_EQ(ScreenPixel(x1 + 1, y1 + 1), kDarkGrey);
    const int popupW = MenuNode::WidestCaption(&barItems[0]) + 30;
    EXPECT_EQ(ScreenPixel(x1, y2), kLightGrey);  // top-left of its raised frame
    EXPECT_EQ(ScreenPixel(x1 + popupW, y2), kBlack);
    EXPECT_EQ(ScreenPixel(x1 + popupW, y1), kBlack);
    // The highlight reaches down to the caption's centre line less one.
    const int lowest = barY2 - 3 - TextState.TopOffset + TextState.CenterOffset - 1;
    EXPECT_EQ(ClientPixel(0, lowest), kDarkRed);
    if (lowest - 1 > barY1 + 2) {
        EXPECT_EQ(ClientPixel(0, lowest - 1), kLightGrey);
    }
    // Over the label and text box row (the text box's frame corner is gone).
    ASSERT_LT(y1, ScreenY(*w, 390));
    ASSERT_GT(popupW, 112);
    EXPECT_NE(ClientPixel(110, 390), kDarkGrey);

    ClickAt(ScreenX(*w, 300), ScreenY(*w, 100));  // outside: closes the menu
    RunFrame();
    ASSERT_TRUE(desktop->Popups->IsEmpty());
    EXPECT_EQ(w->MenuHolds, 0);
    EXPECT_TRUE(CaptureScreen() == before);
}

}  // namespace
