// The show-image pipeline: the current entry of the image list is read,
// fitted to the image area for the display mode, smoothed as configured,
// scaled, placed and announced in the info text and the window title.
#pragma once

#include "graphics/surface.h"
#include "gui/text_string.h"
#include "viewer/viewer_hooks.h"

extern Surface ShownImage;     // as displayed; its origin places it in the area
extern Surface SmoothedImage;  // zoom-smoothed copy while zoom smoothing applies
extern bool ImageShown;
extern bool ShowFailed;        // the last show had an entry and could not show it
extern bool RedrawPending;     // the image area must be repainted
extern bool ReuseShownImage;   // the next show refits ShownImage instead of reading
extern float Zoom;             // scale of ShownImage against the file's image
extern String InfoText;        // "800x600 78%" or "Img 1/4 - 800x600 78%"
extern String TitleBase;       // "ZOLT Viewer 0.4"

// Shows the ImageList entry at ImageIndex, or reports why it cannot.
void ShowCurrentImage();
// (Re)makes SmoothedImage from ShownImage when zoom smoothing applies; on
// lack of memory reports it and switches zoom smoothing off.
void SmoothZoomedImage();
// True while SmoothedImage is the copy to draw (zoom smoothing on, Zoom >= z1).
bool ZoomSmoothingApplies();
