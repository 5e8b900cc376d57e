// The menu pop-up: the items of one MenuNode entry in rows, opened below a
// menu bar caption or to the right of a row that has items of its own.
// Hovering highlights enabled rows and opens sub-menus at once; releasing
// the left button over an item without items (after a press inside a
// pop-up, or a drag from the bar) closes every pop-up and calls its OnPick.
#pragma once

#include "gui/menu_node.h"
#include "gui/popup.h"

#include <cstdint>

class Desktop;

class FlyMenu : public FlyObj {
public:
    uint32_t FaceColor = 0;         // the context's LightGrey at creation
    int32_t Highlighted = -1;       // highlighted row, -1 for none
    MenuNode* MenuEntry = nullptr;  // the entry whose items it shows

    // At (x, y) = its left and bottom edges on the desktop, sized for the
    // entry's items; recomposes its rectangle.
    FlyMenu(int x, int y, MenuNode* entry, Desktop* desktop);

    void Draw() override;
    void Scan() override;

    // The pop-up's size for an entry: the widest caption + 30 by
    // the items' height + 8.
    static int32_t WidthFor(const MenuNode* entry);
    static int32_t HeightFor(const MenuNode* entry);
};
