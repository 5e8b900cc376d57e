// What the text button and the image button share: becoming the window's
// default or cancel button, following the mouse while pressed, taking and
// giving up the focus with the default outline, and the frame, focus mark
// and default outline drawn over the face.
#pragma once

#include "gui/child.h"

#include <cstdint>

namespace push_button {

// Makes the button its window's default (the previous default loses its
// outline at once) and/or cancel button. Nothing for an unlinked button.
void JoinWindow(Child& button, bool isDefault, bool isCancel);

// After the base scan: takes the focus at a press, keeps `pushed` equal to
// "pressed with the mouse on it". Returns true when the look changed.
bool Track(Child& button, uint8_t& pushed);

// The end of the scan: a click released on the button gives up the focus,
// repaints it and runs its Action (which may destroy the button and its
// window); otherwise a repaint when `repaint`.
void FinishScan(Child& button, bool repaint);

// The base SetFocus; the default button's outline goes out while a push
// button holds the focus.
void SetFocus(Child& button);

// Only when focused: the base KillFocus, the button raised again, and the
// default button's outline lit again.
void KillFocus(Child& button, uint8_t& pushed);

// The 3D frame (sunken while pushed), the dotted focus mark when focused and
// `showFocus`, and the default outline.
void DrawDecorations(const Child& button, uint8_t pushed, bool showFocus);

// Repaints the window's default button, when there is one.
void RedrawDefault(const Child& button);

}  // namespace push_button
