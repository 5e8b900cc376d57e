// FlyListBox, the drop-down list: a pop-up showing its own copy of a list of
// strings, a row of fh + 1 pixels per item, with a vertical scroll bar when
// the items do not fit. The user picks with the mouse (hover highlights, a
// release in the rows after a press there picks) or the keyboard (Home, End,
// Up, Down, PgUp, PgDn while the pointer is outside the rows; Enter picks).
// A pick (or a release outside the rows after a press in them, reported as
// -1) is written through the owner's pointers, handed to OnChoose, and then
// every pop-up of the desktop closes.
//
// Destroying the list, by its owner or by the desktop closing its pop-ups,
// frees the item copy and writes nothing through the owner's pointers: an
// owner that closes its own list records that close itself (see
// ComBox::CloseList), and an owner learns of a close by the desktop by
// finding the list gone from the pop-up list (see IsOpen).
#pragma once

#include "gui/popup.h"
#include "gui/strlist.h"

#include <cstdint>

class FlyListBox : public FlyObj {
public:
    int32_t SelBefore = 0;     // selection at the start of a key or press step
    int32_t SelShown = 0;      // selection at the last redraw decision
    int32_t TopRow = 0;        // first shown row
    int32_t ThumbTopRow = 0;   // TopRow for which the thumb was last computed
    int32_t ThumbPos = 0;      // thumb offset down from the upper end of the track
    int32_t ThumbLen = 0;
    int32_t VisibleRows = 0;   // (height - 5) / (fh + 1)
    uint8_t UpLook = 0, DownLook = 0;  // arrow buttons drawn pressed
    uint8_t UpHeld = 0, DownHeld = 0;  // the press began on that arrow button
    uint8_t ThumbDrag = 0;     // the press began on the thumb
    uint8_t ListPress = 0;     // the press began in the rows area
    uint8_t HasScrollBar = 0;
    uint8_t RepeatPhase = 0;   // parity of the auto-repeat period at the last step
    uint8_t FirstStep = 0;     // the next repeat step is due at once
    int32_t UpX = 0, UpY = 0;      // lower-left corner of the up arrow button
    int32_t DownX = 0, DownY = 0;  // lower-left corner of the down arrow button
    int32_t DragMouseX = 0, DragMouseY = 0;
    int32_t DragThumbPos = 0;
    int32_t Selected = 0;      // highlighted row's item index
    StrList* Items = nullptr;  // owned copy of the items
    int32_t* OwnerDone = nullptr;    // owner's done flag, or null
    int32_t* OwnerResult = nullptr;  // owner's index, or null
    void (*OnChoose)(FlyListBox* list, int32_t index) = nullptr;

    // A new pop-up over (x, y) .. (x + width, y + height) on the desktop,
    // showing a copy of the source's texts (none for null); the source stays
    // the caller's. Recomposes its rectangle.
    FlyListBox(int x, int y, int width, int height, Desktop* desktop, StrList* source);
    // Frees the item copy, then the pop-up teardown.
    ~FlyListBox() override;

    void Draw() override;
    void Scan() override;

    // Scrolls so that Selected is shown; 1 when TopRow changed. Draws nothing.
    int32_t ShowSelection();

    // True while this very list (not a later pop-up that happens to reuse its
    // address) is one of the desktop's open pop-ups. Never dereferences a
    // list that is gone.
    static bool IsOpen(const Desktop* desktop, const FlyListBox* list, uint32_t serial);
    uint32_t Serial() const { return Serial_; }

private:
    uint32_t Serial_ = 0;  // distinct for every list built

    void ApplyScrollBarRule();
    void ApplyThumbRule();
    bool InRows(int32_t x, int32_t y) const;
    int32_t RowHeight() const;
    void Report(int32_t index);  // the list is gone when it returns
};
