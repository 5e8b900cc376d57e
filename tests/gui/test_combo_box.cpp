// The combo box and its drop-down list through the real keyboard and mouse
// drivers in virtual time: opening, geometry, hover and pick rules, the key
// table, index changes by code, closes with and without a choice, the scroll
// bar's repeat and thumb, and destruction while the list is open.
#include "tests/gui/toolkit_fixture.h"

#include <string>
#include <vector>

namespace {

struct Change {
    std::string text;  // "<null>" for a null item
    int32_t index;
};
std::vector<Change> changes;

void RecordChange(String* item, int32_t index) {
    changes.push_back({item ? item->Text : "<null>", index});
}

const char* const kModes[] = {"Fit Width", "Fit View", "As Is"};

class ComboBoxTest : public ToolkitTest {
protected:
    Window* win = nullptr;

    void SetUp() override {
        ToolkitTest::SetUp();
        changes.clear();
        win = new Window(100, 100, 320, 300, "Combo", desktop);
    }
    void TearDown() override {
        delete win;
        ToolkitTest::TearDown();
    }

    // A combo box 120 x (fh + 6) high in the client area, its top 200.
    ComBox* MakeBox(StrList* source = nullptr, int32_t index = -1) {
        const int h = FontHeight() + 6;
        auto* box = new ComBox(10, 200 - h, 120, h, win, source, index);
        box->OnChange = RecordChange;
        return box;
    }
    static void Fill(ComBox* box, int n) {
        for (int i = 0; i < n; ++i) box->Items->Add(("item " + std::to_string(i)).c_str());
    }
    int FieldX(const ComBox* b, int dx) const { return ScreenX(*win, b->X1 + dx); }
    int FieldY(const ComBox* b, int dy) const { return ScreenY(*win, b->Y1 + dy); }
    void ClickField(const ComBox* b) { ClickAt(FieldX(b, 20), FieldY(b, 3)); }
    FlyListBox* OpenList() const { return NodeObject<FlyListBox>(desktop->Popups->Newest); }
    // Screen y in the middle of row k of a list.
    static int RowY(const FlyListBox* l, int k) {
        return l->Y2 - 3 - k * (FontHeight() + 1) - FontHeight() / 2;
    }
    int CountColour(int x1, int y1, int x2, int y2, uint32_t colour) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += ScreenPixel(x, y) == colour;
        return n;
    }
    // Pixels of the text colour inside the field's text area.
    int FieldInk(const ComBox* b, uint32_t colour) const {
        return CountColour(FieldX(b, 4), FieldY(b, 4), FieldX(b, b->X2 - b->X1 - 16),
                           FieldY(b, b->Y2 - b->Y1 - 4), colour);
    }
};

TEST_F(ComboBoxTest, ViewerStartUpFiresOneChangeAtTheFirstScanAndOneForEachWrite) {
    ComBox* box = MakeBox(nullptr, -1);
    for (const char* m : kModes) box->Items->Add(m);
    box->Index = 1;
    EXPECT_TRUE(changes.empty());
    RunFrame();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].text, "Fit View");
    EXPECT_EQ(changes[0].index, 1);
    EXPECT_EQ(std::string(box->ShownText->Text), "Fit View");
    EXPECT_GT(FieldInk(box, desktop->Ctx->Black), 0);
    RunFrames(5);
    EXPECT_EQ(changes.size(), 1u);

    box->Index = 2;  // the next mode, as F6 writes it
    RunFrame();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].text, "As Is");
    RunFrames(3);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(box->SyncText(), 0);

    box->Index = 7;  // no such item: dropped to none
    RunFrame();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[2].text, "<null>");
    EXPECT_EQ(changes[2].index, -1);
    EXPECT_EQ(box->Index, -1);
    EXPECT_EQ(FieldInk(box, desktop->Ctx->Black), 0);
    RunFrames(3);
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(ComboBoxTest, BuiltWithItemsShowsTheIndexAndFiresAtTheFirstScan) {
    StrList source(3, kModes);
    ComBox* box = MakeBox(&source, 2);
    EXPECT_EQ(box->Index, 2);
    EXPECT_EQ(std::string(box->ShownText->Text), "As Is");
    EXPECT_EQ(source.Count(), 3);  // the source stays the caller's
    RunFrames(3);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].text, "As Is");

    ComBox* bad = MakeBox(&source, 3);
    EXPECT_EQ(bad->Index, -1);
    EXPECT_EQ(bad->ShownText->Length(), 0);
}

TEST_F(ComboBoxTest, ClickOpensFiveRowsJustBelowTheFieldWithItemZeroHighlighted) {
    ComBox* box = MakeBox();
    Fill(box, 8);
    box->Index = 3;
    RunFrame();
    ClickField(box);
    FlyListBox* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(box->DropList, list);
    const int fh = FontHeight();
    EXPECT_EQ(list->X1, FieldX(box, 0));
    EXPECT_EQ(list->X2 - list->X1, box->X2 - box->X1);
    EXPECT_EQ(list->Y2, FieldY(box, 0) - 1);
    EXPECT_EQ(list->Y2 - list->Y1, 5 * fh + 11);
    EXPECT_EQ(list->VisibleRows, 5);
    EXPECT_EQ(list->Selected, 0);
    EXPECT_EQ(list->TopRow, 0);
    EXPECT_EQ(box->CanOpen, 0);
    EXPECT_EQ(box->HasFocus, 1);  // given back after the pop-up took it
    EXPECT_EQ(list->HasScrollBar, fh >= 11 ? 1 : 0);

    RunFrame();
    const GraphCtx* c = desktop->Ctx;
    EXPECT_EQ(ScreenPixel(list->X1, list->Y1), c->Black);  // outline
    EXPECT_EQ(ScreenPixel(list->X1 + 1, list->Y1 + 1), c->White);
    EXPECT_EQ(ScreenPixel(list->X1 + 3, RowY(list, 0)), c->DarkRed);
    EXPECT_NE(ScreenPixel(list->X1 + 3, RowY(list, 1)), c->DarkRed);
    EXPECT_EQ(box->Index, 3);  // opening does not change the index
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ComboBoxTest, HoverHighlightsAndAReleaseInTheRowsPicks) {
    ComBox* box = MakeBox();
    Fill(box, 3);
    RunFrame();
    changes.clear();
    const GraphCtx* c = desktop->Ctx;

    ClickField(box);
    FlyListBox* list = OpenList();
    MoveMouseTo(list->X1 + 10, RowY(list, 1));
    RunFrame();
    EXPECT_EQ(list->Selected, 1);
    EXPECT_EQ(ScreenPixel(list->X1 + 3, RowY(list, 1)), c->DarkRed);
    EXPECT_NE(ScreenPixel(list->X1 + 3, RowY(list, 0)), c->DarkRed);

    // Over an empty row: nothing highlighted; a click there picks the last item.
    MoveMouseTo(list->X1 + 10, RowY(list, 4));
    RunFrame();
    EXPECT_EQ(list->Selected, 4);
    EXPECT_EQ(CountColour(list->X1 + 3, list->Y1 + 3, list->X2 - 3, list->Y2 - 3, c->DarkRed), 0);
    PressLeft();
    RunFrame();
    ReleaseLeft();
    RunFrame();
    EXPECT_TRUE(desktop->Popups->IsEmpty());
    RunFrame();
    EXPECT_EQ(box->Index, 2);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].text, "item 2");
    EXPECT_EQ(box->CanOpen, 1);
}

TEST_F(ComboBoxTest, CloseWithoutAChoiceReportsMinusOne) {
    enum Way { ReleaseOutsideRows, EnterOnEmptyRow, CloseListByCode };
    for (Way way : {ReleaseOutsideRows, EnterOnEmptyRow, CloseListByCode}) {
        SCOPED_TRACE(way);
        ComBox* box = MakeBox();
        Fill(box, 3);
        box->Index = 1;
        RunFrame();
        changes.clear();
        ClickField(box);
        FlyListBox* list = OpenList();
        ASSERT_NE(list, nullptr);
        if (way == ReleaseOutsideRows) {
            MoveMouseTo(list->X1 + 10, RowY(list, 0));
            PressLeft();
            RunFrame();
            MoveMouseTo(list->X2 + 40, RowY(list, 0));
            ReleaseLeft();
            RunFrame();
        } else if (way == EnterOnEmptyRow) {
            MoveMouseTo(list->X1 + 10, RowY(list, 3));
            RunFrame();
            TapFrame("Enter");
        } else {
            box->CloseList();
            EXPECT_EQ(box->CanOpen, 1);
        }
        EXPECT_TRUE(desktop->Popups->IsEmpty());
        RunFrames(3);
        EXPECT_EQ(box->Index, -1);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].text, "<null>");
        EXPECT_EQ(changes[0].index, -1);
        delete box;
        RunFrame();
    }
}

TEST_F(ComboBoxTest, KeysMoveTheSelectionOnlyWhileThePointerIsOutsideTheRows) {
    struct Case {
        std::vector<std::string> keys;
        int32_t selected;
        int32_t top;
    } cases[] = {
        {{"Down"}, 1, 0},
        {{"Up"}, 0, 0},
        {{"End"}, 9, 5},
        {{"End", "Down"}, 9, 5},
        {{"End", "Home"}, 0, 0},
        {{"Down", "Down", "PgDn"}, 7, 3},
        {{"PgDn", "PgDn", "PgDn"}, 9, 5},
        {{"End", "PgUp"}, 4, 4},
        {{"Down", "PgUp"}, 0, 0},
        {{"Down", "Down", "Down", "Down", "Down", "Down"}, 6, 2},
        {{"End", "Up", "Up", "Up", "Up", "Up"}, 4, 4},
        {{"Down", "A"}, 1, 0},
    };
    ComBox* box = MakeBox();
    Fill(box, 10);
    RunFrame();
    int32_t before = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        changes.clear();
        ClickField(box);  // the pointer stays on the field, above the list
        FlyListBox* list = OpenList();
        ASSERT_NE(list, nullptr);
        for (const std::string& k : c.keys) TapFrame(k);
        EXPECT_EQ(list->Selected, c.selected);
        EXPECT_EQ(list->TopRow, c.top);
        TapFrame("Enter");
        EXPECT_TRUE(desktop->Popups->IsEmpty());
        RunFrame();
        EXPECT_EQ(box->Index, c.selected);
        // A pick of the index already shown changes nothing.
        ASSERT_EQ(changes.size(), c.selected == before ? 0u : 1u);
        if (!changes.empty()) {
            EXPECT_EQ(changes[0].index, c.selected);
        }
        before = c.selected;
        box->SetFocus();  // Enter took the focus away
    }

    // Over the rows the keys do nothing but Enter, which picks the hovered row.
    ClickField(box);
    FlyListBox* list = OpenList();
    MoveMouseTo(list->X1 + 10, RowY(list, 2));
    RunFrame();
    for (const char* k : {"Down", "End", "PgDn", "Up", "Home"}) TapFrame(k);
    EXPECT_EQ(list->Selected, 2);
    EXPECT_EQ(list->TopRow, 0);
    changes.clear();
    TapFrame("KPEnter");
    RunFrame();
    EXPECT_EQ(box->Index, 2);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ComboBoxTest, DownOrKeypadTwoActingAsAnArrowOpensTheFocusedBox) {
    struct Case {
        bool numLock;
        const char* shift;  // a Shift key held, or null
        const char* key;
        bool opens;
    } cases[] = {
        {false, nullptr, "Down", true},   {true, nullptr, "Down", true},
        {true, "LShift", "Down", true},   {false, nullptr, "KP2", true},
        {true, nullptr, "KP2", false},    {true, "LShift", "KP2", true},
        {false, "RShift", "KP2", false},  {false, nullptr, "Up", false},
    };
    ComBox* box = MakeBox();
    Fill(box, 3);
    RunFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.numLock ? " numlock" : "") +
                     (c.shift ? " shift" : ""));
        if (((CurKeyFlags & KeyFlagNumLock) != 0) != c.numLock) TapFrame("NumLock");
        ASSERT_EQ((CurKeyFlags & KeyFlagNumLock) != 0, c.numLock);
        box->SetFocus();
        RunFrame();
        if (c.shift) {
            Press(c.shift);
            RunFrame();
        }
        TapFrame(c.key);
        if (c.shift) Release(c.shift);
        EXPECT_EQ(!desktop->Popups->IsEmpty(), c.opens);
        box->CloseList();
        RunFrames(2);
    }
}

TEST_F(ComboBoxTest, AClickOutsideClosesTheListAndKeepsTheIndex) {
    ComBox* box = MakeBox();
    Fill(box, 4);
    box->Index = 2;
    RunFrame();
    changes.clear();
    ClickField(box);
    ASSERT_FALSE(desktop->Popups->IsEmpty());
    ClickAt(ScreenX(*win, 250), ScreenY(*win, 30));
    EXPECT_TRUE(desktop->Popups->IsEmpty());
    RunFrames(3);
    EXPECT_EQ(box->Index, 2);
    EXPECT_EQ(std::string(box->ShownText->Text), "item 2");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(box->ListDone, 0);
    // Noticed once the box has the focus: a click on the field opens again.
    ClickField(box);
    EXPECT_FALSE(desktop->Popups->IsEmpty());
}

TEST_F(ComboBoxTest, DestroyedWhileOpenClosesItsListFirst) {
    ComBox* box = MakeBox();
    Fill(box, 4);
    RunFrame();
    changes.clear();
    ClickField(box);
    ASSERT_FALSE(desktop->Popups->IsEmpty());
    delete box;
    EXPECT_TRUE(desktop->Popups->IsEmpty());
    // Nothing left to write into the freed box, whatever the input does next.
    MoveMouseTo(ScreenX(*win, 30), ScreenY(*win, 150));
    PressLeft();
    RunFrame();
    ReleaseLeft();
    Tap("Enter");
    RunFrames(3);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ComboBoxTest, ADeadListIsNotMistakenForALaterOne) {
    ComBox* first = MakeBox();
    Fill(first, 3);
    ComBox* second = new ComBox(150, 50, 100, FontHeight() + 6, win, nullptr, -1);
    Fill(second, 3);
    RunFrame();
    ClickField(first);
    ClickAt(ScreenX(*win, 250), ScreenY(*win, 250));  // the desktop closes it
    ASSERT_TRUE(desktop->Popups->IsEmpty());
    second->OpenList();
    ASSERT_FALSE(desktop->Popups->IsEmpty());
    first->CloseList();  // its own list is gone: the other one stays open
    EXPECT_EQ(OpenList(), second->DropList);
    delete first;
    EXPECT_EQ(OpenList(), second->DropList);
    delete second;
    EXPECT_TRUE(desktop->Popups->IsEmpty());
}

// A list built directly, tall enough for the scroll bar: 20 items, 120 high.
class DropDownListTest : public ToolkitTest {
protected:
    FlyListBox* list = nullptr;
    void SetUp() override {
        ToolkitTest::SetUp();
        StrList source;
        for (int i = 0; i < 20; ++i) source.Add(("row " + std::to_string(i)).c_str());
        list = new FlyListBox(200, 150, 150, 120, desktop, &source);
        RunFrame();
    }
    void TearDown() override {
        desktop->ClosePopups();  // the desktop's teardown cannot recompose after its windows
        ToolkitTest::TearDown();
    }
    int DownCX() const { return list->DownX + 6; }
    int DownCY() const { return list->DownY + 6; }
    // Advances to the start of the next 12-tick repeat period.
    static void AlignToPeriod() {
        while (TimerTicks % 12 != 0) AdvanceTicks(1);
    }
};

TEST_F(DropDownListTest, DownArrowScrollsAtOnceThenEveryTwelveTicksWhileOnIt) {
    ASSERT_EQ(list->HasScrollBar, 1);
    AlignToPeriod();
    MoveMouseTo(DownCX(), DownCY());
    PressLeft();
    RunFrame();
    EXPECT_EQ(list->TopRow, 1);
    EXPECT_EQ(list->DownLook, 1);
    for (int t = 0; t < 11; ++t) {
        AdvanceTicks(1);
        RunFrame();
    }
    EXPECT_EQ(list->TopRow, 1);
    AdvanceTicks(1);
    RunFrame();
    EXPECT_EQ(list->TopRow, 2);
    for (int t = 0; t < 24; ++t) {
        AdvanceTicks(1);
        RunFrame();
    }
    EXPECT_EQ(list->TopRow, 4);
    EXPECT_EQ(list->Selected, 0);  // the arrows move the view only

    MoveMouseTo(DownCX() - 40, DownCY());  // off the arrow: released look, no repeat
    for (int t = 0; t < 36; ++t) {
        AdvanceTicks(1);
        RunFrame();
    }
    EXPECT_EQ(list->TopRow, 4);
    EXPECT_EQ(list->DownLook, 0);
    // 36 ticks off: the period's parity changed, so the repeat resumes at once.
    MoveMouseTo(DownCX(), DownCY());
    RunFrame();
    EXPECT_EQ(list->TopRow, 5);
    EXPECT_EQ(list->DownLook, 1);
    for (int t = 0; t < 12; ++t) {
        AdvanceTicks(1);
        RunFrame();
    }
    EXPECT_EQ(list->TopRow, 6);
    ReleaseLeft();
    RunFrames(2);
    EXPECT_EQ(list->DownLook, 0);
    EXPECT_EQ(PopupLeftPress, 0);
    EXPECT_FALSE(desktop->Popups->IsEmpty());
}

TEST_F(DropDownListTest, ThumbDragToEitherEndShowsFirstOrLastRowsOnRowPositions) {
    const int track = list->H - 30;
    const int room = track - list->ThumbLen;
    EXPECT_EQ(list->ThumbLen, std::max(8, list->VisibleRows * track / 20));
    const int thumbY = list->Y2 - 15 - list->ThumbLen / 2;
    MoveMouseTo(list->X2 - 8, thumbY);
    PressLeft();
    RunFrame();
    ASSERT_EQ(list->ThumbDrag, 1);
    MoveMouseTo(list->X2 - 8, thumbY - 500);
    RunFrame();
    EXPECT_EQ(list->TopRow, 20 - list->VisibleRows);
    EXPECT_EQ(list->ThumbPos, room);
    MoveMouseTo(list->X2 - 8, thumbY - room / 3);
    RunFrame();
    EXPECT_EQ(list->ThumbPos, list->TopRow * room / (20 - list->VisibleRows));
    MoveMouseTo(list->X2 - 8, thumbY + 500);
    RunFrame();
    EXPECT_EQ(list->TopRow, 0);
    EXPECT_EQ(list->ThumbPos, 0);
    ReleaseLeft();
    RunFrames(2);
    EXPECT_EQ(list->ThumbDrag, 0);
}

TEST_F(DropDownListTest, PressInTheRowsDraggedBelowAutoScrollsEightTimesASecond) {
    AlignToPeriod();
    while (TimerTicks % 25 != 0) AdvanceTicks(1);
    MoveMouseTo(list->X1 + 10, list->Y2 - 5);
    PressLeft();
    RunFrame();
    ASSERT_EQ(list->ListPress, 1);
    EXPECT_EQ(list->Selected, 0);
    MoveMouseTo(list->X1 + 10, list->Y1 - 2);  // just below the rows: one row a step
    RunFrame();
    // The first step comes at once; the farther below, the more rows a step.
    const int32_t first = (list->Y2 - 3 - (list->Y1 - 2)) / (FontHeight() + 1);
    EXPECT_EQ(list->Selected, first);
    EXPECT_EQ(list->TopRow, first - list->VisibleRows + 1);
    const int32_t top = list->TopRow;
    for (int t = 0; t < 25; ++t) {
        AdvanceTicks(1);
        RunFrame();
    }
    EXPECT_EQ(list->Selected, top + first);  // one more step, 25 ticks later
    ReleaseLeft();
    RunFrame();  // released outside the rows: a close without a choice
    EXPECT_TRUE(desktop->Popups->IsEmpty());
}

TEST_F(DropDownListTest, OwnerPointersGetThePickButNotADesktopClose) {
    int32_t done = 0, result = 5;
    list->OwnerDone = &done;
    list->OwnerResult = &result;
    desktop->ClosePopups();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(result, 5);

    StrList source(3, kModes);
    list = new FlyListBox(200, 150, 150, 60, desktop, &source);
    list->OwnerDone = &done;
    list->OwnerResult = &result;
    MoveMouseTo(10, 10);
    RunFrame();
    Tap("End");
    RunFrame();
    Tap("Enter");
    RunFrame();
    EXPECT_TRUE(desktop->Popups->IsEmpty());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(result, 2);
}

}  // namespace
