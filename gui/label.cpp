#include "gui/label.h"

#include "graphics/text.h"
#include "gui/one_line_text.h"
#include "gui/window.h"

#include <string>

Label::Label(int x1, int y1, int x2, int y2, Window* window, const char* text,
             int32_t alignment)
    : Child(x1, y1, x2, y2, window), Caption(text ? text : ""), Alignment(alignment) {
    Caption.TakeChanged();
    Owner->RedrawRect(X1, Y1, X2, Y2);
}

// A label never keeps the focus: it passes it on as Tab does (the window
// ends the passing once it has gone round every widget).
void Label::SetFocus() {
    Child::SetFocus();
    Owner->FocusNext();
    if (Owner->Focused && Owner->Focused == Node) KillFocus();
}

void Label::KillFocus() { Child::KillFocus(); }

void Label::Draw() {
    const GraphCtx* c = Ctx;
    c->FillBar(X1, Y1, X2, Y2, c->LightGrey);
    View outer{};
    GetSurfaceView(&CurrentSurface, &outer);
    const View inner{outer.OrgX + X1 + 3, outer.OrgY + Y1 + 3, X2 - X1 - 6, Y2 - Y1 - 6, 0, 0};
    ClipSurfaceView(&CurrentSurface, &inner);
    TextState.CursorY = TextCenterYInView(&inner);
    SetTextColor(c->Black);
    // Aligned in the label's own inner area rather than in the clip window,
    // which a partial repaint narrows further.
    std::string line;
    const char* text = OneLine ? OneLineText(Caption.Text, &line) : Caption.Text;
    if (Alignment >= 0 && Alignment <= 5) {
        TextState.CursorX = TextAlignXInView(&inner, text, Alignment);
        c->TextInView(&inner, text, 0);
    }
    SetSurfaceView(&CurrentSurface, &outer);
}

void Label::Scan() {
    if (Caption.TakeChanged()) Redraw();
}
