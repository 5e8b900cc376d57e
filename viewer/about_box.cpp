// The About window: a 400 x 270 window centred on the screen with a text
// area that names the viewer, its libraries and the shown image, and an
// "Ok" button that closes it. One at a time; built anew at each opening and
// destroyed at each closing.
#include "viewer/program_state.h"

#include "gui/button.h"
#include "gui/desktop.h"
#include "gui/graph_box.h"
#include "gui/window.h"
#include "viewer/about_text.h"
#include "viewer/config.h"

Window* AboutWindow = nullptr;

namespace {

void DrawAboutText(GraphBox* box) { DrawAboutLines(box->Ctx->Black, box->Ctx->White); }

void ScanAboutBox(GraphBox*) {}

void CloseAboutBox(Button*) {
    if (MainDesktop->HasWindow(MainWindow)) MainWindow->Activate();
    Window* about = AboutWindow;
    AboutWindow = nullptr;
    if (about && MainDesktop->HasWindow(about)) {
        about->Hide();
        delete about;  // its widgets with it; the scan that called us stops
    }
}

}  // namespace

void ShowAboutBox(ImgButton*) {
    if (AboutWindow && MainDesktop->HasWindow(AboutWindow)) return;
    AboutWindow = nullptr;
    int32_t x = 0, y = 0;
    AboutWindowPosition(static_cast<uint32_t>(ViewerConfig.VideoMode.Width),
                        static_cast<uint32_t>(ViewerConfig.VideoMode.Height), &x, &y);
    auto* window = new Window(x, y, 400, 270, "About", MainDesktop);
    if (!window->IsValid()) {
        delete window;
        return;
    }
    AboutWindow = window;

    auto* text = new GraphBox(5, 30, 390, 240, window, MainDesktop->Ctx->LightGrey);
    text->OnDraw = DrawAboutText;
    text->Redraw();
    text->OnScan = ScanAboutBox;

    auto* ok = new Button(115, 3, 275, 25, window, "Ok", true, false);
    ok->OnClick = CloseAboutBox;

    window->Show();
    window->Activate();
}
