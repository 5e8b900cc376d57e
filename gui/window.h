// A window: a bitmap of its own (frame, title bar, client area with its
// widgets) that the desktop composes. Windows are activated by code only;
// the active one receives the input through Dispatch.
//
// A window taller than MaxSurfaceHeight rows, or whose bitmap could not be
// made, or built on an invalid desktop, is refused: IsValid is false, it is
// in no list, has no child list, is never drawn, and its operations do
// nothing. Widgets built in it stay unlinked.
#pragma once

#include "graphics/surface.h"
#include "gui/drawing_context.h"
#include "gui/text_string.h"
#include "gui/toolkit_list.h"
#include "input/keyboard.h"

#include <cstdint>

class Desktop;
class Menu;
class Child;

class Window {
public:
    String Title;
    Menu* MenuBar = nullptr;     // set by the menu bar built in this window
    Desktop* Owner = nullptr;
    GraphCtx* Ctx = nullptr;     // the desktop's
    ListNode* Focused = nullptr; // focused child, default and cancel buttons
    ListNode* Default = nullptr;
    ListNode* Cancel = nullptr;
    int32_t X = 0, Y = 0;        // bitmap's bottom-left pixel on the desktop
    int32_t X2 = 0, Y2 = 0;      // X + Width, Y + Height
    int32_t Width = 0, Height = 0;
    Surface Canvas{};            // owned bitmap
    View Client{};               // client area: origin (3, 3) of the bitmap
    KeyFlags CharFlags = 0;      // the frame's key state, copied by Dispatch
    KeyFlags KeyCodeFlags = 0;
    uint8_t CharCode = 0;
    uint8_t KeyCode = 0;
    uint8_t DefaultLit = 1;      // the default button shows its outline
    uint8_t Shown = 0;
    uint8_t IsActive = 0;
    uint8_t FireDefault = 0;     // run the default button's action next dispatch
    uint8_t MenuHolds = 0;       // the menu bar holds the input
    ChildList* Children = nullptr;  // owned; null for a refused window
    ListNode* Node = nullptr;       // own node in the desktop's list

    Window(int x, int y, int width, int height, const char* title, Desktop* desktop);
    ~Window();  // destroys every child, oldest first
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsValid() const { return Children != nullptr; }

    void Draw();    // paint the whole bitmap
    void Redraw();  // Draw, then recompose the window's rectangle
    void RedrawRect(int x1, int y1, int x2, int y2);  // client coordinates
    void Activate();
    void Deactivate();
    void Show();
    void Hide();
    void MoveTo(int x, int y);
    void FocusNext();  // Tab
    // One input scan (window_dispatch.cpp). A widget's callback may destroy
    // this window, after activating another or not: the scan then stops at
    // once and touches nothing of it.
    void Dispatch();
    void DrawCarets(Surface* target);
    ListNode* AddChild(Child* child);

private:
    int focusPassing_ = 0;  // nesting of FocusNext through widgets that refuse the focus
};
