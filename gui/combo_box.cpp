// The combo box: the field, its per-frame step, and the opening and closing
// of its drop-down list.
#include "gui/combo_box.h"

#include "graphics/font.h"
#include "graphics/text.h"
#include "gui/current_surface_guard.h"
#include "gui/desktop.h"
#include "gui/window.h"
#include "input/key_codes.h"
#include "input/keyboard.h"

// Keeps a text field in step with an index that the application or the drop-down list may change.
// Index is the wanted item, while ShownIndex and ShownText record what the field last displayed;
// Scan compares the two to decide on a repaint and an OnChange call. OpenList lends the list
// pointers to ListDone and ListResult, and a later Scan picks up the report, so the box must close
// the list before it goes away itself.
ComBox::ComBox(int x, int y, int width, int height, Window* window, StrList* source,
               int32_t index)
    : Child(x, y, x + width, y + height, window) {
    Items = new StrList;
    ShownText = new String;
    Items->AddAll(source);
    Index = index;
    if (IndexValid()) {
        ShownIndex = Index;
        *ShownText = Items->Item(Index)->Text;
    } else {
        ShownIndex = Index = -1;
    }
    Child::Redraw();
}

ComBox::~ComBox() {
    // The list holds pointers into this box: close it while they are valid.
    if (ListStillOpen()) CloseList();
    delete ShownText;
    ShownText = nullptr;
    delete Items;
    Items = nullptr;
}

// DropList keeps its old value when the list closes by itself, so a non-null pointer proves
// nothing; ask here before using it.
bool ComBox::ListStillOpen() const {
    return DropList && Owner && FlyListBox::IsOpen(Owner->Owner, DropList, DropSerial);
}

bool ComBox::IndexValid() const { return Index >= 0 && Index < Items->Count(); }

void ComBox::SetFocus() {
    Child::SetFocus();
    Redraw();
}

void ComBox::KillFocus() {
    Child::KillFocus();
    Redraw();
}

void ComBox::ShowNone() {
    ShownIndex = Index = -1;
    *ShownText = "";
    Redraw();
}

void ComBox::ShowItem() {
    *ShownText = Items->Item(Index)->Text;
    ShownIndex = Index;
    Redraw();
}

// Since this updates ShownIndex and ShownText, the next scan sees no difference and fires no
// OnChange for it, unless the items' changed flag is still waiting to be taken.
int32_t ComBox::SyncText() {
    if (!IndexValid()) {
        ShowNone();
        return 1;
    }
    if (Index == ShownIndex && *Items->Item(Index) == *ShownText) return 0;
    ShowItem();
    return 1;
}

void ComBox::OpenList() {
    if (!CanOpen || !Owner || !Owner->IsValid()) return;
    const int32_t h = 5 * TextState.Height + 11;
    if (OnOpen) OnOpen(Items);
    const int32_t x = Owner->X + ContView->OrgX + X1;
    // Y grows upwards. With a text height of 16, h is 91; a field bottom at 200 gives 108 before
    // the origins are added, which puts the list's top at 199.
    const int32_t y = Owner->Y + ContView->OrgY + Y1 - 1 - h;
    DropList = new FlyListBox(x, y, X2 - X1, h, Owner->Owner, Items);
    DropSerial = DropList->Serial();
    ListOpen = 1;
    ListDone = 0;
    DropList->OwnerDone = &ListDone;
    DropList->OwnerResult = &ListResult;
    CanOpen = 0;
    SetFocus();
}

void ComBox::CloseList() {
    if (ListStillOpen()) {
        // The list's teardown writes nothing through its owner pointers; a
        // close from this side is recorded here as a close without a choice.
        DropList->OwnerDone = DropList->OwnerResult = nullptr;
        delete DropList;
        ListDone = 1;
        ListResult = -1;
    }
    DropList = nullptr;
    ListOpen = 0;
    CanOpen = 1;
}

void ComBox::Scan() {
    Child::Scan();
    if (Pressed && !HasFocus) SetFocus();
    // A list that went away without setting ListDone would otherwise leave CanOpen at 0 and the
    // box unable to open.
    if (HasFocus && !CanOpen && !ListStillOpen()) CanOpen = 1;
    if (Clicked && Inside && CanOpen) {
        OpenList();
        return;
    }
    if (ListDone) {
        Index = ListResult;
        ListDone = 0;
        ListOpen = 0;
        CanOpen = 1;
    }
    // Must come before the comparison below, which reads Items->Item(Index). With 3 items, an
    // Index of 5 ends here as -1.
    if (Index != -1 && !IndexValid()) {
        ShowNone();
        if (OnChange) OnChange(nullptr, -1);
        return;
    }
    // Taken into a variable first, so that the flag is consumed even when the index differs as
    // well.
    const bool listChanged = Items->TakeChanged() != 0;
    if (listChanged || ShownIndex != Index ||
        (Index != -1 && *Items->Item(Index) != *ShownText)) {
        if (Index == -1) {
            ShowNone();
            if (OnChange) OnChange(nullptr, -1);
        } else {
            ShowItem();
            if (OnChange) OnChange(Items->Item(Index), Index);
        }
        return;
    }
    if (HasFocus && CanOpen) {
        const uint8_t key = Owner->KeyCode;
        const KeyFlags flags = Owner->KeyCodeFlags;
        const bool numLock = (flags & KeyFlagNumLock) != 0;
        const bool shift = (flags & KeyFlagShift) != 0;
        // Keypad 2 counts as Down when Num Lock and Shift are both off or both on; with just one
        // of them it is a digit.
        if (key == keys::Down || (key == keys::Pad2 && numLock == shift)) OpenList();
    }
}

void ComBox::Draw() {
    CurrentSurfaceGuard guard;
    Ctx->FillBar(X1, Y1, X2, Y2, Ctx->White);
    Ctx->DrawFieldFrame(X1, Y1, X2, Y2);

    View saved;
    GetSurfaceView(&CurrentSurface, &saved);
    const View text{saved.OrgX + X1 + 3, saved.OrgY + Y1 + 3, X2 - X1 - 6, Y2 - Y1 - 6, 0, 0};
    ClipSurfaceView(&CurrentSurface, &text);
    if (HasFocus) {
        View clipped;
        GetSurfaceView(&CurrentSurface, &clipped);
        Ctx->FillView(Ctx->DarkRed);
        Ctx->PatternRect(clipped.MinX, clipped.MinY, clipped.MaxX, clipped.MaxY, Ctx->White,
                         0xAAAAAAAAu);
        TextState.Color = Ctx->White;
    } else {
        TextState.Color = Ctx->Black;
    }
    TextState.CursorY = TextCenterYInView(&text);
    if (Index != -1 && IndexValid()) Ctx->TextInView(&text, Items->Item(Index)->Text, 2);
    SetSurfaceView(&CurrentSurface, &saved);

    // Drawn after the text, whose view reaches X2 - 3, so a long text disappears under the button.
    Ctx->FillBar(X2 - 14, Y1 + 2, X2 - 2, Y2 - 2, Ctx->LightGrey);
    Ctx->DrawTriangleDown(X2 - 10, Y2 - 10, Ctx->Black);
    Ctx->DrawRaisedFrame(X2 - 14, Y1 + 2, X2 - 2, Y2 - 2);
}
