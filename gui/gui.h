// The GUI toolkit: strings and string lists, the drive and directory
// services, and (as they land) the drawing context, desktop, windows,
// widgets, pop-ups, menus and dialogs.
#pragma once

#include "gui/dos_dir.h"
#include "gui/strlist.h"
#include "gui/text_string.h"
#include "gui/drawing_context.h"
#include "gui/toolkit_list.h"
#include "gui/desktop.h"
#include "gui/window.h"
#include "gui/popup.h"
#include "gui/child.h"
#include "gui/menu.h"
#include "gui/container_box.h"
#include "gui/check_box.h"
#include "gui/menu_node.h"
#include "gui/option_button.h"
#include "gui/popup_menu.h"
#include "gui/scroll_bar.h"
#include "gui/slider.h"
