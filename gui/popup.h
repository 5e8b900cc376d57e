// Pop-ups: the base of the drop-down list and the menus. A pop-up draws in
// desktop coordinates straight into the desktop's Screen, on top of the
// windows; the newest one is the topmost.
#pragma once

#include "gui/drawing_context.h"
#include "gui/toolkit_list.h"

#include <cstdint>

class Desktop;

// Set when the left (right) button goes down inside a pop-up, cleared by the
// pop-ups at the release and by PopupList::CloseAll. While either is set, a
// press outside the pop-ups does not close them.
extern int PopupLeftPress;
extern int PopupRightPress;

class FlyObj {
public:
    int32_t X1 = 0, Y1 = 0;  // bottom-left corner on the desktop
    int32_t X2 = 0, Y2 = 0;  // X1 + W, Y1 + H
    int32_t W = 0, H = 0;
    ListNode* Node = nullptr;   // own node in the pop-up list
    PopupList* List = nullptr;  // the desktop's
    Desktop* Owner = nullptr;
    GraphCtx* Ctx = nullptr;
    void (*OnClose)() = nullptr;  // called when the pop-up closes

    // Appends itself as the newest pop-up and takes the focus from the
    // active window's focused child. Draws nothing.
    FlyObj(int x, int y, int width, int height, Desktop* desktop);
    // Calls OnClose, leaves the list, recomposes its rectangle.
    virtual ~FlyObj();
    FlyObj(const FlyObj&) = delete;
    FlyObj& operator=(const FlyObj&) = delete;

    virtual void Draw();    // into the current surface; the base draws nothing
    virtual void Redraw();  // recompose its rectangle
    virtual void Scan();    // per-frame input; the base sets the press flags
    virtual void MoveTo(int x, int y);
};
