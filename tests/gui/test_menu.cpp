// The menu bar and its pop-ups through the real drivers: the bar's layout
// and press areas, opening and swapping pop-ups, cascading sub-menus,
// separators and disabled items, picks by click and by drag, the focus
// handed on, and bars or windows destroyed while a menu is open or from a
// pick.
#include "probe_widget.h"
#include "toolkit_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Walks a menu bar with four entries through opening, hovering, picking and destruction, using
// simulated mouse input and single frames. The menu tree is a set of static MenuNode arrays shared
// by the tests, and the item callbacks record their name and the desktop's state at the moment of
// the call. Helpers turn entry and row numbers into screen points from the font height and caption
// widths, so the tests hold for whatever font is loaded. Pop-ups are found through the desktop's
// list, where index 0 is the one opened first and a sub-menu follows its parent.
std::vector<std::string> picks;
bool closedAtPick = false;
int latchAtPick = -1;
Desktop* pickDesktop = nullptr;
// The pop-up list and the latch are sampled inside the callback, since afterwards it could not be
// told whether they were cleared before the call or after it.
void NotePick(const char* name) {
    picks.push_back(name);
    closedAtPick = pickDesktop->Popups->IsEmpty();
    latchAtPick = pickDesktop->Ctx->MouseLatch;
}
void PickOpen() { NotePick("Open"); }
void PickLocked() { NotePick("Locked"); }
void PickQuit() { NotePick("Quit"); }
void PickTwo() { NotePick("Two"); }
void PickCopy() { NotePick("Copy"); }
Window* doomed = nullptr;
void PickDestroy() {
    NotePick("Destroy");
    delete doomed;
    doomed = nullptr;
}

Menu* doomedBar = nullptr;
void PickDestroyBar() {
    NotePick("Bar");
    delete doomedBar;
    doomedBar = nullptr;
}

// The fields are the caption, the number of sub-items, their array, the enabled flag and the
// callback. "One" has no callback, for the case of a pick that calls nothing.
MenuNode recentItems[] = {
    {"One", 0, nullptr, 1, nullptr},
    {"Two", 0, nullptr, 1, PickTwo},
};
// The count in the parent entry must match this array's length. An empty caption makes a
// separator. "Locked" is disabled but has a callback, so a wrongly accepted pick would show up in
// picks.
MenuNode fileItems[] = {
    {"Open", 0, nullptr, 1, PickOpen},
    {"", 0, nullptr, 1, nullptr},
    {"Recent", 2, recentItems, 1, nullptr},
    {"Locked", 0, nullptr, 0, PickLocked},
    {"Quit", 0, nullptr, 1, PickQuit},
};
MenuNode editItems[] = {{"Copy", 0, nullptr, 1, PickCopy}};
// "Off" has items but is disabled, and "Empty" is enabled without any; the two differ in whether a
// pop-up opens.
MenuNode barItems[] = {
    {"File", 5, fileItems, 1, nullptr},
    {"Edit", 1, editItems, 1, nullptr},
    {"Off", 1, editItems, 0, nullptr},
    {"Empty", 0, nullptr, 1, nullptr},
};
MenuNode root{"", 4, barItems, 1, nullptr};

class MenuTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        picks.clear();
        closedAtPick = false;
        latchAtPick = -1;
        pickDesktop = desktop;
        // The array is static and one test puts other callbacks here, so each test starts by
        // restoring the normal one.
        fileItems[0].OnPick = PickOpen;
        w = std::make_unique<Window>(100, 100, 400, 250, "Menus", desktop);
        bar = new Menu(w.get(), &root);  // the window owns it
        fh = FontHeight();
    }
    void TearDown() override {
        // The desktop's teardown recomposes through its freed window list
        // when pop-ups are still open, so none are left for it.
        desktop->ClosePopups();
        // The window and the bar it owns must go while the desktop still exists. After a test that
        // released the window this does nothing.
        w.reset();
        ToolkitTest::TearDown();
    }
    // Client x where bar entry i begins.
    static int EntryX(int i) {
        int x = 0;
        // An entry is as wide as its caption plus 13 pixels, and entries follow one another
        // without a gap.
        for (int k = 0; k < i; ++k) x += TextWidth(barItems[k].ItemText) + 13;
        return x;
    }
    void PointAtEntry(int i, int dx = 3) {
        MoveMouseTo(ScreenX(*w, EntryX(i) + dx), ScreenY(*w, bar->Y2 - 4));
    }
    void PressEntry(int i, int dx = 3) {
        PointAtEntry(i, dx);
        PressLeft();
        RunFrame();
    }
    // Screen point on row r of a pop-up.
    void PointAtRow(const FlyMenu* p, int r, int x = 10) {
        // Rows start four pixels below the pop-up's top edge and are one pixel higher than the
        // font. For a font height of 12, row 2 is aimed at Y2 - 4 - 26 - 6 = Y2 - 36.
        MoveMouseTo(p->X1 + x, p->Y2 - 4 - r * (fh + 1) - (fh + 1) / 2);
    }
    int PopupCount() const {
        int n = 0;
        for (ListNode* node = desktop->Popups->Oldest; node; node = node->Newer) ++n;
        return n;
    }
    // Gives null when fewer pop-ups are open. The pointer is good only until that pop-up closes.
    FlyMenu* Popup(int index) const {
        ListNode* node = desktop->Popups->Oldest;
        for (int k = 0; node && k < index; ++k) node = node->Newer;
        return node ? static_cast<FlyMenu*>(NodeObject<FlyObj>(node)) : nullptr;
    }
    // Releases first because callers may still hold the button from opening the menu; without
    // that, the second press would not be a new one. The point (5, 5) lies outside the window and
    // its pop-ups.
    void CloseByPressOutside() {
        ReleaseLeft();
        MoveMouseTo(5, 5);
        RunFrame();
        PressLeft();
        RunFrame();
        ReleaseLeft();
        RunFrame();
    }
    std::unique_ptr<Window> w;
    Menu* bar = nullptr;
    int fh = 0;
};

TEST_F(MenuTest, TheBarSpansTheClientTopAndOpensTheEntryUnderAPress) {
    EXPECT_EQ(w->MenuBar, bar);
    EXPECT_EQ(bar->X1, 0);
    EXPECT_EQ(bar->X2, w->Client.MaxX);
    EXPECT_EQ(bar->Y2, w->Client.MaxY);
    EXPECT_EQ(bar->Y1, w->Client.MaxY - 6 - fh);
    // The first entry covers w0 + 13 pixels, 0 to w0 + 12, so the next two cases test the exact
    // border between neighbours.
    const int w0 = TextWidth("File");
    struct Case {
        const char* name;
        int dx;  // from the bar's left end
        int opens;
    } cases[] = {
        {"first entry's left end", 0, 0},
        {"first entry's last pixel", w0 + 12, 0},
        {"second entry's first pixel", w0 + 13, 1},
        {"disabled entry", EntryX(2) + 3, -1},
        {"beside the entries", EntryX(4) + 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveMouseTo(ScreenX(*w, c.dx), ScreenY(*w, bar->Y2 - 4));
        PressLeft();
        RunFrame();
        EXPECT_EQ(bar->OpenIndex, c.opens);
        EXPECT_EQ(w->MenuHolds, c.opens >= 0 ? 1 : 0);
        EXPECT_EQ(PopupCount(), c.opens >= 0 ? 1 : 0);
        if (c.opens >= 0) {
            const FlyMenu* p = Popup(0);
            const MenuNode* e = &barItems[c.opens];
            EXPECT_EQ(p->MenuEntry, e);
            EXPECT_EQ(p->X1, ScreenX(*w, EntryX(c.opens)));
            // The pop-up's top edge reaches two pixels into the bar.
            EXPECT_EQ(p->Y2, ScreenY(*w, bar->Y1 + 2));
            EXPECT_EQ(p->W, MenuNode::WidestCaption(e) + 30);
            // Each item, separators included, takes a full row. "File" with five items is 5 * (fh
            // + 1) + 8 high.
            EXPECT_EQ(p->H, static_cast<int>(e->SubCount) * (fh + 1) + 8);
            // The open entry's caption sits on a dark red bar.
            EXPECT_EQ(ScreenPixel(ScreenX(*w, EntryX(c.opens) + 1), ScreenY(*w, bar->Y2 - 2)),
                      0x8800u);
        }
        // Also run for the cases that opened nothing, where the press outside must leave
        // everything at rest.
        CloseByPressOutside();
        EXPECT_EQ(PopupCount(), 0);
        EXPECT_EQ(w->MenuHolds, 0);
        EXPECT_EQ(bar->OpenIndex, -1);
        EXPECT_EQ(desktop->Ctx->MouseLatch, 1);
    }
}

TEST_F(MenuTest, PointingAtAnotherEnabledEntrySwapsThePopupWithoutAClick) {
    PressEntry(0);
    ReleaseLeft();
    RunFrame();
    FlyMenu* file = Popup(0);
    PointAtRow(file, 2);  // Recent: its sub-menu opens
    RunFrame();
    ASSERT_EQ(PopupCount(), 2);
    PointAtEntry(1);
    RunFrame();
    EXPECT_EQ(bar->OpenIndex, 1);
    // Two pop-ups were open before the swap, so a count of one shows that the sub-menu went
    // together with its parent.
    ASSERT_EQ(PopupCount(), 1);
    EXPECT_EQ(Popup(0)->MenuEntry, &barItems[1]);
    PointAtEntry(2);  // disabled: nothing changes
    RunFrame();
    EXPECT_EQ(bar->OpenIndex, 1);
    PointAtEntry(3);  // an entry without items opens an empty 30 x 8 pop-up
    RunFrame();
    EXPECT_EQ(bar->OpenIndex, 3);
    ASSERT_EQ(PopupCount(), 1);
    // With no items both sizes shrink to their fixed parts: 0 + 30 wide and 0 * (fh + 1) + 8 high.
    EXPECT_EQ(Popup(0)->W, 30);
    EXPECT_EQ(Popup(0)->H, 8);
    EXPECT_TRUE(picks.empty());
}

TEST_F(MenuTest, SubMenusOpenOnHoverAndCloseOverSeparatorsButNotWhenLeavingSideways) {
    PressEntry(0);
    ReleaseLeft();
    RunFrame();
    FlyMenu* file = Popup(0);
    PointAtRow(file, 2);
    RunFrame();
    EXPECT_EQ(file->Highlighted, 2);
    ASSERT_EQ(PopupCount(), 2);
    const FlyMenu* sub = Popup(1);
    EXPECT_EQ(sub->MenuEntry, &fileItems[2]);
    // The sub-menu overlaps its parent by a few pixels, so the pointer can cross from one to the
    // other without passing over a gap.
    EXPECT_EQ(sub->X1, file->X2 - 3);
    EXPECT_EQ(sub->Y2, file->Y2 - 5 - 2 * (fh + 1));
    // Highlighted row: dark red bar across the pop-up.
    EXPECT_EQ(ScreenPixel(file->X1 + 4, file->Y2 - 4 - 2 * (fh + 1) - (fh + 1) / 2), 0x8800u);

    PointAtRow(file, 1);  // the separator
    RunFrame();
    EXPECT_EQ(file->Highlighted, -1);
    EXPECT_EQ(PopupCount(), 1);
    PointAtRow(file, 3);  // disabled
    RunFrame();
    EXPECT_EQ(file->Highlighted, -1);

    PointAtRow(file, 2);
    RunFrame();
    ASSERT_EQ(PopupCount(), 2);
    // The height stays that of "Recent", so only the sideways move is tested. Leaving the pop-up
    // must not count as pointing at another row.
    MoveMouseTo(file->X1 - 20, file->Y2 - 4 - 2 * (fh + 1) - (fh + 1) / 2);  // out to the left
    RunFrames(2);
    EXPECT_EQ(PopupCount(), 2);
    EXPECT_EQ(w->MenuHolds, 1);
    // Back into the pop-up over the first row: the sub-menu closes.
    PointAtRow(file, 0);
    RunFrame();
    EXPECT_EQ(file->Highlighted, 0);
    EXPECT_EQ(PopupCount(), 1);
}

TEST_F(MenuTest, ReleasingOverRowsThatCannotBePickedKeepsTheMenusOpen) {
    PressEntry(0);
    FlyMenu* file = Popup(0);
    // In the first round the button is still down from PressEntry, so the separator is tested with
    // the release of the opening press; the later rounds press inside the pop-up.
    for (int row : {1, 2, 3}) {  // separator, a row with items, disabled
        SCOPED_TRACE(row);
        PointAtRow(file, row);
        PressLeft();
        RunFrame();
        ReleaseLeft();
        RunFrame();
        EXPECT_TRUE(picks.empty());
        // Not an exact count, because row 2 also opens its sub-menu.
        EXPECT_GE(PopupCount(), 1);
        EXPECT_EQ(w->MenuHolds, 1);
    }
}

TEST_F(MenuTest, APickClosesEverythingFreesTheLatchAndThenCallsTheItem) {
    struct Case {
        const char* name;
        bool drag;    // a press on the bar dragged into the pop-up
        int subRow;   // -1: pick in the first pop-up
        int row;
        const char* picked;
    } cases[] = {
        {"drag from the bar", true, -1, 0, "Open"},
        {"click in the pop-up", false, -1, 4, "Quit"},
        {"click in a sub-menu", false, 2, 1, "Two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picks.clear();
        PressEntry(0);
        // In the drag case the button stays down from the bar to the item, and the single release
        // makes the pick. Otherwise the opening click ends here and a second click picks.
        if (!c.drag) {
            ReleaseLeft();
            RunFrame();
        }
        FlyMenu* p = Popup(0);
        if (c.subRow >= 0) {
            PointAtRow(p, c.subRow);
            RunFrame();
            p = Popup(1);
            PointAtRow(p, c.row, p->W - 10);
            RunFrame();
        } else {
            PointAtRow(p, c.row);
            RunFrame();
        }
        if (!c.drag) {
            PressLeft();
            RunFrame();
        }
        ReleaseLeft();
        RunFrame();
        EXPECT_EQ(picks, std::vector<std::string>{c.picked});
        // By the time the item is called no pop-up may be left and the latch must be back at 1, so
        // a callback can open or destroy windows from a settled state.
        EXPECT_TRUE(closedAtPick);
        EXPECT_EQ(latchAtPick, 1);
        // The bar's own fields are checked one frame after the pick, unlike the pop-ups and the
        // latch, which must be settled before the callback.
        RunFrame();
        EXPECT_EQ(w->MenuHolds, 0);
        EXPECT_EQ(bar->OpenIndex, -1);
    }
    // An item without a callback is picked silently: the menus close.
    PressEntry(0);
    ReleaseLeft();
    RunFrame();
    PointAtRow(Popup(0), 2);
    RunFrame();
    PointAtRow(Popup(1), 0, Popup(1)->W - 10);
    RunFrame();
    PressLeft();
    RunFrame();
    ReleaseLeft();
    RunFrame();
    RunFrame();
    EXPECT_EQ(PopupCount(), 0);
    EXPECT_EQ(w->MenuHolds, 0);
}

TEST_F(MenuTest, TheBarHandsTheFocusOnAndTakesItFromTheFocusedWidgetWhenOpening) {
    auto* probe = new Probe(10, 10, 60, 40, w.get(), 0x1234);
    // The bar does not keep a focus given to it but passes it to the next widget, here the probe.
    bar->SetFocus();
    EXPECT_EQ(NodeObject<Child>(w->Focused), probe);
    EXPECT_EQ(bar->HasFocus, 0);
    PressEntry(0);
    EXPECT_EQ(w->Focused, nullptr);
    EXPECT_EQ(probe->HasFocus, 0);
    // While the menu holds the input the window's widgets are not scanned.
    const int scans = probe->Scans;
    // The button is released without closing the menu, so these three frames run with the input
    // held and must leave the probe's scan count alone.
    ReleaseLeft();
    RunFrames(3);
    EXPECT_EQ(probe->Scans, scans);

    // A bar alone in its window keeps no focus either.
    Window lone(50, 50, 200, 100, "Lone", desktop);
    // Two bars now use the same node tree, so a bar must not free or change the nodes it shows.
    Menu* loneBar = new Menu(&lone, &root);
    loneBar->SetFocus();
    EXPECT_EQ(lone.Focused, nullptr);
    EXPECT_EQ(loneBar->HasFocus, 0);
}

TEST_F(MenuTest, DestroyingTheBarWhileOpenUnlinksItAndEndsTheMenuMode) {
    PressEntry(1);
    ASSERT_EQ(w->MenuHolds, 1);
    // The button is still down, and the bar's pop-up is open on the desktop. The destructor has to
    // close it, since the pop-up would otherwise outlive the bar it reports to.
    delete bar;
    bar = nullptr;
    // The window must forget the bar, or it would destroy it a second time when it goes itself.
    EXPECT_EQ(w->MenuBar, nullptr);
    EXPECT_EQ(w->MenuHolds, 0);
    EXPECT_EQ(PopupCount(), 0);
    EXPECT_EQ(desktop->Ctx->MouseLatch, 1);
    ReleaseLeft();
    RunFrames(2);
    // The window takes input again.
    auto* probe = new Probe(10, 10, 60, 40, w.get(), 0x1234);
    ClickAt(ScreenX(*w, 20), ScreenY(*w, 20));
    EXPECT_EQ(probe->Clicks.size(), 1u);
}

TEST_F(MenuTest, APickThatDestroysItsBarOrTheWindowReturnsAtOnce) {
    fileItems[0].OnPick = PickDestroyBar;
    doomedBar = bar;
    PressEntry(0);
    PointAtRow(Popup(0), 0);
    // This frame lets the pop-up register the row under the pointer before the button is released
    // over it.
    RunFrame();
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(doomedBar, nullptr);
    EXPECT_EQ(w->MenuBar, nullptr);
    RunFrames(2);
    EXPECT_EQ(w->MenuHolds, 0);
    EXPECT_EQ(desktop->Ctx->MouseLatch, 1);

    bar = new Menu(w.get(), &root);
    picks.clear();
    fileItems[0].OnPick = PickDestroy;
    PressEntry(0);
    PointAtRow(Popup(0), 0);
    RunFrame();
    // Ownership passes to the callback; had the unique_ptr kept the window, TearDown would delete
    // it again. From here on w is empty and bar must not be used, as it dies with the window.
    doomed = w.release();
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(picks, std::vector<std::string>{"Destroy"});
    // Further frames would reveal a desktop still holding the window, its bar or a pop-up.
    RunFrames(2);
    EXPECT_EQ(PopupCount(), 0);
    fileItems[0].OnPick = PickOpen;
}

}  // namespace
