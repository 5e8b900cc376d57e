/*
 * Runs a framed box in a window whose content is drawn and driven by callbacks. Scan turns pointer
 * and keyboard state into enter, leave, character and key calls, then sets up the owner's canvas
 * for OnScan; Draw paints the frame and leaves the inside to OnDraw. Both callbacks draw clipped
 * to Inner, the area one pixel inside the frame, and mouse positions count from its origin.
 */
#include "gui/graph_box.h"

#include "gui/current_surface_guard.h"
#include "gui/window.h"
#include "input/mouse.h"

GraphBox::GraphBox(int x1, int y1, int x2, int y2, Window* window, uint32_t frameColour)
    : Child(x1, y1, x2, y2, window), FrameColour(frameColour) {
    // With X1 = 10 and X2 = 110 the inner x range is 0 to 98, so the frame's columns 10 and 110
    // stay outside it.
    Inner = View{ContView->OrgX + X1 + 1, ContView->OrgY + Y1 + 1, X2 - X1 - 2, Y2 - Y1 - 2, 0, 0};
    Owner->RedrawRect(X1, Y1, X2, Y2);
}

GraphBox::~GraphBox() {
    if (DestroyedMark) *DestroyedMark = true;
}

void GraphBox::SetFocus() {
    Child::SetFocus();
    Owner->RedrawRect(X1, Y1, X2, Y2);
}

void GraphBox::KillFocus() {
    Child::KillFocus();
    Redraw();
}

void GraphBox::Draw() {
    const GraphCtx* c = Ctx;
    SetSurfaceView(&CurrentSurface, ContView);
    c->Rect(X1, Y1, X2, Y2, FrameColour);
    if (HasFocus && ShowFocus) c->PatternRect(X1, Y1, X2, Y2, c->Black, 0xAAAAAAAAu);
    if (OnDraw) {
        ClipSurfaceView(&CurrentSurface, &Inner);
        OnDraw(this);
    }
}

bool GraphBox::PaintsWholeRect() const { return OnDraw && PaintsInner && PaintsInner(this); }

void GraphBox::Scan() {
    CurrentSurfaceGuard keep;
    // The callbacks may destroy the box (or its window): after each one the
    // scan ends at once when that happened.
    bool destroyed = false;
    bool* const outerMark = DestroyedMark;
    DestroyedMark = &destroyed;
    // The destructor marks only the innermost running scan, which passes the news on to the scan
    // it is nested in. Only locals are read here, since the members are gone by then.
    auto gone = [&] {
        if (!destroyed) return false;
        if (outerMark) *outerMark = true;
        return true;
    };

    Child::Scan();
    if (Pressed && !HasFocus) SetFocus();
    MouseX = CurMouse.X - Owner->X - Inner.OrgX;
    MouseY = CurMouse.Y - Owner->Y - Inner.OrgY;
    const int32_t buttons = CurMouse.Buttons;
    const uint8_t inside = Inside;

    if (OnEnter && !WasInside && inside) {
        OnEnter(MouseX, MouseY, buttons);
        if (gone()) return;
    }
    if (OnLeave && WasInside && !inside) {
        OnLeave(MouseX, MouseY, buttons);
        if (gone()) return;
    }
    WasInside = inside;

    if (HasFocus) {
        if (OnChar && Owner->CharCode != 0) {
            OnChar(&Owner->CharCode, Owner->CharFlags);
            if (gone()) return;
        }
        if (OnKey && Owner->KeyCode != 0) {
            OnKey(&Owner->KeyCode, Owner->KeyCodeFlags);
            if (gone()) return;
        }
    }

    if (OnScan) {
        BeginDraw();
        OnScan(this);
        if (gone()) return;
    }
    // The mark points at a local of this call and must not outlive it.
    DestroyedMark = outerMark;
}

void GraphBox::SetInnerView(int32_t dx, int32_t dy) {
    int32_t cx = 0, cy = 0;
    GetInnerOffset(&cx, &cy);
    if (cx == dx && cy == dy) return;
    // Origin and limits shift in opposite directions, so the same pixels stay visible: with X2 -
    // X1 = 100, dx = 10 gives x from -10 to 88.
    Inner.OrgX = ContView->OrgX + X1 + 1 + dx;
    Inner.OrgY = ContView->OrgY + Y1 + 1 + dy;
    Inner.MinX = -dx;
    Inner.MinY = -dy;
    Inner.MaxX = X2 - X1 - 2 - dx;
    Inner.MaxY = Y2 - Y1 - 2 - dy;
    Redraw();
}

void GraphBox::GetInnerOffset(int32_t* dx, int32_t* dy) const {
    *dx = Inner.OrgX - 1 - X1 - ContView->OrgX;
    *dy = Inner.OrgY - 1 - Y1 - ContView->OrgY;
}

void GraphBox::BeginDraw() {
    SetCurrentSurface(&Owner->Canvas);
    SetSurfaceView(&CurrentSurface, ContView);
    ClipSurfaceView(&CurrentSurface, &Inner);
}
