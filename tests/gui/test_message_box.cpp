// Message boxes: size and place, button roles and order, what a press does
// and in which order, the stack of boxes, and texts of any length.
#include "message_box_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The button callbacks are plain functions without arguments, so what they need and what they
// record lives in statics. SetUp resets all three members, and a test stores boxWindow before it
// presses a button.
struct Events {
    static inline std::vector<std::string> log;
    static inline Desktop* desktop = nullptr;
    static inline Window* boxWindow = nullptr;  // the box being closed
};

// Takes a snapshot at the moment a callback runs, which makes the order of the closing steps
// visible. "first count=0 active=Main box=open" means the box has left the stack and the earlier
// window is active again, while the box's own window still exists.
void Note(const char* what) {
    std::string s = what;
    Desktop* d = Events::desktop;
    s += " count=" + std::to_string(MsgBoxCount);
    s += d->ActiveWindow() ? " active=" + std::string(d->ActiveWindow()->Title.Text) : " active=none";
    s += d->HasWindow(Events::boxWindow) ? " box=open" : " box=gone";
    Events::log.push_back(s);
}
void First() { Note("first"); }
void Second() { Note("second"); }
void Third() { Note("third"); }

class MsgBoxTest : public MessageBoxTest {
protected:
    void SetUp() override {
        MessageBoxTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // The stack is global and outlives a test. Setting the capacity also drops open boxes, so
        // each test starts with eight free slots.
        SetMsgBoxCapacity(8);
        Events::log.clear();
        Events::desktop = desktop;
        Events::boxWindow = nullptr;
    }
};

// A null entry in texts means that button is absent. The three entries go to the first, second and
// third button in that order.
struct LayoutCase {
    const char* message;
    const char* texts[3];
};

TEST_F(MsgBoxTest, SizesAndPositions) {
    const int h = FontHeight();
    const std::string longMessage(60, 'M');
    const LayoutCase cases[] = {
        {"Short", {"Ok", nullptr, nullptr}},
        {longMessage.c_str(), {"Ok", nullptr, nullptr}},
        {"Three", {"Yes", "A much wider choice", "No"}},
        {"Two", {"Retry", nullptr, "Cancel"}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.message);
        ShowMsgBox(desktop, "Title", c.message, c.texts[0], nullptr, c.texts[1], nullptr,
                   c.texts[2], nullptr);
        ASSERT_EQ(MsgBoxCount, 1);
        const MsgBoxSlot& s = Top();
        const Window& w = *s.BoxWindow;
        std::vector<const Button*> buttons;
        int widest = 0;
        // Collects the buttons from left to right and skips absent ones, so in the "Two" case the
        // third button is expected right beside the first, with no hole between them.
        for (const Button* b : {s.Button1, s.Button2, s.Button3})
            if (b) {
                buttons.push_back(b);
                widest = std::max(widest, TextWidth(b->Caption.Text));
            }
        const int n = static_cast<int>(buttons.size());
        // All buttons of a box share one width, set by the widest caption plus 30 and never below
        // 90. Three narrow captions give a row of 3 * 90 + 2 * 10 = 290, and so a box at least 320
        // wide.
        const int bw = std::max(widest + 30, 90);
        const int row = n * bw + 10 * (n - 1);
        const int width = std::max({row + 30, TextWidth(c.message) + 30, 150});
        EXPECT_EQ(w.Width, width);
        EXPECT_EQ(w.Height, 8 * h);
        // The box is centred on the 640 by 480 desktop: half its width left of 320, and half its
        // height of eight font rows below 240.
        EXPECT_EQ(w.X, 320 - width / 2);
        EXPECT_EQ(w.Y, 240 - 4 * h);
        EXPECT_EQ(w.Client.MaxY, 7 * h - 11);
        EXPECT_TRUE(w.IsActive);

        const Label& l = *s.MessageLabel;
        EXPECT_EQ(l.Owner, &w);
        EXPECT_EQ(std::string(l.Caption.Text), c.message);
        EXPECT_EQ(l.Alignment, 1);
        // The label spans the full client width, which is the box width less 6, so its last column
        // is width - 7. Y grows upward, which puts the label above the buttons.
        EXPECT_EQ((std::vector<int>{l.X1, l.Y1, l.X2, l.Y2}),
                  (std::vector<int>{0, w.Client.MaxY - 3 * h, width - 7, w.Client.MaxY - h}));

        // Centres the row in the client area. The two halves are rounded separately, so an odd
        // width or row must be divided in this same way to match to the pixel.
        int x = (width - 6) / 2 - row / 2;
        for (const Button* b : buttons) {
            EXPECT_EQ(b->Owner, &w);
            EXPECT_EQ((std::vector<int>{b->X1, b->Y1, b->X2, b->Y2}),
                      (std::vector<int>{x, 10, x + bw - 1, h + 21}));
            x += bw + 10;
        }
        // Removes this case's box so that the next one finds a count of 1 after opening its own.
        // The references and button pointers taken above are stale from here on.
        SetMsgBoxCapacity(8);
    }
}

TEST_F(MsgBoxTest, OkBoxOnA640By480DesktopWithA16PixelFont) {
    Font tall = font;  // the same glyphs, 16 rows high
    tall.Height = 16;
    SetFont(&tall);
    ShowMsgBox(desktop, "Error!", "Oops", "Ok", nullptr, nullptr, nullptr, nullptr, nullptr);
    const Window& w = *Top().BoxWindow;
    EXPECT_EQ(std::string(w.Title.Text), "Error!");
    // The button row needs only 90 + 30 = 120, so the minimum width of 150 applies. X is 320 - 75
    // = 245, the height is 8 * 16 = 128 and Y is 240 - 64 = 176.
    EXPECT_EQ((std::vector<int>{w.X, w.Y, w.Width, w.Height}),
              (std::vector<int>{245, 176, 150, 128}));
    EXPECT_EQ(w.Client.MaxY, 101);
    const Button& ok = *Top().Button1;
    // The row starts at 144 / 2 - 90 / 2 = 27 and ends at 27 + 89 = 116. The top edge is 16 + 21 =
    // 37.
    EXPECT_EQ((std::vector<int>{ok.X1, ok.Y1, ok.X2, ok.Y2}), (std::vector<int>{27, 10, 116, 37}));
    const Label& l = *Top().MessageLabel;
    // With a client MaxY of 101, the label runs from 101 - 48 = 53 to 101 - 16 = 85.
    EXPECT_EQ((std::vector<int>{l.X1, l.Y1, l.X2, l.Y2}), (std::vector<int>{0, 53, 143, 85}));
    // Puts the fixture's font back before the local one goes out of scope. The checks above are
    // all EXPECT, so a failing one still reaches this line.
    SetFont(&font);
}

TEST_F(MsgBoxTest, OneButtonAnswersEnterAndEsc) {
    for (const char* key : {"Enter", "Esc"}) {
        SCOPED_TRACE(key);
        Events::log.clear();
        ShowMsgBox(desktop, "Box", "Message", "Ok", First, nullptr, nullptr, nullptr, nullptr);
        // A copy, not a reference: the press takes the box off the stack, and the pointers are
        // still compared afterwards.
        const MsgBoxSlot s = Top();
        EXPECT_EQ(s.BoxWindow->Default, s.Button1->Node);
        EXPECT_EQ(s.BoxWindow->Cancel, s.Button1->Node);
        EXPECT_EQ(s.Button2, nullptr);
        EXPECT_EQ(s.Button3, nullptr);
        // Has to be stored before the key press, because the callback reads it while the press is
        // being handled.
        Events::boxWindow = s.BoxWindow;
        TapFrame(key);
        EXPECT_EQ(Events::log, std::vector<std::string>{"first count=0 active=Main box=open"});
        EXPECT_FALSE(desktop->HasWindow(s.BoxWindow));
        EXPECT_EQ(desktop->ActiveWindow(), app);
    }
}

// The first button is the default for Enter and the third is the cancel button for Esc. The middle
// one has neither role here and is reached by a click.
TEST_F(MsgBoxTest, ThreeButtonsTheirRolesAndCallbacks) {
    struct Case {
        const char* how;  // key, or "click2"
        const char* expected;
    };
    for (const Case c : {Case{"Enter", "first"}, Case{"click2", "second"}, Case{"Esc", "third"}}) {
        SCOPED_TRACE(c.how);
        Events::log.clear();
        ShowMsgBox(desktop, "Box", "Message", "Yes", First, "Maybe", Second, "No", Third);
        const MsgBoxSlot s = Top();
        EXPECT_EQ(std::string(s.Button2->Caption.Text), "Maybe");
        EXPECT_EQ(std::string(s.Button3->Caption.Text), "No");
        EXPECT_EQ(s.BoxWindow->Default, s.Button1->Node);
        EXPECT_EQ(s.BoxWindow->Cancel, s.Button3->Node);
        EXPECT_FALSE(s.Button2->IsDefault);
        // X2 is the last column inside a button, so the extra 1 turns the difference into the ten
        // free columns between neighbours.
        EXPECT_EQ(s.Button2->X1 - s.Button1->X2 - 1, 10);
        EXPECT_EQ(s.Button3->X1 - s.Button2->X2 - 1, 10);
        Events::boxWindow = s.BoxWindow;
        if (std::string(c.how) == "click2")
            ClickButton(s.Button2);
        else
            TapFrame(c.how);
        EXPECT_EQ(Events::log,
                  std::vector<std::string>{std::string(c.expected) + " count=0 active=Main box=open"});
        EXPECT_FALSE(desktop->HasWindow(s.BoxWindow));
    }
}

// An error box fills the first and third slots and leaves the second null, which gives its second
// button the Esc role.
TEST_F(MsgBoxTest, ErrorBoxEnterPressesTheFirstEscTheSecond) {
    ShowErrorBox(desktop, "Not found", "Retry", First, "Cancel");
    MsgBoxSlot s = Top();
    EXPECT_EQ(std::string(s.BoxWindow->Title.Text), "Error");
    EXPECT_EQ(s.Button2, nullptr);
    ASSERT_NE(s.Button3, nullptr);
    EXPECT_EQ(s.Button3->X1 - s.Button1->X2 - 1, 10);
    EXPECT_EQ(s.BoxWindow->Cancel, s.Button3->Node);
    Events::boxWindow = s.BoxWindow;
    TapFrame("Enter");
    EXPECT_EQ(Events::log, std::vector<std::string>{"first count=0 active=Main box=open"});

    ShowErrorBox(desktop, "Not found", "Retry", First, "Cancel");
    // The copy still describes the closed box, so it is taken again for the new one.
    s = Top();
    TapFrame("Esc");
    EXPECT_EQ(Events::log.size(), 1u);  // the second button has no callback
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_FALSE(desktop->HasWindow(s.BoxWindow));
    EXPECT_EQ(desktop->ActiveWindow(), app);
}

// Each slot remembers the window that was active when its box opened, so closing unwinds in
// reverse: B returns to A, and A returns to the main window.
TEST_F(MsgBoxTest, ClosingReactivatesTheWindowActiveWhenTheBoxOpened) {
    ShowMsgBox(desktop, "A", "First box", "Ok", nullptr, nullptr, nullptr, nullptr, nullptr);
    Window* a = Top().BoxWindow;
    ShowMsgBox(desktop, "B", "Second box", "Ok", nullptr, nullptr, nullptr, nullptr, nullptr);
    Window* b = Top().BoxWindow;
    EXPECT_EQ(Top().PrevActive, a);
    EXPECT_EQ(b->Children->Oldest != nullptr, true);
    EXPECT_EQ(MsgBoxCount, 2);
    TapFrame("Enter");
    EXPECT_EQ(desktop->ActiveWindow(), a);
    TapFrame("Enter");
    EXPECT_EQ(desktop->ActiveWindow(), app);
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_EQ(WindowCount(), 1);
}

TEST_F(MsgBoxTest, WindowActiveBeforeTheBoxMayBeGoneWhenItCloses) {
    auto* other = new Window(300, 300, 100, 80, "Other", desktop);
    // Makes this window the one the box remembers, so deleting it below leaves the box with
    // nothing to return to.
    other->Activate();
    ShowMsgBox(desktop, "Box", "Message", "Ok", First, nullptr, nullptr, nullptr, nullptr);
    Events::boxWindow = Top().BoxWindow;
    delete other;
    TapFrame("Enter");
    // The box itself is still active during the callback, since no earlier window could be
    // reactivated.
    EXPECT_EQ(Events::log, std::vector<std::string>{"first count=0 active=Box box=open"});
    EXPECT_FALSE(desktop->HasWindow(Events::boxWindow));
    // The main window is still open, but it is not activated in place of the lost one.
    EXPECT_EQ(desktop->ActiveWindow(), nullptr);
}

void OpenAnother() {
    Note("opening");
    ShowMsgBox(Events::desktop, "Next", "Opened from a callback", "Ok", nullptr, nullptr,
               nullptr, nullptr, nullptr);
}

// The closing box has already given up its slot when its callback runs, so the new box lands in
// that same slot. Closing must therefore destroy the window it began with, not whatever is on top
// of the stack afterwards.
TEST_F(MsgBoxTest, CallbackOpeningAnotherBoxKeepsItAndClosesItsOwn) {
    ShowMsgBox(desktop, "Box", "Message", "Ok", OpenAnother, nullptr, nullptr, nullptr, nullptr);
    Window* first = Top().BoxWindow;
    Events::boxWindow = first;
    TapFrame("Enter");
    EXPECT_EQ(Events::log, std::vector<std::string>{"opening count=0 active=Main box=open"});
    EXPECT_FALSE(desktop->HasWindow(first));
    ASSERT_EQ(MsgBoxCount, 1);
    Window* next = Top().BoxWindow;
    ASSERT_TRUE(desktop->HasWindow(next));
    EXPECT_EQ(std::string(next->Title.Text), "Next");
    EXPECT_EQ(desktop->ActiveWindow(), next);
    // The main window was reactivated before the callback ran, so the new box remembers it and not
    // the box being closed.
    EXPECT_EQ(Top().PrevActive, app);
    TapFrame("Enter");
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_EQ(desktop->ActiveWindow(), app);
    EXPECT_EQ(WindowCount(), 1);
}

TEST_F(MsgBoxTest, NinthBoxIsNotShownAndCapacityCanChange) {
    for (int i = 0; i < 9; ++i)
        ShowMsgBox(desktop, "Box", "Message", "Ok", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(MsgBoxCount, 8);
    // The main window plus eight boxes: the refused ninth leaves no window behind.
    EXPECT_EQ(WindowCount(), 1 + 8);

    SetMsgBoxCapacity(2);  // deletes the open boxes' windows, activates nothing
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_EQ(WindowCount(), 1);
    for (int i = 0; i < 3; ++i)
        ShowMsgBox(desktop, "Box", "Message", "Ok", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(MsgBoxCount, 2);
    EXPECT_EQ(WindowCount(), 1 + 2);

    // With no slots at all, even the first box is refused.
    SetMsgBoxCapacity(0);
    ShowMsgBox(desktop, "Box", "Message", "Ok", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_EQ(WindowCount(), 1);
}

TEST_F(MsgBoxTest, TextsOfAnyLengthAreCopiedWhole) {
    std::string message(3000, 'x');
    std::string button(500, 'b');
    std::string title(1000, 't');
    ShowMsgBox(desktop, title.c_str(), message.c_str(), button.c_str(), nullptr, nullptr,
               nullptr, nullptr, nullptr);
    const MsgBoxSlot& s = Top();
    message[0] = button[0] = title[0] = '?';  // the caller's texts need not outlive the call
    EXPECT_EQ(std::string(s.MessageLabel->Caption.Text), std::string(3000, 'x'));
    EXPECT_EQ(std::string(s.Button1->Caption.Text), std::string(500, 'b'));
    EXPECT_EQ(std::string(s.BoxWindow->Title.Text), std::string(1000, 't'));
    // The width follows the message with no upper limit, so this box reaches past both sides of
    // the desktop. The frames below draw it like that before it is closed.
    EXPECT_EQ(s.BoxWindow->Width, TextWidth(std::string(3000, 'x').c_str()) + 30);
    RunFrames(2);
    TapFrame("Enter");
    EXPECT_EQ(MsgBoxCount, 0);
}

TEST_F(MsgBoxTest, NullTextsShowEmpty) {
    ShowMsgBox(desktop, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(MsgBoxCount, 1);
    EXPECT_EQ(std::string(Top().MessageLabel->Caption.Text), "");
    // An empty message adds nothing to the width, so the minimum of 150 decides.
    EXPECT_EQ(Top().BoxWindow->Width, 150);
}

}  // namespace
