// The GUI toolkit: strings and string lists, the drive and directory
// services, the drawing context, the desktop and its windows, the widget
// base and the widgets, the pop-ups and the message boxes.
#pragma once

#include "gui/button.h"
#include "gui/child.h"
#include "gui/combo_box.h"
#include "gui/container_box.h"
#include "gui/desktop.h"
#include "gui/dos_dir.h"
#include "gui/drawing_context.h"
#include "gui/drop_down_list.h"
#include "gui/file_dialog.h"
#include "gui/graph_box.h"
#include "gui/image_button.h"
#include "gui/label.h"
#include "gui/list_box.h"
#include "gui/menu.h"
#include "gui/message_box.h"
#include "gui/popup.h"
#include "gui/strlist.h"
#include "gui/text_box.h"
#include "gui/text_string.h"
#include "gui/toolkit_list.h"
#include "gui/window.h"
