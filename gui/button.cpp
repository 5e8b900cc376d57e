/*
 * Gives a push button its caption, face and click callback, and leaves focus, press tracking and
 * the default and cancel roles to the shared push_button routines. A scan refreshes the mouse
 * state through Child::Scan, then lets Track and a changed caption decide whether to repaint.
 */
#include "gui/button.h"

#include "graphics/text.h"
#include "gui/push_button_logic.h"
#include "gui/window.h"

Button::Button(int x1, int y1, int x2, int y2, Window* window, const char* caption,
               bool isDefault, bool isCancel)
    : Child(x1, y1, x2, y2, window), Caption(caption ? caption : "") {
    PushButton = 1;
    Caption.TakeChanged();  // the first scan does not repaint
    push_button::JoinWindow(*this, isDefault, isCancel);
    Pushed = 0;
    Redraw();
}

void Button::SetFocus() { push_button::SetFocus(*this); }

void Button::KillFocus() { push_button::KillFocus(*this, Pushed); }

void Button::Draw() {
    const GraphCtx* c = Ctx;
    c->FillBar(X1, Y1, X2, Y2, c->LightGrey);
    push_button::DrawDecorations(*this, Pushed, true);

    View outer{};
    GetSurfaceView(&CurrentSurface, &outer);
    // Three pixels are taken off each side, so the caption cannot run over the border.
    const View inner{outer.OrgX + X1 + 3, outer.OrgY + Y1 + 3, X2 - X1 - 6, Y2 - Y1 - 6, 0, 0};
    ClipSurfaceView(&CurrentSurface, &inner);
    SetTextColor(c->Black);
    int32_t y = TextCenterYInView(&inner);
    int32_t x = TextAlignXInView(&inner, Caption.Text, 1);
    if (Pushed) {
        x += 1;
        y -= 1;
    }
    SetTextCursor(x, y);
    c->Text(Caption.Text);
    // The clip is narrowed only for the caption; whatever is drawn next needs the outer view back.
    SetSurfaceView(&CurrentSurface, &outer);
}

void Button::Scan() {
    Child::Scan();
    bool repaint = push_button::Track(*this, Pushed);
    // Asked in a statement of its own, so the change is consumed even when Track already wants a
    // repaint.
    if (Caption.TakeChanged()) repaint = true;
    push_button::FinishScan(*this, repaint);
}

void Button::Action() {
    if (OnClick) OnClick(this);
}
