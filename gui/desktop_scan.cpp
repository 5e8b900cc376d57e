// The desktop's per-frame pump: one character and one key code from the
// keyboard queues, the pop-ups under the mouse, the title-bar drag and the
// active window's dispatch.
#include "gui/desktop.h"

#include "graphics/font.h"
#include "gui/menu.h"
#include "gui/popup.h"
#include "gui/window.h"
#include "input/keyboard.h"
#include "input/mouse.h"

namespace {

// Runs a pop-up's scan and tells whether the pop-up still exists afterwards
// (it may close itself, or every pop-up, from inside its scan).
bool ScanPopup(Desktop* desktop, FlyObj* popup) {
    desktop->ScanningPopup = popup;
    popup->Scan();
    const bool alive = desktop->ScanningPopup == popup;
    desktop->ScanningPopup = nullptr;
    return alive;
}

void ReleaseMenuHold(Window* w) {
    w->MenuHolds = 0;
    w->MenuBar->OpenIndex = -1;
    w->MenuBar->Redraw();
}

}  // namespace

void Desktop::Scan() {
    if (!IsValid()) return;
    CharCode = KeyCode = 0;
    CharFlags = KeyCodeFlags = 0;
    if (!PopChar(&CharCode, &CharFlags)) CharCode = 0, CharFlags = 0;
    if (!PopKeyDown(&KeyCode, &KeyCodeFlags)) KeyCode = 0, KeyCodeFlags = 0;

    const MouseState mouse = CurMouse;
    const int left = mouse.Buttons & 1;
    const int right = mouse.Buttons & 2;
    bool popupUnderMouse = false;

    if (!Popups->IsEmpty()) {
        FlyObj* under = nullptr;
        for (ListNode* n = Popups->Oldest; n; n = n->Newer) {
            FlyObj* p = NodeObject<FlyObj>(n);
            if (GraphCtx::PointInRect(p->X1, p->Y1, p->X2, p->Y2, mouse.X, mouse.Y)) under = p;
        }
        popupUnderMouse = under != nullptr;
        bool underAlive = false;
        if (under) {
            underAlive = ScanPopup(this, under);
        } else if (Window* w = ActiveWindow(); w && w->MenuHolds && w->MenuBar) {
            w->MenuBar->Scan();
        }
        // The newest pop-up is scanned too unless it was the one just scanned.
        FlyObj* newest = NodeObject<FlyObj>(Popups->Newest);
        if (newest && !(underAlive && newest == under)) ScanPopup(this, newest);

        if ((left || right) && !under && Ctx->MouseLatch == 1 && !PopupLeftPress &&
            !PopupRightPress)
            Popups->CloseAll();
        if (Popups->IsEmpty()) {
            Window* w = ActiveWindow();
            if (w && w->MenuBar && w->MenuHolds && Ctx->MouseLatch == 1) ReleaseMenuHold(w);
        }
    }

    Window* w = ActiveWindow();
    if (!w) return;
    if (!w->MenuHolds) {
        const int h = TextState.Height;
        if (left && Dragging) {
            w->MoveTo(mouse.X + DragDX, mouse.Y + DragDY);
        } else if (left && !Dragging && Ctx->MouseLatch == 1 &&
                   GraphCtx::PointInRect(w->X + 3, w->Y2 - 5 - h, w->X2 - 3, w->Y2 - 3, mouse.X,
                                         mouse.Y)) {
            DragDX = w->X - mouse.X;
            DragDY = w->Y - mouse.Y;
            Dragging = 1;
            Ctx->MouseLatch = 0;
        } else if (!left && Dragging) {
            Ctx->MouseLatch = 1;
            Dragging = 0;
        }
    }
    if (!popupUnderMouse) w->Dispatch();
}
