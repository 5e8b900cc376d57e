#include "viewer/image_fit.h"

#include "viewer/config.h"

#include <algorithm>

namespace {

// The smallest side of a surface. A fitted side never goes below it, so a
// long, thin image keeps a strip on the screen instead of rounding to no
// rows (or columns) at all.
constexpr int32_t kMinFittedSide = 2;

// trunc(n x scale), the product of the integer and the float formed exactly.
int32_t Scaled(int32_t n, float scale) {
    const double p = static_cast<double>(n) * static_cast<double>(scale);
    // The negated test also catches NaN, which must not reach the integer cast.
    if (!(p < 2147483647.0)) return INT32_MAX;  // refused later as too large
    return static_cast<int32_t>(p);
}

int32_t FittedSide(int32_t n, float scale) { return std::max(kMinFittedSide, Scaled(n, scale)); }

float Quotient(int32_t a, int32_t b) {
    return static_cast<float>(static_cast<double>(a) / static_cast<double>(b));
}

}  // namespace

ImageFit FitImage(int32_t mode, int32_t w, int32_t h, int32_t viewW, int32_t viewH) {
    ImageFit f{1.0f, 0, 0, 0, 0, {0, 0, 0, 0}};
    if (w <= 0 || h <= 0) return f;
    if (mode == AsIs) {
        f.Width = w;
        f.Height = h;
        f.OrgX = (w - viewW) / 2;
        f.OrgY = (viewH - h) / 2;
        const int32_t dx = w < viewW ? 0 : (w - viewW) / 2;
        const int32_t dy = h <= viewH ? 0 : (h - viewH) / 2;
        f.Pan = {f.OrgX - dx, f.OrgX + dx, f.OrgY - dy, f.OrgY + dy};
        return f;
    }
    f.Scale = Quotient(viewW, w);
    f.Width = viewW;
    f.Height = FittedSide(h, f.Scale);
    if (mode == FitView) {
        if (f.Height > viewH) {
            f.Scale = Quotient(viewH, h);
            f.Width = FittedSide(w, f.Scale);
            f.Height = FittedSide(h, f.Scale);
            f.OrgX = (f.Width - viewW) / 2;
        } else {
            f.OrgY = (viewH - f.Height) / 2;
        }
    }
    return f;
}

int32_t ZoomPercent(float scale) {
    const double p = static_cast<double>(scale) * 100.0;
    if (!(p < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(p);
}

int32_t DownSizePasses(float scale) {
    const ViewerConfigRecord::Thresholds& t = ViewerConfig.SmoothDownSize;
    if (!t.Enabled || !(scale <= t.First)) return 0;
    return scale <= t.Second ? 2 : 1;
}

int32_t ZoomPasses(float zoom) {
    const ViewerConfigRecord::Thresholds& z = ViewerConfig.SmoothZoom;
    if (!z.Enabled || !(zoom >= z.First)) return 0;
    return zoom >= z.Second ? 2 : 1;
}
