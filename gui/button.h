// The push button with a text caption. It takes the focus when pressed,
// looks pushed while the mouse stays on it and runs OnClick when the left
// button is released over it; it may be its window's default button (run by
// Enter) or cancel button (run by Esc).
#pragma once

#include "gui/child.h"
#include "gui/text_string.h"

#include <cstdint>

class Button : public Child {
public:
    using ClickFn = void (*)(Button* button);

    String Caption;            // changes are noticed at the next scan
    uint8_t Pushed = 0;        // the sunken look
    ClickFn OnClick = nullptr;

    Button(int x1, int y1, int x2, int y2, Window* window, const char* caption, bool isDefault,
           bool isCancel);
    ~Button() override = default;

    void SetFocus() override;
    void KillFocus() override;
    void Draw() override;
    void Scan() override;
    void Action() override;  // OnClick (this), when set
};
