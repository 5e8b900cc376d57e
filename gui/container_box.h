// The container box: a captioned, etched frame holding widgets of its own,
// with its own child list, focus and scrollable child view. The window sees
// the box as one widget; the box passes the scan, drawing, caret and focus
// on to its children, and the arrow keys move the focus among them. A box
// always lives directly in a window.
#pragma once

#include "graphics/surface.h"
#include "gui/child.h"
#include "gui/destroy_watch.h"
#include "gui/text_string.h"
#include "gui/toolkit_list.h"

#include <cstdint>

class ContBox : public Child {
public:
    String Caption;
    ListNode* Focused = nullptr;    // child that has, or last had, the box's focus
    // Origin in the window's bitmap (absolute pixels); its clip window is the
    // visible inner area, which scrolling leaves in place.
    View ChildView{};
    ChildList* Children = nullptr;  // owned

    ContBox(int x1, int y1, int x2, int y2, Window* window, const char* caption = nullptr);
    ~ContBox() override;  // destroys its children, oldest first

    // Shifts the children by (dx, dy) inside the unmoved visible area.
    void SetScroll(int32_t dx, int32_t dy);
    void GetScroll(int32_t* dx, int32_t* dy) const;
    ListNode* AddChild(Child* child);
    // Repaints a rectangle given in ChildView coordinates, clipped to it.
    void RedrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Moves the focus to the next (previous) visible child, wrapping.
    void FocusNext();
    void FocusPrev();

    void SetFocus() override;
    void KillFocus() override;
    void Draw() override;
    void DrawCaret(Surface* target) override;
    void Redraw() override;
    void Scan() override;

private:
    DestroyWatch Watch;
    uint8_t PassingFocus = 0;  // SetFocus is handing the focus on

    void SetChildView(int32_t dx, int32_t dy);
    void TakeWindowFocus();
    Child* FirstVisible() const;
    Child* LastVisible() const;
};
