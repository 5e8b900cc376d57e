// The window front end over SDL2. The program runs on a thread of its own;
// a device thread keeps virtual time with the real clock (delivering IRQ0
// and the keyboard's repeats), and the main thread shows the visible page,
// scaled to fit, and turns host keys into the machine's keyboard bytes. The
// host mouse goes to the machine's mouse through the queue that the
// program's frame boundaries empty (QueuePointerPlacement): the drawn
// pointer is put on the page pixel under the host pointer, and every click
// and wheel step is seen by a frame of its own. The program's frames are
// paced to the refresh rate of the window's display (PlatformFrame).
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <set>
#include <thread>

#include "platform/core.h"
#include "platform/pointer_placement.h"

namespace {

struct KeyName {
    SDL_Scancode Code;
    const char* Name;
};

constexpr KeyName kKeyNames[] = {
    {SDL_SCANCODE_ESCAPE, "Esc"}, {SDL_SCANCODE_1, "1"}, {SDL_SCANCODE_2, "2"},
    {SDL_SCANCODE_3, "3"}, {SDL_SCANCODE_4, "4"}, {SDL_SCANCODE_5, "5"},
    {SDL_SCANCODE_6, "6"}, {SDL_SCANCODE_7, "7"}, {SDL_SCANCODE_8, "8"},
    {SDL_SCANCODE_9, "9"}, {SDL_SCANCODE_0, "0"}, {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equals"}, {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"}, {SDL_SCANCODE_Q, "Q"}, {SDL_SCANCODE_W, "W"},
    {SDL_SCANCODE_E, "E"}, {SDL_SCANCODE_R, "R"}, {SDL_SCANCODE_T, "T"},
    {SDL_SCANCODE_Y, "Y"}, {SDL_SCANCODE_U, "U"}, {SDL_SCANCODE_I, "I"},
    {SDL_SCANCODE_O, "O"}, {SDL_SCANCODE_P, "P"}, {SDL_SCANCODE_LEFTBRACKET, "LBracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "RBracket"}, {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_LCTRL, "LCtrl"}, {SDL_SCANCODE_A, "A"}, {SDL_SCANCODE_S, "S"},
    {SDL_SCANCODE_D, "D"}, {SDL_SCANCODE_F, "F"}, {SDL_SCANCODE_G, "G"},
    {SDL_SCANCODE_H, "H"}, {SDL_SCANCODE_J, "J"}, {SDL_SCANCODE_K, "K"},
    {SDL_SCANCODE_L, "L"}, {SDL_SCANCODE_SEMICOLON, "Semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "Quote"}, {SDL_SCANCODE_GRAVE, "Backquote"},
    {SDL_SCANCODE_LSHIFT, "LShift"}, {SDL_SCANCODE_BACKSLASH, "Backslash"},
    {SDL_SCANCODE_NONUSBACKSLASH, "Key102"}, {SDL_SCANCODE_NONUSHASH, "Backslash"}, {SDL_SCANCODE_Z, "Z"},
    {SDL_SCANCODE_X, "X"}, {SDL_SCANCODE_C, "C"}, {SDL_SCANCODE_V, "V"},
    {SDL_SCANCODE_B, "B"}, {SDL_SCANCODE_N, "N"}, {SDL_SCANCODE_M, "M"},
    {SDL_SCANCODE_COMMA, "Comma"}, {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, "Slash"}, {SDL_SCANCODE_RSHIFT, "RShift"},
    {SDL_SCANCODE_KP_MULTIPLY, "KPStar"}, {SDL_SCANCODE_LALT, "LAlt"},
    {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
    {SDL_SCANCODE_F1, "F1"}, {SDL_SCANCODE_F2, "F2"}, {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"}, {SDL_SCANCODE_F5, "F5"}, {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"}, {SDL_SCANCODE_F8, "F8"}, {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"}, {SDL_SCANCODE_F11, "F11"}, {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"}, {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_KP_7, "KP7"}, {SDL_SCANCODE_KP_8, "KP8"}, {SDL_SCANCODE_KP_9, "KP9"},
    {SDL_SCANCODE_KP_MINUS, "KPMinus"}, {SDL_SCANCODE_KP_4, "KP4"},
    {SDL_SCANCODE_KP_5, "KP5"}, {SDL_SCANCODE_KP_6, "KP6"}, {SDL_SCANCODE_KP_PLUS, "KPPlus"},
    {SDL_SCANCODE_KP_1, "KP1"}, {SDL_SCANCODE_KP_2, "KP2"}, {SDL_SCANCODE_KP_3, "KP3"},
    {SDL_SCANCODE_KP_0, "KP0"}, {SDL_SCANCODE_KP_PERIOD, "KPDot"},
    {SDL_SCANCODE_KP_ENTER, "KPEnter"}, {SDL_SCANCODE_RCTRL, "RCtrl"},
    {SDL_SCANCODE_KP_DIVIDE, "KPSlash"}, {SDL_SCANCODE_RALT, "RAlt"},
    {SDL_SCANCODE_HOME, "Home"}, {SDL_SCANCODE_UP, "Up"}, {SDL_SCANCODE_PAGEUP, "PgUp"},
    {SDL_SCANCODE_LEFT, "Left"}, {SDL_SCANCODE_RIGHT, "Right"}, {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_DOWN, "Down"}, {SDL_SCANCODE_PAGEDOWN, "PgDn"},
    {SDL_SCANCODE_INSERT, "Insert"}, {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_LGUI, "LWin"}, {SDL_SCANCODE_RGUI, "RWin"},
    {SDL_SCANCODE_APPLICATION, "Menu"}, {SDL_SCANCODE_PRINTSCREEN, "PrintScreen"},
    {SDL_SCANCODE_PAUSE, "Pause"},
};

const char* NameOf(SDL_Scancode code) {
    for (const KeyName& k : kKeyNames)
        if (k.Code == code) return k.Name;
    return nullptr;
}

// A read-back request of the next presented picture.
struct CaptureRequest {
    std::mutex Lock;
    std::condition_variable Done;
    bool Wanted = false;
    bool Ready = false;
    VisibleFrame Frame;
} gCapture;

std::atomic<bool> gWindowOpen{false};

// Wakes the main thread from its wait in the event queue: at most one
// wake-up event waits there at a time. Safe from any thread while the
// window is open.
std::atomic<bool> gWakePending{false};

void WakeWindow() {
    if (!gWindowOpen || gWakePending.exchange(true)) return;
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

class WindowFrontEnd {
public:
    bool Open() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
        window_ = SDL_CreateWindow("ZOLT Viewer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                   SDL_WINDOW_RESIZABLE);
        if (!window_) return Fail("SDL_CreateWindow");
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return Fail("SDL_CreateRenderer");
        SDL_ShowCursor(SDL_DISABLE);
        TakeRefreshRate();
        return true;
    }

    ~WindowFrontEnd() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // Runs until the program's thread has ended. The thread sleeps in the
    // event queue until an event, a video change or a read-back request
    // wakes it (WakeWindow); a changed screen is drawn at most once per
    // display refresh.
    void Loop(const std::atomic<bool>& programDone) {
        using Clock = std::chrono::steady_clock;
        auto lastFrame = Clock::now() - std::chrono::seconds(1);
        for (;;) {
            // Cleared before looking, so that whatever changes after the look
            // sends a new wake-up.
            gWakePending = false;
            if (programDone) break;
            int timeout = -1;
            if (RenderDue()) {
                const auto now = Clock::now();
                const auto next = lastFrame + RefreshPeriod();
                if (now >= next || CaptureWanted()) {
                    lastFrame = now;
                    Render();
                    continue;
                }
                timeout = static_cast<int>(
                    std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
            }
            SDL_Event e;
            if (!SDL_WaitEventTimeout(&e, timeout)) continue;
            bool input = false;
            // Input is stamped with the timer's ticks: the ticks the device
            // thread left to a sleeping program come first.
            if (e.type != SDL_USEREVENT) vpc::AdvanceTo(vpc::RealClocks());
            do {
                if (e.type == SDL_USEREVENT) continue;  // a wake-up
                if (e.type == SDL_RENDER_DEVICE_RESET) LoseTexture();
                Handle(e);
                input = true;
            } while (SDL_PollEvent(&e));
            // A key may have started a repeat the device thread must deliver.
            if (input) vpc::WakeDevices();
        }
    }

private:
    bool Fail(const char* what) {
        std::fprintf(stderr, "window: %s failed: %s\n", what, SDL_GetError());
        return false;
    }

    // The program's frames are paced to the refresh of the display the
    // window is on.
    void TakeRefreshRate() {
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window_);
        vpc::SetDisplayRefresh(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
    }

    // A reset renderer has lost its textures: the picture is uploaded again
    // into a new one of the same size.
    void LoseTexture() {
        if (!texture_) return;
        SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, modeW_, modeH_);
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        uploadAgain_ = true;
        repaint_ = true;
    }

    static std::chrono::nanoseconds RefreshPeriod() {
        return std::chrono::nanoseconds(1000000000 / std::max(1, vpc::DisplayRefresh()));
    }

    // The video layer counted a change since the picture was last taken, or
    // the window or a reader waits for a picture.
    bool RenderDue() const {
        return repaint_ || !taken_ || vpc::VideoChangeCount() != shownChanges_ || CaptureWanted();
    }

    static bool CaptureWanted() {
        std::lock_guard<std::mutex> g(gCapture.Lock);
        return gCapture.Wanted;
    }

    void Key(const char* name, bool down) {
        if (!name) return;
        if (down) {
            held_.insert(name);
            KeyboardPress(name);
        } else if (held_.erase(name)) {
            KeyboardRelease(name);
        }
    }

    void ReleaseAll() {
        for (const std::string& k : held_) KeyboardRelease(k);
        held_.clear();
    }

    // Closing the window asks the program to quit. A flag rather than a
    // synthetic Alt+X: keys can be dropped (a full queue, the queues emptied
    // when the focus moves) or typed into a text box.
    void AskToQuit() { vpc::SetQuitRequested(true); }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: AskToQuit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAll();
                ReleaseButtons();
            }
            if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) TakeRefreshRate();
            // Entering the window, and a new size, put the pointer under
            // the host pointer again.
            if (e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                PlaceUnderHostPointer();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                repaint_ = true;
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) Key(NameOf(e.key.keysym.scancode), true);  // the keyboard repeats
            break;
        case SDL_KEYUP: Key(NameOf(e.key.keysym.scancode), false); break;
        case SDL_MOUSEMOTION: Place(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bit = e.button.button == SDL_BUTTON_LEFT    ? 1
                      : e.button.button == SDL_BUTTON_RIGHT ? 2
                      : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                             : 0;
            if (!bit) break;
            buttons_ = e.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit;
            QueueMouseButtons(buttons_);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // Positive steps turn the wheel toward the user.
            int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (y) QueueMouseWheel(-y);
            break;
        }
        default: break;
        }
    }

    // Puts the program's pointer on the page pixel under the window point
    // (x, y) (window coordinates).
    void Place(int x, int y) {
        int winW = 0, winH = 0, outW = 0, outH = 0;
        SDL_GetWindowSize(window_, &winW, &winH);
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        if (winW <= 0 || winH <= 0) return;
        const double ox = (x + 0.5) * outW / winW, oy = (y + 0.5) * outH / winH;
        int px = 0, py = 0;
        PagePixelAt(ox, oy, FitPage(outW, outH, modeW_, modeH_), modeW_, modeH_, &px, &py);
        QueuePointerPlacement(px, py);
    }

    // The same for wherever the host pointer is now, when it is over the
    // window: after it entered, and when the window or the page changed
    // size under it.
    void PlaceUnderHostPointer() {
        int gx = 0, gy = 0, wx = 0, wy = 0, winW = 0, winH = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(window_, &wx, &wy);
        SDL_GetWindowSize(window_, &winW, &winH);
        const int x = gx - wx, y = gy - wy;
        if (x >= 0 && y >= 0 && x < winW && y < winH) Place(x, y);
    }

    // A button held when the focus goes would stay down in the program.
    void ReleaseButtons() {
        if (!buttons_) return;
        buttons_ = 0;
        QueueMouseButtons(0);
    }

    void Resize(int w, int h) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        modeW_ = w;
        modeH_ = h;
        // The window takes the mode's size, scaled down when the display is smaller.
        SDL_Rect usable;
        int ww = w, wh = h;
        if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) == 0 &&
            usable.w > 0 && usable.h > 0) {
            double scale = std::min({1.0, static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h});
            ww = std::max(1, static_cast<int>(w * scale));
            wh = std::max(1, static_cast<int>(h * scale));
        }
        SDL_SetWindowSize(window_, ww, wh);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        PlaceUnderHostPointer();
    }

    void Render() {
        // A read-back answers only a request made before this picture is
        // taken, so that it shows every change the program reported before
        // it asked.
        bool answer = CaptureWanted();
        // The page is taken and converted again only when the video layer
        // counted a change since it was last taken; otherwise the picture
        // already in the texture is drawn again, for the window or a reader.
        const uint64_t changes = vpc::VideoChangeCount();  // before the page is read
        const bool changed = !taken_ || changes != shownChanges_;
        if (!answer && !repaint_ && !changed) return;
        repaint_ = false;
        if (changed) {
            taken_ = true;
            shownChanges_ = changes;
            shownGraphics_ = vpc::TakeVisible(&raw_);
            if (shownGraphics_) vpc::ConvertRaw(raw_, &frame_);
        }
        const bool graphics = shownGraphics_;
        const VisibleFrame& frame = frame_;
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (graphics) {
            bool upload = changed || uploadAgain_;
            uploadAgain_ = false;
            if (!texture_ || frame.Width != modeW_ || frame.Height != modeH_) {
                Resize(frame.Width, frame.Height);
                upload = true;
            }
            if (upload) SDL_UpdateTexture(texture_, nullptr, frame.Rgb.data(), frame.Width * 4);
            const ShownRect shown = FitPage(outW, outH, frame.Width, frame.Height);
            dst_ = SDL_Rect{shown.X, shown.Y, shown.W, shown.H};
            SDL_RenderCopy(renderer_, texture_, nullptr, &dst_);
        }
        {
            std::lock_guard<std::mutex> g(gCapture.Lock);
            if (answer && gCapture.Wanted) {
                VisibleFrame& f = gCapture.Frame;
                f.Width = outW;
                f.Height = outH;
                f.Bpp = 32;
                f.Rgb.assign(static_cast<size_t>(outW) * outH, 0);
                SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, f.Rgb.data(), outW * 4);
                for (uint32_t& p : f.Rgb) p &= 0xFFFFFF;
                gCapture.Wanted = false;
                gCapture.Ready = true;
                gCapture.Done.notify_all();
            }
        }
        SDL_RenderPresent(renderer_);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int modeW_ = 640, modeH_ = 480;
    SDL_Rect dst_{0, 0, 640, 480};
    vpc::RawPicture raw_;     // the page as last taken
    VisibleFrame frame_;      // its colours
    bool taken_ = false;      // a picture has been taken
    uint64_t shownChanges_ = 0;  // the video change count when it was taken
    bool repaint_ = true;     // the window must be drawn again even when the page is unchanged
    bool uploadAgain_ = false;   // the texture was made anew and holds no picture
    bool shownGraphics_ = true;  // the last picture taken was a graphics page
    int buttons_ = 0;
    std::set<std::string> held_;
};

// Keeps the machine's clock with the real one, sleeping from one thing
// falling due to the next.
void DeviceThread(const std::atomic<bool>& stop) {
    while (!stop) {
        vpc::AdvanceTo(vpc::RealClocks());
        vpc::SleepUntilDue();
    }
}

}  // namespace

int PlatformMainWindow(int (*programMain)()) {
    ResetMachine();
    WindowFrontEnd front;
    if (!front.Open()) return 1;
    vpc::SetFrontEnd(vpc::FrontEnd::Window);
    vpc::SetQuitRequested(false);
    gWindowOpen = true;
    {
        vpc::Guard g(vpc::MachineLock());
        vpc::M().Clocks = vpc::RealClocks();
        vpc::M().Pit.NextIrq = vpc::M().Clocks + vpc::M().Pit.Reload;
    }
    std::atomic<bool> programDone{false}, stop{false};
    int status = 0;
    vpc::SetVideoChangeListener(WakeWindow);
    std::thread devices(DeviceThread, std::cref(stop));
    std::thread program([&] {
        status = programMain();
        programDone = true;
        WakeWindow();
    });
    front.Loop(programDone);
    program.join();
    vpc::SetVideoChangeListener(nullptr);
    stop = true;
    vpc::WakeDevices();
    devices.join();
    gWindowOpen = false;
    {
        // Release a reader still waiting for a picture.
        std::lock_guard<std::mutex> g(gCapture.Lock);
        gCapture.Done.notify_all();
    }
    vpc::SetFrontEnd(vpc::FrontEnd::Headless);
    return status;
}

bool WindowCapture(VisibleFrame* out) {
    if (!out || !gWindowOpen) return false;
    std::unique_lock<std::mutex> g(gCapture.Lock);
    gCapture.Wanted = true;
    gCapture.Ready = false;
    WakeWindow();
    // A picture comes within a frame or two; the limit only keeps a broken
    // window from hanging the caller.
    bool ok = gCapture.Done.wait_for(g, std::chrono::seconds(10), [] { return gCapture.Ready || !gWindowOpen; });
    if (!ok || !gCapture.Ready) return false;
    *out = gCapture.Frame;
    gCapture.Ready = false;
    return true;
}
