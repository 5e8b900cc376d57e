// The toolkit fixture with a main window active and the message-box stack
// emptied (its windows deleted) before the desktop goes away.
#pragma once

#include "gui/toolkit_fixture.h"

class MessageBoxTest : public ToolkitTest {
protected:
    Window* app = nullptr;

    void SetUp() override {
        ToolkitTest::SetUp();
        if (HasFatalFailure()) return;
        app = new Window(10, 10, 200, 150, "Main", desktop);
    }
    void TearDown() override {
        SetMsgBoxCapacity(8);
        ToolkitTest::TearDown();
    }

    static MsgBoxSlot& Top() { return MsgBoxStack[MsgBoxCount - 1]; }
    int WindowCount() const {
        int n = 0;
        for (ListNode* p = desktop->Windows->Oldest; p; p = p->Newer) ++n;
        return n;
    }
    void ClickButton(const Button* b) {
        const Window& w = *b->Owner;
        ClickAt(ScreenX(w, (b->X1 + b->X2) / 2), ScreenY(w, (b->Y1 + b->Y2) / 2));
    }
};
