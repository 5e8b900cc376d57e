// The arithmetic that fits an image of W x H pixels into the image area for
// a display mode, and the number of smoothing passes each scale asks for.
#pragma once

#include <cstdint>

// The allowed origins of the shown image in As Is mode.
struct PanRange {
    int32_t MinX, MaxX, MinY, MaxY;
};

struct ImageFit {
    float Scale;      // single precision, 1.0 in As Is
    int32_t Width;    // size of the shown image (the image's own in As Is);
    int32_t Height;   // in the fit modes never below 2, the smallest surface
    int32_t OrgX;     // origin given to the shown image
    int32_t OrgY;
    PanRange Pan;     // As Is only; all 0 in the fit modes
};

// mode 2 is As Is; every other value fits (1 Fit View, else Fit Width).
ImageFit FitImage(int32_t mode, int32_t width, int32_t height, int32_t viewWidth, int32_t viewHeight);

// The zoom percentage shown for a scale: trunc(scale x 100).
int32_t ZoomPercent(float scale);

// 3 x 3 passes over the full-size image before it is scaled down: 0 unless
// down-size smoothing is on and scale <= t1; then 2 when scale <= t2, else 1.
int32_t DownSizePasses(float scale);
// Passes that make the zoom-smoothed copy: 0 unless zoom smoothing is on and
// zoom >= z1; then 2 when zoom >= z2, else 1.
int32_t ZoomPasses(float zoom);
