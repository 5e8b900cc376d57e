// Scroll bars: a horizontal one (left arrow button, track, thumb, right
// arrow button) and its vertical twin (minimum at the top). Each holds an
// integer Value in Min .. Max and reports every change through OnValue with
// the new value. The arrow buttons and the track auto-repeat while held,
// the thumb can be dragged and keys move the value. Everything is polled
// from Scan; the bars live directly in a window, never in a container box.
//
// A bar too short for its thumb keeps the thumb at the track's start and
// pages straight to Min or Max; a range given with max below min is taken
// as the single value min.
#pragma once

#include "gui/child.h"
#include "gui/destroy_watch.h"
#include "input/timer.h"

#include <cstdint>

class Window;

// The record and behaviour the two bars share; Vertical picks the axis.
class ScrollBar : public Child {
public:
    int32_t TrackLen = 0;       // pixels the thumb travels in
    int32_t ThumbPos = 0;       // thumb offset from the track's minimum end
    int32_t ThumbLen = 8;
    int32_t ReportedValue = 0;  // value as last seen by the scan's change test
    int32_t Min = 0, Max = 0;
    int32_t Value = 0;
    uint8_t DecLook = 0, IncLook = 0;  // arrow button drawn pressed
    uint8_t DecHeld = 0, IncHeld = 0;  // the press began on that button
    uint8_t TrackHeld = 0;             // the press began on the track
    uint8_t ThumbDrag = 0;             // the press drags the thumb
    uint8_t FirstStep = 0;             // the next repeat step is due at once
    int32_t DecX = 0, DecY = 0;        // lower-left corners of the buttons
    int32_t IncX = 0, IncY = 0;
    int32_t DragMouseX = 0, DragMouseY = 0;  // pointer when the drag began
    int32_t DragThumbPos = 0;
    int RepeatCount = 0;        // whole units counted by RepeatTimer
    float HoldTime = 0;         // seconds since the press began
    SyncTimer RepeatTimer{};    // 15 units a second from each press
    void (*OnValue)(int32_t value) = nullptr;

    int32_t GetValue() const { return Value; }
    void GetRange(int32_t* min, int32_t* max) const;
    // Move Value by a page; the next scan reports and draws the change.
    void PageBack();
    void PageForward();

    void SetFocus() override;
    void KillFocus() override;
    void Draw() override;
    void Scan() override;

protected:
    ScrollBar(int x1, int y1, int x2, int y2, Window* window, int32_t min, int32_t max,
              bool vertical);

    // The setters behind both bars' SetValue, operator= and SetRange.
    void SetValueAndReport(int32_t v);
    void AssignValue(int32_t v);
    void ChangeRange(int32_t min, int32_t max);

private:
    const bool Vertical;
    DestroyWatch Watch;

    void ComputeThumbLen();
    int32_t ThumbPosOf(int32_t value) const;
    int32_t ValueOf(int32_t pos) const;
    bool PointerOnThumb(int32_t mx, int32_t my) const;
    void StartDrag(int32_t mx, int32_t my);
    bool HandleKey(uint8_t key);
    // One arrow button in a scan: while the press stays on it, it looks
    // pressed and, when a step is due and there is room, moves Value by step
    // (+1 or -1); off it, it looks raised. True when it must be redrawn.
    bool StepArrow(bool onArrow, uint8_t& look, int32_t step, bool due);
    // The thumb follows a drag to pointer-derived position p; true on a move.
    bool DragTo(int32_t p);
    void PointerPosition(int32_t* mx, int32_t* my) const;
};

class HzScrollBar : public ScrollBar {
public:
    // Over x1 .. x2 by y .. y + 16 in the window's client area.
    HzScrollBar(int x1, int x2, int y, Window* window, int32_t min, int32_t max);

    void SetValue(int32_t v) { SetValueAndReport(v); }
    HzScrollBar& operator=(int32_t v) {
        AssignValue(v);
        return *this;
    }
    // Takes ReportedValue to the current value first, in every case.
    void SetRange(int32_t min, int32_t max);
};

class VtScrollBar : public ScrollBar {
public:
    // Over x .. x + 16 by y1 .. y2 in the window's client area.
    VtScrollBar(int x, int y1, int y2, Window* window, int32_t min, int32_t max);

    void SetValue(int32_t v) { SetValueAndReport(v); }
    VtScrollBar& operator=(int32_t v) {
        AssignValue(v);
        return *this;
    }
    void SetRange(int32_t min, int32_t max) { ChangeRange(min, max); }
};
