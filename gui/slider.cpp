// The horizontal slider: drawing, the scan with its thumb drag and keys,
// and the setters.
#include "gui/slider.h"

#include "gui/thumb_mapping.h"
#include "gui/window.h"
#include "input/key_codes.h"
#include "input/mouse.h"

// The end stops are 7 pixels wide each, so the track loses 14: with X1 = 10 and X2 = 110, TrackLen
// is 86 and the 8-pixel thumb has 78 pixels to move in. ThumbPos stays at its initial 0, since
// Value starts at min.
HzSlider::HzSlider(int x1, int x2, int y, Window* window, int32_t min, int32_t max)
    : Child(x1, y, x2, y + 16, window) {
    if (max < min) max = min;
    TrackLen = X2 - X1 - 14;
    LeftEndX = X1;
    LeftEndY = Y1 + 2;
    RightEndX = X2 - 7;
    RightEndY = Y1 + 2;
    Min = min;
    Max = max;
    Value = ReportedValue = min;
    Child::Redraw();
}

// The upper bound is applied before the lower one, so a negative room ends at 0: with TrackLen 5
// the room is -3, and the thumb stays at the groove's start.
int32_t HzSlider::ThumbPosOf(int32_t value) const {
    const int32_t room = TrackLen - ThumbLen;
    int32_t p = ThumbPosOfValue(value, Min, Max, room);
    if (p > room) p = room;
    if (p < 0) p = 0;
    return p;
}

// Either pointer may be null when only one limit is wanted.
void HzSlider::GetRange(int32_t* min, int32_t* max) const {
    if (min) *min = Min;
    if (max) *max = Max;
}

void HzSlider::SetFocus() {
    Child::SetFocus();
    Redraw();
}

void HzSlider::KillFocus() {
    Child::KillFocus();
    Redraw();
}

void HzSlider::Draw() {
    const GraphCtx& c = *Ctx;
    const int32_t lx = LeftEndX, ly = LeftEndY, rx = RightEndX, ry = RightEndY;
    const int32_t p = ThumbPos, l = ThumbLen, half = ThumbLen / 2;
    c.DrawRaisedFrame(lx, ly, lx + 6, ly + 12);
    c.DrawRaisedFrame(rx, ry, rx + 6, ry + 12);
    c.DrawHzSeparator(lx + 7, rx - 1, ly + 7);
    // ThumbPos 0 puts the thumb right after the left stop, hence the 7 added here and in the hit
    // test of Scan.
    c.DrawRaisedFrame(lx + p + 7, ly + 6, lx + p + l + 7, ly + 12);
    c.FillBar(lx + p + 9, ly + 6, lx + p + l + 5, ly + 10, c.LightGrey);
    c.Line(lx + p + 8, ly + 6, lx + p + half + 7, ly + 2, c.PaleGrey);
    c.Line(lx + p + 7, ly + 6, lx + p + 7, ly + 6, c.PaleGrey);
    c.Line(lx + p + half + 6, ly + 2, lx + p + l + 6, ly + 6, c.DarkGrey);
    c.Line(lx + p + half + 7, ly + 2, lx + p + l + 7, ly + 6, c.Black);
    if (HasFocus) c.PatternRect(lx + p + 9, ly + 8, lx + p + l + 5, ly + 10, c.Black, 0xAAAAAAAAu);
}

void HzSlider::Scan() {
    Child::Scan();
    const int32_t mx = CurMouse.X - Owner->X - ContView->OrgX;
    const int32_t my = CurMouse.Y - Owner->Y - ContView->OrgY;
    bool redraw = false;

    if (Pressed) {
        if (!HasFocus) SetFocus();
        const int32_t tx = LeftEndX + ThumbPos + 7;
        // The drag starts once, on the thumb, and then lasts until release even if the pointer
        // leaves the thumb. Positions are later computed from this starting point, so rounding
        // does not add up from scan to scan.
        if (!ThumbDrag &&
            GraphCtx::PointInRect(tx, LeftEndY, tx + ThumbLen, LeftEndY + 12, mx, my)) {
            ThumbDrag = 1;
            DragMouseX = mx;
            DragMouseY = my;
            DragThumbPos = ThumbPos;
        }
    }

    if (HasFocus) {
        bool acted = true;
        switch (Owner->KeyCode) {
        case keys::Home: Value = Min; break;
        case keys::End: Value = Max; break;
        case keys::Left: if (Value > Min) --Value; break;
        case keys::Right: if (Value < Max) ++Value; break;
        default: acted = false; break;
        }
        if (acted) {
            // The key is used up even when Value already stands at its limit.
            Owner->KeyCode = 0;
            redraw = true;
        }
        if (ThumbDrag && Max > Min) {
            int32_t p = DragThumbPos + mx - DragMouseX;
            if (p != ThumbPos) {
                const int32_t room = TrackLen - 8;
                if (p > room) p = room;
                if (p < 0) p = 0;
                Value = ValueOfThumbPos(p, Min, Max, room);
                // The thumb snaps to the place of the integer value, so with few values it moves
                // in jumps rather than with each pixel.
                ThumbPos = ThumbPosOf(Value);
                redraw = true;
            }
        }
    }

    if (!Pressed) {
        ThumbDrag = 0;
        redraw = true;
    }

    // Keys, drags and direct writes to Value all meet here. ReportedValue is updated before the
    // callback because the callback may destroy the slider, after which no member may be touched.
    if (Value != ReportedValue) {
        ThumbPos = ThumbPosOf(Value);
        ReportedValue = Value;
        if (OnValue && !CallWatched(Watch, [&] { OnValue(Value); })) return;
    }
    if (redraw) Redraw();
}

void HzSlider::SetValue(int32_t v) {
    if (v == Value) return;
    const int32_t old = Value;
    const int32_t clamped = ClampValue(v, Min, Max);
    // A request beyond the range made at its end changes nothing and is not reported: with Value
    // 10 and Max 10, SetValue(15) returns here.
    if (clamped == old) return;
    Value = clamped;
    ThumbPos = ThumbPosOf(Value);
    ReportedValue = Value;
    if (OnValue && !CallWatched(Watch, [&] { OnValue(Value); })) return;
    Redraw();
}

void HzSlider::SetRange(int32_t min, int32_t max) {
    if (max < min) max = min;
    // This happens even when the range stays the same, so a direct write to Value that Scan has
    // not yet seen counts as reported.
    ReportedValue = Value;
    if (min == Min && max == Max) return;
    TrackLen = RightEndX - 7 - LeftEndX;
    Min = min;
    Max = max;
    ThumbLen = 8;
    const int32_t old = Value;
    Value = ClampValue(Value, Min, Max);
    ThumbPos = ThumbPosOf(Value);
    Redraw();
    // Only a value moved by the new range is reported: 50 in 0 .. 100 becomes 20 under 0 .. 20,
    // and OnValue gets 20.
    if (Value != old && OnValue && !CallWatched(Watch, [&] { OnValue(Value); })) return;
    ReportedValue = Value;
}
