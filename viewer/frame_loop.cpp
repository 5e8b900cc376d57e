// The frame loop: input scan, composition into the back buffer, the pointer,
// the copy to the visible page, then the quit test, the hot keys and the
// screenshot key. The loop does not pace itself; the platform ends each
// frame (PlatformFrame).
#include "viewer/program_state.h"

#include "graphics/blit.h"
#include "graphics/vesa.h"
#include "gui/combo_box.h"
#include "gui/desktop.h"
#include "gui/window.h"
#include "input/key_codes.h"
#include "input/mouse.h"
#include "platform/frontend.h"
#include "viewer/config.h"
#include "viewer/image_list.h"
#include "viewer/show_image.h"

namespace {

bool DesktopKeyWithAlt(uint8_t code) {
    return MainDesktop->KeyCode == code && (MainDesktop->KeyCodeFlags & KeyFlagAlt) != 0;
}

void SwitchZoomSmoothing() {
    auto& smooth = ViewerConfig.SmoothZoom;
    if (!ImageShown) {
        smooth.Enabled = !smooth.Enabled;
        return;
    }
    if (smooth.Enabled) {
        if (ZoomSmoothingApplies()) DestroySurface(&SmoothedImage);
        smooth.Enabled = false;
        RedrawPending = true;
    } else {
        smooth.Enabled = true;
        SmoothZoomedImage();  // switches it off again when memory runs short
        RedrawPending = smooth.Enabled;
    }
}

// The main window's keys. Its copy of the key code is cleared before every
// scan (ComposeFrame), so a code is acted on only in the frame whose
// dispatch of the main window delivered it: a stale copy from before another
// window took the activation never fires again.
void MainWindowHotKeys() {
    switch (MainWindow->KeyCode) {
    case keys::F3: ShowOpenDialogWithAlt((MainWindow->KeyCodeFlags & KeyFlagAlt) != 0); break;
    case keys::F5: SwitchZoomSmoothing(); break;
    case keys::F6:
        if (++ModeCombo->Index > 2) ModeCombo->Index = 0;
        break;
    case keys::PageDown: ShowNextImage(); break;
    case keys::PageUp: ShowPreviousImage(); break;
    case keys::Home: ShowFirstImage(); break;
    case keys::End: ShowLastImage(); break;
    default: break;
    }
}

}  // namespace

void ComposeFrame() {
    SetCurrentSurface(&BackBuffer);
    MainWindow->KeyCode = 0;
    MainDesktop->Scan();
    MainDesktop->Present(&BackBuffer);
    if (MousePresent) BlitMasked16(&CursorImage, CurMouse.X, CurMouse.Y, 0);
    CopySurfacePixels(&VideoPages[0], &BackBuffer);
}

bool ActOnFrameKeys() {
    if (DesktopKeyWithAlt(keys::X) || QuitRequested || PlatformQuitRequested()) return false;
    MainWindowHotKeys();
    if (DesktopKeyWithAlt(keys::S)) WriteScreenshot();
    return true;
}

void RunFrameLoop() {
    for (;;) {
        ComposeFrame();
        if (!ActOnFrameKeys()) return;
        PlatformFrame();
    }
}
