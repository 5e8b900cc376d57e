/*
 * Defines the state that scrolling and panning share, and pure helpers that turn held ticks, waits
 * and wheel counts into steps and positions without touching that state.
 */
#include "viewer/scroll.h"

#include <algorithm>
#include <cmath>

int32_t ScrollPos = 0;
int32_t ScrollMax = 0;
int32_t UpPressPos = 0;
int32_t DownPressPos = 0;
float HeldUp = 0.0f;
float HeldDown = 0.0f;
float UpOffset = 0.0f;
float DownOffset = 0.0f;
float TopEdgeTime = 0.0f;
float BottomEdgeTime = 0.0f;
bool UpFirstStep = true;
bool DownFirstStep = true;
bool LeftFirstStep = true;
bool RightFirstStep = true;
bool TopEdgeArmed = true;
bool BottomEdgeArmed = true;
int32_t PanStartX = 0;
int32_t PanStartY = 0;
int32_t DragDoneX = 0;
int32_t DragDoneY = 0;
PanRange PanLimits{0, 0, 0, 0};
int32_t LastWheelCount = 0;

float HeldSeconds(uint32_t ticks, uint32_t freq) {
    if (freq == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(ticks) / static_cast<double>(freq));
}

float WaitSeconds(float configured) {
    // Tested first because clamp's comparisons are false for NaN and would return it unchanged.
    if (std::isnan(configured)) return 0.0f;
    return std::clamp(configured, 0.0f, kMaxWaitSeconds);
}

int32_t LineStep(int32_t extent) { return std::max(extent / 25, 1); }
int32_t ScrollSpeed(int32_t extent) { return std::max(extent / 2, 10); }

int32_t HeldPosition(int32_t start, int32_t direction, float t, float s, int32_t speed) {
    // From 100, direction -1, t 1.5, s 0.5 and speed 240 the result is -140; the scroll range is
    // not applied here.
    const double moved = (static_cast<double>(t) - static_cast<double>(s)) * speed;
    const double p = static_cast<double>(start) + direction * moved;
    // Clamped before the cast, since converting an out-of-range double to an integer is undefined.
    return static_cast<int32_t>(std::clamp(p, -2147483648.0, 2147483647.0));
}

int32_t WheelStep(int32_t count, int32_t last) { return (count > last) - (count < last); }
