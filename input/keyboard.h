// The keyboard driver: its own INT 09h handler, the modifier and lock word,
// the held-key map with press times, and the press, release and character
// queues that the toolkit and the viewer read.
#pragma once

#include <cstdint>

// One bit per modifier, lock or held key; bits 0 to 15 have the layout of
// the BIOS shift-flags word.
using KeyFlags = uint32_t;

enum : KeyFlags {
    KeyFlagRightShift = 1u << 0,
    KeyFlagLeftShift = 1u << 1,
    KeyFlagCtrl = 1u << 2,
    KeyFlagAlt = 1u << 3,
    KeyFlagScrollLock = 1u << 4,
    KeyFlagNumLock = 1u << 5,
    KeyFlagCapsLock = 1u << 6,
    KeyFlagInsert = 1u << 7,
    KeyFlagLeftCtrl = 1u << 8,
    KeyFlagLeftAlt = 1u << 9,
    KeyFlagPrintScreenHeld = 1u << 10,
    KeyFlagPause = 1u << 11,
    KeyFlagScrollLockHeld = 1u << 12,
    KeyFlagNumLockHeld = 1u << 13,
    KeyFlagCapsLockHeld = 1u << 14,
    KeyFlagGreyInsertHeld = 1u << 15,
    KeyFlagTabHeld = 1u << 16,
    KeyFlagEnterHeld = 1u << 17,
    KeyFlagSpaceHeld = 1u << 18,
    KeyFlagUpHeld = 1u << 19,
    KeyFlagDownHeld = 1u << 20,
    KeyFlagRightHeld = 1u << 21,
    KeyFlagLeftHeld = 1u << 22,
    KeyFlagPadInsHeld = 1u << 23,
    KeyFlagRightCtrl = 1u << 24,
    KeyFlagRightAlt = 1u << 25,
    KeyFlagPgUpHeld = 1u << 26,
    KeyFlagPgDnHeld = 1u << 27,
    KeyFlagHomeHeld = 1u << 28,
    KeyFlagEndHeld = 1u << 29,
    KeyFlagDeleteHeld = 1u << 30,
    KeyFlagShift = 1u << 31,
};

// Written by the keyboard handler only; others read it with single loads.
extern KeyFlags CurKeyFlags;

int InstallKeyboard();   // -1 installed, 0 failed (nothing left installed)
void RemoveKeyboard();   // harmless when not installed

int IsKeyDown(int code);
uint32_t GetKeyHeldTicks(int code);

int PopKeyDown(uint8_t* code, KeyFlags* flags);
int WaitPopKeyDown(uint8_t* code, KeyFlags* flags);
int GetKeyDownCount();
void ClearKeyDownQueue();

int PopKeyUp(uint8_t* code, uint32_t* heldTicks);
int GetKeyUpCount();
void ClearKeyUpQueue();

int PopChar(uint8_t* character, KeyFlags* flags);
int WaitPopChar(uint8_t* character, KeyFlags* flags);
int GetCharCount();
void ClearCharQueue();
void PushChar(uint8_t character);

uint8_t WaitKeyPress();
int TakePauseFlag();
void SetTypematic(uint8_t rateAndDelay);
void SendKeyLeds();
