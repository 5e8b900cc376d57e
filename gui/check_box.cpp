// The check box: drawing, the scan (click, space bar, pressed face) and the
// state setter.
#include "gui/check_box.h"

#include "gui/toggle_widget.h"
#include "gui/window.h"

CocheBox::CocheBox(int x1, int y1, int x2, int y2, Window* window, ContBox* box,
                   const char* caption, uint8_t checked)
    : Child(x1, y1, x2, y2, window, box), Caption(caption ? caption : ""), Checked(checked) {
    Child::Redraw();
}

// Compares the raw bytes, so going from 1 to 2 still repaints and reports although both count as
// checked. The new state is stored first, so Draw and the callback both see it.
void CocheBox::SetChecked(uint8_t value) {
    const uint8_t old = Checked;
    Checked = value;
    if (value == old) return;
    Redraw();
    if (OnChange) OnChange(value);
}

void CocheBox::SetFocus() { ToggleSetFocus(*this); }

void CocheBox::KillFocus() { ToggleKillFocus(*this, NormalFace, true); }

void CocheBox::Draw() {
    DrawToggle(*this, Caption.Text, [this](const ToggleLayout& l) {
        const GraphCtx& c = *Ctx;
        // While the button is held the white fill is left out and the background shows through.
        // The mark and frame come later so the fill cannot cover them.
        if (NormalFace) c.FillBar(l.A, l.B, l.A + 12, l.B + 12, c.White);
        if (Checked) c.DrawCheckMark(l.A + 3, l.B + 3);
        c.DrawFieldFrame(l.A, l.B, l.A + 12, l.B + 12);
    });
}

void CocheBox::Scan() {
    Child::Scan();
    bool repaint = Caption.TakeChanged() != 0;
    // A press takes the focus first, since clicks and the space bar are handled only with it.
    if (Pressed && !HasFocus) {
        SetFocus();
        repaint = true;
    }
    if (HasFocus) {
        if (Clicked) {
            repaint = true;
            // Clicked also reports a release outside; dragging off before letting go leaves the
            // state alone.
            if (Inside) {
                Checked = Checked ? 0 : 1;
                if (OnChange) {
                    // Repainted before the callback, because nothing may touch the box afterwards.
                    Redraw();
                    OnChange(Checked);  // may destroy the box: nothing after it
                    return;
                }
            }
        }
        if (Owner->CharCode == ' ') {
            Checked = Checked ? 0 : 1;
            if (OnChange) {
                Redraw();
                OnChange(Checked);
                return;
            }
            repaint = true;
        }
    }
    if (ToggleTrackFace(*this, NormalFace)) repaint = true;
    if (repaint) Redraw();
}
