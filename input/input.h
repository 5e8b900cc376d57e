// Input devices and timing: the timer interrupt and synchronisation timers,
// the keyboard and the mouse drivers.
#pragma once

#include "input/timer.h"
#include "input/keyboard.h"
#include "input/kbmap.h"
#include "input/mouse.h"
