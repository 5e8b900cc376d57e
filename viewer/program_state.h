// The state the viewer program shares between its start-up, user interface,
// frame loop, screenshots and shut-down: the back buffer, the pointer, the
// toolbar bitmaps, the font, the keyboard map and the main window's widgets.
#pragma once

#include "graphics/font.h"
#include "graphics/surface.h"
#include "input/kbmap.h"

class ComBox;
class Desktop;
class GraphBox;
class ImgButton;
class Window;

// The toolbar bitmaps in their load order.
enum ToolbarBitmap { OpenBitmap, NextBitmap, BackBitmap, BeginBitmap, EndBitmap, ShutBitmap, AboutBitmap,
                     ToolbarBitmapCount };

extern Surface BackBuffer;      // screen size, 16 bits; every frame is composed here
extern Surface CursorImage8;    // the pointer as read, 8 bits
extern Surface CursorImage;     // the pointer in 16 bits, origin at its top-left pixel (the hot spot)
extern Surface ToolbarBitmaps[ToolbarBitmapCount];
extern Font GuiFont;
extern KbMap* LoadedKbMap;
extern View ScreenView;         // video page 0; the mouse range
extern bool MousePresent;
extern bool QuitRequested;      // set by the quit button
extern char ScreenshotName[13]; // "ZOLTVEWR.BMP"; index 7 runs from R to Z

extern Desktop* MainDesktop;
extern Window* MainWindow;
extern GraphBox* ImageBox;
extern ImgButton* OpenButton;
extern ImgButton* BeginButton;
extern ImgButton* BackButton;
extern ImgButton* NextButton;
extern ImgButton* EndButton;
extern ImgButton* QuitButton;
extern ImgButton* AboutButton;
extern ComBox* ModeCombo;
extern Window* AboutWindow;      // the open About window, or null

// The program's routine, handed to PlatformMain: start-up, the frame loop
// and shut-down. 0 after an orderly shut-down, -1 when start-up failed
// (its one line printed on the standard output).
int RunViewer();

// Start-up up to the user interface; false after printing the failure line,
// with the video layer and the drivers closed or removed as far as set up.
bool StartViewer();
// The desktop, the main window and its widgets with their callbacks, and
// the hooks through which the image pipeline reaches them.
void BuildUserInterface();
// One frame up to the visible page: the input scan, the desktop into the
// back buffer, the pointer, the copy to video page 0.
void ComposeFrame();
// After a composed frame: false when the run is to end (Alt+X, the quit
// button, the host window closed), else the hot keys and the screenshot key.
bool ActOnFrameKeys();
// Frames until Alt+X, the quit button or the host window's close.
void RunFrameLoop();
// The back buffer under the first free screenshot name.
void WriteScreenshot();
void ShutDownViewer();

// Widget callbacks.
void RequestQuit(ImgButton* button);
void ShowOpenDialog(ImgButton* button);
// The Open dialog with the Alt state given: F3 passes the one recorded with
// its press, which a quick Alt+F3 has already let go of when the frame reads it.
void ShowOpenDialogWithAlt(bool altHeld);
void ShowAboutBox(ImgButton* button);
void DrawImageBox(GraphBox* box);
void ScrollImageBox(GraphBox* box);
