// Child, the widget base: placement and linking, focus, the shared mouse
// scan (latch, clicks, double clicks), repaint through the window and the
// base teardown.
#include "gui/child.h"

#include "gui/container_box.h"
#include "gui/window.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/timer.h"

#include <algorithm>

// The container decides three things together: the coordinates (ContView), the child list and the
// focus slot. With an unlinked box of the same window, Box, List and FocusSlot stay null and
// ContView stays the window's Client.
Child::Child(int x1, int y1, int x2, int y2, Window* window, ContBox* box)
    : Owner(window), Ctx(window->Ctx), X1(x1), Y1(y1), X2(x2), Y2(y2) {
    ContView = &window->Client;
    // A widget of a refused window stays unlinked, and so does one of a box
    // that is itself unlinked.
    if (!window->IsValid()) return;
    if (box && box->Owner == window) {
        if (!box->Children) return;
        Box = box;
        ContView = &box->ChildView;
        List = box->Children;
        FocusSlot = &box->Focused;
    } else {
        List = window->Children;
        FocusSlot = &window->Focused;
    }
    Node = List->Append(this);
}

Child::~Child() {
    if (!Node) return;
    if (Box && Box->Focused == Node) {
        Box->Focused = nullptr;
    } else {
        if (Owner->Default == Node) {
            Owner->DefaultLit = 0;
            Owner->Default = nullptr;
        }
        if (Owner->Cancel == Node) Owner->Cancel = nullptr;
        if (Owner->Focused == Node) {
            // Done while Node is still set, since KillFocus compares it with the slot; this also
            // gives back a mouse latch the widget holds.
            Child::KillFocus();
            Owner->Focused = nullptr;
        }
    }
    // Removed before the repaint, so the list no longer holds the widget when its rectangle is
    // redrawn.
    List->Remove(Node);
    Node = nullptr;
    Child::Redraw();
}

void Child::SetFocus() {
    if (!FocusSlot || *FocusSlot == Node) return;
    // The old holder is told before the slot changes: its KillFocus returns early unless the slot
    // still names it, and would leave its HasFocus set.
    if (Child* other = NodeObject<Child>(*FocusSlot)) other->KillFocus();
    *FocusSlot = Node;
    HasFocus = 1;
}

void Child::KillFocus() {
    // Pending keys are dropped even when this widget lacks the focus, so a key meant for one
    // widget does not act on the next.
    ClearCharQueue();
    ClearKeyDownQueue();
    Owner->CharCode = 0;
    Owner->KeyCode = 0;
    if (!FocusSlot || !Node || *FocusSlot != Node) return;
    HasFocus = 0;
    if (Pressed) {
        Pressed = 0;
        // The latch is 1 when free. Left at 0 with no holder, it would keep every widget from
        // taking a press.
        Ctx->MouseLatch = 1;
    }
    *FocusSlot = nullptr;
}

void Child::Draw() {}

void Child::DrawCaret(Surface*) {}

void Child::Redraw() {
    if (!Box) {
        Owner->RedrawRect(X1, Y1, X2, Y2);
        return;
    }
    const View& cv = Box->ChildView;
    if (X1 > cv.MaxX || Y1 > cv.MaxY || X2 < cv.MinX || Y2 < cv.MinY) return;
    // Moves box coordinates into those of the box's own container. With origins 50 and 10, dx is
    // 40 and a left edge of 5 becomes 45.
    const int dx = cv.OrgX - Box->ContView->OrgX;
    const int dy = cv.OrgY - Box->ContView->OrgY;
    Owner->RedrawRect(std::max(X1, cv.MinX) + dx, std::max(Y1, cv.MinY) + dy,
                      std::min(X2, cv.MaxX) + dx, std::min(Y2, cv.MaxY) + dy);
}

void Child::Scan() {
    const MouseState m = CurMouse;
    const int left = m.Buttons & 1;
    const View& cv = *ContView;
    const int ox = Owner->X + cv.OrgX;
    const int oy = Owner->Y + cv.OrgY;
    // The second test uses the container's visible part, so a widget scrolled out of view is not
    // hit.
    Inside = GraphCtx::PointInRect(ox + X1, oy + Y1, ox + X2, oy + Y2, m.X, m.Y) &&
             GraphCtx::PointInRect(ox + cv.MinX, oy + cv.MinY, ox + cv.MaxX, oy + cv.MaxY, m.X,
                                   m.Y);
    Clicked = 0;
    // Has to be worked out before WasFocused is overwritten with this scan's state.
    FocusLost = (!HasFocus && WasFocused) ? 1 : 0;
    WasFocused = HasFocus;

    if (Ctx->MouseLatch == 1 && left && Inside) {
        // Taking the latch stops widgets scanned later from claiming the same press.
        Ctx->MouseLatch = 0;
        if (!Pressed) {
            PressX = m.X;
            PressY = m.Y;
        }
        Pressed = 1;
    } else {
        DoubleClick = 0;
    }

    const uint32_t freq = TimerFreq;
    if (Ctx->MouseLatch == 0 && !left && Pressed) {
        if (Waiting) {
            if (freq != 0) {
                Waiting = 0;
                // Measured from release to release. With TimerFreq 1000, releases at 5000 and 5300
                // make a double click (300 < 333); at 5400 the second is a plain click and also
                // ends the wait.
                DoubleClick = (TimerTicks - FirstRelease < freq / 3) ? 1 : 0;
            }
        } else {
            Waiting = 1;
            FirstRelease = TimerTicks;
        }
        Clicked = 1;
        Ctx->MouseLatch = 1;
        Pressed = 0;
    }
    // After half a second the first click is forgotten, and the next release starts a new pair.
    if (Waiting && freq != 0 && TimerTicks - FirstRelease >= freq / 2) Waiting = 0;
    // A free latch means the press was ended elsewhere, so it is dropped without a click.
    if (Ctx->MouseLatch == 1 && Pressed) Pressed = 0;
}

void Child::Action() {}

// Show and Hide repaint only on a real change, so repeated calls cost nothing.
void Child::Show() {
    if (Visible) return;
    Visible = 1;
    Redraw();
}

void Child::Hide() {
    if (!Visible) return;
    Visible = 0;
    Redraw();
}
