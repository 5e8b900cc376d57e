// Input devices and timing: the timer interrupt and synchronisation timers,
// the keyboard and the mouse drivers.
#pragma once

#include "input/timer.h"
