// The user interface: one desktop, one full-screen window and its widgets in
// their Tab order, the callbacks stored in them, and the hooks through which
// the image pipeline reaches the window.
#include "viewer/program_state.h"

#include "gui/combo_box.h"
#include "gui/desktop.h"
#include "gui/graph_box.h"
#include "gui/image_button.h"
#include "gui/message_box.h"
#include "gui/window.h"
#include "input/keyboard.h"
#include "input/key_codes.h"
#include "input/mouse.h"
#include "input/timer.h"
#include "viewer/config.h"
#include "viewer/image_area.h"
#include "viewer/image_list.h"
#include "viewer/show_image.h"
#include "viewer/viewer_hooks.h"

#include <cstdlib>

namespace {

// Every toolbar button draws its bitmap, skipping the transparent colour.
constexpr int32_t kToolbarFlags = 9;


// MainWindow is passed as the parent, so the window must be built before the first button.
ImgButton* ToolbarButton(int x1, int y1, int x2, int y2, ToolbarBitmap bitmap, ImgButton::ClickFn onClick) {
    auto* button = new ImgButton(x1, y1, x2, y2, MainWindow, &ToolbarBitmaps[bitmap], kToolbarFlags, false, false);
    button->OnClick = onClick;
    return button;
}

// Serves both the per-frame scroll input and the pipeline's size hook, so fitting and scrolling
// work from the same view size. ImageBox must exist by then.
void InnerSize(int32_t* width, int32_t* height) {
    *width = ImageBox->Inner.MaxX - ImageBox->Inner.MinX + 1;
    *height = ImageBox->Inner.MaxY - ImageBox->Inner.MinY + 1;
}

// A key counts as down only while the box has the focus, so arrow keys used in another widget do
// not scroll the image. The held ticks are passed on regardless of focus.
ScrollKey Key(GraphBox* box, int code) {
    return ScrollKey{box->HasFocus && IsKeyDown(code) != 0, GetKeyHeldTicks(code)};
}

void ConnectPipeline() {
    ViewerGlue.ShowMessage = [](const char* title, const char* message) {
        ShowMsgBox(MainDesktop, title, message, "Ok", nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    // The title bar is drawn with the window only: redraw it, or a failed
    // show would leave the name and size of the image it dropped there.
    ViewerGlue.SetWindowTitle = [](const String& title) {
        MainWindow->Title = title;
        MainWindow->Redraw();
    };
    ViewerGlue.GetImageViewSize = InnerSize;
    // The title hook has just redrawn the window with the new image, which
    // is the image area's pending repaint; taking the focus it already has,
    // or repainting at the next scan, would only paint the same picture again.
    ViewerGlue.RedrawAfterShow = [] {
        RedrawPending = false;
        if (!ImageBox->HasFocus) ImageBox->SetFocus();
    };
    ViewerGlue.FocusImageArea = [] { ImageBox->SetFocus(); };
}

}  // namespace

// Only raises the flag; nothing is closed or freed inside the button's callback.
void RequestQuit(ImgButton*) { QuitRequested = true; }

void DrawImageBox(GraphBox* box) { DrawImageArea(box->Ctx->DarkGrey); }

// Gathers keys, wheel and pointer into one ScrollFrame, so that ScrollImageArea gets its input as
// plain values, and repaints the box only when that function returns true.
void ScrollImageBox(GraphBox* box) {
    ScrollFrame frame{};
    InnerSize(&frame.ViewWidth, &frame.ViewHeight);
    frame.Up = Key(box, keys::Up);
    frame.Down = Key(box, keys::Down);
    frame.Left = Key(box, keys::Left);
    frame.Right = Key(box, keys::Right);
    // The held ticks above mean nothing without this rate; HeldSeconds divides the one by the
    // other.
    frame.TimerFreq = TimerFreq;
    frame.WheelCount = CurMouse.Wheel;
    frame.Inside = box->Inside != 0;
    frame.Pressed = box->Pressed != 0;
    frame.RightButton = (CurMouse.Buttons & 2) != 0;
    frame.PressX = box->PressX;
    frame.PressY = box->PressY;
    frame.PointerX = CurMouse.X;
    frame.PointerY = CurMouse.Y;
    if (ScrollImageArea(frame)) box->Redraw();
}

void BuildUserInterface() {
    const int w = ViewerConfig.VideoMode.Width;
    const int h = ViewerConfig.VideoMode.Height;
    MainDesktop = new Desktop(w, h, 16, 0x03EF, nullptr);
    // Every frame copies the whole screen when the environment asks for it
    // (the tests compare such runs with the usual ones).
    MainDesktop->PresentAll = std::getenv("ZOLT_PRESENT_ALL") != nullptr;
    MainWindow = new Window(0, 0, w, h, TitleBase.Text, MainDesktop);
    MainWindow->Activate();

    ImageBox = new GraphBox(1, 1, w - 9, h - 51, MainWindow, MainDesktop->Ctx->LightGrey);
    ImageBox->OnDraw = DrawImageBox;
    ImageBox->OnScan = ScrollImageBox;
    ImageBox->PaintsInner = [](const GraphBox* box) {
        const View& v = box->Inner;
        return ImageAreaPaintsView(v.MinX, v.MinY, v.MaxX, v.MaxY);
    };
    ImageBox->Redraw();

    OpenButton = ToolbarButton(1, h - 50, 21, h - 25, OpenBitmap, ShowOpenDialog);
    BeginButton = ToolbarButton(22, h - 50, 42, h - 25, BeginBitmap, [](ImgButton*) { ShowFirstImage(); });
    BackButton = ToolbarButton(43, h - 50, 63, h - 25, BackBitmap, [](ImgButton*) { ShowPreviousImage(); });
    NextButton = ToolbarButton(64, h - 50, 84, h - 25, NextBitmap, [](ImgButton*) { ShowNextImage(); });
    EndButton = ToolbarButton(85, h - 50, 105, h - 25, EndBitmap, [](ImgButton*) { ShowLastImage(); });

    ModeCombo = new ComBox(107, h - 50, 88, 23, MainWindow, nullptr, -1);
    ModeCombo->Items->Add("Fit Width");
    ModeCombo->Items->Add("Fit View");
    ModeCombo->Items->Add("As Is");
    ModeCombo->OnChange = ChangeDisplayMode;
    ModeCombo->Index = DisplayMode;

    QuitButton = ToolbarButton(w - 35, h - 50, w - 10, h - 25, ShutBitmap, RequestQuit);
    AboutButton = ToolbarButton(w - 63, h - 50, w - 37, h - 25, AboutBitmap, ShowAboutBox);

    ConnectPipeline();
}
