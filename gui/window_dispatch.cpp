// The active window's input scan: menu bar, Tab, the default and cancel
// buttons on Enter and Esc, then the focused widget and every other one.
//
// A widget's callback may destroy this window (after activating another,
// as the dialogs do). The desktop keeps a record of every dispatch in
// progress and the window's destructor marks it; once marked, the dispatch
// returns at once without touching the window again.
#include "gui/child.h"
#include "gui/desktop.h"
#include "gui/menu.h"
#include "gui/window.h"
#include "input/key_codes.h"

namespace {

// Pushes a dispatch record onto the desktop's chain for the scope.
class DispatchScope {
public:
    DispatchScope(Desktop* desktop, Window* window)
        : desktop_(desktop), record_{window, false, desktop->Dispatches} {
        desktop_->Dispatches = &record_;
    }
    ~DispatchScope() {
        // Records above ours belong to dispatches that have already ended.
        desktop_->Dispatches = record_.Outer;
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    bool Destroyed() const { return record_.Destroyed; }

private:
    Desktop* desktop_;
    Desktop::DispatchRecord record_;
};

}  // namespace

void Window::Dispatch() {
    if (!IsValid()) return;
    Desktop* desktop = Owner;
    GraphCtx* ctx = Ctx;
    DispatchScope scope(desktop, this);
    // After a callback: true when the window is gone (the break it left is
    // taken here, as the child loop would).
    auto gone = [&]() {
        if (!scope.Destroyed()) return false;
        ctx->BreakFlag = 0;
        return true;
    };

    CharCode = desktop->CharCode;
    CharFlags = desktop->CharFlags;
    KeyCode = desktop->KeyCode;
    KeyCodeFlags = desktop->KeyCodeFlags;

    if (MenuBar) {
        MenuBar->Scan();
        if (gone() || MenuHolds) return;
    }
    if ((KeyCode == keys::Tab || CharCode == 9) && ctx->MouseLatch == 1) {
        FocusNext();
        if (gone()) return;
    }
    Child* focused = NodeObject<Child>(Focused);
    Child* def = NodeObject<Child>(Default);
    if (focused && !focused->PushButton && !DefaultLit && def) {
        DefaultLit = 1;
        def->Redraw();
    }
    if (def && DefaultLit && FireDefault && def->Visible) {
        FireDefault = 0;
        def->Action();
        gone();
        return;
    }
    if (KeyCode == keys::Enter || KeyCode == keys::PadEnter || CharCode == 13) {
        if (focused) {
            if (!focused->PushButton) FireDefault = 1;
            focused->KillFocus();
            if (gone()) return;
            focused->Action();
            gone();
            return;
        }
        if (def && def->Visible && DefaultLit) {
            def->Action();
            gone();
            return;
        }
    }
    if (KeyCode == keys::Esc || CharCode == 27) {
        Child* cancel = NodeObject<Child>(Cancel);
        if (cancel && cancel->Visible) {
            cancel->Action();
            gone();
            return;
        }
    }

    if ((focused = NodeObject<Child>(Focused))) {
        if (focused->Visible)
            focused->Scan();
        else
            focused->KillFocus();
        if (gone()) return;
        if (ctx->BreakFlag) {
            ctx->BreakFlag = 0;
            return;
        }
    }
    for (ListNode* n = Children->FirstB(); n; n = Children->NextB()) {
        if (n == Focused) continue;
        Child* c = NodeObject<Child>(n);
        if (!c->Visible) continue;
        c->Scan();
        if (gone()) return;
        if (ctx->BreakFlag) {
            ctx->BreakFlag = 0;
            Children->EndB();
            return;
        }
    }
    Children->EndB();
}
