// The mouse driver: an event handler registered with the int 33h driver
// through a real-mode callback integrates the raw mickey counts into a
// pixel position (y upward) with its own speeds and carried remainders,
// clamps it, sums the wheel and can queue the events.
#pragma once

#include "graphics/surface.h"

#include <cstdint>

struct MouseState {
    int32_t X;
    int32_t Y;            // upward
    int32_t Wheel;        // running sum of the wheel's signed steps
    int32_t Buttons;      // bit 0 left, bit 1 right, bit 2 middle
    uint32_t SpeedX;      // mickeys per 32 pixels, at least 32
    uint32_t SpeedY;
    int32_t LastCountX;   // the driver's running mickey counts at the previous event
    int32_t LastCountY;
    int32_t RemainderX;   // signed remainders carried between divisions
    int32_t RemainderY;
    int32_t FirstEvent;   // 1 until the first event after installation
};

struct MouseEvent {
    int32_t X;
    int32_t Y;
    int32_t Wheel;        // 0 when no wheel was found
    int32_t Buttons;
    int32_t Mask;         // bit 0 moved, bits 1-6 presses and releases, bit 7 wheel
};

// Written by the mouse handler only; others read it.
extern MouseState CurMouse;
// The clamp window; all zero until SetMouseView.
extern View CurMouseView;

int InstallMouse();   // -1 installed, 0 no mouse driver or a step failed
void RemoveMouse();   // harmless when not installed
int MouseHasWheel();

void SetMouseView(const View* view);
void GetMouseView(View* out);
void SetMouseOrigin(int x, int y);
void SetMousePos(int x, int y);
void SetMouseSpeed(unsigned sx, unsigned sy);

void EnableMouseQueue();
void DisableMouseQueue();
void ClearMouseQueue();
int PopMouseEvent(MouseEvent* out);
