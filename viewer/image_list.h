// The list of image files to browse, the shown entry and the actions that
// step through it or change the display mode.
#pragma once

#include "gui/strlist.h"
#include "gui/text_string.h"

#include <cstdint>

extern StrList ImageList;
extern int32_t ImageIndex;
// Decided when the Open dialog opens: the file it confirms builds a
// multi-image list.
extern bool MultiMode;
// The display mode: the configuration's ImageDisplayMode itself.
extern int32_t& DisplayMode;

// The dialog's confirmed path: one entry, or with multi mode every file of
// the current directory matching the name with digit runs as wildcards.
// typeIndex becomes the dialog's next initial filter.
void OpenChosenFile(String* path, int32_t typeIndex, bool multiMode);
// The name part of path with every run of digits replaced by one '*'.
void BuildMultiPattern(String* path, String* pattern);
// The files of the current directory matching pattern, sorted by bytes.
void FillImageList(String* pattern);

void ShowNextImage();
void ShowPreviousImage();
void ShowFirstImage();
void ShowLastImage();
// The mode combo box's change: index 0 Fit Width, 1 Fit View, 2 As Is. An
// index outside 0..2 (the combo box reports -1 for no choice) is ignored.
// The shown image is shown again in the new mode, and so is the current
// entry after a show of it failed.
void ChangeDisplayMode(String* item, int32_t index);
