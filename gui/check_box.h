// A check box: a small square indicator with a caption beside it, toggled
// by a click released inside it or by the space bar while focused. Every
// change is reported through OnChange with the new state. It can live in a
// window or in a container box.
#pragma once

#include "gui/child.h"
#include "gui/text_string.h"

#include <cstdint>

class ContBox;
class Window;

class CocheBox : public Child {
public:
    uint8_t NormalFace = 1;  // 0 while the left button is held down inside (grey interior)
    String Caption;
    uint8_t Checked = 0;     // any value but 0 counts as checked
    void (*OnChange)(int32_t state) = nullptr;

    CocheBox(int x1, int y1, int x2, int y2, Window* window, ContBox* box, const char* caption,
             uint8_t checked);
    ~CocheBox() override = default;

    void SetChecked(uint8_t value);
    CocheBox& operator=(uint8_t value) {
        SetChecked(value);
        return *this;
    }

    void SetFocus() override;
    void KillFocus() override;
    void Draw() override;
    void Scan() override;
};
