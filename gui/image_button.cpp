/*
 * Draws a push button with a centred bitmap, while the shared push_button functions handle focus,
 * pointer tracking and decorations around one Pushed state, which Draw reads to shift the picture.
 */
#include "gui/image_button.h"

#include "gui/desktop.h"
#include "gui/push_button_logic.h"
#include "gui/window.h"

ImgButton::ImgButton(int x1, int y1, int x2, int y2, Window* window, Surface* image,
                     int32_t flags, bool isDefault, bool isCancel)
    : Child(x1, y1, x2, y2, window) {
    PushButton = 1;
    // A rejected image leaves Image null and Flags 0, so Draw shows the bare face.
    if (image && window->Owner && image->Bpp == window->Owner->Screen.Bpp) {
        Image = image;
        Flags = flags;
        SetSurfaceOrigin(Image, 0, 0);
    }
    ShowFocus = 0;
    push_button::JoinWindow(*this, isDefault, isCancel);
    Pushed = 0;
    Redraw();
}

void ImgButton::SetFocus() { push_button::SetFocus(*this); }

void ImgButton::KillFocus() { push_button::KillFocus(*this, Pushed); }

void ImgButton::Draw() {
    const GraphCtx* c = Ctx;
    c->FillBar(X1, Y1, X2, Y2, c->LightGrey);
    if (Image && (Flags & DrawImage)) {
        int cx = (X1 + X2) / 2;
        int cy = (Y1 + Y2) / 2;
        if (Pushed) {
            // Y grows upwards, so a pushed picture moves one pixel right and one down, e.g. from
            // centre (50, 20) to (51, 19).
            cx += 1;
            cy -= 1;
        }
        const int x = cx - Image->Width / 2;
        const int y = cy - Image->Height / 2;
        if (Flags & DrawOpaque)
            c->Blit(Image, x, y, 0);
        else
            c->BlitMasked(Image, x, y, 0);
    }
    push_button::DrawDecorations(*this, Pushed, ShowFocus != 0);
}

void ImgButton::Scan() {
    Child::Scan();
    const bool repaint = push_button::Track(*this, Pushed);
    push_button::FinishScan(*this, repaint);
}

void ImgButton::Action() {
    if (OnClick) OnClick(this);
}
