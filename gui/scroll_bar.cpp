// Scroll bars: geometry, drawing, the per-frame scan with its press states
// and auto-repeat, the keys and the setters.
#include "gui/scroll_bar.h"

#include "gui/thumb_mapping.h"
#include "gui/window.h"
#include "input/key_codes.h"
#include "input/mouse.h"

namespace {

constexpr float kRepeatSpeed = 15.0f;  // auto-repeat steps a second
constexpr double kRepeatDelay = 0.5;   // seconds before the repeat starts

}  // namespace

ScrollBar::ScrollBar(int x1, int y1, int x2, int y2, Window* window, int32_t min,
                     int32_t max, bool vertical)
    : Child(x1, y1, x2, y2, window), Vertical(vertical) {
    // Equal limits are allowed and leave a single value.
    if (max < min) max = min;  // an empty range would divide by zero
    Min = min;
    Max = max;
    // Both start equal, so the first scan does not take the initial value for a change and report
    // it.
    Value = ReportedValue = min;
    if (Vertical) {
        // The lengths match the track that Draw fills: Y1 + 15 to Y2 - 15 here, X1 + 13 to X2 - 15
        // for a horizontal bar. Y grows upwards, so the decrease arrow of a vertical bar sits at
        // the top, by Y2.
        TrackLen = Y2 - Y1 - 30;
        DecX = X2 - 14;
        DecY = Y2 - 14;
        IncX = X2 - 14;
        IncY = Y1 + 2;
    } else {
        TrackLen = X2 - X1 - 28;
        DecX = X1;
        DecY = Y1 + 2;
        IncX = X2 - 14;
        IncY = Y1 + 2;
    }
    ComputeThumbLen();
    Child::Redraw();
}

void ScrollBar::ComputeThumbLen() {
    // Counted in 64 bits, since the number of values in a full int32_t range does not fit in 32.
    int64_t values = int64_t{Max} - Min + 1;
    int64_t len = TrackLen / values;
    // The thumb is one value's share of the track but at least 8 pixels. A track of 170 gives 17
    // for the range 0 to 9, and 8 for 0 to 99, where the share is only 1. The minimum also keeps
    // the page division by ThumbLen away from zero.
    ThumbLen = len <= 7 ? 8 : static_cast<int32_t>(len);
}

int32_t ScrollBar::ThumbPosOf(int32_t value) const {
    int32_t room = TrackLen - ThumbLen;
    int32_t p = ThumbPosOfValue(value, Min, Max, room);
    // A value the application stored out of range keeps the thumb on the track.
    if (p > room) p = room;
    // This test must come last: on a track shorter than the thumb, room is negative and the test
    // above would leave the position below zero.
    if (p < 0) p = 0;
    return p;
}

int32_t ScrollBar::ValueOf(int32_t pos) const {
    return ValueOfThumbPos(pos, Min, Max, TrackLen - ThumbLen);
}

void ScrollBar::GetRange(int32_t* min, int32_t* max) const {
    if (min) *min = Min;
    if (max) *max = Max;
}

// A page is (Max - Min) / (TrackLen / ThumbLen) values; a range smaller than
// a page goes straight to the end. A bar with no room for its thumb counts
// one page per track, so its page is the whole range.
void ScrollBar::PageBack() {
    int64_t q = TrackLen / ThumbLen;
    if (q < 1) q = 1;
    int64_t r = int64_t{Max} - Min;
    // From here on r / q is at least 1, so a page always moves. With TrackLen 170, ThumbLen 8 and
    // the range 0 to 99, q is 21 and a page is 99 / 21 = 4 values: 50 goes back to 46, and 2 stops
    // at 0.
    if (r < q) {
        Value = Min;
        return;
    }
    int64_t v = int64_t{Value} - r / q;
    Value = v < Min ? Min : static_cast<int32_t>(v);
}

void ScrollBar::PageForward() {
    int64_t q = TrackLen / ThumbLen;
    if (q < 1) q = 1;
    int64_t r = int64_t{Max} - Min;
    if (r < q) {
        Value = Max;
        return;
    }
    // The sum is formed in 64 bits and then limited, so a value near the top of int32_t cannot
    // overflow.
    int64_t v = int64_t{Value} + r / q;
    Value = v > Max ? Max : static_cast<int32_t>(v);
}

// Handles one arrow button for one scan: steps the value when a step is due and there is room,
// sets the pressed look, and returns whether a repaint is needed. Off the arrow only the look is
// reset, so the press can slide back on and go on stepping.
bool ScrollBar::StepArrow(bool onArrow, uint8_t& look, int32_t step, bool due) {
    bool redraw = false;
    if (onArrow) {
        const bool room = step > 0 ? Value < Max : Value > Min;
        if (room && due) {
            Value += step;
            // The immediate step of this press is used up; further ones wait for the repeat timer.
            FirstStep = 0;
            redraw = true;
        }
        if (!look) redraw = true;
        look = 1;
    } else {
        if (look) redraw = true;
        look = 0;
    }
    return redraw;
}

void ScrollBar::SetFocus() {
    Child::SetFocus();
    Redraw();
}

void ScrollBar::KillFocus() {
    Child::KillFocus();
    Redraw();
}

void ScrollBar::Draw() {
    const GraphCtx& c = *Ctx;
    const int32_t p = ThumbPos, l = ThumbLen;
    if (Vertical) {
        c.DrawArrowButtonUp(DecX, DecY, DecLook);
        c.FillBar(X2 - 14, Y1 + 15, X2 - 2, Y2 - 15, c.PaleGrey);
        c.DrawArrowButtonDown(IncX, IncY, IncLook);
        // ThumbPos counts down from the top of a vertical track, so it is subtracted from Y2 - 15;
        // the horizontal branch adds it to X1 + 13. PointerOnThumb uses the same rectangles and
        // must change together with these.
        c.FillBar(X2 - 14, Y2 - 15 - p - l, X2 - 2, Y2 - 15 - p, c.LightGrey);
        if (HasFocus)
            c.PatternRect(X2 - 12, Y2 - 13 - p - l, X2 - 4, Y2 - 17 - p, c.Black, 0xAAAAAAAAu);
        c.DrawRaisedFrame(X2 - 14, Y2 - 15 - p - l, X2 - 2, Y2 - 15 - p);
    } else {
        c.DrawArrowButtonLeft(DecX, DecY, DecLook);
        c.FillBar(X1 + 13, Y1 + 2, X2 - 15, Y1 + 14, c.PaleGrey);
        c.DrawArrowButtonRight(IncX, IncY, IncLook);
        c.FillBar(X1 + 13 + p, Y1 + 2, X1 + 13 + p + l, Y1 + 14, c.LightGrey);
        if (HasFocus)
            c.PatternRect(X1 + 15 + p, Y1 + 4, X1 + 11 + p + l, Y1 + 12, c.Black, 0xAAAAAAAAu);
        c.DrawRaisedFrame(X1 + 13 + p, Y1 + 2, X1 + 13 + p + l, Y1 + 14);
    }
}

void ScrollBar::PointerPosition(int32_t* mx, int32_t* my) const {
    *mx = CurMouse.X - Owner->X - ContView->OrgX;
    *my = CurMouse.Y - Owner->Y - ContView->OrgY;
}

bool ScrollBar::PointerOnThumb(int32_t mx, int32_t my) const {
    if (Vertical)
        return GraphCtx::PointInRect(X2 - 14, Y2 - 15 - ThumbPos - ThumbLen, X2 - 2,
                                     Y2 - 15 - ThumbPos, mx, my);
    return GraphCtx::PointInRect(X1 + 13 + ThumbPos, Y1 + 2, X1 + 13 + ThumbPos + ThumbLen,
                                 Y1 + 14, mx, my);
}

void ScrollBar::StartDrag(int32_t mx, int32_t my) {
    ThumbDrag = 1;
    DragMouseX = mx;
    DragMouseY = my;
    // The drag is measured from this position and the stored mouse point, so the thumb does not
    // jump to the pointer when it is grabbed away from its edge.
    DragThumbPos = ThumbPos;
}

// Returns true for any key the bar uses, even when the value already stands at its limit, so that
// Scan consumes it; other keys stay in the window's KeyCode.
bool ScrollBar::HandleKey(uint8_t key) {
    const uint8_t dec = Vertical ? keys::Up : keys::Left;
    const uint8_t inc = Vertical ? keys::Down : keys::Right;
    if (key == keys::Home) {
        Value = Min;
    } else if (key == keys::End) {
        Value = Max;
    } else if (key == keys::PageUp) {
        PageBack();
    } else if (key == keys::PageDown) {
        PageForward();
    } else if (key == dec) {
        if (Value > Min) --Value;
    } else if (key == inc) {
        if (Value < Max) ++Value;
    } else {
        return false;
    }
    return true;
}

bool ScrollBar::DragTo(int32_t p) {
    if (p == ThumbPos) return false;
    const int32_t room = TrackLen - ThumbLen;
    if (p > room) p = room;
    if (p < 0) p = 0;
    // The pixel is turned into a value and back into a pixel, so with few values the thumb moves
    // in jumps and rests only where a value lies.
    Value = ValueOf(p);
    ThumbPos = ThumbPosOf(Value);  // the thumb snaps to the value's place
    return true;
}

void ScrollBar::Scan() {
    Child::Scan();
    int32_t mx, my;
    PointerPosition(&mx, &my);
    bool redraw = false;
    bool ticked = false;

    if (Pressed) {
        if (!HasFocus) SetFocus();
        // The target is chosen once per press and kept until the release, so a drag stays a drag
        // when the pointer leaves the thumb.
        if (!DecHeld && !IncHeld && !TrackHeld && !ThumbDrag) {
            if (GraphCtx::PointInRect(IncX, IncY, IncX + 12, IncY + 12, mx, my))
                IncHeld = 1;
            else if (GraphCtx::PointInRect(DecX, DecY, DecX + 12, DecY + 12, mx, my))
                DecHeld = 1;
            else if (PointerOnThumb(mx, my))
                StartDrag(mx, my);
            else
                TrackHeld = 1;
            InitSyncTimer(&RepeatTimer, &RepeatCount, kRepeatSpeed);
            // Makes the first step due in this very scan, without waiting for the repeat delay.
            FirstStep = 1;
            Redraw();
        }
        const int before = RepeatCount;
        AdvanceSyncTimer(&RepeatTimer, &RepeatCount);
        // A changed count means that at least one repeat period has passed since the last scan;
        // several periods still give a single step.
        ticked = RepeatCount != before;
        HoldTime = static_cast<float>(GetSyncTimerElapsed(&RepeatTimer));
    }
    // Holding gives one step at once, nothing until half a second has passed, then up to 15 a
    // second. The result is taken before the steps below clear FirstStep, so it stays the same
    // throughout this scan.
    const bool due = FirstStep || (ticked && HoldTime > kRepeatDelay);

    if (HasFocus) {
        if (Owner->KeyCode && HandleKey(Owner->KeyCode)) {
            Owner->KeyCode = 0;
            redraw = true;
        }

        // Arrow buttons step while the press stays on them.
        const bool buttonDue = due || TimerFreq == 0;
        const bool onInc =
            Inside && IncHeld && GraphCtx::PointInRect(IncX, IncY, IncX + 12, IncY + 12, mx, my);
        if (StepArrow(onInc, IncLook, +1, buttonDue)) redraw = true;
        const bool onDec =
            Inside && DecHeld && GraphCtx::PointInRect(DecX, DecY, DecX + 12, DecY + 12, mx, my);
        if (StepArrow(onDec, DecLook, -1, buttonDue)) redraw = true;

        // With a single value there is nowhere to drag to.
        if (ThumbDrag && Max > Min) {
            // Moving down lowers y but raises the position, hence the swapped signs. A vertical
            // drag from position 40 begun at y = 100 reaches 50 when the mouse is at y = 90.
            const int32_t p = Vertical ? DragThumbPos + DragMouseY - my
                                       : DragThumbPos + mx - DragMouseX;
            if (DragTo(p)) redraw = true;
        }

        if (TrackHeld) {
            const int32_t old = Value;
            const bool onThumb = PointerOnThumb(mx, my);
            // Paging has brought the thumb under the pointer, so the press turns into a drag
            // instead of paging past it. A horizontal bar makes the change only when a step is
            // due.
            if (onThumb && (due || Vertical)) {
                TrackHeld = 0;
                StartDrag(mx, my);
            } else if (due) {
                // True when the pointer is above a vertical thumb or left of a horizontal one, the
                // side of the smaller values.
                const bool back = Vertical ? my >= Y2 - 15 - ThumbPos : mx <= X1 + 12 + ThumbPos;
                if (back)
                    PageBack();
                else
                    PageForward();
            }
            if (due) FirstStep = 0;
            if (Value != old || Vertical) redraw = true;
        }
    }

    if (!Pressed) {
        // The release ends all held states together, which lets the next press choose its target
        // afresh.
        DecHeld = IncHeld = TrackHeld = ThumbDrag = 0;
        redraw = true;
    }

    // Keys, arrows, paging and dragging only change Value; this comparison gathers them into at
    // most one report per scan. It also notices a value that was stored directly from outside.
    if (Value != ReportedValue) {
        ThumbPos = ThumbPosOf(Value);
        if (redraw) Redraw();
        // Updated before the callback, since the bar may not be there afterwards.
        ReportedValue = Value;
        if (OnValue) OnValue(Value);  // may destroy the bar: nothing after it
        return;
    }
    if (redraw) Redraw();
}

void ScrollBar::SetValueAndReport(int32_t v) {
    ReportedValue = Value;
    if (v == Value) {
        Redraw();
        return;
    }
    const int32_t old = Value;
    Value = ClampValue(v, Min, Max);
    // A second test is needed after limiting: asking for 150 while standing at 100 in a range of 0
    // to 100 changes nothing and is not reported.
    if (Value == old) {
        Redraw();
        return;
    }
    ThumbPos = ThumbPosOf(Value);
    Redraw();
    // Watched because the repaint after it would touch a bar that the callback destroyed.
    if (OnValue && !CallWatched(Watch, [&] { OnValue(Value); })) return;
    Redraw();
}

void ScrollBar::AssignValue(int32_t v) {
    ReportedValue = Value;
    // An unchanged value costs no repaint here, unlike in SetValueAndReport.
    if (v == Value) return;
    const int32_t old = Value;
    Value = ClampValue(v, Min, Max);
    if (Value == old) return;
    ThumbPos = ThumbPosOf(Value);
    Redraw();
    if (OnValue) OnValue(Value);
}

void ScrollBar::ChangeRange(int32_t min, int32_t max) {
    if (max < min) max = min;  // an empty range would divide by zero
    if (min == Min && max == Max) return;
    Min = min;
    Max = max;
    // The thumb length must be renewed first, because ThumbPosOf works out the free track from it.
    ComputeThumbLen();
    const int32_t old = Value;
    // A value outside the new range is pulled to the nearer limit and reported: at 80, a change to
    // 0 to 50 leaves 50 and calls OnValue(50).
    Value = ClampValue(Value, Min, Max);
    ThumbPos = ThumbPosOf(Value);
    Redraw();
    if (Value != old && OnValue) OnValue(Value);
}

// The height is fixed at y + 16, which places the 12-pixel arrows and the thumb from 2 to 14
// pixels above y.
HzScrollBar::HzScrollBar(int x1, int x2, int y, Window* window, int32_t min, int32_t max)
    : ScrollBar(x1, y, x2, y + 16, window, min, max, false) {}

void HzScrollBar::SetRange(int32_t min, int32_t max) {
    ReportedValue = Value;
    ChangeRange(min, max);
}

// The width is fixed at x + 16, so the arrows and the thumb, placed from X2 - 14 to X2 - 2, run
// from x + 2 to x + 14.
VtScrollBar::VtScrollBar(int x, int y1, int y2, Window* window, int32_t min, int32_t max)
    : ScrollBar(x, y1, x + 16, y2, window, min, max, true) {}
