// ComBox, the combo box: a one-line field showing the text of the current
// item of its list, with an arrow button at the right end. A click on it, or
// Down while it has the focus, opens a FlyListBox just below it; a pick there
// becomes the current index at the next scan and fires OnChange.
//
// The application appends items with Items->Add and may write Index at any
// time: the next scan shows the new item's text and fires OnChange once. An
// index outside the items (other than -1) is dropped at the next scan to -1,
// with OnChange(null, -1).
#pragma once

#include "gui/child.h"
#include "gui/drop_down_list.h"
#include "gui/strlist.h"
#include "gui/text_string.h"

#include <cstdint>

class ComBox : public Child {
public:
    int32_t ShownIndex = -1;  // index whose text the field shows; -1 for none
    int32_t CanOpen = 1;      // a click or Down may open the list
    int32_t ListResult = -1;  // the drop-down list writes the picked index here
    int32_t ListDone = 0;     // the drop-down list writes 1 here when it reports
    int32_t ListOpen = 0;     // from the opening until a report is taken or CloseList
    String* ShownText = nullptr;  // owned
    int32_t Index = -1;       // current index, -1 for none; the application may write it
    StrList* Items = nullptr; // owned
    FlyListBox* DropList = nullptr;  // the list last opened; may be gone (see ListGone)
    // Called just before a list is built, so that the application can refill
    // the items; null for none.
    void (*OnOpen)(StrList* items) = nullptr;
    // Called when the shown index or text changes, with the item (held in
    // Items) and its index, or null and -1; null for none.
    void (*OnChange)(String* item, int32_t index) = nullptr;

    // The field covers (x, y) .. (x + width, y + height) of the window's
    // client area. The source's texts are copied (it stays the caller's).
    ComBox(int x, int y, int width, int height, Window* window, StrList* source, int32_t index);
    // Closes an open list first, so that it never writes into a freed box.
    ~ComBox() override;

    void SetFocus() override;
    void KillFocus() override;
    void Draw() override;
    void Scan() override;

    // Shows the current index's text now; 1 when it redrew. Fires nothing.
    int32_t SyncText();
    void OpenList();
    // Closes the list from the application's side; the next scan then takes
    // index -1 as a close without a choice.
    void CloseList();

private:
    uint32_t DropSerial = 0;  // serial of DropList, to tell it from a later pop-up

    bool ListStillOpen() const;
    bool IndexValid() const;
    void ShowNone();
    void ShowItem();
};
