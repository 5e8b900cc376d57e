// The viewer's settings, read once at start-up from "REDIDAVA.CFG".
#pragma once

#include <cstdint>

// Display modes of the image area.
enum DisplayModes : int32_t { FitWidth = 0, FitView = 1, AsIs = 2 };

struct ViewerConfigRecord {
    struct Size {
        int32_t Width;
        int32_t Height;
    };
    struct Position {
        float X;  // fractions of the screen
        float Y;
    };
    struct Wait {
        bool Enabled;
        float Seconds;
    };
    struct Thresholds {
        bool Enabled;
        float First;   // t1 (down-size) or z1 (zoom)
        float Second;  // t2 or z2
    };

    Size VideoMode = {640, 480};
    Position MousePosition = {0.5f, 0.5f};
    Wait KeyBWaitPageUP = {false, 0.5f};
    Wait KeyBWaitPageDOWN = {false, 0.5f};
    float KeyBWaitStartScroll = 0.25f;
    Thresholds SmoothDownSize = {false, 0.7f, 0.25f};
    Thresholds SmoothZoom = {false, 1.5f, 3.0f};
    int32_t MsWheelScrollDir = 1;
    int32_t DefaultTypeOpen = 0;         // type filter of the Open dialog
    bool EnableDefaultMultiLoad = false;
    int32_t ImageDisplayMode = FitView;  // also the display mode changed at run time
    bool CheckWinNT = true;              // stored, no effect
};

// The settings; the defaults stand until ReadConfigFile replaces them.
extern ViewerConfigRecord ViewerConfig;

// Reads "REDIDAVA.CFG" from the current directory: 1 when the file was
// opened, 0 when it could not be (every value then keeps its default).
int ReadConfigFile();
