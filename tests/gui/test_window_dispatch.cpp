// The active window's dispatch: Tab order, Enter and Esc on the default and
// cancel buttons, and widgets or windows destroyed from their own callbacks.
#include "probe_widget.h"
#include "toolkit_fixture.h"

#include <memory>

namespace {

class DispatchTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        w = new Window(100, 100, 300, 200, "Dialog", desktop);
    }
    void TearDown() override {
        if (desktop && desktop->HasWindow(w)) delete w;
        ToolkitTest::TearDown();
    }
    static Child* FocusOf(const Window* win) { return NodeObject<Child>(win->Focused); }
    static void MakeDefault(Window* win, Probe* p) {
        p->PushButton = 1;
        p->IsDefault = 1;
        win->Default = p->Node;
    }
    Window* w = nullptr;
};

TEST_F(DispatchTest, TabWalksCreationOrderSkipsHiddenAndWraps) {
    Probe a(0, 0, 20, 20, w, 1), b(30, 0, 50, 20, w, 2), c(60, 0, 80, 20, w, 3);
    TapFrame("Tab");
    EXPECT_EQ(FocusOf(w), &a);
    EXPECT_TRUE(a.HasFocus);
    TapFrame("Tab");
    EXPECT_EQ(FocusOf(w), &b);
    EXPECT_FALSE(a.HasFocus);
    b.Hide();
    TapFrame("Tab");
    EXPECT_EQ(FocusOf(w), &c);
    TapFrame("Tab");  // newest to oldest
    EXPECT_EQ(FocusOf(w), &a);
    // Shift+Tab brings the same key code: it moves on the same way.
    Press("LShift");
    RunFrame();
    TapFrame("Tab");
    Release("LShift");
    EXPECT_EQ(FocusOf(w), &c);
    // While a widget holds the latch Tab does nothing.
    MoveMouseTo(ScreenX(*w, 10), ScreenY(*w, 10));
    PressLeft();
    RunFrame();
    ASSERT_EQ(desktop->Ctx->MouseLatch, 0);
    TapFrame("Tab");
    EXPECT_EQ(FocusOf(w), &c);
    ReleaseLeft();
    RunFrame();
}

TEST_F(DispatchTest, TabWithOneVisibleChildKeepsItsFocus) {
    Probe a(0, 0, 20, 20, w, 1), hidden(30, 0, 50, 20, w, 2);
    hidden.Hide();
    a.SetFocus();
    TapFrame("Tab");
    TapFrame("Tab");
    EXPECT_EQ(FocusOf(w), &a);
    EXPECT_TRUE(a.HasFocus);
}

// A widget that never keeps the focus passes it on, as a label does.
class Refuser : public Probe {
public:
    using Probe::Probe;
    int Refusals = 0;
    void SetFocus() override {
        ++Refusals;
        Child::SetFocus();
        Owner->FocusNext();
        if (Owner->Focused == Node) Child::KillFocus();
    }
};

TEST_F(DispatchTest, FocusPassedAmongWidgetsThatAllRefuseItEnds) {
    Refuser a(0, 0, 20, 20, w, 1), b(30, 0, 50, 20, w, 2), c(60, 0, 80, 20, w, 3);
    TapFrame("Tab");
    EXPECT_EQ(FocusOf(w), nullptr);
    EXPECT_LE(a.Refusals + b.Refusals + c.Refusals, 8);
    // With one widget that keeps it, the focus lands there.
    Probe keeper(90, 0, 110, 20, w, 4);
    TapFrame("Tab");
    EXPECT_EQ(FocusOf(w), &keeper);
}

TEST_F(DispatchTest, EnterAndEscRunTheDefaultAndCancelButtons) {
    Probe field(0, 0, 40, 20, w, 1), ok(50, 0, 90, 20, w, 2), cancel(100, 0, 140, 20, w, 3);
    MakeDefault(w, &ok);
    cancel.PushButton = 1;
    w->Cancel = cancel.Node;

    TapFrame("Enter");  // nothing focused: the lit default button
    EXPECT_EQ(ok.Actions, 1);
    TapFrame("Esc");
    EXPECT_EQ(cancel.Actions, 1);
    EXPECT_EQ(ok.Actions, 1);

    // Enter in a focused field: the field loses the focus and acts; the next
    // frame runs the default button.
    field.SetFocus();
    TapFrame("Enter");
    EXPECT_EQ(field.Actions, 1);
    EXPECT_FALSE(field.HasFocus);
    EXPECT_EQ(ok.Actions, 1);
    RunFrame();
    EXPECT_EQ(ok.Actions, 2);
    RunFrame();
    EXPECT_EQ(ok.Actions, 2);

    // Enter on a focused push button runs that button only.
    cancel.SetFocus();
    TapFrame("Enter");
    EXPECT_EQ(cancel.Actions, 2);
    RunFrames(2);
    EXPECT_EQ(ok.Actions, 2);

    // Esc without a visible cancel button falls through to the focused scan.
    cancel.Hide();
    field.SetFocus();
    const int scans = field.Scans;
    TapFrame("Esc");
    EXPECT_EQ(cancel.Actions, 2);
    EXPECT_EQ(field.Scans, scans + 1);
}

TEST_F(DispatchTest, WidgetDestroyedInItsOwnScanLetsTheWalkGoOn) {
    auto* a = new Probe(0, 0, 20, 20, w, 1);
    auto* b = new Probe(30, 0, 50, 20, w, 2);
    Probe c(60, 0, 80, 20, w, 3);
    a->OnScan = [](Probe* self) { delete self; };
    b->OnScan = [](Probe* self) { delete self; };
    RunFrame();
    EXPECT_EQ(c.Scans, 1);
    int left = 0;
    for (ListNode* n = w->Children->Oldest; n; n = n->Newer) ++left;
    EXPECT_EQ(left, 1);
}

TEST_F(DispatchTest, WidgetDestroyingItsNewerNeighbourSkipsIt) {
    Probe a(0, 0, 20, 20, w, 1);
    auto* b = new Probe(30, 0, 50, 20, w, 2);
    Probe c(60, 0, 80, 20, w, 3);
    a.OnScan = [&b](Probe*) {
        delete b;
        b = nullptr;
    };
    RunFrame();
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(c.Scans, 1);
}

TEST_F(DispatchTest, DeactivationFromAScanStopsTheWalkAndTakesTheBreak) {
    Probe a(0, 0, 20, 20, w, 1), b(30, 0, 50, 20, w, 2);
    a.OnScan = [](Probe* self) { self->Owner->Deactivate(); };
    RunFrame();
    EXPECT_EQ(a.Scans, 1);
    EXPECT_EQ(b.Scans, 0);
    EXPECT_EQ(desktop->Ctx->BreakFlag, 0);
    EXPECT_EQ(desktop->ActiveWindow(), nullptr);
    EXPECT_EQ(w->Children->CurrentB, nullptr);
}

TEST_F(DispatchTest, WindowDestroyedByItsWidgetStopsTheDispatch) {
    struct Case {
        const char* name;
        bool activateOtherFirst;
        bool fromEnter;  // from the action Enter runs, else from a scan
    } cases[] = {
        {"scan", false, false},
        {"scan after activating another", true, false},
        {"action", false, true},
        {"action after activating another", true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* other = new Window(10, 10, 80, 60, "Other", desktop);
        auto* dialog = new Window(200, 150, 200, 120, "Box", desktop);
        dialog->Activate();
        auto* killer = new Probe(0, 0, 20, 20, dialog, 1);
        auto* after = new Probe(30, 0, 50, 20, dialog, 2);
        (void)after;
        auto hook = [&](Probe*) {
            if (k.activateOtherFirst) other->Activate();
            delete dialog;  // destroys killer and after as well
        };
        if (k.fromEnter) {
            MakeDefault(dialog, killer);
            killer->OnAction = hook;
            Tap("Enter");
        } else {
            killer->OnScan = hook;
        }
        RunFrame();
        EXPECT_FALSE(desktop->HasWindow(dialog));
        EXPECT_EQ(desktop->Ctx->BreakFlag, 0);
        EXPECT_EQ(desktop->ActiveWindow(), k.activateOtherFirst ? other : nullptr);
        EXPECT_EQ(desktop->Dispatches, nullptr);
        RunFrames(2);
        delete other;
    }
}

}  // namespace
