// The image area's two callbacks without the widget: drawing the shown image
// into the current surface, and the per-frame scroll and pan from the input
// state the widget and the drivers report.
#pragma once

#include <cstdint>

// Paints the image area, whose inner view is the current surface's clip
// window with the origin at the view's origin: background fills it when no
// image is shown or the image does not cover it; the shown image (or its
// zoom-smoothed copy) goes in with its top row at the view's top row when
// ScrollPos is 0.
void DrawImageArea(uint32_t background);
// Whether DrawImageArea, as things stand, paints every pixel of a view
// whose clip window is (minX, minY)-(maxX, maxY): it fills the view, or the
// picture covers it.
bool ImageAreaPaintsView(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);

// One arrow key as the frame sees it.
struct ScrollKey {
    bool Counts;          // held (IsKeyDown) while the image area has the focus
    uint32_t HeldTicks;   // GetKeyHeldTicks of the key
};

// The input of one frame of the image area.
struct ScrollFrame {
    int32_t ViewWidth, ViewHeight;   // inner view, inclusive bounds + 1
    ScrollKey Up, Down, Left, Right; // 0xC8, 0xD0, 0xCB, 0xCD
    uint32_t TimerFreq;
    int32_t WheelCount;              // of CurMouse
    bool Inside;                     // the pointer was over the area at its scan
    bool Pressed;                    // the area holds the left-button press
    bool RightButton;                // bit 1 of the CurMouse buttons
    int32_t PressX, PressY;          // where the press began (screen pixels)
    int32_t PointerX, PointerY;      // CurMouse position
};

// Moves the picture for one frame: scrolls in the fit modes (keys, wheel,
// drag, page change after the configured waits at the edges), pans within
// PanLimits in As Is. May show the next or previous image. True when the
// area must be repainted (its Redraw); RedrawPending is consumed then.
bool ScrollImageArea(const ScrollFrame& frame);
