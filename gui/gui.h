// The GUI toolkit: strings and string lists, the drive and directory
// services, and (as they land) the drawing context, desktop, windows,
// widgets, pop-ups, menus and dialogs.
#pragma once

#include "gui/dos_dir.h"
#include "gui/strlist.h"
#include "gui/text_string.h"
#include "gui/drawing_context.h"
#include "gui/drop_down_list.h"
#include "gui/toolkit_list.h"
#include "gui/desktop.h"
#include "gui/window.h"
#include "gui/popup.h"
#include "gui/child.h"
#include "gui/combo_box.h"
#include "gui/menu.h"
#include "gui/container_box.h"
#include "gui/list_box.h"
#include "gui/text_box.h"
