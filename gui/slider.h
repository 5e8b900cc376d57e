// A horizontal slider: a groove between two end stops and a pointer-shaped
// thumb that is dragged or moved by keys. Holds an integer Value in
// Min .. Max and reports every change through OnValue with the new value.
// No paging, no auto-repeat; it lives directly in a window.
//
// A range given with max below min is taken as the single value min; a
// slider too short for its thumb keeps the thumb at the groove's start.
#pragma once

#include "gui/child.h"
#include "gui/destroy_watch.h"

#include <cstdint>

class Window;

class HzSlider : public Child {
public:
    int32_t TrackLen = 0;   // X2 - X1 - 14
    int32_t ThumbPos = 0;
    int32_t ThumbLen = 8;   // always 8
    int32_t ReportedValue = 0;
    int32_t Min = 0, Max = 0;
    int32_t Value = 0;
    uint8_t ThumbDrag = 0;
    int32_t LeftEndX = 0, LeftEndY = 0;    // lower-left corners of the end stops
    int32_t RightEndX = 0, RightEndY = 0;
    int32_t DragMouseX = 0, DragMouseY = 0, DragThumbPos = 0;
    void (*OnValue)(int32_t value) = nullptr;

    // Over x1 .. x2 by y .. y + 16 in the window's client area.
    HzSlider(int x1, int x2, int y, Window* window, int32_t min, int32_t max);

    void SetValue(int32_t v);
    HzSlider& operator=(int32_t v) {
        SetValue(v);
        return *this;
    }
    int32_t GetValue() const { return Value; }
    void SetRange(int32_t min, int32_t max);
    void GetRange(int32_t* min, int32_t* max) const;

    void SetFocus() override;
    void KillFocus() override;
    void Draw() override;
    void Scan() override;

private:
    DestroyWatch Watch;

    int32_t ThumbPosOf(int32_t value) const;
};
