// The menu bar: layout, drawing and the scan that opens and swaps its
// pop-ups.
#include "gui/menu.h"

#include "graphics/font.h"
#include "graphics/text.h"
#include "gui/desktop.h"
#include "gui/popup_menu.h"
#include "gui/window.h"
#include "input/mouse.h"

namespace {

// Y grows upwards, so the bar hangs from the client's top edge: MaxY 480 with a 16-pixel font puts
// its lower edge at 458.
int32_t BarY1(const Window* w) { return w->Client.MaxY - 6 - TextState.Height; }

int32_t CaptionWidth(const MenuNode& n) { return n.ItemText ? TextWidth(n.ItemText) : 0; }

}  // namespace

// The tree is kept by pointer and not freed by the bar, so it must outlive it.
Menu::Menu(Window* window, MenuNode* root)
    : Child(window->Client.MinX, BarY1(window), window->Client.MaxX, window->Client.MaxY, window),
      Root(root),
      HostWindow(window) {
    window->MenuBar = this;
    Child::Redraw();
}

Menu::~Menu() {
    Window* w = HostWindow;
    // A bare bar, or one that another bar has replaced, leaves the window's state alone.
    if (!w || w->MenuBar != this) return;
    w->MenuBar = nullptr;
    // Without its bar the window could never leave the menu mode.
    if (w->MenuHolds) {
        w->MenuHolds = 0;
        // Scan opens a menu only when the latch is 1, so it is set again here in case the opening
        // press had cleared it.
        Ctx->MouseLatch = 1;
        if (w->Owner) w->Owner->ClosePopups();
    }
}

// Each entry takes its caption's width plus 13 pixels: after captions of 30 and 40 pixels, entry 2
// starts at X1 + 96.
int32_t Menu::EntryX(uint32_t i) const {
    int32_t x = X1;
    for (uint32_t k = 0; k < i; ++k) x += CaptionWidth(Root->SubItems[k]) + 13;
    return x;
}

int Menu::FindEntry(int32_t mx, bool includeRight) const {
    int32_t x = X1;
    for (uint32_t i = 0; i < Root->SubCount; ++i) {
        const MenuNode& e = Root->SubItems[i];
        const int32_t end = x + CaptionWidth(e) + 13;
        // Disabled entries cannot be chosen but still take up their width, so the later ones keep
        // their places.
        if (e.Enabled && x <= mx && (includeRight ? mx <= end : mx < end))
            return static_cast<int>(i);
        x = end;
    }
    return -1;
}

// The pixel between two entries belongs to both while a menu is open; the
// open one keeps it, so a press there does not swap to its neighbour.
bool Menu::OnEntry(int index, int32_t mx) const {
    if (index < 0 || static_cast<uint32_t>(index) >= Root->SubCount) return false;
    const int32_t x = EntryX(static_cast<uint32_t>(index));
    return x <= mx && mx <= x + CaptionWidth(Root->SubItems[index]) + 13;
}

// Needs a valid index. The entry's position is turned into desktop coordinates, and the pop-up's
// height is subtracted so that it hangs down from the bar. The new object is not stored; the bar
// closes it through the desktop's ClosePopups.
void Menu::OpenPopup(int index) {
    MenuNode* entry = &Root->SubItems[index];
    const int32_t left = HostWindow->X + ContView->OrgX + EntryX(static_cast<uint32_t>(index));
    const int32_t top = HostWindow->Y + ContView->OrgY + Y1 + 2;
    new FlyMenu(left, top - FlyMenu::HeightFor(entry), entry, HostWindow->Owner);
}

void Menu::SetFocus() {
    // FocusNext can come round to this bar again; the flag stops that from recursing.
    if (PassingFocus) return;
    PassingFocus = 1;
    Child::SetFocus();
    HostWindow->FocusNext();
    // Still focused means that no other widget took the focus, so the bar drops it.
    if (HostWindow->Focused == Node) KillFocus();
    PassingFocus = 0;
}

void Menu::KillFocus() { Child::KillFocus(); }

void Menu::Draw() {
    const GraphCtx& c = *Ctx;
    c.FillBar(X1, Y1, X2, Y2, c.LightGrey);
    if (HasEntries()) {
        int32_t cx = X1 + 6;
        const int32_t cy = Y2 - 3 - TextState.TopOffset;
        for (uint32_t i = 0; i < Root->SubCount; ++i) {
            const MenuNode& e = Root->SubItems[i];
            const char* text = e.ItemText ? e.ItemText : "";
            const int32_t w = CaptionWidth(e);
            TextState.CursorX = cx;
            TextState.CursorY = cy;
            if (e.Enabled && static_cast<int>(i) == OpenIndex) {
                c.FillBar(cx - 6, cy + TextState.CenterOffset - 1, cx + w + 6,
                          cy + TextState.TopOffset + 1, c.DarkRed);
                TextState.Color = c.White;
                c.Text(text);
            } else if (e.Enabled) {
                TextState.Color = c.Black;
                c.Text(text);
            } else {
                TextState.Color = c.DarkGrey;
                c.Text(text);
                // A disabled caption is printed twice, the pale copy one pixel right and down over
                // the dark one.
                TextState.CursorX = cx + 1;
                TextState.CursorY = cy - 1;
                TextState.Color = c.PaleGrey;
                c.Text(text);
            }
            cx += w + 12;
        }
    }
    c.Line(X1, Y1 + 1, X2, Y1 + 1, c.DarkGrey);
    c.Line(X1, Y1, X2, Y1, c.Black);
}

void Menu::Scan() {
    Window* w = HostWindow;
    const int32_t mx = CurMouse.X - w->X - ContView->OrgX;
    const int32_t my = CurMouse.Y - w->Y - ContView->OrgY;
    const bool left = (CurMouse.Buttons & 1) != 0;
    const int32_t fh = TextState.Height;
    const bool onBar = GraphCtx::PointInRect(X1, Y2 - 4 - fh, X2, Y2 - 2, mx, my) != 0;

    if (!w->MenuHolds) {
        // A latch of 0 means that the current press has already been used, so holding the button
        // cannot open a menu again.
        if (!onBar || Ctx->MouseLatch != 1 || !left || !HasEntries()) return;
        OpenIndex = -1;
        const int i = FindEntry(mx, false);
        if (i < 0) return;
        OpenIndex = i;
        Ctx->MouseLatch = 0;
        // The focused widget must let go before the bar takes over the input.
        if (Child* focused = NodeObject<Child>(w->Focused)) focused->KillFocus();
        w->MenuHolds = 1;
        OpenPopup(i);
        Redraw();
    }

    // The latch is set again once the button is up, which makes the next press count as new.
    if (Ctx->MouseLatch == 0 && !left) Ctx->MouseLatch = 1;
    if (onBar && HasEntries() && !OnEntry(OpenIndex, mx)) {
        const int i = FindEntry(mx, true);
        // Over a disabled caption or past the last one the result is -1, and the open pop-up
        // stays.
        if (i >= 0 && i != OpenIndex) {
            OpenIndex = i;
            Redraw();
            // The old pop-up is closed before the new one is created, since closing afterwards
            // would take the new one away too.
            w->Owner->ClosePopups();
            OpenPopup(i);
        }
    }
}
