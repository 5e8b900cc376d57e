// The viewer application: configuration, start-up and main loop, image
// list and navigation, the show-image pipeline, the image area and the
// About box.
#pragma once

#include "viewer/config.h"
