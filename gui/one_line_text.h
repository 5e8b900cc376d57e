// Text that has to stay on one line whatever bytes it holds: list rows,
// window titles and the file dialog's path line, all of which can show
// names that come from the file system. The text renderer acts on a TAB,
// a line feed or a carriage return (moving the cursor to another line) and
// the font has no ink for the other control characters, so such names are
// drawn with a visible placeholder instead; the text itself is not changed.
#pragma once

#include <string>

// Shown in place of each control character (bytes 1 to 31 and 127).
constexpr char kControlPlaceholder = '?';

// The text to draw: `text` itself when it holds no control character, else
// a copy in *storage with each control character replaced by the
// placeholder. A null text gives "".
const char* OneLineText(const char* text, std::string* storage);
