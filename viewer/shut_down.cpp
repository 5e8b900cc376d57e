// Shut-down in a fixed order: the shown image and its smoothed copy, the
// video layer, the keyboard driver, the timer, the mouse driver, then text
// mode again. The widgets, the bitmaps and the font stay until the program
// ends.
#include "viewer/program_state.h"

#include "graphics/vesa.h"
#include "gui/file_dialog.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/timer.h"
#include "viewer/config.h"
#include "viewer/show_image.h"

void ShutDownViewer() {
    if (ImageShown) {
        DestroySurface(&ShownImage);
        if (ViewerConfig.SmoothZoom.Enabled) DestroySurface(&SmoothedImage);
    }
    FreeFileDialogDefaults();
    CloseVesa();
    RemoveKeyboard();
    RemoveTimer();
    if (MousePresent) RemoveMouse();
    CloseVesaMode();
}
