// Where the window front end shows the visible page, and which of the
// page's pixels lies under a point of the window.
#pragma once

struct ShownRect {
    int X = 0, Y = 0, W = 0, H = 0;
};

// A page of pageW x pageH pixels scaled to fit an output of outW x outH
// pixels, its aspect ratio kept, centred.
ShownRect FitPage(int outW, int outH, int pageW, int pageH);

// The page pixel (counted from the top-left) under the output point (x, y),
// in output pixels with (0.5, 0.5) the centre of the top-left one; the
// nearest edge pixel when the point lies beside the page.
void PagePixelAt(double x, double y, const ShownRect& shown, int pageW, int pageH, int* px, int* py);
