// The container box. This holds only what the widget base relies on (its
// child view, child list and focused child; its own ContView and Owner come
// from Child); the container box builds on it here.
#pragma once

#include "graphics/surface.h"
#include "gui/child.h"
#include "gui/toolkit_list.h"

class ContBox : public Child {
public:
    View ChildView{};              // origin in the window's bitmap; clip = visible inner area
    ChildList* Children = nullptr; // owned
    ListNode* Focused = nullptr;

    // The child view covers the box's rectangle: origin at (X1, Y1) of the
    // container, clip window 0..X2-X1 by 0..Y2-Y1.
    ContBox(int x1, int y1, int x2, int y2, Window* window, ContBox* box = nullptr);
    ~ContBox() override;  // destroys its children, oldest first
};
