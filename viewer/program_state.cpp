/*
 * Defines the state shared by the viewer's parts and runs the program from start-up through the
 * frame loop to shut-down.
 */
#include "viewer/program_state.h"

Surface BackBuffer{};
Surface CursorImage8{};
Surface CursorImage{};
Surface ToolbarBitmaps[ToolbarBitmapCount]{};
Font GuiFont{};
KbMap* LoadedKbMap = nullptr;
View ScreenView{};
bool MousePresent = false;
bool QuitRequested = false;
// Twelve characters and the terminator fill the array exactly.
char ScreenshotName[13] = "ZOLTVEWR.BMP";

Desktop* MainDesktop = nullptr;
Window* MainWindow = nullptr;
GraphBox* ImageBox = nullptr;
ImgButton* OpenButton = nullptr;
ImgButton* BeginButton = nullptr;
ImgButton* BackButton = nullptr;
ImgButton* NextButton = nullptr;
ImgButton* EndButton = nullptr;
ImgButton* QuitButton = nullptr;
ImgButton* AboutButton = nullptr;
ComBox* ModeCombo = nullptr;

int RunViewer() {
    // A failed start has already undone its own setup, so ShutDownViewer is skipped.
    if (!StartViewer()) return -1;
    BuildUserInterface();
    RunFrameLoop();
    ShutDownViewer();
    return 0;
}
