// FlyObj, the pop-up base, and the closing walks of the pop-up list.
#include "gui/popup.h"

#include "gui/child.h"
#include "gui/desktop.h"
#include "gui/window.h"
#include "input/mouse.h"

int PopupLeftPress = 0;
int PopupRightPress = 0;

FlyObj::FlyObj(int x, int y, int width, int height, Desktop* desktop)
    : X1(x), Y1(y), X2(x + width), Y2(y + height), W(width), H(height), List(desktop->Popups),
      Owner(desktop), Ctx(desktop->Ctx) {
    Node = List->Append(this);
    if (Window* w = Owner->ActiveWindow())
        if (Child* f = NodeObject<Child>(w->Focused)) f->KillFocus();
}

FlyObj::~FlyObj() {
    if (OnClose) OnClose();
    List->Remove(Node);
    Node = nullptr;
    if (Owner->ScanningPopup == this) Owner->ScanningPopup = nullptr;
    Owner->RedrawRect(X1, Y1, X2, Y2);
}

void FlyObj::Draw() {}

void FlyObj::Redraw() { Owner->RedrawRect(X1, Y1, X2, Y2); }

void FlyObj::Scan() {
    const MouseState m = CurMouse;
    if (!GraphCtx::PointInRect(X1, Y1, X2, Y2, m.X, m.Y)) return;
    if (m.Buttons & 1) PopupLeftPress = 1;
    if (m.Buttons & 2) PopupRightPress = 1;
}

void FlyObj::MoveTo(int x, int y) {
    if (x == X1 && y == Y1) return;
    const int ox1 = X1, oy1 = Y1, ox2 = X2, oy2 = Y2;
    X1 = x;
    Y1 = y;
    X2 = x + W;
    Y2 = y + H;
    Owner->RedrawRect(ox1, oy1, ox2, oy2);
    Owner->RedrawRect(X1, Y1, X2, Y2);
}

// Closing a pop-up is destroying it: its destructor calls OnClose, leaves the
// list and recomposes its rectangle. Each walk looks its anchor up again
// after every close, since an OnClose hook may close other pop-ups too.
void PopupList::CloseAfter(ListNode* node) {
    if (!node) return;
    const void* anchor = node->Object;
    while (ListNode* n = Find(anchor)) {
        if (!n->Newer) break;
        delete NodeObject<FlyObj>(n->Newer);
    }
}

void PopupList::CloseAll() {
    while (Oldest) delete NodeObject<FlyObj>(Oldest);
    PopupLeftPress = 0;
    PopupRightPress = 0;
}

void PopupList::DestroyAll() { CloseAll(); }
