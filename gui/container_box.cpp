// The container box's placement and child list (what the widget base uses).
#include "gui/container_box.h"

ContBox::ContBox(int x1, int y1, int x2, int y2, Window* window, ContBox* box)
    : Child(x1, y1, x2, y2, window, box) {
    ChildView = View{ContView->OrgX + x1, ContView->OrgY + y1, x2 - x1, y2 - y1, 0, 0};
    if (IsLinked()) Children = new ChildList;
}

ContBox::~ContBox() {
    if (!Children) return;
    Children->DestroyAll();
    delete Children;
    Children = nullptr;
}
