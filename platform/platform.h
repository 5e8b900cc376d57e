// The virtual PC on which the system runs: DPMI host, BIOS, ports and
// processor, and the window and headless front ends.
#pragma once

#include "platform/dpmi.h"
#include "platform/frontend.h"
#include "platform/hardware.h"
#include "platform/machine.h"
