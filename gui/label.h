// A line of static text on the face colour, aligned in its rectangle. It
// never keeps the focus, so Tab passes over it.
#pragma once

#include "gui/child.h"
#include "gui/text_string.h"

#include <cstdint>

class Label : public Child {
public:
    String Caption;         // changes are noticed at the next scan
    int32_t Alignment = 0;  // text alignment mode 0 to 5 (1 centres)
    // Draws control characters as placeholders, keeping the caption on one
    // line (for text taken from file names); the caption itself is kept.
    bool OneLine = false;

    Label(int x1, int y1, int x2, int y2, Window* window, const char* text, int32_t alignment);
    ~Label() override = default;

    void SetFocus() override;   // passes the focus on to the next widget
    void KillFocus() override;  // no repaint
    void Draw() override;
    void Scan() override;       // repaints when the caption changed
};
