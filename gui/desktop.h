// The desktop: the screen-sized surface everything is composed into, the
// drawing context, the window list and the pop-up list. Once per frame the
// application calls Scan (input to the pop-ups and the active window, the
// title-bar drag) and then Present (the composed screen onto its target,
// with the text carets).
//
// Only depths of 8 and 16 bits per pixel can draw. A desktop of any other
// depth, or whose screen surface could not be made, is invalid (IsValid
// false): it draws nothing, its Scan and Present do nothing and windows
// built on it are refused (Window::IsValid false).
//
// Present copies onto its target only what changed since the previous
// Present onto the same target: the rectangles of Screen recomposed since
// (RedrawRect, Clear), the rectangles its caller wrote over on the target
// (DamageTarget) and the carets that appeared, moved or went; Presented
// tells the caller what it changed there. The first Present onto a target,
// and every one while PresentAll is set, copies the whole screen.
//
// Windows belong to the application; those still in the list when the
// desktop is destroyed are destroyed with it. Handles kept across frames
// (a window to give the activation back to) are checked with HasWindow.
#pragma once

#include "graphics/palette.h"
#include "graphics/surface.h"
#include "gui/damage_rect.h"
#include "gui/drawing_context.h"
#include "gui/toolkit_list.h"
#include "input/keyboard.h"

#include <cstdint>
#include <vector>

class Window;
class FlyObj;

class Desktop {
public:
    Surface Screen{};               // owned; origin at its bottom-left pixel
    GraphCtx* Ctx = nullptr;        // owned
    WindowList* Windows = nullptr;  // owned
    PopupList* Popups = nullptr;    // owned
    ListNode* Active = nullptr;     // node of the active window, or null
    uint32_t Background = 0;
    KeyFlags CharFlags = 0;         // taken with this frame's character
    KeyFlags KeyCodeFlags = 0;      // taken with this frame's key code
    uint8_t CharCode = 0;           // this frame's translated character, 0 when none
    uint8_t KeyCode = 0;            // this frame's key code, 0 when none
    int DragDX = 0;                 // window position minus mouse position
    int DragDY = 0;
    int Dragging = 0;               // 1 while the active window is dragged

    // One record per running Window::Dispatch, innermost first. A window's
    // destructor marks every record of its own as destroyed, so the dispatch
    // stops without touching the window. Nothing else clears the mark.
    struct DispatchRecord {
        Window* Target;
        bool Destroyed;
        DispatchRecord* Outer;
    };
    DispatchRecord* Dispatches = nullptr;
    // The pop-up whose Scan the pump is running; its destructor clears it.
    FlyObj* ScanningPopup = nullptr;

    bool PresentAll = false;  // every Present copies the whole screen
    DamageRect Damage;        // Screen recomposed since the last Present
    DamageRect Presented;     // what the last Present changed on its target (its absolute pixels)

    Desktop(int width, int height, int bpp, uint32_t background, const Palette* palette);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool IsValid() const;
    // True when the window is in this desktop's list (a stored handle may
    // refer to a window destroyed since).
    bool HasWindow(const Window* window) const;
    Window* ActiveWindow() const;

    void Scan();                     // one input frame (desktop_scan.cpp)
    void Present(Surface* target);   // compose onto the target, then the carets
    void RedrawRect(int x1, int y1, int x2, int y2);  // desktop coordinates
    void Clear();                    // fill Screen with Background
    ListNode* AddWindow(Window* window);
    void ClosePopupsAfter(FlyObj* popup);  // close every pop-up opened after it
    void ClosePopups();
    // The next Present refreshes this rectangle of its target (absolute
    // pixels) from the screen and the carets: its caller drew over it.
    void DamageTarget(int x1, int y1, int x2, int y2);
    // A caret draws the rectangle (x1, y1)-(x2, y2) of the surface record s
    // (relative to its origin, cut to its clip window) onto the target of
    // the Present in progress; outside a Present nothing is noted.
    void NoteCaret(const Surface& s, int x1, int y1, int x2, int y2);

private:
    void PresentArea(const DamageRect& area);  // Screen onto the current surface, within area

    DamageRect targetDamage_;             // DamageTarget since the last Present
    View lastTargetView_{};               // the target of the last Present, to notice another
    const uint8_t* lastTarget_ = nullptr;
    std::vector<DamageRect> carets_;      // drawn by the last Present, absolute pixels
    std::vector<DamageRect>* noting_ = nullptr;  // where NoteCaret writes during a Present
};
