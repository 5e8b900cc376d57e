// The value and thumb mapping shared by the scroll bars and the slider: a
// thumb travels m pixels (track length minus thumb length) while the value
// goes from Min to Max. Computed in floating point, truncated toward zero.
// A thumb with no room (m <= 0) or a range of one value stays at 0, and a
// position maps to Min, so no division by zero or by a negative length.
#pragma once

#include <cstdint>

inline int32_t ThumbPosOfValue(int32_t value, int32_t min, int32_t max, int32_t room) {
    if (max <= min || room <= 0) return 0;
    double p = (static_cast<double>(value) - min) * room / (static_cast<double>(max) - min);
    return static_cast<int32_t>(p);
}

inline int32_t ValueOfThumbPos(int32_t pos, int32_t min, int32_t max, int32_t room) {
    if (max <= min || room <= 0) return min;
    double v = static_cast<double>(min) + static_cast<double>(pos) * (static_cast<double>(max) - min) / room;
    return static_cast<int32_t>(v);
}

inline int32_t ClampValue(int32_t v, int32_t min, int32_t max) {
    return v < min ? min : (v > max ? max : v);
}
