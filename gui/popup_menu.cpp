// The menu pop-up: drawing its rows, hovering, sub-menus and the pick.
#include "gui/popup_menu.h"

#include "graphics/font.h"
#include "graphics/text.h"
#include "gui/desktop.h"
#include "input/mouse.h"

int32_t FlyMenu::WidthFor(const MenuNode* entry) { return MenuNode::WidestCaption(entry) + 30; }

// The extra 8 pixels are a margin of 4 above the first row and 4 below the last. Three items in a
// font 16 high give 3 * 17 + 8 = 59.
int32_t FlyMenu::HeightFor(const MenuNode* entry) { return MenuNode::ItemsHeight(entry) + 8; }

FlyMenu::FlyMenu(int x, int y, MenuNode* entry, Desktop* desktop)
    : FlyObj(x, y, WidthFor(entry), HeightFor(entry), desktop), MenuEntry(entry) {
    // Ctx is filled in by the FlyObj constructor, so the colour can be read only in the body; Draw
    // needs it for the face.
    FaceColor = Ctx->LightGrey;
    Redraw();
}

void FlyMenu::Draw() {
    const GraphCtx& c = *Ctx;
    c.FillBar(X1, Y1, X2, Y2, FaceColor);
    c.DrawRaisedFrame(X1, Y1, X2, Y2);
    if (!MenuEntry || !MenuEntry->HasItems()) return;
    const int32_t fh = TextState.Height;
    const int32_t top = TextState.TopOffset, centre = TextState.CenterOffset;
    for (uint32_t i = 0; i < MenuEntry->SubCount; ++i) {
        const MenuNode& item = MenuEntry->SubItems[i];
        // Y grows upwards, so later rows get smaller values. With Y2 = 200, top = 12 and fh = 16,
        // row 0 is written at 184 and row 1 at 167.
        const int32_t y = Y2 - 4 - top - static_cast<int32_t>(i) * (fh + 1);
        TextState.CursorX = X1 + 5;
        TextState.CursorY = y;
        // Tested first, so the branches below can rely on a caption that is not null.
        if (item.IsSeparator()) {
            c.DrawHzSeparator(X1 + 5, X2 - 4, y + fh / 2 + centre);
        } else if (static_cast<int32_t>(i) == Highlighted) {
            c.FillBar(X1 + 4, y + centre - 1, X2 - 3, y + top, c.DarkRed);
            TextState.Color = c.White;
            c.Text(item.ItemText);
            if (item.HasItems()) c.DrawTriangleRight(X2 - 10, y, c.White);
        } else if (item.Enabled) {
            if (item.HasItems()) c.DrawTriangleRight(X2 - 10, y, c.Black);
            TextState.Color = c.Black;
            c.Text(item.ItemText);
        } else {
            // The embossed look comes from drawing dark grey first and pale grey over it, one
            // pixel to the right and one down; the caption below is done the same way.
            if (item.HasItems()) {
                c.DrawTriangleRight(X2 - 10, y, c.DarkGrey);
                c.DrawTriangleRight(X2 - 9, y - 1, c.PaleGrey);
            }
            TextState.Color = c.DarkGrey;
            c.Text(item.ItemText);
            TextState.CursorX = X1 + 6;
            TextState.CursorY = y - 1;
            TextState.Color = c.PaleGrey;
            c.Text(item.ItemText);
        }
    }
}

void FlyMenu::Scan() {
    if (!MenuEntry || !MenuEntry->HasItems()) return;
    const int32_t mx = CurMouse.X, my = CurMouse.Y;
    const bool left = (CurMouse.Buttons & 1) != 0;
    const bool right = (CurMouse.Buttons & 2) != 0;
    const int32_t fh = TextState.Height;
    const int32_t n = static_cast<int32_t>(MenuEntry->SubCount);

    if (GraphCtx::PointInRect(X1, Y1, X2, Y2, mx, my)) {
        if (left && !PopupLeftPress) PopupLeftPress = 1;
        if (right && !PopupRightPress) PopupRightPress = 1;
    }

    if (GraphCtx::PointInRect(X1, Y1 + 4, X2, Y2 - 4, mx, my)) {
        // Row number counted from the top. With Y2 = 200 and fh = 16, a pointer at 170 gives 26 /
        // 17 = 1, the second row. At Y1 + 4 the division gives exactly n, which is no row, hence
        // the test that follows.
        const int32_t r = (Y2 - 4 - my) / (fh + 1);
        if (r >= n) {
            if (Highlighted != -1) {
                Highlighted = -1;
                Redraw();
            }
        } else {
            const MenuNode& item = MenuEntry->SubItems[r];
            const bool selectable = item.Enabled && !item.IsSeparator();
            if (!selectable) {
                if (Highlighted != -1) {
                    Highlighted = -1;
                    Redraw();
                }
                Owner->ClosePopupsAfter(this);
            } else if (r != Highlighted) {
                Highlighted = r;
                Owner->ClosePopupsAfter(this);
                if (item.HasItems()) {
                    MenuNode* sub = &MenuEntry->SubItems[r];
                    // The sub-menu's top edge lies one pixel below the top of this row's band, and
                    // its left edge overlaps this pop-up by 3 pixels. With Y2 = 200, fh = 16 and r
                    // = 1, subTop is 178, so a sub-menu 59 high gets y = 119.
                    const int32_t subTop = Y2 - 5 - r * (fh + 1);
                    // The pointer is not kept here: the constructor puts the pop-up in the
                    // desktop's list, and the closing walks delete it from there.
                    new FlyMenu(X2 - 3, subTop - HeightFor(sub), sub, Owner);
                }
                Redraw();
            }
        }
    } else if (Highlighted != -1) {
        // The sub-menus stay open, so the pointer can move into them.
        Highlighted = -1;
        Redraw();
    }

    // The flag still remembers the press while the button is already up, which marks the release.
    // Leaving the rows has reset Highlighted, so a release elsewhere picks nothing.
    if (PopupLeftPress && !left && Highlighted >= 0 &&
        MenuEntry->SubItems[Highlighted].SubCount == 0) {
        // Closing destroys this pop-up: take what the pick needs first.
        void (*pick)() = MenuEntry->SubItems[Highlighted].OnPick;
        GraphCtx* ctx = Ctx;
        Desktop* desktop = Owner;
        PopupLeftPress = 0;
        PopupRightPress = 0;
        desktop->ClosePopups();
        ctx->MouseLatch = 1;
        // Runs last, through the saved pointer, when this pop-up no longer exists; no member may
        // be used from here on.
        if (pick) pick();
        return;
    }
    // The flags are dropped only after the pick test above, which needs the left one still set in
    // the scan that sees the release.
    if (!left) PopupLeftPress = 0;
    if (!right) PopupRightPress = 0;
}
