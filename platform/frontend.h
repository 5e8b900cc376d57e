// The two front ends of the virtual PC. The program's entry hands its own
// main routine to PlatformMain, which picks the front end: headless when the
// environment names a script (ZOLT_SCRIPT) or asks for it (ZOLT_HEADLESS=1),
// else an SDL2 window. The main loop calls PlatformFrame once per frame: in
// the window it ends the frame on the display's next refresh (a late frame
// goes on at once), headless it advances virtual time by a 60th of a second.
// Either way it then hands over the mouse input queued for the program
// (QueueMouseButtons ...), and the keyboard's typematic repeat follows the
// frames it marks.
#pragma once

int PlatformMain(int (*programMain)());
void PlatformFrame();
// True once the user has closed the host window: the program then ends as
// it does on its own quit command. Always false headless.
bool PlatformQuitRequested();

struct VisibleFrame;

// The two front ends by name. The headless one runs `programMain` on virtual
// time; with a script path it first reads the script (a failure to read or
// parse it prints "script:LINE: ..." on stderr and returns 1 without running
// the program), applies its set-up lines, runs the program while the script
// plays, and returns 0 when the program ended with the status the script
// requires, else prints why and returns 1. Without a script it returns the
// program's status. The window front end returns the program's status.
int PlatformMainHeadless(int (*programMain)(), const char* scriptPath);
int PlatformMainWindow(int (*programMain)());

// Window front end only: reads back the window's next presented picture
// (scaled as shown) as 0x00RRGGBB pixels; false without a window. The
// window takes the visible page again only after the video layer counted a
// change (a mode set, display start, palette load or VideoMemoryWritten).
bool WindowCapture(VisibleFrame* out);
