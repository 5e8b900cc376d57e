// TextBox: the one-line text entry. Edits its Content at a character cursor
// with the keyboard (typing in insert or overwrite mode, Backspace, Delete,
// Home, End, Left, Right, Insert, and the keypad keys as the Num Lock and
// Shift states make them act). Two filters see or change each character and
// key code first; OnEnterKey reports the text when Enter is pressed and
// OnFocusLost at the scan after the focus went away.
//
// A limited box keeps its text narrower than LimitPx; an unlimited one
// scrolls it horizontally so that the caret stays visible. Password mode
// shows MaskChar for every character. The caret blinks and is drawn on the
// final frame only (DrawCaret, called by Desktop::Present).
#pragma once

#include "gui/child.h"
#include "gui/text_string.h"
#include "input/keyboard.h"

#include <cstdint>

class TextBox : public Child {
public:
    using CharFilterFn = void (*)(unsigned char* character, KeyFlags flags);
    using KeyFilterFn = void (*)(unsigned char* keyCode, KeyFlags flags);
    using TextFn = void (*)(String* content);

    int32_t Cursor = 0;       // caret as a character index, 0 .. text length
    int32_t InsertLock0 = 0;  // keyboard Insert lock when the box was built
    int32_t LastCursor = 0;   // Cursor at the last repaint
    int32_t Scroll = 0;       // pixel offset of the text while focused
    uint8_t InsertMode = 1;   // 1: typing inserts; 0: replaces
    uint8_t Password = 0;     // show MaskChar for every character
    uint8_t Limit = 0;        // keep the text narrower than LimitPx, no scrolling
    uint8_t MaskChar = '*';
    uint32_t LimitPx = 0;     // X2 - X1 - 7
    String Content;           // the text
    CharFilterFn CharFilter = nullptr;  // sees the frame's character first
    KeyFilterFn KeyFilter = nullptr;    // sees the frame's key code first
    TextFn OnEnterKey = nullptr;        // run by Action
    TextFn OnFocusLost = nullptr;       // at the scan after the focus went away

    TextBox(int x1, int y1, int x2, int y2, Window* window, const char* text, uint8_t limit);
    ~TextBox() override = default;

    void SetPassword(uint8_t on);
    uint8_t IsPassword() const { return Password; }
    // Cuts a limited box's text to fit (without flagging the String changed).
    void FitText();
    // Moves Scroll so that the caret stays inside the box (unlimited boxes).
    void ScrollToCursor();

    void SetFocus() override;
    void KillFocus() override;
    void Draw() override;
    void DrawCaret(Surface* target) override;
    void Scan() override;
    void Action() override;

private:
    // Narrows the current surface's clip to the inside of the field's
    // frame; the view as clipped.
    View ClipInsideFrame() const;
    // The text as shown: Content, or one MaskChar per character.
    String Shown() const;
    void HandleKey(uint8_t code, KeyFlags flags);
};
