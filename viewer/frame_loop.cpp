// The frame loop: input scan, composition into the back buffer, the pointer,
// the copy to the visible page, then the quit test, the hot keys and the
// screenshot key. The loop does not pace itself; the platform ends each
// frame (PlatformFrame).
#include "viewer/program_state.h"

#include "graphics/blit.h"
#include "graphics/vesa.h"
#include "gui/combo_box.h"
#include "gui/damage_rect.h"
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

// What the previous frame left on the back buffer and the visible page: the
// desktop it came from and the pointer's rectangle there.
struct LastFrame {
    const Desktop* From = nullptr;
    DamageRect Pointer;
};
LastFrame Last;

// The pointer's rectangle on the current surface (its absolute pixels) when
// drawn at (x, y): the cursor's clip window placed with its origin there.
DamageRect PointerRect(int32_t x, int32_t y) {
    const Surface& c = CursorImage;
    const Surface& s = CurrentSurface;
    return DamageRect{s.OrgX + x + c.MinX, s.OrgY + y + c.MinY, s.OrgX + x + c.MaxX, s.OrgY + y + c.MaxY};
}

}  // namespace

// Only what changed reaches the back buffer and the visible page: the
// desktop presents what it recomposed since the last frame, the pointer's
// old rectangle is refreshed from the desktop when it moved, and the union
// of both and the pointer's new rectangle is copied to page 0.
void ComposeFrame() {
    SetCurrentSurface(&BackBuffer);
    MainWindow->KeyCode = 0;
    MainDesktop->Scan();
    const bool whole = MainDesktop->PresentAll || Last.From != MainDesktop;
    if (whole) Last = LastFrame{MainDesktop, DamageRect{}};
    const int32_t px = CurMouse.X, py = CurMouse.Y;
    const DamageRect pointer = MousePresent ? PointerRect(px, py) : DamageRect{};
    const bool moved = !(pointer == Last.Pointer);
    if (moved) MainDesktop->DamageTarget(Last.Pointer.X1, Last.Pointer.Y1, Last.Pointer.X2, Last.Pointer.Y2);
    MainDesktop->Present(&BackBuffer);
    DamageRect copy = MainDesktop->Presented;
    if (MousePresent) BlitMasked16(&CursorImage, px, py, 0);
    if (moved) copy.Add(pointer);
    Last.Pointer = pointer;
    if (whole)
        CopySurfacePixels(&VideoPages[0], &BackBuffer);
    else if (!copy.Empty())
        CopySurfaceRect(&VideoPages[0], &BackBuffer, copy.X1, copy.Y1, copy.X2, copy.Y2);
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
