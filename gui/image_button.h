// The push button that shows a bitmap centred on its face (the viewer's
// toolbar). Same input logic as Button; no caption. The image is shown only
// when it has the desktop's colour depth.
#pragma once

#include "graphics/surface.h"
#include "gui/child.h"

#include <cstdint>

class ImgButton : public Child {
public:
    using ClickFn = void (*)(ImgButton* button);

    enum : int32_t {
        DrawImage = 1,    // bit 0: the image is drawn
        DrawOpaque = 4,   // bit 2: drawn opaque, else its transparent colour is skipped
    };

    Surface* Image = nullptr;  // not owned; null when absent or of another depth
    ClickFn OnClick = nullptr;
    int32_t Flags = 0;
    uint8_t Pushed = 0;
    uint8_t ShowFocus = 0;     // draw the dotted focus mark while focused

    // A kept image gets its origin set to (0, 0): the caller's record changes.
    ImgButton(int x1, int y1, int x2, int y2, Window* window, Surface* image, int32_t flags,
              bool isDefault, bool isCancel);
    ~ImgButton() override = default;

    void SetFocus() override;
    void KillFocus() override;
    void Draw() override;
    void Scan() override;
    void Action() override;  // OnClick (this), when set
};
