/*
 * Turns a chosen path into the list of images to browse and moves an index through it. The actions
 * first update the shared list, index or display mode, then call ShowCurrentImage, which reads all
 * three. Stepping stops at both ends instead of wrapping round.
 */
#include "viewer/image_list.h"

#include "gui/dos_dir.h"
#include "viewer/config.h"
#include "viewer/show_image.h"

StrList ImageList;
int32_t ImageIndex = 0;
bool MultiMode = false;
int32_t& DisplayMode = ViewerConfig.ImageDisplayMode;

void OpenChosenFile(String* path, int32_t typeIndex, bool multiMode) {
    if (multiMode) {
        String pattern;
        BuildMultiPattern(path, &pattern);
        FillImageList(&pattern);
    } else {
        ImageList.Clear();
        ImageList.Add(path->Text);
        ImageIndex = 0;
    }
    ViewerConfig.DefaultTypeOpen = typeIndex;
    // When a pattern matched nothing the list is empty, and this call just releases the old
    // picture without a message.
    ShowCurrentImage();
}

// Dropping the directory part ties the search to the current directory: PICS/IMG012_3.JPG gives
// IMG*_*.JPG.
void BuildMultiPattern(String* path, String* pattern) {
    const char* text = path->Text;
    const char* name = text;
    for (const char* p = text; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    *pattern = "";
    for (const char* p = name; *p;) {
        if (*p >= '0' && *p <= '9') {
            while (*p >= '0' && *p <= '9') ++p;
            *pattern += '*';
        } else {
            *pattern += *p++;
        }
    }
}

void FillImageList(String* pattern) {
    ImageList.Clear();
    dos::SearchRecord found;
    for (int r = dos::findfirst(pattern->Text, dos::AttrHidden | dos::AttrSystem, &found); r == 0;
         r = dos::findnext(&found))
        if ((found.Attrib & dos::AttrDirectory) == 0) ImageList.Add(found.Name);
    ImageList.Sort(1);
    // Browsing starts at the first sorted match, which need not be the file that was chosen.
    ImageIndex = 0;
}

void ShowNextImage() {
    if (ImageIndex < ImageList.Count() - 1) {
        ++ImageIndex;
        ShowCurrentImage();
    }
}

void ShowPreviousImage() {
    if (ImageIndex > 0) {
        --ImageIndex;
        ShowCurrentImage();
    }
}

void ShowFirstImage() {
    if (ImageList.Count() > 0) {
        ImageIndex = 0;
        ShowCurrentImage();
    }
}

void ShowLastImage() {
    if (ImageList.Count() > 0) {
        ImageIndex = ImageList.Count() - 1;
        ShowCurrentImage();
    }
}

void ChangeDisplayMode(String*, int32_t index) {
    if (index < FitWidth || index > AsIs) return;
    const int32_t old = DisplayMode;
    DisplayMode = index;
    // After a failed show the new mode tries the entry again (a fit that
    // could not be made may work in another mode); with nothing chosen yet
    // only the mode changes.
    if (!ImageShown && !ShowFailed) return;
    // As Is keeps the picture at its own size, so it can be refitted without reading the file
    // again; a fit mode holds only a scaled copy, so the file is reloaded.
    if (ImageShown && old == AsIs) ReuseShownImage = true;
    ShowCurrentImage();
    if (ViewerGlue.FocusImageArea) ViewerGlue.FocusImageArea();
}
