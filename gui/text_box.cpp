// TextBox: construction, focus, the per-frame editing scan, horizontal
// scrolling, drawing and the blinking caret.
#include "gui/text_box.h"

#include "graphics/text.h"
#include "gui/current_surface_guard.h"
#include "gui/desktop.h"
#include "gui/window.h"
#include "input/key_codes.h"
#include "input/timer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Ctrl or Left Alt held with a character: not typed, not filtered.
constexpr KeyFlags kNoTypeMask = KeyFlagCtrl | KeyFlagLeftAlt;

// The keypad's editing keys act when Num Lock and Shift are both off or
// both on (otherwise the keypad types its digit).
bool KeypadActs(KeyFlags flags) {
    return ((flags & KeyFlagNumLock) != 0) == ((flags & KeyFlagShift) != 0);
}

uint32_t Unsigned(int32_t width) { return static_cast<uint32_t>(width); }

}  // namespace

TextBox::TextBox(int x1, int y1, int x2, int y2, Window* window, const char* text, uint8_t limit)
    : Child(x1, y1, x2, y2, window, nullptr) {
    // The lock's state at creation is the reference for HandleKey, so a lock that was already on
    // does not by itself mean overwriting.
    InsertLock0 = (CurKeyFlags & KeyFlagInsert) ? 1 : 0;
    Limit = limit;
    // With X1 = 10 and X2 = 117 this is 100; a text fits only when it is narrower, so 99 pixels at
    // most.
    LimitPx = static_cast<uint32_t>(X2 - X1 - 7);
    if (text) Content = text;
    Content.TakeChanged();
    FitText();
    Owner->RedrawRect(X1, Y1, X2, Y2);
}

void TextBox::SetPassword(uint8_t on) {
    Password = on;
    Redraw();
}

void TextBox::FitText() {
    if (!Limit) return;
    const char* text = Content.Text;
    if (Unsigned(TextWidth(text)) < LimitPx) return;
    int32_t n = TextFitCount(text, static_cast<int32_t>(LimitPx));
    // A prefix of exactly LimitPx pixels is one character too long, because Scan accepts typing
    // only below the limit.
    if (n > 0 && Unsigned(TextWidthN(text, n)) >= LimitPx) --n;
    if (n < Content.Length()) Content.Text[n] = 0;  // not flagged as a change
}

// Changes Scroll only when the cursor has left the visible part, so small moves do not shift the
// text. A box with Limit set never scrolls.
void TextBox::ScrollToCursor() {
    if (Limit) return;
    const int32_t w = TextWidthN(Content.Text, Cursor);
    const int32_t half = static_cast<int32_t>(LimitPx / 2);
    if (!TextState.RightToLeft) {
        // Past the right edge the text moves just far enough. With X1 = 0, X2 = 107 and w = 150,
        // Scroll becomes -51.
        if (X2 - 7 <= Scroll + X1 + w) Scroll = X2 - 8 - X1 - w;
        // Past the left edge the cursor jumps to mid-box, leaving text visible before it: with
        // half = 50 and w = 150, Scroll becomes -100. Near the start it returns to 0.
        if (Scroll + w <= 0) Scroll = (w <= half) ? 0 : half - w;
    } else {
        // The mirror image: Scroll is positive here, 51 for the same box and width.
        if (X1 + 7 >= Scroll + X2 - w) Scroll = X1 + 8 - X2 + w;
        if (Scroll - w >= 0) Scroll = (w <= half) ? 0 : w - half;
    }
}

void TextBox::SetFocus() {
    Child::SetFocus();
    // Scroll is not touched here; Scan sees that Cursor differs from LastCursor and scrolls then.
    Cursor = Content.Length();
    Redraw();
}

void TextBox::KillFocus() {
    Child::KillFocus();
    Redraw();
}

void TextBox::Action() {
    if (OnEnterKey) OnEnterKey(&Content);
}

String TextBox::Shown() const {
    if (!Password) return String(Content.Text);
    const int32_t n = Content.Length();
    String mask(n + 1);
    // One mask character per real one keeps Cursor a valid position in the mask, which DrawCaret
    // relies on.
    std::memset(mask.Text, MaskChar, static_cast<size_t>(n));
    mask.Text[n] = 0;
    return mask;
}

void TextBox::Scan() {
    Child::Scan();
    if (Pressed && !HasFocus) SetFocus();

    if (Content.TakeChanged()) {
        FitText();
        // The application may have shortened the text under the cursor.
        const int32_t len = Content.Length();
        if (Cursor > len) Cursor = len;
        Owner->RedrawRect(X1, Y1, X2, Y2);
    }
    if (FocusLost && OnFocusLost) {
        OnFocusLost(&Content);
        return;  // the callback may have destroyed the box
    }
    if (!HasFocus) return;

    Window& w = *Owner;
    // Both filters get the address of the window's code and may replace it or set it to 0 to
    // swallow it, which is why the codes are tested again below. They must not destroy the box,
    // since the scan goes on using it.
    if (CharFilter && w.CharCode != 0 && !(w.CharFlags & kNoTypeMask))
        CharFilter(&w.CharCode, w.CharFlags);
    if (KeyFilter && w.KeyCode != 0) KeyFilter(&w.KeyCode, w.KeyCodeFlags);

    if (w.CharCode != 0 && !(w.CharFlags & kNoTypeMask)) {
        const char c = static_cast<char>(w.CharCode);
        if (!Limit) {
            Cursor = Content.PutChar(Cursor, c, InsertMode);
        } else {
            // The character is tried on a copy first; if the result is too wide, it is dropped and
            // Content and Cursor stay as they were.
            String trial = Shown();
            trial.PutChar(Cursor, c, InsertMode);
            if (Unsigned(TextWidth(trial.Text)) < LimitPx)
                Cursor = Content.PutChar(Cursor, c, InsertMode);
        }
    }
    if (w.KeyCode != 0) HandleKey(w.KeyCode, w.KeyCodeFlags);

    // Tested once after all the edits, so focus, typing, keys and shortened text share the same
    // scrolling.
    if (Cursor != LastCursor) {
        ScrollToCursor();
        Owner->RedrawRect(X1, Y1, X2, Y2);
        LastCursor = Cursor;
    }
}

void TextBox::HandleKey(uint8_t code, KeyFlags flags) {
    const bool pad = KeypadActs(flags);
    const int32_t len = Content.Length();
    bool left = (code == keys::Left) || (code == keys::Pad4 && pad);
    bool right = (code == keys::Right) || (code == keys::Pad6 && pad);
    // In right-to-left text the left arrow must move towards the end, that is, raise Cursor.
    if (TextState.RightToLeft) std::swap(left, right);

    if (code == keys::Backspace) {
        Cursor = Content.DeleteBefore(Cursor);
    } else if (code == keys::Delete || (code == keys::PadDel && pad)) {
        Cursor = Content.DeleteAt(Cursor);
    } else if (code == keys::Home || (code == keys::Pad7 && pad)) {
        Cursor = 0;
    } else if (code == keys::End || (code == keys::Pad1 && pad)) {
        Cursor = len;
    } else if (code == keys::Insert || code == keys::Pad0) {
        // The mode is derived from the lock, not toggled: created with the lock at 1, the box has
        // InsertMode 0 while the lock reads 0 and 1 when it is back at 1. KeypadActs is therefore
        // not needed for Pad0.
        const int32_t lock = (CurKeyFlags & KeyFlagInsert) ? 1 : 0;
        InsertMode = (lock == InsertLock0) ? 1 : 0;
    } else if (left) {
        if (Cursor > 0) --Cursor;
    } else if (right) {
        if (Cursor < len) ++Cursor;
    }
}

// Leaves CurrentSurface clipped to the inside of the frame, so callers hold a CurrentSurfaceGuard.
View TextBox::ClipInsideFrame() const {
    View v;
    GetSurfaceView(&CurrentSurface, &v);
    v.MinX = X1 + 3;
    v.MinY = Y1 + 3;
    v.MaxX = X2 - 3;
    v.MaxY = Y2 - 3;
    ClipSurfaceView(&CurrentSurface, &v);
    GetSurfaceView(&CurrentSurface, &v);
    return v;
}

void TextBox::Draw() {
    CurrentSurfaceGuard guard;
    const GraphCtx& g = *Ctx;
    g.FillBar(X1, Y1, X2, Y2, g.White);
    g.DrawFieldFrame(X1, Y1, X2, Y2);

    View inner = ClipInsideFrame();

    const String s = Shown();
    SetTextColor(g.Black);
    TextState.CursorY = TextCenterYInView(&inner);
    // Scroll counts only while the box is being edited; without the focus the text is drawn at its
    // plain aligned position.
    if (HasFocus && !Limit) {
        TextState.CursorX = TextAlignXInView(&inner, s.Text, 2) + Scroll;
        g.Text(s.Text);
    } else {
        g.TextInView(&inner, s.Text, 2);
    }
}

void TextBox::DrawCaret(Surface* target) {
    if (!HasFocus || !target) return;
    const uint32_t freq = TimerFreq;
    if (freq != 0) {
        // A tenth of a second, but at least one tick at rates below 10 Hz.
        uint32_t period = freq / 10;
        if (period == 0) period = 1;
        // At 1000 ticks a second the period is 100: the caret is hidden for ticks 0 to 99 and
        // shown for 100 to 199. With a zero frequency it is shown steadily.
        if (((TimerTicks / period) & 1) == 0) return;
    }

    CurrentSurfaceGuard guard;
    SetCurrentSurface(target);
    View v = *ContView;
    // Adding the window's position lets the box's own coordinates be used unchanged on target.
    v.OrgX += Owner->X;
    v.OrgY += Owner->Y;
    SetSurfaceView(&CurrentSurface, &v);
    v = ClipInsideFrame();

    const String s = Shown();
    int32_t w = TextWidthN(s.Text, Cursor);
    if (w > 0) ++w;
    const int32_t y = TextCenterYInView(&v);
    TextState.CursorY = y;
    const int32_t lower = y + TextState.CenterOffset;
    const int32_t upper = y + TextState.TopOffset;
    // Matches ScrollToCursor: in its example w is 151 here, so x is 103 and the caret's second
    // column, 104, is the last one inside the clip (X2 - 3).
    const int32_t x = TextState.RightToLeft ? X2 - 4 + Scroll - w : X1 + 3 + Scroll + w;
    Owner->Owner->NoteCaret(CurrentSurface, x, std::min(lower, upper), x + 1, std::max(lower, upper));
    Ctx->FillBar(x, lower, x + 1, upper, Ctx->Black);
}
