// ListBox: construction, geometry of the scroll bar and its thumb, paging,
// drawing and the per-frame scan (items and selection changes, the press
// state machine with its auto-repeat, keys, double-click activation and the
// selection report).
#include "gui/list_box.h"

#include "graphics/text.h"
#include "gui/current_surface_guard.h"
#include "gui/one_line_text.h"
#include "gui/window.h"
#include "input/key_codes.h"
#include "input/mouse.h"

#include <algorithm>

namespace {

// Paces the arrow buttons and the track; dragging above or below the rows is paced by RowsPhase
// instead.
constexpr float kRepeatSpeed = 15.0f;  // auto-repeat steps per second
constexpr float kRepeatDelay = 0.5f;   // seconds before the repeat starts

// Unsigned a * b / c with a 64-bit product; 0 for a zero divisor.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return 0;
    // The 64-bit product keeps pixel counts times row counts from overflowing. The casts turn a
    // negative argument into a huge value, so callers must pass values of 0 or more.
    const uint64_t product = uint64_t{static_cast<uint32_t>(a)} * static_cast<uint32_t>(b);
    return static_cast<int32_t>(product / static_cast<uint32_t>(c));
}

// Parity of the rows auto-scroll period (an eighth of a second); the period
// is at least one tick at timer rates below 8 Hz.
uint8_t RowsPhase(uint32_t freq) {
    uint32_t period = freq >> 3;
    if (period == 0) period = 1;
    // Callers detect a new period by comparing parities, so a gap of exactly two periods between
    // scans looks like no change.
    return static_cast<uint8_t>((TimerTicks / period) & 1);
}

}  // namespace

ListBox::ListBox(int x1, int y1, int x2, int y2, Window* window, StrList* source)
    : Child(x1, y1, x2, y2, window, nullptr) {
    // Only whole rows count: with Y2 - Y1 = 130 and a font height of 14, 124 / 15 gives 8 rows.
    VisibleRows = std::max(0, (Y2 - Y1 - 6) / RowStep());
    Items = new StrList();
    Items->AddAll(source);
    // Drops any change mark from the filling, so that the first Scan does not take the initial
    // items for a change and report them.
    Items->TakeChanged();
    // Each arrow button spans 13 pixels, from its corner to corner + 12. That leaves Y1 + 15 to Y2
    // - 15 for the track, which is where the 30 in TrackLength comes from.
    UpX = DownX = X2 - 14;
    UpY = Y2 - 14;
    DownY = Y1 + 2;
    ApplyScrollBarRule();
    Child::Redraw();
}

ListBox::~ListBox() {
    delete Items;
    Items = nullptr;
}

int32_t ListBox::RowStep() const { return TextState.Height + 1; }

int32_t ListBox::TrackLength() const { return Y2 - Y1 - 30; }

bool ListBox::PressHeld() const { return UpHeld || DownHeld || ThumbDrag || TrackHeld || ListPress; }

// Scrolls by the least amount that shows the row: with 8 visible rows and TopRow 0, index 10 gives
// TopRow 3 (rows 3 to 10). An index of -1 is not scrolled to. The thumb is not moved here; Scan
// does that once TopRow differs from ThumbTopRow.
void ListBox::BringIntoView(int32_t index) {
    if (index >= TopRow + VisibleRows)
        TopRow = index - VisibleRows + 1;
    else if (index < TopRow && index != -1)
        TopRow = index;
}

// Thumb length is to track as visible rows are to all rows, and its offset is to the free span as
// TopRow is to the hidden rows. With a track of 100, 10 visible rows and 40 items, the length is
// 25; TopRow 30 gives offset 75, the very bottom. Needs at least VisibleRows items, because MulDiv
// is unsigned.
void ListBox::ApplyThumbRule() {
    const int32_t count = Items->Count();
    const int32_t track = TrackLength();
    ThumbLen = MulDiv(track, VisibleRows, count);
    // Keeps the thumb big enough to grab in long lists.
    if (ThumbLen <= 7) ThumbLen = 8;
    // A zero span (no rows hidden) leaves the thumb at the top.
    ThumbPos = MulDiv(track - ThumbLen, TopRow, count - VisibleRows);
}

void ListBox::ApplyScrollBarRule() {
    HasScrollBar = (Items->Count() > VisibleRows && X2 - X1 > 30 && Y2 - Y1 > 64) ? 1 : 0;
    if (HasScrollBar) ApplyThumbRule();
}

void ListBox::ShowItem(int32_t index) {
    if (index < 0 || index >= Items->Count()) return;
    const int32_t top = TopRow;
    BringIntoView(index);
    if (TopRow != top) Redraw();
}

// Returns 1 when the rows scrolled but does not repaint; that is left to the caller.
int32_t ListBox::ShowSelection() {
    if (Selected == -1) return 0;
    const int32_t top = TopRow;
    BringIntoView(Selected);
    return TopRow != top ? 1 : 0;
}

// Moves by one row less than a page, so one row stays as context: with 8 rows, 20 becomes 13. If
// only the selection changed, the repaint comes from ReportSelection.
void ListBox::PageUp() {
    const int32_t top = TopRow;
    Selected = std::max(0, Selected - VisibleRows + 1);
    BringIntoView(Selected);
    if (TopRow != top) Redraw();
}

void ListBox::PageDown() {
    const int32_t count = Items->Count();
    const int32_t top = TopRow;
    const int32_t before = Selected;
    const int32_t sel = Selected < 0 ? 0 : Selected;
    // Near the end it jumps straight to the last item. With 30 items and 8 rows, 20 moves to 27,
    // but 21 goes to 29. An empty list yields -1.
    if (count > VisibleRows && sel < count - 1 - VisibleRows)
        Selected = sel + VisibleRows - 1;
    else
        Selected = count - 1;
    BringIntoView(Selected);
    if (TopRow != top || Selected != before) Redraw();
}

void ListBox::SetFocus() {
    Child::SetFocus();
    // The selected row carries a dotted mark only while focused, so gaining or losing the focus
    // needs a repaint.
    Redraw();
}

void ListBox::KillFocus() {
    Child::KillFocus();
    Redraw();
}

void ListBox::Action() {
    if (!OnActivate) return;
    // The index is passed on unchanged even when it names no item; the item is then null.
    String* item = (Selected >= 0 && Selected < Items->Count()) ? Items->Item(Selected) : nullptr;
    OnActivate(item, Selected);
}

void ListBox::Draw() {
    CurrentSurfaceGuard guard;
    const GraphCtx& g = *Ctx;
    const int32_t fh = TextState.Height;
    const int32_t step = RowStep();
    g.FillBar(X1, Y1, X2, Y2, g.White);
    g.DrawFieldFrame(X1, Y1, X2, Y2);

    View saved;
    GetSurfaceView(&CurrentSurface, &saved);
    // Text gets its own origin at (X1 + 3, Y1 + 3), inside the frame. Everything drawn until the
    // view is restored must therefore be in these shifted coordinates.
    const View text{saved.OrgX + X1 + 3, saved.OrgY + Y1 + 3, X2 - X1 - 6, Y2 - Y1 - 6, 0, 0};
    ClipSurfaceView(&CurrentSurface, &text);
    HomeTextCursorInView(&text);
    TextState.CursorY -= 1;

    // Rows in container coordinates, moved into the text view's.
    const int32_t dy = Y1 + 3;
    const int32_t count = Items->Count();
    std::string line;
    for (int32_t i = TopRow; i < TopRow + VisibleRows && i < count; ++i) {
        const int32_t k = i - TopRow;
        if (i == Selected) {
            // Y grows upwards, so row k lies k steps below the top. With Y1 = 0, Y2 = 130 and a
            // font height of 14, row 0 covers 124 down to 109 and row 1 starts at 109:
            // neighbouring bars share one pixel line.
            const int32_t top = Y2 - 3 - k * step - dy;
            const int32_t bottom = Y2 - 4 - fh - k * step - dy;
            g.FillBar(text.MinX, bottom, text.MaxX, top, g.DarkRed);
            if (HasFocus) g.PatternRect(text.MinX, bottom, text.MaxX, top, g.White, 0xAAAAAAAAu);
            SetTextColor(g.White);
        } else {
            SetTextColor(g.Black);
        }
        const String* item = Items->Item(i);
        if (item) g.Text(OneLineText(item->Text, &line));  // each item on its own row
        TextState.CursorX = TextState.RightToLeft ? text.MaxX : text.MinX;
        TextState.CursorY -= step;
    }

    if (HasScrollBar) {
        // The bar reaches X2 - 2, one pixel beyond the text area, and is laid out in container
        // coordinates, so the saved view has to come back first.
        SetSurfaceView(&CurrentSurface, &saved);
        const View whole{saved.OrgX, saved.OrgY, X2, Y2, X1, Y1};
        ClipSurfaceView(&CurrentSurface, &whole);
        g.DrawArrowButtonUp(UpX, UpY, UpLook);
        g.FillBar(X2 - 14, Y1 + 15, X2 - 2, Y2 - 15, g.PaleGrey);
        g.DrawArrowButtonDown(DownX, DownY, DownLook);
        // ThumbPos counts downwards from the track's top while Y grows upwards, hence the
        // subtraction. Scan's hit tests use the same expression and must stay in step with it.
        const int32_t t = Y2 - 15 - ThumbPos;
        g.FillBar(X2 - 14, t - ThumbLen, X2 - 2, t, g.LightGrey);
        g.DrawRaisedFrame(X2 - 14, t - ThumbLen, X2 - 2, t);
    }
}

// Records where the drag began. DragThumb always works from this anchor, so rounding to whole rows
// does not add up as the pointer moves.
void ListBox::StartThumbDrag(int32_t mx, int32_t my) {
    ThumbDrag = 1;
    DragMouseX = mx;
    DragMouseY = my;
    DragThumbPos = ThumbPos;
}

void ListBox::DragThumb(int32_t my) {
    const int32_t count = Items->Count();
    const int32_t span = TrackLength() - ThumbLen;
    // The items may have changed under the drag so that the bar went away.
    if (!HasScrollBar || count <= VisibleRows || span <= 0) return;
    int32_t p = DragThumbPos + DragMouseY - my;
    if (p == ThumbPos) return;
    // The pointer may leave the track, and a negative offset would turn into a huge number in the
    // unsigned MulDiv.
    p = std::clamp(p, 0, span);
    TopRow = MulDiv(count - VisibleRows, p, span);
    // Snaps the thumb to the whole row reached. With a span of 75 and 30 hidden rows, offset 21
    // gives TopRow 8, and the thumb settles at 20.
    ThumbPos = MulDiv(TopRow, span, count - VisibleRows);
    Redraw();
}

void ListBox::StepRows(int32_t my) {
    const int32_t count = Items->Count();
    const int32_t step = RowStep();
    const int32_t top = TopRow;
    const int32_t rowsTop = Y2 - 2;
    const int32_t rowsBottom = Y2 - 3 - step * VisibleRows;
    // Inside the rows the selection follows the pointer on every scan, without any timing. With a
    // step of 15 and Y2 = 130, a Y of 127 is row 0 and 112 is row 1.
    if (my < rowsTop && my > rowsBottom) {
        SelBefore = Selected;
        Selected = TopRow + (Y2 - 3 - my) / step;
    } else {
        const uint32_t freq = TimerFreq;
        const uint8_t phase = freq ? RowsPhase(freq) : 0;
        // Outside the rows a step is taken at once for a new press, then whenever the period's
        // parity flips, or on every scan without a timer. The further out the pointer is, the more
        // rows a step covers.
        if (!(FirstStep || freq == 0 || phase != RepeatPhase)) return;
        SelBefore = Selected;
        FirstStep = 0;
        RepeatPhase = phase;
        if (my <= rowsBottom)
            Selected = TopRow + (Y2 - 3 - my) / step;
        else
            Selected = TopRow - 1 - (my + 3 - Y2) / step;
    }
    // Scan returns early for an empty list, so the upper bound is never below the lower one, which
    // std::clamp requires.
    Selected = std::clamp(Selected, 0, count - 1);
    BringIntoView(Selected);
    if (TopRow != top || Selected != SelBefore) Redraw();
}

// The Held flags say where the press began, the Look flags how the button is drawn. Sliding off
// the button raises it and stops the scrolling, and sliding back resumes it. It must also run
// after the release, since that is when the pressed look is removed.
void ListBox::StepArrows(int32_t mx, int32_t my, bool repeatTicked) {
    const int32_t count = Items->Count();
    // The first repeat waits half a second, then follows the 15 per second clock; without a timer
    // each scan repeats.
    const bool repeatDue = TimerFreq == 0 || (repeatTicked && HoldTime > kRepeatDelay);

    const bool onDown = Inside && DownHeld &&
                        GraphCtx::PointInRect(DownX, DownY, DownX + 12, DownY + 12, mx, my);
    if (onDown) {
        if (!DownLook) {
            DownLook = 1;
            Redraw();
        }
        if (TopRow + VisibleRows < count && (FirstStep || repeatDue)) {
            ++TopRow;
            Redraw();
        }
        FirstStep = 0;
    } else if (DownLook) {
        DownLook = 0;
        Redraw();
    }

    const bool onUp = Inside && UpHeld && GraphCtx::PointInRect(UpX, UpY, UpX + 12, UpY + 12, mx, my);
    if (onUp) {
        if (!UpLook) {
            UpLook = 1;
            Redraw();
        }
        if (TopRow > 0 && (FirstStep || repeatDue)) {
            --TopRow;
            Redraw();
        }
        FirstStep = 0;
    } else if (UpLook) {
        UpLook = 0;
        Redraw();
    }
}

bool ListBox::OnKey(uint8_t code) {
    if (code < keys::Home || code > keys::PageDown) return false;
    const int32_t count = Items->Count();
    const int32_t top = TopRow;
    const int32_t before = Selected;
    // No selection counts as row 0 for the arrow keys.
    const int32_t from = Selected < 0 ? 0 : Selected;
    bool homeOrEnd = false;
    switch (code) {
        case keys::Home: Selected = 0; homeOrEnd = true; break;
        case keys::Up: Selected = std::max(0, from - 1); break;
        case keys::PageUp: PageUp(); break;
        case keys::End: Selected = count - 1; homeOrEnd = true; break;
        case keys::Down: Selected = std::min(count - 1, from + 1); break;
        case keys::PageDown: PageDown(); break;
        default: return false;  // 0xCA .. 0xCE
    }
    BringIntoView(Selected);
    // A move by Up or Down within the visible rows is not repainted here; ReportSelection does it
    // later in the same scan.
    if (TopRow != top || (homeOrEnd && Selected != before)) Redraw();
    return true;
}

// Compares with the last reported value, so changes by mouse, keys or the application's direct
// writes all arrive here. SelReported is stored before the callback, and nothing touches the box
// after it, because the callback may destroy it.
void ListBox::ReportSelection() {
    if (Selected == SelReported) return;
    if (!OnSelect) {
        SelReported = Selected;
        Redraw();
        return;
    }
    if (Selected < 0 || Selected >= Items->Count()) {
        Selected = -1;
        SelReported = -1;
        Redraw();
        OnSelect(nullptr, -1);
        return;
    }
    SelReported = Selected;
    Redraw();
    OnSelect(Items->Item(Selected), Selected);
}

// The callback comes last and callers return straight afterwards, as it may destroy the box.
void ListBox::ClearSelection() {
    Selected = -1;
    SelReported = -1;
    TopRow = 0;
    ThumbTopRow = 0;
    Redraw();
    if (OnSelect) OnSelect(nullptr, -1);
}

void ListBox::Scan() {
    Child::Scan();
    // The mouse and key steps below run only with the focus, so a press takes it first.
    if (Pressed && !HasFocus) SetFocus();
    // Kept before the release step clears ListPress, so the double-click test can still see a rows
    // press that ends in this scan.
    ListPressBefore = ListPress;

    const int32_t count = Items->Count();
    const bool itemsChanged = Items->TakeChanged() != 0;
    if (count == 0) {
        // Acts only on a change; otherwise an empty list would call OnSelect on every scan.
        if (Selected != -1 || itemsChanged) {
            HasScrollBar = 0;
            ClearSelection();
        }
        return;
    }
    if (itemsChanged) {
        // Pulls the rows back when the list shrank: with 12 items, 8 visible rows and TopRow 10,
        // TopRow becomes 4.
        if (TopRow + VisibleRows - 1 >= count) TopRow = std::max(0, count - VisibleRows);
        ApplyScrollBarRule();
        ThumbTopRow = TopRow;
        Redraw();
        if (Selected >= 0 && Selected < count && OnSelect) {
            // Reported here, so the report step of a later scan does not
            // announce the same selection again.
            SelReported = Selected;
            OnSelect(Items->Item(Selected), Selected);
            return;  // the callback may have destroyed the box
        }
    }
    // The application may have written any value to Selected, and the list may have shrunk below
    // it.
    if (Selected < -1 || Selected >= count) {
        ClearSelection();
        return;
    }

    // Pointer in container coordinates.
    const MouseState m = CurMouse;
    const int32_t mx = m.X - Owner->X - ContView->OrgX;
    const int32_t my = m.Y - Owner->Y - ContView->OrgY;

    // A new press is assigned to exactly one part, which keeps it until the release even if the
    // pointer moves elsewhere. The thumb is tested before the track because it lies within the
    // track's column.
    if (Pressed && !PressHeld()) {
        const int32_t t = Y2 - 15 - ThumbPos;
        if (HasScrollBar && GraphCtx::PointInRect(DownX, DownY, DownX + 12, DownY + 12, mx, my)) {
            DownHeld = 1;
        } else if (HasScrollBar && GraphCtx::PointInRect(UpX, UpY, UpX + 12, UpY + 12, mx, my)) {
            UpHeld = 1;
        } else if (HasScrollBar && GraphCtx::PointInRect(X2 - 14, t - ThumbLen, X2 - 2, t, mx, my)) {
            StartThumbDrag(mx, my);
        } else if (HasScrollBar && mx >= UpX) {
            TrackHeld = 1;
        } else {
            ListPress = 1;
            // Starts from the current parity, so after the immediate first step the next one waits
            // for the period to change.
            if (TimerFreq != 0) RepeatPhase = RowsPhase(TimerFreq);
        }
        InitSyncTimer(&RepeatTimer, &RepeatCount, kRepeatSpeed);
        HoldTime = 0.0f;
        FirstStep = 1;
        Redraw();
    }

    bool repeatTicked = false;
    if (Pressed) {
        const int32_t before = RepeatCount;
        AdvanceSyncTimer(&RepeatTimer, &RepeatCount);
        repeatTicked = RepeatCount != before;
        HoldTime = static_cast<float>(GetSyncTimerElapsed(&RepeatTimer));
    }

    // A press that ended while the box had no focus (Enter took it away)
    // must not be taken for a held one by the next press.
    const bool released = !Pressed && PressHeld();
    const bool rowsReleased = released && ListPress;
    if (released) {
        UpHeld = DownHeld = ThumbDrag = TrackHeld = ListPress = 0;
        Redraw();
    }

    if (HasFocus) {
        OnKey(Owner->KeyCode);

        if (ThumbDrag) DragThumb(my);

        if (Pressed && TrackHeld && HasScrollBar) {
            const int32_t t = Y2 - 15 - ThumbPos;
            // Once paging has brought the thumb under the pointer, the press becomes a drag, which
            // stops the paging from running past the pointer.
            if (GraphCtx::PointInRect(X2 - 14, t - ThumbLen, X2 - 2, t, mx, my)) {
                TrackHeld = 0;
                StartThumbDrag(mx, my);
            } else if (FirstStep || (repeatTicked && HoldTime > kRepeatDelay)) {
                if (my >= t)
                    PageUp();
                else
                    PageDown();
                FirstStep = 0;
            }
        }

        if (ListPress) StepRows(my);

        if (HasScrollBar) StepArrows(mx, my, repeatTicked);
    }

    // A double click activates the row only when both clicks chose it.
    const bool inRows = my < Y2 - 2 && my > Y2 - 3 - RowStep() * VisibleRows;
    // Clicking row 3 and then quickly row 4 leaves ClickedRow at 3 with Selected at 4, so nothing
    // is activated.
    if (DoubleClick && ListPressBefore && inRows && SelReported == Selected &&
        Selected == ClickedRow) {
        // The focus is given up before Action, since the box may no longer exist afterwards.
        KillFocus();
        Action();
        return;  // the callback may have destroyed the box
    }
    // Stored after the double-click test, which needs the row of the earlier click rather than
    // this one.
    if (rowsReleased) ClickedRow = Selected;

    // The one place where the thumb catches up with keys, arrows, paging and row dragging. It
    // precedes ReportSelection, whose callback may destroy the box.
    if (HasScrollBar && TopRow != ThumbTopRow) {
        ApplyThumbRule();
        ThumbTopRow = TopRow;
        Redraw();
    }
    ReportSelection();
}
