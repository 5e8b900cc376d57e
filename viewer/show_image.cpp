#include "viewer/show_image.h"

#include "graphics/convert.h"
#include "gui/dos_dir.h"
#include "viewer/config.h"
#include "viewer/image_fit.h"
#include "viewer/image_list.h"
#include "viewer/image_load.h"
#include "viewer/scroll.h"
#include "viewer/stretch.h"

ViewerHooks ViewerGlue;

Surface ShownImage{};
Surface SmoothedImage{};
bool ImageShown = false;
bool ShowFailed = false;
bool RedrawPending = false;
bool ReuseShownImage = false;
float Zoom = 1.0f;
String InfoText;
String TitleBase("ZOLT Viewer 0.4");

namespace {

void Report(const char* message) {
    if (ViewerGlue.ShowMessage) ViewerGlue.ShowMessage("Error!", message);
}

void SetTitle(const String& title) {
    if (ViewerGlue.SetWindowTitle) ViewerGlue.SetWindowTitle(title);
}

void Release(Surface* s) {
    DestroySurface(s);
    *s = Surface{};
}

// Scales loaded into ShownImage, first smoothing it at full size when the
// scale asks for it; frees loaded. The passes work in place (a row at a time
// is kept aside), which gives what smoothing into a temporary of the
// image's size and back would give, without that second image.
void ScaleInto(Surface* loaded, float scale) {
    for (int32_t pass = DownSizePasses(scale); pass > 0; --pass) SmoothSurface16(loaded, loaded);
    StretchSurface(&ShownImage, loaded);
    Release(loaded);
}

// "Img i/n - WxH p%" for a list of several entries, else "WxH p%".
void BuildInfoText(int32_t width, int32_t height, float scale) {
    InfoText = "";
    if (ImageList.Count() > 1) {
        InfoText += "Img ";
        InfoText += ImageIndex + 1;
        InfoText += "/";
        InfoText += ImageList.Count();
        InfoText += " - ";
    }
    InfoText += width;
    InfoText += "x";
    InfoText += height;
    InfoText += " ";
    InfoText += ZoomPercent(scale);
    InfoText += "%";
}

// TitleBase + "<" + name + extension + ">" + InfoText.
String BuildTitle(const char* path) {
    char drive[dos::PartSize], dir[dos::PartSize], name[dos::PartSize], ext[dos::PartSize];
    dos::fnsplit(path, drive, dir, name, ext);
    return TitleBase + "<" + name + ext + ">" + InfoText;
}

}  // namespace

bool ZoomSmoothingApplies() {
    return ViewerConfig.SmoothZoom.Enabled && Zoom >= ViewerConfig.SmoothZoom.First;
}

void ShowCurrentImage() {
    int32_t viewW = 0, viewH = 0;
    if (ViewerGlue.GetImageViewSize) ViewerGlue.GetImageViewSize(&viewW, &viewH);
    const bool reuse = ReuseShownImage && ImageShown;
    ReuseShownImage = false;  // cleared on every way out

    Surface loaded{};
    if (ImageShown) {
        if (reuse)
            loaded = ShownImage;
        else
            Release(&ShownImage);
        ShownImage = Surface{};
        Release(&SmoothedImage);
    }
    ImageShown = false;
    RedrawPending = true;

    String* item = ImageIndex >= 0 && ImageIndex < ImageList.Count() ? ImageList.Item(ImageIndex) : nullptr;
    const char* path = item ? item->Text : "";
    ShowFailed = item != nullptr || reuse;  // cleared once the image is shown
    if (!reuse) {
        if (!item) return;
        if (!LoadImageByContent(path, &loaded)) {
            // Built by concatenation, so a name of any length fits.
            const String message = String("Error loading image File ") + path + "\n";
            Report(message.Text);
            SetTitle(TitleBase);
            return;
        }
        if (loaded.Width <= 0 || loaded.Height <= 0) {
            Release(&loaded);
            return;
        }
    }

    const int32_t width = loaded.Width, height = loaded.Height;
    const ImageFit fit = FitImage(DisplayMode, width, height, viewW, viewH);
    if (DisplayMode == AsIs) {
        ShownImage = loaded;
        PanLimits = fit.Pan;
    } else {
        if (!CreateSurface(&ShownImage, fit.Width, fit.Height, 16)) {
            ShownImage = Surface{};
            Release(&loaded);
            Report("No memory");
            SetTitle(TitleBase);
            return;
        }
        ScaleInto(&loaded, fit.Scale);
    }
    SetSurfaceOrigin(&ShownImage, fit.OrgX, fit.OrgY);

    Zoom = fit.Scale;
    ImageShown = true;
    ShowFailed = false;
    RedrawPending = true;
    UpFirstStep = DownFirstStep = true;
    UpPressPos = DownPressPos = 0;
    ScrollPos = 0;

    SmoothZoomedImage();
    BuildInfoText(width, height, fit.Scale);
    SetTitle(BuildTitle(path));
    if (ViewerGlue.RedrawAfterShow) ViewerGlue.RedrawAfterShow();
}

void SmoothZoomedImage() {
    Release(&SmoothedImage);
    if (!ImageShown) return;
    const int32_t passes = ZoomPasses(Zoom);
    if (passes == 0) return;
    if (!CreateSurface(&SmoothedImage, ShownImage.Width, ShownImage.Height, 16)) {
        SmoothedImage = Surface{};
        Report("Not enough memory to smooth!\n");
        ViewerConfig.SmoothZoom.Enabled = false;
        return;
    }
    // The second pass smooths the copy in place.
    SmoothSurface16(&SmoothedImage, &ShownImage);
    if (passes == 2) SmoothSurface16(&SmoothedImage, &SmoothedImage);
    SetSurfaceOrigin(&SmoothedImage, ShownImage.OrgX, ShownImage.OrgY);
}
