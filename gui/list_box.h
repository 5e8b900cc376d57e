// ListBox: a sunken field showing a list of strings one per row, with one
// selected row and, when the items do not fit, a vertical scroll bar of its
// own. Selection by the mouse (a press in the rows, with timed scrolling
// while the pointer is dragged above or below them), the keyboard (Home,
// Up, PgUp, End, Down, PgDn) and the scroll bar (arrow buttons and track
// with auto-repeat, thumb drag); a double click on a row activates it.
//
// Everything happens in Scan. The application may write Selected and change
// Items directly; the next scan takes the change over. The box is built in
// its window's client area, outside any container box.
#pragma once

#include "gui/child.h"
#include "gui/strlist.h"
#include "input/timer.h"

#include <cstdint>

class ListBox : public Child {
public:
    using ItemFn = void (*)(String* item, int32_t index);

    int32_t SelBefore = -1;    // selection at the start of a key or press step
    int32_t SelReported = -1;  // selection last reported through OnSelect
    int32_t TopRow = 0;        // first shown row
    int32_t ThumbTopRow = 0;   // TopRow the thumb was last computed for
    int32_t ThumbPos = 0;      // thumb offset in pixels down from the track's top
    int32_t ThumbLen = 0;      // thumb length in pixels
    int32_t VisibleRows = 0;   // (Y2 - Y1 - 6) / (font height + 1)
    uint8_t UpLook = 0, DownLook = 0;  // arrow button drawn pressed
    uint8_t UpHeld = 0, DownHeld = 0;  // the press began on that arrow
    uint8_t ThumbDrag = 0;     // the press drags the thumb
    uint8_t TrackHeld = 0;     // the press began on the track
    uint8_t ListPress = 0;     // the press began in the rows
    uint8_t HasScrollBar = 0;
    uint8_t RepeatPhase = 0;   // parity of the rows auto-scroll period
    uint8_t FirstStep = 0;     // the next repeat step is due at once
    uint8_t ListPressBefore = 0;
    int32_t UpX = 0, UpY = 0;      // lower-left corner of the up arrow button
    int32_t DownX = 0, DownY = 0;  // lower-left corner of the down arrow button
    int32_t DragMouseX = 0, DragMouseY = 0;  // pointer when the thumb drag began
    int32_t DragThumbPos = 0;  // ThumbPos when the thumb drag began
    int32_t RepeatCount = 0;   // whole units counted by RepeatTimer
    float HoldTime = 0.0f;     // seconds since the current press began
    SyncTimer RepeatTimer{};   // auto-repeat clock, 15 units per second
    int32_t Selected = -1;     // selected item, -1 for none
    int32_t ClickedRow = -1;   // selection when the last rows click ended
    StrList* Items = nullptr;  // owned copy of the items
    ItemFn OnSelect = nullptr;    // the selection changed
    ItemFn OnActivate = nullptr;  // run by Action

    ListBox(int x1, int y1, int x2, int y2, Window* window, StrList* source);
    ~ListBox() override;

    void ShowItem(int32_t index);
    void PageUp();
    void PageDown();
    int32_t ShowSelection();

    void SetFocus() override;
    void KillFocus() override;
    void Draw() override;
    void Scan() override;
    void Action() override;

private:
    int32_t RowStep() const;     // font height + 1
    int32_t TrackLength() const; // Y2 - Y1 - 30
    bool PressHeld() const;
    void BringIntoView(int32_t index);
    void ApplyScrollBarRule();
    void ApplyThumbRule();
    void StartThumbDrag(int32_t mx, int32_t my);
    void DragThumb(int32_t my);
    void StepRows(int32_t my);
    void StepArrows(int32_t mx, int32_t my, bool repeatTicked);
    bool OnKey(uint8_t code);
    void ReportSelection();
    // No selection, the rows from the top, reported as (null, -1).
    void ClearSelection();
};
