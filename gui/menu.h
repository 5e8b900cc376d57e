// The menu bar. This holds only what the window relies on (the open menu's
// index; its rectangle, Draw, Redraw and Scan through Child); the menu bar
// and its menus build on it here.
#pragma once

#include "gui/child.h"

class Menu : public Child {
public:
    int OpenIndex = -1;  // index of the open menu, -1 when none

    Menu(int x1, int y1, int x2, int y2, Window* window) : Child(x1, y1, x2, y2, window) {}
};
