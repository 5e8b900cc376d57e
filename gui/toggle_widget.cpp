// Layout, drawing frame and focus moves shared by the check box and the
// option button.
#include "gui/toggle_widget.h"

#include "graphics/font.h"
#include "graphics/text.h"
#include "gui/container_box.h"
#include "gui/window.h"
#include "input/keyboard.h"

// Measures the caption with the current text state, so the font must be set beforehand. Everything
// hangs from the bottom edge Y2. With X1 10 and a caption 50 wide, the text starts at 30 and the
// focus frame runs from 28 to 82, two pixels beyond each end.
ToggleLayout LayToggle(const Child& w, const char* caption) {
    const int32_t h = TextState.Height;
    const int32_t c = TextState.CenterOffset;
    const int32_t tw = TextWidth(caption);
    ToggleLayout l{};
    l.B = w.Y2 - 16;
    l.TextY = w.Y2 - h;
    l.FocusY1 = w.Y2 + c + 2;
    l.FocusY2 = w.Y2 + c - h - 2;
    if (TextState.RightToLeft) {
        l.A = w.X2 - 13;
        l.TextX = w.X2 - 20;
        l.FocusX1 = w.X2 - 22 - tw;
        l.FocusX2 = w.X2 - 18;
    } else {
        l.A = w.X1 + 1;
        l.TextX = w.X1 + 20;
        l.FocusX1 = w.X1 + 18;
        l.FocusX2 = w.X1 + 22 + tw;
    }
    return l;
}

void BeginToggleDraw(const Child& w) {
    ClipSurfaceView(&CurrentSurface, w.ContView);
    w.Ctx->FillBar(w.X1, w.Y1, w.X2, w.Y2, w.Ctx->LightGrey);
    // Takes its origin from the surface after the first clip, then narrows drawing to the widget's
    // own rectangle. The narrowed clip is still in force on return.
    const View own{CurrentSurface.OrgX, CurrentSurface.OrgY, w.X2, w.Y2, w.X1, w.Y1};
    ClipSurfaceView(&CurrentSurface, &own);
}

void EndToggleDraw(const Child& w, const char* caption, const ToggleLayout& l) {
    const GraphCtx& c = *w.Ctx;
    if (w.HasFocus) c.PatternRect(l.FocusX1, l.FocusY1, l.FocusX2, l.FocusY2, c.Black, 0xAAAAAAAAu);
    TextState.CursorX = l.TextX;
    TextState.CursorY = l.TextY;
    TextState.Color = c.Black;
    c.Text(caption);
}

// Focus is recorded in the box if the widget has one, otherwise in the window; the previous holder
// is told first.
void ToggleSetFocus(Child& w) {
    if (w.HasFocus) return;
    if (ContBox* box = w.Box) {
        if (Child* previous = NodeObject<Child>(box->Focused)) previous->KillFocus();
        w.HasFocus = 1;
        box->Focused = w.Node;
        if (!box->HasFocus) box->SetFocus();  // brings the window's focus to the box
        w.Redraw();
        return;
    }
    Window* window = w.Owner;
    if (window->Focused == w.Node) {
        w.Redraw();
        return;
    }
    if (Child* previous = NodeObject<Child>(window->Focused)) previous->KillFocus();
    window->Focused = w.Node;
    w.HasFocus = 1;
    w.Redraw();
}

// True only when the face flipped, so a caller can redraw just then.
bool ToggleTrackFace(const Child& w, uint8_t& normalFace) {
    const bool held = w.Pressed && w.Inside;
    if ((normalFace != 0) != held) return false;  // already the face it should show
    normalFace = held ? 0 : 1;
    return true;
}

// Inside a box the face always returns to normal; resetFace matters only outside one.
void ToggleKillFocus(Child& w, uint8_t& normalFace, bool resetFace) {
    if (!w.HasFocus) return;
    if (w.Box) {
        // The box's Focused keeps naming the widget for the box's next focus.
        ClearCharQueue();
        ClearKeyDownQueue();
        w.Owner->CharCode = 0;
        w.Owner->KeyCode = 0;
        w.HasFocus = 0;
        normalFace = 1;
        w.Redraw();
        return;
    }
    if (resetFace) normalFace = 1;
    // The qualified call runs the base version directly; a virtual call could lead back here from
    // an override.
    w.Child::KillFocus();
    w.Redraw();
}
