// Saves CurrentSurface on construction and puts it back on destruction, so
// every toolkit routine that changes the current surface or its view leaves
// the caller's drawing state as it found it.
#pragma once

#include "graphics/surface.h"

class CurrentSurfaceGuard {
public:
    CurrentSurfaceGuard() { GetCurrentSurface(&saved_); }
    ~CurrentSurfaceGuard() { CurrentSurface = saved_; }
    CurrentSurfaceGuard(const CurrentSurfaceGuard&) = delete;
    CurrentSurfaceGuard& operator=(const CurrentSurfaceGuard&) = delete;

private:
    Surface saved_;
};
