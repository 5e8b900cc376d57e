// The drop-down list: construction, drawing, the per-frame input step and
// the report of a pick.
#include "gui/drop_down_list.h"

#include "graphics/font.h"
#include "graphics/text.h"
#include "gui/current_surface_guard.h"
#include "gui/desktop.h"
#include "input/key_codes.h"
#include "input/mouse.h"
#include "input/timer.h"

namespace {

// Runs a pop-up list of text rows: Scan turns mouse, key and timer state into a selection and a
// scroll position, Draw paints them, and Report hands over the result and closes the pop-ups.
// TopRow and Selected are the state that counts; the thumb's length and place are derived from
// TopRow and the item count. Report may end the list's life, so Scan returns right after calling
// it. Each list takes a new serial from this counter, which lets IsOpen tell it from a later list
// at the same address.
uint32_t NextSerial = 0;

// Parity of the auto-repeat period of TimerFreq >> shift ticks; -1 when the
// period is 0 ticks (timer not installed, or slower than 16 Hz), in which
// case a step is due at every scan.
int RepeatPhaseOf(int shift) {
    // At 1000 ticks a second, shift 4 gives a period of 62 ticks, about 16 steps a second, and
    // shift 3 gives 125 ticks, or 8 steps.
    const uint32_t d = static_cast<uint32_t>(TimerFreq) >> shift;
    if (d == 0) return -1;
    return static_cast<int>((TimerTicks / d) & 1);
}

// The negative phase is tested by itself because the stored phase is an unsigned byte and cannot
// hold -1.
bool StepDue(uint8_t firstStep, int phase, uint8_t lastPhase) {
    return firstStep || phase < 0 || phase != lastPhase;
}

}  // namespace

FlyListBox::FlyListBox(int x, int y, int width, int height, Desktop* desktop, StrList* source)
    : FlyObj(x, y, width, height, desktop), Serial_(++NextSerial) {
    // With height 105 and 15-pixel text a row takes 16 pixels, so 100 / 16 gives 6 rows. A box too
    // low for a row gets 0.
    const int32_t rows = (height - 5) / RowHeight();
    VisibleRows = rows > 0 ? rows : 0;
    // This list belongs to the box and is deleted in the destructor. It must be filled before
    // ApplyScrollBarRule, which reads its count.
    Items = new StrList;
    Items->AddAll(source);
    UpX = DownX = X2 - 14;
    UpY = Y2 - 14;
    DownY = Y1 + 2;
    ApplyScrollBarRule();
    Owner->RedrawRect(X1, Y1, X2, Y2);
}

FlyListBox::~FlyListBox() {
    delete Items;
    Items = nullptr;
}

int32_t FlyListBox::RowHeight() const { return TextState.Height + 1; }

void FlyListBox::ApplyScrollBarRule() {
    // The size limits also keep the track at 35 pixels or more, so the 8-pixel minimum thumb fits.
    HasScrollBar = Items->Count() > VisibleRows && W > 30 && H > 64;
    if (HasScrollBar) ApplyThumbRule();
}

// ThumbPos counts pixels down from the top of the track. With a track of 100, 5 of 20 rows visible
// and TopRow 6, the thumb is 25 long and sits at 75 * 6 / 15 = 30. The early return also keeps the
// last division from having a zero divisor.
void FlyListBox::ApplyThumbRule() {
    const int32_t count = Items->Count();
    if (count <= VisibleRows) return;  // the bar is not shown then
    const int32_t track = H - 30;
    ThumbLen = VisibleRows * track / count;
    if (ThumbLen <= 7) ThumbLen = 8;
    ThumbPos = (track - ThumbLen) * TopRow / (count - VisibleRows);
}

bool FlyListBox::InRows(int32_t x, int32_t y) const {
    const int32_t right = HasScrollBar ? X2 - 15 : X2 - 3;
    return GraphCtx::PointInRect(X1 + 3, Y1 + 3, right, Y2 - 3, x, y);
}

// Scrolls just far enough to bring the selection into view and returns 1 if it did. With 5 visible
// rows, selecting row 12 from above makes row 8 the top one.
int32_t FlyListBox::ShowSelection() {
    if (Selected >= TopRow + VisibleRows) {
        TopRow = Selected - VisibleRows + 1;
        return 1;
    }
    if (Selected < TopRow) {
        TopRow = Selected;
        return 1;
    }
    return 0;
}

// The list pointer is used only as an address to search for and is never followed, so it may
// belong to a list already freed.
bool FlyListBox::IsOpen(const Desktop* desktop, const FlyListBox* list, uint32_t serial) {
    if (!desktop || !list || !desktop->Popups) return false;
    ListNode* node = desktop->Popups->Find(static_cast<const FlyObj*>(list));
    if (!node) return false;
    // The node's object is alive; it is this list only if it is a drop-down
    // list carrying the same serial (a freed list's address may be reused).
    const auto* same = dynamic_cast<const FlyListBox*>(NodeObject<FlyObj>(node));
    return same && same->Serial_ == serial;
}

void FlyListBox::Draw() {
    CurrentSurfaceGuard guard;
    View saved;
    GetSurfaceView(&CurrentSurface, &saved);
    Ctx->FillBar(X1, Y1, X2, Y2, Ctx->White);
    Ctx->Rect(X1, Y1, X2, Y2, Ctx->Black);

    // The inset keeps long texts off the border. It still includes the scroll bar's columns, so
    // the bar has to be drawn after the rows to cover text that runs into them.
    const View area{saved.OrgX, saved.OrgY, X2 - 3, Y2 - 3, X1 + 3, Y1 + 3};
    ClipSurfaceView(&CurrentSurface, &area);
    HomeTextCursorInView(&area);
    TextState.CursorY -= 1;
    const int32_t startX = TextState.CursorX;
    const int32_t fh = TextState.Height;
    const int32_t count = Items->Count();
    for (int32_t i = TopRow; i < TopRow + VisibleRows && i < count; ++i) {
        const int32_t k = i - TopRow;
        if (i == Selected) {
            // The bar is one pixel taller than the row pitch: with 15-pixel text and Y2 at 100,
            // row 0 covers 81 to 97 and row 1 covers 65 to 81.
            const int32_t y1 = Y2 - 4 - fh - k * (fh + 1);
            const int32_t y2 = Y2 - 3 - k * (fh + 1);
            Ctx->FillBar(X1 + 3, y1, X2 - 3, y2, Ctx->DarkRed);
            Ctx->PatternRect(X1 + 3, y1, X2 - 3, y2, Ctx->White, 0xAAAAAAAAu);
            TextState.Color = Ctx->White;
        } else {
            TextState.Color = Ctx->Black;
        }
        Ctx->Text(Items->Item(i)->Text);
        TextState.CursorX = startX;
        TextState.CursorY -= fh + 1;
    }

    if (HasScrollBar) {
        // The bar reaches one pixel further right than the row area, so the saved view is put back
        // before the wider clip is set.
        SetSurfaceView(&CurrentSurface, &saved);
        const View whole{saved.OrgX, saved.OrgY, X2, Y2, X1, Y1};
        ClipSurfaceView(&CurrentSurface, &whole);
        Ctx->DrawArrowButtonUp(UpX, UpY, UpLook);
        Ctx->FillBar(X2 - 14, Y1 + 15, X2 - 2, Y2 - 15, Ctx->PaleGrey);
        Ctx->DrawArrowButtonDown(DownX, DownY, DownLook);
        const int32_t t = Y2 - 15 - ThumbPos;
        Ctx->FillBar(X2 - 14, t - ThumbLen, X2 - 2, t, Ctx->LightGrey);
        Ctx->DrawRaisedFrame(X2 - 14, t - ThumbLen, X2 - 2, t);
    }
}

// An index of -1 means nothing was picked. The owner's pointers are cleared before OnChoose runs,
// so a further report cannot write through them, and Owner is copied first because the callback
// may destroy this object.
void FlyListBox::Report(int32_t index) {
    if (OwnerDone) *OwnerDone = 1;
    if (OwnerResult) *OwnerResult = index;
    OwnerDone = OwnerResult = nullptr;
    Desktop* desktop = Owner;
    if (OnChoose) OnChoose(this, index);  // may close this list already
    PopupLeftPress = 0;
    PopupRightPress = 0;
    desktop->ClosePopups();
}

void FlyListBox::Scan() {
    // One copy of the mouse state serves the whole step, so all tests see the same position and
    // buttons.
    const MouseState m = CurMouse;
    const bool leftDown = (m.Buttons & 1) != 0;
    const bool rightDown = (m.Buttons & 2) != 0;
    if (GraphCtx::PointInRect(X1, Y1, X2, Y2, m.X, m.Y)) {
        if (leftDown) PopupLeftPress = 1;
        if (rightDown) PopupRightPress = 1;
    }
    // Called at the end of a scan rather than on release, so the scan that sees the button go up
    // still knows of the press.
    const auto clearPressFlags = [&] {
        if (!leftDown) PopupLeftPress = 0;
        if (!rightDown) PopupRightPress = 0;
    };
    // Only the newest pop-up reacts to input; one underneath just lets go of released buttons.
    if (Owner->Popups->Newest != Node) {
        clearPressFlags();
        return;
    }

    // A new press: which part it began on.
    bool redraw = false;
    const auto held = [&] { return UpHeld || DownHeld || ThumbDrag || ListPress; };
    // A press belongs to the part it began on until it ends, so dragging off an arrow onto the
    // rows does not start a row press.
    if (PopupLeftPress && !held()) {
        bool rowsPress = false;
        const int32_t t = Y2 - 15 - ThumbPos;
        if (HasScrollBar && GraphCtx::PointInRect(DownX, DownY, DownX + 12, DownY + 12, m.X, m.Y)) {
            DownHeld = 1;
        } else if (HasScrollBar &&
                   GraphCtx::PointInRect(UpX, UpY, UpX + 12, UpY + 12, m.X, m.Y)) {
            UpHeld = 1;
        } else if (HasScrollBar &&
                   GraphCtx::PointInRect(X2 - 14, t - ThumbLen, X2 - 2, t, m.X, m.Y)) {
            ThumbDrag = 1;
            DragMouseX = m.X;
            DragMouseY = m.Y;
            DragThumbPos = ThumbPos;
        } else if (InRows(m.X, m.Y)) {
            ListPress = 1;
            rowsPress = true;
        }
        if (TimerFreq != 0) {
            const int phase = RepeatPhaseOf(rowsPress ? 3 : 4);
            RepeatPhase = static_cast<uint8_t>(phase < 0 ? 0 : phase);
        }
        // Makes the first step happen at once instead of after a repeat period.
        FirstStep = 1;
        redraw = true;
    }

    const int32_t count = Items->Count();
    // Leaves before the code below could turn count - 1 into a selection of -1. Releasing a press
    // on the rows still closes the list with no pick.
    if (count == 0) {
        if (ListPress && !leftDown) {
            Report(-1);
            return;
        }
        clearPressFlags();
        return;
    }

    if (Items->TakeChanged()) {
        ApplyScrollBarRule();
        // ApplyScrollBarRule has just placed the thumb for this TopRow, so the check near the end
        // need not do it again.
        ThumbTopRow = TopRow;
        redraw = true;
    }

    const int32_t rowH = RowHeight();
    if (InRows(m.X, m.Y)) {
        if (ListPress && !leftDown) {
            Report(Selected);
            return;
        }
        if (!held()) {
            // Hover; rows below the last item select nothing that exists.
            if (m.Y > Y2 - 3 - rowH * (VisibleRows - 1))
                Selected = TopRow + (Y2 - 3 - m.Y) / rowH;
            else
                Selected = TopRow + VisibleRows - 1;
        }
    } else {
        if (ListPress && !leftDown) {
            Report(-1);
            return;
        }
        // Movement keys count only while the pointer is off the rows, where hovering would
        // override them at once.
        const uint8_t key = Owner->KeyCode;
        if (key != 0) {
            SelBefore = Selected;
            const int32_t topBefore = TopRow;
            switch (key) {
            case keys::Home: Selected = 0; break;
            case keys::Up:
                if (Selected > 0) --Selected;
                break;
            case keys::PageUp:
                Selected = Selected >= VisibleRows ? Selected - VisibleRows : 0;
                break;
            case keys::End: Selected = count - 1; break;
            case keys::Down:
                if (Selected < count - 1) ++Selected;
                break;
            case keys::PageDown:
                Selected = Selected + VisibleRows < count - 1 ? Selected + VisibleRows : count - 1;
                break;
            default: break;
            }
            ShowSelection();
            // The scan ends here after a key moved something. ThumbTopRow still differs if the
            // list scrolled, so the next scan places the thumb.
            if (TopRow != topBefore || Selected != SelBefore) {
                SelBefore = Selected;
                Redraw();
                return;
            }
        }
    }

    // A press held since an earlier scan.
    if (!PopupLeftPress) {
        UpHeld = DownHeld = ThumbDrag = ListPress = 0;
        redraw = true;
    } else if (ThumbDrag) {
        const int32_t room = H - 30 - ThumbLen;
        // Measured from where the drag began, so rounding does not add up; moving the mouse down
        // lowers Y and raises p.
        int32_t p = DragThumbPos + DragMouseY - m.Y;
        if (p != ThumbPos && room > 0 && count > VisibleRows) {
            if (p < 0) p = 0;
            if (p > room) p = room;
            // The thumb snaps to whole rows: with room 75 and 15 hidden rows, p = 33 gives TopRow
            // 6 and ThumbPos 30.
            TopRow = (count - VisibleRows) * p / room;
            ThumbPos = TopRow * room / (count - VisibleRows);
            redraw = true;
        }
    }

    if (ListPress) {
        const int32_t lower = Y2 - 3 - rowH * VisibleRows;
        bool moved = false;
        // Inside the rows the selection follows the pointer at once; above or below them it moves
        // at the repeat rate.
        if (m.Y < Y2 - 2 && m.Y > lower) {
            SelBefore = Selected;
            Selected = TopRow + (Y2 - 3 - m.Y) / rowH;
            moved = true;
        } else {
            const int phase = RepeatPhaseOf(3);
            if (StepDue(FirstStep, phase, RepeatPhase)) {
                SelBefore = Selected;
                FirstStep = 0;
                RepeatPhase = static_cast<uint8_t>(phase < 0 ? 0 : phase);
                if (m.Y >= Y2 - 2)
                    Selected = TopRow - 1 - (m.Y + 3 - Y2) / rowH;
                else
                    Selected = TopRow + (Y2 - 3 - m.Y) / rowH;
                moved = true;
            }
        }
        if (moved) {
            // Clamped before ShowSelection, which would otherwise scroll past the ends.
            if (Selected < 0) Selected = 0;
            if (Selected > count - 1) Selected = count - 1;
            if (ShowSelection()) redraw = true;
            if (Selected != SelBefore) redraw = true;
        }
    }

    if (HasScrollBar) {
        // The button looks pressed only while the pointer is over it, though the press stays its
        // own if the pointer leaves and returns. At either end of the list it still looks pressed
        // but does not scroll.
        const auto arrow = [&](uint8_t heldFlag, int32_t bx, int32_t by, uint8_t& look,
                               bool canStep, int32_t step) {
            if (heldFlag && GraphCtx::PointInRect(bx, by, bx + 12, by + 12, m.X, m.Y)) {
                const int phase = RepeatPhaseOf(4);
                if (canStep && StepDue(FirstStep, phase, RepeatPhase)) {
                    TopRow += step;
                    look = 1;
                    // The first step keeps the phase taken at the press, so the repeat is timed
                    // from there.
                    if (!FirstStep) RepeatPhase = static_cast<uint8_t>(phase < 0 ? 0 : phase);
                    FirstStep = 0;
                    redraw = true;
                } else if (!look) {
                    look = 1;
                    redraw = true;
                }
            } else if (look) {
                look = 0;
                redraw = true;
            }
        };
        arrow(DownHeld, DownX, DownY, DownLook, TopRow + VisibleRows < count, 1);
        arrow(UpHeld, UpX, UpY, UpLook, TopRow > 0, -1);
    }

    if (HasScrollBar && TopRow != ThumbTopRow) {
        ApplyThumbRule();
        ThumbTopRow = TopRow;
        redraw = true;
    }
    if (Selected != SelShown) {
        SelShown = Selected;
        redraw = true;
    }
    // Enter works wherever the pointer is, and comes after the selection has been brought up to
    // date.
    if (Owner->KeyCode == keys::Enter || Owner->KeyCode == keys::PadEnter) {
        Report(Selected);
        return;
    }
    if (redraw) Redraw();
    clearPressFlags();
}
