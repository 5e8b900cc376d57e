// The list box through the real keyboard and mouse drivers in virtual time:
// keys and paging, the scroll bar rule and thumb arithmetic, thumb drag,
// the arrows' and the track's auto-repeat, drag-scrolling the rows,
// double-click activation, and the application changing items and
// selection under the box.
#include "gui/toolkit_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a ListBox with simulated keys, mouse moves and clock ticks, then checks its public state,
// its pixels and the callbacks it made. The callbacks append a line to the shared events list,
// which tests clear once their preparation is done so that later comparisons see just the step
// under test. A change made directly to Selected or Items takes effect in the following RunFrame,
// so each such change is followed by a frame before it is checked. Coordinates grow upwards: y2 is
// the top edge, and row and thumb positions are subtracted from it.
std::vector<std::string> events;
Window* doomed = nullptr;  // a window a callback destroys

// A null item is written as "-", so a cleared selection reads "select - -1".
void RecordSelect(String* item, int32_t index) {
    events.push_back("select " + std::string(item ? item->Text : "-") + " " + std::to_string(index));
}
void RecordActivate(String* item, int32_t index) {
    events.push_back("activate " + std::string(item ? item->Text : "-") + " " +
                     std::to_string(index));
}

class ListBoxTest : public ToolkitTest {
protected:
    static constexpr int kX1 = 10, kY1 = 10, kX2 = 210;
    Window* win = nullptr;
    int rowStep = 0;  // font height + 1
    int y2 = 0;       // top edge of a box showing five rows

    void SetUp() override {
        ToolkitTest::SetUp();
        events.clear();
        win = new Window(20, 20, 500, 420, "List", desktop);
        rowStep = FontHeight() + 1;
        // Six pixels of height go to the border, three above the rows and three below. With a row
        // step of 13 this gives y2 = 81, and (71 - 6) / 13 is five rows.
        y2 = kY1 + 6 + 5 * rowStep;
        ASSERT_GT(y2 - kY1, 64) << "five rows must leave room for the scroll bar";
    }
    // Boxes held by a test's unique_ptr are gone before this runs. A test whose callback destroys
    // the window must set win to null, which makes this delete do nothing instead of freeing it
    // twice.
    void TearDown() override {
        delete win;
        ToolkitTest::TearDown();
    }
    static std::unique_ptr<StrList> Items(int n) {
        auto list = std::make_unique<StrList>();
        for (int i = 0; i < n; ++i) list->Add(("item " + std::to_string(i)).c_str());
        return list;
    }
    // The source list dies on return while tests go on using box->Items, so the box has to work
    // from items of its own.
    std::unique_ptr<ListBox> MakeBox(int n) {
        auto items = Items(n);
        auto box = std::make_unique<ListBox>(kX1, kY1, kX2, y2, win, items.get());
        box->OnSelect = RecordSelect;
        box->OnActivate = RecordActivate;
        return box;
    }
    // Length of the scroll track: 15 pixels are left out at each end of the box height. With y2 =
    // 81 it is 41.
    int Track() const { return y2 - kY1 - 30; }
    // Screen point of a container point.
    void MoveTo(int x, int y) { MoveMouseTo(ScreenX(*win, x), ScreenY(*win, y)); }
    // Middle of row k (counted from the top row shown).
    int RowY(int k) const { return y2 - 3 - k * rowStep - rowStep / 2; }
    // Frames of two ticks each for the given number of ticks.
    void Hold(int ticks) {
        // Small steps let the box notice a repeat soon after it falls due; one large jump would
        // give it a single frame to react in. An odd count is rounded up to the next even one.
        for (int t = 0; t < ticks; t += 2) {
            AdvanceTicks(2);
            RunFrame();
        }
    }
    uint32_t ClientPixel(int x, int y) const { return ScreenPixel(ScreenX(*win, x), ScreenY(*win, y)); }
};

// Start is the selected index before the key, with -1 for none; Expected is the index after it.
struct KeyCase {
    int32_t Start;
    const char* Key;
    int32_t Expected;
};

TEST_F(ListBoxTest, KeysMoveTheSelectionAndKeepItInView) {
    // With nothing selected the keys act as if row 0 were, so Down gives 1 and PgDn gives 4. A
    // page is one less than the five rows shown, 2 to 6 or 7 to 3, but close to the end PgDn goes
    // to the last item: 14 gives 19, not 18.
    const KeyCase cases[] = {
        {-1, "Down", 1}, {-1, "Up", 0},   {7, "PgUp", 3},  {2, "PgDn", 6},  {14, "PgDn", 19},
        {-1, "PgDn", 4}, {-1, "PgUp", 0}, {5, "Home", 0},  {5, "End", 19},  {-1, "End", 19},
        {19, "Down", 19}, {0, "Up", 0},   {8, "Left", 8},  {8, "Right", 8}, {18, "PgDn", 19},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Start) + " " + c.Key);
        auto box = MakeBox(20);
        box->SetFocus();
        box->Selected = c.Start;
        box->ShowSelection();
        RunFrame();
        // Setting Selected from code is reported too, in the frame above. Without this clear, that
        // report would be counted as the key's.
        events.clear();
        TapFrame(c.Key);
        EXPECT_EQ(box->Selected, c.Expected);
        EXPECT_GE(box->Selected, box->TopRow);
        EXPECT_LT(box->Selected, box->TopRow + box->VisibleRows);
        // A key that leaves the selection where it was, such as Down on item 19, must not call
        // OnSelect.
        if (c.Start != c.Expected)
            EXPECT_EQ(events, std::vector<std::string>{"select item " + std::to_string(c.Expected) +
                                                       " " + std::to_string(c.Expected)});
        else
            EXPECT_TRUE(events.empty());
    }
}

TEST_F(ListBoxTest, ScrollBarOnlyWhenItemsOverflowAWideAndTallEnoughBox) {
    struct Case { int Width, Height, Items; uint8_t Bar; };
    // Neighbouring cases sit on either side of a limit: the bar needs a width above 30 and a
    // height above 64. The last case has the size but too few items to overflow. Width and Height
    // are differences of the corner coordinates.
    const Case cases[] = {
        {30, 100, 50, 0}, {31, 100, 50, 1}, {100, 64, 50, 0}, {100, 65, 50, 1}, {100, 100, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        auto items = Items(c.Items);
        ListBox box(10, 10, 10 + c.Width, 10 + c.Height, win, items.get());
        EXPECT_EQ(box.HasScrollBar, c.Bar);
        EXPECT_EQ(box.VisibleRows, (c.Height - 6) / rowStep);
    }
    // Too low for one row.
    ListBox flat(10, 10, 100, 12, win, nullptr);
    // The box is two pixels high, less than the six of the border, and the row count must stop at
    // zero. It is also built without a list.
    EXPECT_EQ(flat.VisibleRows, 0);
}

TEST_F(ListBoxTest, ThumbLengthAndPositionFollowTheFirstRow) {
    auto box = MakeBox(20);
    const int T = Track();
    ASSERT_EQ(box->VisibleRows, 5);
    // The thumb takes the share of the track that the visible rows have in the list, but at least
    // 8 pixels. For a track of 41, five rows of twenty give 41 * 5 / 20 = 10, while five of 5000
    // would give 0 and are raised to 8.
    const int len = T * 5 / 20 > 7 ? T * 5 / 20 : 8;
    EXPECT_EQ(box->ThumbLen, len);
    EXPECT_EQ(box->ThumbPos, 0);
    box->SetFocus();
    TapFrame("End");
    EXPECT_EQ(box->TopRow, 15);
    EXPECT_EQ(box->ThumbPos, T - len);  // at the bottom of the track

    // Drawn: thumb face where the rule puts it, the track above it.
    const int t = y2 - 15 - box->ThumbPos;
    // ThumbPos is the distance from the track's top down to the thumb's top, so t is the thumb's
    // top edge: half a length below it lies the face, three pixels above it the bare track.
    EXPECT_EQ(ClientPixel(kX2 - 8, t - len / 2), desktop->Ctx->LightGrey);
    EXPECT_EQ(ClientPixel(kX2 - 8, t + 3), desktop->Ctx->PaleGrey);

    // A long list keeps a grabbable thumb of 8 pixels.
    auto many = MakeBox(5000);
    EXPECT_EQ(many->ThumbLen, 8);
    many->SetFocus();
    TapFrame("End");
    EXPECT_EQ(many->TopRow, 4995);
    EXPECT_EQ(many->ThumbPos, T - 8);
    TapFrame("Home");
    EXPECT_EQ(many->ThumbPos, 0);
}

TEST_F(ListBoxTest, ThumbDragMovesTheRowsAndSnapsTheThumb) {
    auto box = MakeBox(20);
    const int span = Track() - box->ThumbLen;
    // The thumb starts at position 0, directly under the 15 pixels left out at the top.
    const int thumbMid = y2 - 15 - box->ThumbLen / 2;
    MoveTo(kX2 - 8, thumbMid);
    PressLeft();
    RunFrame();
    ASSERT_EQ(box->ThumbDrag, 1);
    MoveTo(kX2 - 8, thumbMid - 10);
    RunFrame();
    // Fifteen rows are hidden, and the ten pixels moved are scaled by them. With a track of 41 and
    // a thumb of 10, span is 31 and the first row is 150 / 31 = 4.
    EXPECT_EQ(box->TopRow, 15 * 10 / span);
    // The thumb is placed again from the whole row, not from the pointer: row 4 gives 4 * 31 / 15
    // = 8 although the mouse moved 10.
    EXPECT_EQ(box->ThumbPos, box->TopRow * span / 15);
    EXPECT_EQ(box->Selected, -1);  // the view moves, not the selection
    MoveTo(kX2 - 8, kY1 - 200);    // far below: clamped to the end
    RunFrame();
    EXPECT_EQ(box->TopRow, 15);
    EXPECT_EQ(box->ThumbPos, span);
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(box->ThumbDrag, 0);
}

TEST_F(ListBoxTest, ThumbDragSurvivesTheBarGoingAway) {
    // Five items leave no hidden row and three leave fewer than a page, so the hidden count used
    // to scale a drag becomes 0 or -2. The held drag must neither divide by it nor scroll.
    for (int remaining : {5, 3}) {
        SCOPED_TRACE(remaining);
        auto box = MakeBox(20);
        const int thumbMid = y2 - 15 - box->ThumbLen / 2;
        MoveTo(kX2 - 8, thumbMid);
        PressLeft();
        RunFrame();
        ASSERT_EQ(box->ThumbDrag, 1);
        // The list is changed while the button is still down, so the drag is in progress when the
        // bar disappears.
        box->Items->Clear();
        for (int i = 0; i < remaining; ++i) box->Items->Add("x");
        RunFrame();
        EXPECT_EQ(box->HasScrollBar, 0);
        MoveTo(kX2 - 8, thumbMid - 30);
        RunFrame();
        EXPECT_EQ(box->TopRow, 0);
        ReleaseLeft();
        RunFrame();
    }
}

TEST_F(ListBoxTest, HeldArrowStepsAtOnceThenAboutFifteenTimesASecond) {
    auto box = MakeBox(100);
    MoveTo(box->DownX + 6, box->DownY + 6);
    PressLeft();
    RunFrame();
    EXPECT_EQ(box->TopRow, 1);
    EXPECT_EQ(box->DownLook, 1);
    Hold(90);  // under half a second
    EXPECT_EQ(box->TopRow, 1);
    // Together with the 90 ticks above this makes 300: a delay of about 100, then 200 for one
    // second of repeats. The bounds allow two steps either way around fifteen.
    Hold(210);  // a second past the delay
    EXPECT_GE(box->TopRow, 1 + 13);
    EXPECT_LE(box->TopRow, 1 + 17);
    EXPECT_EQ(box->Selected, -1);
    // Off the arrow the button rises and the stepping stops.
    MoveTo(kX1 + 50, RowY(2));
    RunFrame();
    const int32_t top = box->TopRow;
    EXPECT_EQ(box->DownLook, 0);
    Hold(100);
    EXPECT_EQ(box->TopRow, top);
    ReleaseLeft();
    RunFrame();

    // The up arrow the same way back.
    MoveTo(box->UpX + 6, box->UpY + 6);
    PressLeft();
    RunFrame();
    EXPECT_EQ(box->TopRow, top - 1);
    EXPECT_EQ(box->UpLook, 1);
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(box->UpLook, 0);
    EXPECT_EQ(box->UpHeld, 0);
}

TEST_F(ListBoxTest, HeldTrackPagesUntilTheThumbReachesThePointerThenDrags) {
    auto box = MakeBox(20);
    MoveTo(kX2 - 8, kY1 + 16);  // the track's lowest pixel row
    PressLeft();
    RunFrame();
    EXPECT_EQ(box->TrackHeld, 1);
    // Paging on the track moves the selection as PgDn does, from none to 4, whereas the arrows and
    // the thumb leave it alone.
    EXPECT_EQ(box->Selected, 4);  // one page at the press
    Hold(90);
    EXPECT_EQ(box->Selected, 4);
    Hold(600);
    EXPECT_EQ(box->TrackHeld, 0);
    EXPECT_EQ(box->ThumbDrag, 1);
    EXPECT_EQ(box->Selected, 19);
    const int t = y2 - 15 - box->ThumbPos;
    EXPECT_TRUE(GraphCtx::PointInRect(kX2 - 14, t - box->ThumbLen, kX2 - 2, t, kX2 - 8, kY1 + 16));
    // From here the pointer drags the thumb.
    MoveTo(kX2 - 8, kY1 + 16 + box->ThumbPos);
    // The pointer went up by exactly ThumbPos, the distance the thumb lies below the track's top,
    // so the drag returns the view to the first row.
    RunFrame();
    EXPECT_EQ(box->TopRow, 0);
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(box->ThumbDrag, 0);
}

TEST_F(ListBoxTest, DraggingOutOfTheRowsScrollsEightStepsASecond) {
    auto box = MakeBox(100);
    MoveTo(kX1 + 50, RowY(0));
    PressLeft();
    RunFrame();
    EXPECT_EQ(box->Selected, 0);
    events.clear();
    MoveTo(kX1 + 50, kY1 + 1);  // just below the rows
    RunFrame();
    EXPECT_EQ(box->TopRow, 1);  // the first step at once
    // At 200 ticks a second this is one second: the first step plus eight more gives a top row of
    // 9, with one row of tolerance.
    Hold(200);
    EXPECT_GE(box->TopRow, 8);
    EXPECT_LE(box->TopRow, 10);
    // While scrolling down the selection stays on the lowest visible row, four below the top one;
    // scrolling up, it is the top row itself.
    EXPECT_EQ(box->Selected, box->TopRow + 4);

    MoveTo(kX1 + 50, y2 + 2);  // just above: one row up a step
    const int32_t low = box->TopRow;
    Hold(100);
    EXPECT_LT(box->TopRow, low);
    EXPECT_EQ(box->Selected, box->TopRow);

    // Farther away, a step moves more rows.
    MoveTo(kX1 + 50, kY1 - 120);
    const int32_t before = box->TopRow;
    // Eight steps a second are 25 ticks apart, so this hold is barely longer than one step.
    Hold(26);
    EXPECT_GT(box->TopRow - before, 1);
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(box->ListPress, 0);
    EXPECT_EQ(events.back(), "select item " + std::to_string(box->Selected) + " " +
                                 std::to_string(box->Selected));
}

TEST_F(ListBoxTest, DoubleClickOnARowActivatesIt) {
    auto box = MakeBox(20);
    ClickAt(ScreenX(*win, kX1 + 50), ScreenY(*win, RowY(2)));
    EXPECT_EQ(events, std::vector<std::string>{"select item 2 2"});
    EXPECT_EQ(box->HasFocus, 1);
    AdvanceTicks(20);
    ClickAt(ScreenX(*win, kX1 + 50), ScreenY(*win, RowY(2)));
    EXPECT_EQ(events, (std::vector<std::string>{"select item 2 2", "activate item 2 2"}));
    // Activating a row also gives up the focus that the first click had taken.
    EXPECT_EQ(box->HasFocus, 0);
}

TEST_F(ListBoxTest, DoubleClickEndingOnAnotherRowOnlySelectsIt) {
    auto box = MakeBox(20);
    ClickAt(ScreenX(*win, kX1 + 50), ScreenY(*win, RowY(2)));
    AdvanceTicks(20);
    // Close enough in time for a double click, but the row differs, so it counts as a new
    // selection.
    ClickAt(ScreenX(*win, kX1 + 50), ScreenY(*win, RowY(3)));
    EXPECT_EQ(events, (std::vector<std::string>{"select item 2 2", "select item 3 3"}));
    EXPECT_EQ(box->HasFocus, 1);
    // Slow clicks are no double click either.
    AdvanceTicks(150);
    ClickAt(ScreenX(*win, kX1 + 50), ScreenY(*win, RowY(3)));
    AdvanceTicks(100);
    ClickAt(ScreenX(*win, kX1 + 50), ScreenY(*win, RowY(3)));
    // The third and fourth clicks hit the row already selected and come too far apart to activate
    // it, so they add no event.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ListBoxTest, SelectionBarIsDrawnInDarkRed) {
    auto box = MakeBox(20);
    box->Selected = 1;
    RunFrame();
    const int far = kX1 + 150;  // right of the texts, left of the bar column
    EXPECT_EQ(ClientPixel(far, RowY(1)), desktop->Ctx->DarkRed);
    EXPECT_EQ(ClientPixel(far, RowY(0)), desktop->Ctx->White);
    EXPECT_EQ(ClientPixel(far, RowY(2)), desktop->Ctx->White);
    // With the focus, the dotted mark runs round the bar.
    const int barTop = y2 - 3 - rowStep;
    box->SetFocus();
    RunFrame();
    int white = 0;
    // The dots alternate with the bar's own colour, so eight neighbouring pixels hold four white
    // ones.
    for (int x = far; x < far + 8; ++x) white += ClientPixel(x, barTop) == desktop->Ctx->White;
    EXPECT_EQ(white, 4);
}

TEST_F(ListBoxTest, ShrunkenItemsPullTheRowsBackAndReportTheSelection) {
    auto box = MakeBox(10);
    box->SetFocus();
    TapFrame("End");
    ASSERT_EQ(box->TopRow, 5);
    box->Selected = 3;
    RunFrame();
    events.clear();
    // Removing from the back keeps the remaining indices valid during the loop. Items 0 to 5 are
    // left, and the largest top row is 6 - 5 = 1.
    for (int i = 9; i >= 6; --i) box->Items->RemoveAt(i);
    RunFrame();
    EXPECT_EQ(box->TopRow, 1);  // items 1 .. 5 shown, the last on the bottom row
    EXPECT_EQ(box->HasScrollBar, 1);
    EXPECT_EQ(box->ThumbPos, Track() - box->ThumbLen);  // one hidden row, scrolled off
    // The selection is reported again although its index and text are unchanged, because the list
    // under it changed.
    EXPECT_EQ(events, std::vector<std::string>{"select item 3 3"});
}

TEST_F(ListBoxTest, NewItemsWithANewSelectionAreReportedOnce) {
    auto box = MakeBox(10);
    RunFrame();
    events.clear();
    box->Items->Clear();
    for (const char* text : {"a", "b", "c"}) box->Items->Add(text);
    box->Selected = 2;
    // Three frames show that the replaced list and the new index give one report between them, and
    // that no later frame repeats it.
    for (int i = 0; i < 3; ++i) RunFrame();
    EXPECT_EQ(events, std::vector<std::string>{"select c 2"});
}

TEST_F(ListBoxTest, InvalidSelectionAndEmptyListReset) {
    auto box = MakeBox(20);
    box->SetFocus();
    box->Selected = 50;
    RunFrame();
    // Valid indices are 0 to 19; anything outside becomes -1, and the callback gets a null item.
    EXPECT_EQ(box->Selected, -1);
    EXPECT_EQ(events, std::vector<std::string>{"select - -1"});
    box->Selected = -7;
    RunFrame();
    EXPECT_EQ(box->Selected, -1);

    box->Selected = 4;
    RunFrame();
    events.clear();
    box->Items->Clear();
    RunFrame();
    EXPECT_EQ(box->Selected, -1);
    EXPECT_EQ(box->HasScrollBar, 0);
    EXPECT_EQ(box->TopRow, 0);
    EXPECT_EQ(events, std::vector<std::string>{"select - -1"});
    // With no items there is nothing to select, so the key must change nothing and add no event.
    TapFrame("Down");
    RunFrame();
    EXPECT_EQ(box->Selected, -1);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ListBoxTest, ShowItemScrollsOnlyForItemsOfTheList) {
    auto box = MakeBox(20);
    box->ShowItem(12);
    // Scrolling goes just far enough: item 12 lands on the bottom row, 12 - 4 = 8, while item 3,
    // lying above the view, becomes the top row.
    EXPECT_EQ(box->TopRow, 8);
    box->ShowItem(3);
    EXPECT_EQ(box->TopRow, 3);
    box->ShowItem(20);
    box->ShowItem(-1);
    EXPECT_EQ(box->TopRow, 3);
    box->Selected = 10;
    EXPECT_EQ(box->ShowSelection(), 1);
    // ShowSelection returns 1 when it had to scroll, here to 10 - 4 = 6, and 0 when the row was
    // already in view.
    EXPECT_EQ(box->TopRow, 6);
    EXPECT_EQ(box->ShowSelection(), 0);
}

TEST_F(ListBoxTest, PressesAfterEnterTookTheFocusStartAfresh) {
    auto box = MakeBox(20);
    const int thumbMid = y2 - 15 - box->ThumbLen / 2;
    MoveTo(kX2 - 8, thumbMid);
    PressLeft();
    RunFrame();
    ASSERT_EQ(box->ThumbDrag, 1);
    TapFrame("Enter");  // the dispatch takes the focus and frees the latch
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(box->ThumbDrag, 0);
    // Were the old thumb drag still alive, this press would scroll the list instead of selecting
    // row 1.
    ClickAt(ScreenX(*win, kX1 + 50), ScreenY(*win, RowY(1)));
    EXPECT_EQ(box->Selected, 1);
    EXPECT_EQ(box->TopRow, 0);
}

TEST_F(ListBoxTest, CallbacksMayDestroyTheWindow) {
    // The box belongs to the window, which destroys it.
    auto items = Items(20);
    auto* box = new ListBox(kX1, kY1, kX2, y2, win, items.get());
    box->OnActivate = [](String*, int32_t) {
        // The lambda captures nothing, so the window is reached through the global; setting that
        // to null proves that the callback ran.
        delete doomed;
        doomed = nullptr;
    };
    doomed = win;
    ClickAt(ScreenX(*win, kX1 + 50), ScreenY(*win, RowY(2)));
    ClickAt(ScreenX(*win, kX1 + 50), ScreenY(*win, RowY(2)));
    EXPECT_EQ(doomed, nullptr);
    // The window is gone, and TearDown would otherwise delete it again.
    win = nullptr;
    RunFrame();

    win = new Window(20, 20, 500, 420, "List", desktop);
    box = new ListBox(kX1, kY1, kX2, y2, win, items.get());
    box->OnSelect = [](String*, int32_t) {
        delete doomed;
        doomed = nullptr;
    };
    doomed = win;
    // This time the window dies in the frame's own check for a changed selection, not in the
    // handling of a click.
    box->Selected = 3;
    RunFrame();
    EXPECT_EQ(doomed, nullptr);
    win = nullptr;
    RunFrame();
}

}  // namespace
