// The image area's scroll and pan state, and the arithmetic of its per-frame
// movement that needs no widget: held times, line steps and speeds, the
// continuous positions of a held key and the clamps.
#pragma once

#include "viewer/image_fit.h"

#include <cstdint>

extern int32_t ScrollPos;      // fit modes: how far the image is scrolled down
extern int32_t ScrollMax;      // ShownImage height - view height
extern int32_t UpPressPos;     // ScrollPos at the first step of the Up press
extern int32_t DownPressPos;
extern float HeldUp;
extern float HeldDown;
extern float UpOffset;         // held seconds used up by page changes
extern float DownOffset;
extern float TopEdgeTime;
extern float BottomEdgeTime;
extern bool UpFirstStep;       // a first one-line step is still due
extern bool DownFirstStep;
extern bool LeftFirstStep;
extern bool RightFirstStep;
extern bool TopEdgeArmed;
extern bool BottomEdgeArmed;
extern int32_t PanStartX;
extern int32_t PanStartY;
extern int32_t DragDoneX;
extern int32_t DragDoneY;
extern PanRange PanLimits;     // As Is: allowed origins of ShownImage
extern int32_t LastWheelCount;

// Seconds a key has been held: ticks / freq as a real quotient (0 for a
// rate of 0).
float HeldSeconds(uint32_t ticks, uint32_t freq);

// A configured wait in seconds made safe to compare held times against:
// not a number gives 0, and the value is held to 0 .. kMaxWaitSeconds.
constexpr float kMaxWaitSeconds = 3600.0f;
float WaitSeconds(float configured);

// One line step and the continuous speed (pixels per second) along a view
// extent: extent / 25 (at least 1) and extent / 2 (at least 10).
int32_t LineStep(int32_t extent);
int32_t ScrollSpeed(int32_t extent);

// Position of a held key after the start wait s: trunc(start + direction x
// (t - s) x speed), formed in double precision. start is the position after
// the first step; direction +1 or -1.
int32_t HeldPosition(int32_t start, int32_t direction, float t, float s, int32_t speed);

// The sign of the wheel's movement since the last scan: +1, -1 or 0.
int32_t WheelStep(int32_t count, int32_t last);
