/*
 * Builds the About text as a list of coloured lines and prints it into the current view. The list
 * is rebuilt at each drawing, so the image line follows the state at that moment.
 */
#include "viewer/about_text.h"

#include "graphics/primitives.h"
#include "graphics/text.h"
#include "viewer/show_image.h"

std::vector<AboutLine> AboutTextLines(uint32_t white) {
    std::vector<AboutLine> lines;
    lines.push_back({white, String("\n")});
    lines.push_back({0x07E0, String("ZOLT Viewer 0.41 WIP - DOS Image Viewer\n")});
    lines.push_back({0xFFFF, String("Written by the ZOLT team, December 2026\n\n")});
    lines.push_back({0xFFFF, String("Developped using :\n")});
    lines.push_back({0x001F, String("ZOLT ") + "1.16" + " WIP & ZOLT+ " + "0.31" + " WIP\n"});
    lines.push_back({0xFFFF, String("http://zolt.example/\n")});
    lines.push_back({0x001F, String("GNU C++ compiler and CMake\n")});
    lines.push_back({0xFFFF, String("gcc.gnu.org - cmake.org\n")});
    lines.push_back({0x001F, String("Libjpeg, Zlib, Libpng\n\n")});
    if (ImageShown) lines.push_back({0xFFFF, String("Current Image Inf: ") + InfoText + "\n"});
    return lines;
}

void DrawAboutLines(uint32_t black, uint32_t white) {
    FillView16(black);
    HomeTextCursor();
    for (const AboutLine& line : AboutTextLines(white)) {
        // The colour is set before each line because every entry carries its own.
        SetTextColor(line.Color);
        DrawTextAligned16(line.Text.Text, 1);
    }
}

// An 800 x 600 screen gives 200, 170. On a 320-wide screen the unsigned 160 - 200 wraps, and the
// cast turns it into -40.
void AboutWindowPosition(uint32_t screenWidth, uint32_t screenHeight, int32_t* x, int32_t* y) {
    *x = static_cast<int32_t>(screenWidth / 2 - 200);
    *y = static_cast<int32_t>(screenHeight / 2 - 130);
}
