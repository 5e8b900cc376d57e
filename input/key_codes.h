// Codes of the key-press queue (PopKeyDown) for the keys the toolkit and
// the viewer act on: the key's scan code, with bit 7 set for the grey keys that arrive
// behind an 0xE0 prefix (the keypad's twins among them). In a namespace of
// their own, so that they stand beside any file's own names for them.
#pragma once

#include <cstdint>

namespace keys {

constexpr uint8_t Esc = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C;
constexpr uint8_t S = 0x1F, X = 0x2D;
constexpr uint8_t F3 = 0x3D, F5 = 0x3F, F6 = 0x40;
// The numeric keypad with Num Lock off.
constexpr uint8_t Pad7 = 0x47, Pad4 = 0x4B, Pad6 = 0x4D, Pad1 = 0x4F;
constexpr uint8_t Pad2 = 0x50, Pad0 = 0x52, PadDel = 0x53, PadEnter = 0x9C;
// The grey keys.
constexpr uint8_t Home = 0xC7, Up = 0xC8, PageUp = 0xC9, Left = 0xCB;
constexpr uint8_t Right = 0xCD, End = 0xCF, Down = 0xD0, PageDown = 0xD1;
constexpr uint8_t Insert = 0xD2, Delete = 0xD3;

}  // namespace keys
