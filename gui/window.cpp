// Window: construction, painting, repaint of client rectangles, activation,
// showing, moving, Tab focus, carets and destruction. The input scan is in
// window_dispatch.cpp.
#include "gui/window.h"

#include "graphics/font.h"
#include "graphics/text.h"
#include "gui/child.h"
#include "gui/current_surface_guard.h"
#include "gui/desktop.h"
#include "gui/menu.h"
#include "gui/one_line_text.h"
#include "gui/popup.h"
#include "input/keyboard.h"

// Paints a window and its widgets into the window's own Canvas, then has the desktop recompose the
// screen rectangle concerned. Activation, showing and hiding change flags and the desktop's Active
// node, and the recomposing follows once that state is settled. Destruction and deactivation also
// raise the shared BreakFlag, which makes a running Dispatch stop its walk. A window without a
// child list counts as refused, and every operation here returns early on it.
Window::Window(int x, int y, int width, int height, const char* title, Desktop* desktop)
    : Owner(desktop), Ctx(desktop ? desktop->Ctx : nullptr) {
    // The bitmap is made last in this test, so the other refusals allocate nothing.
    if (!desktop || !desktop->IsValid() || height > MaxSurfaceHeight() ||
        !CreateSurface(&Canvas, width, height, desktop->Screen.Bpp)) {
        Canvas = Surface{};
        return;  // refused: in no list, no child list, never drawn
    }
    Children = new ChildList;
    Title = title ? title : "";
    X = x;
    Y = y;
    Width = width;
    Height = height;
    X2 = x + width;
    Y2 = y + height;
    Node = Owner->AddWindow(this);
    // The first window on a desktop with no active one starts active and shown; any other stays
    // hidden until Show or Activate.
    if (!Owner->Active) {
        Owner->Active = Node;
        IsActive = 1;
        Shown = 1;
    }
    // Fields are origin, maximum, minimum, with the limits relative to the origin. With Width 200,
    // Height 100 and text height 16 the client covers bitmap columns 3 to 196 and rows 3 to 76,
    // leaving row 77 free below the title bar at 78 to 96.
    Client = View{3, 3, Width - 7, Height - 11 - TextState.Height, 0, 0};
    Draw();
    if (IsActive) Owner->RedrawRect(X, Y, X2, Y2);
}

Window::~Window() {
    if (!IsValid()) return;
    MenuBar = nullptr;  // the menu bar is one of the children going away
    // Each child removes its own node from the list during teardown, so the list has to outlive
    // this call.
    Children->DestroyAll();
    delete Children;
    Children = nullptr;
    // Compared now because Remove frees the node.
    const bool wasActive = Owner->Active == Node;
    Owner->Windows->Remove(Node);
    Node = nullptr;
    if (wasActive) {
        Owner->Active = nullptr;
        Ctx->BreakFlag = 1;
    }
    // A dispatch of this window in progress stops without touching it.
    for (Desktop::DispatchRecord* r = Owner->Dispatches; r; r = r->Outer) {
        if (r->Target == this) {
            r->Destroyed = true;
            Ctx->BreakFlag = 1;
        }
    }
    Shown = 0;
    DestroySurface(&Canvas);
    // Recomposed only after the window has left the desktop's list, so that its old area is
    // rebuilt without it.
    Owner->RedrawRect(X, Y, X2, Y2);
}

void Window::Draw() {
    if (!IsValid()) return;
    CurrentSurfaceGuard guard;
    SetCurrentSurface(&Canvas);
    const int h = TextState.Height;
    Ctx->Clear(Ctx->LightGrey);
    Ctx->DrawRaisedFrame(0, 0, Width - 1, Height - 1);
    Ctx->FillBar(3, Height - 6 - h, Width - 4, Height - 4, IsActive ? Ctx->DarkBlue : Ctx->DarkGrey);
    SetTextColor(IsActive ? Ctx->White : Ctx->LightGrey);
    const View titleView{0, 0, Width - 5, Height - 5, 4, Height - 6 - h};
    SetSurfaceView(&CurrentSurface, &titleView);
    HomeTextCursor();
    std::string line;
    Ctx->Text(OneLineText(Title.Text, &line));  // a title from a file name stays in its bar

    Child* focused = NodeObject<Child>(Focused);
    // Newest first, so older widgets end up on top where they overlap; the focused one and then
    // the menu bar are painted over all of them.
    for (ListNode* n = Children->Newest; n; n = n->Older) {
        Child* c = NodeObject<Child>(n);
        if (c == focused) continue;
        // Set again for each widget because a widget's Draw may narrow the clip.
        SetSurfaceView(&CurrentSurface, &Client);
        if (c->Visible) c->Draw();
    }
    SetSurfaceView(&CurrentSurface, &Client);
    if (focused && focused->Visible) focused->Draw();
    if (MenuBar) {
        SetSurfaceView(&CurrentSurface, &Client);
        MenuBar->Draw();
    }
}

void Window::Redraw() {
    if (!IsValid()) return;
    Draw();
    Owner->RedrawRect(X, Y, X2, Y2);
}

void Window::RedrawRect(int x1, int y1, int x2, int y2) {
    if (!IsValid()) return;
    // An area wholly outside the client is dropped here; one partly outside is clipped below, and
    // v then holds what is left.
    if (Client.MaxX < x1 || Client.MinX > x2 || Client.MaxY < y1 || Client.MinY > y2) return;
    View v;
    {
        CurrentSurfaceGuard guard;
        SetCurrentSurface(&Canvas);
        SetSurfaceView(&CurrentSurface, &Client);
        const View area{Client.OrgX, Client.OrgY, x2, y2, x1, y1};
        ClipSurfaceView(&CurrentSurface, &area);
        GetSurfaceView(&CurrentSurface, &v);
        // The grey shows only where no widget paints; a widget that paints
        // all of its rectangle and covers the whole area would paint over it.
        bool covered = false;
        for (ListNode* n = Children->Newest; n && !covered; n = n->Older) {
            const Child* c = NodeObject<Child>(n);
            // Only widgets placed directly in the client view count, since the coordinates of
            // others are not comparable with v.
            covered = c->Visible && c->ContView == &Client && c->X1 <= v.MinX && c->Y1 <= v.MinY &&
                      c->X2 >= v.MaxX && c->Y2 >= v.MaxY && c->PaintsWholeRect();
        }
        if (!covered) Ctx->FillBar(v.MinX, v.MinY, v.MaxX, v.MaxY, Ctx->LightGrey);
        Child* focused = NodeObject<Child>(Focused);
        auto paint = [&](Child* c) {
            if (!c->Visible || !GraphCtx::RectsMeet(x1, y1, x2, y2, c->X1, c->Y1, c->X2, c->Y2))
                return;
            // A widget that only touches the area is drawn whole, but this clip keeps its pixels
            // inside v.
            SetSurfaceView(&CurrentSurface, &v);
            c->Draw();
        };
        for (ListNode* n = Children->Newest; n; n = n->Older) {
            Child* c = NodeObject<Child>(n);
            if (c != focused) paint(c);
        }
        if (focused) paint(focused);
        if (MenuBar && GraphCtx::RectsMeet(x1, y1, x2, y2, MenuBar->X1, MenuBar->Y1, MenuBar->X2,
                                           MenuBar->Y2)) {
            SetSurfaceView(&CurrentSurface, &v);
            MenuBar->Draw();
        }
    }
    // Client to desktop coordinates: with X 100 and origin 3, client column 10 becomes 113.
    const int dx = X + Client.OrgX, dy = Y + Client.OrgY;
    Owner->RedrawRect(v.MinX + dx, v.MinY + dy, v.MaxX + dx, v.MaxY + dy);
}

namespace {

// Takes the focus from a window's focused child and releases a menu hold,
// as both activation and deactivation do.
void DropInput(Window* w) {
    if (Child* f = NodeObject<Child>(w->Focused)) f->KillFocus();
    if (w->MenuHolds) {
        w->MenuHolds = 0;
        if (w->MenuBar) w->MenuBar->OpenIndex = -1;
    }
    // Dispatch goes on reading these copies after callbacks, so clearing them keeps a window that
    // loses activation in mid-scan from acting on the same key.
    w->CharCode = w->KeyCode = 0;
    w->CharFlags = w->KeyCodeFlags = 0;
}

}  // namespace

void Window::Activate() {
    if (!IsValid()) return;
    Owner->Dragging = 0;
    FireDefault = 0;
    if (!Owner->Popups->IsEmpty()) Owner->Popups->CloseAll();
    // A window that is already active skips the switch and is not repainted.
    if (Owner->Active != Node) {
        // Input still queued was meant for the previous window.
        ClearKeyDownQueue();
        ClearCharQueue();
        Window* previous = Owner->ActiveWindow();
        if (previous) {
            DropInput(previous);
            previous->IsActive = 0;
        }
        Owner->Active = Node;
        IsActive = 1;
        Shown = 1;
        // Both repaints wait until the IsActive flags have changed, because Draw picks the title
        // colours from them.
        if (previous) previous->Redraw();
        Redraw();
    }
    Ctx->MouseLatch = 1;
    Ctx->BreakFlag = 0;
}

void Window::Deactivate() {
    if (!IsValid()) return;
    FireDefault = 0;
    Owner->Dragging = 0;
    // An inactive window loses only its pending default action and the desktop's drag.
    if (Owner->Active != Node) return;
    Ctx->BreakFlag = 1;
    IsActive = 0;
    ClearKeyDownQueue();
    ClearCharQueue();
    DefaultLit = 1;
    Ctx->MouseLatch = 1;
    DropInput(this);
    // No successor is chosen; the desktop has no active window until one is activated or a new one
    // is built.
    Owner->Active = nullptr;
    Redraw();
}

// Needs no painting, as Draw and RedrawRect keep the bitmap current while the window is hidden. It
// does not activate the window.
void Window::Show() {
    if (!IsValid() || Shown) return;
    Shown = 1;
    Owner->RedrawRect(X, Y, X2, Y2);
}

void Window::Hide() {
    if (!IsValid()) return;
    // Done first, so that a hidden window does not keep the input.
    if (IsActive) Deactivate();
    if (!Shown) return;
    Shown = 0;
    Owner->RedrawRect(X, Y, X2, Y2);
}

void Window::MoveTo(int x, int y) {
    if (!IsValid() || (x == X && y == Y)) return;
    const int ox1 = X, oy1 = Y, ox2 = X2, oy2 = Y2;
    X = x;
    Y = y;
    X2 = x + Width;
    Y2 = y + Height;
    if (Shown) {
        // The position is already updated, so the old area is composed without the window there.
        Owner->RedrawRect(ox1, oy1, ox2, oy2);
        Owner->RedrawRect(X, Y, X2, Y2);
    }
}

void Window::FocusNext() {
    if (!IsValid()) return;
    // A widget that refuses the focus passes it on from its SetFocus, which
    // comes back here. Passing stops once it has gone round every widget,
    // so widgets that all refuse cannot pass it back and forth for ever.
    int count = 0;
    for (ListNode* n = Children->Oldest; n; n = n->Newer) ++count;
    // With 3 widgets this admits four nested calls (0 to 3); a fifth only closes the pop-ups.
    if (focusPassing_ <= count) {
        ++focusPassing_;
        ListNode* target = nullptr;
        ListNode* n = Focused ? Focused->Newer : Children->Oldest;
        // The step limit ends the search when nothing has the focus and every widget is hidden, a
        // case the test against Focused cannot catch.
        for (int step = 0; step < count; ++step) {
            if (!n) n = Children->Oldest;
            if (n == Focused) break;  // came back round
            if (NodeObject<Child>(n)->Visible) {
                target = n;
                break;
            }
            n = n->Newer;
        }
        // May re-enter FocusNext when the widget refuses, hence the count held around it.
        if (target && target != Focused) NodeObject<Child>(target)->SetFocus();
        --focusPassing_;
    }
    Owner->Popups->CloseAll();
}

void Window::DrawCarets(Surface* target) {
    if (!IsValid() || !target) return;
    View v;
    GetSurfaceView(target, &v);
    for (ListNode* n = Children->Newest; n; n = n->Older) {
        Child* c = NodeObject<Child>(n);
        if (!c->Visible) continue;
        // Each widget starts from the view the caller set, whatever the one before did to the
        // clip; the caller gets it back at the end.
        SetSurfaceView(target, &v);
        c->DrawCaret(target);
    }
    SetSurfaceView(target, &v);
}

ListNode* Window::AddChild(Child* child) {
    // A refused window has no list, so its widgets get a null node.
    return Children ? Children->Append(child) : nullptr;
}
