// The widget base. Places a widget in a window or a container box, links it
// into that container's child list, keeps the focus bookkeeping and does the
// mouse logic every derived scan starts with: the hit test, the left-button
// latch, clicks and double clicks. Redraw repaints the widget's rectangle
// through its window, clipped to its box.
//
// A widget built in a refused window (Window::IsValid false) stays unlinked
// (Node and List null): it is never drawn or scanned by the window.
//
// For derived widgets: a scan calls Child::Scan first and then reads Inside,
// Pressed, Clicked, DoubleClick and FocusLost. A callback may destroy the
// widget or its whole window, so a widget returns at once after running one,
// touching none of its members. The window's and the box's walks survive
// the removal (the list moves its walk positions on).
#pragma once

#include "graphics/surface.h"
#include "gui/drawing_context.h"
#include "gui/toolkit_list.h"

#include <cstdint>

class Window;
class ContBox;

class Child {
public:
    Window* Owner = nullptr;
    GraphCtx* Ctx = nullptr;
    ContBox* Box = nullptr;           // container box, or null
    ListNode* Node = nullptr;         // own node in the container's list
    ListNode** FocusSlot = nullptr;   // the window's or the box's Focused
    ChildList* List = nullptr;        // the container's child list
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // in the container's coordinates
    int32_t PressX = 0, PressY = 0;   // mouse (screen) when the press was taken
    uint8_t HasFocus = 0;
    uint8_t Pressed = 0;      // took a left press and holds MouseLatch
    uint8_t IsDefault = 0;    // its window's default button
    uint8_t PushButton = 0;   // Enter on it does not arm the default button
    uint8_t Inside = 0;       // mouse inside at the last scan
    uint8_t Visible = 1;
    uint8_t Kind = 0;         // 1 for an option button
    uint8_t DoubleClick = 0;  // the click completed in this scan is a double click
    uint8_t FocusLost = 0;    // lost the focus since the previous scan
    uint8_t Clicked = 0;      // a click completed in this scan
    uint32_t FirstRelease = 0;  // TimerTicks at a release that may begin a double click
    uint8_t WasFocused = 0;
    uint8_t Waiting = 0;      // a first click was seen, the second may still come
    View* ContView = nullptr; // the window's Client or the box's ChildView

    // Places and links the widget; draws nothing. A box of another window
    // is ignored (the widget goes into the window itself).
    Child(int x1, int y1, int x2, int y2, Window* window, ContBox* box = nullptr);
    virtual ~Child();  // base teardown: focus, default, cancel, unlink, repaint
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Virtual operations in slot order.
    virtual void SetFocus();
    virtual void KillFocus();
    virtual void Draw();
    virtual void DrawCaret(Surface* target);
    virtual void Redraw();
    virtual void Scan();
    virtual void Action();
    virtual void Show();
    virtual void Hide();

    bool IsLinked() const { return Node != nullptr; }
    // True when Draw paints every pixel of the widget's rectangle, so that
    // a repaint of the window need not fill what the widget covers.
    virtual bool PaintsWholeRect() const { return false; }
};
