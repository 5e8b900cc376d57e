// An option button: an octagonal indicator with a caption. A click released
// inside it or the space bar while focused checks it and unchecks every
// other visible option button of the same container (the window, or the
// container box holding it). Every change is reported through OnChange.
#pragma once

#include "gui/child.h"
#include "gui/destroy_watch.h"
#include "gui/text_string.h"

#include <cstdint>

class ContBox;
class Window;

class OptionButt : public Child {
public:
    uint8_t NormalFace = 1;  // 0 while the left button is held down inside (grey interior)
    String Caption;
    uint8_t Checked = 0;     // any value but 0 counts as checked
    void (*OnChange)(int32_t state) = nullptr;

    // The group is not touched: a button may be built checked beside
    // another checked one.
    OptionButt(int x1, int y1, int x2, int y2, Window* window, ContBox* box, const char* caption,
               uint8_t checked);
    ~OptionButt() override = default;

    void SetChecked(uint8_t value);
    OptionButt& operator=(uint8_t value) {
        SetChecked(value);
        return *this;
    }
    // Unchecks (and reports) every other visible checked option button of
    // the container; hidden ones keep their state. False when a callback
    // destroyed this button.
    bool ClearGroup();

    void SetFocus() override;
    void KillFocus() override;
    void Draw() override;
    void Scan() override;

private:
    DestroyWatch Watch;
};
