/*
 * Gives push buttons their common behaviour as free functions over a Child, while the caller keeps
 * the `pushed` byte. In a scan, Track settles focus and `pushed` first, and its result goes to
 * FinishScan, which repaints or, on a click, runs the action. The window's Default node and
 * DefaultLit flag are shared state: focus changes switch the flag and repaint the default button,
 * and DrawDecorations reads it to choose the outline.
 */
#include "gui/push_button_logic.h"

#include "gui/window.h"

namespace push_button {

void RedrawDefault(const Child& button) {
    if (Child* def = NodeObject<Child>(button.Owner->Default)) def->Redraw();
}

void JoinWindow(Child& button, bool isDefault, bool isCancel) {
    if (!button.IsLinked()) return;
    Window* w = button.Owner;
    if (isDefault) {
        if (Child* previous = NodeObject<Child>(w->Default)) {
            // Cleared before the repaint, because DrawDecorations reads IsDefault to decide on the
            // outline.
            previous->IsDefault = 0;
            previous->Redraw();
        }
        w->Default = button.Node;
        button.IsDefault = 1;
        w->DefaultLit = 1;
    }
    if (isCancel) w->Cancel = button.Node;
}

bool Track(Child& button, uint8_t& pushed) {
    bool repaint = false;
    if (button.Pressed && !button.HasFocus) {
        // Set before SetFocus, whose repaint then already shows the button sunken; the last test
        // below finds nothing left to change.
        pushed = button.Inside;
        button.SetFocus();
    }
    if (pushed && (!button.Inside || !button.Pressed || !button.HasFocus)) {
        pushed = 0;
        repaint = true;
    }
    if (button.Pressed && !pushed && button.Inside) {
        pushed = 1;
        repaint = true;
    }
    return repaint;
}

void FinishScan(Child& button, bool repaint) {
    if (button.Clicked && button.Inside) {
        button.KillFocus();
        button.Redraw();
        button.Action();  // nothing after it: the button may be gone
        return;
    }
    if (repaint) button.Redraw();
}

void SetFocus(Child& button) {
    button.Child::SetFocus();
    Window* w = button.Owner;
    if (w->DefaultLit) {
        w->DefaultLit = 0;
        RedrawDefault(button);
    }
    button.Redraw();
}

void KillFocus(Child& button, uint8_t& pushed) {
    // Without this test, a button that does not hold the focus would light the default outline
    // while another push button has it.
    if (!button.HasFocus) return;
    button.Child::KillFocus();
    pushed = 0;
    button.Redraw();
    Window* w = button.Owner;
    if (w->Default) {
        w->DefaultLit = 1;
        RedrawDefault(button);
    }
}

void DrawDecorations(const Child& b, uint8_t pushed, bool showFocus) {
    const GraphCtx* c = b.Ctx;
    if (pushed)
        c->DrawSunkenFrame(b.X1, b.Y1, b.X2, b.Y2);
    else
        c->DrawRaisedFrame(b.X1, b.Y1, b.X2, b.Y2);
    if (b.HasFocus && showFocus)
        c->PatternRect(b.X1 + 3, b.Y1 + 3, b.X2 - 3, b.Y2 - 3, c->Black, 0xAAAAAAAAu);
    const Window* w = b.Owner;
    // Either the lit default button or the focused button gets the outline, so it follows the
    // focus from one push button to another.
    const bool outlined = (b.IsDefault && w->DefaultLit) || (w->Focused == b.Node && b.HasFocus);
    if (outlined) c->Rect(b.X1, b.Y1 + 1, b.X2 - 1, b.Y2, c->Black);
}

}  // namespace push_button
