// Pop-ups: when the desktop's pump closes them, pop-ups closing themselves
// in their scans, and the composition of windows and pop-ups on the screen.
#include "probe_widget.h"
#include "toolkit_fixture.h"

#include <functional>
#include <memory>

namespace {

// Counts the closings of all test pop-ups together. It is a global because the close hook is a
// plain function, and SetUp resets it for each test.
int Closes = 0;
void CountClose() { ++Closes; }

// A flat coloured box that counts its scans and can run a test's code from inside one. Tests
// mostly create it with new and leave the deletion to the desktop's closing functions.
class TestPopup : public FlyObj {
public:
    uint32_t Face;
    int Scans = 0;
    std::function<void(TestPopup*)> OnScan;
    TestPopup(int x, int y, int w, int h, Desktop* d, uint32_t face)
        : FlyObj(x, y, w, h, d), Face(face) {
        OnClose = CountClose;
        // Asked for here because a virtual call made in the base constructor would not reach this
        // class's Draw, and Face would not be set yet.
        Redraw();
    }
    void Draw() override {
        Ctx->FillBar(X1, Y1, X2, Y2, Face);
        Ctx->Rect(X1, Y1, X2, Y2, Ctx->Black);
    }
    void Scan() override {
        FlyObj::Scan();
        ++Scans;
        if (OnScan) {
            // The hook may delete this pop-up, and OnScan with it, so a local copy is run. No
            // member may be touched after the call.
            auto hook = OnScan;
            hook(this);
        }
    }
};

class PopupTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        Closes = 0;
        w = std::make_unique<Window>(50, 50, 300, 200, "Main", desktop);
        probe = std::make_unique<Probe>(200, 10, 280, 60, w.get(), 0x1234);
    }
    void TearDown() override {
        // Pop-ups go first, then the widget, its window and the desktop. A window destroys its
        // remaining widgets, so the probe must be released before it or it would be deleted twice.
        // The desktop is null when a test has already destroyed it.
        if (desktop) desktop->ClosePopups();
        probe.reset();
        w.reset();
        ToolkitTest::TearDown();
    }
    std::unique_ptr<Window> w;
    std::unique_ptr<Probe> probe;
};

TEST_F(PopupTest, PressOutsideClosesAllUnlessItBeganInsideOrTheLatchIsHeld) {
    new TestPopup(100, 100, 60, 40, desktop, 0x0700);
    new TestPopup(120, 120, 60, 40, desktop, 0x0070);
    // A press inside sets the flag; held and moved outside, nothing closes.
    MoveMouseTo(110, 105);
    PressLeft();
    RunFrame();
    // The flag records that this press began inside a pop-up, which is what keeps both open once
    // the pointer leaves them.
    EXPECT_EQ(PopupLeftPress, 1);
    MoveMouseTo(400, 400);
    RunFrame();
    EXPECT_EQ(Closes, 0);
    ReleaseLeft();
    PopupLeftPress = 0;  // the derived pop-ups clear it at the release
    RunFrame();

    // A widget holds the latch (took its press before): nothing closes.
    desktop->Ctx->MouseLatch = 0;
    PressLeft();
    RunFrame();
    EXPECT_EQ(Closes, 0);
    ReleaseLeft();
    desktop->Ctx->MouseLatch = 1;
    RunFrame();

    // A free press outside every pop-up closes them all.
    PressRight();
    RunFrame();
    // The pointer still lies at 400, 400, outside both pop-ups. The right button closes them just
    // as the left one would.
    EXPECT_EQ(Closes, 2);
    EXPECT_TRUE(desktop->Popups->IsEmpty());
    EXPECT_EQ(PopupLeftPress + PopupRightPress, 0);
    EXPECT_EQ(ScreenPixel(110, 105), 0xA534u);  // the window's client again
    ReleaseRight();
    RunFrame();
}

TEST_F(PopupTest, WindowIsNotDispatchedWhileAPopupIsUnderTheMouse) {
    auto* p = new TestPopup(100, 100, 60, 40, desktop, 0x0700);
    MoveMouseTo(110, 110);
    // Counted from here, because only the change during the next frames matters.
    const int scans = probe->Scans;
    RunFrame();
    EXPECT_EQ(p->Scans, 1);
    EXPECT_EQ(probe->Scans, scans);
    MoveMouseTo(400, 400);
    RunFrame();
    EXPECT_EQ(p->Scans, 2);  // the newest is scanned even when not under the mouse
    EXPECT_EQ(probe->Scans, scans + 1);
}

TEST_F(PopupTest, CloseAfterClosesOnlyTheNewerOnes) {
    auto* a = new TestPopup(10, 10, 20, 20, desktop, 1);
    auto* b = new TestPopup(40, 10, 20, 20, desktop, 2);
    new TestPopup(70, 10, 20, 20, desktop, 3);
    auto* d = new TestPopup(100, 10, 20, 20, desktop, 4);
    // This pop-up is the newest, so there is nothing after it to close.
    desktop->ClosePopupsAfter(d);
    EXPECT_EQ(Closes, 0);
    // Closes the third and fourth pop-ups. The one named in the call stays and becomes the newest.
    desktop->ClosePopupsAfter(b);
    EXPECT_EQ(Closes, 2);
    EXPECT_EQ(NodeObject<FlyObj>(desktop->Popups->Newest), b);
    EXPECT_EQ(NodeObject<FlyObj>(desktop->Popups->Oldest), a);
}

TEST_F(PopupTest, PopupsMayCloseThemselvesOrAllInTheirScan) {
    struct Case {
        const char* name;
        bool closeAll;
        bool underMouse;
    } cases[] = {{"itself, under the mouse", false, true},
                 {"itself, as the newest", false, false},
                 {"all, under the mouse", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Closes = 0;
        auto* older = new TestPopup(300, 300, 50, 50, desktop, 1);
        auto* newest = new TestPopup(100, 100, 60, 40, desktop, 2);
        // Capturing the case by reference is sound because the hook runs only within this pass of
        // the loop.
        newest->OnScan = [&](TestPopup* self) {
            if (c.closeAll)
                self->Owner->ClosePopups();
            else
                delete self;
        };
        // 110, 110 lies inside the newest pop-up, while 500, 20 lies outside both, where it is
        // scanned only for being the newest.
        MoveMouseTo(c.underMouse ? 110 : 500, c.underMouse ? 110 : 20);
        RunFrame();
        EXPECT_EQ(Closes, c.closeAll ? 2 : 1);
        // The desktop must not keep a pointer to the pop-up that was deleted during its own scan.
        EXPECT_EQ(desktop->ScanningPopup, nullptr);
        if (!c.closeAll) {
            EXPECT_EQ(NodeObject<FlyObj>(desktop->Popups->Newest), older);
        }
        // A further frame walks the list after the deletion. Closing what remains then gives the
        // next case an empty list.
        RunFrame();
        desktop->ClosePopups();
    }
}

TEST_F(PopupTest, OpeningAPopupTakesTheFocusFromTheActiveWindow) {
    probe->SetFocus();
    // A local object works here because its destructor takes it off the desktop's list before
    // TearDown closes the pop-ups.
    TestPopup p(10, 10, 20, 20, desktop, 1);
    EXPECT_FALSE(probe->HasFocus);
    EXPECT_EQ(w->Focused, nullptr);
}

// A covers x 50 to 349 and y 50 to 249, B starts at 200, 150, and the pop-up covers 150 to 249 by
// 120 to 199. It thus overlaps both windows and B's lower left corner.
TEST_F(PopupTest, ScreenComposesWindowsActiveLastAndPopupsOnTop) {
    const uint32_t black = 0, lightGrey = 0xA534, darkGrey = 0x630C, darkBlue = 0x000F;
    Window b(200, 150, 300, 200, "Second", desktop);
    b.Activate();
    Probe marker(0, 0, 9, 9, &b, 0x07E0);  // at the client origin, under the pop-up
    Probe right(200, 0, 209, 9, &b, 0x001F);
    auto* pop = new TestPopup(150, 120, 100, 80, desktop, 0xF800);
    RunFrame();
    Window& a = *w;
    const int h = FontHeight();
    // Widget points add 3 to client coordinates for the window's frame: the widget from 200, 0 to
    // 209, 9 appears from B.X + 203, B.Y + 3 to B.X + 212, B.Y + 12. The neighbouring points check
    // that nothing spills over.
    struct Expect {
        const char* what;
        int x, y;
        uint32_t colour;
    } expects[] = {
        {"background left of A", a.X - 1, a.Y + 10, kBackground},
        {"A outer bottom-left", a.X, a.Y, black},
        {"A outer top-left", a.X, a.Y2 - 1, lightGrey},
        {"A inactive title bar", a.X + 100, a.Y2 - 5, darkGrey},
        {"A title bar bottom row", a.X + 100, a.Y2 - 6 - h, darkGrey},
        {"A below its title bar", a.X + 100, a.Y2 - 7 - h, lightGrey},
        {"A client", a.X + 20, a.Y + 20, lightGrey},
        {"B outer bottom over A", 260, b.Y, black},
        {"B outer right", b.X2 - 1, b.Y + 50, black},
        {"B active title bar", b.X2 - 12, b.Y2 - 5, darkBlue},
        {"B widget bottom-left", b.X + 203, b.Y + 3, 0x001F},
        {"B widget top-right", b.X + 212, b.Y + 12, 0x001F},
        {"B left of widget", b.X + 202, b.Y + 3, lightGrey},
        {"B right of widget", b.X + 213, b.Y + 3, lightGrey},
        {"pop-up over A", 160, 130, 0xF800},
        {"pop-up over B's corner", b.X + 5, b.Y + 5, 0xF800},
        {"pop-up edge", pop->X2, pop->Y2, black},
    };
    for (const Expect& e : expects) {
        EXPECT_EQ(ScreenPixel(e.x, e.y), e.colour) << e.what;
        // The same points are read again from the presented picture, so a correct composition that
        // never reached the output would still fail.
        EXPECT_EQ(TargetPixel(e.x, e.y), e.colour) << e.what << " (presented)";
    }
    // No frame runs between this and the checks below, so the deletion itself must restore what
    // the pop-up covered, including the marker that was hidden under it.
    delete pop;
    EXPECT_EQ(ScreenPixel(160, 130), lightGrey);
    EXPECT_EQ(ScreenPixel(b.X + 3, b.Y + 3), 0x07E0u);
    EXPECT_EQ(ScreenPixel(b.X + 12, b.Y + 12), 0x07E0u);
    EXPECT_EQ(ScreenPixel(b.X + 2, b.Y + 3), lightGrey);
    EXPECT_EQ(ScreenPixel(b.X + 3, b.Y + 13), lightGrey);
    EXPECT_EQ(ScreenPixel(b.X + 1, b.Y + 1), darkGrey);  // B's inner bottom ring
}

}  // namespace

TEST_F(PopupTest, DesktopDestroyedWithAnOpenPopupClosesItWhileItsWindowsStillStand) {
    new TestPopup(100, 100, 60, 40, desktop, 0xF800);
    // The desktop's destruction takes the window and its widgets along, so the probe has to go
    // first and the window's pointer must give up ownership.
    probe.reset();
    (void)w.release();  // the desktop destroys the window it still lists
    delete desktop;
    // Tells TearDown that there is no desktop left to close pop-ups on.
    desktop = nullptr;
    EXPECT_EQ(Closes, 1);
}
