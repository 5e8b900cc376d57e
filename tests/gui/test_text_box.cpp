// The text box through the real keyboard and mouse drivers in virtual time:
// editing in insert and overwrite mode, the French map's Latin-1 characters,
// Ctrl and Alt, filters, the keypad under Num Lock and Shift, Enter and Tab,
// limited and password boxes, horizontal scrolling, the blinking caret.
#include "gui/toolkit_fixture.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> events;
Window* doomed = nullptr;  // a window a callback destroys

// A push button stand-in: counts its actions when made the window's default.
class DefaultProbe : public Child {
public:
    int Actions = 0;
    DefaultProbe(int x1, int y1, int x2, int y2, Window* w) : Child(x1, y1, x2, y2, w) {
        PushButton = 1;
        IsDefault = 1;
        w->Default = Node;
    }
    void Action() override { ++Actions; }
};

class TextBoxTest : public ToolkitTest {
protected:
    Window* win = nullptr;

    void SetUp() override {
        ToolkitTest::SetUp();
        events.clear();
        win = new Window(100, 100, 300, 200, "Edit", desktop);
    }
    void TearDown() override {
        delete win;
        ToolkitTest::TearDown();
    }
    // One key stroke with a modifier held, then one frame to take it.
    void TypeWith(const std::string& modifier, const std::string& key) {
        Press(modifier);
        Tap(key);
        Release(modifier);
        RunFrame();
    }
    // Middle row of the caret of a box from y1 to y2: centred in the inner
    // view, from the centring offset up to the top offset.
    static int CaretMidY(int y1, int y2) {
        const int y = (y1 + 3 + y2 - 3) / 2 - TextState.Height / 2 - TextState.CenterOffset;
        return y + (TextState.CenterOffset + TextState.TopOffset) / 2;
    }
    // Some pixel of the window's client rectangle that is not white.
    bool InkIn(int x1, int y1, int x2, int y2) const {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (ScreenPixel(ScreenX(*win, x), ScreenY(*win, y)) != desktop->Ctx->White)
                    return true;
        return false;
    }
};

TEST_F(TextBoxTest, InsertsThenOverwritesAfterTheInsertKey) {
    TextBox box(10, 10, 150, 30, win, nullptr, 0);
    box.SetFocus();
    RunFrame();
    // French keyboard: the A key is where Q is on a US keyboard.
    TapFrame("Q");
    TapFrame("B");
    TapFrame("C");
    EXPECT_STREQ(box.Content.Text, "abc");
    EXPECT_EQ(box.Cursor, 3);
    TapFrame("Home");
    TapFrame("X");
    EXPECT_STREQ(box.Content.Text, "xabc");
    EXPECT_EQ(box.Cursor, 1);
    TapFrame("Insert");
    EXPECT_EQ(box.InsertMode, 0);
    TapFrame("Y");
    EXPECT_STREQ(box.Content.Text, "xybc");
    EXPECT_EQ(box.Cursor, 2);
    TapFrame("Insert");  // the lock back as it was: inserting again
    EXPECT_EQ(box.InsertMode, 1);
}

TEST_F(TextBoxTest, TypesTheLatinOneCharactersOfTheFrenchMap) {
    TextBox box(10, 10, 150, 30, win, nullptr, 0);
    box.SetFocus();
    RunFrame();
    TapFrame("2");         // é
    TapFrame("9");         // ç
    TapFrame("0");         // à
    TapFrame("LBracket");  // dead circumflex: no character yet
    EXPECT_EQ(box.Content.Length(), 3);
    TapFrame("E");         // ê
    TypeWith("RAlt", "0");  // AltGr characters are typed: @
    EXPECT_STREQ(box.Content.Text, "\xE9\xE7\xE0\xEA@");
}

TEST_F(TextBoxTest, CtrlAndLeftAltTypeNothing) {
    TextBox box(10, 10, 150, 30, win, "k", 0);
    box.SetFocus();
    RunFrame();
    TypeWith("LCtrl", "Q");
    TypeWith("LAlt", "Q");
    EXPECT_STREQ(box.Content.Text, "k");
    EXPECT_EQ(box.Cursor, 1);
}

TEST_F(TextBoxTest, FiltersSwallowOrChangeCharactersAndKeys) {
    TextBox box(10, 10, 150, 30, win, nullptr, 0);
    box.CharFilter = [](unsigned char* c, KeyFlags) {
        if (*c == 'a') *c = 0;         // swallowed
        else if (*c == 'b') *c = 'Z';  // changed
    };
    box.KeyFilter = [](unsigned char* k, KeyFlags) {
        if (*k == 0xC7) *k = 0;  // Home swallowed
    };
    box.SetFocus();
    RunFrame();
    TapFrame("Q");
    TapFrame("B");
    TapFrame("C");
    TapFrame("Home");
    EXPECT_STREQ(box.Content.Text, "Zc");
    EXPECT_EQ(box.Cursor, 2);
}

struct PadCase {
    const char* Key;
    bool NumLock;
    bool Shift;
    const char* Text;  // after the key, from "abc" with the cursor at 2
    int32_t Cursor;
};

TEST_F(TextBoxTest, KeypadEditsUnderNumLockAndShiftRule) {
    const PadCase cases[] = {
        {"KP4", false, false, "abc", 1},   {"KP4", true, false, "ab4c", 3},
        {"KP4", true, true, "abc", 1},     {"KP6", false, false, "abc", 3},
        {"KP7", false, false, "abc", 0},   {"KP1", false, false, "abc", 3},
        {"KPDot", false, false, "ab", 2},  {"Left", true, false, "abc", 1},
        {"Right", false, false, "abc", 3}, {"Backspace", false, false, "ac", 1},
        {"Delete", false, false, "ab", 2},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + (c.NumLock ? " numlock" : "") + (c.Shift ? " shift" : ""));
        TextBox box(10, 10, 150, 30, win, "abc", 0);
        box.SetFocus();
        RunFrame();
        TapFrame("Left");
        ASSERT_EQ(box.Cursor, 2);
        // One key code a frame: the lock and the modifier take theirs first.
        if (c.NumLock) TapFrame("NumLock");
        if (c.Shift) {
            Press("LShift");
            RunFrame();
        }
        TapFrame(c.Key);
        if (c.Shift) Release("LShift");
        EXPECT_STREQ(box.Content.Text, c.Text);
        EXPECT_EQ(box.Cursor, c.Cursor);
        if (c.NumLock) TapFrame("NumLock");
    }
}

TEST_F(TextBoxTest, EnterReportsTheTextThenTheFocusLossThenTheDefaultAction) {
    TextBox box(10, 10, 150, 30, win, "name", 0);
    DefaultProbe ok(160, 10, 200, 30, win);
    box.OnEnterKey = [](String* s) { events.push_back(std::string("enter ") + s->Text); };
    box.OnFocusLost = [](String* s) { events.push_back(std::string("lost ") + s->Text); };
    box.SetFocus();
    RunFrame();
    TapFrame("Enter");
    EXPECT_EQ(events, (std::vector<std::string>{"enter name"}));
    EXPECT_EQ(box.HasFocus, 0);
    RunFrame();  // the default button's turn: it takes the whole dispatch
    EXPECT_EQ(ok.Actions, 1);
    RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"enter name", "lost name"}));
    EXPECT_EQ(ok.Actions, 1);
}

TEST_F(TextBoxTest, TabReportsOnlyTheFocusLoss) {
    TextBox first(10, 10, 150, 30, win, "one", 0);
    TextBox second(10, 40, 150, 60, win, "two", 0);
    first.OnEnterKey = [](String* s) { events.push_back(std::string("enter ") + s->Text); };
    first.OnFocusLost = [](String* s) { events.push_back(std::string("lost ") + s->Text); };
    first.SetFocus();
    RunFrame();
    TapFrame("Tab");
    RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"lost one"}));
    EXPECT_EQ(second.HasFocus, 1);
    EXPECT_STREQ(second.Content.Text, "two");  // the Tab character was not typed
}

TEST_F(TextBoxTest, LimitedBoxRefusesTheCharacterThatWouldReachTheLimit) {
    TextBox box(10, 10, 70, 30, win, nullptr, 1);
    ASSERT_EQ(box.LimitPx, 53u);
    box.SetFocus();
    RunFrame();
    for (int i = 0; i < 12; ++i) TapFrame("Q");
    const int32_t n = box.Content.Length();
    EXPECT_LT(n, 12);
    EXPECT_LT(TextWidth(box.Content.Text), 53);
    EXPECT_GE(TextWidthN("aaaaaaaaaaaaaaaa", n + 1), 53);
    EXPECT_EQ(box.Scroll, 0);

    // A text the application writes that is too wide is cut at the next scan.
    box.Content = "bbbbbbbbbbbbbbbbbbbb";
    RunFrame();
    EXPECT_LT(TextWidth(box.Content.Text), 53);
    EXPECT_GE(TextWidthN("bbbbbbbbbbbbbbbbbbbb", box.Content.Length() + 1), 53);
    EXPECT_EQ(box.Cursor, box.Content.Length());

    TextBox built(10, 40, 70, 60, win, "cccccccccccccccccccc", 1);
    EXPECT_LT(TextWidth(built.Content.Text), 53);
}

TEST_F(TextBoxTest, PasswordShowsOneMaskPerCharacterAndTheCaretFollowsIt) {
    TextBox secret(10, 10, 150, 30, win, "a.W", 0);
    TextBox plain(10, 40, 150, 60, win, "***", 0);
    secret.SetPassword(1);
    EXPECT_EQ(secret.IsPassword(), 1);
    RunFrame();
    for (int y = 10; y <= 30; ++y)
        for (int x = 10; x <= 150; ++x)
            ASSERT_EQ(ScreenPixel(ScreenX(*win, x), ScreenY(*win, y)),
                      ScreenPixel(ScreenX(*win, x), ScreenY(*win, y + 30)))
                << x << "," << y;

    secret.SetFocus();
    AdvanceTicks(20 - TimerTicks % 40 + 40);  // into a shown phase of the blink
    RunFrame();
    const int caretX = 10 + 3 + TextWidth("***") + 1;
    const int midY = CaretMidY(10, 30);
    EXPECT_EQ(TargetPixel(ScreenX(*win, caretX), ScreenY(*win, midY)), desktop->Ctx->Black);
    EXPECT_EQ(TargetPixel(ScreenX(*win, caretX + 1), ScreenY(*win, midY)), desktop->Ctx->Black);
    EXPECT_EQ(TargetPixel(ScreenX(*win, caretX + 2), ScreenY(*win, midY)), desktop->Ctx->White);
}

TEST_F(TextBoxTest, CaretBlinksTwentyTicksOnTwentyOff) {
    TextBox box(10, 10, 150, 30, win, nullptr, 0);
    box.SetFocus();
    const int x = ScreenX(*win, 13), y = ScreenY(*win, CaretMidY(10, 30));
    AdvanceTicks(40 - TimerTicks % 40);  // (TimerTicks / 20) even: hidden
    RunFrame();
    EXPECT_EQ(TargetPixel(x, y), desktop->Ctx->White);
    AdvanceTicks(20);
    RunFrame();
    EXPECT_EQ(TargetPixel(x, y), desktop->Ctx->Black);
    EXPECT_EQ(TargetPixel(x + 1, y), desktop->Ctx->Black);
    AdvanceTicks(20);
    RunFrame();
    EXPECT_EQ(TargetPixel(x, y), desktop->Ctx->White);
    // Never drawn into the window's bitmap.
    AdvanceTicks(20);
    RunFrame();
    EXPECT_EQ(ScreenPixel(x, y), desktop->Ctx->White);
}

TEST_F(TextBoxTest, CaretBlinkSurvivesTimerRatesBelowTenTicksPerSecond) {
    TextBox box(10, 10, 150, 30, win, nullptr, 0);
    box.SetFocus();
    RunFrame();
    RemoveTimer();
    const int x = ScreenX(*win, 13), y = ScreenY(*win, CaretMidY(10, 30));
    desktop->Present(&target);  // no timer: always drawn
    EXPECT_EQ(TargetPixel(x, y), desktop->Ctx->Black);
    // A rate of 5 ticks per second rounds the tenth of a second to 0 ticks;
    // the caret then changes phase every tick.
    TimerFreq = 5;
    TimerTicks = 7;
    desktop->Present(&target);
    EXPECT_EQ(TargetPixel(x, y), desktop->Ctx->Black);
    TimerTicks = 8;
    desktop->Present(&target);
    EXPECT_EQ(TargetPixel(x, y), desktop->Ctx->White);
    TimerFreq = 0;
}

TEST_F(TextBoxTest, ScrollsToKeepTheCaretInsideAndJumpsBackHalfABox) {
    // "x", spaces, "y": the ends are the only ink.
    std::string text = "x" + std::string(40, ' ') + "y";
    TextBox box(10, 10, 150, 30, win, text.c_str(), 0);
    RunFrame();
    EXPECT_TRUE(InkIn(13, 13, 22, 27));     // unfocused: from the start
    EXPECT_FALSE(InkIn(120, 13, 147, 27));

    box.SetFocus();  // cursor at the end
    RunFrame();
    const int32_t w = TextWidthN(box.Content.Text, box.Cursor);
    EXPECT_EQ(box.Scroll, 150 - 8 - 10 - w);
    EXPECT_FALSE(InkIn(13, 13, 22, 27));    // scrolled: the y at the right end
    EXPECT_TRUE(InkIn(120, 13, 147, 27));

    // Walking left until the caret leaves the start side jumps back by half
    // a box, and Home brings the text back to 0.
    const int32_t half = static_cast<int32_t>(box.LimitPx / 2);
    bool jumped = false;
    for (int i = 0; i < 41 && !jumped; ++i) {
        const int32_t before = box.Scroll;
        TapFrame("Left");
        const int32_t cw = TextWidthN(box.Content.Text, box.Cursor);
        if (box.Scroll != before) {
            jumped = true;
            EXPECT_EQ(box.Scroll, cw <= half ? 0 : half - cw);
        }
    }
    EXPECT_TRUE(jumped);
    TapFrame("Home");
    EXPECT_EQ(box.Scroll, 0);
}

TEST_F(TextBoxTest, TypedTextGrowsBeyondTheFirstBuffer) {
    const std::string start(String::DefaultCapacity - 2, 'k');
    TextBox box(10, 10, 150, 30, win, start.c_str(), 0);
    box.SetFocus();
    RunFrame();
    for (int i = 0; i < 5; ++i) TapFrame("Q");
    EXPECT_EQ(box.Content.Length(), String::DefaultCapacity + 3);
    EXPECT_EQ(std::string(box.Content.Text), start + "aaaaa");
    EXPECT_EQ(box.Scroll, 150 - 8 - 10 - TextWidth(box.Content.Text));
}

TEST_F(TextBoxTest, CursorFollowsATextTheApplicationShortened) {
    TextBox box(10, 10, 150, 30, win, "abcdef", 0);
    box.SetFocus();
    RunFrame();
    box.Content = "ab";
    RunFrame();
    EXPECT_EQ(box.Cursor, 2);
    TapFrame("C");
    EXPECT_STREQ(box.Content.Text, "abc");
    TapFrame("Left");
    EXPECT_EQ(box.Cursor, 2);
}

TEST_F(TextBoxTest, PressTakesTheFocus) {
    TextBox box(10, 10, 150, 30, win, "hi", 0);
    TextBox other(10, 40, 150, 60, win, nullptr, 0);
    other.SetFocus();
    RunFrame();
    ClickAt(ScreenX(*win, 50), ScreenY(*win, 20));
    EXPECT_EQ(box.HasFocus, 1);
    EXPECT_EQ(other.HasFocus, 0);
    EXPECT_EQ(box.Cursor, 2);
}

TEST_F(TextBoxTest, FocusLostMayDestroyTheWindow) {
    auto* box = new TextBox(10, 10, 150, 30, win, "bye", 0);  // the window's
    new TextBox(10, 40, 150, 60, win, nullptr, 0);
    box->OnFocusLost = [](String*) {
        delete doomed;
        doomed = nullptr;
    };
    doomed = win;
    box->SetFocus();
    RunFrame();
    TapFrame("Tab");
    RunFrame();
    EXPECT_EQ(doomed, nullptr);
    win = nullptr;
    RunFrame();
}

}  // namespace
