// The viewer application: configuration, start-up and main loop, image
// list and navigation, the show-image pipeline, the image area and the
// About box.
#pragma once

#include "viewer/config.h"
#include "viewer/image_fit.h"
#include "viewer/image_list.h"
#include "viewer/image_load.h"
#include "viewer/scroll.h"
#include "viewer/show_image.h"
#include "viewer/stretch.h"
#include "viewer/viewer_hooks.h"
#include "viewer/image_area.h"
#include "viewer/about_text.h"
