// What the check box and the option button share: the layout of the
// indicator, the caption and the focus mark (mirrored for right-to-left
// text), the common drawing frame, and the focus moves, which work both
// directly in a window and inside a container box.
#pragma once

#include "gui/child.h"
#include "gui/current_surface_guard.h"

#include <cstdint>

struct ToggleLayout {
    int32_t A, B;             // lower-left corner of the 13 x 13 indicator
    int32_t TextX, TextY;     // text cursor of the caption
    int32_t FocusX1, FocusY1, FocusX2, FocusY2;  // dotted focus mark
};

ToggleLayout LayToggle(const Child& widget, const char* caption);

// Draws the face and runs indicator(layout) between it and the focus mark
// and caption. The current surface is saved and restored.
template <class Indicator>
void DrawToggle(const Child& widget, const char* caption, Indicator&& indicator);

// The focus moves of both classes. KillFocus resets the face (through
// normalFace) in a box always, directly in a window when resetFace is set.
void ToggleSetFocus(Child& widget);
void ToggleKillFocus(Child& widget, uint8_t& normalFace, bool resetFace);

// At the end of a scan: the face goes grey (normalFace 0) while the left
// button is held down inside the widget and back when it is not. True when
// the face changed.
bool ToggleTrackFace(const Child& widget, uint8_t& normalFace);

// The parts DrawToggle is made of: the face with the clip narrowed to the
// widget, then the focus mark and the caption.
void BeginToggleDraw(const Child& widget);
void EndToggleDraw(const Child& widget, const char* caption, const ToggleLayout& layout);

template <class Indicator>
void DrawToggle(const Child& widget, const char* caption, Indicator&& indicator) {
    CurrentSurfaceGuard guard;
    BeginToggleDraw(widget);
    const ToggleLayout layout = LayToggle(widget, caption);
    indicator(layout);
    EndToggleDraw(widget, caption, layout);
}
