// Start-up: configuration, graphics core, video mode, the interface files
// and the three input drivers, in a fixed order. Each failure prints one
// line on the standard output; what was set up before it is closed or
// removed first.
#include "viewer/program_state.h"

#include "graphics/convert.h"
#include "graphics/math3d.h"
#include "graphics/primitives.h"
#include "graphics/vesa.h"
#include "gui/dos_dir.h"
#include "imagefiles/imagefiles.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/timer.h"
#include "viewer/config.h"
#include "viewer/image_load.h"

#include <cstdio>
#include <string>

namespace {

// The result is constantly false, so a caller can print its line and leave StartViewer in one
// return statement.
bool Fail(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return false;
}

// The failures after the mode is set return the display to text mode first.
bool FailAfterMode(const char* line) {
    CloseVesa();
    return Fail(line);
}

// Returns a temporary: the c_str() pointers taken from it below are valid only until the end of
// the full expression with the call.
std::string Host(const char* name) { return dos::HostPath(name); }

struct BitmapFile {
    const char* Path;
    const char* Failure;
};

// Entry i is loaded into ToolbarBitmaps[i], which the toolbar indexes by ToolbarBitmap values, so
// the order here must match that enumeration. A missing entry would still compile and leave null
// pointers.
constexpr BitmapFile kToolbarFiles[ToolbarBitmapCount] = {
    {"gfx/open.bmp", "Error loading open.bmp"},   {"gfx/next.bmp", "Error loading next.bmp"},
    {"gfx/back.bmp", "Error loading back.bmp"},   {"gfx/begin.bmp", "Error loading begin.bmp"},
    {"gfx/end.bmp", "Error loading end.bmp"},     {"gfx/shut.bmp", "Error loading shut.bmp"},
    {"gfx/about.bmp", "Error loading about.bmp"},
};

}  // namespace

bool StartViewer() {
    // Must come first: the video mode and the mouse position used below are read from
    // ViewerConfig.
    ReadConfigFile();
    BuildSinCosTables();
    if (!InitVesa()) return Fail("ZOLT init error");

    // A reference, so the 640x480 fallback is stored in ViewerConfig, from which
    // BuildUserInterface later sizes the desktop and the main window.
    auto& mode = ViewerConfig.VideoMode;
    if (!SetVesaMode(mode.Width, mode.Height, 16, 1)) {
        mode.Width = 640;
        mode.Height = 480;
        if (!SetVesaMode(mode.Width, mode.Height, 16, 1)) {
            Fail("VESA mode error");
            CloseVesa();
            return false;
        }
    }

    if (!CreateSurface(&BackBuffer, mode.Width, mode.Height, 16)) return FailAfterMode("no mem");

    if (!LoadGifFile(&CursorImage8, Host("gfx/mouseimg.gif").c_str(), &ImagePalette))
        return FailAfterMode("Error loading mouseimg.gif");
    if (!CreateSurface(&CursorImage, CursorImage8.Width, CursorImage8.Height, 16)) return FailAfterMode("no mem");
    ConvertSurface8To16Pal(&CursorImage, &CursorImage8, &ImagePalette);

    for (int i = 0; i < ToolbarBitmapCount; ++i)
        if (!LoadBmp24File(&ToolbarBitmaps[i], Host(kToolbarFiles[i].Path).c_str()))
            return FailAfterMode(kToolbarFiles[i].Failure);

    if (!LoadKbMapFile(&LoadedKbMap, Host("azertfr.map").c_str())) return FailAfterMode("Error loading azertfr.map");
    if (!LoadFontFile(&GuiFont, Host("hello.chr").c_str())) return FailAfterMode("Error loading hello.chr");

    // The drivers come after the file loads, so that a failed load has only the video layer to
    // close; from here on, each failure must also remove the drivers already installed.
    if (!InstallTimer(200)) return FailAfterMode("Timer error");
    if (!InstallKeyboard()) {
        CloseVesa();
        RemoveTimer();
        return Fail("Keyboard error");
    }
    if (!SetKbMap(LoadedKbMap)) {
        RemoveTimer();
        RemoveKeyboard();
        CloseVesa();
        return Fail("Error setting keyborad map");
    }
    // A missing mouse is no failure: the flag selects the branch below and tells ShutDownViewer
    // whether there is a driver to remove.
    MousePresent = InstallMouse() != 0;

    SetCurrentSurface(&VideoPages[0]);
    ClearSurface16(0);
    NoteVideoWrite(&VideoPages[0]);
    SetFont(&GuiFont);

    if (MousePresent) {
        // Surface rows count from the bottom, so Height - 1 is the top row: a 16-row cursor gets
        // origin (0, 15), its top left corner.
        SetSurfaceOrigin(&CursorImage, 0, CursorImage.Height - 1);
        GetSurfaceView(&VideoPages[0], &ScreenView);
        SetMouseView(&ScreenView);
        // The configured position is a fraction of the page: 0.5 on a 640-pixel width gives 320,
        // with any remainder cut off.
        SetMousePos(static_cast<int>(VideoPages[0].Width * ViewerConfig.MousePosition.X),
                    static_cast<int>(VideoPages[0].Height * ViewerConfig.MousePosition.Y));
    } else {
        DestroySurface(&CursorImage);
        DestroySurface(&CursorImage8);
    }
    return true;
}
