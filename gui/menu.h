// The menu bar: the captions of a MenuNode tree side by side across the top
// of a window's client area. A press on an enabled caption opens its pop-up
// (FlyMenu) below it, and from then on the bar holds the window's input
// (MenuHolds) until every pop-up has closed; moving the pointer over
// another caption swaps the open pop-up. There is no keyboard access, and
// the bar never keeps the focus.
//
// Destroying the bar unlinks it from its window (which then draws and
// scans no bar) and ends a menu mode in progress.
#pragma once

#include "gui/child.h"
#include "gui/menu_node.h"

#include <cstdint>

class Window;

class Menu : public Child {
public:
    int OpenIndex = -1;           // bar entry whose pop-up is open, -1 for none
    MenuNode* Root = nullptr;     // its items are the bar's entries
    Window* HostWindow = nullptr;

    // Across the top of the window's client area; becomes its menu bar.
    Menu(Window* window, MenuNode* root);
    // A bare bar over the given rectangle, without entries and without
    // joining the window as its menu bar.
    Menu(int x1, int y1, int x2, int y2, Window* window)
        : Child(x1, y1, x2, y2, window), HostWindow(window) {}
    ~Menu() override;

    void SetFocus() override;  // hands the focus on to the next widget
    void KillFocus() override;
    void Draw() override;
    void Scan() override;

private:
    uint8_t PassingFocus = 0;

    bool HasEntries() const { return Root && Root->HasItems(); }
    // Left end of entry i and its caption's width.
    int32_t EntryX(uint32_t i) const;
    // First enabled entry under x (the right bound included when asked), or -1.
    int FindEntry(int32_t x, bool includeRight) const;
    // The pointer lies on entry index, both ends included.
    bool OnEntry(int index, int32_t mx) const;
    void OpenPopup(int index);
};
