// The user-drawn area: a one-pixel outline around an inner area that the
// application paints and reads the mouse and keyboard in through callbacks
// (the viewer's image area, the About box's text area). The inner area's
// drawing origin can be moved (SetInnerView) while what is visible stays the
// inner area.
#pragma once

#include "graphics/surface.h"
#include "gui/child.h"
#include "input/keyboard.h"

#include <cstdint>

class GraphBox : public Child {
public:
    using BoxFn = void (*)(GraphBox* box);
    // Mouse position relative to the inner origin, and the mouse buttons
    // (bit 0 left, bit 1 right).
    using MouseFn = void (*)(int32_t x, int32_t y, int32_t buttons);
    // The window's CharCode or KeyCode byte (write 0 to consume it) and the
    // key flags taken with it.
    using KeyFn = void (*)(unsigned char* code, KeyFlags flags);

    uint32_t FrameColour = 0;
    View Inner{};            // inside the outline, origin moved by the inner offset
    uint8_t WasInside = 0;
    int32_t MouseX = 0;      // relative to Inner's origin, updated every scan
    int32_t MouseY = 0;
    uint8_t ShowFocus = 0;   // draw the dotted focus mark while focused
    BoxFn OnScan = nullptr;  // every scan, the inner area current
    MouseFn OnEnter = nullptr;
    MouseFn OnLeave = nullptr;
    BoxFn OnDraw = nullptr;  // paints the inner area
    KeyFn OnChar = nullptr;  // while focused
    KeyFn OnKey = nullptr;   // while focused
    // Whether OnDraw, as things stand, paints every pixel of the inner area.
    bool (*PaintsInner)(const GraphBox* box) = nullptr;

    GraphBox(int x1, int y1, int x2, int y2, Window* window, uint32_t frameColour);
    ~GraphBox() override;

    void SetFocus() override;
    void KillFocus() override;
    void Draw() override;
    void Scan() override;
    // The outline and, when PaintsInner says so, the inner area.
    bool PaintsWholeRect() const override;

    // Moves the inner drawing origin by (dx, dy) from the inner area's
    // bottom-left corner and repaints; nothing when already there.
    void SetInnerView(int32_t dx, int32_t dy);
    void GetInnerOffset(int32_t* dx, int32_t* dy) const;
    // Makes the window's bitmap current with the inner area as the clip
    // window, for drawing outside the callbacks. The caller saves and
    // restores the current surface.
    void BeginDraw();

private:
    bool* DestroyedMark = nullptr;  // set by the destructor while Scan runs
};
