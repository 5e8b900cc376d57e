// The container box: its child view and scrolling, drawing, the scan that
// passes input on to its children, and the focus moves among them.
#include "gui/container_box.h"

#include "graphics/font.h"
#include "graphics/text.h"
#include "gui/current_surface_guard.h"
#include "gui/window.h"
#include "input/key_codes.h"
#include "input/keyboard.h"

namespace {

// Runs a group of child widgets as one widget of the window, passing scan, drawing, caret and
// focus on to them. Focus has two levels: Owner->Focused names the box's node, while the box's own
// Focused names a child and is kept when the box loses focus, so that SetFocus can return to it.
// Children live in ChildView coordinates, and the scroll offset is stored nowhere but in that
// view's origin. A child's scan may destroy the box, so Scan touches no member after a watched
// call reports that.
Child* ChildOf(const ListNode* node) { return NodeObject<Child>(node); }

}  // namespace

ContBox::ContBox(int x1, int y1, int x2, int y2, Window* window, const char* caption)
    : Child(x1, y1, x2, y2, window, nullptr), Caption(caption ? caption : "") {
    // A box of a refused window stays unlinked and holds no list, so the
    // widgets built in it stay unlinked too.
    if (IsLinked()) Children = new ChildList;
    SetChildView(0, 0);
    Owner->RedrawRect(X1, Y1, X2, Y2);
}

ContBox::~ContBox() {
    if (!Children) return;
    Children->DestroyAll();
    delete Children;
    Children = nullptr;
}

// The origin moves by (dx, dy) and the clip window by the opposite amount, so the visible area
// stays put: with dx = -20, MinX becomes 20 and the left edge is still X1 + 3. MaxY leaves room
// for the caption: a box 100 high with text height 16 gets 80, ending at 83, just below the
// caption strip that starts at 84.
void ContBox::SetChildView(int32_t dx, int32_t dy) {
    const int32_t h = TextState.Height;
    ChildView.OrgX = ContView->OrgX + X1 + 3 + dx;
    ChildView.OrgY = ContView->OrgY + Y1 + 3 + dy;
    ChildView.MinX = -dx;
    ChildView.MaxX = (X2 - X1 - 6) - dx;
    ChildView.MinY = -dy;
    ChildView.MaxY = (Y2 - Y1 - 4 - h) - dy;
}

void ContBox::GetScroll(int32_t* dx, int32_t* dy) const {
    if (dx) *dx = ChildView.OrgX - ContView->OrgX - X1 - 3;
    if (dy) *dy = ChildView.OrgY - ContView->OrgY - Y1 - 3;
}

void ContBox::SetScroll(int32_t dx, int32_t dy) {
    int32_t cx, cy;
    GetScroll(&cx, &cy);
    if (dx == cx && dy == cy) return;
    SetChildView(dx, dy);
    Redraw();
}

ListNode* ContBox::AddChild(Child* child) { return Children ? Children->Append(child) : nullptr; }

void ContBox::RedrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const View& v = ChildView;
    // Reject before clamping: with MaxX 94, a rectangle from 120 to 150 would otherwise be clamped
    // to 120..94, which is inside out.
    if (x1 > v.MaxX || y1 > v.MaxY || x2 < v.MinX || y2 < v.MinY) return;
    if (x1 < v.MinX) x1 = v.MinX;
    if (y1 < v.MinY) y1 = v.MinY;
    if (x2 > v.MaxX) x2 = v.MaxX;
    if (y2 > v.MaxY) y2 = v.MaxY;
    const int32_t mx = v.OrgX - ContView->OrgX, my = v.OrgY - ContView->OrgY;
    Owner->RedrawRect(x1 + mx, y1 + my, x2 + mx, y2 + my);
}

// Goes straight to the window, since the box's own RedrawRect would clip away the frame and
// caption.
void ContBox::Redraw() { Owner->RedrawRect(X1, Y1, X2, Y2); }

void ContBox::Draw() {
    if (!Children) return;
    const GraphCtx& c = *Ctx;
    CurrentSurfaceGuard guard;
    SetCurrentSurface(&Owner->Canvas);
    SetSurfaceView(&CurrentSurface, &Owner->Client);

    c.FillBar(X1, Y1, X2, Y2, c.LightGrey);
    c.Rect(X1 + 1, Y1, X2, Y2 - 5, c.PaleGrey);
    c.Rect(X1, Y1 + 1, X2 - 1, Y2 - 4, c.DarkGrey);

    const int32_t h = TextState.Height;
    const int32_t tw = TextWidth(Caption.Text);
    if (TextState.RightToLeft) {
        c.FillBar(X2 + 7 - tw, Y2 - h, X2 - 4, Y2, c.LightGrey);
        TextState.CursorX = X2 - 6;
    } else {
        c.FillBar(X1 + 4, Y2 - h, X1 + tw + 7, Y2, c.LightGrey);
        TextState.CursorX = X1 + 6;
    }
    TextState.CursorY = Y2 - TextState.TopOffset;
    TextState.Color = c.Black;
    c.Text(Caption.Text);

    // Narrowed only now, because the frame and caption lie outside ChildView.
    ClipSurfaceView(&CurrentSurface, &ChildView);
    View inner;
    GetSurfaceView(&CurrentSurface, &inner);
    // Newest to oldest, so older children paint over newer ones; the focused child is left for
    // last and ends on top. Each starts from the inner view again, whatever the one before it did
    // to the view.
    for (ListNode* n = Children->Newest; n; n = n->Older) {
        Child* child = ChildOf(n);
        if (n == Focused || !child->Visible) continue;
        SetSurfaceView(&CurrentSurface, &inner);
        child->Draw();
    }
    if (Child* f = ChildOf(Focused); f && f->Visible) {
        SetSurfaceView(&CurrentSurface, &inner);
        f->Draw();
    }
}

void ContBox::Scan() {
    if (!Children) return;
    // Read before any child runs: a latch that goes from 1 to 0 during this scan means the mouse
    // was taken inside the box, which then claims the focus below.
    const bool latchWasFree = Ctx->MouseLatch == 1;
    if (Caption.TakeChanged()) Redraw();

    // Remembered because the scan may move Focused; the loop must skip the child already scanned,
    // not the one focused now.
    ListNode* scanned = Focused;
    if (Child* f = ChildOf(scanned)) {
        if (f->Visible) {
            if (!CallWatched(Watch, [&] { f->Scan(); })) return;
        } else {
            f->KillFocus();
        }
        if (Ctx->BreakFlag) return;  // left set for the window's dispatch
    }
    for (ListNode* n = Children->FirstB(); n; n = Children->NextB()) {
        Child* child = ChildOf(n);
        if (n == scanned || !child->Visible) continue;
        if (!CallWatched(Watch, [&] { child->Scan(); })) return;
        if (Ctx->BreakFlag) {
            // Leaving the loop early still has to end the list walk. The return above it does not,
            // as the box and its list are gone by then.
            Children->EndB();
            return;
        }
    }
    Children->EndB();

    if (!Children->IsEmpty()) Child::Scan();  // an empty box ignores the mouse

    if (Pressed && !HasFocus)
        SetFocus();
    else if (latchWasFree && Ctx->MouseLatch == 0)
        SetFocus();

    if (HasFocus) {
        const uint8_t key = Owner->KeyCode;
        if (key == keys::Left || key == keys::Up)
            FocusPrev();
        else if (key == keys::Right || key == keys::Down)
            FocusNext();
    }
}

// The old holder is told first, and it may be this very box. Its KillFocus zeroes HasFocus and
// Owner->Focused, so both are set afterwards.
void ContBox::TakeWindowFocus() {
    if (Child* previous = ChildOf(Owner->Focused)) previous->KillFocus();
    HasFocus = 1;
    Owner->Focused = Node;
}

// Needs a non-null Children; callers make sure of that through Children itself or IsLinked.
Child* ContBox::FirstVisible() const {
    for (ListNode* n = Children->Oldest; n; n = n->Newer)
        if (ChildOf(n)->Visible) return ChildOf(n);
    return nullptr;
}

Child* ContBox::LastVisible() const {
    for (ListNode* n = Children->Newest; n; n = n->Older)
        if (ChildOf(n)->Visible) return ChildOf(n);
    return nullptr;
}

void ContBox::SetFocus() {
    // Handing the focus on may lead the window's Tab walk back here (another
    // box with nothing visible passes it on too); the box then stays out.
    if (PassingFocus || !IsLinked()) return;
    Child* target = ChildOf(Focused);
    if (target && !target->Visible) {
        target->KillFocus();
        Focused = nullptr;
        target = nullptr;
    }
    if (!target) target = FirstVisible();
    if (target) {
        TakeWindowFocus();
        target->SetFocus();
        target->Redraw();
        return;
    }
    // Nothing visible inside: take the focus and pass it on at once.
    PassingFocus = 1;
    // Fetched before TakeWindowFocus overwrites Owner->Focused.
    Child* previous = ChildOf(Owner->Focused);
    TakeWindowFocus();
    if (previous && previous != this) previous->Redraw();
    Owner->FocusNext();
    // Still being the window's focus means that no other widget took it, and a box with nothing
    // visible does not keep it.
    if (Owner->Focused == Node) KillFocus();
    PassingFocus = 0;
}

void ContBox::KillFocus() {
    // Input typed for this box is dropped, both queued and already taken for this frame, so that
    // the next holder does not receive it.
    ClearCharQueue();
    ClearKeyDownQueue();
    Owner->CharCode = 0;
    Owner->KeyCode = 0;
    HasFocus = 0;
    // Cleared only while it is still this box's, so a newer holder is not wiped out.
    if (Owner->Focused == Node) Owner->Focused = nullptr;
    if (Child* f = ChildOf(Focused)) {
        f->KillFocus();
        f->Redraw();
    }
}

// With children A, B (hidden) and C from oldest to newest, A leads to C and C wraps to A. A lone
// visible child that is already focused is left alone.
void ContBox::FocusNext() {
    if (!Children) return;
    Child* current = ChildOf(Focused);
    Child* target = nullptr;
    if (!current) {
        target = FirstVisible();
    } else {
        for (ListNode* n = Focused->Newer; n && !target; n = n->Newer)
            if (ChildOf(n)->Visible) target = ChildOf(n);
        if (!target) target = FirstVisible();  // wrap from the newest to the oldest
    }
    if (target && target != current) target->SetFocus();
}

void ContBox::FocusPrev() {
    if (!Children) return;
    Child* current = ChildOf(Focused);
    Child* target = nullptr;
    if (!current) {
        target = LastVisible();
    } else {
        for (ListNode* n = Focused->Older; n && !target; n = n->Older)
            if (ChildOf(n)->Visible) target = ChildOf(n);
        if (!target) target = LastVisible();  // wrap from the oldest to the newest
    }
    if (target && target != current) target->SetFocus();
}

void ContBox::DrawCaret(Surface* target) {
    if (!HasFocus) return;
    if (Child* f = ChildOf(Focused)) {
        if (f->Visible)
            f->DrawCaret(target);
        else
            f->KillFocus();
    }
}
