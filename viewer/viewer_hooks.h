// What the image pipeline asks of the user interface, reached through
// function pointers that the program sets once its desktop, main window and
// image area exist. A hook left null is skipped: the pipeline then runs
// without a screen (as in the tests) and only its state changes.
#pragma once

#include <cstdint>

class String;

struct ViewerHooks {
    // A message box on the desktop with this title and message and one
    // button "Ok" without a callback.
    void (*ShowMessage)(const char* title, const char* message) = nullptr;
    // The main window's title becomes a copy of this text.
    void (*SetWindowTitle)(const String& title) = nullptr;
    // The size of the image area's inner view (inclusive bounds + 1).
    void (*GetImageViewSize)(int32_t* width, int32_t* height) = nullptr;
    // After a new image, whose title (SetWindowTitle) redrew the main
    // window: the image area takes the focus (which repaints it).
    void (*RedrawAfterShow)() = nullptr;
    // After a display-mode change with an image shown: the image area takes
    // the focus (which repaints it).
    void (*FocusImageArea)() = nullptr;
};

extern ViewerHooks ViewerGlue;
