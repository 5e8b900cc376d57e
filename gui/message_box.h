// Message boxes: small modeless windows centred on the desktop with one line
// of text and one to three buttons. Any button closes its box and gives the
// activation back to the window that was active when the box appeared.
// Open boxes sit on a stack of slots (8 unless SetMsgBoxCapacity chose
// another number), the newest on top; a box asked for while every slot is
// in use is not shown.
//
// The boxes' windows belong to the desktop; close the boxes (any button, or
// SetMsgBoxCapacity) before destroying the desktop they were shown on if the
// stack is to be used again afterwards.
#pragma once

#include <cstdint>

class Button;
class Desktop;
class Label;
class Window;

using MsgBoxCallback = void (*)();

struct MsgBoxSlot {
    Window* BoxWindow = nullptr;  // null in a free slot
    Button* Button1 = nullptr;    // the first text's button (default)
    Button* Button2 = nullptr;    // the second text's button of ShowMsgBox, or null
    Button* Button3 = nullptr;    // the cancel button of a box of two or three, or null
    Label* MessageLabel = nullptr;
    MsgBoxCallback OnButton1 = nullptr;
    MsgBoxCallback OnButton2 = nullptr;
    MsgBoxCallback OnButton3 = nullptr;
    Window* PrevActive = nullptr;  // active when the box was shown, or null
};

extern MsgBoxSlot* MsgBoxStack;   // MsgBoxCapacity slots, open boxes first
extern int32_t MsgBoxCount;       // open boxes: slots 0 to MsgBoxCount - 1
extern int32_t MsgBoxCapacity;
extern int32_t MsgBoxFirstUse;    // 1 until the stack of 8 slots is made

// A box titled `title` with a button for `text1` and one for each of `text2`
// and `text3` that is not null; each callback (may be null) belongs to the
// button of its position. Enter presses the first button, Esc the last (the
// first when it is alone). Returns at once; the texts are copied.
void ShowMsgBox(Desktop* desktop, const char* title, const char* message, const char* text1,
                MsgBoxCallback callback1, const char* text2, MsgBoxCallback callback2,
                const char* text3, MsgBoxCallback callback3);
// A box titled "Error" with a button for `text1` calling `callback1` and,
// when `text2` is not null, a second (cancel) button without a callback.
void ShowErrorBox(Desktop* desktop, const char* message, const char* text1,
                  MsgBoxCallback callback1, const char* text2);
// Deletes the windows of all open boxes (no reactivation, no callbacks) and
// replaces the stack by n free slots.
void SetMsgBoxCapacity(int32_t n);

// The click callbacks of the boxes' buttons: close the box, give the
// activation back, then call the box's callback for that position.
void OnMsgBoxButton1(Button* button);
void OnMsgBoxButton2(Button* button);
void OnMsgBoxButton3(Button* button);
