// The graphics core: surfaces and views, drawing primitives, polygons,
// blits, hit tests, tints and blends, fonts and text, colour tables and the
// video layer.
#pragma once

#include "graphics/blit.h"
#include "graphics/byte_order.h"
#include "graphics/color_tables.h"
#include "graphics/convert.h"
#include "graphics/cpu_features.h"
#include "graphics/font.h"
#include "graphics/hit_test.h"
#include "graphics/image_budget.h"
#include "graphics/lines.h"
#include "graphics/math3d.h"
#include "graphics/palette.h"
#include "graphics/pixel.h"
#include "graphics/polygon.h"
#include "graphics/polygon_fillers.h"
#include "graphics/primitives.h"
#include "graphics/regular_file.h"
#include "graphics/surface.h"
#include "graphics/text.h"
#include "graphics/tint_blend.h"
#include "graphics/vesa.h"
