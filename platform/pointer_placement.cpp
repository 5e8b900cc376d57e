// The window's geometry: the shown page and the page pixel under a point.
#include "platform/pointer_placement.h"

#include <algorithm>
#include <cmath>

// Scales the page by the tighter of the two axis ratios and centres it; PagePixelAt then maps a
// point back through that rectangle, one axis at a time.
ShownRect FitPage(int outW, int outH, int pageW, int pageH) {
    ShownRect r;
    if (pageW <= 0 || pageH <= 0) return r;
    const double scale = std::min(static_cast<double>(outW) / pageW, static_cast<double>(outH) / pageH);
    r.W = std::max(1, static_cast<int>(pageW * scale));
    r.H = std::max(1, static_cast<int>(pageH * scale));
    r.X = (outW - r.W) / 2;
    r.Y = (outH - r.H) / 2;
    return r;
}

namespace {

int PixelOnAxis(double at, int start, int shown, int page) {
    if (shown <= 0 || page <= 0) return 0;
    // With start 100, shown 1280 and page 640, at 103.5 gives 1.75, so pixel 1.
    const double p = std::floor((at - start) * page / shown);
    // Clamping before the cast keeps far-off points within int range.
    return static_cast<int>(std::clamp(p, 0.0, static_cast<double>(page - 1)));
}

}  // namespace

void PagePixelAt(double x, double y, const ShownRect& shown, int pageW, int pageH, int* px, int* py) {
    *px = PixelOnAxis(x, shown.X, shown.W, pageW);
    *py = PixelOnAxis(y, shown.Y, shown.H, pageH);
}
