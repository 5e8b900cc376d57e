// The two front ends of the virtual PC. The program's entry hands its own
// main routine to PlatformMain, which picks the front end: headless when the
// environment names a script (ZOLT_SCRIPT) or asks for it (ZOLT_HEADLESS=1),
// else an SDL2 window. The main loop calls PlatformFrame once per frame.
#pragma once

int PlatformMain(int (*programMain)());
void PlatformFrame();
