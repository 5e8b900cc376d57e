// The About box's text and placement, without the window: the lines with
// their colours, and their drawing into the current view.
#pragma once

#include "gui/text_string.h"

#include <cstdint>
#include <vector>

struct AboutLine {
    uint32_t Color;  // RGB565
    String Text;
};

// The lines from top to bottom; the last, "Current Image Inf: ...", only while
// an image is shown. white is the colour of the first (empty) line.
std::vector<AboutLine> AboutTextLines(uint32_t white);

// Fills the current view with black, homes the text cursor and prints the
// lines centred, each in its colour.
void DrawAboutLines(uint32_t black, uint32_t white);

// Bottom-left corner of the 400 x 270 window on a screen of the given size.
void AboutWindowPosition(uint32_t screenWidth, uint32_t screenHeight, int32_t* x, int32_t* y);
