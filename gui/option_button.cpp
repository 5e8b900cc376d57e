// The option button: drawing, the scan (click, space bar, pressed face),
// the state setter and the clearing of its group.
#include "gui/option_button.h"

#include "gui/toggle_widget.h"
#include "gui/window.h"

OptionButt::OptionButt(int x1, int y1, int x2, int y2, Window* window, ContBox* box,
                       const char* caption, uint8_t checked)
    : Child(x1, y1, x2, y2, window, box), Caption(caption ? caption : ""), Checked(checked) {
    // ClearGroup tests this value before it casts a Child to OptionButt, so it must be set on each
    // option button and on no other kind of child.
    Kind = 1;
    Child::Redraw();
}

bool OptionButt::ClearGroup() {
    // Without a list there is nothing to clear, and true tells the caller that this button still
    // exists.
    if (!List) return true;
    // Pair A survives the removal of any button by a callback; a callback
    // that destroys this button (or its container) ends the walk at once.
    for (ListNode* n = List->FirstA(); n; n = List->NextA()) {
        Child* child = NodeObject<Child>(n);
        if (child == this || child->Kind != 1 || !child->Visible) continue;
        auto* other = static_cast<OptionButt*>(child);
        if (!other->Checked) continue;
        // The state is cleared before the callback runs, so OnChange of the other button already
        // sees it unchecked.
        other->Checked = 0;
        other->Redraw();
        // Once this button is gone, neither List nor Watch may be touched, so false goes straight
        // up and the callers return at once too.
        if (other->OnChange && !CallWatched(Watch, [&] { other->OnChange(0); })) return false;
    }
    return true;
}

// The new state is stored first, then the group is cleared, and this button's own report comes
// last. With A checked, B.SetChecked(1) calls A's OnChange(0) before B's OnChange(1). Setting 0
// skips the group and may leave no button checked.
void OptionButt::SetChecked(uint8_t value) {
    if (value == Checked) return;
    Checked = value;
    if (value && !ClearGroup()) return;
    Redraw();
    if (OnChange) OnChange(value);
}

void OptionButt::SetFocus() { ToggleSetFocus(*this); }

// Directly in a window the face stays as it is until the next scan.
void OptionButt::KillFocus() { ToggleKillFocus(*this, NormalFace, false); }

void OptionButt::Draw() {
    DrawToggle(*this, Caption.Text, [this](const ToggleLayout& l) {
        const GraphCtx& c = *Ctx;
        const int32_t a = l.A, b = l.B;
        // The corners start on the bottom edge and run counter-clockwise, as y grows upwards.
        // Edges 0 to 3 are therefore the bottom and right sides and 4 to 7 the top and left ones,
        // which the loops below colour apart for a sunken look.
        const Point outer[8] = {{a + 4, b},      {a + 8, b},      {a + 12, b + 4}, {a + 12, b + 8},
                                {a + 8, b + 12}, {a + 4, b + 12}, {a, b + 8},      {a, b + 4}};
        const Point inner[8] = {{a + 4, b + 1},  {a + 8, b + 1},  {a + 11, b + 4}, {a + 11, b + 8},
                                {a + 8, b + 11}, {a + 4, b + 11}, {a + 1, b + 8},  {a + 1, b + 4}};
        if (NormalFace) {
            PolygonVertex v[8]{};
            PolygonVertex* p[8];
            for (int i = 0; i < 8; ++i) {
                v[i].X = outer[i].X;
                v[i].Y = outer[i].Y;
                p[i] = &v[i];
            }
            PolygonList list{8, p};
            c.Polygon(&list, nullptr, 0, c.White);
        }
        for (int i = 0; i < 8; ++i) {
            c.LinePoints(&outer[i], &outer[(i + 1) % 8], i < 4 ? c.PaleGrey : c.DarkGrey);
        }
        for (int i = 0; i < 8; ++i) {
            c.LinePoints(&inner[i], &inner[(i + 1) % 8], i < 4 ? c.LightGrey : c.Black);
        }
        // Two crossing bars, one upright and one lying, form a dot with cut corners around the
        // centre (a + 6, b + 6).
        if (Checked) {
            c.FillBar(a + 5, b + 4, a + 7, b + 8, c.Black);
            c.FillBar(a + 4, b + 5, a + 8, b + 7, c.Black);
        }
    });
}

void OptionButt::Scan() {
    Child::Scan();
    bool repaint = Caption.TakeChanged() != 0;
    if (Pressed && !HasFocus) {
        SetFocus();
        repaint = true;
    }
    if (HasFocus) {
        if (Clicked) {
            repaint = true;
            if (Inside) {
                // Read before Checked is overwritten: a click on a button that is already checked
                // clears the group again but sends no report of its own.
                const bool wasUnchecked = !Checked;
                Checked = 1;
                if (!ClearGroup()) return;
                if (wasUnchecked && OnChange) {
                    OnChange(1);  // may destroy the button: nothing after it
                    return;
                }
            }
        }
        if (Owner->CharCode == ' ' && Checked != 1) {
            Checked = 1;
            if (!ClearGroup()) return;
            Redraw();
            // The call is watched here because the face tracking below still uses the button,
            // whereas the click path returns right after its callback.
            if (OnChange && !CallWatched(Watch, [&] { OnChange(1); })) return;
        }
    }
    if (ToggleTrackFace(*this, NormalFace)) repaint = true;
    if (repaint) Redraw();
}
